#pragma once

#include <QRectF>

namespace nilt {

// The bounds scaled to fit inside (`fill` false) or cover (`fill` true) the
// target, centred on it; each side at least 1.
[[nodiscard]] QRectF fitOrFillRect(bool fill, const QRectF& bounds, const QRectF& target);

} // namespace nilt
