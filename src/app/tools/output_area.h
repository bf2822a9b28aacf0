// The CRC tool's output area: text is only ever appended. For now a read-only
// multi-line edit over the dialog item; a terminal window can take its place
// without the dialog changing.
#pragma once
#include <windows.h>

#include <memory>
#include <string>

class CWnd;

namespace dovra {

class output_area {
public:
    virtual ~output_area() = default;
    // Lines end in "\n".
    virtual void Append(const std::string& text) = 0;
    virtual std::string Text() const = 0;
};

// Over the dialog's item id; null when the item does not exist.
std::unique_ptr<output_area> create_output_area(CWnd* dialog, int id);

} // namespace dovra
