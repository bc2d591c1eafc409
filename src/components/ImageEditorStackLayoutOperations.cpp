/*
 * Changes the stack layout of the selected group, or the child layout of the selected layer, and
 * then recomputes the frames that depend on it. The setters hand a small lambda to one of two
 * shared helpers, which check the current document, work out the new value and leave early when
 * there is nothing to do. After that they open an edit, store the value, lay the stack out and
 * commit, so a refused change opens no edit. The layout pass collects the children's frames and
 * constraints, asks the engine for new frames, writes them back and descends into nested stacks.
 */
#include "components/ImageEditorStackLayoutOperations.h"

#include "components/ImageEditorStackLayoutQueries.h"
#include "document/ImageEditorDocument.h"
#include "document/ImageEditorTextContent.h"
#include "document/components/ImageEditorStackLayoutEngine.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "layers/masks/ImageEditorLayerMaskFollow.h"
#include "platform/L10n.h"
#include "platform/RectMath.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

namespace nilt {
namespace {

// Compared with the shift on each axis separately. With dx 0.0004 and dy 0 the subtree and masks
// stay put, though the child's own frame still takes the exact target.
constexpr double moveTolerance = 0.001;

void setLockedStatus(ImageEditorViewModel& viewModel) { setStatus(viewModel, "imageEditor.status.stackLayoutLocked"); }

// `alwaysRecords` is the reflow's: a step even when the layout stays.
void changeSelectedStackLayout(ImageEditorViewModel& viewModel,
                               const std::function<void(ImageEditorStackLayout&)>& change, bool alwaysRecords = false)
{
    const ImageEditorDocument& current = viewModel.document.get();
    if (!current.selectedLayerID)
        return;
    // Copied, as the layer is looked up again by this id in the edit's document.
    const QUuid id = *current.selectedLayerID;
    const auto group = std::ranges::find_if(
        current.layers, [&](const ImageEditorLayer& layer) { return layer.id == id && layer.isGroup(); });
    // A plain group or a non-group layer ends here without a status, unlike the child helper
    // below, which reports the locked status for an unsuitable selection.
    if (group == current.layers.end() || !group->stackLayout)
        return;
    // Before the comparison, so a locked stack says so even for its own value.
    if (!canRelayoutStack(current, id)) {
        setLockedStatus(viewModel);
        return;
    }
    ImageEditorStackLayout layout = *group->stackLayout;
    change(layout);
    // Normalising comes before the comparison, so an input that normalises to the stored layout
    // counts as no change and records no step.
    layout = layout.normalized();
    if (!alwaysRecords && layout == *group->stackLayout)
        return;
    ImageEditorEdit edit(viewModel);
    ImageEditorDocument& document = edit.document();
    document.layers.edit(*document.layers.indexOf(id)).stackLayout = layout;
    // The layout is passed along because the pass uses its argument for the top group and does not
    // read the stored one. It must be the same value as the one stored just above.
    relayoutStackLayouts(document, id, layout);
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.stackLayout")),
                L10n::string(QStringLiteral("imageEditor.status.stackLayoutApplied")));
}

// NaN, both infinities, zero and negatives all give 0, so positive infinity means no growth rather
// than the maximum.
double clampedGrow(double grow)
{
    if (!std::isfinite(grow) || grow <= 0)
        return 0;
    return std::min(grow, ImageEditorStackChildLayout::maximumGrow);
}

// `change` takes the current child layout and gives the one to store, or
// nothing when it stays.
void changeSelectedStackChild(
    ImageEditorViewModel& viewModel,
    const std::function<std::optional<ImageEditorStackChildLayout>(const ImageEditorStackChildLayout&)>& change)
{
    const ImageEditorDocument& current = viewModel.document.get();
    const std::optional<qsizetype> index = current.selectedLayerIndex();
    // No selection also ends in the locked status here, as do excluded layers, background layers
    // and layers outside a group.
    if (!index) {
        setLockedStatus(viewModel);
        return;
    }
    const ImageEditorLayer& selected = current.layers[std::size_t(*index)];
    if (selected.isStackLayoutExcluded || selected.isStackLayoutBackground || !selected.groupID) {
        setLockedStatus(viewModel);
        return;
    }
    const QUuid parentID = *selected.groupID;
    const auto parent = std::ranges::find(current.layers, parentID, &ImageEditorLayer::id);
    if (parent == current.layers.end() || !parent->stackLayout || !canRelayoutStack(current, parentID)) {
        setLockedStatus(viewModel);
        return;
    }
    const ImageEditorStackLayout parentLayout = *parent->stackLayout;
    // A child without a stored layout is treated as having the default one, so `change` need not
    // handle absence.
    const std::optional<ImageEditorStackChildLayout> next =
        change(selected.stackChildLayout.value_or(ImageEditorStackChildLayout{}));
    if (!next)
        return;
    ImageEditorEdit edit(viewModel);
    ImageEditorDocument& document = edit.document();
    // The index was found before the edit opened, so nothing between the two may reorder the
    // layers.
    ImageEditorLayer& layer = document.layers.edit(std::size_t(*index));
    // The exact comparison with 0 works because clampedGrow returns a literal 0 for whatever does
    // not grow.
    if (next->grow == 0 && !next->stretchesCrossAxis)
        layer.stackChildLayout.reset();
    else
        layer.stackChildLayout = *next;
    // The parent is laid out, not the child, since one child's grow or stretch can shift its
    // siblings as well.
    relayoutStackLayouts(document, parentID, parentLayout);
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.stackChildLayout")),
                L10n::string(QStringLiteral("imageEditor.status.stackChildLayoutApplied")));
}

// `visiting` holds the groups being laid out further up this call, so
// groups that name each other as parents (a damaged file) end the descent
// instead of recursing without end.
void relayout(ImageEditorDocument& document, const QUuid& groupID, const ImageEditorStackLayout& layout,
              std::set<QUuid>& visiting)
{
    const auto group = std::ranges::find(document.layers, groupID, &ImageEditorLayer::id);
    // The lookup runs first, so an unknown id never enters the set. A call that finds its id
    // already present returns without erasing it, because the entry belongs to the outer call.
    if (group == document.layers.end() || !visiting.insert(groupID).second)
        return;
    const std::size_t groupIndex = std::size_t(group - document.layers.begin());
    const std::vector<qsizetype> children = stackChildIndices(document, *group);
    // These four lists run parallel to `children`: entry k in each describes children[k], so every
    // pass of the loop must push exactly once to each.
    std::vector<QRectF> frames;
    std::vector<ImageEditorStackChildLayout> childLayouts;
    std::vector<std::optional<NiltFigmaSizeConstraints>> constraints;
    std::vector<std::optional<double>> baselines;
    for (qsizetype index : children) {
        const ImageEditorLayer& child = document.layers[std::size_t(index)];
        frames.push_back(RectMath::standardized(child.frame));
        childLayouts.push_back(child.stackChildLayout.value_or(ImageEditorStackChildLayout{}));
        constraints.push_back(child.niltFigma->niltFigmaSizeConstraints);
        baselines.push_back(stackBaseline(child));
    }
    const ImageEditorStackLayoutResult result =
        ImageEditorStackLayoutEngine::layout(frames, group->niltFigma->niltFigmaSizeConstraints, childLayouts,
                                             constraints, baselines, layout, RectMath::standardized(group->frame));

    document.layers.edit(groupIndex).frame = result.containerFrame;
    for (qsizetype index : stackBackgroundIndices(document, groupID))
        document.layers.edit(std::size_t(index)).frame = result.containerFrame;

    // The smaller count guards both lists, so a child without a result frame keeps its place.
    const std::size_t count = std::min(children.size(), result.itemFrames.size());
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t childIndex = std::size_t(children[k]);
        const QRectF target = result.itemFrames[k];
        // Read from the document now rather than from `frames`, so the shift is measured from
        // where the child currently stands.
        const QRectF current = RectMath::standardized(document.layers[childIndex].frame);
        const double dx = target.left() - current.left();
        const double dy = target.top() - current.top();
        // One axis over the tolerance is enough, and then both shifts are applied. A child going
        // from left 10 to left 34 gives dx 24, so a descendant at 15 lands at 39.
        if (std::abs(dx) >= moveTolerance || std::abs(dy) >= moveTolerance) {
            const std::set<QUuid> subtree = subtreeLayerIDs(document, document.layers[childIndex]);
            for (const std::size_t moved : document.layers.indicesOf(subtree)) {
                ImageEditorLayer& layer = document.layers.edit(moved);
                // Taken before the translate, because the unlinked masks are adjusted against the
                // old frame.
                const QRectF before = RectMath::standardized(layer.frame);
                layer.frame.translate(dx, dy);
                moveLinkedGroupMasks(layer, dx, dy);
                keepUnlinkedMasksInPlace(layer, dx, dy, before);
            }
        }
        ImageEditorLayer& child = document.layers.edit(childIndex);
        // The translate above moves without resizing, so the size comes from this assignment. It
        // must precede the nested call, which reads this frame as its container.
        child.frame = target;
        if (child.stackLayout && canRelayoutStack(document, child.id)) {
            // A copy, since the nested call takes the layout by reference while it edits layers,
            // this child among them. That call also writes its own container frame over `target`,
            // and the siblings at this level are not placed again for it.
            const ImageEditorStackLayout nested = *child.stackLayout;
            relayout(document, child.id, nested, visiting);
        }
    }
    // Removed on the way out, so the set holds the current path and not every group seen so far.
    visiting.erase(groupID);
}

} // namespace

void setStackLayoutAxis(ImageEditorViewModel& viewModel, ImageEditorStackAxis axis)
{
    changeSelectedStackLayout(viewModel, [&](ImageEditorStackLayout& layout) { layout.axis = axis; });
}

void setStackLayoutSpacing(ImageEditorViewModel& viewModel, double spacing)
{
    // The raw number is stored in the working copy and normalised by the helper, so the numeric
    // setters need no range checks of their own.
    changeSelectedStackLayout(viewModel, [&](ImageEditorStackLayout& layout) { layout.spacing = spacing; });
}

void setStackLayoutPaddingTop(ImageEditorViewModel& viewModel, double padding)
{
    changeSelectedStackLayout(viewModel, [&](ImageEditorStackLayout& layout) { layout.paddingTop = padding; });
}

void setStackLayoutPaddingRight(ImageEditorViewModel& viewModel, double padding)
{
    changeSelectedStackLayout(viewModel, [&](ImageEditorStackLayout& layout) { layout.paddingRight = padding; });
}

void setStackLayoutPaddingBottom(ImageEditorViewModel& viewModel, double padding)
{
    changeSelectedStackLayout(viewModel, [&](ImageEditorStackLayout& layout) { layout.paddingBottom = padding; });
}

void setStackLayoutPaddingLeft(ImageEditorViewModel& viewModel, double padding)
{
    changeSelectedStackLayout(viewModel, [&](ImageEditorStackLayout& layout) { layout.paddingLeft = padding; });
}

void setStackLayoutPrimaryAlignment(ImageEditorViewModel& viewModel, ImageEditorStackPrimaryAlignment alignment)
{
    changeSelectedStackLayout(viewModel, [&](ImageEditorStackLayout& layout) { layout.primaryAlignment = alignment; });
}

void setStackLayoutCrossAlignment(ImageEditorViewModel& viewModel, ImageEditorStackCrossAlignment alignment)
{
    changeSelectedStackLayout(viewModel, [&](ImageEditorStackLayout& layout) { layout.crossAlignment = alignment; });
}

void setStackLayoutPrimarySizingMode(ImageEditorViewModel& viewModel, ImageEditorStackSizingMode mode)
{
    changeSelectedStackLayout(viewModel, [&](ImageEditorStackLayout& layout) { layout.primarySizingMode = mode; });
}

void setStackLayoutCrossSizingMode(ImageEditorViewModel& viewModel, ImageEditorStackSizingMode mode)
{
    changeSelectedStackLayout(viewModel, [&](ImageEditorStackLayout& layout) { layout.crossSizingMode = mode; });
}

void setStackLayoutWrapMode(ImageEditorViewModel& viewModel, ImageEditorStackWrapMode mode)
{
    changeSelectedStackLayout(viewModel, [&](ImageEditorStackLayout& layout) { layout.wrapMode = mode; });
}

void setStackLayoutCounterSpacing(ImageEditorViewModel& viewModel, double spacing)
{
    changeSelectedStackLayout(viewModel, [&](ImageEditorStackLayout& layout) { layout.counterSpacing = spacing; });
}

void setStackLayoutCrossTrackAlignment(ImageEditorViewModel& viewModel, ImageEditorStackCrossTrackAlignment alignment)
{
    changeSelectedStackLayout(viewModel,
                              [&](ImageEditorStackLayout& layout) { layout.crossTrackAlignment = alignment; });
}

void reflowStackLayout(ImageEditorViewModel& viewModel)
{
    // The empty change with `true` skips the equality check but not the lock check. The layout is
    // still normalised and stored.
    changeSelectedStackLayout(
        viewModel, [](ImageEditorStackLayout&) {}, true);
}

void setStackChildPrimarySizing(ImageEditorViewModel& viewModel, ImageEditorStackChildSizingMode mode)
{
    changeSelectedStackChild(
        viewModel, [&](const ImageEditorStackChildLayout& current) -> std::optional<ImageEditorStackChildLayout> {
            // Fixed gives 0. Fill raises a grow of 0.4 to 1 and keeps one of 2.5, before
            // clampedGrow applies the maximum.
            double grow = 0;
            if (mode == ImageEditorStackChildSizingMode::fill)
                grow = current.grow > 1 ? current.grow : 1;
            grow = clampedGrow(grow);
            if (grow == current.grow)
                return std::nullopt;
            // The stretch flag is carried over, so the two sizing setters do not undo each other.
            return ImageEditorStackChildLayout{grow, current.stretchesCrossAxis};
        });
}

void setStackChildCrossSizing(ImageEditorViewModel& viewModel, ImageEditorStackChildSizingMode mode)
{
    changeSelectedStackChild(
        viewModel, [&](const ImageEditorStackChildLayout& current) -> std::optional<ImageEditorStackChildLayout> {
            const bool stretches = mode == ImageEditorStackChildSizingMode::fill;
            // The stored grow is clamped here too, so a stored -1 becomes 0 and counts as a change
            // even when the stretch flag stays the same.
            const double grow = clampedGrow(current.grow);
            if (grow == current.grow && stretches == current.stretchesCrossAxis)
                return std::nullopt;
            return ImageEditorStackChildLayout{grow, stretches};
        });
}

void relayoutStackLayouts(ImageEditorDocument& document, const QUuid& groupID, const ImageEditorStackLayout& layout)
{
    // A fresh set for each outer call, so one layout pass never blocks a later one.
    std::set<QUuid> visiting;
    relayout(document, groupID, layout, visiting);
}

std::optional<double> stackBaseline(const ImageEditorLayer& layer)
{
    const std::optional<ImageEditorTextContent> text = layer.textContent();
    if (!text)
        return std::nullopt;
    // At least 1, so an empty image cannot cause a division by zero below.
    const double imageHeight = std::max(double(layer.image.pixelSize().height()), 1.0);
    const double ascent = text->point.y() + QFontMetricsF(text->font()).ascent();
    // Kept within the image, so the result lies between 0 and the frame height.
    const double baseline = ascent > 0 ? std::min(ascent, imageHeight) : 0.0;
    // With an image 200 high, a frame 100 high, a text y of 10 and an ascent of 30, the baseline
    // is 40 in the image and 100 * 40 / 200 = 20 in the frame. A negative frame height gives 0.
    return std::max(layer.frame.height(), 0.0) * baseline / imageHeight;
}

} // namespace nilt
