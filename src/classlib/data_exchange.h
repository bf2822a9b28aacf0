// Dialog data exchange: DoDataExchange lists the controls and the members
// they show; with m_bSaveAndValidate the members are read from the controls,
// otherwise the controls are loaded from the members. A field that cannot be
// read shows the library's message, takes the focus and marks the exchange
// failed (Fail); every exchange after that does nothing, and UpdateData
// answers FALSE.
#pragma once
#include <windows.h>

#include "classlib/string.h"

class CWnd;

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL save) : m_bSaveAndValidate(save), m_pDlgWnd(dialog) {}

    // The control for an exchange, remembered as the one a failure points
    // at; nullptr when the exchange has failed or the dialog has no such item.
    HWND PrepareCtrl(int id);
    HWND PrepareEditCtrl(int id);
    // Marks the exchange failed and moves the focus to the last control (an
    // edit control gets its text selected).
    void Fail();
    bool failed() const { return failed_; }

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    int m_idLastControl = 0;
    BOOL m_bEditLastControl = FALSE;

private:
    bool failed_ = false;
};

// Text of a control as a string or a decimal number. Unreadable numbers show
// the library's message and fail the exchange, leaving the member unchanged.
void DDX_Text(CDataExchange* dx, int id, CString& value);
void DDX_Text(CDataExchange* dx, int id, int& value);
void DDX_Text(CDataExchange* dx, int id, UINT& value);
void DDX_Text(CDataExchange* dx, int id, BYTE& value);
// Check box state: 0, 1 or 2 (indeterminate).
void DDX_Check(CDataExchange* dx, int id, int& value);
// Index of the checked button in the group of radio buttons starting at id
// (up to the next control with WS_GROUP); -1 when none is checked.
void DDX_Radio(CDataExchange* dx, int id, int& value);
// Selected index of a combo box; -1 when none.
void DDX_CBIndex(CDataExchange* dx, int id, int& value);
// Binds a control object to the dialog item once (subclassing it).
void DDX_Control(CDataExchange* dx, int id, CWnd& control);

// The message for a failed exchange, shown over the dialog.
void data_exchange_message(CDataExchange* dx, UINT string_id);
