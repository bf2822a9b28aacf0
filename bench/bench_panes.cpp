// The docking panes in the real main frame: a refill of the Palette pane with the
// default rows (values changed, and the rebuild when the rows change), a Struct
// pane analysis with its tree refreshed and a step of the shown pane, painted, for
// definitions of 16, 1024 and 16384 members. Needs a display (run under Xvfb);
// without one the figures are skipped.
#include "bench.h"

#include "app/app_resource.h"
#include "app/main_frame.h"
#include "app/pending_struct.h"
#include "app/settings_keys.h"
#include "classlib/win_app.h"
#include "registory/settings_store.h"

#include <string>
#include <vector>

namespace {

struct frame_for_bench {
    CWinAppEx app;
    CMainFrame* frame = nullptr;
    std::string ini;

    bool open()
    {
        char folder[MAX_PATH] = {};
        ::GetTempPathA(MAX_PATH, folder);
        ini = std::string(folder) + "dovra_bench_panes.ini";
        ::DeleteFileA(ini.c_str());
        tarno::registory::settings_open(ini, dovra::settings_section);
        dovra::define_settings_keys(GetModuleHandleA(nullptr));
        const char* argv[] = {"dovra2.exe"};
        frame = new CMainFrame;
        frame->m_options.parse(1, argv);
        app.m_pMainWnd = frame;
        if (!frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW))
            return false;
        frame->ShowWindow(SW_SHOW);
        app.PumpWaitingMessages();
        std::vector<unsigned char> bytes = bench::xorshift_bytes(0x100000, 7);
        frame->m_wndView.AssignData(bytes.data(), static_cast<unsigned>(bytes.size()));
        return true;
    }
    ~frame_for_bench()
    {
        if (frame && frame->m_hWnd)
            frame->DestroyWindow();
        delete frame;
        app.m_pMainWnd = nullptr;
        tarno::registory::settings_close();
        ::DeleteFileA(ini.c_str());
    }
};

// The Command pane's console takes the process's standard output while the frame
// lives: the figures are printed once it is gone.
struct figure {
    std::string what;
    double value;
    const char* unit;
};

void measure(std::vector<figure>& figures)
{
    frame_for_bench host;
    if (!host.open()) {
        figures.push_back({"docking panes (no display: skipped)", 0, ""});
        return;
    }
    CMainFrame& frame = *host.frame;
    dovra::CPanePallet& palette = frame.m_wndPalette;
    const int moves = 200;
    unsigned at = 0;
    // A cursor move refills the palette through the view's notification.
    double moved = bench::best_seconds(1, [&] {
        for (int i = 0; i < moves; ++i)
            frame.m_wndView.SetCursorPos(at += 97, false);
    });
    figures.push_back({"cursor move with palette refill, default rows", moved * 1e3 / moves, "ms/move"});
    double same = bench::best_seconds(moves, [&] { palette.Refresh(); });
    figures.push_back({"palette refill, default rows, values unchanged", same * 1e3, "ms/refill"});
    std::vector<std::string> rows = palette.m_formats, reversed(rows.rbegin(), rows.rend());
    double rebuild = bench::best_seconds(moves, [&] {
        palette.FillRows(reversed);
        palette.FillRows(rows);
    });
    figures.push_back({"palette rebuild, default rows (the row list changed)", rebuild * 1e3 / 2, "ms/refill"});

    dovra::CPaneStruct& pane = frame.m_wndStruct;
    for (unsigned members : {16u, 1024u, 16384u}) {
        dovra::pending_struct definition;
        definition.name = "bench" + std::to_string(members);
        for (unsigned i = 0; i < members; ++i)
            definition.rows.push_back({i % 3 ? "WORD" : "DWORD", "m" + std::to_string(i)});
        if (pane.AddDefinition(definition) != 0) {
            figures.push_back({"struct analysis (definition refused)", 0, ""});
            continue;
        }
        unsigned offset = 0;
        double analysis = bench::best_seconds(5, [&] { pane.Analyze(false, offset += 2, true); });
        figures.push_back(
            {"struct analysis with tree refresh, " + std::to_string(members) + " members", analysis * 1e3, "ms"});
        // What typing a byte costs while the pane shows: the same place read again.
        double again = bench::best_seconds(5, [&] { pane.Analyze(false, offset, false); });
        figures.push_back({"struct re-analysis at the same place, " + std::to_string(members) + " members",
                           again * 1e3, "ms"});
        // A step as the user makes it: the pane shown, its next-byte command, and
        // everything it changed painted.
        if (!pane.IsVisible())
            frame.SendMessage(WM_COMMAND, ID_PANE_STRUCT);
        double step = bench::best_seconds(5, [&] {
            pane.SendMessage(WM_COMMAND, ID_STRUCT_NEXT_BYTE);
            ::RedrawWindow(frame.m_hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        });
        figures.push_back({"struct step (next byte) shown and painted, " + std::to_string(members) + " members",
                           step * 1e3, "ms"});
    }
}

} // namespace

BENCHMARK("docking panes")
{
    std::vector<figure> figures;
    measure(figures);
    for (const figure& f : figures)
        bench::report(f.what, f.value, f.unit);
}
