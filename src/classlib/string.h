// CString: the class library's ANSI string (code page 932 text). A thin value
// type over std::string; searches step over double-byte characters so that a
// trail byte is never taken for an ASCII character.
#pragma once
#include <windows.h>
#include <cstdarg>
#include <string>

class CString {
public:
    // Construction
    CString() = default;
    CString(const char* text) : s_(text ? text : "") {}
    CString(const char* text, int length) : s_(text ? std::string(text, length < 0 ? 0 : length) : std::string()) {}
    CString(char ch, int repeat = 1) : s_(repeat > 0 ? repeat : 0, ch) {}
    CString(const std::string& text) : s_(text) {}

    // Access
    int GetLength() const { return static_cast<int>(s_.size()); }
    bool IsEmpty() const { return s_.empty(); }
    void Empty() { s_.clear(); }
    char GetAt(int i) const { return s_.at(i); }
    void SetAt(int i, char ch) { s_.at(i) = ch; }
    char operator[](int i) const { return s_.at(i); }
    operator const char*() const { return s_.c_str(); }
    const char* GetString() const { return s_.c_str(); }
    const std::string& str() const { return s_; }

    // Raw buffer for Win32 calls: GetBuffer gives at least min_length writable
    // characters; ReleaseBuffer(-1) cuts at the first zero byte.
    char* GetBuffer(int min_length = 0);
    char* GetBufferSetLength(int length);
    void ReleaseBuffer(int new_length = -1);

    // Assignment and concatenation
    CString& operator=(const char* text) { s_ = text ? text : ""; return *this; }
    CString& operator=(const std::string& text) { s_ = text; return *this; }
    CString& operator+=(const CString& text) { s_ += text.s_; return *this; }
    CString& operator+=(const char* text) { if (text) s_ += text; return *this; }
    CString& operator+=(char ch) { s_ += ch; return *this; }
    friend CString operator+(const CString& a, const CString& b) { return CString(a.s_ + b.s_); }
    friend CString operator+(const CString& a, const char* b) { CString r(a); r += b; return r; }
    friend CString operator+(const char* a, const CString& b) { CString r(a); r += b; return r; }
    friend CString operator+(const CString& a, char b) { CString r(a); r += b; return r; }

    // Comparison
    int Compare(const char* text) const { return s_.compare(text ? text : ""); }
    int CompareNoCase(const char* text) const;
    friend bool operator==(const CString& a, const CString& b) { return a.s_ == b.s_; }
    friend bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }
    friend bool operator==(const char* a, const CString& b) { return b.Compare(a) == 0; }
    friend bool operator!=(const CString& a, const CString& b) { return a.s_ != b.s_; }
    friend bool operator!=(const CString& a, const char* b) { return a.Compare(b) != 0; }
    friend bool operator<(const CString& a, const CString& b) { return a.s_ < b.s_; }

    // Search (byte offsets; -1 when not found)
    int Find(char ch, int start = 0) const;
    int Find(const char* text, int start = 0) const;
    int ReverseFind(char ch) const;

    // Parts
    CString Left(int count) const;
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Right(int count) const;

    // Changes
    void MakeUpper();
    void MakeLower();
    CString& TrimLeft();
    CString& TrimRight();
    CString& Trim() { TrimRight(); return TrimLeft(); }
    int Replace(const char* old_text, const char* new_text);
    int Insert(int index, const char* text);
    int Delete(int index, int count = 1);

    // Formatting and resources
    void Format(const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;
    void FormatV(const char* format, va_list args);
    void AppendFormat(const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;
    // The same with the format taken from a string resource (an absent one formats
    // as empty text).
    void Format(UINT format_id, ...);
    void AppendFormat(UINT format_id, ...);
    // The string resource in the resource language; false (and empty) when absent.
    bool LoadString(UINT id);

private:
    bool is_lead(size_t i) const;

    std::string s_;
};
