/*
 * Sizes a window to its screen in two passes. fitToScreen runs before the window shows and reckons
 * with a typical frame; the FrameWatch it leaves behind repeats the work with the real frame once
 * that is known, and also moves the window. Both passes first shrink the minimums registered
 * through letMinimumGiveWay, because openingSize never goes below the window's minimum and would
 * otherwise leave the window too large.
 */
#include "ui/workspace/WindowScreenFit.h"

#include <QEvent>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace nilt::WindowScreenFit {
namespace {

QSize minimumOf(const QWidget& window) { return window.minimumSize().expandedTo(window.minimumSizeHint()); }

// letMinimumGiveWay stores the wished minimum under this name; widgets without it are left alone.
constexpr const char* wantedMinimumProperty = "niltWantedMinimum";

// Lowers the minimums that give way inside `window` to what the work area
// less the frame leaves them beside the rest of the window (its menu bar),
// or raises them back where there is room again.
void boundMinimumsTo(QWidget& window, QSize room)
{
    bool changed = false;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        const QVariant wanted = widget->property(wantedMinimumProperty);
        if (!wanted.isValid())
            continue;
        // An earlier change in this loop must reach the window's minimum before it is measured.
        if (QLayout* layout = window.layout())
            layout->activate();
        // Example: a window minimum of 800x600 round a widget minimum of 700x500 leaves 100x100
        // for the rest, so a room of 1000x550 gives the widget at most 900x450.
        const QSize around = (minimumOf(window) - widget->minimumSize()).expandedTo(QSize(0, 0));
        const QSize parts = widget->layout() ? widget->layout()->minimumSize() : QSize(0, 0);
        const QSize bound = minimumWithin(wanted.toSize(), parts, room - around);
        if (bound != widget->minimumSize()) {
            widget->setMinimumSize(bound);
            changed = true;
        }
    }
    if (changed && window.layout())
        window.layout()->activate();
}

// Watches a shown window until the window manager has told it its frame,
// then brings the frame inside the work area once, and goes.
class FrameWatch final : public QObject {
public:
    explicit FrameWatch(QWidget& window) : QObject(&window), window_(&window) { window.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != window_)
            return false;
        switch (event->type()) {
        case QEvent::Hide:
        case QEvent::Close:
            // Deferred, since the object is still inside its own event filter.
            deleteLater();
            break;
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
            if (window_->isVisible() && isFrameKnown()) {
                bringInside();
                deleteLater();
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    [[nodiscard]] bool isFrameKnown() const { return window_->frameGeometry() != window_->geometry(); }

    void bringInside()
    {
        QWidget& window = *window_;
        // Off first, so that the resize and move below do not come back through eventFilter.
        window.removeEventFilter(this);
        const QScreen* screen = window.screen();
        if (!screen || window.isMaximized() || window.isFullScreen())
            return;
        const QRect area = screen->availableGeometry();
        const QRect inner = window.geometry();
        const QRect outer = window.frameGeometry();
        if (area.contains(outer))
            return;
        const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                             outer.bottom() - inner.bottom());
        boundMinimumsTo(window, area.size().shrunkBy(frame));
        const QSize size = openingSize(inner.size(), minimumOf(window), area, frame);
        if (size != inner.size())
            window.resize(size);
        // The frame's corner inside the area, as far as its size lets it.
        const QSize outerSize = size.grownBy(frame);
        // QRect::right() is left + width - 1, hence the + 1. In an area 1920 wide from 0, a frame
        // 1000 wide starts at 920 at most; one wider than the area starts at its left edge.
        const int x =
            std::clamp(outer.left(), area.left(), std::max(area.left(), area.right() + 1 - outerSize.width()));
        const int y = std::clamp(outer.top(), area.top(), std::max(area.top(), area.bottom() + 1 - outerSize.height()));
        if (QPoint(x, y) != outer.topLeft())
            window.move(x, y);
    }

    QPointer<QWidget> window_;
};

} // namespace

QSize openingSize(QSize wanted, QSize minimum, const QRect& workArea, const QMargins& frame)
{
    const QSize room = workArea.size().shrunkBy(frame);
    // The minimum is applied last and so wins. Wanted 1200x900 in a 1024x768 area with the typical
    // frame has a room of 1022x735; a minimum of 800x760 makes it 1022x760.
    return wanted.boundedTo(room).expandedTo(minimum);
}

void letMinimumGiveWay(QWidget& widget, QSize wanted)
{
    widget.setProperty(wantedMinimumProperty, wanted);
    widget.setMinimumSize(wanted);
}

QSize minimumWithin(QSize wanted, QSize parts, QSize room) { return wanted.boundedTo(room).expandedTo(parts); }

void fitToScreen(QWidget& window)
{
    if (const QScreen* screen = window.screen()) {
        boundMinimumsTo(window, screen->availableGeometry().size().shrunkBy(typicalFrame));
        const QSize size = openingSize(window.size(), minimumOf(window), screen->availableGeometry());
        if (size != window.size())
            window.resize(size);
    }
    new FrameWatch(window);
}

} // namespace nilt::WindowScreenFit
