/*
 * Steps the anchor and subpath selection held in the view model's readouts, wrapping at both ends.
 * Anchor steps flatten the subpaths into one list, look up the current selection there and write
 * back its neighbour; subpath steps move the subpath index and land on anchor 0. Both put the
 * control role back to the anchor. The next and previous commands first try to cancel a running
 * anchor drag, and a cancelled drag uses up the step.
 */
#include "vector/ImageEditorPathStepping.h"

#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorLayerSelection.h"
#include "editor/vector/ImageEditorPathAnchorMove.h"
#include "platform/L10n.h"
#include "vector/ImageEditorSelectedPath.h"

namespace nilt {
namespace {

ImageEditorPathAnchorList anchorList(const ImageEditorViewModel& viewModel)
{
    ImageEditorPathAnchorList list;
    const ImageEditorDocument& document = viewModel.document.get();
    const auto layer = document.selectedLayer();
    const ImageEditorShapeContent* content = layer ? pathShapeContent(*layer) : nullptr;
    if (!content)
        return list;
    const auto subpaths = content->allSubpaths();
    // An empty subpath adds no pair, so anchor steps pass over it.
    for (qsizetype s = 0; s < qsizetype(subpaths.size()); ++s)
        for (qsizetype a = 0; a < qsizetype(subpaths[std::size_t(s)].size()); ++a)
            list.emplace_back(s, a);
    return list;
}

void stepAnchor(ImageEditorViewModel& viewModel, bool forward)
{
    if (cancelPathAnchorMove(viewModel))
        return;
    const ImageEditorPathAnchorList list = anchorList(viewModel);
    if (list.empty())
        return;
    const qsizetype n = qsizetype(list.size());
    const auto position = selectedPathAnchorListPosition(viewModel, list);
    // The defaults make a missing selection enter at the right end. With 3 anchors and none
    // selected, forward gives (-1 + 1) % 3 = 0 and backward (0 - 1 + 3) % 3 = 2. Adding n keeps
    // the backward step from going negative.
    const qsizetype chosen = forward ? (position.value_or(-1) + 1) % n : (position.value_or(0) - 1 + n) % n;
    const auto [subpath, anchor] = list[std::size_t(chosen)];
    viewModel.readouts.selectedPathSubpathIndex = qint64(subpath);
    viewModel.readouts.selectedPathAnchorIndex = qint64(anchor);
    viewModel.readouts.selectedPathControlRole = ImageEditorPathControlRole::anchor;
}

} // namespace

std::optional<qsizetype> selectedPathAnchorListPosition(const ImageEditorViewModel& viewModel,
                                                        const ImageEditorPathAnchorList& list)
{
    const auto anchor = viewModel.readouts.selectedPathAnchorIndex.get();
    if (!anchor)
        return std::nullopt;
    const qint64 subpath = viewModel.readouts.selectedPathSubpathIndex.get();
    // A selection left over from another path may match no pair; stepAnchor then treats it like no
    // selection.
    for (qsizetype i = 0; i < qsizetype(list.size()); ++i)
        if (list[std::size_t(i)].first == subpath && list[std::size_t(i)].second == *anchor)
            return i;
    return std::nullopt;
}

void selectNextPathAnchor(ImageEditorViewModel& viewModel) { stepAnchor(viewModel, true); }

void selectPreviousPathAnchor(ImageEditorViewModel& viewModel) { stepAnchor(viewModel, false); }

bool canCyclePathSubpaths(const ImageEditorViewModel& viewModel)
{
    const auto path = singleSelectedPathLayer(viewModel);
    return path && path->subpaths.size() > 1;
}

void selectNextPathSubpath(ImageEditorViewModel& viewModel)
{
    if (!cancelPathAnchorMove(viewModel))
        selectPathSubpathByOffset(viewModel, 1);
}

void selectPreviousPathSubpath(ImageEditorViewModel& viewModel)
{
    if (!cancelPathAnchorMove(viewModel))
        selectPathSubpathByOffset(viewModel, -1);
}

// Leaves a running drag alone; the next and previous commands cancel it before they call this.
void selectPathSubpathByOffset(ImageEditorViewModel& viewModel, int offset)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const auto layer = document.selectedLayer();
    const ImageEditorShapeContent* content = layer ? pathShapeContent(*layer) : nullptr;
    if (!content)
        return;
    const auto subpaths = content->allSubpaths();
    const qint64 n = qint64(subpaths.size());
    if (n < 2)
        return;
    const qint64 selected = viewModel.readouts.selectedPathSubpathIndex.get();
    // An index out of range counts as 0, so offset 1 then leads to subpath 1. With n = 3, current
    // 0 and offset -7, the result is ((0 - 1) + 3) % 3 = 2.
    const qint64 current = selected >= 0 && selected < n ? selected : 0;
    // Offsets of any size wrap; the first modulo keeps a large negative one
    // from going below zero.
    const qint64 chosen = ((current + offset % n) + n) % n;
    viewModel.readouts.selectedPathSubpathIndex = chosen;
    // An empty subpath can be chosen here, but it has no anchor 0 to select.
    viewModel.readouts.selectedPathAnchorIndex =
        subpaths[std::size_t(chosen)].empty() ? std::nullopt : std::optional<qint64>(0);
    viewModel.readouts.selectedPathControlRole = ImageEditorPathControlRole::anchor;
    setStatusText(viewModel, L10n::format(QStringLiteral("imageEditor.status.pathSubpathSelected"), chosen + 1, n));
}

} // namespace nilt
