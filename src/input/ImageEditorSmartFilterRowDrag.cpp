#include "input/ImageEditorSmartFilterRowDrag.h"

#include <algorithm>
#include <cmath>

namespace nilt {

qint64 smartFilterRowDragOffset(qsizetype position, qsizetype count, double dy, double pitch)
{
    if (!(pitch > 0) || !std::isfinite(pitch) || !std::isfinite(dy) || position < 0 || position >= count)
        return 0;
    // Clamped before the conversion: a huge drag must not overflow.
    const double rows = std::clamp(std::round(dy / pitch), -double(position), double(count - 1 - position));
    return qint64(rows);
}

} // namespace nilt
