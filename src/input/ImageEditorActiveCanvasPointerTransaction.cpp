/*
 * Runs a captured canvas drag: the constructor claims the capture state with a fresh id, advance
 * turns window movement into drag points, and finish or cancelCurrent gives the capture up.
 */
#include "input/ImageEditorActiveCanvasPointerTransaction.h"

#include <utility>

namespace nilt {

ImageEditorActiveCanvasPointerTransaction::ImageEditorActiveCanvasPointerTransaction(
    Kind kind, QObject* sourceWindow, std::shared_ptr<ImageEditorCanvasPointerCaptureState> captureState,
    QPointF startPoint, const ImageEditorStylusEventSample& stylus, QPointF startWindowPoint, Callbacks callbacks)
    : kind_(kind),
      sourceWindow_(sourceWindow),
      captureState_(std::move(captureState)),
      lastPoint_(startPoint),
      lastWindowPoint_(startWindowPoint),
      samples_{{startPoint, stylus.pressure, stylus.tilt}},
      callbacks_(std::move(callbacks))
{
    if (captureState_)
        captureState_->transactionID = captureID_;
}

std::optional<QPointF> ImageEditorActiveCanvasPointerTransaction::advance(const QObject* eventWindow,
                                                                          QPointF windowPoint)
{
    // The null test comes first: once the window is gone, a null `eventWindow` would otherwise
    // compare equal.
    if (!sourceWindow_ || eventWindow != sourceWindow_.data())
        return std::nullopt;
    // The delta needs the old window point, so that is updated second. From point (10, 20), a
    // window move from (100, 100) to (105, 97) gives (15, 17).
    lastPoint_ += windowPoint - lastWindowPoint_;
    lastWindowPoint_ = windowPoint;
    return lastPoint_;
}

void ImageEditorActiveCanvasPointerTransaction::finish()
{
    if (captureState_)
        captureState_->endTransaction(captureID_);
}

std::shared_ptr<ImageEditorActiveCanvasPointerTransaction>& ImageEditorActiveCanvasPointerTransaction::current()
{
    static std::shared_ptr<ImageEditorActiveCanvasPointerTransaction> slot;
    return slot;
}

void ImageEditorActiveCanvasPointerTransaction::cancelCurrent()
{
    // The slot is emptied first, so a callback may start another drag; the local pointer keeps
    // this one alive meanwhile.
    const std::shared_ptr<ImageEditorActiveCanvasPointerTransaction> running = std::exchange(current(), nullptr);
    if (!running)
        return;
    if (running->captureState_)
        running->captureState_->reset();
    if (running->callbacks_.onCancelled)
        running->callbacks_.onCancelled();
}

} // namespace nilt
