// What both programs' main frames do alike: open the command-line files, run a
// script slot in the command console, write a struct pane's value edit into the
// view's data.
#pragma once
#include "app/cmd_line_option.h"

class CChildView;
class CWnd;

namespace tarno {
namespace mfc {
namespace term_wnd {
class CLuaWndEx;
}
} // namespace mfc
} // namespace tarno

namespace dovra {
struct write_data_notify;

// The first command-line file opens in the view, the rest go to one new process.
void open_command_line_files(CChildView& view, const option::cmd_line_option& options);

// Slot n of LuaScripts (nothing unless it holds ten entries and entry n three
// fields), after the script dialog when the slot asks for it, runs in the console.
void run_script_slot(int n, CWnd* owner, tarno::mfc::term_wnd::CLuaWndEx& console);

// SPN_WRITE_DATA: the block's bytes into the view's data at its offset; `written`
// tells the pane whether that happened.
void write_struct_block(CChildView& view, write_data_notify& write);

} // namespace dovra
