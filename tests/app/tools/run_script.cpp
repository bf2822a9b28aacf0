// Runs a Lua script against a file opened in the real main frame, as dovra2 opens
// it, through the real runner, dispatcher and standard-stream bridge, with the
// libraries dovra, eui, icmp, sci, tcp, udp and wui, and prints what the script
// printed when the run ends.
//
//   run_script [dovra2's options] [-save OUT] [-stop MS] [-show] FILE (SCRIPT [ARG...] | -e CODE)
//
// -save OUT writes the data to OUT afterwards, -stop MS asks the script to stop
// after MS milliseconds, -show shows the frame and keeps it open until closed.
// Questions of the view are answered "no" (the file opens editable unless -read
// is given); its messages are printed.
#include "../../support/stdio_capture.h"
#include "../console_prompted.h"
#include "app/app_resource.h"
#include "app/file_prompt.h"
#include "app/main_frame.h"
#include "app/settings_keys.h"
#include "classlib/resource.h"
#include "classlib/win_app.h"
#include "mfc/lua_sub_control/wui_module.h"
#include "mfc/term_wnd/lua_wnd.h"
#include "registory/settings_store.h"
#include "script/comm_libraries.h"
#include "script/script_request.h"
#include "script/script_thread.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

struct console_prompt : dovra::file_prompt {
    void show_message(unsigned id) override
    {
        std::string text;
        load_resource_string(id, text);
        fprintf(stderr, "%s\n", text.c_str());
    }
    void show_failure(unsigned id, const std::string& reason) override
    {
        show_message(id);
        fprintf(stderr, "%s\n", reason.c_str());
    }
    void show_text(const std::string& text) override { fprintf(stderr, "%s\n", text.c_str()); }
    bool ask_yes_no(unsigned) override { return false; }
    dovra::prompt_answer ask_yes_no_cancel(unsigned) override { return dovra::answer_no; }
};

int usage()
{
    fprintf(stderr, "usage: run_script [dovra2's options] [-save OUT] [-stop MS] [-show] FILE (SCRIPT [ARG...] | -e CODE)\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    // Output goes out as the program and the script print it.
    _setmode(_fileno(stdout), _O_BINARY);
    // The frame's command console takes the standard streams while it lives: the
    // script's output goes to the stream this program was given.
    const int given_stdout = _dup(_fileno(stdout));
    std::vector<const char*> app_args = {"dovra2.exe"};
    std::string save_path, code, script, arguments;
    DWORD stop_ms = 0;
    bool stop = false, show = false, have_file = false, have_script = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (!have_file) {
            if (a == "-save" && i + 1 < argc) {
                save_path = argv[++i];
            } else if (a == "-stop" && i + 1 < argc) {
                stop = true;
                stop_ms = strtoul(argv[++i], nullptr, 0);
            } else if (a == "-show") {
                show = true;
            } else if ((a == "-size" || a == "-ini") && i + 1 < argc) {
                app_args.push_back(argv[i]);
                app_args.push_back(argv[++i]);
            } else if (a[0] == '-') {
                app_args.push_back(argv[i]);
            } else {
                app_args.push_back(argv[i]);
                have_file = true;
            }
        } else if (!have_script) {
            if (a == "-e" && i + 1 < argc)
                code = argv[++i];
            else
                script = a;
            have_script = true;
        } else {
            arguments += (arguments.empty() ? "" : " ") + a;
        }
    }
    if (!have_file || !have_script)
        return usage();

    CWinAppEx app;
    CMainFrame* frame = new CMainFrame;
    frame->m_options.parse(static_cast<int>(app_args.size()), app_args.data());
    tarno::registory::settings_open(frame->GetIniPath(), dovra::settings_section);
    dovra::define_settings_keys(resource_instance());
    frame->m_wndView.m_prompt.reset(new console_prompt);
    app.m_pMainWnd = frame;
    if (!frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW)) {
        fprintf(stderr, "the frame could not be made\n");
        return 1;
    }
    frame->m_delete_on_destroy = true;
    if (show) {
        frame->ShowWindow(SW_SHOW);
        frame->UpdateWindow();
    }

    tarno::script::script_request request = tarno::script::shared_script_request;
    tarno::script::append_comm_modules(request.modules);
    request.modules.push_back(tarno::mfc::lua_sub_control::wui_module());
    request.script_path = script;
    request.code_text = code;
    request.argument = arguments;

    // Nothing the frame's console prints at its start lands in the script's output.
    wait_console_prompted(app, *frame);

    std::string output;
    {
        testing_support::stdio_capture capture;
        std::unique_ptr<tarno::script::script_thread> worker(new tarno::script::script_thread);
        worker->start(request, nullptr);
        HANDLE thread = static_cast<HANDLE>(worker->native_handle());
        const DWORD started = GetTickCount();
        DWORD asked_at = 0;
        bool asked = false, abandoned = false;
        for (;;) {
            DWORD wait = INFINITE;
            if (stop) {
                // The stop after stop_ms; a run it has not ended within the console's
                // patience is given up as the console gives it up.
                DWORD due = asked ? asked_at + tarno::mfc::term_wnd::CLuaWnd::stop_patience_ms : started + stop_ms;
                DWORD left = due - GetTickCount();
                wait = static_cast<LONG>(left) <= 0 ? 0 : left;
            }
            DWORD r = MsgWaitForMultipleObjects(1, &thread, FALSE, wait, QS_ALLINPUT);
            if (r == WAIT_OBJECT_0)
                break;
            if (r == WAIT_TIMEOUT && !asked) {
                worker->interrupt();
                asked = true;
                asked_at = GetTickCount();
                continue;
            }
            if (r == WAIT_TIMEOUT) {
                tarno::bridge::console_output::instance().close(&worker->output());
                tarno::script::script_thread::abandon(std::move(worker));
                abandoned = true;
                break;
            }
            app.PumpWaitingMessages();
        }
        if (!abandoned)
            worker->join();
        output = capture.finish();
        if (abandoned)
            output += "the script did not end after the stop: abandoned.\n";
    }
    if (!output.empty())
        _write(given_stdout, output.data(), static_cast<unsigned>(output.size()));

    int result = 0;
    if (!save_path.empty()) {
        tarno::xdata::XDtBase& data = *frame->m_wndView.m_data;
        if (!data.Save(save_path.c_str(), 0, 0xFFFFFFFF)) {
            fprintf(stderr, "%s: not written\n", save_path.c_str());
            result = 1;
        }
    }
    if (show)
        app.Run();
    else
        frame->DestroyWindow();
    tarno::script::comm_stop_all();
    tarno::registory::settings_close();
    return tarno::script::finish_program(result);
}
