#pragma once

#include <QFont>

namespace nilt {

// The application's UI font at a size in view points (one point is one
// device-independent pixel) and a weight.
[[nodiscard]] QFont editorSystemFont(int points, QFont::Weight weight = QFont::Normal);

} // namespace nilt
