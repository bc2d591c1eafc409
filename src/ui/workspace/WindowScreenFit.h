#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace nilt::WindowScreenFit {

// What a window manager usually puts round a window: a title bar and thin
// edges. A window's own frame is not known before it first shows (on X11
// the manager tells it after mapping), so its room is reckoned less this.
inline constexpr QMargins typicalFrame{1, 32, 1, 1};

// The size a window opens at in `workArea`: the size it asks for, cut down
// to the work area less its frame, and never below its minimum (a screen
// too small for the minimum gets the minimum).
[[nodiscard]] QSize openingSize(QSize wanted, QSize minimum, const QRect& workArea,
                                const QMargins& frame = typicalFrame);

// Gives `widget` the minimum `wanted`, which gives way where a screen's work
// area has less room for it: fitToScreen lowers it to the room there is,
// never below the minimums of the widget's own parts, so that all of the
// window (its bottom edge, say) stays in view.
void letMinimumGiveWay(QWidget& widget, QSize wanted);
// The minimum such a widget takes in `room`.
[[nodiscard]] QSize minimumWithin(QSize wanted, QSize parts, QSize room);

// Fits a top-level window not shown yet into the work area of its screen,
// keeping the size it was given where that fits; once shown, the first time
// its real frame is known and leaves the window hanging out of the work
// area, it is sized and placed again to come inside.
void fitToScreen(QWidget& window);

} // namespace nilt::WindowScreenFit
