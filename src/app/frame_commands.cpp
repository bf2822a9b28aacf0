/*
 * Carries out three actions that either main frame needs. It splits the parsed command line so
 * that the first file opens in the view and the rest go to one new process. It reads a LuaScripts
 * slot and runs it in the console, first showing the script dialog if the slot asks for it. It
 * copies a struct pane's edited block into the view's data. None of the functions keeps state;
 * each reads only its arguments and the settings store.
 */
#include "app/frame_commands.h"

#include "app/app_resource.h"
#include "app/child_view.h"
#include "app/dlg_lua_select.h"
#include "app/instance_arguments.h"
#include "app/panes/struct_pane_notify.h"
#include "app/script_slots.h"
#include "classlib/wait_cursor.h"
#include "mfc/term_wnd/lua_wnd.h"
#include "registory/settings_store.h"
#include "xdata/xdt_mem.h"

namespace dovra {

void open_command_line_files(CChildView& view, const option::cmd_line_option& options)
{
    command_line_plan plan = plan_command_line(options.arguments());
    if (plan.first_file.empty())
        return;
    // Bit 0x8000 of GetKeyState means the key is down now, while the files open: Shift makes the
    // first file read-only and Ctrl turns detection off.
    bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    bool detect = detect_first_file(options.noauto(), ctrl);
    // Because || short-circuits, the read-only question is asked only when neither Shift nor the
    // read option has already decided it.
    bool read_only =
        first_file_read_only(options.read(), shift) == read_only_yes || view.m_prompt->ask_yes_no(IDS_ASK_READ_ONLY);
    view.OpenDataFile(plan.first_file.c_str(), detect, read_only);
    if (!plan.further.empty())
        view.StartInstance(further_files_arguments(options.build_option_string(), plan.further));
}

void run_script_slot(int n, CWnd* owner, tarno::mfc::term_wnd::CLuaWndEx& console)
{
    script_slot slot;
    if (!script_slot_of(tarno::registory::settings_lookup("LuaScripts").GetString(), n, slot))
        return;
    // The dialog starts from the stored script and argument, and its edits replace them for this
    // run only; cancelling the dialog runs nothing.
    if (slot.confirm) {
        CDlgLuaSelect dialog(owner);
        dialog.m_request.script_path = slot.script;
        dialog.m_request.argument = slot.argument;
        if (dialog.DoModal() != IDOK)
            return;
        slot.script = dialog.m_request.script_path;
        slot.argument = dialog.m_request.argument;
    }
    // A slot without a script has nothing to run.
    if (slot.script.empty())
        return;
    CWaitCursor wait;
    console.RunScriptFile(slot.script, slot.argument);
}

void write_struct_block(CChildView& view, write_data_notify& write)
{
    write.written = false;
    // With written already false, a missing view window, a missing block or an empty block returns
    // without touching the data.
    if (!view.m_hWnd || !write.block || write.block->GetSize() == 0)
        return;
    // The last byte is computed in 64 bits so it cannot wrap. For example, offset 0xFFFFFFF0 with
    // size 0x20 gives 0x10000000F, which is beyond 32 bits, so nothing is written and written
    // stays false.
    unsigned long long last = static_cast<unsigned long long>(write.offset) + write.block->GetSize() - 1;
    if (last <= 0xFFFFFFFFull)
        write.written = view.WriteStructBytes(write.offset, static_cast<unsigned>(last), *write.block);
}

} // namespace dovra
