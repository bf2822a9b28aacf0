/*
 * Owns one GDI handle: Attach deletes the held handle before taking the new one, Detach gives it
 * up without deleting it, and the bitmap helpers attach whatever the create and load calls return.
 */
#include "classlib/gdi_object.h"

#include "classlib/dc.h"
#include "classlib/resource.h"

bool CGdiObject::Attach(HGDIOBJ object)
{
    // A null handle from a failed create call is refused before anything is deleted, so the handle
    // already held stays in place.
    if (!object)
        return false;
    DeleteObject();
    m_hObject = object;
    return true;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ object = m_hObject;
    m_hObject = nullptr;
    return object;
}

bool CGdiObject::DeleteObject()
{
    if (!m_hObject)
        return false;
    bool ok = ::DeleteObject(m_hObject) != FALSE;
    m_hObject = nullptr;
    return ok;
}

bool CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height)
{
    return Attach(::CreateCompatibleBitmap(dc->GetSafeHdc(), width, height));
}

bool CBitmap::LoadBitmap(UINT id)
{
    return Attach(::LoadBitmapA(resource_instance(), MAKEINTRESOURCEA(id)));
}

BITMAP CBitmap::GetBitmapInfo() const
{
    BITMAP info = {};
    GetObject(sizeof info, &info);
    return info;
}
