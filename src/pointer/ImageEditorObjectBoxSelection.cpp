/*
 * Turns a finished box drag into a new layer selection. The boxed ids are combined with the
 * current selection as sets, then laid out in stack order so that the last entry can become the
 * selected layer. The changed document is assigned back whole, and the status text is set from the
 * selection that was stored.
 */
#include "pointer/ImageEditorObjectBoxSelection.h"

#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorLayerSelectionCommands.h"
#include "platform/L10n.h"
#include "pointer/ImageEditorMoveToolPicking.h"
#include "pointer/ImageEditorObjectPicking.h"

#include <algorithm>
#include <iterator>
#include <set>

namespace nilt {

std::vector<QUuid> objectBoxSelectionTargetIDs(const ImageEditorViewModel& viewModel,
                                               ImageEditorObjectBoxSelectionScope scope,
                                               ImageEditorObjectBoxSelectionInclusion inclusion, const QRectF& rect)
{
    std::vector<QUuid> ids;
    for (const ImageEditorObjectBoxSelectionTarget& target :
         objectBoxSelectionTargets(viewModel, scope, inclusion, rect))
        ids.push_back(target.id);
    return ids;
}

bool commitObjectBoxSelection(ImageEditorViewModel& viewModel, ImageEditorObjectBoxSelectionMode mode,
                              ImageEditorObjectBoxSelectionScope scope,
                              ImageEditorObjectBoxSelectionInclusion inclusion, const QRectF& rect)
{
    using Mode = ImageEditorObjectBoxSelectionMode;
    const std::vector<QUuid> targetIDs = objectBoxSelectionTargetIDs(viewModel, scope, inclusion, rect);
    // Ordered sets serve two needs: set_difference and set_intersection require sorted input, and
    // the later comparison must ignore stack order. With A and B selected and B and C boxed, add
    // gives A, B, C, subtract gives A, and intersect gives B.
    const std::set<QUuid> boxed(targetIDs.begin(), targetIDs.end());
    const ImageEditorDocument& current = viewModel.document.get();
    const std::set<QUuid>& selected = current.selectedLayerIDs;
    std::set<QUuid> chosen;
    switch (mode) {
    case Mode::replace:
        chosen = boxed;
        break;
    case Mode::add:
        chosen = selected;
        chosen.insert(boxed.begin(), boxed.end());
        break;
    case Mode::subtract:
        std::ranges::set_difference(selected, boxed, std::inserter(chosen, chosen.end()));
        break;
    case Mode::intersect:
        std::ranges::set_intersection(selected, boxed, std::inserter(chosen, chosen.end()));
        break;
    }
    // Only membership is compared, so replacing with the same set also leaves the selected layer
    // as it was.
    if (chosen == selected)
        return false;

    // Stack order, bottom first; ids that name no layer drop out here.
    std::vector<QUuid> order;
    // Lists an id once, at its lowest position, even if two layers carry it.
    std::set<QUuid> placed;
    for (const ImageEditorLayer& layer : current.layers)
        if (chosen.contains(layer.id) && placed.insert(layer.id).second)
            order.push_back(layer.id);
    // The last id becomes the selected layer: the old one where it stays
    // (except when replacing), else the top-most of the new selection.
    if (mode != Mode::replace && current.selectedLayerID) {
        // Moves the old selected layer to the end and keeps the others in order: A, B, C with B
        // selected becomes A, C, B.
        if (const auto it = std::ranges::find(order, *current.selectedLayerID); it != order.end())
            std::rotate(it, it + 1, order.end());
    }
    // Tests the ordered list rather than the chosen set, which may hold only ids that match no
    // layer.
    if (order.empty()) {
        clearLayerSelection(viewModel);
    } else {
        ImageEditorDocument document = current;
        document.selectedLayerIDs = std::set<QUuid>(order.begin(), order.end());
        document.selectedLayerID = order.back();
        viewModel.document = std::move(document);
        viewModel.documentLevel.layerSelectionAnchorID = order.front();
    }
    const std::size_t count = viewModel.document.get().selectedLayerIDs.size();
    setStatusText(viewModel,
                  count > 0 ? L10n::format(QStringLiteral("imageEditor.status.layerRangeSelected"), qlonglong(count))
                            : L10n::string(QStringLiteral("imageEditor.status.layerSelectionCleared")));
    return true;
}

} // namespace nilt
