/*
 * Locates resources in the program's own module and picks their language, with an override from
 * set_resource_language taking priority. find_resource, lock_resource and load_resource_string
 * build on each other: lookup, then the locked bytes, then one string-table entry converted to the
 * ANSI code page. register_window_class registers window classes in the same module.
 */
#include "classlib/resource.h"

#include "classlib/string.h"

#include <vector>

namespace {

LANGID g_language_override = 0;

} // namespace

HINSTANCE resource_instance()
{
    return GetModuleHandleA(nullptr);
}

LANGID resource_language()
{
    if (g_language_override)
        return g_language_override;
    // Only the primary language is compared, so any Japanese sublanguage selects Japanese.
    if (PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE)
        return MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT);
    return MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
}

void set_resource_language(LANGID language)
{
    g_language_override = language;
}

HRSRC find_resource(LPCSTR type, LPCSTR name)
{
    HINSTANCE module = resource_instance();
    if (HRSRC found = FindResourceExA(module, type, name, resource_language()))
        return found;
    // FindResourceA takes name before type, the reverse of FindResourceExA's argument order.
    return FindResourceA(module, name, type);
}

const void* lock_resource(LPCSTR type, UINT id, DWORD* size)
{
    HRSRC found = find_resource(type, id);
    if (!found)
        return nullptr;
    HGLOBAL loaded = LoadResource(resource_instance(), found);
    if (!loaded)
        return nullptr;
    if (size)
        *size = SizeofResource(resource_instance(), found);
    return LockResource(loaded);
}

bool load_resource_string(UINT id, std::string& text)
{
    text.clear();
    // Strings live in blocks of 16, each a counted UTF-16 text.
    DWORD size = 0;
    // String id n lives in block n/16 + 1 at slot n%16; for example, id 35 is block 3, slot 3.
    const WCHAR* p = static_cast<const WCHAR*>(lock_resource(RT_STRING, id / 16 + 1, &size));
    if (!p)
        return false;
    const WCHAR* end = p + size / sizeof(WCHAR);
    for (UINT i = 0; i < id % 16; ++i) {
        if (p >= end)
            return false;
        // Skips one entry: its length word plus that many characters; an empty slot is a single
        // zero word.
        p += 1 + *p;
    }
    // A zero length means an empty slot, and a length running past the block is rejected instead
    // of read.
    if (p >= end || *p == 0 || p + 1 + *p > end)
        return false;
    int length = *p;
    // The first call measures the converted size in bytes and the second fills the buffer; a
    // double-byte code page can need more bytes than characters.
    int bytes = WideCharToMultiByte(CP_ACP, 0, p + 1, length, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0)
        return false;
    text.resize(bytes);
    WideCharToMultiByte(CP_ACP, 0, p + 1, length, &text[0], bytes, nullptr, nullptr);
    return true;
}

CString load_string(UINT id)
{
    std::string text;
    load_resource_string(id, text);
    return CString(text);
}

void throw_resource_exception()
{
    throw CResourceException();
}

bool register_window_class(const WNDCLASSA& window_class)
{
    WNDCLASSA existing;
    HINSTANCE module = window_class.hInstance ? window_class.hInstance : resource_instance();
    // An existing class counts as success, and the description passed in is then not used.
    if (GetClassInfoA(module, window_class.lpszClassName, &existing))
        return true;
    WNDCLASSA wc = window_class;
    wc.hInstance = module;
    if (RegisterClassA(&wc))
        return true;
    // A failure because the class already exists still counts as success.
    return GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}
