#pragma once

#include <QCursor>

namespace nilt {

// The cursor of a rotation: a turning arrow, 34 × 34 points, drawn once per
// process and shared.
const QCursor& transformRotateCursor();

} // namespace nilt
