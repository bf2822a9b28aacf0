#include "classlib/toolbar.h"

#include "classlib/cmd_ui.h"
#include "classlib/resource.h"

namespace {

// A button's state as its command's update handler decides it.
class toolbar_cmd_ui : public CCmdUI {
public:
    explicit toolbar_cmd_ui(CMFCToolBar& bar) : bar_(bar) {}
    void Enable(BOOL on) override
    {
        m_bEnableChanged = true;
        m_bEnabled = on != FALSE;
        bar_.SendMessage(TB_ENABLEBUTTON, m_nID, MAKELONG(on ? TRUE : FALSE, 0));
    }
    void SetCheck(int check) override { bar_.SendMessage(TB_CHECKBUTTON, m_nID, MAKELONG(check ? TRUE : FALSE, 0)); }
    void SetRadio(BOOL on) override { SetCheck(on ? 1 : 0); }
    void SetText(const char*) override {}

private:
    CMFCToolBar& bar_;
};

} // namespace

CMFCToolBar::~CMFCToolBar()
{
    if (m_hWnd)
        DestroyWindow();
    if (m_images)
        ImageList_Destroy(m_images);
}

BOOL CMFCToolBar::CreateEx(CWnd* parent, DWORD toolbar_style, DWORD style, UINT id)
{
    // The frame places the bar itself, so the control must not align or size itself.
    style |= toolbar_style | TBSTYLE_TOOLTIPS | CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER;
    RECT empty = {0, 0, 0, 0};
    if (!CWnd::CreateEx(0, TOOLBARCLASSNAMEA, nullptr, style | WS_CHILD, empty, parent, id))
        return FALSE;
    SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
    return TRUE;
}

BOOL CMFCToolBar::LoadToolBar(UINT id)
{
    DWORD size = 0;
    const WORD* list = static_cast<const WORD*>(lock_resource(MAKEINTRESOURCEA(RT_TOOLBAR_LIST), id, &size));
    if (!list || size < 8 || list[0] != 1)
        return FALSE;
    int width = list[1], height = list[2], count = list[3];
    if (width <= 0 || height <= 0 || size < 8 + 2u * count)
        return FALSE;
    HBITMAP bitmap = static_cast<HBITMAP>(
        ::LoadImageA(resource_instance(), MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!bitmap)
        return FALSE;
    HIMAGELIST images = ImageList_Create(width, height, ILC_COLOR24 | ILC_MASK, count, 0);
    if (!images) {
        ::DeleteObject(bitmap);
        return FALSE;
    }
    ImageList_AddMasked(images, bitmap, RGB(255, 0, 255));
    ::DeleteObject(bitmap);
    if (m_images)
        ImageList_Destroy(m_images);
    m_images = images;

    while (GetCount() > 0)
        SendMessage(TB_DELETEBUTTON, 0);
    SendMessage(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_images));
    SendMessage(TB_SETBITMAPSIZE, 0, MAKELONG(width, height));
    std::vector<TBBUTTON> buttons(count);
    int image = 0;
    for (int i = 0; i < count; ++i) {
        TBBUTTON& b = buttons[i];
        b.idCommand = list[4 + i];
        if (b.idCommand == 0) {
            b.fsStyle = BTNS_SEP;
        } else {
            b.iBitmap = image++;
            b.fsState = TBSTATE_ENABLED;
            b.fsStyle = BTNS_BUTTON;
        }
    }
    SendMessage(TB_ADDBUTTONSA, count, reinterpret_cast<LPARAM>(buttons.data()));
    return TRUE;
}

UINT CMFCToolBar::GetItemID(int index) const
{
    TBBUTTON b = {};
    if (!SendMessage(TB_GETBUTTON, index, reinterpret_cast<LPARAM>(&b)))
        return 0;
    return b.fsStyle & BTNS_SEP ? 0 : static_cast<UINT>(b.idCommand);
}

void CMFCToolBar::OnUpdateCmdUI(CWnd* target, bool disable_if_no_handler)
{
    toolbar_cmd_ui state(*this);
    state.m_nIndexMax = GetCount();
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        state.m_nID = GetItemID(state.m_nIndex);
        if (state.m_nID)
            state.DoUpdate(target, disable_if_no_handler);
    }
}

int CMFCToolBar::CalcHeight(int)
{
    DWORD button = static_cast<DWORD>(SendMessage(TB_GETBUTTONSIZE));
    return HIWORD(button) + 4;
}
