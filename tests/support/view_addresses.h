// Addresses past 0xFFFFFFFF in the hex view of either program, as a user reads them:
// on the screen, in a copy with addresses and through the jump. The check shared by
// both programs' window tests.
#pragma once
#include "painted_view.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace testing_support {

// The view shows at least 0x40 bytes beyond `wrap`, the position whose address
// (position + the address display offset) is 0x100000000. Addresses are 32 bits: the
// rows read ... FFFFFFE0, FFFFFFF0, then 00000000, 00000010 ..., in 8 digits, on
// the screen (data rows and rows past the data alike) as in a copy with addresses,
// and a jump to FFFFFFF0 takes the cursor to the row that shows it.
inline void expect_addresses_go_on_from_zero(tarno::mfc::dovra_wnd::CDovraWnd& view, unsigned wrap)
{
    using tarno::mfc::dovra_wnd::CDovraWnd;
    ASSERT_EQ(static_cast<unsigned long long>(wrap) + view.m_address_offset, 0x100000000ull);
    const unsigned columns = view.m_columns;
    ASSERT_TRUE(view.JumpTo("0xFFFFFFF0"));
    EXPECT_EQ(view.GetCursorPos(), wrap - 0x10);
    EXPECT_EQ(view.m_address_digits, 8);

    // The screen: every row from two before the wrap on.
    view.SetTopOffset(wrap - 2 * columns, false);
    ASSERT_EQ(view.m_top, wrap - 2 * columns);
    ASSERT_GE(view.m_rows, 4u);
    const auto l = view.Layout();
    const int x = view.m_left_margin + view.m_page_digits * view.m_char_width;
    const painted p(view);
    for (unsigned r = 0; r < view.m_rows; ++r) {
        const unsigned long long position = static_cast<unsigned long long>(view.m_top) + r * columns;
        if (position >= view.m_data->GetCapacity())
            break;
        char address[16];
        std::snprintf(address, sizeof address, "%08X", static_cast<unsigned>(position + view.m_address_offset));
        // The address and the blank after it, up to the hex column.
        const RECT cell = {x, l.RowTop(r), l.HexLeft(), l.RowTop(r) + view.m_line_height};
        EXPECT_TRUE(shows_text(p, view, cell, x, l.RowTop(r), address, view.m_colors[CDovraWnd::color_address1]))
            << "row " << r << " does not read " << address;
    }

    // A copy with addresses of the rows around the wrap.
    ASSERT_TRUE(view.SetSelection(wrap - 2 * columns, wrap + 2 * columns - 1));
    ASSERT_TRUE(view.OnEditCopyEx());
    const std::string text = clipboard_text(view.GetSafeHwnd());
    size_t line = text.find("\r\n"); // after the header
    for (unsigned r = 0; r < 4; ++r) {
        ASSERT_NE(line, std::string::npos) << text;
        line += 2;
        char row[16];
        std::snprintf(row, sizeof row, "%08X  ", (r - 2) * columns);
        EXPECT_EQ(text.substr(line, 10), row) << text;
        line = text.find("\r\n", line);
    }
}

} // namespace testing_support
