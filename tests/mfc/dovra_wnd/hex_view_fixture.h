// A visible host window with one hex view child; the host records every
// notification together with the cursor position and top offset it saw.
#pragma once
#include "classlib/test_host.h"
#include "mfc/dovra_wnd/dovra_wnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct notification {
    unsigned code;
    unsigned cursor; // the control's cursor position inside the notification
    unsigned top;
};

class HexViewTest : public testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    using CDovraWnd = tarno::mfc::dovra_wnd::CDovraWnd;

    // ---- driving the control ----
    void Key(unsigned vk, bool shift = false, bool ctrl = false);
    void Type(const std::string& chars);
    void Click(int x, int y, bool shift = false);
    void DoubleClick(int x, int y);
    // Centre of the hex digit (nibble) or character of a cell in window coordinates.
    POINT HexPoint(unsigned index, bool low = false) const;
    POINT CharPoint(unsigned index) const;

    // ---- reading back ----
    std::string Bytes() const;
    void Fill(const std::string& bytes); // the buffer's contents, journal emptied, cursor at 0
    std::vector<unsigned> Codes() const;
    unsigned Count(unsigned code) const;
    // Undoes every journalled change; the data must then equal `original`.
    void ExpectUndoRestores(const std::string& original);

    static CTestHost* host_;
    CDovraWnd view;
    std::vector<notification> log;
    int width = 700;
    int height = 20 + 16 * 8; // resized in SetUp to exactly 8 rows
};
