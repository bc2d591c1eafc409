#pragma once

#include "editor/paint/ImageEditorStylusEventSample.h"
#include "editor/pointer/ImageEditorCanvasPointerCaptureState.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace nilt {

// One captured primary-tool or range-tool drag, from press to release. It
// follows the pointer in window coordinates and carries the callbacks of
// the canvas that began it, as they were at the press. The application
// holds at most one (`current`), shared by every window: a press on any
// canvas cancels a drag still running in another. Main thread only.
class ImageEditorActiveCanvasPointerTransaction {
public:
    using Kind = ImageEditorPrimaryToolPointerCaptureKind;

    struct Callbacks {
        std::function<void(QPointF)> onRangeChanged;
        std::function<void(QPointF)> onRangeEnded;
        std::function<void(QPointF, const ImageEditorStylusEventSample&)> onPrimaryChanged;
        std::function<void(QPointF, const std::vector<ImageEditorPrimaryPointerSample>&)> onPrimaryEnded;
        std::function<void()> onCancelled;
    };

    // Writes the new capture ID into `captureState` and starts the samples
    // with the press (a range drag has no stylus data).
    ImageEditorActiveCanvasPointerTransaction(Kind kind, QObject* sourceWindow,
                                              std::shared_ptr<ImageEditorCanvasPointerCaptureState> captureState,
                                              QPointF startPoint, const ImageEditorStylusEventSample& stylus,
                                              QPointF startWindowPoint, Callbacks callbacks);

    // The drag's point after the pointer reached `windowPoint` in
    // `eventWindow`: the last point moved by the window delta (both grow
    // downward here). An event of another window, or after the source
    // window closed, gives nothing and changes nothing.
    std::optional<QPointF> advance(const QObject* eventWindow, QPointF windowPoint);
    // Resets the capture state, unless a newer capture owns it by now.
    void finish();

    [[nodiscard]] Kind kind() const { return kind_; }
    [[nodiscard]] const QUuid& captureID() const { return captureID_; }
    [[nodiscard]] const std::shared_ptr<ImageEditorCanvasPointerCaptureState>& captureState() const
    {
        return captureState_;
    }
    [[nodiscard]] QPointF lastPoint() const { return lastPoint_; }
    [[nodiscard]] QPointF lastWindowPoint() const { return lastWindowPoint_; }
    [[nodiscard]] const std::vector<ImageEditorPrimaryPointerSample>& samples() const { return samples_; }
    void appendSample(const ImageEditorPrimaryPointerSample& sample) { samples_.push_back(sample); }
    [[nodiscard]] const Callbacks& callbacks() const { return callbacks_; }

    // The application's one running drag, if any.
    [[nodiscard]] static std::shared_ptr<ImageEditorActiveCanvasPointerTransaction>& current();
    // Empties the slot; the drag found there has its capture state reset
    // and its cancellation called. Nothing running: nothing happens.
    static void cancelCurrent();

private:
    Kind kind_;
    QUuid captureID_ = QUuid::createUuid();
    QPointer<QObject> sourceWindow_;
    std::shared_ptr<ImageEditorCanvasPointerCaptureState> captureState_;
    QPointF lastPoint_;
    QPointF lastWindowPoint_;
    std::vector<ImageEditorPrimaryPointerSample> samples_;
    Callbacks callbacks_;
};

} // namespace nilt
