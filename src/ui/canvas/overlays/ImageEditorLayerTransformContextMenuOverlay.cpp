/*
 * Offers a menu of transform commands for a right-click inside the box around the selected layers.
 * The overlay is present only with the move tool and a selected layer; contextMenuAt then tests
 * the click against the box and builds the items section by section. An item's title, symbol and
 * enabled state are settled while the menu is built, but its command runs later, through a stored
 * callback.
 */
#include "ui/canvas/overlays/ImageEditorLayerTransformContextMenuOverlay.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorTransformTargets.h"
#include "layers/ImageEditorLayerTransformContextActions.h"
#include "platform/L10n.h"

#include <span>

namespace nilt {

bool ImageEditorLayerTransformContextMenuOverlay::isPresent(const ImageEditorCanvasOverlayContext& context) const
{
    return context.effectiveTool == ImageEditorTool::move && context.viewModel.document.get().selectedLayerID;
}

std::optional<std::vector<ImageEditorCanvasContextMenuItem>>
ImageEditorLayerTransformContextMenuOverlay::contextMenuAt(QPointF viewPoint,
                                                           const ImageEditorCanvasOverlayContext& context)
{
    const std::optional<QRectF> bounds = selectedLayersTransformBounds(context.viewModel);
    const std::optional<QUuid> clicked = context.viewModel.document.get().selectedLayerID;
    // viewRect maps the bounds into view coordinates, where the click is given.
    if (!bounds || !clicked || !context.viewRect(*bounds).contains(viewPoint))
        return std::nullopt;
    namespace Actions = ImageEditorLayerTransformContextActions;
    std::vector<ImageEditorCanvasContextMenuItem> items;
    // The callbacks outlive this call, so they hold the view model's address and copies of the
    // layer id and action; a reference to the local `clicked` would dangle.
    ImageEditorViewModel* viewModel = &context.viewModel;
    const auto addSection = [&](std::span<const ImageEditorLayerTransformContextAction> actions) {
        for (const ImageEditorLayerTransformContextAction action : actions) {
            items.push_back({
                .title = L10n::string(Actions::titleKey(action)),
                .symbol = Actions::systemImageName(action),
                .isEnabled = canPerformLayerTransformContextAction(*viewModel, *clicked, action),
                .action = [viewModel, id = *clicked,
                           action] { performLayerTransformContextAction(*viewModel, id, action); },
            });
        }
    };
    addSection(Actions::rotateAndFlipActions);
    addSection(Actions::canvasActions);
    addSection(Actions::selectionActions);
    addSection(Actions::cleanupActions);
    return items;
}

} // namespace nilt
