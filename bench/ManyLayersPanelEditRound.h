#pragma once

#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorLayerSelection.h"
#include "layers/ImageEditorLayerHierarchyCommands.h"
#include "layers/ImageEditorLayerNudge.h"
#include "layers/ImageEditorLayerRename.h"
#include "layers/ImageEditorLayerStackingOrder.h"
#include "layers/ImageEditorMoveToolSelection.h"
#include "platform/RectMath.h"
#include "pointer/ImageEditorMoveToolHitTesting.h"

#include <string_view>

namespace nilt::bench {

// One round of what the layers panel does to the middle of a stack: select
// (the middle layer and the one above it by turns, so that every round
// changes the selection), rename, reorder, group (and ungroup) and delete,
// each undone after it, with an arrow key's nudge of the selected layer and
// the move tool's hit tests of a pointer move over it (the hover target, the
// content hit and the object-move gate, asked as the canvas asks them). `edit(kind, change)` runs
// each and times it as its benchmark measures; an undo's kind is its edit's
// followed by "_undo". Both many-layer benchmarks run this
// round, one through the window's turns and one without a window, so their
// figures are of the same edits.
template <typename Edit>
void manyLayersPanelEditRound(ImageEditorViewModel& model, int round, const Edit& edit)
{
    const ImageEditorDocumentLayers& layers = model.document.get().layers;
    const QUuid middle = layers[layers.size() / 2].id;
    const QUuid next = layers[layers.size() / 2 + 1].id;
    const auto undo = [&] { model.undo(); };
    edit(std::string_view("select"), [&] { selectLayer(model, round % 2 == 1 ? middle : next, false, false); });
    edit(std::string_view("hover"), [&] {
        const QPointF point = RectMath::standardized(model.document.get().layers[layers.size() / 2].frame).center();
        (void)moveToolHoverTarget(model, Qt::NoModifier, point);
        (void)canvasContentHit(model, point);
        (void)canStartObjectMove(model, point);
    });
    edit(std::string_view("nudge"), [&] { nudgeSelectedLayers(model, 1, 0); });
    edit(std::string_view("nudge_undo"), undo);
    edit(std::string_view("rename"), [&] { renameLayer(model, middle, QStringLiteral("Renamed %1").arg(round)); });
    edit(std::string_view("rename_undo"), undo);
    edit(std::string_view("reorder"), [&] {
        reorderLayers(model, {middle},
                      ImageEditorLayerDropTarget{.layerID = next, .placement = ImageEditorLayerDropPlacement::above});
    });
    edit(std::string_view("reorder_undo"), undo);
    edit(std::string_view("group"), [&] { groupSelectedLayers(model); });
    // The group just made is selected.
    edit(std::string_view("ungroup"), [&] { ungroupSelectedLayers(model); });
    edit(std::string_view("ungroup_undo"), undo);
    edit(std::string_view("group_undo"), undo);
    edit(std::string_view("delete"), [&] { deleteSelectedLayers(model); });
    edit(std::string_view("delete_undo"), undo);
}

} // namespace nilt::bench
