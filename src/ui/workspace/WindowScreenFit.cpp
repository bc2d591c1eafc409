#include "ui/workspace/WindowScreenFit.h"

#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace nilt::WindowScreenFit {
namespace {

QSize minimumOf(const QWidget& window) { return window.minimumSize().expandedTo(window.minimumSizeHint()); }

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
        const QSize size = openingSize(inner.size(), minimumOf(window), area, frame);
        if (size != inner.size())
            window.resize(size);
        // The frame's corner inside the area, as far as its size lets it.
        const QSize outerSize = size.grownBy(frame);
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
    return wanted.boundedTo(room).expandedTo(minimum);
}

void fitToScreen(QWidget& window)
{
    if (const QScreen* screen = window.screen()) {
        const QSize size = openingSize(window.size(), minimumOf(window), screen->availableGeometry());
        if (size != window.size())
            window.resize(size);
    }
    new FrameWatch(window);
}

} // namespace nilt::WindowScreenFit
