// A plugin DLL for the tests. Each copy reads the script beside it (its own
// path with ".txt" for ".dll") when loaded and appends every call it gets, with
// its arguments, to the log beside it (".log").
//
// Script lines:
//   version N | init N | modify N      answers of CheckVersion, InitDll, ModifyData (default 1)
//   names A B C                         function names, in order; "names *" never ends
//   act F KIND ADDRESS VALUE [X [Y]]    an action of function F (0-based in this DLL);
//                                       X is hex bytes (kinds 1, 3), "null", or the text
//                                       colour (kind 8), Y the back colour
//   repeat F COUNT KIND ADDRESS VALUE   COUNT actions, the address going up by one each
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The five 32-bit fields GetAction hands back for one scripted step: the kind and address, the
// value, the pointer (a byte buffer, or for kind 8 the text colour) and the back colour.
struct action {
    int32_t kind;
    uint32_t address, value, pointer, back;
};

// One "act" or "repeat" line; bytes holds the decoded hex, and null_bytes forces a zero pointer
// even when the buffer is empty.
struct scripted {
    int function;
    action a;
    std::string bytes;
    bool null_bytes = false;
};

struct info_block {
    unsigned char* data;
    uint32_t size, start, length, capacity;
    // Read as two 32-bit addresses: marks[0] is where the marks begin and marks[1] where they end,
    // and each mark is four words (start, length and two words that add "!" when either is
    // nonzero).
    uint32_t* marks; // first, last, end
};

// The module path without its extension; ".txt" and ".log" are appended to it to find the script
// and the log.
std::string base;
int answer_version = 1, answer_init = 1, answer_modify = 1;
std::vector<std::string> names;
bool endless = false;
std::vector<scripted> script;
// The ids GetFuncName accepted, in order; an id's index here is the function number that "act"
// lines use.
std::vector<unsigned> given_ids;
// Points into script, which only DllMain's load fills, so these pointers stay valid across calls.
std::vector<scripted*> pending;
size_t next_pending = 0;
// Static so that the pointer GetAction returns stays valid until its next call.
action current;

void log(const std::string& line)
{
    // The file is opened and closed for each line, so every line is on disk even if the process
    // dies.
    if (std::FILE* f = std::fopen((base + ".log").c_str(), "ab")) {
        std::fprintf(f, "%s\n", line.c_str());
        std::fclose(f);
    }
}

std::string hex_bytes(const std::string& text)
{
    std::string out;
    // Reads two hex digits at a time and drops an odd last digit: "A5F" gives the one byte 0xA5.
    for (size_t i = 0; i + 1 < text.size(); i += 2)
        out += static_cast<char>(std::strtoul(text.substr(i, 2).c_str(), nullptr, 16));
    return out;
}

void read_script()
{
    std::FILE* f = std::fopen((base + ".txt").c_str(), "rb");
    // Without a script every answer stays 1 and no names or actions exist.
    if (!f)
        return;
    char line[512];
    while (std::fgets(line, sizeof line, f)) {
        char word[32] = {}, x[256] = {}, y[64] = {};
        int n1 = 0, n2 = 0;
        unsigned n3 = 0, n4 = 0;
        if (std::sscanf(line, "%31s", word) != 1)
            continue;
        std::string w = word;
        if (w == "version" || w == "init" || w == "modify") {
            // Parses the number after the keyword, so "init 0" makes InitDll return 0.
            int value = std::atoi(line + w.size());
            (w == "version" ? answer_version : w == "init" ? answer_init : answer_modify) = value;
        } else if (w == "names") {
            // Skips the five letters of "names"; strtok writes into line, which is not read again
            // afterwards.
            char* rest = line + 5;
            for (char* t = std::strtok(rest, " \r\n"); t; t = std::strtok(nullptr, " \r\n"))
                if (std::string(t) == "*")
                    endless = true;
                else
                    names.push_back(t);
        } else if (w == "act") {
            scripted s;
            int got = std::sscanf(line, "act %d %d %u %u %255s %63s", &n1, &n2, &n3, &n4, x, y);
            // Fewer than four numbers skip the line; with exactly four the action has no buffer
            // and a zero pointer.
            if (got < 4)
                continue;
            s.function = n1;
            s.a = {n2, n3, n4, 0, 0};
            if (got >= 5) {
                if (std::string(x) == "null")
                    s.null_bytes = true;
                else if (n2 == 8)
                    s.a.pointer = std::strtoul(x, nullptr, 0);
                else
                    s.bytes = hex_bytes(x);
            }
            if (got >= 6)
                s.a.back = std::strtoul(y, nullptr, 0);
            script.push_back(s);
        } else if (w == "repeat") {
            unsigned count = 0;
            int kind = 0;
            // "repeat 0 3 1 16 7" adds three kind-1 actions for function 0, at addresses 16, 17
            // and 18, each with value 7.
            if (std::sscanf(line, "repeat %d %u %d %u %u", &n1, &count, &kind, &n3, &n4) == 5)
                for (unsigned i = 0; i < count; ++i) {
                    scripted s;
                    s.function = n1;
                    s.a = {kind, n3 + i, n4, 0, 0};
                    script.push_back(s);
                }
        }
    }
    std::fclose(f);
}

} // namespace

extern "C" {

BOOL WINAPI CheckVersion(DWORD ls, DWORD ms)
{
    char line[64];
    std::snprintf(line, sizeof line, "CheckVersion %lu %lu", ls, ms);
    log(line);
    return answer_version;
}

BOOL WINAPI InitDll(HWND view)
{
    char name[64] = {};
    GetClassNameA(view, name, sizeof name);
    log(std::string("InitDll ") + name);
    return answer_init;
}

const char* WINAPI GetFuncName(UINT id)
{
    char line[64];
    std::snprintf(line, sizeof line, "GetFuncName %u", id);
    log(line);
    // With names A B, the ids 5, 6, 7 get A, B and then null, which ends the list; "names *" makes
    // every id get "endless".
    if (endless || given_ids.size() < names.size()) {
        given_ids.push_back(id);
        return endless ? "endless" : names[given_ids.size() - 1].c_str();
    }
    return nullptr;
}

BOOL WINAPI ModifyData(UINT id, info_block* info)
{
    std::string line = "ModifyData " + std::to_string(id);
    line += info->data ? " data=" + std::string(reinterpret_cast<char*>(info->data), info->size) : " data=null";
    line += " size=" + std::to_string(info->size) + " start=" + std::to_string(info->start) +
            " length=" + std::to_string(info->length) + " capacity=" + std::to_string(info->capacity) + " marks=";
    const uint32_t* first = reinterpret_cast<const uint32_t*>(static_cast<uintptr_t>(info->marks[0]));
    const uint32_t* last = reinterpret_cast<const uint32_t*>(static_cast<uintptr_t>(info->marks[1]));
    for (const uint32_t* m = first; m < last; m += 4)
        line += std::to_string(m[0]) + "+" + std::to_string(m[1]) + (m[2] || m[3] ? "!" : "") + ",";
    log(line);
    // No break: if an id was given twice, its last index wins; an unknown id stays -1.
    int function = -1;
    for (size_t i = 0; i < given_ids.size(); ++i)
        if (given_ids[i] == id)
            function = static_cast<int>(i);
    // Each ModifyData restarts the action list, so GetAction replays that function's actions from
    // the first.
    pending.clear();
    next_pending = 0;
    for (scripted& s : script)
        if (s.function == function)
            pending.push_back(&s);
    return answer_modify;
}

const void* WINAPI GetAction()
{
    if (next_pending >= pending.size())
        return nullptr;
    scripted& s = *pending[next_pending++];
    current = s.a;
    // A buffer overrides the pointer with its own 32-bit address; for a "null" action the next
    // check then sets it to zero.
    if (!s.bytes.empty())
        current.pointer = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(s.bytes.data()));
    if (s.null_bytes)
        current.pointer = 0;
    return &current;
}

void WINAPI ExitDll()
{
    log("ExitDll");
}

} // extern "C"

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        char path[MAX_PATH] = {};
        GetModuleFileNameA(instance, path, MAX_PATH);
        base = path;
        // Cuts from the last dot, so "x\\p.dll" gives "x\\p".
        size_t dot = base.find_last_of('.');
        if (dot != std::string::npos)
            base.resize(dot);
        read_script();
    }
    return TRUE;
}
