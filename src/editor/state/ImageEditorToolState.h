#pragma once

#include "document/ImageEditorMarqueeShape.h"
#include "document/ImageEditorTool.h"
#include "editor/ImageEditorStateGroup.h"
#include "editor/Published.h"
#include "editor/pointer/ImageEditorMoveAutoSelectTarget.h"
#include "editor/pointer/ImageEditorObjectBoxSelectionInclusion.h"
#include "editor/state/ImageEditorMoveAlignmentTarget.h"

#include <QSizeF>

#include <optional>

namespace nilt {

// Tool, move tool and viewport state. Nothing here has a change handler,
// nothing is persisted, and undo leaves it alone.
struct ImageEditorToolState {
    explicit ImageEditorToolState(ObservableObject* owner);
    ImageEditorToolState(const ImageEditorToolState&) = delete;
    ImageEditorToolState& operator=(const ImageEditorToolState&) = delete;

private:
    // Declared first: the published members below are built with it.
    ObservableObject* owner_;
    static constexpr int group = groupIndex(ImageEditorStateGroup::tool);

public:
    Published<ImageEditorTool> selectedTool{owner_, group, ImageEditorTool::move};
    Published<bool> isMoveToolAutoSelectEnabled{owner_, group, true};
    Published<ImageEditorMoveAutoSelectTarget> moveToolAutoSelectTarget{owner_, group,
                                                                        ImageEditorMoveAutoSelectTarget::group};
    Published<ImageEditorObjectBoxSelectionInclusion> moveToolBoxSelectionInclusion{
        owner_, group, ImageEditorObjectBoxSelectionInclusion::touching};
    Published<ImageEditorMoveAlignmentTarget> moveToolAlignmentTarget{owner_, group,
                                                                      ImageEditorMoveAlignmentTarget::selectedLayers};
    Published<ImageEditorMarqueeShape> marqueeShape{owner_, group, ImageEditorMarqueeShape::rectangle};
    // Relative to the fit-on-screen scale: 1 shows the whole canvas at 0.74
    // of the size that would just fit the viewport. Direct writes are not
    // clamped; the zoom operations clamp to minimumZoom...maximumZoom.
    Published<double> zoom{owner_, group, 1.0};
    // View points, as the canvas view last reported them; zero until then.
    Published<QSizeF> canvasViewportSize{owner_, group, QSizeF(0, 0)};
    // The pan offset in view points (width is x, height is y), not scaled.
    Published<QSizeF> canvasOffset{owner_, group, QSizeF(0, 0)};
    // The zoom and offset at the start of the pinch in progress; none between
    // pinches.
    std::optional<double> magnifyBaseZoom;
    std::optional<QSizeF> magnifyBaseOffset;

    static constexpr double minimumZoom = 0.08;
    static constexpr double maximumZoom = 8.0;

    // The zoom bar's slider, logarithmic over minimumZoom...maximumZoom: 0 at
    // the minimum or below, 1 at the maximum. A NaN zoom reads as 0.
    static double zoomSliderPosition(double zoom);
    // The zoom for a slider position, which is clamped to 0...1 first (NaN 0).
    static double zoomForSliderPosition(double position);
};

} // namespace nilt
