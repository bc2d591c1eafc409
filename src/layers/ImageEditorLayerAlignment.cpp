/*
 * Computes new frames for sets of layers and writes them to the document as one undoable edit. A
 * command resolves ids to movable stack indices, finds a reference or spacing, builds a plan of
 * frames and hands it to applyFramePlan, the one place here that writes layers. The context menu's
 * checks build the same plan without writing it; the selection's checks only count targets and
 * look for a reference. Plans hold stack indices, so they stand only for the document state they
 * were made from. Context commands settle the selection first, then run the selection's command.
 */
#include "layers/ImageEditorLayerAlignment.h"

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorRetainedDocument.h"
#include "document/layers/ImageEditorLayerLookup.h"
#include "editor/ImageEditorDocumentRevision.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorSelectedLayerIndices.h"
#include "editor/layers/ImageEditorTransformContentFrameCache.h"
#include "editor/layers/ImageEditorTransformTargets.h"
#include "layers/ImageEditorLayerFlipFit.h"
#include "layers/ImageEditorLayerHierarchyCommands.h"
#include "platform/L10n.h"
#include "platform/RectMath.h"

#include <algorithm>
#include <cmath>

namespace nilt {
namespace {

using Alignment = ImageEditorLayerAlignment;
using Distribution = ImageEditorLayerDistribution;
using Spacing = ImageEditorLayerSpacingDistribution;

// Needs a non-empty name, since the first character is rewritten in place; the enum case names
// passed here all have one. "horizontalCenter" becomes "HorizontalCenter".
QString capitalised(QString name)
{
    name[0] = name[0].toUpper();
    return name;
}

// "horizontalCenter" -> "horizontal-center".
QString hyphenated(const QString& name)
{
    QString result;
    for (const QChar c : name) {
        if (c.isUpper())
            result += QLatin1Char('-') + c.toLower();
        else
            result += c;
    }
    return result;
}

// The movable targets of a set of ids, and whether a position lock is what
// emptied them (rather than there being nothing to move).
struct Targets {
    std::vector<qsizetype> indices;
    bool blockedByLock = false;
};

// The address of `ids`, not its contents, picks the path: only the document's own set, passed by
// reference, reaches the kept targets. A copy holding the same ids takes the general search below.
Targets targetsOf(const ImageEditorViewModel& viewModel, const std::set<QUuid>& ids)
{
    // The selection's targets are kept for the document state, which the
    // menus and tool options read before the command runs: worked out again,
    // they cost an align of half a long stack a search of every selected id
    // and a walk of their closure.
    if (&ids == &viewModel.document.get().selectedLayerIDs) {
        Targets targets{selectedMovableTargetIndices(viewModel), false};
        // A lock is to blame only when there are targets before the lock is considered and none
        // after it. With no targets either way the flag stays false, and the caller's own message
        // is shown.
        targets.blockedByLock = targets.indices.empty() && !selectedTransformTargetIndices(viewModel).empty();
        return targets;
    }
    Targets targets{movableLayerIndices(viewModel, ids), false};
    targets.blockedByLock = targets.indices.empty() && !transformTargetLayerIndices(viewModel, ids).empty();
    return targets;
}

// Reports why too few targets can be placed; `tooFewKey` when no lock is
// to blame.
void reportTooFew(ImageEditorViewModel& viewModel, const Targets& targets, const char* tooFewKey)
{
    setStatus(viewModel, targets.blockedByLock ? "imageEditor.status.layerLocked" : tooFewKey);
}

// Plans are built from standardized frames because plannedFramesWouldChange compares against the
// same form; a layer that stays put then compares equal, however its frame is stored.
QRectF frameAt(const ImageEditorViewModel& viewModel, qsizetype index)
{
    return RectMath::standardized(viewModel.document.get().layers[size_t(index)].frame);
}

// The frame `alignment` gives a layer of frame `f` against the reference.
QRectF alignedFrame(const QRectF& f, const QRectF& r, Alignment alignment)
{
    // Only one coordinate changes, and the size never does. With a reference at x 100, width 200,
    // and a layer 50 wide, left gives x 100, horizontalCenter gives 200 - 25 = 175, and right
    // gives 300 - 50 = 250.
    double x = f.x(), y = f.y();
    switch (alignment) {
    case Alignment::left:
        x = r.left();
        break;
    case Alignment::horizontalCenter:
        x = r.center().x() - f.width() * 0.5;
        break;
    case Alignment::right:
        x = r.x() + r.width() - f.width();
        break;
    case Alignment::top:
        y = r.top();
        break;
    case Alignment::verticalCenter:
        y = r.center().y() - f.height() * 0.5;
        break;
    case Alignment::bottom:
        y = r.y() + r.height() - f.height();
        break;
    }
    return QRectF(x, y, f.width(), f.height());
}

// Builds the plan without touching the document, so the menu check and the command can share it.
// Each index must be valid in the live stack.
ImageEditorLayerFramePlan alignmentPlan(const ImageEditorViewModel& viewModel, const std::vector<qsizetype>& targets,
                                        const QRectF& reference, Alignment alignment)
{
    // In the targets' order, each with its place: put in the ids' order,
    // the plan for thousands of layers cost a sort of them, and its writes a
    // search of each.
    const ImageEditorDocumentLayers& layers = viewModel.document.get().layers;
    ImageEditorLayerFramePlan plan;
    plan.reserve(targets.size());
    for (const qsizetype index : targets)
        plan.push_back(
            {size_t(index), layers[size_t(index)].id, alignedFrame(frameAt(viewModel, index), reference, alignment)});
    return plan;
}

// One bad frame rejects the whole plan, so a command never places some layers and leaves out
// others. An empty plan counts as finite.
bool isFinitePlan(const ImageEditorLayerFramePlan& plan)
{
    return std::ranges::all_of(plan,
                               [](const ImageEditorPlannedFrame& entry) { return RectMath::isFinite(entry.frame); });
}

// Writes the planned frames as one undo step with one history entry; false
// (and nothing recorded) when nothing would move or a frame is not finite.
bool applyFramePlan(ImageEditorViewModel& viewModel, const ImageEditorLayerFramePlan& plan, const QString& historyTitle)
{
    // This has to come before the change check: a NaN compares unequal to everything, so a plan
    // holding one would pass there as a real move.
    if (!isFinitePlan(plan)) {
        setStatus(viewModel, "imageEditor.status.operationFailed");
        return false;
    }
    // The plan names each layer's place in the live stack it was made from,
    // for the check and the writes both: found again by id, the thousands
    // of an align of half a long stack each cost a reach for the id table.
    // The edit's copy holds the same layers in the same places.
    if (!plannedFramesWouldChange(viewModel, plan)) {
        // An empty plan ends here too, as nothing in it differs from the stack.
        setStatus(viewModel, "imageEditor.status.layersAlreadyInPlace");
        return false;
    }
    // Taken before the edit is opened, because opening it can finish a live edit that writes to
    // the document. Read any later, the stamp would already include those writes and the
    // comparison below would miss them. Both refusals above return before this point, so a refused
    // plan opens no edit.
    const std::uint64_t planned = documentStamp(viewModel).writes;
    ImageEditorEdit edit(viewModel);
    ImageEditorDocumentLayers& layers = edit.document().layers;
    // The pointers refer to frames inside `plan`, which must neither change nor go away until the
    // loop below has used them.
    std::vector<std::pair<std::size_t, const QRectF*>> writes;
    writes.reserve(plan.size());
    // A live edit the step finished may have written the layers since.
    if (documentStamp(viewModel).writes != planned) {
        // The planned indices may now point at other layers, so each one is looked up again by id.
        // A layer that is no longer in the stack is skipped.
        for (const ImageEditorPlannedFrame& entry : plan) {
            if (const std::optional<std::size_t> index = layers.indexOf(entry.id))
                writes.emplace_back(*index, &entry.frame);
        }
    } else {
        for (const ImageEditorPlannedFrame& entry : plan)
            writes.emplace_back(entry.index, &entry.frame);
    }
    // Placed, not edited: the history keeps the rest of each record as it
    // retained it, where a copy of every field of thousands of layers cost
    // the step more than the writes.
    std::vector<std::size_t> written;
    written.reserve(writes.size());
    for (const auto& [index, frame] : writes) {
        // The layer's current visibility is passed back in, so placing it changes its frame and
        // not whether it shows.
        placeLayer(layers, index, *frame, layers[index].isVisible);
        written.push_back(index);
    }
    // Every other layer is the record it was: the canvas reads what changed
    // off the layers placed alone, not off every layer between the first
    // and the last of them.
    if (!std::ranges::is_sorted(written))
        std::ranges::sort(written);
    // Set before the commit, since it describes the next mutation of the document. The indices are
    // sorted by now; the plan's order may differ, as a distribute lists layers by position rather
    // than by stack place.
    viewModel.nextDocumentMutationWritesLayersAt = std::move(written);
    edit.commit(historyTitle);
    return true;
}

// The coordinate that is spaced evenly, and the one the layers are sorted by. distributedFrame is
// its inverse: a frame it places at t gives t back here, apart from rounding. A case changed in
// one must be changed in the other.
double distributionKey(const QRectF& f, Distribution distribution)
{
    switch (distribution) {
    case Distribution::left:
        return f.left();
    case Distribution::horizontalCenter:
        return f.center().x();
    case Distribution::right:
        return f.x() + f.width();
    case Distribution::top:
        return f.top();
    case Distribution::verticalCenter:
        return f.center().y();
    case Distribution::bottom:
        return f.y() + f.height();
    }
    // Reached only by a value outside the enum, as every case above returns.
    return 0;
}

// Moves a frame so that its chosen edge or centre falls on t, keeping its size and its other
// coordinate. For t 50 and a layer 20 wide, left gives x 50, horizontalCenter 40 and right 30.
QRectF distributedFrame(const QRectF& f, double t, Distribution distribution)
{
    double x = f.x(), y = f.y();
    switch (distribution) {
    case Distribution::left:
        x = t;
        break;
    case Distribution::horizontalCenter:
        x = t - f.width() * 0.5;
        break;
    case Distribution::right:
        x = t - f.width();
        break;
    case Distribution::top:
        y = t;
        break;
    case Distribution::verticalCenter:
        y = t - f.height() * 0.5;
        break;
    case Distribution::bottom:
        y = t - f.height();
        break;
    }
    return QRectF(x, y, f.width(), f.height());
}

// Gives the rectangle to align against, or nothing when the targets have no visible content or
// there is no pixel selection to fit. The canvas always has one, starting at the document's
// origin.
std::optional<QRectF> referenceFor(const ImageEditorViewModel& viewModel, ImageEditorMoveAlignmentTarget target,
                                   const std::vector<qsizetype>& targets, const std::set<QUuid>& ids)
{
    switch (target) {
    case ImageEditorMoveAlignmentTarget::selectedLayers:
        return unionContentFrame(viewModel, targets, ids);
    case ImageEditorMoveAlignmentTarget::canvas:
        return QRectF(QPointF(0, 0), viewModel.document.get().canvasSize);
    case ImageEditorMoveAlignmentTarget::pixelSelection:
        return selectionFitRect(viewModel);
    }
    return std::nullopt;
}

// Answers whether the command would really move something, not just whether enough layers are
// there: it builds the plan the command would build and compares it with the stack.
bool canContextAlign(const ImageEditorViewModel& viewModel, const QUuid& layerID, Alignment alignment,
                     ImageEditorMoveAlignmentTarget target)
{
    const std::set<QUuid> ids = contextActionLayerIDs(viewModel, layerID);
    const std::vector<qsizetype> targets = movableLayerIndices(viewModel, ids);
    // Layers aligned to each other need a second one to line up with; against the canvas or the
    // pixel selection a single layer is enough.
    const size_t minimum = target == ImageEditorMoveAlignmentTarget::selectedLayers ? 2 : 1;
    if (targets.size() < minimum)
        return false;
    // The ids go along with the targets because a group named among them changes how layers
    // without visible pixels are measured.
    const std::optional<QRectF> reference = referenceFor(viewModel, target, targets, ids);
    // A reference that is not finite could put a NaN into the plan, which the comparison below
    // would take for a move and so enable the menu entry.
    if (!reference || !RectMath::isFinite(*reference))
        return false;
    return plannedFramesWouldChange(viewModel, alignmentPlan(viewModel, targets, *reference, alignment));
}

} // namespace

QString symbolName(Alignment alignment)
{
    switch (alignment) {
    case Alignment::left:
        return QStringLiteral("align.horizontal.left");
    case Alignment::horizontalCenter:
        return QStringLiteral("align.horizontal.center");
    case Alignment::right:
        return QStringLiteral("align.horizontal.right");
    case Alignment::top:
        return QStringLiteral("align.vertical.top");
    case Alignment::verticalCenter:
        return QStringLiteral("align.vertical.center");
    case Alignment::bottom:
        return QStringLiteral("align.vertical.bottom");
    }
    return {};
}

// The target word keeps the three sets of titles apart: left gives
// "imageEditor.action.layerAlignLeft" for the selected layers,
// "imageEditor.action.layerAlignCanvasLeft" for the canvas and
// "imageEditor.action.layerAlignSelectionLeft" for the pixel selection.
QString titleKey(Alignment alignment, ImageEditorMoveAlignmentTarget target)
{
    const char* word = target == ImageEditorMoveAlignmentTarget::canvas           ? "layerAlignCanvas"
                       : target == ImageEditorMoveAlignmentTarget::pixelSelection ? "layerAlignSelection"
                                                                                  : "layerAlign";
    return QStringLiteral("imageEditor.action.") + QLatin1String(word) + capitalised(toString(alignment));
}

// The target is not part of the identifier, so one alignment has the same identifier whichever
// target is current: "image-editor-move-align-horizontal-center", for example.
QString accessibilityIdentifier(Alignment alignment)
{
    return QStringLiteral("image-editor-move-align-") + identifierSuffix(alignment);
}

QString identifierSuffix(Alignment alignment) { return hyphenated(toString(alignment)); }

QString symbolName(Distribution distribution)
{
    switch (distribution) {
    case Distribution::left:
        return QStringLiteral("distribute.horizontal.left");
    case Distribution::horizontalCenter:
        return QStringLiteral("arrow.left.and.right");
    case Distribution::right:
        return QStringLiteral("distribute.horizontal.right");
    case Distribution::top:
        return QStringLiteral("distribute.vertical.top");
    case Distribution::verticalCenter:
        return QStringLiteral("arrow.up.and.down");
    case Distribution::bottom:
        return QStringLiteral("distribute.vertical.bottom");
    }
    return {};
}

// Built from the case name, so renaming a case changes the key that is looked up: verticalCenter
// gives "imageEditor.action.layerDistributeVerticalCenter".
QString titleKey(Distribution distribution)
{
    return QStringLiteral("imageEditor.action.layerDistribute") + capitalised(toString(distribution));
}

// Unlike the alignment identifiers, this keeps the case name as it is written:
// "image-editor-move-distribute-horizontalCenter", with no hyphen inside the name.
QString accessibilityIdentifier(Distribution distribution)
{
    return QStringLiteral("image-editor-move-distribute-") + toString(distribution);
}

QString symbolName(Spacing distribution)
{
    return distribution == Spacing::horizontal ? QStringLiteral("rectangle.split.3x1")
                                               : QStringLiteral("rectangle.split.1x3");
}

QString titleKey(Spacing distribution)
{
    return distribution == Spacing::horizontal ? QStringLiteral("imageEditor.action.layerDistributeHorizontalSpacing")
                                               : QStringLiteral("imageEditor.action.layerDistributeVerticalSpacing");
}

// The "-spacing" ending sets these apart from the edge and centre distributes, which share the
// prefix: "image-editor-move-distribute-horizontal-spacing".
QString accessibilityIdentifier(Spacing distribution)
{
    return QStringLiteral("image-editor-move-distribute-") + toString(distribution) + QStringLiteral("-spacing");
}

std::vector<qsizetype> movableLayerIndices(const ImageEditorViewModel& viewModel, const std::set<QUuid>& ids)
{
    return movableTransformTargetIndices(viewModel, ids);
}

std::vector<qsizetype> selectedMovableLayerIndices(const ImageEditorViewModel& viewModel)
{
    return selectedMovableTargetIndices(viewModel);
}

// Joins the targets' content boxes in document coordinates, and gives nothing when no target
// contributes one. As in targetsOf, passing the document's own selection set by reference saves a
// lookup; a copy gives its places by searching the stack.
std::optional<QRectF> unionContentFrame(const ImageEditorViewModel& viewModel, const std::vector<qsizetype>& targets,
                                        const std::set<QUuid>& ids)
{
    const ImageEditorDocument& document = viewModel.document.get();
    // The selection's places are kept for the document state.
    const std::shared_ptr<const std::vector<std::size_t>> named =
        &ids == &document.selectedLayerIDs
            ? keptSelectedLayerIndices(viewModel)
            : std::make_shared<const std::vector<std::size_t>>(document.layers.indicesOf(ids));
    // Looked for among the named layers, not the targets, since targets leave groups out. One
    // named group is enough to make every target without visible pixels count by its frame.
    const bool namesGroup = std::ranges::any_of(*named, [&](std::size_t i) { return document.layers[i].isGroup(); });
    // The boxes the transform controls measured of the same bitmaps, which
    // the menus read before this runs: scanned again, each target's pixels
    // cost an align as much as the first look at them.
    ImageEditorTransformContentFrameCache& measured = ImageEditorTransformContentFrameCache::of(viewModel);
    std::optional<QRectF> result;
    // The order of the tests matters. Text counts by its frame before its pixels are considered,
    // visible pixels win over the frame for other layers, and the frame is the fallback only for
    // the kinds listed last. A layer that fails all three adds nothing to the union.
    for (const qsizetype index : targets) {
        const ImageEditorLayer& layer = document.layers[size_t(index)];
        const QRectF frame = RectMath::standardized(layer.frame);
        std::optional<QRectF> content;
        if (layer.isTextLayer()) {
            content = frame;
        } else if (const std::optional<QRect> pixels = measured.visiblePixelRectAt(document.layers, size_t(index))) {
            // Pixel boxes are in bitmap units and are scaled to the size the layer is shown at. A
            // bitmap 100 wide in a frame at x 10, width 200, has a scale of 2, so pixels from 5
            // with width 20 become content at x 20, width 40.
            const double sx = frame.width() / layer.image.bitmap.width();
            const double sy = frame.height() / layer.image.bitmap.height();
            content = QRectF(frame.x() + pixels->x() * sx, frame.y() + pixels->y() * sy, pixels->width() * sx,
                             pixels->height() * sy);
        } else if (namesGroup || layer.isSolidColorFillLayer() || layer.isPatternFillLayer()
                   || layer.isGradientFillLayer() || layer.isShapeLayer() || layer.isSmartObjectLayer()) {
            content = frame;
        }
        // The first box starts the union as it is. Starting from an empty rectangle instead could
        // pull the document's origin into the result.
        if (content)
            result = result ? RectMath::united(*result, *content) : *content;
    }
    return result;
}

// Spaces the chosen coordinate evenly between the two outermost layers, which stay where they are
// and are left out of the plan. Fewer than three targets leave nothing in between, and that is the
// only case without a plan.
std::optional<ImageEditorLayerFramePlan> distributionFrames(const ImageEditorViewModel& viewModel,
                                                            const std::vector<qsizetype>& targets,
                                                            Distribution distribution)
{
    if (targets.size() < 3)
        return std::nullopt;
    std::vector<qsizetype> sorted = targets;
    // Position decides the order, not the place in the stack. The sort is stable, so layers at the
    // same coordinate keep the order of `targets` and the same input gives the same plan each
    // time.
    std::ranges::stable_sort(sorted, [&](qsizetype a, qsizetype b) {
        return distributionKey(frameAt(viewModel, a), distribution)
               < distributionKey(frameAt(viewModel, b), distribution);
    });
    const size_t n = sorted.size();
    const double start = distributionKey(frameAt(viewModel, sorted.front()), distribution);
    const double end = distributionKey(frameAt(viewModel, sorted.back()), distribution);
    // At least three targets were required above, so the divisor is 2 or more. Left edges at 0, 10
    // and 100 give a step of 50, and the middle layer moves from 10 to 50.
    const double step = (end - start) / double(n - 1);
    ImageEditorLayerFramePlan plan;
    plan.reserve(n - 2);
    // Written as k + 1 < n to stop before the last layer. Each place is worked out from `start`,
    // not from the layer before, so rounding does not build up along the row.
    for (size_t k = 1; k + 1 < n; ++k) {
        plan.push_back({size_t(sorted[k]), viewModel.document.get().layers[size_t(sorted[k])].id,
                        distributedFrame(frameAt(viewModel, sorted[k]), start + double(k) * step, distribution)});
    }
    return plan;
}

// Makes the gaps between neighbours equal, where distributionFrames makes a coordinate's steps
// equal; the two differ as soon as the sizes do. Gives nothing for fewer than three targets or
// when no target has visible content.
std::optional<ImageEditorLayerFramePlan> spacingDistributionFrames(const ImageEditorViewModel& viewModel,
                                                                   const std::vector<qsizetype>& targets,
                                                                   const std::set<QUuid>& ids, Spacing distribution)
{
    if (targets.size() < 3)
        return std::nullopt;
    const bool horizontal = distribution == Spacing::horizontal;
    const auto minOf = [&](qsizetype i) {
        return horizontal ? frameAt(viewModel, i).left() : frameAt(viewModel, i).top();
    };
    const auto sizeOf = [&](qsizetype i) {
        return horizontal ? frameAt(viewModel, i).width() : frameAt(viewModel, i).height();
    };
    // Ordered by the left or top edge, whatever the sizes, with ties kept in the order of
    // `targets`.
    std::vector<qsizetype> sorted = targets;
    std::ranges::stable_sort(sorted, [&](qsizetype a, qsizetype b) { return minOf(a) < minOf(b); });
    const std::optional<QRectF> bounds = unionContentFrame(viewModel, targets, ids);
    if (!bounds)
        return std::nullopt;
    double total = 0;
    for (const qsizetype i : sorted)
        total += sizeOf(i);
    const size_t n = sorted.size();
    const double span = horizontal ? bounds->width() : bounds->height();
    // With content filling its frames, layers at x 0, 30 and 200, of widths 20, 40 and 100, span
    // 300 and total 160, so each gap is 140 / 2 = 70. Layers that take up more than the span give
    // a negative gap and so overlap by equal amounts.
    const double gap = (span - total) / double(n - 1);
    double cursor = minOf(sorted.front());
    ImageEditorLayerFramePlan plan;
    // The loop visits the first and last layers too, but only to carry the cursor along; neither
    // enters the plan. In the example above the cursor goes from 0 to 90, where the second layer
    // is placed, and then to 200, where the third already is.
    for (size_t k = 0; k < n; ++k) {
        if (k > 0 && k + 1 < n) {
            QRectF f = frameAt(viewModel, sorted[k]);
            if (horizontal)
                f.moveLeft(cursor);
            else
                f.moveTop(cursor);
            plan.push_back({size_t(sorted[k]), viewModel.document.get().layers[size_t(sorted[k])].id, f});
        }
        cursor += sizeOf(sorted[k]) + gap;
    }
    return plan;
}

// Looks layers up by index, so the plan must come from the stack as it is now. An empty plan
// changes nothing and gives false.
bool plannedFramesWouldChange(const ImageEditorViewModel& viewModel, const ImageEditorLayerFramePlan& plan)
{
    const ImageEditorDocumentLayers& layers = viewModel.document.get().layers;
    return std::ranges::any_of(plan, [&](const ImageEditorPlannedFrame& entry) {
        const QRectF& p = entry.frame;
        const QRectF f = RectMath::standardized(layers[entry.index].frame);
        // Compared exactly, without a tolerance: even a tiny difference counts as a move and is
        // worth an undo step.
        return p.x() != f.x() || p.y() != f.y() || p.width() != f.width() || p.height() != f.height();
    });
}

void alignSelectedLayers(ImageEditorViewModel& viewModel, Alignment alignment)
{
    // Kept as a reference on purpose: targetsOf and unionContentFrame recognise the document's own
    // set by its address, and a copy here would lose the kept results in both.
    const std::set<QUuid>& ids = viewModel.document.get().selectedLayerIDs;
    const Targets targets = targetsOf(viewModel, ids);
    if (targets.indices.size() < 2) {
        reportTooFew(viewModel, targets, "imageEditor.status.layerAlignNeedsLayers");
        return;
    }
    const std::optional<QRectF> reference = unionContentFrame(viewModel, targets.indices, ids);
    if (!reference) {
        // Transparent layers have no edges to line up.
        setStatus(viewModel, "imageEditor.status.layerAlignNothingVisible");
        return;
    }
    // The success status is set only when something was written; otherwise applyFramePlan has
    // already set the reason, which must not be overwritten.
    if (applyFramePlan(viewModel, alignmentPlan(viewModel, targets.indices, *reference, alignment),
                       L10n::string(QStringLiteral("imageEditor.history.layerAlign"))))
        setStatus(viewModel, "imageEditor.status.layersAligned");
}

// Aligns to any rectangle, so one movable layer is enough. The canvas and pixel selection commands
// both end here, each with its own history title and status. Without a status text a successful
// align leaves the status alone, while failures are still reported.
void alignSelectedLayersToRect(ImageEditorViewModel& viewModel, Alignment alignment, const QString& historyTitle,
                               const std::optional<QString>& statusText, const QRectF& rect)
{
    // A reference from automation may be anything; geometry never sees a NaN.
    if (!RectMath::isFinite(rect)) {
        setStatus(viewModel, "imageEditor.status.operationFailed");
        return;
    }
    const Targets targets = targetsOf(viewModel, viewModel.document.get().selectedLayerIDs);
    if (targets.indices.empty()) {
        reportTooFew(viewModel, targets, "imageEditor.status.layerAlignNeedsLayers");
        return;
    }
    const QRectF reference = RectMath::standardized(rect);
    if (applyFramePlan(viewModel, alignmentPlan(viewModel, targets.indices, reference, alignment), historyTitle)
        && statusText)
        setStatusText(viewModel, *statusText);
}

void alignSelectedLayersToCanvas(ImageEditorViewModel& viewModel, Alignment alignment)
{
    alignSelectedLayersToRect(viewModel, alignment,
                              L10n::string(QStringLiteral("imageEditor.history.layerAlignCanvas")),
                              L10n::string(QStringLiteral("imageEditor.status.layerAlignedToCanvas")),
                              QRectF(QPointF(0, 0), viewModel.document.get().canvasSize));
}

void alignSelectedLayersToSelection(ImageEditorViewModel& viewModel, Alignment alignment)
{
    const std::optional<QRectF> bounds = selectionFitRect(viewModel);
    // Reported before the layers are looked at, so with neither a pixel selection nor a movable
    // layer the missing selection is the message shown.
    if (!bounds) {
        setStatus(viewModel, "imageEditor.status.noSelection");
        return;
    }
    alignSelectedLayersToRect(viewModel, alignment,
                              L10n::string(QStringLiteral("imageEditor.history.layerAlignSelection")),
                              L10n::string(QStringLiteral("imageEditor.status.layerAlignedToSelection")), *bounds);
}

// Each branch must match the one in canAlignSelectedLayersToCurrentTarget, or a control could be
// enabled for a different command than the one it runs.
void alignSelectedLayersToCurrentTarget(ImageEditorViewModel& viewModel, Alignment alignment)
{
    switch (viewModel.tool.moveToolAlignmentTarget.get()) {
    case ImageEditorMoveAlignmentTarget::selectedLayers:
        alignSelectedLayers(viewModel, alignment);
        return;
    case ImageEditorMoveAlignmentTarget::canvas:
        alignSelectedLayersToCanvas(viewModel, alignment);
        return;
    case ImageEditorMoveAlignmentTarget::pixelSelection:
        alignSelectedLayersToSelection(viewModel, alignment);
        return;
    }
}

void distributeSelectedLayers(ImageEditorViewModel& viewModel, Distribution distribution)
{
    const Targets targets = targetsOf(viewModel, viewModel.document.get().selectedLayerIDs);
    const std::optional<ImageEditorLayerFramePlan> plan = distributionFrames(viewModel, targets.indices, distribution);
    // distributionFrames gives no plan only for too few targets, so this message always fits. An
    // already even row still has a plan, and applyFramePlan reports it as in place.
    if (!plan) {
        reportTooFew(viewModel, targets, "imageEditor.status.layerDistributeNeedsLayers");
        return;
    }
    if (applyFramePlan(viewModel, *plan, L10n::string(QStringLiteral("imageEditor.history.layerDistribute"))))
        setStatus(viewModel, "imageEditor.status.layersDistributed");
}

void distributeSelectedLayerSpacing(ImageEditorViewModel& viewModel, Spacing distribution)
{
    const std::set<QUuid>& ids = viewModel.document.get().selectedLayerIDs;
    const Targets targets = targetsOf(viewModel, ids);
    // Counted here first, because a missing plan alone would not tell too few layers from layers
    // with nothing visible.
    if (targets.indices.size() < 3) {
        reportTooFew(viewModel, targets, "imageEditor.status.layerDistributeNeedsLayers");
        return;
    }
    const std::optional<ImageEditorLayerFramePlan> plan =
        spacingDistributionFrames(viewModel, targets.indices, ids, distribution);
    if (!plan) {
        // Three or more targets were counted above: only a span with no
        // visible pixels in it leaves no plan.
        setStatus(viewModel, "imageEditor.status.layerDistributeNothingVisible");
        return;
    }
    if (applyFramePlan(viewModel, *plan, L10n::string(QStringLiteral("imageEditor.history.layerDistributeSpacing"))))
        setStatus(viewModel, "imageEditor.status.layerSpacingDistributed");
}

// Counts targets without building a plan, so it can be true for layers already lined up; the
// command then reports that they are in place. The thresholds here and in the checks below mirror
// those of the commands: two to align to each other, one for a canvas or pixel selection, three to
// distribute.
bool canAlignSelectedLayers(const ImageEditorViewModel& viewModel)
{
    return selectedMovableLayerIndices(viewModel).size() >= 2;
}

bool canAlignSelectedLayersToCanvas(const ImageEditorViewModel& viewModel)
{
    return !selectedMovableLayerIndices(viewModel).empty();
}

bool canAlignSelectedLayersToSelection(const ImageEditorViewModel& viewModel)
{
    return canAlignSelectedLayersToCanvas(viewModel) && selectionFitRect(viewModel).has_value();
}

bool canAlignSelectedLayersToCurrentTarget(const ImageEditorViewModel& viewModel)
{
    switch (viewModel.tool.moveToolAlignmentTarget.get()) {
    case ImageEditorMoveAlignmentTarget::selectedLayers:
        return canAlignSelectedLayers(viewModel);
    case ImageEditorMoveAlignmentTarget::canvas:
        return canAlignSelectedLayersToCanvas(viewModel);
    case ImageEditorMoveAlignmentTarget::pixelSelection:
        return canAlignSelectedLayersToSelection(viewModel);
    }
    return false;
}

bool canDistributeLayers(const ImageEditorViewModel& viewModel)
{
    return selectedMovableLayerIndices(viewModel).size() >= 3;
}

bool canContextAlignLayers(const ImageEditorViewModel& viewModel, const QUuid& layerID, Alignment alignment)
{
    return canContextAlign(viewModel, layerID, alignment, ImageEditorMoveAlignmentTarget::selectedLayers);
}

bool canContextAlignLayersToCanvas(const ImageEditorViewModel& viewModel, const QUuid& layerID, Alignment alignment)
{
    return canContextAlign(viewModel, layerID, alignment, ImageEditorMoveAlignmentTarget::canvas);
}

bool canContextAlignLayersToSelection(const ImageEditorViewModel& viewModel, const QUuid& layerID, Alignment alignment)
{
    return canContextAlign(viewModel, layerID, alignment, ImageEditorMoveAlignmentTarget::pixelSelection);
}

// The check runs first, so a refused command changes neither the selection nor the document. The
// row's layer is then selected if needed, because the align command reads its layers from the
// selection.
bool contextAlignLayers(ImageEditorViewModel& viewModel, const QUuid& layerID, Alignment alignment)
{
    if (!canContextAlignLayers(viewModel, layerID, alignment))
        return false;
    selectLayerIfNeeded(viewModel, layerID);
    alignSelectedLayers(viewModel, alignment);
    return true;
}

bool contextAlignLayersToCanvas(ImageEditorViewModel& viewModel, const QUuid& layerID, Alignment alignment)
{
    if (!canContextAlignLayersToCanvas(viewModel, layerID, alignment))
        return false;
    selectLayerIfNeeded(viewModel, layerID);
    alignSelectedLayersToCanvas(viewModel, alignment);
    return true;
}

bool contextAlignLayersToSelection(ImageEditorViewModel& viewModel, const QUuid& layerID, Alignment alignment)
{
    if (!canContextAlignLayersToSelection(viewModel, layerID, alignment))
        return false;
    selectLayerIfNeeded(viewModel, layerID);
    alignSelectedLayersToSelection(viewModel, alignment);
    return true;
}

// One call covers both refusals: fewer than three targets give no plan, and an even row gives a
// plan that changes nothing.
bool canContextDistributeLayers(const ImageEditorViewModel& viewModel, const QUuid& layerID, Distribution distribution)
{
    const std::vector<qsizetype> targets = movableLayerIndices(viewModel, contextActionLayerIDs(viewModel, layerID));
    const std::optional<ImageEditorLayerFramePlan> plan = distributionFrames(viewModel, targets, distribution);
    return plan && plannedFramesWouldChange(viewModel, *plan);
}

bool contextDistributeLayers(ImageEditorViewModel& viewModel, const QUuid& layerID, Distribution distribution)
{
    if (!canContextDistributeLayers(viewModel, layerID, distribution))
        return false;
    selectLayerIfNeeded(viewModel, layerID);
    distributeSelectedLayers(viewModel, distribution);
    return true;
}

// The ids are held in a local because they are used twice: to find the targets and again to
// measure the span, where a group among them counts.
bool canContextDistributeLayerSpacing(const ImageEditorViewModel& viewModel, const QUuid& layerID, Spacing distribution)
{
    const std::set<QUuid> ids = contextActionLayerIDs(viewModel, layerID);
    const std::vector<qsizetype> targets = movableLayerIndices(viewModel, ids);
    const std::optional<ImageEditorLayerFramePlan> plan =
        spacingDistributionFrames(viewModel, targets, ids, distribution);
    return plan && plannedFramesWouldChange(viewModel, *plan);
}

// Follows the same order as the other context commands: check, select, then run the selection's
// command.
bool contextDistributeLayerSpacing(ImageEditorViewModel& viewModel, const QUuid& layerID, Spacing distribution)
{
    if (!canContextDistributeLayerSpacing(viewModel, layerID, distribution))
        return false;
    selectLayerIfNeeded(viewModel, layerID);
    distributeSelectedLayerSpacing(viewModel, distribution);
    return true;
}

} // namespace nilt
