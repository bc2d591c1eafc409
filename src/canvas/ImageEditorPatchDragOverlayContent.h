#pragma once

#include "document/ImageEditorTool.h"
#include "selection/ImageEditorPatchTransferGuide.h"

#include <QPointF>
#include <QSizeF>
#include <QString>

#include <optional>

namespace nilt {

class ImageEditorViewModel;
struct ImageEditorViewState;

// The arrow from the source centre to the target centre, in view points:
// a shaft and two barbs from the tip.
struct ImageEditorPatchTransferArrow {
    QPointF start;
    QPointF tip;
    QPointF leftBarb;
    QPointF rightBarb;

    // The head is 22 % of the length, held to 6...10 points, and 62 % as
    // wide each side; nothing when the centres are less than 8 points apart.
    static std::optional<ImageEditorPatchTransferArrow> make(QPointF start, QPointF tip);
};

// What the patch tool shows while a selection is dragged: the transfer
// guide (image coordinates) and the distance readout beside the moved
// selection (view points).
struct ImageEditorPatchDragOverlayContent {
    ImageEditorPatchTransferGuide guide;
    QString readoutText;
    QSizeF readoutSize;
    QPointF readoutCenter;

    // Nothing unless the effective tool is the patch tool dragging (not
    // drawing) a selection that has an outline, with both drag points set.
    static std::optional<ImageEditorPatchDragOverlayContent> make(const ImageEditorViewModel& viewModel,
                                                                  const ImageEditorViewState& state,
                                                                  ImageEditorTool effectiveTool, QSizeF viewSize);
};

} // namespace nilt
