#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>

namespace nilt {

// The named text styles of the application's light windows and sheets, at
// the sizes of the desktop's default type scale (in view points).
enum class ControlTextStyle { title2, headline, body, callout, subheadline, caption, caption2 };

[[nodiscard]] QFont textStyleFont(ControlTextStyle style);
[[nodiscard]] QFont textStyleFont(ControlTextStyle style, QFont::Weight weight);
// The monospaced design of a style, for key chips and figures.
[[nodiscard]] QFont monospacedTextStyleFont(ControlTextStyle style, QFont::Weight weight = QFont::Normal);

// The dimmed text colour of a light window: its text colour at 55 %, so it
// reads on any of the light backgrounds.
[[nodiscard]] QColor secondaryTextColor(const QPalette& palette);

} // namespace nilt
