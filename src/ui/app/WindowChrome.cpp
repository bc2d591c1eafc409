/*
 * Styles widgets and turns raw Qt events into calls of the handlers a caller supplies. The styling
 * functions act once on the widget and keep nothing. The two helper classes are event filters
 * parented to the widget they watch, so they live as long as it does and need no subclass of it.
 * One turns a left press and enough movement into a text drag; the other routes drops, hover and
 * both kinds of pinch, which share one begin, report and end sequence and its state.
 */
#include "ui/app/WindowChrome.h"

#include "app/NiltCanvasRichLinkDropLoader.h"
#include "workspace/ImageEditorTheme.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGestureEvent>
#include <QHoverEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPinchGesture>
#include <QPointer>
#include <QWidget>

#include <cmath>

namespace nilt {

namespace WindowChrome {

void configure(QWidget* window)
{
    if (!window)
        return;
    // The editor's palette, as every window of the application has it, set
    // on the window itself so a later desktop palette change cannot make
    // it light again.
    window->setPalette(ImageEditorTheme::applicationPalette());
    // A child widget paints no background by default; with this the Window colour of the palette
    // is filled in even where the widget is not a top-level one.
    window->setAutoFillBackground(true);
}

} // namespace WindowChrome

void disableFocusEffectWhenAvailable(QWidget* widget)
{
    if (!widget)
        return;
    // The attribute has an effect on macOS only; the policy change below works everywhere.
    widget->setAttribute(Qt::WA_MacShowFocusRect, false);
    // StrongFocus and WheelFocus contain the ClickFocus bit, so they are reduced to TabFocus too,
    // which also ends focus by wheel. NoFocus and TabFocus lack the bit and stay as they are.
    if (widget->focusPolicy() & Qt::ClickFocus)
        widget->setFocusPolicy(Qt::TabFocus);
}

void hideScrollContentBackground(QAbstractScrollArea* area)
{
    if (!area)
        return;
    // The viewport is a widget of its own that covers the area's inside, so clearing the area
    // alone would leave an opaque rectangle there.
    for (QWidget* widget : {static_cast<QWidget*>(area), area->viewport()}) {
        // Starts from the widget's current palette, so text and selection colours survive the
        // change.
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Base, Qt::transparent);
        palette.setColor(QPalette::Window, Qt::transparent);
        widget->setPalette(palette);
        widget->setAutoFillBackground(false);
    }
}

namespace {

// Watches one widget for a left press followed by movement. Presses and releases are passed on, so
// the widget still handles its clicks; only the move that starts the drag is consumed.
class DraggableText final : public QObject {
public:
    DraggableText(QWidget* widget, QString text, std::function<void()> onBegin, std::function<QPixmap()> preview)
        : QObject(widget),
          widget_(widget),
          text_(std::move(text)),
          onBegin_(std::move(onBegin)),
          preview_(std::move(preview))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != widget_)
            return false;
        if (event->type() == QEvent::MouseButtonPress) {
            auto* press = static_cast<QMouseEvent*>(event);
            if (press->button() == Qt::LeftButton)
                pressPosition_ = press->position();
        } else if (event->type() == QEvent::MouseButtonRelease) {
            // The release of any button forgets the press, so later movement needs a fresh left
            // press to start a drag.
            pressPosition_.reset();
        } else if (event->type() == QEvent::MouseMove && pressPosition_) {
            auto* move = static_cast<QMouseEvent*>(event);
            // The distance is the sum of both axes: with a start distance of 10, moving 6 across
            // and 4 down begins the drag, while 5 and 4 does not.
            if ((move->buttons() & Qt::LeftButton)
                && (move->position() - *pressPosition_).manhattanLength() >= QApplication::startDragDistance()) {
                // Cleared before the drag because exec() handles events while it runs; a move
                // arriving meanwhile must not start a second drag.
                pressPosition_.reset();
                startDrag();
                return true;
            }
        }
        return false;
    }

private:
    void startDrag()
    {
        if (onBegin_)
            onBegin_();
        auto* drag = new QDrag(widget_);
        auto* data = new QMimeData;
        data->setText(text_);
        drag->setMimeData(data);
        if (preview_) {
            const QPixmap image = preview_();
            // Without a preview, or with a null one, the drag keeps the default image. Otherwise
            // the pointer holds the picture at its middle: 120 by 40 gives (60, 20).
            if (!image.isNull()) {
                drag->setPixmap(image);
                drag->setHotSpot(QPoint(image.width() / 2, image.height() / 2));
            }
        }
        // Returns only once the drag has ended. Qt deletes the QDrag itself, and the mime data
        // belongs to it.
        drag->exec(Qt::CopyAction);
    }

    QWidget* widget_;
    QString text_;
    std::function<void()> onBegin_;
    std::function<QPixmap()> preview_;
    std::optional<QPointF> pressPosition_;
};

// Filters the canvas's events. Drops are consumed whether accepted or not, hover is observed and
// passed on, and gestures are consumed when they are pinches.
class CanvasInteraction final : public QObject {
public:
    CanvasInteraction(QWidget* canvas, CanvasInteractionHandlers handlers)
        : QObject(canvas),
          canvas_(canvas),
          handlers_(std::move(handlers))
    {
        // Each of these switches on a kind of event the filter depends on: drops, hover and
        // recognised pinches are not delivered to a widget that has not asked for them.
        canvas->setAcceptDrops(true);
        canvas->setAttribute(Qt::WA_Hover, true);
        canvas->setMouseTracking(true);
        canvas->grabGesture(Qt::PinchGesture);
        canvas->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != canvas_)
            return false;
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // The enter and move events both derive from QDropEvent, so one cast serves the two.
            auto* drag = static_cast<QDropEvent*>(event);
            if (accepts(*drag->mimeData())) {
                drag->setDropAction(Qt::CopyAction);
                drag->accept();
            } else {
                drag->ignore();
            }
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            if (handleDrop(*drop->mimeData(), drop->position())) {
                drop->setDropAction(Qt::CopyAction);
                drop->accept();
            } else {
                drop->ignore();
            }
            return true;
        }
        case QEvent::NativeGesture:
            return handleNativeGesture(*static_cast<QNativeGestureEvent*>(event));
        case QEvent::Gesture:
            return handlePinch(*static_cast<QGestureEvent*>(event));
        case QEvent::HoverEnter:
        case QEvent::HoverMove:
            if (handlers_.onHoverChanged)
                handlers_.onHoverChanged(true, static_cast<QHoverEvent*>(event)->position());
            // Not consumed, so the canvas can still do its own hover handling.
            return false;
        case QEvent::HoverLeave:
            if (handlers_.onHoverChanged)
                handlers_.onHoverChanged(false, std::nullopt);
            return false;
        default:
            return false;
        }
    }

private:
    static bool hasRichText(const QMimeData& data)
    {
        const MimeDataItemProvider provider(data);
        return provider.hasItemConformingToTypeIdentifier(NiltCanvasRichLinkDropLoader::htmlType)
               || provider.hasItemConformingToTypeIdentifier(NiltCanvasRichLinkDropLoader::rtfType);
    }

    // Looks only at what the data holds. Whether a handler takes it is settled at the drop, which
    // can still be refused.
    static bool accepts(const QMimeData& data) { return data.hasText() || data.hasUrls() || hasRichText(data); }

    // The targets in the order they were attached: strings, URLs, rich text.
    bool handleDrop(const QMimeData& data, QPointF location)
    {
        // An unset handler, or one that returns false, passes the drop on to the next kind. A link
        // that carries both text and a URL is thus offered as a string first and as a URL only if
        // that is declined.
        if (data.hasText() && handlers_.onDropStrings && handlers_.onDropStrings({data.text()}, location))
            return true;
        if (data.hasUrls() && handlers_.onDropURLs && handlers_.onDropURLs(data.urls(), location))
            return true;
        if (!hasRichText(data))
            return false;
        // The loader's callback reaches the helper through this guard, so a result that arrives
        // after the canvas is gone is dropped.
        QPointer<CanvasInteraction> self(this);
        // The location is the one of the drop, captured now.
        return NiltCanvasRichLinkDropLoader::load(
            {std::make_shared<MimeDataItemProvider>(data)},
            [self, location](std::optional<QByteArray> html, std::optional<QByteArray> rtf) {
                if (self && self->handlers_.onDropRichLink)
                    self->handlers_.onDropRichLink(std::move(html), std::move(rtf), location);
            });
    }

    void reportMagnification(double magnification)
    {
        // Compared with the last value reported, not the last step, so small steps add up: two
        // steps of 0.006 give 1.006, which is held back, then about 1.012, which is reported.
        if (std::abs(magnification - reportedMagnification_) < minimumMagnificationDelta)
            return;
        reportedMagnification_ = magnification;
        if (handlers_.onMagnifyChanged)
            handlers_.onMagnifyChanged(anchor_, magnification);
    }

    // Both scales restart at 1 because each pinch is measured from its own start.
    void beginMagnification(QPointF anchor)
    {
        anchor_ = anchor;
        magnification_ = 1.0;
        reportedMagnification_ = 1.0;
        magnifying_ = true;
    }

    void endMagnification()
    {
        // Does nothing unless a pinch is under way, so the end handler runs at most once for each
        // pinch begun.
        if (!magnifying_)
            return;
        magnifying_ = false;
        if (handlers_.onMagnifyEnded)
            handlers_.onMagnifyEnded();
    }

    // Touchpad pinches: the platform reports each step's change of scale.
    bool handleNativeGesture(QNativeGestureEvent& gesture)
    {
        switch (gesture.gestureType()) {
        case Qt::BeginNativeGesture:
            // A pinch whose end never came would leave the view model's base
            // zoom fixed at that pinch's start; the new one must not reuse it.
            endMagnification();
            beginMagnification(gesture.position());
            return true;
        case Qt::ZoomNativeGesture:
            // A zoom step can arrive with no begin before it; the pinch then starts here, anchored
            // at this position.
            if (!magnifying_)
                beginMagnification(gesture.position());
            // The steps multiply: two of 0.1 make 1.21, not 1.2.
            magnification_ *= 1.0 + gesture.value();
            reportMagnification(magnification_);
            return true;
        case Qt::EndNativeGesture:
            endMagnification();
            return true;
        default:
            // Other native gestures, such as rotation, go on to the canvas.
            return false;
        }
    }

    // Touch-screen pinches.
    bool handlePinch(QGestureEvent& event)
    {
        auto* pinch = static_cast<QPinchGesture*>(event.gesture(Qt::PinchGesture));
        if (!pinch)
            return false;
        switch (pinch->state()) {
        case Qt::GestureStarted:
            beginMagnification(canvas_->mapFromGlobal(pinch->startCenterPoint()));
            break;
        case Qt::GestureUpdated:
            if (!magnifying_)
                beginMagnification(canvas_->mapFromGlobal(pinch->startCenterPoint()));
            // This factor already covers the whole pinch, so it is reported as it is and the
            // running product of the touchpad path is not used.
            reportMagnification(pinch->totalScaleFactor());
            break;
        case Qt::GestureFinished:
        case Qt::GestureCanceled:
            endMagnification();
            break;
        default:
            break;
        }
        event.accept(pinch);
        return true;
    }

    QWidget* canvas_;
    CanvasInteractionHandlers handlers_;
    bool magnifying_ = false;
    QPointF anchor_;
    double magnification_ = 1.0;
    double reportedMagnification_ = 1.0;
};

} // namespace

QObject* makeDraggableText(QWidget* widget, QString text, std::function<void()> onBegin,
                           std::function<QPixmap()> preview)
{
    if (!widget)
        return nullptr;
    return new DraggableText(widget, std::move(text), std::move(onBegin), std::move(preview));
}

QObject* installCanvasInteractionHandlers(QWidget* canvas, CanvasInteractionHandlers handlers)
{
    if (!canvas)
        return nullptr;
    return new CanvasInteraction(canvas, std::move(handlers));
}

} // namespace nilt
