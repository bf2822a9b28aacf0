// Test tool: a stand-in for another instance in compare tests. It makes a
// "dovra#MainFrame" window with a "dovra#Control" child and logs to argv[1]
// (one line per event) what arrives and what its sends return.
//   fake_peer LOG answer RUNS    answers each chunk with RUNS ("off+len,off+len" or "-")
//   fake_peer LOG refuse         answers the start with 0
//   fake_peer LOG refuse-chunk   accepts the start, answers chunks with 0
//   fake_peer LOG hang           never returns from the start
//   fake_peer LOG send HEX CHUNK compares HEX (bytes) with the first other view, in
//                                chunks of CHUNK bytes, then ends
//   fake_peer LOG early          sends a chunk without a start, then ends
//   fake_peer LOG oversize       announces chunks of 4 bytes and sends 8, then ends
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const UINT WM_VIEW_COMPARE_BEGIN = 0x562;
std::string log_path, mode, runs_text;
HWND view = nullptr;

void log(const std::string& line)
{
    if (std::FILE* f = std::fopen(log_path.c_str(), "ab")) {
        std::fprintf(f, "%s\n", line.c_str());
        std::fclose(f);
    }
}

std::string class_of(HWND window)
{
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

std::vector<unsigned> parse_runs(const std::string& text)
{
    std::vector<unsigned> words;
    if (text == "-")
        return words;
    for (const char* p = text.c_str(); *p;) {
        char* end = nullptr;
        words.push_back(std::strtoul(p, &end, 0));
        p = *end ? end + 1 : end;
    }
    return words;
}

std::string runs_of(const COPYDATASTRUCT& data)
{
    std::string out;
    const unsigned* words = static_cast<const unsigned*>(data.lpData);
    for (DWORD i = 0; i + 1 < data.cbData / 4; i += 2)
        out += std::to_string(words[i]) + "+" + std::to_string(words[i + 1]) + ",";
    return out;
}

LRESULT CALLBACK view_proc(HWND window, UINT message, WPARAM wp, LPARAM lp)
{
    if (message == WM_VIEW_COMPARE_BEGIN) {
        log("begin " + std::to_string(wp) + " " + std::to_string(lp));
        if (mode == "hang")
            Sleep(INFINITE);
        return mode == "refuse" ? 0 : 1;
    }
    if (message == WM_COPYDATA) {
        auto* data = reinterpret_cast<COPYDATASTRUCT*>(lp);
        HWND sender = reinterpret_cast<HWND>(wp);
        if (data->dwData == 1) {
            log("runs " + runs_of(*data));
            return 1;
        }
        log("chunk " + std::to_string(data->cbData) + " from " + class_of(sender));
        if (mode == "refuse-chunk")
            return 0;
        std::vector<unsigned> words = parse_runs(runs_text);
        COPYDATASTRUCT answer = {1, static_cast<DWORD>(words.size() * 4), words.empty() ? nullptr : words.data()};
        DWORD_PTR result = 0;
        SendMessageTimeoutA(sender, WM_COPYDATA, reinterpret_cast<WPARAM>(window), reinterpret_cast<LPARAM>(&answer),
                            SMTO_ABORTIFHUNG, 5000, &result);
        return 1;
    }
    if (message == WM_DESTROY)
        PostQuitMessage(0);
    return DefWindowProcA(window, message, wp, lp);
}

struct search {
    DWORD own;
    HWND found;
};

BOOL CALLBACK find_view(HWND window, LPARAM param)
{
    auto* s = reinterpret_cast<search*>(param);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != s->own && class_of(window) == "dovra#MainFrame") {
        s->found = FindWindowExA(window, nullptr, "dovra#Control", nullptr);
        if (s->found)
            return FALSE;
    }
    return TRUE;
}

LRESULT send_to(HWND target, UINT message, WPARAM wp, LPARAM lp)
{
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(target, message, wp, lp, SMTO_ABORTIFHUNG, 5000, &result))
        return -1;
    return static_cast<LRESULT>(result);
}

void act_as_initiator(HWND target)
{
    if (mode == "early" || mode == "oversize") {
        unsigned char bytes[8] = {};
        if (mode == "oversize")
            log("begin-result " + std::to_string(send_to(target, WM_VIEW_COMPARE_BEGIN, 4, 3)));
        COPYDATASTRUCT chunk = {0, 8, bytes};
        log("chunk-result " + std::to_string(send_to(target, WM_COPYDATA, reinterpret_cast<WPARAM>(view),
                                                     reinterpret_cast<LPARAM>(&chunk))));
        return;
    }
    std::vector<unsigned char> bytes;
    for (size_t i = 0; i + 1 < runs_text.size(); i += 2)
        bytes.push_back(static_cast<unsigned char>(std::strtoul(runs_text.substr(i, 2).c_str(), nullptr, 16)));
    unsigned chunk = static_cast<unsigned>(std::strtoul(mode.c_str() + 5, nullptr, 0));
    unsigned count = static_cast<unsigned>(bytes.size()) / chunk + 1;
    log("begin-result " + std::to_string(send_to(target, WM_VIEW_COMPARE_BEGIN, chunk, count)));
    for (unsigned k = 0; k < count; ++k) {
        unsigned offset = k * chunk;
        unsigned length = static_cast<unsigned>(bytes.size()) - offset < chunk ? static_cast<unsigned>(bytes.size()) - offset : chunk;
        COPYDATASTRUCT data = {0, length, length ? bytes.data() + offset : nullptr};
        log("chunk-result " + std::to_string(send_to(target, WM_COPYDATA, reinterpret_cast<WPARAM>(view),
                                                     reinterpret_cast<LPARAM>(&data))));
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    log_path = argv[1];
    mode = argv[2];
    if (argc > 3)
        runs_text = argv[3];
    if (mode == "send" && argc > 4)
        mode = std::string("send ") + argv[4];

    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA frame_class = {};
    frame_class.lpfnWndProc = DefWindowProcA;
    frame_class.hInstance = instance;
    frame_class.lpszClassName = "dovra#MainFrame";
    RegisterClassA(&frame_class);
    WNDCLASSA view_class = frame_class;
    view_class.lpfnWndProc = view_proc;
    view_class.lpszClassName = "dovra#Control";
    RegisterClassA(&view_class);
    HWND frame = CreateWindowA("dovra#MainFrame", "fake peer", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                               instance, nullptr);
    view = CreateWindowA("dovra#Control", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 50, frame, nullptr, instance, nullptr);

    if (mode.compare(0, 4, "send") == 0 || mode == "early" || mode == "oversize") {
        search s = {GetCurrentProcessId(), nullptr};
        for (int i = 0; i < 600 && !s.found; ++i) {
            EnumWindows(find_view, reinterpret_cast<LPARAM>(&s));
            if (!s.found)
                Sleep(50);
        }
        if (!s.found)
            return 3;
        // Answers arrive as sent messages while this thread waits in its sends.
        act_as_initiator(s.found);
        log("done");
        DestroyWindow(frame);
        return 0;
    }
    log("ready");
    MSG m;
    while (GetMessageA(&m, nullptr, 0, 0) > 0) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    return 0;
}
