#include "classlib/accelerator_table.h"

#include "classlib/resource.h"

bool CAcceleratorTable::Load(UINT id)
{
    Destroy();
    // Resource accelerator tables are shared by the system and never destroyed.
    table_ = LoadAcceleratorsA(resource_instance(), MAKEINTRESOURCEA(id));
    return table_ != nullptr;
}

void CAcceleratorTable::Destroy()
{
    table_ = nullptr;
}

bool CAcceleratorTable::Translate(HWND window, MSG* message) const
{
    return table_ && TranslateAcceleratorA(window, table_, message) != 0;
}
