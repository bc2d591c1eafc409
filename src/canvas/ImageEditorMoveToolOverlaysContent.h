#pragma once

#include "pointer/ImageEditorMoveToolHoverTarget.h"
#include "pointer/ImageEditorObjectBoxSelectionMode.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>
#include <vector>

namespace nilt {

class ImageEditorViewModel;
struct ImageEditorViewState;

// The frame and name tag of the object the move tool would pick, in view
// points. Red (and dashed when blocked) when it cannot move or a Shift-click
// would deselect it; accent blue otherwise.
struct ImageEditorMoveToolHoverOverlayContent {
    QRectF outlineRect; // at least 1 point each way
    bool isBlocked = false;
    bool isRed = false;
    ImageEditorMoveToolHoverSelectionIntent intent = ImageEditorMoveToolHoverSelectionIntent::none;
    QString name;
    QPointF tagCenter; // meaningless when the name is empty

    static constexpr double tagMaximumWidth = 148;
    static constexpr double tagMinimumHeight = 18;

    static std::optional<ImageEditorMoveToolHoverOverlayContent>
    make(const ImageEditorViewModel& viewModel, const ImageEditorViewState& state, QSizeF viewSize);
    // The tag sits 10 points below the outline's top, kept within the view;
    // centred horizontally in views narrower than the widest tag.
    static QPointF tagCenterFor(const QRectF& outline, QSizeF viewSize);
};

// The move tool's rubber-band box and the objects it would act on, in view
// points. The box is always accent blue; the target outlines take the
// mode's colour.
struct ImageEditorObjectBoxSelectionOverlayContent {
    enum class TargetColor { accent, red, purple };

    QRectF boxRect;
    TargetColor targetColor = TargetColor::accent;
    std::vector<QRectF> targetRects;

    static TargetColor colorFor(ImageEditorObjectBoxSelectionMode mode);
    // Nothing before the drag has moved 3 view points or when the box has
    // no extent.
    static std::optional<ImageEditorObjectBoxSelectionOverlayContent>
    make(const ImageEditorViewModel& viewModel, const ImageEditorViewState& state, QSizeF viewSize);
};

} // namespace nilt
