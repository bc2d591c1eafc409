#pragma once

#include <QtGlobal>

namespace nilt {

// How many places a smart filter row dragged `dy` points down (negative: up)
// moves: whole row pitches, halves away from zero, kept inside a list of
// `count` rows. 0 when the drag stays within half a row, when the pitch is
// not a positive finite number, or `position` is not in the list.
[[nodiscard]] qint64 smartFilterRowDragOffset(qsizetype position, qsizetype count, double dy, double pitch);

} // namespace nilt
