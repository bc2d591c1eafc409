/*
 * Decides whether a transform command from a layer's context menu can run, and runs it. The check
 * reads the document through the view model and changes nothing; performing an action asks that
 * check again, brings the clicked layer into the selection where needed, then hands over to
 * commands that work on the selection. Titles and symbols come from a table indexed by the
 * action's enum value.
 */
#include "layers/ImageEditorLayerTransformContextActions.h"

#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorLayerFrameMapping.h"
#include "editor/layers/ImageEditorLayerRotation.h"
#include "editor/layers/ImageEditorTransformTargets.h"
#include "layers/ImageEditorLayerFlipFit.h"
#include "layers/ImageEditorLayerHierarchyCommands.h"
#include "layers/ImageEditorLayerTrim.h"
#include "platform/L10n.h"
#include "platform/RectMath.h"

#include <cmath>
#include <optional>

namespace nilt {
namespace {

using ContextAction = ImageEditorLayerTransformContextAction;

struct ActionSpec {
    const char* titleKey;
    const char* symbol;
};

// A row's position is its action's enum value: fitCanvas is value 5 and finds the sixth row. An
// action added to or moved in the enum needs the same change here, since the rows carry no action
// to check against.
constexpr ActionSpec actionSpecs[] = {
    {"imageEditor.action.layerRotate90Left", "rotate.left"},
    {"imageEditor.action.layerRotate90Right", "rotate.right"},
    {"imageEditor.action.layerRotate180", "arrow.triangle.2.circlepath"},
    {"imageEditor.action.layerFlipHorizontal", "arrow.left.and.right"},
    {"imageEditor.action.layerFlipVertical", "arrow.up.and.down"},
    {"imageEditor.action.layerFitCanvas", "arrow.down.right.and.arrow.up.left"},
    {"imageEditor.action.layerFillCanvas", "arrow.up.left.and.arrow.down.right"},
    {"imageEditor.action.layerFitSelection", "rectangle.dashed"},
    {"imageEditor.action.layerFillSelection", "rectangle.fill"},
    {"imageEditor.action.layerTrimTransparentPixels", "crop"},
};

// Two rectangles count as the same when every side is within this.
constexpr double sameRectTolerance = 0.01;

// A width of 100.005 matches 100, while 100.02 does not. This absorbs floating-point rounding, so
// bounds that already fit are not offered the same fit again.
bool sameRect(const QRectF& a, const QRectF& b)
{
    return std::abs(a.x() - b.x()) <= sameRectTolerance && std::abs(a.y() - b.y()) <= sameRectTolerance
           && std::abs(a.width() - b.width()) <= sameRectTolerance
           && std::abs(a.height() - b.height()) <= sameRectTolerance;
}

QRectF canvasRect(const ImageEditorViewModel& viewModel)
{
    return QRectF(QPointF(0, 0), viewModel.document.get().canvasSize);
}

bool isFill(ContextAction action)
{
    return action == ContextAction::fillCanvas || action == ContextAction::fillSelection;
}

QString text(const char* key) { return L10n::string(QLatin1String(key)); }

} // namespace

namespace ImageEditorLayerTransformContextActions {

QString titleKey(ContextAction action) { return QLatin1String(actionSpecs[std::size_t(action)].titleKey); }

QString systemImageName(ContextAction action) { return QLatin1String(actionSpecs[std::size_t(action)].symbol); }

} // namespace ImageEditorLayerTransformContextActions

bool canPerformLayerTransformContextAction(const ImageEditorViewModel& viewModel, const QUuid& clickedID,
                                           ImageEditorLayerTransformContextAction action)
{
    if (viewModel.readouts.isEditingLayerMask.get())
        return false;
    const std::set<QUuid> ids = contextActionLayerIDs(viewModel, clickedID);
    // Trim leaves before the target and bounds checks because its plan has conditions of its own.
    // One id it cannot trim leaves the whole set without a plan, and the action off.
    if (action == ContextAction::trimTransparentPixels)
        return trimTransparentPixelsPlan(viewModel, ids).has_value();

    const ImageEditorDocument& document = viewModel.document.get();
    const std::vector<qsizetype> targets = movableTransformTargetIndices(viewModel, ids);
    if (targets.empty())
        return false;
    // One pixel-locked target disables the action for the whole set; locked targets are not
    // skipped.
    for (const qsizetype index : targets) {
        if (document.arePixelsLockedInHierarchy(document.layers[std::size_t(index)]))
            return false;
    }
    const std::optional<QRectF> bounds = transformBounds(viewModel, targets);
    if (!bounds)
        return false;
    switch (action) {
    case ContextAction::fitCanvas:
    case ContextAction::fillCanvas:
    case ContextAction::fitSelection:
    case ContextAction::fillSelection: {
        const bool onCanvas = action == ContextAction::fitCanvas || action == ContextAction::fillCanvas;
        const std::optional<QRectF> target =
            onCanvas ? std::optional(canvasRect(viewModel)) : selectionFitRect(viewModel);
        if (!target)
            return false;
        // The bounds are standardized first so that both sides of the comparison describe the
        // rectangle in the same way. If fitting or filling gives back the same rectangle, the
        // action would change nothing and is off.
        const QRectF b = RectMath::standardized(*bounds);
        return !sameRect(fitOrFillRect(isFill(action), b, *target), b);
    }
    default:
        return true;
    }
}

bool performLayerTransformContextAction(ImageEditorViewModel& viewModel, const QUuid& clickedID,
                                        ImageEditorLayerTransformContextAction action)
{
    // The state may have changed since the menu asked. Checking before the selection is touched
    // means a refused action leaves the selection as it was.
    if (!canPerformLayerTransformContextAction(viewModel, clickedID, action))
        return false;
    // The commands below take no layer id and act on the selection, so the clicked layer has to be
    // in it before they run.
    selectLayerIfNeeded(viewModel, clickedID);
    switch (action) {
    case ContextAction::rotateLeft90:
        return rotateSelectedLayers(viewModel, -90);
    case ContextAction::rotateRight90:
        return rotateSelectedLayers(viewModel, 90);
    case ContextAction::rotate180:
        return rotateSelectedLayers(viewModel, 180);
    case ContextAction::flipHorizontal:
        // The flag picks the axis: true flips horizontally, false vertically.
        return flipSelectedLayers(viewModel, true, text("imageEditor.history.layerFlipHorizontal"),
                                  text("imageEditor.status.layerFlipHorizontal"));
    case ContextAction::flipVertical:
        return flipSelectedLayers(viewModel, false, text("imageEditor.history.layerFlipVertical"),
                                  text("imageEditor.status.layerFlipVertical"));
    case ContextAction::fitCanvas:
        // Here the flag is false to fit and true to fill, in step with isFill.
        return fitSelectedLayers(viewModel, false, text("imageEditor.history.layerFitCanvas"),
                                 text("imageEditor.status.layerFitCanvas"), canvasRect(viewModel));
    case ContextAction::fillCanvas:
        return fitSelectedLayers(viewModel, true, text("imageEditor.history.layerFillCanvas"),
                                 text("imageEditor.status.layerFillCanvas"), canvasRect(viewModel));
    case ContextAction::fitSelection:
    case ContextAction::fillSelection: {
        // Read again after the selection step; the test guards the dereference and reports a
        // missing rectangle.
        const std::optional<QRectF> target = selectionFitRect(viewModel);
        if (!target) {
            setStatusText(viewModel, text("imageEditor.status.noSelection"));
            return false;
        }
        return action == ContextAction::fitSelection
                   ? fitSelectedLayers(viewModel, false, text("imageEditor.history.layerFitSelection"),
                                       text("imageEditor.status.layerFitSelection"), *target)
                   : fitSelectedLayers(viewModel, true, text("imageEditor.history.layerFillSelection"),
                                       text("imageEditor.status.layerFillSelection"), *target);
    }
    case ContextAction::trimTransparentPixels:
        return trimTransparentPixelsOfSelectedLayers(viewModel);
    }
    // Each case returns by itself, so only a value outside the enum gets here.
    return false;
}

} // namespace nilt
