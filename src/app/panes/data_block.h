// What a struct analysis reads: the view's current data block and whether it may change.
#pragma once

namespace dovra {

struct data_block {
    const unsigned char* bytes = nullptr;
    unsigned size = 0;
    bool editable = false;
};

} // namespace dovra
