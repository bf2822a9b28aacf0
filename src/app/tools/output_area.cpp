/*
 * Gives the CRC tool a text sink that only appends. create_output_area wraps an existing edit
 * item, and each Append adds text at the end in the edit's "\r\n" form. Text therefore returns it
 * in that form too.
 */
#include "app/tools/output_area.h"

#include "app/tools/dlg_dovra_info.h"
#include "classlib/wnd.h"

namespace dovra {

namespace {

class edit_output : public output_area {
public:
    explicit edit_output(HWND edit) : edit_(edit) {}
    void Append(const std::string& text) override
    {
        // Selecting end..end and replacing that empty selection appends without touching earlier
        // text; the caret is then scrolled into view.
        int end = ::GetWindowTextLengthA(edit_);
        ::SendMessageA(edit_, EM_SETSEL, end, end);
        ::SendMessageA(edit_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(CDlgDovraInfo::EditText(text).c_str()));
        ::SendMessageA(edit_, EM_SCROLLCARET, 0, 0);
    }
    std::string Text() const override
    {
        // One extra character leaves room for the terminator GetWindowTextA writes; the string is
        // then trimmed to the count copied.
        std::string text(::GetWindowTextLengthA(edit_) + 1, '\0');
        text.resize(::GetWindowTextA(edit_, &text[0], static_cast<int>(text.size())));
        return text;
    }

private:
    HWND edit_;
};

} // namespace

std::unique_ptr<output_area> create_output_area(CWnd* dialog, int id)
{
    HWND edit = dialog ? ::GetDlgItem(dialog->m_hWnd, id) : nullptr;
    if (!edit)
        return nullptr;
    // Reports accumulate: the edit must not stop at its default limit.
    ::SendMessageA(edit, EM_LIMITTEXT, 0, 0);
    return std::unique_ptr<output_area>(new edit_output(edit));
}

} // namespace dovra
