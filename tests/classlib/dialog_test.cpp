/*
 * Tests the class library's dialog, data exchange, resource string and property sheet wrappers
 * with templates from the test resources. CTestDialog and CValuePage post WM_RUN_SCRIPT to
 * themselves from OnInitDialog, so each test's script lambda runs inside the modal loop once the
 * dialog exists: it drives the controls and ends the dialog, and the test then checks the members
 * after DoModal returns. A message box raised by a failing exchange is closed by a timer started
 * just before the call; the timer collects the box's static texts into g_box_text, then presses
 * OK. Tests that switch the resource language switch it back with set_resource_language(0).
 */
#include "classlib/classlib_resource_ids.h"
#include "classlib/dialog.h"
#include "classlib/property_sheet.h"
#include "classlib/resource.h"
#include "test_resource.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

// Private message that makes a dialog or page run its script after initialisation.
const UINT WM_RUN_SCRIPT = WM_APP + 10;

// Texts of the message box that is open now (if any), then closes it with OK.
std::string g_box_text;
// Appends the text of each non-empty Static child, which holds the message box's message.
BOOL CALLBACK collect_static(HWND child, LPARAM)
{
    char cls[32] = {}, text[256] = {};
    GetClassNameA(child, cls, sizeof cls);
    if (lstrcmpiA(cls, "Static") == 0 && GetWindowTextA(child, text, sizeof text) > 0)
        g_box_text += text;
    return TRUE;
}
BOOL CALLBACK close_box(HWND window, LPARAM owner)
{
    // Only a visible window owned by the dialog is closed, so the dialog itself is left alone.
    if (GetWindow(window, GW_OWNER) == reinterpret_cast<HWND>(owner) && IsWindowVisible(window)) {
        EnumChildWindows(window, collect_static, 0);
        // Posted, not sent: the box closes from its own modal loop once the callback has returned.
        PostMessageA(window, WM_COMMAND, IDOK, 0);
    }
    return TRUE;
}
HWND g_box_owner;
// Fires inside the message box's modal loop while UpdateData is blocked; KillTimer makes it fire
// once.
void CALLBACK close_box_timer(HWND, UINT, UINT_PTR id, DWORD)
{
    EnumThreadWindows(GetCurrentThreadId(), close_box, reinterpret_cast<LPARAM>(g_box_owner));
    KillTimer(nullptr, id);
}
// Must be called before the call that shows the box, and clears the text left by an earlier box.
void close_next_message_box(HWND owner)
{
    g_box_text.clear();
    g_box_owner = owner;
    SetTimer(nullptr, 0, 50, close_box_timer);
}

class CTestDialog : public CDialog {
public:
    CTestDialog() : CDialog(IDD_TEST) {}

    // Initial values; the first script reads them back from the controls as "-5|7|200" and "111".
    CString name = "\x96\xBC\x91\x4F";  // 名前
    int number = -5;
    UINT count = 7;
    BYTE byte = 200;
    int check = 1;
    int radio = 2;
    int combo = 1;

    // Returned by OnInitDialog; FALSE makes the dialog keep the focus set on IDC_COUNT.
    BOOL init_result = TRUE;
    std::function<void(CTestDialog*)> script;
    std::string log;

    // Fields are exchanged in this order; a failing field stops the exchange, so fields after it
    // keep their old values.
    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_Text(dx, IDC_NAME, name);
        DDX_Text(dx, IDC_NUMBER, number);
        DDX_Text(dx, IDC_COUNT, count);
        DDX_Text(dx, IDC_BYTE, byte);
        DDX_Check(dx, IDC_CHECK, check);
        DDX_Radio(dx, IDC_RED, radio);
        DDX_CBIndex(dx, IDC_COMBO, combo);
    }
    BOOL OnInitDialog() override
    {
        // The combo is filled before the base OnInitDialog, so index 1 can be selected when the
        // fields are shown.
        for (const char* item : {"1", "2", "4", "8"})
            SendDlgItemMessage(IDC_COMBO, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        CDialog::OnInitDialog();
        // Posted so the script runs only after the dialog is up and its modal loop is pumping.
        PostMessage(WM_RUN_SCRIPT);
        if (!init_result)
            GetDlgItem(IDC_COUNT)->SetFocus();
        return init_result;
    }
    BOOL PreTranslateMessage(MSG* message) override
    {
        // Returning TRUE swallows F5, so it never reaches the dialog manager.
        if (message->message == WM_KEYDOWN && message->wParam == VK_F5) {
            log += "F5;";
            return TRUE;
        }
        // Escape is only logged and passed on; the dialog manager then turns it into IDCANCEL and
        // OnCancel.
        if (message->message == WM_KEYDOWN && message->wParam == VK_ESCAPE)
            log += "escape;";
        return CDialog::PreTranslateMessage(message);
    }
    void OnCancel() override
    {
        log += "cancel;";
        CDialog::OnCancel();
    }

protected:
    LRESULT OnRunScript(WPARAM, LPARAM)
    {
        if (script)
            script(this);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestDialog, CDialog)
    ON_MESSAGE(WM_RUN_SCRIPT, OnRunScript)
END_MESSAGE_MAP()

void post_key(HWND window, UINT key)
{
    // lParam 1 is a repeat count of 1; 0xC0000001 also sets the previous-state and transition bits
    // of a key release.
    PostMessageA(window, WM_KEYDOWN, key, 1);
    PostMessageA(window, WM_KEYUP, key, 0xC0000001);
}

} // namespace

TEST(ResourceTest, LibraryAndProgramResourcesInTheChosenLanguage)
{
    // The class library's own strings are linked into this program too.
    EXPECT_FALSE(load_string(IDS_CLASSLIB_PARSE_INT).IsEmpty());
    EXPECT_EQ(load_string(IDS_TEST_TEXT), "\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x95\xB6\x8E\x9A\x97\xF1");  // 日本語の文字列
    // After the switch, the program's own strings and the library's come in English.
    set_resource_language(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    EXPECT_EQ(load_string(IDS_TEST_TEXT), "English string");
    EXPECT_EQ(load_string(IDS_CLASSLIB_PARSE_INT), "Please enter an integer.");
    set_resource_language(0);
    std::string absent = "x";
    // A missing ID returns false and clears the output string.
    EXPECT_FALSE(load_resource_string(IDS_TEST_TEXT + 1, absent));
    EXPECT_TRUE(absent.empty());

    // Formatting from a string resource: real tab and newline, double-byte text kept.
    CString text;
    // The first number gives the digit count: 4 and 0x2A make "002A", and later 2 and 0xF make
    // "0F".
    text.Format(IDS_TEST_FORMAT, 4, 0x2A, "x");
    EXPECT_EQ(text, "\x94\xCD\x88\xCD: 002A\tx\n");  // 範囲
    // AppendFormat adds to the existing text instead of replacing it.
    text.AppendFormat(IDS_TEST_FORMAT, 2, 0xF, "y");
    EXPECT_EQ(text, "\x94\xCD\x88\xCD: 002A\tx\n\x94\xCD\x88\xCD: 0F\ty\n");
    // Formatting from a missing resource leaves the text empty.
    text.Format(IDS_TEST_TEXT + 1, 1);
    EXPECT_TRUE(text.IsEmpty());
}

TEST(DialogTest, DataExchangeBothWaysAndAFailingField)
{
    CTestDialog dlg;
    std::string shown;
    bool first_save = false, failing_save = true;
    int focus_after_failure = 0;
    dlg.script = [&](CTestDialog* d) {
        // Records what the controls show from the initial values before anything is changed.
        for (int id : {IDC_NAME, IDC_NUMBER, IDC_COUNT, IDC_BYTE})
            shown += std::string(d->GetDlgItemText(id)) + "|";
        shown += std::to_string(d->IsDlgButtonChecked(IDC_CHECK)) + std::to_string(d->IsDlgButtonChecked(IDC_BLUE)) +
                 std::to_string(d->SendDlgItemMessage(IDC_COMBO, CB_GETCURSEL));

        d->SetDlgItemText(IDC_NAME, "\x90\x56\x82\xB5\x82\xA2");  // 新しい
        // Surrounding spaces are accepted; the value is INT_MIN, the lowest int.
        d->SetDlgItemText(IDC_NUMBER, " -2147483648 ");
        // The largest UINT value must fit.
        d->SetDlgItemText(IDC_COUNT, "4294967295");
        d->SetDlgItemText(IDC_BYTE, "0");
        d->CheckDlgButton(IDC_CHECK, BST_UNCHECKED);
        // Green is the second radio button, so radio becomes 1.
        d->CheckRadioButton(IDC_RED, IDC_BLUE, IDC_GREEN);
        d->SendDlgItemMessage(IDC_COMBO, CB_SETCURSEL, 3);
        first_save = d->UpdateData(TRUE);

        // 256 does not fit a byte: the fields before it are taken, the ones
        // after it are not, the message shows and the field gets the focus.
        d->SetDlgItemText(IDC_COUNT, "5");
        d->SetDlgItemText(IDC_BYTE, "256");
        d->CheckDlgButton(IDC_CHECK, BST_CHECKED);
        close_next_message_box(d->m_hWnd);
        failing_save = d->UpdateData(TRUE);
        // Read while the dialog is still open: the failing field must hold the focus.
        focus_after_failure = GetDlgCtrlID(GetFocus());
        d->EndDialog(IDCANCEL);
    };
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // "111": the check box is checked, the radio button at index 2 (IDC_BLUE) is checked, and the
    // combo is at index 1.
    EXPECT_EQ(shown, "\x96\xBC\x91\x4F|-5|7|200|111");
    EXPECT_TRUE(first_save);
    EXPECT_FALSE(failing_save);
    // count was exchanged before the failing byte field, so the second save still took 5.
    EXPECT_EQ(dlg.count, 5u);
    // byte keeps the 0 from the first save; 256 was refused.
    EXPECT_EQ(dlg.byte, 0);
    EXPECT_EQ(dlg.check, 0);  // after the failing field: unchanged
    EXPECT_EQ(dlg.number, INT_MIN);
    EXPECT_EQ(dlg.name, "\x90\x56\x82\xB5\x82\xA2");  // 新しい
    EXPECT_EQ(dlg.radio, 1);
    EXPECT_EQ(dlg.combo, 3);
    EXPECT_EQ(g_box_text, std::string(load_string(IDS_CLASSLIB_PARSE_BYTE)));
    EXPECT_EQ(focus_after_failure, IDC_BYTE);
}

TEST(DialogTest, NumberFieldsRejectWhatIsNotTheirNumber)
{
    struct Case {
        int id;
        const char* text;
    } cases[] = {
        {IDC_NUMBER, "12x"}, {IDC_NUMBER, ""}, {IDC_NUMBER, "2147483648"}, {IDC_NUMBER, "0x10"},
        {IDC_COUNT, "-1"},   {IDC_COUNT, "4294967296"}, {IDC_BYTE, "-0"},  {IDC_BYTE, "1 2"},
    };
    // Each text gets a fresh dialog, so a failure cannot carry over to the next case.
    for (const Case& c : cases) {
        CTestDialog dlg;
        bool saved = true;
        dlg.script = [&](CTestDialog* d) {
            d->SetDlgItemText(c.id, c.text);
            close_next_message_box(d->m_hWnd);
            saved = d->UpdateData(TRUE);
            d->EndDialog(IDOK);
        };
        dlg.DoModal();
        EXPECT_FALSE(saved) << c.text;
        EXPECT_FALSE(g_box_text.empty()) << c.text;
        // number and count keep their initial values whichever field fails.
        EXPECT_EQ(dlg.number, -5) << c.text;
        EXPECT_EQ(dlg.count, 7u) << c.text;
    }
}

TEST(DialogTest, ModalLoopOffersKeysToPreTranslateMessageFirst)
{
    CTestDialog dlg;
    dlg.script = [](CTestDialog* d) {
        HWND edit = d->GetDlgItem(IDC_NAME)->m_hWnd;
        post_key(edit, VK_F5);
        post_key(edit, VK_ESCAPE);  // the dialog manager turns it into IDCANCEL
    };
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // F5 is swallowed, Escape is logged and then becomes IDCANCEL, which calls OnCancel.
    EXPECT_EQ(dlg.log, "F5;escape;cancel;");
    // DoModal returns only after the window is destroyed.
    EXPECT_EQ(dlg.m_hWnd, nullptr);

    // Enter: IDOK, OnOK reads the fields and ends the dialog.
    CTestDialog ok;
    ok.script = [](CTestDialog* d) {
        d->SetDlgItemText(IDC_NUMBER, "42");
        // Enter presses the default button; IDOK runs OnOK, which exchanges the fields, so number
        // becomes 42.
        post_key(d->GetDlgItem(IDC_NAME)->m_hWnd, VK_RETURN);
    };
    EXPECT_EQ(ok.DoModal(), IDOK);
    EXPECT_EQ(ok.number, 42);
}

TEST(DialogTest, InitDialogResultDecidesTheFocus)
{
    for (BOOL result : {TRUE, FALSE}) {
        CTestDialog dlg;
        dlg.init_result = result;
        int focused = 0;
        dlg.script = [&](CTestDialog* d) {
            focused = GetDlgCtrlID(GetFocus());
            d->EndDialog(IDOK);
        };
        dlg.DoModal();
        // With TRUE the dialog manager focuses IDC_NAME; with FALSE the SetFocus to IDC_COUNT
        // stays.
        EXPECT_EQ(focused, result ? IDC_NAME : IDC_COUNT);
    }
}

TEST(DialogTest, EnglishTemplateAndModelessDialog)
{
    set_resource_language(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    CTestDialog dlg;
    // The template is loaded in the current language when Create is called, so the language is
    // reset only after Create.
    ASSERT_TRUE(dlg.Create(IDD_TEST));
    set_resource_language(0);
    EXPECT_EQ(dlg.GetWindowText(), "Test dialog");
    // The English template has no IDC_NUMBER, so the lookup returns null.
    EXPECT_EQ(dlg.GetDlgItem(IDC_NUMBER), nullptr);  // the English variant has no such field
    dlg.DestroyWindow();

    CTestDialog shown;
    ASSERT_TRUE(shown.Create(IDD_TEST));
    shown.ShowWindow(SW_SHOW);
    shown.UpdateWindow();
    // With the default language the Japanese template's double-byte title is shown.
    EXPECT_EQ(shown.GetWindowText(), "\x83\x65\x83\x58\x83\x67\x20\x83\x5F\x83\x43\x83\x41\x83\x8D\x83\x4F");
    // For looking at the Japanese layout: CLASSLIB_SHOW_DIALOG=seconds keeps it open.
    if (const char* seconds = std::getenv("CLASSLIB_SHOW_DIALOG")) {
        // Messages are pumped while waiting so the dialog keeps painting and answering.
        DWORD until = GetTickCount() + 1000 * std::atoi(seconds);
        while (GetTickCount() < until) {
            testing_support::pump_messages();
            Sleep(20);
        }
    }
    shown.DestroyWindow();
}

namespace {

class CValuePage : public CPropertyPage {
public:
    CValuePage(UINT id, UINT field) : CPropertyPage(id), field_(field) {}
    int value = 0;
    int ok_calls = 0;
    std::function<void(CValuePage*)> script;

    void DoDataExchange(CDataExchange* dx) override { DDX_Text(dx, field_, value); }
    // Counts calls without calling the base class, so the test can check which pages were applied.
    void OnOK() override { ++ok_calls; }
    BOOL OnInitDialog() override
    {
        CPropertyPage::OnInitDialog();
        PostMessage(WM_RUN_SCRIPT);
        return TRUE;
    }

protected:
    LRESULT OnRunScript(WPARAM, LPARAM)
    {
        if (script)
            script(this);
        return 0;
    }
    UINT field_;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CValuePage, CPropertyPage)
    ON_MESSAGE(WM_RUN_SCRIPT, OnRunScript)
END_MESSAGE_MAP()

} // namespace

TEST(PropertySheetTest, OkAppliesEveryPageThatWasShown)
{
    CValuePage basic(IDD_PAGE1, IDC_PAGE1_VALUE), detail(IDD_PAGE2, IDC_PAGE2_VALUE);
    basic.value = 1;
    detail.value = 2;
    CPropertySheet sheet("\x83\x49\x83\x76\x83\x56\x83\x87\x83\x93");  // オプション
    // Hides the Apply button; pages are applied only through OK.
    sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW;
    sheet.AddPage(&basic);
    sheet.AddPage(&detail);
    std::string loaded;
    basic.script = [&](CValuePage* p) {
        loaded += std::string(p->GetDlgItemText(IDC_PAGE1_VALUE)) + ";";
        p->SetDlgItemText(IDC_PAGE1_VALUE, "12");
        // Moving to page 2 creates it, and page 2's script runs in turn.
        p->m_pSheet->PostMessage(PSM_SETCURSEL, 1);
    };
    detail.script = [&](CValuePage* p) {
        loaded += std::string(p->GetDlgItemText(IDC_PAGE2_VALUE)) + ";";
        p->SetDlgItemText(IDC_PAGE2_VALUE, "34");
        // Pressing OK exchanges the fields of both pages that were shown and calls their OnOK.
        p->m_pSheet->PostMessage(PSM_PRESSBUTTON, PSBTN_OK);
    };
    EXPECT_EQ(sheet.DoModal(), IDOK);
    // Each page showed its initial value before the script changed it.
    EXPECT_EQ(loaded, "1;2;");
    EXPECT_EQ(basic.value, 12);
    EXPECT_EQ(detail.value, 34);
    EXPECT_EQ(basic.ok_calls, 1);
    EXPECT_EQ(detail.ok_calls, 1);

    // Cancel applies nothing.
    CValuePage only(IDD_PAGE1, IDC_PAGE1_VALUE);
    CPropertySheet cancelled("options");
    cancelled.AddPage(&only);
    only.script = [](CValuePage* p) {
        p->SetDlgItemText(IDC_PAGE1_VALUE, "99");
        p->m_pSheet->PostMessage(PSM_PRESSBUTTON, PSBTN_CANCEL);
    };
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(only.ok_calls, 0);
    // With Cancel no exchange runs, so value keeps 0 despite the "99" typed.
    EXPECT_EQ(only.value, 0);
}
