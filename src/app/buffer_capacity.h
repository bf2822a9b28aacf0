// The three capacities of the view's memory buffer and how it grows for a file.
#pragma once

namespace dovra {

const unsigned capacity_1m = 0x100000;
const unsigned capacity_16m = 0x1000000;
const unsigned capacity_256m = 0x10000000;

// The capacity for a file of file_size bytes: the current one when the file fits
// or is above 256 MiB, else the first of the three that holds it. Never smaller.
unsigned grown_capacity(unsigned current, unsigned long long file_size);

// The initial capacity from the size option: only the three capacities themselves
// count, anything else gives 1 MiB.
unsigned capacity_from_size_option(unsigned size);

// The New dialog's choice: index 1 gives 16 MiB, 2 gives 256 MiB, anything else 1 MiB.
unsigned capacity_from_new_index(int index);

} // namespace dovra
