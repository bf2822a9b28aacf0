// Where the class library finds resources, and in which language.
// The programs carry their texts twice, in Japanese and in English; the user's
// interface language picks one (Japanese when it is Japanese, English
// otherwise), and a resource missing in that language is taken in any language.
#pragma once
#include <windows.h>
#include <stdexcept>
#include <string>

class CString;

// The module holding the resources (the program itself).
HINSTANCE resource_instance();

LANGID resource_language();
// For tests and for a future language switch; 0 goes back to the user's choice.
void set_resource_language(LANGID language);

// Looks a resource up in the resource language, then in any language.
HRSRC find_resource(LPCSTR type, LPCSTR name);
inline HRSRC find_resource(LPCSTR type, UINT id) { return find_resource(type, MAKEINTRESOURCEA(id)); }
// The resource's bytes (valid for the life of the module), nullptr when absent.
const void* lock_resource(LPCSTR type, UINT id, DWORD* size = nullptr);

// A string-table entry in code page 932; false (text emptied) when absent.
bool load_resource_string(UINT id, std::string& text);
CString load_string(UINT id);

// Raised where a window class cannot be registered or a resource is missing
// and the caller has no other way to fail.
class CResourceException : public std::runtime_error {
public:
    CResourceException() : std::runtime_error("resource failure") {}
};
[[noreturn]] void throw_resource_exception();

// Registers a window class; a class that is already registered counts as
// success, so every window may register its class on each creation.
bool register_window_class(const WNDCLASSA& window_class);
