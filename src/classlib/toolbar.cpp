/*
 * Builds toolbar buttons from a command-id list resource and a matching bitmap, and keeps their
 * enabled and checked state in step with update handlers. It also answers tooltip text requests
 * from command strings and reports the pointed button's prompt to the docking frame. LoadToolBar
 * reads the list with load_toolbar_resource, fills an image list the bar owns and hands the ids to
 * SetButtons. OnUpdateCmdUI then walks the buttons with a toolbar_cmd_ui that applies each
 * handler's decision by toolbar messages. Mouse moves and WM_MOUSELEAVE drive show_flyby, whose
 * m_flyby keeps the same prompt from being sent twice.
 */
#include "classlib/toolbar.h"

#include "classlib/cmd_ui.h"
#include "classlib/frame_ids.h"
#include "classlib/frame_wnd.h"
#include "classlib/resource.h"

namespace {

// A button's state as its command's update handler decides it.
class toolbar_cmd_ui : public CCmdUI {
public:
    explicit toolbar_cmd_ui(CToolBar& bar) : bar_(bar) {}
    // Keeps the enable flags of the CCmdUI as well as changing the button that m_nID names.
    void Enable(BOOL on) override
    {
        m_bEnableChanged = true;
        m_bEnabled = on != FALSE;
        bar_.SendMessage(TB_ENABLEBUTTON, m_nID, MAKELONG(on ? TRUE : FALSE, 0));
    }
    // Any nonzero check value, an indeterminate one included, shows the button as checked.
    void SetCheck(int check) override { bar_.SendMessage(TB_CHECKBUTTON, m_nID, MAKELONG(check ? TRUE : FALSE, 0)); }
    void SetRadio(BOOL on) override { SetCheck(on ? 1 : 0); }
    // Buttons here show no text, so text updates are dropped.
    void SetText(const char*) override {}

private:
    CToolBar& bar_;
};

} // namespace

bool load_toolbar_resource(UINT id, toolbar_resource& out)
{
    DWORD size = 0;
    // The resource is read as a WORD array; size is its length in bytes.
    const WORD* list = static_cast<const WORD*>(lock_resource(MAKEINTRESOURCEA(RT_TOOLBAR_LIST), id, &size));
    // Eight bytes hold the four header WORDs, and only version 1 is accepted.
    if (!list || size < 8 || list[0] != 1)
        return false;
    int width = list[1], height = list[2], count = list[3];
    // Each id needs two bytes after the header: a count of 3 needs at least 8 + 6 = 14 bytes, else
    // the list is rejected.
    if (width <= 0 || height <= 0 || size < 8 + 2u * count)
        return false;
    out.width = width;
    out.height = height;
    out.ids.assign(list + 4, list + 4 + count);
    return true;
}

namespace {

CString tooltip_text(UINT id, bool whole_without_break)
{
    // With whole_without_break, a command that has a prompt but no tooltip part uses its whole
    // prompt; otherwise the tooltip part is used, which may be empty.
    if (whole_without_break && !CFrameWnd::GetCommandPrompt(id).IsEmpty() && CFrameWnd::GetCommandTip(id).IsEmpty())
        return CFrameWnd::GetCommandPrompt(id);
    return CFrameWnd::GetCommandTip(id);
}

} // namespace

bool answer_toolbar_tooltip(NMHDR* header, LRESULT* result, bool whole_without_break)
{
    if (header->code == TTN_GETDISPINFOA) {
        auto* info = reinterpret_cast<NMTTDISPINFOA*>(header);
        // Tooltips keyed by a window handle are not buttons, so they are left to other handlers.
        if (info->uFlags & TTF_IDISHWND)
            return false;
        CString tip = tooltip_text(static_cast<UINT>(header->idFrom), whole_without_break);
        // lstrcpynA cuts at the buffer size and always ends the text with a null.
        lstrcpynA(info->szText, tip, sizeof info->szText);
        info->lpszText = info->szText;
        // No instance, because lpszText points at text rather than at a string resource.
        info->hinst = nullptr;
        *result = 0;
        return true;
    }
    if (header->code == TTN_GETDISPINFOW) {
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(header);
        if (info->uFlags & TTF_IDISHWND)
            return false;
        CString tip = tooltip_text(static_cast<UINT>(header->idFrom), whole_without_break);
        // When conversion succeeds, n counts the terminating null; when it answers 0, the buffer
        // is made empty.
        int n = ::MultiByteToWideChar(CP_ACP, 0, tip, -1, info->szText, 80);
        info->szText[n > 0 ? n - 1 : 0] = 0;
        info->lpszText = info->szText;
        info->hinst = nullptr;
        *result = 0;
        return true;
    }
    return false;
}

BEGIN_MESSAGE_MAP(CToolBar, CControlBar)
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
END_MESSAGE_MAP()

CToolBar::~CToolBar()
{
    // The control is destroyed before the image list it still refers to.
    if (m_hWnd)
        DestroyWindow();
    if (m_images)
        ImageList_Destroy(m_images);
}

BOOL CToolBar::CreateEx(CWnd* parent, DWORD toolbar_style, DWORD style, UINT id)
{
    RECT none = {0, 0, 0, 0};
    return CreateEx(parent, toolbar_style, style, none, id);
}

BOOL CToolBar::CreateEx(CWnd* parent, DWORD toolbar_style, DWORD style, const RECT& borders, UINT id)
{
    m_borders = borders;
    // The frame places the bar itself, so the control must not align or size itself.
    DWORD window_style = take_bar_style(style) | toolbar_style | TBSTYLE_TOOLTIPS | CCS_NORESIZE |
                         CCS_NOPARENTALIGN | CCS_NODIVIDER | WS_CHILD;
    RECT empty = {0, 0, 0, 0};
    if (!CWnd::CreateEx(0, TOOLBARCLASSNAMEA, nullptr, window_style, empty, parent, id))
        return FALSE;
    // The control needs the TBBUTTON size before any button is added.
    SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
    join_frame();
    return TRUE;
}

BOOL CToolBar::LoadToolBar(UINT id)
{
    toolbar_resource list;
    if (!load_toolbar_resource(id, list))
        return FALSE;
    int count = static_cast<int>(list.ids.size());
    HBITMAP bitmap = static_cast<HBITMAP>(
        ::LoadImageA(resource_instance(), MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!bitmap)
        return FALSE;
    // The first capacity has one slot per list entry, separators included.
    HIMAGELIST images = ImageList_Create(list.width, list.height, ILC_COLOR24 | ILC_MASK, count, 0);
    if (!images) {
        ::DeleteObject(bitmap);
        return FALSE;
    }
    // Magenta pixels become the mask; the image list keeps its own copy, so the bitmap is freed
    // right after.
    ImageList_AddMasked(images, bitmap, RGB(255, 0, 255));
    ::DeleteObject(bitmap);
    // The old list is replaced only once the new one is built, so a failed load leaves the bar's
    // images as they were.
    if (m_images)
        ImageList_Destroy(m_images);
    m_images = images;

    SetImageList(m_images);
    SendMessage(TB_SETBITMAPSIZE, 0, MAKELONG(list.width, list.height));
    return SetButtons(list.ids.data(), count);
}

BOOL CToolBar::SetButtons(const UINT* ids, int count)
{
    // Deleting index 0 until none remain clears every old button.
    while (GetCount() > 0)
        SendMessage(TB_DELETEBUTTON, 0);
    // A zero or negative count leaves the bar empty and succeeds.
    if (count <= 0)
        return TRUE;
    // The vector value-initialises, so TBBUTTON fields not set below stay zero.
    std::vector<TBBUTTON> buttons(count);
    int image = 0;
    for (int i = 0; i < count; ++i) {
        TBBUTTON& b = buttons[i];
        // Without ids every entry becomes a separator.
        b.idCommand = ids ? static_cast<int>(ids[i]) : 0;
        if (b.idCommand == 0) {
            b.fsStyle = BTNS_SEP;
        } else {
            // Image numbers skip separators: ids {10, 0, 11} give images 0 and 1 to commands 10
            // and 11.
            b.iBitmap = image++;
            b.fsState = TBSTATE_ENABLED;
            b.fsStyle = BTNS_BUTTON;
        }
    }
    return SendMessage(TB_ADDBUTTONSA, count, reinterpret_cast<LPARAM>(buttons.data())) ? TRUE : FALSE;
}

void CToolBar::SetSizes(SIZE button, SIZE image)
{
    SendMessage(TB_SETBITMAPSIZE, 0, MAKELONG(image.cx, image.cy));
    SendMessage(TB_SETBUTTONSIZE, 0, MAKELONG(button.cx, button.cy));
}

SIZE CToolBar::GetButtonSize() const
{
    DWORD size = static_cast<DWORD>(SendMessage(TB_GETBUTTONSIZE));
    return SIZE{LOWORD(size), HIWORD(size)};
}

HIMAGELIST CToolBar::SetImageList(HIMAGELIST images)
{
    return reinterpret_cast<HIMAGELIST>(SendMessage(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images)));
}

HIMAGELIST CToolBar::SetHotImageList(HIMAGELIST images)
{
    return reinterpret_cast<HIMAGELIST>(SendMessage(TB_SETHOTIMAGELIST, 0, reinterpret_cast<LPARAM>(images)));
}

HIMAGELIST CToolBar::SetDisabledImageList(HIMAGELIST images)
{
    return reinterpret_cast<HIMAGELIST>(SendMessage(TB_SETDISABLEDIMAGELIST, 0, reinterpret_cast<LPARAM>(images)));
}

UINT CToolBar::GetItemID(int index) const
{
    TBBUTTON b = {};
    if (!SendMessage(TB_GETBUTTON, index, reinterpret_cast<LPARAM>(&b)))
        return 0;
    // Separators and unreadable indexes both answer 0.
    return b.fsStyle & BTNS_SEP ? 0 : static_cast<UINT>(b.idCommand);
}

void CToolBar::OnUpdateCmdUI(CWnd* target, bool disable_if_no_handler)
{
    toolbar_cmd_ui state(*this);
    state.m_nIndexMax = GetCount();
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        state.m_nID = GetItemID(state.m_nIndex);
        // Separators, with id 0, get no update call.
        if (state.m_nID)
            state.DoUpdate(target, disable_if_no_handler);
    }
}

int CToolBar::CalcHeight(int)
{
    // The width is ignored: buttons 22 pixels high with no borders give 22 + 4 = 26.
    return GetButtonSize().cy + 4 + m_borders.top + m_borders.bottom;
}

// ---------------------------------------------------------------- prompts of the pointed button

void CToolBar::show_flyby(UINT id)
{
    // Repeated moves over the same button send nothing.
    if (id == m_flyby)
        return;
    // The idle text is stored as 0, meaning no prompt, so the mouse handlers do not send the idle
    // text again.
    m_flyby = id == AFX_IDS_IDLEMESSAGE ? 0 : id;
    if (CWnd* frame = GetDockingFrame())
        frame->SendMessage(WM_SETMESSAGESTRING, id);
}

void CToolBar::OnMouseMove(UINT, CPoint point)
{
    // The control handles the move itself first.
    Default();
    if (!(m_dwStyle & CBRS_FLYBY))
        return;
    POINT p = {point.x, point.y};
    // TB_HITTEST answers a negative index when the point is not on a button, which gives id 0
    // here.
    int index = static_cast<int>(SendMessage(TB_HITTEST, 0, reinterpret_cast<LPARAM>(&p)));
    UINT id = index >= 0 && index < GetCount() ? GetItemID(index) : 0;
    if (id) {
        // Leave tracking is armed on each move over a button, so WM_MOUSELEAVE arrives when the
        // pointer exits the window.
        TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, m_hWnd, 0};
        ::TrackMouseEvent(&track);
        show_flyby(id);
    } else if (m_flyby) {
        show_flyby(AFX_IDS_IDLEMESSAGE);
    }
}

LRESULT CToolBar::OnMouseLeave(WPARAM, LPARAM)
{
    // The control gets the message first; the idle text follows only if a prompt is showing.
    LRESULT result = Default();
    if (m_flyby)
        show_flyby(AFX_IDS_IDLEMESSAGE);
    return result;
}
