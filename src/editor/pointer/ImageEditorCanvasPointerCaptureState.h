#pragma once

#include "document/ImageEditorTool.h"
#include "editor/paint/ImageEditorStylusTilt.h"

#include <QPointF>
#include <QUuid>

#include <optional>
#include <vector>

namespace nilt {

// Which kind of tool drag the canvas host captures.
enum class ImageEditorPrimaryToolPointerCaptureKind { none, primaryTool, rangeTool };

// One captured pointer sample, in host-view coordinates (y down).
struct ImageEditorPrimaryPointerSample {
    QPointF location;
    std::optional<double> pressure;
    std::optional<ImageEditorStylusTilt> tilt;
};

// The canvas's record of which pointer interaction holds the pointer. One per
// editor window, shared by the canvas host and its gestures; main thread only.
class ImageEditorCanvasPointerCaptureState {
public:
    std::optional<QUuid> transactionID;
    ImageEditorPrimaryToolPointerCaptureKind activeKind = ImageEditorPrimaryToolPointerCaptureKind::none;
    std::optional<ImageEditorTool> activeTool;
    bool isRangeToolDragging = false;
    std::optional<QPointF> lastRangeToolPoint;
    bool isPrimaryToolDragging = false;
    std::optional<QPointF> lastPrimaryToolPoint;
    std::vector<ImageEditorPrimaryPointerSample> primaryToolSamples;
    bool isLayerResizing = false;
    std::optional<QPointF> lastLayerResizePoint;
    // A canvas drag that is not a pan is being delivered, until it ends.
    bool isCanvasDragActive = false;
    bool isObjectMoveCandidateActive = false;
    bool isMiddleMousePanActive = false;

    [[nodiscard]] bool isCapturingPointer() const
    {
        return activeKind != ImageEditorPrimaryToolPointerCaptureKind::none || isLayerResizing || isCanvasDragActive
               || isObjectMoveCandidateActive || isMiddleMousePanActive;
    }

    // Ends the tool capture. The gesture, move-candidate and pan flags belong
    // to their owners and stay.
    void reset()
    {
        transactionID.reset();
        activeKind = ImageEditorPrimaryToolPointerCaptureKind::none;
        activeTool.reset();
        isRangeToolDragging = false;
        isPrimaryToolDragging = false;
        lastRangeToolPoint.reset();
        lastPrimaryToolPoint.reset();
        lastLayerResizePoint.reset();
        primaryToolSamples.clear();
        isLayerResizing = false;
    }

    // A late end of an older capture never resets a newer one.
    void endTransaction(const QUuid& captureID)
    {
        if (transactionID == captureID)
            reset();
    }
};

} // namespace nilt
