#pragma once

#include <QSizeF>

namespace nilt::ImageEditorDarkPanelLabelGeometry {

inline constexpr double minimumHeight = 16;

// The size a one-line label asks for: its measured text rounded up to whole
// points, never lower than 16, so short labels still line up in rows.
[[nodiscard]] QSizeF intrinsicSize(QSizeF measuredText);
// Where the text's top goes: centred in the bounds, or at 0 when the bounds
// are lower than the text (the text is never pushed above the top).
[[nodiscard]] double textTop(double boundsHeight, double textHeight);

} // namespace nilt::ImageEditorDarkPanelLabelGeometry
