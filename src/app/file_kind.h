// What a view's file is: the reader that loads it and the writer that saves it.
#pragma once

namespace dovra {

enum file_kind {
    file_kind_raw = 1,
    file_kind_srecord = 2,
    file_kind_intel_hex = 3,
    file_kind_numeric_text = 4, // a load kind only: the loaded bytes are then raw
};

} // namespace dovra
