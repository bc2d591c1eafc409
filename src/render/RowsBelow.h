#pragma once

#include <cstddef>

namespace nilt {

// Where the same pixels of the next row lie, in bytes from this row's, for a
// caller that blends an image row after row: the row kernels ask memory for
// those as they blend this row's. A layer's next row is read at about the
// same columns, a stride away, which the processor's own prefetching does
// not see coming; asked for further along the row instead, the lines past
// the end of a shape's run were fetched for nothing and its next run's first
// ones came late (a document of large shapes composited a fifth slower).
// Zero where no such row is read next (a band's own row, a row laid apart):
// the kernels then ask further along the row. `backdrop` is the row the
// backdrop's bytes are read from, the base of a blend over a copied one.
struct RowsBelow {
    std::ptrdiff_t source = 0;
    std::ptrdiff_t backdrop = 0;
};

// How far past a pixel a kernel asks for the bytes it reads next: the row
// below where there is one, else a kilobyte further along the row (a
// composite reads ten or more layers at once, more streams than the
// processor's own prefetching keeps up with).
constexpr std::ptrdiff_t askedAhead(std::ptrdiff_t below) { return below != 0 ? below : 1024; }

} // namespace nilt
