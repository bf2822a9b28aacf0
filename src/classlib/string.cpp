/*
 * Implements CString's multi-byte-aware operations over a std::string. At each byte, is_lead
 * decides whether a double-byte character starts there, and the search, case and trim loops step
 * over the trail byte it marks. Left, Mid, Right, Insert and Delete work on plain byte offsets.
 * Formatting goes through FormatV, which formats again into a heap buffer when the result
 * overflows a stack buffer; the resource overloads load their format string first.
 */
#include "classlib/string.h"

#include "classlib/resource.h"

#include <cstdio>
#include <vector>

bool CString::is_lead(size_t i) const
{
    // A lead byte in the last position counts as a single byte, so a step never goes past the end.
    return IsDBCSLeadByte(static_cast<BYTE>(s_[i])) && i + 1 < s_.size();
}

char* CString::GetBuffer(int min_length)
{
    // Never shrinks: asking for less than the current length returns the existing text.
    if (min_length > GetLength())
        s_.resize(min_length);
    return &s_[0];
}

char* CString::GetBufferSetLength(int length)
{
    s_.resize(length < 0 ? 0 : length);
    return &s_[0];
}

void CString::ReleaseBuffer(int new_length)
{
    // -1 cuts at the first zero byte the caller wrote; a length larger than the buffer is ignored.
    if (new_length < 0)
        s_.resize(std::char_traits<char>::length(s_.c_str()));
    else if (static_cast<size_t>(new_length) <= s_.size())
        s_.resize(new_length);
}

int CString::CompareNoCase(const char* text) const
{
    return lstrcmpiA(s_.c_str(), text ? text : "");
}

int CString::Find(char ch, int start) const
{
    if (start < 0)
        start = 0;
    for (size_t i = 0; i < s_.size(); ++i) {
        // Bytes before start are still walked so that lead and trail bytes stay aligned; for
        // example, with start 1 on a string that begins with a double-byte character, byte 1 is
        // skipped as a trail byte and matching begins at 2.
        if (static_cast<int>(i) >= start && s_[i] == ch)
            return static_cast<int>(i);
        if (is_lead(i))
            ++i;
    }
    return -1;
}

int CString::Find(const char* text, int start) const
{
    if (!text)
        return -1;
    size_t n = std::char_traits<char>::length(text);
    if (start < 0)
        start = 0;
    // Only character starts are candidates, so a match that begins on a trail byte is never
    // reported.
    for (size_t i = 0; i + n <= s_.size(); ++i) {
        if (static_cast<int>(i) >= start && s_.compare(i, n, text) == 0)
            return static_cast<int>(i);
        if (is_lead(i))
            ++i;
    }
    return -1;
}

int CString::ReverseFind(char ch) const
{
    int found = -1;
    // Scans forward and keeps the last hit, because scanning backward cannot tell lead bytes from
    // trail bytes.
    for (size_t i = 0; i < s_.size(); ++i) {
        if (s_[i] == ch)
            found = static_cast<int>(i);
        if (is_lead(i))
            ++i;
    }
    return found;
}

CString CString::Left(int count) const
{
    if (count <= 0)
        return CString();
    // substr clamps a count past the end, so Left(100) on a 5-byte string returns all five bytes.
    return CString(s_.substr(0, count));
}

CString CString::Mid(int first) const
{
    return Mid(first, GetLength());
}

CString CString::Mid(int first, int count) const
{
    if (first < 0)
        first = 0;
    // A start past the end gives empty text; for example, Mid(7, 2) on "abcde" is empty, while
    // Mid(3, 10) is "de".
    if (first >= GetLength() || count <= 0)
        return CString();
    return CString(s_.substr(first, count));
}

CString CString::Right(int count) const
{
    if (count <= 0)
        return CString();
    if (count >= GetLength())
        return *this;
    // Takes the last count bytes; for example, Right(2) on "abcde" is "de".
    return CString(s_.substr(s_.size() - count));
}

void CString::MakeUpper()
{
    for (size_t i = 0; i < s_.size(); ++i) {
        // Both bytes of a double-byte character are left alone, so a trail byte in the letter
        // range is never case-mapped.
        if (is_lead(i))
            ++i;
        else if (s_[i] >= 'a' && s_[i] <= 'z')
            s_[i] = static_cast<char>(s_[i] - 'a' + 'A');
    }
}

void CString::MakeLower()
{
    for (size_t i = 0; i < s_.size(); ++i) {
        if (is_lead(i))
            ++i;
        else if (s_[i] >= 'A' && s_[i] <= 'Z')
            s_[i] = static_cast<char>(s_[i] - 'A' + 'a');
    }
}

static bool is_space(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

CString& CString::TrimLeft()
{
    size_t i = 0;
    // The scan stops before the first byte that is not a space, so it never enters a double-byte
    // character.
    while (i < s_.size() && is_space(s_[i]))
        ++i;
    s_.erase(0, i);
    return *this;
}

CString& CString::TrimRight()
{
    // Only single-byte characters are trimmed; walk forward to find where the
    // trailing run of spaces starts so that a trail byte is never cut.
    size_t keep = 0;
    for (size_t i = 0; i < s_.size(); ++i) {
        if (is_lead(i)) {
            ++i;
            // keep moves past the trail byte; for example, "A", one double-byte character and two
            // spaces leave keep at 3.
            keep = i + 1;
        } else if (!is_space(s_[i])) {
            keep = i + 1;
        }
    }
    s_.resize(keep);
    return *this;
}

int CString::Replace(const char* old_text, const char* new_text)
{
    // An empty pattern would match at every position, so nothing is replaced and 0 is returned.
    if (!old_text || !*old_text)
        return 0;
    std::string repl = new_text ? new_text : "";
    size_t n = std::char_traits<char>::length(old_text);
    std::string out;
    int count = 0;
    for (size_t i = 0; i < s_.size();) {
        // Matches are tested only at character starts, and the result is built in a separate
        // string, so replaced text is never searched again; replacing "a" with "aa" therefore
        // ends.
        if (s_.compare(i, n, old_text) == 0) {
            out += repl;
            i += n;
            ++count;
        } else {
            size_t step = is_lead(i) ? 2 : 1;
            out.append(s_, i, step);
            i += step;
        }
    }
    s_.swap(out);
    return count;
}

int CString::Insert(int index, const char* text)
{
    if (index < 0)
        index = 0;
    if (index > GetLength())
        index = GetLength();
    if (text)
        s_.insert(index, text);
    return GetLength();
}

int CString::Delete(int index, int count)
{
    // An index out of range or a count below 1 leaves the string unchanged; erase clamps a count
    // that runs past the end.
    if (index >= 0 && index < GetLength() && count > 0)
        s_.erase(index, count);
    return GetLength();
}

void CString::FormatV(const char* format, va_list args)
{
    va_list again;
    // vsnprintf consumes args, so a copy is kept for the second pass.
    va_copy(again, args);
    char small[512];
    // For a 600-character result the first pass returns 600, and the text is formatted again into
    // a 601-byte buffer.
    int n = std::vsnprintf(small, sizeof small, format, args);
    // A formatting error leaves the string empty.
    if (n < 0) {
        s_.clear();
    } else if (static_cast<size_t>(n) < sizeof small) {
        s_.assign(small, n);
    } else {
        std::vector<char> big(n + 1);
        std::vsnprintf(big.data(), big.size(), format, again);
        s_.assign(big.data(), n);
    }
    va_end(again);
}

void CString::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::AppendFormat(const char* format, ...)
{
    // Formatting into a temporary leaves the current text untouched until the append, so arguments
    // may point into it.
    CString more;
    va_list args;
    va_start(args, format);
    more.FormatV(format, args);
    va_end(args);
    s_ += more.s_;
}

void CString::Format(UINT format_id, ...)
{
    std::string format;
    load_resource_string(format_id, format);
    va_list args;
    va_start(args, format_id);
    FormatV(format.c_str(), args);
    va_end(args);
}

void CString::AppendFormat(UINT format_id, ...)
{
    std::string format;
    load_resource_string(format_id, format);
    CString more;
    va_list args;
    va_start(args, format_id);
    more.FormatV(format.c_str(), args);
    va_end(args);
    s_ += more.s_;
}

bool CString::LoadString(UINT id)
{
    // Loads straight into the stored text, which load_resource_string empties first.
    return load_resource_string(id, s_);
}
