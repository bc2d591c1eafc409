/*
 * Runs the edit commands on one subpath of the single selected path layer: operation, move,
 * reorder, duplicate, close, reverse and delete. Each command cancels a running anchor drag or
 * checks its can-function, then works on copies of the path's content and subpaths, opens an edit,
 * writes the result back, updates the selection readouts and ends in finishPathCommand. Subpaths
 * and their component operations are parallel lists, so a command that inserts, removes or swaps
 * an entry in one must do the same in the other. Duplicate, close, reverse and delete explain a
 * refusal in the status; the others return silently.
 */
#include "vector/ImageEditorPathSubpathOperations.h"

#include "document/vector/ImageEditorPathComponentMask.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/vector/ImageEditorPathAnchorMove.h"
#include "vector/ImageEditorPathAnchorEditing.h"
#include "vector/ImageEditorPenPointGeometry.h"
#include "vector/ImageEditorSelectedPath.h"

#include <algorithm>

namespace nilt {
namespace {

using Operation = ImageEditorPathComponentOperation;

const QString operationFailed = QStringLiteral("imageEditor.status.operationFailed");

using Extent = ImageEditorPenPointGeometry::ControlExtent;

// The bounds of the points and present controls, at least 1 x 1.
Extent anchorExtent(const ImageEditorSubpath& subpath)
{
    if (subpath.empty())
        return {0, 0, 1, 1};
    Extent e = ImageEditorPenPointGeometry::controlExtent({&subpath, 1});
    // The minimum size also affects the clamping that uses this extent. A lone anchor at x = 99
    // without handles reaches to 100, so on a canvas 100 wide it cannot move further right.
    e.maxX = e.minX + std::max(e.maxX - e.minX, 1.0);
    e.maxY = e.minY + std::max(e.maxY - e.minY, 1.0);
    return e;
}

// Takes the subpath by value, so the caller's original stays as it was.
ImageEditorSubpath offsetSubpath(ImageEditorSubpath subpath, QPointF d)
{
    ImageEditorPenPointGeometry::translateAnchors(subpath, d);
    return subpath;
}

// The one selected path layer with unlocked pixels and a selected subpath
// in range.
struct SubpathTarget {
    ImageEditorSelectedPath path;
    std::size_t subpath = 0;
};

// The shared precondition of the commands. The subpath index it returns is in range, which lets
// callers index the subpaths without a check of their own; the subpath itself may be empty.
std::optional<SubpathTarget> unlockedSubpathTarget(const ImageEditorViewModel& viewModel)
{
    auto path = singleSelectedPathLayer(viewModel);
    if (!path || path->arePixelsLocked)
        return std::nullopt;
    const auto subpath = selectedSubpathIndexIn(viewModel, *path);
    if (!subpath)
        return std::nullopt;
    return SubpathTarget{std::move(*path), *subpath};
}

// Why no subpath command can run: no single path layer, its lock, or no
// subpath chosen on it; the command's own rule otherwise.
const char* subpathRefusalKey(const ImageEditorViewModel& viewModel)
{
    const auto path = singleSelectedPathLayer(viewModel);
    if (!path)
        return "imageEditor.status.pathNeedsPathLayer";
    if (path->arePixelsLocked)
        return "imageEditor.status.pathLayerLocked";
    if (!selectedSubpathIndexIn(viewModel, *path))
        return "imageEditor.status.pathNeedsSubpath";
    // No general reason applies, so the caller has to name the command's own rule.
    return nullptr;
}

// The target of a subpath command that `allowed` lets run; a running
// anchor drag is cancelled first and takes the command's place (nothing,
// no status), a refused command says why.
std::optional<SubpathTarget> subpathCommandTarget(ImageEditorViewModel& viewModel,
                                                  bool (*allowed)(const ImageEditorViewModel&),
                                                  const char* ownRuleKey = nullptr)
{
    if (cancelPathAnchorMove(viewModel))
        return std::nullopt;
    // The target is looked up only after the drag check, so it reflects the state that the command
    // will edit.
    auto target = allowed(viewModel) ? unlockedSubpathTarget(viewModel) : std::nullopt;
    if (!target) {
        // General reasons go before the command's own: on a locked layer the lock is reported even
        // if the subpath also has too few anchors. Without either key the general failure text is
        // shown.
        const char* key = subpathRefusalKey(viewModel);
        if (!key)
            key = ownRuleKey;
        setStatusText(viewModel, key ? L10n::string(QString::fromLatin1(key)) : L10n::string(operationFailed));
    }
    return target;
}

void selectAnchorZeroOf(ImageEditorViewModel& viewModel, std::size_t subpathIndex, const ImageEditorSubpath& subpath)
{
    viewModel.readouts.selectedPathSubpathIndex = qint64(subpathIndex);
    viewModel.readouts.selectedPathAnchorIndex = subpath.empty() ? std::nullopt : std::optional<qint64>(0);
    viewModel.readouts.selectedPathControlRole = ImageEditorPathControlRole::anchor;
}

} // namespace

bool canEditSelectedSubpath(const ImageEditorViewModel& viewModel)
{
    const auto target = unlockedSubpathTarget(viewModel);
    return target && !target->path.subpaths[target->subpath].empty();
}

std::optional<ImageEditorPathComponentOperation>
selectedSubpathComponentOperation(const ImageEditorViewModel& viewModel)
{
    const auto path = singleSelectedPathLayer(viewModel);
    // Only a closed path has a component operation to report; an open one yields nothing, which
    // also disables the setter.
    if (!path || !path->content.isPathClosed)
        return std::nullopt;
    const auto subpath = selectedSubpathIndexIn(viewModel, *path);
    if (!subpath)
        return std::nullopt;
    // The normalized list can be indexed by subpath even where the stored list is empty and the
    // operations are implicit.
    const Operation operation = normalizedPathComponentOperations(path->content)[*subpath];
    return *subpath == 0 && operation == Operation::continuePrevious ? Operation::exclude : operation;
}

bool canSetSubpathComponentOperation(const ImageEditorViewModel& viewModel)
{
    // That there is just one selected path layer comes from selectedSubpathComponentOperation,
    // which returns nothing otherwise.
    const auto path = selectedPathLayer(viewModel);
    return path && selectedSubpathComponentOperation(viewModel) && !path->arePixelsLocked;
}

bool canApplySubpathComponentOperation(const ImageEditorViewModel& viewModel,
                                       ImageEditorPathComponentOperation operation)
{
    return canSetSubpathComponentOperation(viewModel)
           && !(operation == Operation::continuePrevious && viewModel.readouts.selectedPathSubpathIndex.get() == 0);
}

void setSelectedSubpathComponentOperation(ImageEditorViewModel& viewModel, ImageEditorPathComponentOperation operation)
{
    if (cancelPathAnchorMove(viewModel) || !canApplySubpathComponentOperation(viewModel, operation))
        return;
    const auto path = selectedPathLayer(viewModel);
    const auto subpath = path ? selectedSubpathIndexIn(viewModel, *path) : std::nullopt;
    const auto current = selectedSubpathComponentOperation(viewModel);
    // Choosing the operation already shown stops here, before an edit is opened, so it adds no
    // undo step.
    if (!subpath || !current || *current == operation)
        return;
    ImageEditorShapeContent content = path->content;
    std::vector<Operation> operations = normalizedPathComponentOperations(content);
    operations[*subpath] = operation;
    content.pathComponentOperations = std::move(operations);
    ImageEditorEdit edit(viewModel);
    ImageEditorLayer& layer = edit.document().layers.edit(std::size_t(path->layerIndex));
    // Only the operation changes: the geometry and so the frame stay.
    layer.kind = ImageEditorLayerKind::Shape{std::move(content)};
    finishPathCommand(edit, QStringLiteral("imageEditor.history.pathComponentOperation"),
                      QStringLiteral("imageEditor.status.pathComponentOperation"));
}

void moveSelectedSubpath(ImageEditorViewModel& viewModel, double dx, double dy)
{
    if (cancelPathAnchorMove(viewModel) || !canEditSelectedSubpath(viewModel) || (dx == 0 && dy == 0))
        return;
    const auto target = unlockedSubpathTarget(viewModel);
    const ImageEditorSubpath& subpath = target->path.subpaths[target->subpath];
    const Extent b = anchorExtent(subpath);
    const QSizeF canvas = viewModel.document.get().canvasSize;
    // Limits the left and top first, then the right and bottom, so the latter win when the subpath
    // is larger than the canvas. For a subpath from x = 20 to 50 on a canvas 100 wide, dx = 80
    // becomes 50 and dx = -30 becomes -20. A subpath that already sticks out is drawn back in,
    // even on an axis whose requested step is 0.
    QPointF d(std::max(dx, -b.minX), std::max(dy, -b.minY));
    d = QPointF(std::min(d.x(), canvas.width() - b.maxX), std::min(d.y(), canvas.height() - b.maxY));
    // A subpath already against the edge does not move, and this keeps such a call out of the
    // history.
    if (d.x() == 0 && d.y() == 0)
        return;
    ImageEditorEdit edit(viewModel);
    replaceCanvasPathSubpath(edit.document(), target->path.layerIndex, target->path.content, offsetSubpath(subpath, d),
                             qsizetype(target->subpath));
    // The subpath and anchor indices still fit, since a move keeps the order and number of
    // anchors; only a selected handle gives way to its anchor.
    viewModel.readouts.selectedPathControlRole = ImageEditorPathControlRole::anchor;
    finishPathCommand(edit, QStringLiteral("imageEditor.history.pathSubpathMove"),
                      QStringLiteral("imageEditor.status.pathSubpathMoved"));
}

// Takes single steps only, and unlike the anchor stepping it does not wrap: the first subpath
// cannot go earlier, nor the last one later.
bool canReorderSelectedSubpath(const ImageEditorViewModel& viewModel, int offset)
{
    if ((offset != -1 && offset != 1) || !canEditSelectedSubpath(viewModel))
        return false;
    const auto target = unlockedSubpathTarget(viewModel);
    const qsizetype to = qsizetype(target->subpath) + offset;
    if (to < 0 || to >= qsizetype(target->path.subpaths.size()))
        return false;
    // Tries the swap on a copy and refuses it if continuePrevious would come first, where it has
    // nothing to continue. With the operations exclude, continuePrevious neither subpath can
    // change places with the other; with exclude, exclude, continuePrevious the first two can.
    std::vector<Operation> operations = normalizedPathComponentOperations(target->path.content);
    std::swap(operations[target->subpath], operations[std::size_t(to)]);
    return operations.front() != Operation::continuePrevious;
}

bool canMoveSelectedSubpathBackward(const ImageEditorViewModel& viewModel)
{
    return canReorderSelectedSubpath(viewModel, -1);
}

bool canMoveSelectedSubpathForward(const ImageEditorViewModel& viewModel)
{
    return canReorderSelectedSubpath(viewModel, 1);
}

void reorderSelectedSubpath(ImageEditorViewModel& viewModel, int offset)
{
    if (cancelPathAnchorMove(viewModel) || !canReorderSelectedSubpath(viewModel, offset))
        return;
    const auto target = unlockedSubpathTarget(viewModel);
    const std::size_t from = target->subpath;
    // canReorderSelectedSubpath has already checked this index, so the conversion back to unsigned
    // cannot wrap.
    const std::size_t to = std::size_t(qsizetype(from) + offset);
    ImageEditorShapeContent content = target->path.content;
    // An empty list stays empty: every subpath keeps its implicit operation.
    if (!content.pathComponentOperations.empty()) {
        std::vector<Operation> operations = normalizedPathComponentOperations(content);
        std::swap(operations[from], operations[to]);
        content.pathComponentOperations = std::move(operations);
    }
    std::vector<ImageEditorSubpath> subpaths = target->path.subpaths;
    std::swap(subpaths[from], subpaths[to]);
    ImageEditorEdit edit(viewModel);
    storeCanvasPathSubpaths(edit.document(), target->path.layerIndex, content, subpaths);
    // The selection follows the subpath to its new place. The anchor index and control role need
    // no change, because the anchors inside it keep their order.
    viewModel.readouts.selectedPathSubpathIndex = qint64(to);
    finishPathCommand(edit, QStringLiteral("imageEditor.history.pathSubpathReorder"),
                      QStringLiteral("imageEditor.status.pathSubpathReordered"));
}

QPointF duplicateSubpathOffset(const ImageEditorViewModel& viewModel, const std::vector<ImageEditorPathAnchor>& subpath)
{
    const Extent b = anchorExtent(subpath);
    const QSizeF canvas = viewModel.document.get().canvasSize;
    // Each axis uses the room left on its own side. On a canvas of 100 x 100, a subpath ending at
    // (97, 60) gives the offset (3, 8).
    QPointF o(std::min(std::max(canvas.width() - b.maxX, 0.0), 8.0),
              std::min(std::max(canvas.height() - b.maxY, 0.0), 8.0));
    // Turns left and up only when neither axis has room. A subpath ending at (100, 100) and
    // starting at (5, 40) gives (-5, -8); one that fills the canvas gives no offset, and the copy
    // lies exactly on the original.
    if (!(o.x() > 0) && !(o.y() > 0))
        o = QPointF(std::max(-b.minX, -8.0), std::max(-b.minY, -8.0));
    return o;
}

void duplicateSelectedSubpath(ImageEditorViewModel& viewModel)
{
    const auto target = subpathCommandTarget(viewModel, canEditSelectedSubpath);
    if (!target)
        return;
    const std::size_t s = target->subpath;
    std::vector<ImageEditorSubpath> subpaths = target->path.subpaths;
    // The copy is made before the insertion below, which may move the vector's elements.
    const ImageEditorSubpath copy = offsetSubpath(subpaths[s], duplicateSubpathOffset(viewModel, subpaths[s]));
    ImageEditorShapeContent content = target->path.content;
    std::vector<Operation> operations = normalizedPathComponentOperations(content);
    // The copy gets the original's operation at the same place, s + 1, in both lists. This writes
    // out the full list even if the path had none stored, whereas a reorder leaves an empty list
    // empty.
    operations.insert(operations.begin() + qsizetype(s) + 1, operations[s]);
    content.pathComponentOperations = std::move(operations);
    subpaths.insert(subpaths.begin() + qsizetype(s) + 1, copy);
    ImageEditorEdit edit(viewModel);
    storeCanvasPathSubpaths(edit.document(), target->path.layerIndex, content, subpaths);
    // The copy becomes the selection, so repeating the command duplicates the newest copy.
    selectAnchorZeroOf(viewModel, s + 1, copy);
    finishPathCommand(edit, QStringLiteral("imageEditor.history.pathSubpathDuplicate"),
                      QStringLiteral("imageEditor.status.pathSubpathDuplicated"));
}

bool canToggleSelectedPathClosed(const ImageEditorViewModel& viewModel)
{
    const auto target = unlockedSubpathTarget(viewModel);
    if (!target)
        return false;
    const std::size_t anchors = target->path.subpaths[target->subpath].size();
    // Closing needs 3 anchors but opening only 2, so a closed path with a two-anchor subpath can
    // still be opened. The count is taken from the selected subpath, although the flag covers the
    // whole path.
    return anchors >= 2 && (target->path.content.isPathClosed || anchors >= 3);
}

bool canReverseSelectedSubpath(const ImageEditorViewModel& viewModel)
{
    const auto target = unlockedSubpathTarget(viewModel);
    return target && target->path.subpaths[target->subpath].size() >= 2;
}

// Unlike canEditSelectedSubpath this accepts an empty subpath, so one without anchors can still be
// removed.
bool canDeleteSelectedSubpath(const ImageEditorViewModel& viewModel)
{
    const auto target = unlockedSubpathTarget(viewModel);
    return target && target->path.subpaths.size() >= 2;
}

void togglePathClosed(ImageEditorViewModel& viewModel)
{
    const auto target =
        subpathCommandTarget(viewModel, canToggleSelectedPathClosed, "imageEditor.status.pathCloseNeedsThree");
    if (!target)
        return;
    ImageEditorShapeContent content = target->path.content;
    const bool wasClosed = content.isPathClosed;
    content.isPathClosed = !wasClosed;
    // Opening drops the fill opacity, so closing the path again takes it from the brush instead of
    // restoring the earlier value. A brush opacity of 0.05 gives 0.15 and one of 0.6 gives 0.6,
    // while an open path that already has a fill opacity above 0 keeps it.
    if (wasClosed)
        content.fillOpacity = 0;
    else if (content.fillOpacity <= 0)
        content.fillOpacity = std::min(std::max(viewModel.brush.opacity.get(), 0.15), 1.0);
    ImageEditorEdit edit(viewModel);
    // The geometry stays; the write-back stores the flag and the fill.
    replaceCanvasPathSubpath(edit.document(), target->path.layerIndex, content, target->path.subpaths.front(), 0);
    // Without a selected anchor the selection goes to the start of the first subpath, even if
    // another subpath was selected; an existing anchor selection stays.
    if (!viewModel.readouts.selectedPathAnchorIndex.get() && !target->path.subpaths.front().empty()) {
        viewModel.readouts.selectedPathSubpathIndex = 0;
        viewModel.readouts.selectedPathAnchorIndex = qint64(0);
    }
    viewModel.readouts.selectedPathControlRole = ImageEditorPathControlRole::anchor;
    finishPathCommand(
        edit,
        wasClosed ? QStringLiteral("imageEditor.history.pathOpen") : QStringLiteral("imageEditor.history.pathClose"),
        wasClosed ? QStringLiteral("imageEditor.status.pathOpened") : QStringLiteral("imageEditor.status.pathClosed"));
}

void reverseSelectedPathSubpath(ImageEditorViewModel& viewModel)
{
    const auto target =
        subpathCommandTarget(viewModel, canReverseSelectedSubpath, "imageEditor.status.pathReverseNeedsTwo");
    if (!target)
        return;
    // Refers into the local target, not the document, so the old subpath can still be read after
    // the write-back.
    const ImageEditorSubpath& subpath = target->path.subpaths[target->subpath];
    const ImageEditorSubpath reversed = reversedSubpath(subpath);
    const auto anchor = viewModel.readouts.selectedPathAnchorIndex.get();
    ImageEditorEdit edit(viewModel);
    replaceCanvasPathSubpath(edit.document(), target->path.layerIndex, target->path.content, reversed,
                             qsizetype(target->subpath));
    const qint64 n = qint64(subpath.size());
    // Mirrors the index so that the same point stays selected: of 5 anchors, number 1 becomes 5 -
    // 1 - 1 = 3. An index outside the subpath is left alone.
    if (anchor && *anchor >= 0 && *anchor < n)
        viewModel.readouts.selectedPathAnchorIndex = n - 1 - *anchor;
    viewModel.readouts.selectedPathControlRole = ImageEditorPathControlRole::anchor;
    finishPathCommand(edit, QStringLiteral("imageEditor.history.pathReverse"),
                      QStringLiteral("imageEditor.status.pathReversed"));
}

void deleteSelectedPathSubpath(ImageEditorViewModel& viewModel)
{
    const auto target =
        subpathCommandTarget(viewModel, canDeleteSelectedSubpath, "imageEditor.status.pathSubpathDeleteKeepsOne");
    if (!target)
        return;
    const std::size_t s = target->subpath;
    std::vector<ImageEditorSubpath> subpaths = target->path.subpaths;
    subpaths.erase(subpaths.begin() + qsizetype(s));
    ImageEditorShapeContent content = target->path.content;
    std::vector<Operation> operations = normalizedPathComponentOperations(content);
    // Removes the entry at the same index as the subpath; otherwise each later subpath would take
    // on its predecessor's operation.
    operations.erase(operations.begin() + qsizetype(s));
    content.pathComponentOperations = std::move(operations);
    ImageEditorEdit edit(viewModel);
    storeCanvasPathSubpaths(edit.document(), target->path.layerIndex, content, subpaths);
    // Selects the subpath that moved into the gap, or the new last one. Deleting index 2 of 3
    // gives min(2, 1) = 1, deleting index 0 gives 0. The subtraction cannot wrap, because
    // canDeleteSelectedSubpath requires two subpaths and so one remains.
    const std::size_t selected = std::min(s, subpaths.size() - 1);
    selectAnchorZeroOf(viewModel, selected, subpaths[selected]);
    finishPathCommand(edit, QStringLiteral("imageEditor.history.pathSubpathDelete"),
                      QStringLiteral("imageEditor.status.pathSubpathDeleted"));
}

} // namespace nilt
