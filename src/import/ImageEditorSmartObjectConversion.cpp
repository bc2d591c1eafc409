/*
 * Converts layers into one smart object and runs the commands that copy, separate or reset smart
 * objects. Conversion goes through three steps: a candidate checks cheaply whether the layers may
 * be merged, a plan renders them and builds the replacement, and the command swaps them in one
 * edit. The refusal key repeats the candidate's checks to name the reason, so the two have to
 * change together. The commands gather their targets before opening an edit, so a refusal sets a
 * status and adds no undo step.
 */
#include "import/ImageEditorSmartObjectConversion.h"

#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorSelectedLayerIndices.h"
#include "layers/ImageEditorLayerCompositeHierarchy.h"
#include "layers/ImageEditorLayerHierarchyCommands.h"
#include "layers/ImageEditorLayerHierarchyDuplication.h"
#include "layers/ImageEditorLayerRasterize.h"
#include "pixels/ImageEditorVisiblePixelBounds.h"
#include "platform/L10n.h"
#include "platform/RectMath.h"
#include "render/ImageEditorDocumentCompositor.h"

#include <algorithm>
#include <cmath>

namespace nilt {
namespace {

void failOperation(ImageEditorViewModel& viewModel) { setStatus(viewModel, "imageEditor.status.operationFailed"); }

// Why the smart objects among the targets take no command that needs them
// unlocked (`locked` by pixels or by position): none is a smart object, or
// each is locked; nothing when some are free.
const char* smartObjectTargetRefusalKey(const ImageEditorViewModel& viewModel,
                                        bool (*locked)(const ImageEditorDocument&, const ImageEditorLayer&))
{
    // Callers use this once their list of targets has come out empty, to tell apart the reasons
    // for it.
    const ImageEditorDocument& document = viewModel.document.get();
    bool anySmartObject = false;
    for (const std::size_t i : document.layers.indicesOf(targetedLayerIDs(viewModel))) {
        const ImageEditorLayer& layer = document.layers[i];
        if (!layer.isSmartObjectLayer())
            continue;
        // One unlocked smart object is enough to rule out locking as the reason; null lets the
        // caller show its own "already done" message.
        if (!locked(document, layer))
            return nullptr;
        anySmartObject = true;
    }
    // With two targets that are both locked smart objects this gives the locked key; with two
    // ordinary layers it gives the one asking for a smart object.
    return anySmartObject ? "imageEditor.status.smartObjectLocked" : "imageEditor.status.smartObjectNeedsSmartObject";
}

// One layer takes the single keys; several take the others, the status
// counting them.
void commitSmartObjectLayersEdit(ImageEditorEdit& edit, std::size_t count, const char* singleTitleKey,
                                 const char* singleStatusKey, const char* severalTitleKey, const char* severalStatusKey)
{
    // Three layers take the second branch, with 3 filled into the status text. A count of 0 would
    // land there too, so callers return before this when they have no targets.
    if (count == 1)
        edit.commit(L10n::string(QLatin1String(singleTitleKey)), L10n::string(QLatin1String(singleStatusKey)));
    else
        edit.commit(L10n::string(QLatin1String(severalTitleKey)),
                    L10n::format(QLatin1String(severalStatusKey), qint64(count)));
}

// Layers whose own pixels are what they show: a smart object made of one of
// these alone would only wrap it.
bool convertsAlone(const ImageEditorLayer& layer)
{
    // A list of exclusions: a kind not named here passes, so a new kind of layer without pixels of
    // its own has to be added.
    return !layer.isSmartObjectLayer() && !layer.isAdjustmentLayer() && !layer.isFilterLayer()
           && !layer.isSolidColorFillLayer() && !layer.isPatternFillLayer() && !layer.isGradientFillLayer();
}

ImageEditorSmartObjectContent withNewSource(ImageEditorSmartObjectContent content)
{
    // The content arrives by value, so the id is changed on a copy while the name and size carry
    // over. Layers count as sharing a source through this id.
    content.sourceID = QUuid::createUuid();
    return content;
}

// The composite's pixels inside `frame` (canvas points), cut at whole pixels.
std::optional<PlatformImage> pixelAlignedCrop(const PlatformImage& image, const QRectF& frame)
{
    if (!image.hasBitmap() || !(image.size.width() > 0) || !(image.size.height() > 0))
        return std::nullopt;
    // Bitmap pixels per canvas point. A 400 × 300 image with an 800 × 600 bitmap has a scale of 2,
    // so the frame (10, 20, 50, 30) is cut as the pixels (20, 40, 100, 60).
    const double scaleX = image.bitmap.width() / image.size.width();
    const double scaleY = image.bitmap.height() / image.size.height();
    const QRectF scaled = RectMath::integral(
        QRectF(frame.x() * scaleX, frame.y() * scaleY, frame.width() * scaleX, frame.height() * scaleY));
    // Keeps the cut inside the bitmap; a frame wholly outside it has no pixels to give and yields
    // nothing.
    const std::optional<QRectF> clipped =
        RectMath::intersection(scaled, QRectF(0, 0, image.bitmap.width(), image.bitmap.height()));
    if (!clipped || RectMath::isEmpty(*clipped))
        return std::nullopt;
    const QRect pixels = clipped->toRect();
    // The size goes back to canvas points, 100 × 60 pixels at scale 2 being 50 × 30, while the
    // bitmap keeps its full resolution.
    return PlatformImage(QSizeF(pixels.width() / scaleX, pixels.height() / scaleY), image.bitmap.copy(pixels));
}

} // namespace

// Checks whether the layers can be merged and records what the swap needs, without rendering, so
// that it can also answer whether a command is enabled.
std::optional<ImageEditorSmartObjectConversionCandidate>
smartObjectConversionCandidate(const ImageEditorViewModel& viewModel, const std::set<QUuid>& layerIDs)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const std::vector<qsizetype> roots = viewModel.outermostLayerIndices(layerIDs);
    if (roots.empty())
        return std::nullopt;
    const auto layerAt = [&](qsizetype index) -> const ImageEditorLayer& {
        return document.layers[std::size_t(index)];
    };
    // The replacement is a single layer with a single parent, so the roots must share one. Layers
    // outside any group have no groupID and match one another.
    const std::optional<QUuid> parentGroupID = layerAt(roots.front()).groupID;
    std::vector<ImageEditorLayer> rootLayers;
    for (const qsizetype index : roots) {
        const ImageEditorLayer& root = layerAt(index);
        // One locked root refuses the whole conversion rather than being left out of it.
        if (root.groupID != parentGroupID || document.arePixelsLockedInHierarchy(root)
            || document.isPositionLockedInHierarchy(root))
            return std::nullopt;
        rootLayers.push_back(root);
    }
    // The kind matters only for a root on its own: an adjustment layer is refused alone but may be
    // merged together with other layers.
    if (rootLayers.size() == 1 && !convertsAlone(rootLayers.front()))
        return std::nullopt;
    // Descendants are added here so that the contents of a converted group leave the document with
    // it.
    const std::set<QUuid> removed = viewModel.layerIDsIncludingDescendants(rootLayers);
    // A clipping mask leaves only with what it clips to.
    for (const qsizetype index : roots) {
        if (!layerAt(index).isClippingMask)
            continue;
        // A mask without a base is refused in the same way as one whose base would stay behind.
        const std::optional<qsizetype> base = document.clippingBaseIndex(index);
        if (!base || !removed.contains(layerAt(*base).id))
            return std::nullopt;
    }
    ImageEditorSmartObjectConversionCandidate candidate;
    candidate.removedLayerIDs = removed;
    candidate.parentGroupID = parentGroupID;
    // The search runs from index 0, so it finds the lowest layer that leaves. What lies below it
    // stays, so the index still holds after the removal: taking B and D out of A, B, C, D gives 1,
    // and inserting there into A, C puts the new layer between them.
    const auto lowest =
        std::ranges::find_if(document.layers, [&](const ImageEditorLayer& l) { return removed.contains(l.id); });
    candidate.insertionIndex = lowest == document.layers.end() ? 0 : qsizetype(lowest - document.layers.begin());
    // A single root lends its own name; several are named by their count, descendants not
    // included.
    candidate.sourceName =
        rootLayers.size() == 1
            ? rootLayers.front().name
            : L10n::format(QStringLiteral("imageEditor.layer.smartObjectSelectionName"), qint64(rootLayers.size()));
    return candidate;
}

// Renders the selected layers on their own and builds the replacement layer. The document is only
// read here, so a failed plan leaves nothing to undo.
std::optional<ImageEditorSmartObjectConversionPlan> smartObjectConversionPlan(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    std::optional<ImageEditorSmartObjectConversionCandidate> candidate =
        smartObjectConversionCandidate(viewModel, document.selectedLayerIDs);
    if (!candidate)
        return std::nullopt;
    // A copy of the document is cut down to the layers that leave, so the composite holds their
    // pixels without whatever lies around them.
    ImageEditorDocument content = document;
    content.layers.eraseIf(
        [&](const ImageEditorLayer& layer) { return !candidate->removedLayerIDs.contains(layer.id); });
    content.selectedLayerID.reset();
    content.selectedLayerIDs.clear();
    const PlatformImage composite = renderedImage(content);

    const QSizeF canvas = document.canvasSize;
    const QRectF canvasRect(QPointF(0, 0), canvas);
    QRectF bounds;
    // Framing by visible pixels makes the smart object fit what is seen, instead of the whole
    // canvas or the layers' full frames.
    if (const std::optional<QRectF> visible = visiblePixelBounds(composite)) {
        bounds = RectMath::intersection(RectMath::integral(*visible), canvasRect).value_or(QRectF());
    } else {
        // Nothing visible (hidden or empty layers): the frame still covers
        // where their content lies.
        bounds = viewModel.contentBounds(candidate->removedLayerIDs);
    }
    // Content bounds can reach past the canvas or miss it altogether. The composite covers the
    // canvas, so the part outside could not be cropped from it.
    const std::optional<QRectF> onCanvas = RectMath::intersection(RectMath::standardized(bounds), canvasRect);
    const QRectF clipped = onCanvas ? RectMath::integral(*onCanvas) : QRectF();
    // Without any area on the canvas the smart object takes the whole canvas as its frame. The
    // lower limit of 1 keeps a side from shrinking below one point.
    const QRectF frame =
        clipped.width() > 0 && clipped.height() > 0
            ? QRectF(clipped.x(), clipped.y(), std::max(clipped.width(), 1.0), std::max(clipped.height(), 1.0))
            : QRectF(0, 0, std::max(canvas.width(), 1.0), std::max(canvas.height(), 1.0));

    // The crop and the layer's frame use the same rectangle, which keeps the pixels where they
    // were on the canvas.
    std::optional<PlatformImage> source = pixelAlignedCrop(composite, frame);
    if (!source)
        return std::nullopt;
    ImageEditorLayer layer = ImageEditorLayer::make(
        L10n::format(QStringLiteral("imageEditor.layer.smartObjectName"), candidate->sourceName), source->size);
    layer.image = *source;
    layer.frame = frame;
    layer.groupID = candidate->parentGroupID;
    // A fresh source id, so the new smart object starts out sharing its source with no other
    // layer.
    layer.kind = ImageEditorLayerKind::SmartObject{
        ImageEditorSmartObjectContent{candidate->sourceName, source->size, QUuid::createUuid()}};
    return ImageEditorSmartObjectConversionPlan{std::move(layer), std::move(candidate->removedLayerIDs),
                                                candidate->insertionIndex};
}

bool canConvertToSmartObject(const ImageEditorViewModel& viewModel)
{
    // True promises only that the layers may be merged; rendering them in the plan can still fail.
    return smartObjectConversionCandidate(viewModel, viewModel.document.get().selectedLayerIDs).has_value();
}

bool canConvertToSmartObject(const ImageEditorViewModel& viewModel, const QUuid& contextLayerID)
{
    return smartObjectConversionCandidate(viewModel, contextActionLayerIDs(viewModel, contextLayerID)).has_value();
}

// Runs through the candidate's checks in turn and names the first that fails. Groups are compared
// for every root before locks are looked at, so a selection that is both locked and spread over
// groups reports the groups. Null means the layers can be converted.
const char* smartObjectConversionRefusalKey(const ImageEditorViewModel& viewModel, const std::set<QUuid>& layerIDs)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const std::vector<qsizetype> roots = viewModel.outermostLayerIndices(layerIDs);
    if (roots.empty())
        return "imageEditor.status.smartObjectConversionNeedsLayer";
    const auto layerAt = [&](qsizetype index) -> const ImageEditorLayer& {
        return document.layers[std::size_t(index)];
    };
    const std::optional<QUuid> parentGroupID = layerAt(roots.front()).groupID;
    for (const qsizetype index : roots) {
        if (layerAt(index).groupID != parentGroupID)
            return "imageEditor.status.smartObjectConversionAcrossGroups";
    }
    for (const qsizetype index : roots) {
        if (document.arePixelsLockedInHierarchy(layerAt(index)) || document.isPositionLockedInHierarchy(layerAt(index)))
            return "imageEditor.status.smartObjectConversionLocked";
    }
    if (roots.size() == 1 && !convertsAlone(layerAt(roots.front())))
        return "imageEditor.status.smartObjectConversionWrapsNothing";
    // The other causes have been ruled out by now, so a missing candidate can only come from a
    // clipping mask. A new check in the candidate needs its own key above this line, or it would
    // be reported as this one.
    if (!smartObjectConversionCandidate(viewModel, layerIDs))
        return "imageEditor.status.smartObjectConversionNeedsClipBase";
    return nullptr;
}

bool convertToSmartObject(ImageEditorViewModel& viewModel)
{
    std::optional<ImageEditorSmartObjectConversionPlan> plan = smartObjectConversionPlan(viewModel);
    if (!plan) {
        // With a candidate the plan fails only where the composite's
        // pixels could not be had.
        const char* key = smartObjectConversionRefusalKey(viewModel, viewModel.document.get().selectedLayerIDs);
        setStatus(viewModel, key ? key : "imageEditor.status.smartObjectConversionOutOfMemory");
        return false;
    }
    ImageEditorEdit edit(viewModel);
    ImageEditorDocument& changed = edit.document();
    changed.layers.eraseIf([&](const ImageEditorLayer& layer) { return plan->removedLayerIDs.contains(layer.id); });
    // Taken before the layer is moved into the document, since the selection below still needs the
    // id.
    const QUuid id = plan->replacementLayer.id;
    // The limit keeps the insertion within the shortened list, at its end at most.
    const qsizetype at = std::min(plan->insertionIndex, qsizetype(changed.layers.size()));
    changed.layers.insert(changed.layers.begin() + at, std::move(plan->replacementLayer));
    // The candidate looked only at clipping masks that leave. The ones that stay, and the links
    // between layers, are put right here, before the commit, so the repair belongs to the same
    // undo step.
    ImageEditorLayerCompositeHierarchy::normalizeLinks(changed.layers);
    changed.releaseOrphanedClippingMasks();
    changed.selectedLayerID = id;
    changed.selectedLayerIDs = {id};
    // The selection now points to a new layer, so editing must not carry on in the mask of a layer
    // that has just been replaced.
    viewModel.readouts.isEditingLayerMask = false;
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.layerSmartObject")),
                L10n::string(QStringLiteral("imageEditor.status.layerSmartObject")));
    return true;
}

bool convertToSmartObject(ImageEditorViewModel& viewModel, const QUuid& contextLayerID)
{
    // Checked before selecting, so a refusal changes neither the selection nor the status. The
    // conversion then reads the selection, which has to hold the row's layer by that time.
    if (!canConvertToSmartObject(viewModel, contextLayerID))
        return false;
    selectLayerIfNeeded(viewModel, contextLayerID);
    return convertToSmartObject(viewModel);
}

// Takes exactly one smart object. Locks are not looked at, so a locked one qualifies, unlike in a
// conversion.
bool canNewSmartObjectViaCopy(const ImageEditorViewModel& viewModel, const std::set<QUuid>& layerIDs)
{
    if (layerIDs.size() != 1)
        return false;
    const ImageEditorDocumentLayers& layers = viewModel.document.get().layers;
    const auto layer = std::ranges::find(layers, *layerIDs.begin(), &ImageEditorLayer::id);
    return layer != layers.end() && layer->isSmartObjectLayer();
}

bool canNewSmartObjectViaCopy(const ImageEditorViewModel& viewModel)
{
    return canNewSmartObjectViaCopy(viewModel, targetedLayerIDs(viewModel));
}

bool newSmartObjectViaCopy(ImageEditorViewModel& viewModel)
{
    const std::set<QUuid> targets = targetedLayerIDs(viewModel);
    if (!canNewSmartObjectViaCopy(viewModel, targets)) {
        setStatus(viewModel, "imageEditor.status.smartObjectViaCopyNeedsOne");
        return false;
    }
    const ImageEditorDocument& document = viewModel.document.get();
    const auto copyName = [](const QString& name) {
        return L10n::format(QStringLiteral("imageEditor.layer.copyName"), name);
    };
    // The plan holds a complete new layer list with the duplicate in it; the document keeps its
    // own until the edit below.
    std::optional<ImageEditorLayerDuplicationPlan> plan =
        ImageEditorLayerHierarchyDuplication::makePlan(document.layers, targets, document.selectedLayerID, copyName);
    if (!plan || !plan->primarySelectionID) {
        failOperation(viewModel);
        return false;
    }
    const QUuid copyID = *plan->primarySelectionID;
    // The duplicate is looked up in the plan's list, as the document does not contain it yet.
    const auto copy = std::ranges::find(plan->layers, copyID, &ImageEditorLayer::id);
    // Covers both a copy that cannot be found and one without smart object content; either ends in
    // the general failure status.
    const std::optional<ImageEditorSmartObjectContent> content =
        copy == plan->layers.end() ? std::nullopt : copy->smartObjectContent();
    if (!content) {
        failOperation(viewModel);
        return false;
    }
    // A duplicate in every way but its source, which is its own from now on.
    plan->layers.edit(copy).kind = ImageEditorLayerKind::SmartObject{withNewSource(*content)};
    // Opened only after the last possible failure, so the returns above leave no half-made step
    // behind.
    ImageEditorEdit edit(viewModel);
    ImageEditorDocument& changed = edit.document();
    // Only the layer list is moved out of the plan; its selected ids are a separate member and are
    // still read below.
    changed.layers = std::move(plan->layers);
    ImageEditorLayerCompositeHierarchy::normalizeLinks(changed.layers);
    changed.releaseOrphanedClippingMasks();
    changed.selectedLayerIDs = plan->selectedLayerIDs;
    changed.selectedLayerID = copyID;
    // The anchor is kept by the view model and not by the document, so it is set apart from the
    // selection it has to follow.
    viewModel.documentLevel.layerSelectionAnchorID = copyID;
    viewModel.readouts.isEditingLayerMask = false;
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.layerSmartObjectViaCopy")),
                L10n::string(QStringLiteral("imageEditor.status.layerSmartObjectCreatedViaCopy")));
    return true;
}

namespace {

// Most stacks hold no smart object: the kept targets say so before the
// questions below look each target up and compare it with the whole stack.
bool targetsASmartObject(const ImageEditorViewModel& viewModel)
{
    // any_of stops at the first smart object it meets, and an empty set of targets gives false.
    const ImageEditorDocumentLayers& layers = viewModel.document.get().layers;
    return std::ranges::any_of(*keptTargetLayerIndices(viewModel),
                               [&](std::size_t i) { return layers[i].isSmartObjectLayer(); });
}

} // namespace

bool canMakeSmartObjectUnique(const ImageEditorViewModel& viewModel)
{
    // The cheap test stands first so that && skips the costlier search when no smart object is
    // targeted.
    return targetsASmartObject(viewModel) && !viewModel.makeUniqueCandidateIndices(targetedLayerIDs(viewModel)).empty();
}

void makeSmartObjectUnique(ImageEditorViewModel& viewModel)
{
    // Targets are collected before the edit is opened, so finding none adds nothing to the
    // history.
    const std::vector<qsizetype> targets = viewModel.makeUniqueCandidateIndices(targetedLayerIDs(viewModel));
    if (targets.empty()) {
        const char* key =
            smartObjectTargetRefusalKey(viewModel, [](const ImageEditorDocument& d, const ImageEditorLayer& l) {
                return d.arePixelsLockedInHierarchy(l);
            });
        // No key means that some targeted smart object is unlocked and still no candidate, which
        // leaves having a source of its own as the reason.
        setStatus(viewModel, key ? key : "imageEditor.status.smartObjectAlreadyUnique");
        return;
    }
    ImageEditorEdit edit(viewModel);
    ImageEditorDocument& document = edit.document();
    // Each layer gets its own new id, so two targets that shared a source stop sharing it with
    // each other as well. The indices stay valid because the loop changes kinds and not the order
    // of the layers.
    for (const qsizetype index : targets) {
        ImageEditorLayer& layer = document.layers.edit(std::size_t(index));
        layer.kind = ImageEditorLayerKind::SmartObject{withNewSource(*layer.smartObjectContent())};
    }
    commitSmartObjectLayersEdit(edit, targets.size(), "imageEditor.history.layerSmartObjectMakeUnique",
                                "imageEditor.status.layerSmartObjectMadeUnique",
                                "imageEditor.history.layerSmartObjectMakeUniqueSelected",
                                "imageEditor.status.layerSmartObjectMadeUniqueSelected");
}

bool canResetSmartObjectTransform(const ImageEditorViewModel& viewModel)
{
    return targetsASmartObject(viewModel) && !viewModel.smartObjectTransformResets(targetedLayerIDs(viewModel)).empty();
}

void resetSmartObjectTransform(ImageEditorViewModel& viewModel)
{
    // Each entry carries a layer's index together with the frame to restore, worked out before the
    // edit begins.
    const std::vector<ImageEditorViewModel::SmartObjectTransformReset> targets =
        viewModel.smartObjectTransformResets(targetedLayerIDs(viewModel));
    if (targets.empty()) {
        // Resetting moves and resizes a layer, so the position lock decides here, where making a
        // source unique asks about the pixel lock.
        const char* key =
            smartObjectTargetRefusalKey(viewModel, [](const ImageEditorDocument& d, const ImageEditorLayer& l) {
                return d.isPositionLockedInHierarchy(l);
            });
        setStatus(viewModel, key ? key : "imageEditor.status.smartObjectTransformAlreadyReset");
        return;
    }
    ImageEditorEdit edit(viewModel);
    ImageEditorDocument& document = edit.document();
    // The frame is the one thing replaced; the layer's image and source id stay the same.
    for (const ImageEditorViewModel::SmartObjectTransformReset& target : targets)
        document.layers.edit(std::size_t(target.index)).frame = target.frame;
    commitSmartObjectLayersEdit(edit, targets.size(), "imageEditor.history.layerSmartObjectResetTransform",
                                "imageEditor.status.layerSmartObjectTransformReset",
                                "imageEditor.history.layerSmartObjectResetTransformSelected",
                                "imageEditor.status.layerSmartObjectTransformResetSelected");
}

std::set<QUuid> selectedSmartObjectReplacementSourceIDs(const ImageEditorViewModel& viewModel)
{
    // The result is a set, so several targeted layers with the same source contribute its id once.
    return viewModel.smartObjectSourceIDs(targetedLayerIDs(viewModel));
}

bool canReplaceSmartObjectContents(const ImageEditorViewModel& viewModel)
{
    // Targets that are smart objects are not enough; at least one source id must come back for the
    // replacement to have something to act on.
    return targetsASmartObject(viewModel) && !selectedSmartObjectReplacementSourceIDs(viewModel).empty();
}

} // namespace nilt
