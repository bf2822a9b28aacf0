// Test tool: writes its current folder and its arguments (one per line, the program
// path left out) to the file named by the environment variable RECORD_ARGUMENTS_TO.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    const char* target = std::getenv("RECORD_ARGUMENTS_TO");
    if (!target)
        return 1;
    char folder[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, folder);
    std::string temp = std::string(target) + ".part";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f)
        return 1;
    std::fprintf(f, "%s\n", folder);
    for (int i = 1; i < argc; ++i)
        std::fprintf(f, "%s\n", argv[i]);
    std::fclose(f);
    // Appear whole or not at all.
    MoveFileExA(temp.c_str(), target, MOVEFILE_REPLACE_EXISTING);
    return 0;
}
