/*
 * Merges a layer with the one below it, merges a group, or adds a composite of several layers as a
 * new stamp layer, and answers which merge a layer row's context menu offers. The merge and stamp
 * commands run in two steps. They first make a plan from the live document and hand
 * runLayerMergeWork a closure that holds copies of the document and plan and does the rendering.
 * That closure returns a Finish, which receives the view model again and writes the result. The
 * context menu functions settle on an action first, then adjust the selection, because the
 * commands they call work from the selection and not from a layer id.
 */
#include "layers/ImageEditorLayerMergeDown.h"

#include "document/ImageEditorDocument.h"
#include "document/layers/BitmapBackedCopy.h"
#include "document/layers/ImageEditorLayerLookup.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorSelectedLayerIndices.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "layers/ImageEditorLayerCompositeHierarchy.h"
#include "layers/ImageEditorLayerHierarchyCommands.h"
#include "layers/ImageEditorLayerHierarchyMerge.h"
#include "platform/L10n.h"
#include "render/ImageEditorDocumentCompositor.h"

#include <algorithm>
#include <set>
#include <vector>

namespace nilt {
namespace {

namespace Composite = ImageEditorLayerCompositeHierarchy;

// Callers check with this before casting an index to size_t, since a negative index would turn
// into a huge position. With 3 layers, 0 to 2 pass, while -1 and 3 do not.
bool inRange(const ImageEditorDocument& document, qsizetype index)
{
    return index >= 0 && index < qsizetype(document.layers.size());
}

// L and then U composited onto a clear canvas, each with its own blend mode,
// opacity, masks and clipping, as the canvas composites them. The groups
// around L are left out: the merged layer stays in them and gets their
// masks and opacity from there.
std::optional<PlatformImage> layerPairCanvasImage(const ImageEditorDocument& document, qsizetype lower, qsizetype upper)
{
    // Written as a negated comparison so that a NaN side is turned away along with zero and
    // negative ones.
    const QSizeF canvas = document.canvasSize;
    if (!(canvas.width() > 0) || !(canvas.height() > 0))
        return std::nullopt;
    // Both layers are composited relative to the lower layer's group, as that is where the merged
    // layer will stand.
    const std::optional<QUuid> parent = document.layers[size_t(lower)].groupID;
    // The lower layer has to be drawn first: the upper one's blend mode works on the pixels it
    // finds beneath it.
    const PlatformImage withLower =
        compositeLayer(document, lower, ImageEditorViewModel::makeClearImage(canvas), parent);
    PlatformImage result = compositeLayer(document, upper, withLower, parent);
    if (!result.hasBitmap())
        return std::nullopt;
    return result;
}

// The merged layer of L and U over `image`, their pair's canvas image.
ImageEditorLayer mergedLayerOver(const ImageEditorDocument& document, qsizetype lower, qsizetype upper,
                                 const PlatformImage& image)
{
    // Starting from a copy of the lower layer means that every property not reset below carries
    // over to the merged layer. A new layer property that the composite already draws therefore
    // needs a reset here too, or it takes effect twice.
    const ImageEditorLayer& l = document.layers[size_t(lower)];
    const ImageEditorLayer& u = document.layers[size_t(upper)];
    ImageEditorLayer merged = l;
    // A fresh id keeps the merged layer distinct from both of its sources, whose ids the plan
    // still refers to.
    merged.id = QUuid::createUuid();
    // The lower layer's name is an argument of the format, never the format:
    // a name holding "%@" or "%d" comes through as typed.
    merged.name = L10n::format(QStringLiteral("imageEditor.layer.mergedName"), l.name);
    merged.image = image;
    // The image covers the whole canvas, so the frame must as well. A lower layer of 200 by 100 at
    // (50, 50) on an 800 by 600 canvas gets the frame (0, 0, 800, 600), its old offset now being
    // part of the pixels.
    merged.frame = QRectF(QPointF(0, 0), document.canvasSize);
    // The opacity is already in the pixels. A lower layer at 0.5 was drawn half transparent, and
    // keeping 0.5 here would show it at 0.25.
    merged.opacity = 1;
    merged.fillOpacity = 1;
    merged.blendMode = ImageEditorBlendMode::normal;
    // One visible source is enough for the merged layer to show.
    merged.isVisible = l.isVisible || u.isVisible;
    merged.isLocked = false;
    // The masks have shaped the composite already; left in place they would cut its soft edges a
    // second time.
    merged.setMask(std::nullopt);
    merged.postFilterCutoutMask.reset();
    merged.style.reset();
    merged.smartFilters.clear();
    merged.kind = ImageEditorLayerKind();
    if (u.isAdjustmentLayer())
        merged.adjustmentSettings.reset();
    merged.isClippingMask = false;
    return merged;
}

// Makes the merged layer at once from the live document. The range check comes first because the
// two helpers index the layers unchecked. mergeDown calls the same helpers separately, to render
// in the work and build the layer on landing.
std::optional<ImageEditorLayer> mergedLayer(const ImageEditorViewModel& viewModel, qsizetype lower, qsizetype upper)
{
    const ImageEditorDocument& document = viewModel.document.get();
    if (!inRange(document, lower) || !inRange(document, upper))
        return std::nullopt;
    const std::optional<PlatformImage> image = layerPairCanvasImage(document, lower, upper);
    if (!image)
        return std::nullopt;
    return mergedLayerOver(document, lower, upper, *image);
}

// The predicate holds the document by reference, so it must not outlive it. It is meant to be
// passed straight into a planning call, not stored or captured by background work.
ImageEditorLayerPredicate mergeDownLockTest(const ImageEditorDocument& document)
{
    return [&document](const ImageEditorLayer& layer) { return document.isLayerLockedInHierarchy(layer); };
}

// Bound to the document by reference in the same way as the lock test, with the same limit on its
// lifetime.
ImageEditorLayerPredicate mergeDownVisibilityTest(const ImageEditorDocument& document)
{
    return [&document](const ImageEditorLayer& layer) { return document.isLayerVisibleInHierarchy(layer); };
}

// Inserts a stamp layer into the edit's document and makes it the only selection.
void storeStamp(ImageEditorViewModel& viewModel, ImageEditorEdit& edit, const ImageEditorLayer& stamp,
                const ImageEditorLayerStampPlan& plan)
{
    ImageEditorDocument& document = edit.document();
    // The plan dates from before the composite was made, so its index is fitted to the layers
    // present now. An index of 7 with 5 layers left becomes 5, which appends the stamp; a negative
    // one becomes 0.
    const qsizetype index = std::clamp<qsizetype>(plan.insertionIndex, 0, qsizetype(document.layers.size()));
    document.layers.insert(document.layers.begin() + index, stamp);
    expandInsertionParentGroup(document.layers, plan.parentGroupID);
    // The primary selection and the selection set are written together, so that they name the same
    // single layer.
    document.selectedLayerID = stamp.id;
    document.selectedLayerIDs = {stamp.id};
    viewModel.readouts.isEditingLayerMask = false;
}

// Builds the stamp without touching the document. `nameKey` is a localization key, not the name
// itself, and an empty `groupID` leaves the stamp outside any group.
ImageEditorLayer makeStampLayer(const ImageEditorViewModel& viewModel, const QString& nameKey,
                                const PlatformImage& image, const std::optional<QUuid>& groupID)
{
    const QSizeF canvas = viewModel.document.get().canvasSize;
    ImageEditorLayer stamp = ImageEditorLayer::make(L10n::string(nameKey), canvas);
    stamp.image = image;
    stamp.frame = QRectF(QPointF(0, 0), canvas);
    stamp.groupID = groupID;
    return stamp;
}

// Gives a plan only if at least one of its source layers is visible content, so that a selection
// of hidden layers does not yield an empty stamp. With three sources of which two are hidden, the
// plan stands.
std::optional<ImageEditorLayerStampPlan> selectedStampPlan(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    std::optional<ImageEditorLayerStampPlan> plan =
        Composite::makeSelectedStampPlan(document.layers, document.selectedLayerIDs);
    if (!plan)
        return std::nullopt;
    const bool showsSomething =
        std::ranges::any_of(document.layers.indicesOf(plan->sourceLayerIDs),
                            [&](std::size_t i) { return document.isVisibleContentLayer(document.layers[i]); });
    if (!showsSomething)
        return std::nullopt;
    return plan;
}

} // namespace

// The kind of the upper layer is not checked here: this function and the two after it share
// mergedLayer, so a change there reaches all three.
std::optional<ImageEditorLayer> mergedAdjustmentLayer(const ImageEditorViewModel& viewModel, qsizetype lower,
                                                      qsizetype upper)
{
    return mergedLayer(viewModel, lower, upper);
}

std::optional<ImageEditorLayer> mergedFilterLayer(const ImageEditorViewModel& viewModel, qsizetype lower,
                                                  qsizetype upper)
{
    return mergedLayer(viewModel, lower, upper);
}

std::optional<ImageEditorLayer> mergedLayerPair(const ImageEditorViewModel& viewModel, qsizetype lower, qsizetype upper)
{
    return mergedLayer(viewModel, lower, upper);
}

// Plans on the live document, then either renders a group's sources into one layer or composites a
// lower and upper pair. Without a plan, or when a planned layer is not found, it returns with no
// change and no status.
void mergeDown(ImageEditorViewModel& viewModel)
{
    const std::optional<ImageEditorLayerMergeSourcePlan> plan = mergeDownSourcePlan(viewModel);
    if (!plan)
        return;
    const ImageEditorDocument& document = viewModel.document.get();
    const std::optional<qsizetype> upper = layerIndex(document.layers, plan->primarySourceLayerID);
    if (!upper)
        return;
    // The composites are made from a copy of the document, its bitmaps
    // shared; the merged layer is made on landing, from the same document.
    if (plan->kind == ImageEditorLayerHierarchyMergeKind::group) {
        // `document` is a reference here, but capturing it by value copies the document, so the
        // work does not read the live one. The group's name is taken now for the merged layer to
        // bear.
        runLayerMergeWork(viewModel, [document, plan = *plan, name = document.layers[size_t(*upper)].name] {
            const PlatformImage composite = bitmapBackedCopy(renderedImageLimitedTo(document, plan.sourceLayerIDs));
            // The view model arrives as a parameter that shadows the outer one, so neither closure
            // keeps a reference to it.
            return ImageEditorBackgroundWork::Finish([plan, name, composite](ImageEditorViewModel& viewModel) {
                applyLayerMerge(viewModel, plan, makeMergedLayer(viewModel, name, composite),
                                QStringLiteral("imageEditor.history.layerMergeGroup"),
                                QStringLiteral("imageEditor.status.layerMergeGroup"));
            });
        });
        return;
    }
    // A group plan has returned above; what remains needs a lower layer to merge into.
    if (!plan->lowerSourceLayerID)
        return;
    const std::optional<qsizetype> lower = layerIndex(document.layers, *plan->lowerSourceLayerID);
    if (!lower)
        return;
    // An adjustment or filter layer merges down as a pixel layer does: its
    // effect on the lower layer is what the pair's composite shows.
    runLayerMergeWork(viewModel, [document, plan = *plan, lower = *lower, upper = *upper] {
        // A failed composite is carried to the landing as an empty optional, where it ends the
        // merge without an edit.
        const std::optional<PlatformImage> image = layerPairCanvasImage(document, lower, upper);
        return ImageEditorBackgroundWork::Finish([plan, image, lower, upper](ImageEditorViewModel& viewModel) {
            if (!image)
                return;
            const ImageEditorDocument& current = viewModel.document.get();
            // The indices were found before the work began, and mergedLayerOver does not check
            // them, so they are tested against the document as it is on landing.
            if (!inRange(current, lower) || !inRange(current, upper))
                return;
            applyLayerMerge(viewModel, plan, mergedLayerOver(current, lower, upper, *image),
                            QStringLiteral("imageEditor.history.layerMergeDown"),
                            QStringLiteral("imageEditor.status.layerMergedDown"));
        });
    });
}

// Works from the layers visible through their whole hierarchy, whatever is selected. When there is
// nothing to stamp it returns without a status, unlike stampSelectedLayers.
void stampVisibleLayers(ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const std::set<QUuid> sources = Composite::stampSourceLayerIDs(document.layers, mergeDownVisibilityTest(document));
    const std::optional<ImageEditorLayerStampPlan> plan = Composite::makeVisibleStampPlan(document.layers, sources);
    if (!plan)
        return;
    // The composite held, or one made from a copy of the document where the
    // work runs; the stamp is placed on landing.
    runLayerMergeWork(viewModel, [held = viewModel.cachedCurrentImage, document, plan = *plan] {
        // A held picture spares a full render; otherwise the captured document is composited here,
        // in the work and not on landing.
        PlatformImage composite = held ? *held : renderedImage(document);
        return ImageEditorBackgroundWork::Finish(
            [plan, composite = std::move(composite)](ImageEditorViewModel& viewModel) {
                const ImageEditorLayer stamp = makeStampLayer(
                    viewModel, QStringLiteral("imageEditor.layer.visibleStampName"), composite, std::nullopt);
                // Insertion and selection change go through one edit, so a single commit covers
                // both under one history title.
                ImageEditorEdit edit(viewModel);
                storeStamp(viewModel, edit, stamp, plan);
                edit.commit(L10n::string(QStringLiteral("imageEditor.history.layerStampVisible")),
                            L10n::string(QStringLiteral("imageEditor.status.layerStampVisible")));
            });
    });
}

void stampSelectedLayers(ImageEditorViewModel& viewModel)
{
    const std::optional<ImageEditorLayerStampPlan> plan = selectedStampPlan(viewModel);
    // An empty plan covers both a selection that cannot be stamped and one that shows nothing; the
    // user gets the same failure status for either.
    if (!plan) {
        setStatus(viewModel, "imageEditor.status.operationFailed");
        return;
    }
    runLayerMergeWork(viewModel, [document = viewModel.document.get(), plan = *plan] {
        // Rendering is limited to the planned sources, and is given the same parent group that the
        // stamp is placed in below.
        PlatformImage composite =
            bitmapBackedCopy(renderedImageLimitedTo(document, plan.sourceLayerIDs, plan.parentGroupID));
        return ImageEditorBackgroundWork::Finish(
            [plan, composite = std::move(composite)](ImageEditorViewModel& viewModel) {
                const ImageEditorLayer stamp = makeStampLayer(
                    viewModel, QStringLiteral("imageEditor.layer.selectedStampName"), composite, plan.parentGroupID);
                ImageEditorEdit edit(viewModel);
                storeStamp(viewModel, edit, stamp, plan);
                edit.commit(L10n::string(QStringLiteral("imageEditor.history.layerStampSelected")),
                            L10n::string(QStringLiteral("imageEditor.status.layerStampSelected")));
            });
    });
}

namespace {

// Whether the context menu of `layerID`'s row acts on two or more selected
// layers: the clicked layer is one of them. Answered from the kept
// selection, without a set of its ids.
bool actsOnSeveralSelected(const ImageEditorViewModel& viewModel, const QUuid& layerID)
{
    const ImageEditorDocument& document = viewModel.document.get();
    // A selected id alone is not enough: the layer must also be found in the document.
    if (!document.selectedLayerIDs.contains(layerID) || !document.layers.indexOf(layerID))
        return false;
    const auto held = keptSelectedLayerIndices(viewModel);
    // The clicked layer is known to be selected, so one other selected layer settles it. With A
    // and B selected, a click on A gives true; with only A selected it gives false.
    return std::ranges::any_of(*held, [&](std::size_t i) { return document.layers[i].id != layerID; });
}

} // namespace

// Tries the cases in order: a click within a multiple selection, then several layers gathered for
// the clicked row, then a single one. An empty result means that no merge can be done now.
std::optional<ImageEditorLayerContextMergeAction> contextMergeAction(const ImageEditorViewModel& viewModel,
                                                                     const QUuid& layerID)
{
    // The selected layers merge as the Layer menu merges them.
    if (actsOnSeveralSelected(viewModel, layerID))
        return canMergeSelectedLayers(viewModel) ? std::optional(ImageEditorLayerContextMergeAction::selected)
                                                 : std::nullopt;
    const std::set<QUuid> ids = contextActionLayerIDs(viewModel, layerID);
    if (ids.empty())
        return std::nullopt;
    const ImageEditorDocument& document = viewModel.document.get();
    // The primary selected layer anchors the plan if it is among the affected layers, otherwise
    // the clicked one does.
    const QUuid anchor =
        document.selectedLayerID && ids.contains(*document.selectedLayerID) ? *document.selectedLayerID : layerID;
    if (ids.size() >= 2) {
        if (ImageEditorLayerHierarchyMerge::mergeSelectedSourcePlan(
                document.layers, ids, anchor, mergeDownLockTest(document), mergeDownVisibilityTest(document)))
            return ImageEditorLayerContextMergeAction::selected;
        return std::nullopt;
    }
    // Pixel locks on the merge target are tested apart from the hierarchy lock, and only the merge
    // down plan asks for them.
    const auto pixelLocked = [&viewModel](const ImageEditorLayer& layer) {
        return isMergeTargetPixelLocked(viewModel, layer.id);
    };
    const std::optional<ImageEditorLayerMergeSourcePlan> plan = ImageEditorLayerHierarchyMerge::mergeDownSourcePlan(
        document.layers, ids, anchor, mergeDownLockTest(document), pixelLocked, mergeDownVisibilityTest(document));
    if (!plan)
        return std::nullopt;
    return plan->kind == ImageEditorLayerHierarchyMergeKind::group ? ImageEditorLayerContextMergeAction::group
                                                                   : ImageEditorLayerContextMergeAction::down;
}

// Gives a title even when contextMergeAction finds nothing to do, so the entry keeps a fitting
// label. The fallbacks follow the same order: several layers, then a group, then a plain merge
// down, which also serves an id that is not found.
QString contextMergeActionTitleKey(const ImageEditorViewModel& viewModel, const QUuid& layerID)
{
    // Several layers are merged under one title, whether or not they can be.
    if (actsOnSeveralSelected(viewModel, layerID))
        return titleKey(ImageEditorLayerContextMergeAction::selected);
    if (const std::optional<ImageEditorLayerContextMergeAction> action = contextMergeAction(viewModel, layerID))
        return titleKey(*action);
    if (contextActionLayerIDs(viewModel, layerID).size() > 1)
        return titleKey(ImageEditorLayerContextMergeAction::selected);
    const ImageEditorDocument& document = viewModel.document.get();
    const std::optional<qsizetype> index = layerIndex(document.layers, layerID);
    if (index && document.layers[size_t(*index)].isGroup())
        return titleKey(ImageEditorLayerContextMergeAction::group);
    return titleKey(ImageEditorLayerContextMergeAction::down);
}

bool performContextMerge(ImageEditorViewModel& viewModel, const QUuid& layerID)
{
    // The action is settled before the selection changes below, so it matches what the menu
    // offered for this row.
    const std::optional<ImageEditorLayerContextMergeAction> action = contextMergeAction(viewModel, layerID);
    if (!action)
        return false;
    // Neither merge command takes a layer id, so the clicked layer has to be in the selection
    // before they run.
    selectLayerIfNeeded(viewModel, layerID);
    // Group and down share mergeDown, which tells them apart by its own plan.
    if (*action == ImageEditorLayerContextMergeAction::selected)
        mergeSelectedLayers(viewModel);
    else
        mergeDown(viewModel);
    // True means that a merge command was called, not that its result is already in the document.
    return true;
}

} // namespace nilt
