/*
 * Chooses the memory buffer's capacity among 1, 16 and 256 MiB: for a file being loaded, from the
 * size option, or from the New dialog's index.
 */
#include "app/buffer_capacity.h"

#include <initializer_list>

namespace dovra {

unsigned grown_capacity(unsigned current, unsigned long long file_size)
{
    // Example: with 16 MiB current, a 2 MiB file keeps 16 MiB, a 20 MiB file gives 256 MiB, and a
    // 300 MiB file keeps 16 MiB.
    if (file_size <= current || file_size > capacity_256m)
        return current;
    for (unsigned capacity : {capacity_1m, capacity_16m, capacity_256m})
        if (file_size <= capacity)
            return capacity > current ? capacity : current;
    return current;
}

unsigned capacity_from_size_option(unsigned size)
{
    return size == capacity_1m || size == capacity_16m || size == capacity_256m ? size : capacity_1m;
}

unsigned capacity_from_new_index(int index)
{
    return index == 1 ? capacity_16m : index == 2 ? capacity_256m : capacity_1m;
}

} // namespace dovra
