// Native stand-in for the program's output queue: the console's own lines go
// straight to standard output.
#include "script/console_commands.h"

#include <cstdio>

namespace tarno {
namespace script {

void console_post_output(const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
}

} // namespace script
} // namespace tarno
