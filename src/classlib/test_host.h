// A plain top-level window for window tests: controls created inside it send
// their WM_COMMAND and WM_NOTIFY messages here, and it records every one
// (before its normal routing) so that a test can read back what was sent.
#pragma once
#include <functional>
#include <vector>

#include "classlib/wnd.h"

class CTestHost : public CWnd {
public:
    struct record {
        UINT message; // WM_COMMAND or WM_NOTIFY
        HWND from;
        UINT id;
        UINT code;
    };

    // A window of width x height pixels client area at (0, 0).
    bool CreateHost(int width = 640, int height = 480, bool visible = true);

    // Recorded messages
    const std::vector<record>& records() const { return records_; }
    void clear() { records_.clear(); }
    int count(UINT message, UINT code) const;
    // The last WM_NOTIFY code recorded from the window, or -1.
    int last_notify_code(HWND from) const;

    // Called for each WM_NOTIFY after it was recorded; its answer is the
    // message's answer (without it: routing as usual, answer 0).
    std::function<LRESULT(NMHDR*)> on_notify;

protected:
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;
    BOOL OnNotify(WPARAM wp, LPARAM lp, LRESULT* result) override;

private:
    std::vector<record> records_;
};
