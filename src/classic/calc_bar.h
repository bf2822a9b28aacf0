// CCalcBar: the older program's one-line command and calculator input under its
// toolbar, a dialog bar holding an editable drop-down combo box. Enter (with the
// list closed) sends ID_CALC_ENTER to the frame, which carries out the text field;
// after a success the frame puts the line into the history, newest first, without
// duplicates and at most 33 lines, and the result into the box (AddHistory). The
// box is coloured by the radix numbers are read in: the settings Calc1 (radix 8),
// Calc2 (radix 10) and Calc3 (others) as background, read at every colouring,
// and the complementary colour for the text. Ctrl+Tab gives the focus to the focus
// target (the view).
#pragma once
#include "classlib/combo_box.h"
#include "classlib/dialog_bar.h"
#include "classlib/edit.h"

class CCalcBar;

// The combo box's own edit control: Tab and Enter reach it (instead of moving the
// dialog focus) and go on to the bar.
class CEditOnBar : public CEdit {
public:
    CCalcBar* m_owner = nullptr;

protected:
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    UINT OnGetDlgCode();

    DECLARE_MESSAGE_MAP()
};

class CCalcBar : public CDialogBar {
public:
    // The history keeps at most this many lines.
    static const int history_limit = 33;

    CCalcBar();
    ~CCalcBar() override;

    // After a line was carried out: the line on top of the history (once), the result
    // text (or nothing) in the box.
    void AddHistory(const char* line, const char* result);

    // --- fields the frame reads and changes
    int m_radix = 16;           // 16 at start, never stored
    CString m_text;             // the box's text as last exchanged
    CWnd* m_focus_target = nullptr;
    bool IsListOpen() const { return m_list_open; }
    CComboBox& Combo() { return m_combo; }
    CEditOnBar& Edit() { return m_edit; }

    // --- dialog bar
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    // Stretches the combo box over the frame's client width first.
    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;

protected:
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind);
    void OnDropDown() { m_list_open = true; }
    void OnCloseUp() { m_list_open = false; }

    HBRUSH m_brushes[3] = {nullptr, nullptr, nullptr}; // radix 8, radix 10, others
    bool m_list_open = false;
    CComboBox m_combo;
    CEditOnBar m_edit;

    DECLARE_MESSAGE_MAP()
};
