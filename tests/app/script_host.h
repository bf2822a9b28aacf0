// Runs scripts against the real frame's view on a real script thread, with the
// output captured through the bridge, while this (UI) thread serves the calls
// the script makes to it.
#pragma once
#include "classlib/handle_wait.h"
#include "script/script_request.h"
#include "script/script_thread.h"
#include "stdio_capture.h"

#include <string>

inline std::string run_script_on_ui(const std::string& code, const std::string& argument = "")
{
    tarno::script::script_request request = tarno::script::shared_script_request;
    request.script_path.clear();
    request.code_text = code;
    request.argument = argument;
    testing_support::stdio_capture capture;
    tarno::script::script_thread worker;
    worker.start(request, nullptr);
    WaitServingSentMessages(static_cast<HANDLE>(worker.native_handle()), 20000);
    worker.stop_serving(false);
    return capture.finish();
}
