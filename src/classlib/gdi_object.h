// GDI objects owned by C++ objects: pens, brushes and bitmaps (fonts are in
// font.h). The handle is deleted with the object unless it was detached.
#pragma once
#include <windows.h>

class CDC;

class CGdiObject {
public:
    CGdiObject() = default;
    // The destructor is virtual, so a pen, brush or bitmap freed through a CGdiObject pointer
    // still reaches DeleteObject.
    virtual ~CGdiObject() { DeleteObject(); }
    // Copying is deleted because two objects holding one handle would both delete it.
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    bool Attach(HGDIOBJ object);
    HGDIOBJ Detach();
    bool DeleteObject();
    int GetObject(int size, void* buffer) const { return ::GetObjectA(m_hObject, size, buffer); }

    // Null means no handle; DeleteObject and Detach both reset it to null, so the destructor never
    // deletes a handle a second time.
    HGDIOBJ m_hObject = nullptr;
};

class CPen : public CGdiObject {
public:
    CPen() = default;
    // A failed CreatePen leaves the pen empty and the constructor reports nothing, so check
    // GetSafeHandle afterwards.
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
    bool CreatePen(int style, int width, COLORREF color) { return Attach(::CreatePen(style, width, color)); }
    // The cast assumes the held handle is a pen; Attach is public and accepts any GDI handle.
    operator HPEN() const { return static_cast<HPEN>(m_hObject); }
};

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    bool CreateSolidBrush(COLORREF color) { return Attach(::CreateSolidBrush(color)); }
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
};

class CBitmap : public CGdiObject {
public:
    bool CreateCompatibleBitmap(CDC* dc, int width, int height);
    bool LoadBitmap(UINT id);
    BITMAP GetBitmapInfo() const;
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
};
