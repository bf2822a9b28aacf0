#pragma once
#include <windows.h>

// Accelerator tables from resources. Translation applies to the window given.
class CAcceleratorTable {
public:
    ~CAcceleratorTable() { Destroy(); }
    bool Load(UINT id);
    void Destroy();
    bool IsLoaded() const { return table_ != nullptr; }
    HACCEL GetSafeHandle() const { return table_; }
    bool Translate(HWND window, MSG* message) const;

private:
    HACCEL table_ = nullptr;
};
