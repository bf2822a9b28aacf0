/*
 * Shares one host window across the whole suite and gives each test a new hex view child, resized
 * so that it shows exactly eight rows. The host's notify callback appends the code, cursor and top
 * offset of every notification from this view to log. Tests drive the view by sending it window
 * messages directly, and fake Shift and Ctrl by writing the thread's keyboard state. They read
 * results back from the view's buffer and from log. SetUpTestSuite must run before SetUp, which
 * asserts that the host exists. TearDown destroys the view and detaches the callback before the
 * next test creates its own view.
 */
#include "hex_view_fixture.h"

#include "test_support.h"

// Created once in SetUpTestSuite and deleted in TearDownTestSuite; between those calls every test
// of the suite reuses it.
CTestHost* HexViewTest::host_ = nullptr;

void HexViewTest::SetUpTestSuite()
{
    // One host for all tests: destroying a top-level window costs seconds under Wine.
    host_ = new CTestHost;
    host_->CreateHost(1000, 800, true);
}

void HexViewTest::TearDownTestSuite()
{
    // The window is destroyed while the C++ object still exists, and only then is the object
    // deleted.
    host_->DestroyWindow();
    delete host_;
    host_ = nullptr;
}

void HexViewTest::SetUp()
{
    ASSERT_TRUE(host_ && host_->GetSafeHwnd());
    // The callback checks hwndFrom so that notifications from other children of the host are not
    // logged. It samples the cursor and m_top at the moment each notification is sent, not after
    // the handler returns.
    host_->on_notify = [this](NMHDR* nm) -> LRESULT {
        if (nm->hwndFrom == view.GetSafeHwnd()) log.push_back({nm->code, view.GetCursorPos(), view.m_top});
        return 0;
    };
    // The 200-pixel height is provisional; the window is resized below once the row metrics are
    // known.
    RECT rc = {10, 10, 10 + width, 10 + 200};
    ASSERT_TRUE(view.Create(0, WS_CHILD | WS_VISIBLE | WS_VSCROLL, rc, host_, 1001));
    // Exactly 8 rows, whatever the font measures.
    RECT client;
    ::GetClientRect(view.GetSafeHwnd(), &client);
    RECT window;
    ::GetWindowRect(view.GetSafeHwnd(), &window);
    const tarno::mfc::dovra_wnd::view_layout l = view.Layout();
    // RowTop(8) is where a ninth row would start, and the top margin is added once more below it.
    // The new window height is the frame overhead (window height minus client height) plus this
    // client height. For example, a 204-pixel window with a 200-pixel client and a height of 150
    // becomes 154.
    height = l.RowTop(8) + view.m_top_margin;
    ::SetWindowPos(view.GetSafeHwnd(), nullptr, 0, 0, window.right - window.left,
                   (window.bottom - window.top) - client.bottom + height, SWP_NOMOVE | SWP_NOZORDER);
    ::SetFocus(view.GetSafeHwnd());
    // Size, focus and paint messages are processed first, and then log is emptied so that they do
    // not count in any test.
    testing_support::pump_messages();
    log.clear();
}

void HexViewTest::TearDown()
{
    // Shift and Ctrl are released in case a test left them pressed in the keyboard state, which
    // outlives the view.
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_SHIFT] = keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    // A test may already have destroyed the view.
    if (view.GetSafeHwnd()) view.DestroyWindow();
    host_->on_notify = nullptr;
    testing_support::pump_messages();
}

void HexViewTest::Key(unsigned vk, bool shift, bool ctrl)
{
    // Bit 0x80 of an entry marks the key as down for GetKeyState, which is how the view sees
    // modifiers during the synchronous SendMessage. Both keys are cleared again afterwards.
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    keys[VK_CONTROL] = ctrl ? 0x80 : 0;
    SetKeyboardState(keys);
    SendMessageA(view.GetSafeHwnd(), WM_KEYDOWN, vk, 1);
    keys[VK_SHIFT] = keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
}

void HexViewTest::Type(const std::string& chars)
{
    // The char is cast to unsigned char so that bytes above 0x7F are not sign-extended into a huge
    // WPARAM.
    for (char c : chars) SendMessageA(view.GetSafeHwnd(), WM_CHAR, static_cast<unsigned char>(c), 1);
}

void HexViewTest::Click(int x, int y, bool shift)
{
    // Only Shift is faked here; Ctrl is left as the keyboard state already has it.
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(keys);
    SendMessageA(view.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageA(view.GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
}

void HexViewTest::DoubleClick(int x, int y)
{
    // The system's order: down, up, double-click, up.
    SendMessageA(view.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageA(view.GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    SendMessageA(view.GetSafeHwnd(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageA(view.GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

POINT HexViewTest::HexPoint(unsigned index, bool low) const
{
    const auto l = view.Layout();
    // The cell's column is index modulo m_columns and its row is index divided by m_columns. The x
    // coordinate adds one character width for the low digit and half a character to reach the
    // centre, then subtracts the horizontal scroll. For example, with 16 columns, index 0x21 is
    // column 1 of row 2.
    const unsigned column = index % view.m_columns;
    return POINT{l.CellX(column) + (low ? view.m_char_width : 0) + view.m_char_width / 2 - view.m_horz_position,
                 l.RowTop(index / view.m_columns) + view.m_line_height / 2};
}

POINT HexViewTest::CharPoint(unsigned index) const
{
    const auto l = view.Layout();
    return POINT{l.CharX(index % view.m_columns) + view.m_char_width / 2 - view.m_horz_position,
                 l.RowTop(index / view.m_columns) + view.m_line_height / 2};
}

std::string HexViewTest::Bytes() const
{
    const auto* data = view.m_data;
    // With no data pointer an empty string is returned, rather than a string built from a null
    // pointer.
    if (!data->GetData()) return std::string();
    return std::string(reinterpret_cast<const char*>(data->GetData()), data->GetSize());
}

void HexViewTest::Fill(const std::string& bytes)
{
    // An empty string reallocates the buffer at its current capacity instead of assigning zero
    // bytes.
    if (bytes.empty())
        view.ReallocBuffer(view.m_memory.GetCapacity());
    else
        view.AssignData(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned>(bytes.size()));
    // Pumping lets any messages caused by the fill be handled, and clearing log keeps them out of
    // the test's counts.
    testing_support::pump_messages();
    log.clear();
}

std::vector<unsigned> HexViewTest::Codes() const
{
    std::vector<unsigned> codes;
    for (const notification& n : log) codes.push_back(n.code);
    return codes;
}

unsigned HexViewTest::Count(unsigned code) const
{
    unsigned n = 0;
    // Each matching entry adds the bool converted to 1.
    for (const notification& e : log) n += e.code == code;
    return n;
}

void HexViewTest::ExpectUndoRestores(const std::string& original)
{
    // Undo is repeated until it reports that nothing is left, so the whole journal is unwound.
    while (view.m_memory.Undo()) {
    }
    EXPECT_EQ(Bytes(), original);
}
