/*
 * Hands console text to the bridge's process-wide console output object.
 */
#include "script/console_commands.h"

#include "bridge/console_output.h"

namespace tarno {
namespace script {

void console_post_output(const std::string& text)
{
    bridge::console_output::instance().post(text);
}

} // namespace script
} // namespace tarno
