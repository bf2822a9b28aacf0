// CPrintDialog: the system print dialog; after OK it hands over a device
// context for the chosen printer (the caller deletes it).
#pragma once
#include <windows.h>
#include <commdlg.h>

class CWnd;

class CPrintDialog {
public:
    explicit CPrintDialog(DWORD flags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE |
                                        PD_NOSELECTION,
                          CWnd* parent = nullptr);
    ~CPrintDialog();
    CPrintDialog(const CPrintDialog&) = delete;
    CPrintDialog& operator=(const CPrintDialog&) = delete;

    INT_PTR DoModal();
    // The printer's device context; ownership passes to the caller.
    HDC GetPrinterDC();
    BOOL PrintSelection() const { return (m_pd.Flags & PD_SELECTION) != 0; }

    PRINTDLGA m_pd = {};
};
