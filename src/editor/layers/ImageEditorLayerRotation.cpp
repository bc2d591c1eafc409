#include "editor/layers/ImageEditorLayerRotation.h"

#include "document/ImageEditorLentDocument.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorMemoryShortage.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorTransformCommitPolicy.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorGroupRotation.h"
#include "editor/layers/ImageEditorLayerFrameMapping.h"
#include "editor/layers/ImageEditorRotatedLayerCopy.h"
#include "editor/layers/ImageEditorLayerTransformGestures.h"
#include "editor/layers/ImageEditorTransformContentFrameCache.h"
#include "editor/layers/ImageEditorTransformTargets.h"
#include "editor/layers/ImageEditorTurnedTransformBox.h"
#include "editor/work/ImageEditorWorkerPools.h"
#include "pixels/ImageEditorSelectionMaskImages.h"
#include "pixels/ImageEditorVisiblePixelBounds.h"
#include "platform/L10n.h"
#include "platform/OutOfMemory.h"
#include "platform/ParallelRows.h"
#include "platform/RectMath.h"
#include "platform/WorkerPriority.h"
#include "render/ImageEditorDocumentCompositor.h"

#include <QFutureWatcher>
#include <QObject>
#include <QTransform>

#include <cmath>
#include <functional>
#include <numbers>
#include <utility>
#include <vector>

namespace nilt {
namespace {

constexpr double snapStepDegrees = 15;

double angleDegrees(QPointF point, QPointF pivot)
{
    return std::atan2(point.y() - pivot.y(), point.x() - pivot.x()) * 180 / std::numbers::pi;
}

std::optional<ImageEditorLayer> rotatedLayer(const ImageEditorLayer& layer, double degrees, QPointF pivot)
{
    if (std::abs(degrees) <= ImageEditorTransformCommitPolicy::minimumRotationDegrees)
        return layer;
    if (layer.isGroup())
        return rotatedGroup(layer, degrees, pivot.x(), pivot.y());
    std::optional<ImageEditorLayer> turned = rotatedPixelLayer(layer, degrees, pivot);
    // Text, fill and smart-object layers turn their stored image only: their
    // content and vector mask stay as they were. A shape's outline turns with
    // it, since its pixels are drawn from the outline at the turned size.
    if (turned && !layer.kind.isPixel() && !layer.isShapeLayer())
        turned->vectorMask = layer.vectorMask;
    return turned;
}

// The layers with the frames a turn gives them, their pixels as they were:
// what a step writes while the canvas draws the turn itself.
std::optional<std::map<QUuid, ImageEditorLayer>> layersWithTurnedFrames(const std::map<QUuid, ImageEditorLayer>& layers,
                                                                        double degrees, QPointF pivot)
{
    std::map<QUuid, ImageEditorLayer> turned = layers;
    if (std::abs(degrees) <= ImageEditorTransformCommitPolicy::minimumRotationDegrees)
        return turned;
    for (auto& [id, layer] : turned) {
        // A group's frame turns as the release turns it; its masks, which
        // the release turns too, are left as they were meanwhile.
        const auto groupFrame = [&]() -> std::optional<QRectF> {
            ImageEditorLayer bare = layer;
            bare.isMaskLinked = false;
            const std::optional<ImageEditorLayer> group = rotatedGroup(bare, degrees, pivot.x(), pivot.y());
            return group ? std::optional(group->frame) : std::nullopt;
        };
        const std::optional<QRectF> frame =
            layer.isGroup() ? groupFrame() : rotatedPixelLayerFrame(layer, degrees, pivot);
        if (!frame)
            return std::nullopt;
        layer.frame = *frame;
    }
    return turned;
}

// The turned layers and the boxes of their turned images' visible pixels:
// the transform box reads those as the turn lands, and a scan of a canvas
// of pixels there took most of that turn.
struct LayerTurn {
    std::map<QUuid, ImageEditorLayer> layers;
    std::map<QUuid, std::optional<QRectF>> visible;
};
using LayerTurnResult = std::optional<LayerTurn>;

LayerTurnResult madeLayerTurn(const std::map<QUuid, ImageEditorLayer>& layers, double degrees, QPointF pivot)
{
    std::optional<std::map<QUuid, ImageEditorLayer>> turned = rotatedLayers(layers, degrees, pivot);
    if (!turned)
        return std::nullopt;
    LayerTurn turn{std::move(*turned), {}};
    // Each read on a helper of its own, at once.
    std::vector<std::function<void()>> reads;
    std::vector<std::pair<QUuid, std::optional<QRectF>>> visible;
    visible.reserve(turn.layers.size());
    for (const auto& [id, layer] : turn.layers) {
        if (layer.isGroup())
            continue;
        if (layer.image.hasBitmap()) {
            auto& bounds = visible.emplace_back(id, std::nullopt).second;
            reads.emplace_back([&bounds, &layer] { bounds = visiblePixelBounds(layer.image); });
        }
        // A stroke on the turned mask asks whether it is plain grey, which
        // on the window's thread would read it whole: asked here, the answer
        // is known by then. Samples of grey pixels mix to grey, so a grey
        // mask turns into one without a reading of the larger turned one.
        if (layer.mask && layer.mask->hasBitmap()) {
            const ImageEditorLayer& unturned = layers.at(id);
            reads.emplace_back([&layer, &unturned] {
                if (unturned.mask && unturned.mask->hasBitmap() && isGrayscaleBitmap(unturned.mask->bitmap))
                    noteGrayscaleBitmap(layer.mask->bitmap);
                else
                    (void)isGrayscaleBitmap(layer.mask->bitmap);
            });
        }
    }
    parallelItems(int(reads.size()), [&reads](int i) { reads[std::size_t(i)](); });
    for (auto& [id, bounds] : visible)
        turn.visible.emplace(id, bounds);
    return turn;
}

// Per view model, alive as long as it is: the turn a released rotation
// waits for, made on a worker, its drag's step open until it lands.
class LayerTurnWork : public QObject {
public:
    explicit LayerTurnWork(ImageEditorViewModel& viewModel) : QObject(&viewModel), viewModel_(viewModel)
    {
        setObjectName(name());
    }

    static QString name() { return QStringLiteral("nilt.layerTurnWork"); }

    static LayerTurnWork* find(const ImageEditorViewModel& viewModel)
    {
        return static_cast<LayerTurnWork*>(viewModel.findChild<QObject*>(name(), Qt::FindDirectChildrenOnly));
    }

    static LayerTurnWork& of(ImageEditorViewModel& viewModel)
    {
        if (LayerTurnWork* work = find(viewModel))
            return *work;
        return *new LayerTurnWork(viewModel);
    }

    // The turn being made lands for none.
    void forget()
    {
        beingMade = 0;
        dropLayerTurn(viewModel_);
        if (watcher)
            std::exchange(watcher, nullptr)->deleteLater();
    }

    quint64 tickets = 0;
    // The ticket of the turn being made, 0 when none is; it stands for the
    // rotation open while it is (a rotation ended otherwise drops it).
    quint64 beingMade = 0;
    QFutureWatcher<LayerTurnResult>* watcher = nullptr;

private:
    ImageEditorViewModel& viewModel_;
};

// The rotation kept as one history entry; a pivot the user placed stays on
// its image point.
void keepLayerRotation(ImageEditorViewModel& viewModel)
{
    const std::optional<QPointF> pivot = viewModel.liveEdit.rotatingReferencePoint;
    const bool wasCustom = viewModel.liveEdit.rotatingReferenceWasCustom;
    finishLayerRotate(viewModel);
    if (wasCustom && pivot)
        setTransformReferencePoint(viewModel, *pivot);
}

// Writes the turn with `ticket` into the drag's step and ends it, waiting
// for the worker when it has not finished; a failed turn takes the drag
// back. Nothing when that turn no longer lands (the drag was ended
// otherwise).
void landLayerTurn(ImageEditorViewModel& viewModel, quint64 ticket)
{
    LayerTurnWork& work = LayerTurnWork::of(viewModel);
    if (ticket == 0 || work.beingMade != ticket || !work.watcher)
        return;
    QFuture<LayerTurnResult> done = work.watcher->future();
    work.forget();
    if (!viewModel.liveEdit.rotatingLayerIDs.empty()) {
        // Not begun yet, the turn is made here. Short of memory it is a turn
        // that failed; what else it threw is thrown here.
        const bool shortOfMemory = OutOfMemory::endedIn(done);
        const LayerTurnResult turned = !shortOfMemory && done.resultCount() > 0 ? done.takeResult() : std::nullopt;
        if (turned) {
            ImageEditorTransformContentFrameCache& frames = ImageEditorTransformContentFrameCache::of(viewModel);
            for (const auto& [id, visible] : turned->visible)
                frames.remember(turned->layers.at(id), visible);
            replaceLayers(viewModel, turned->layers);
            keepLayerRotation(viewModel);
        } else {
            setStatus(viewModel, "imageEditor.status.layerTransformOutOfMemory");
            (void)cancelLayerResizeOrRotate(viewModel);
        }
    }
    // Its own steps after the turn's, whether it landed or was taken back.
    landWhatWaitsForLayerTurn(viewModel);
}

// The turn being made, registered as it is made.
void landTheTurnBeingMade(ImageEditorViewModel& viewModel)
{
    landLayerTurn(viewModel, LayerTurnWork::of(viewModel).beingMade);
}

bool isRotationOpen(const ImageEditorViewModel& viewModel) { return !viewModel.liveEdit.rotatingLayerIDs.empty(); }

// The composite of the document waits for the turn: until it lands the
// turned frames hold the pixels unturned.
void landTheTurnForTheComposite(ImageEditorViewModel& viewModel) { landLayerTurnBeingMade(viewModel); }

} // namespace

double layerRotationDelta(double angle, double startAngle, bool snaps)
{
    double delta = std::fmod(angle - startAngle, 360.0);
    if (delta > 180)
        delta -= 360;
    else if (delta < -180)
        delta += 360;
    if (snaps)
        delta = snapStepDegrees * std::round(delta / snapStepDegrees);
    return delta;
}

std::optional<std::map<QUuid, ImageEditorLayer>> rotatedLayers(const std::map<QUuid, ImageEditorLayer>& layers,
                                                               double degrees, QPointF pivot)
{
    if (!std::isfinite(degrees) || !std::isfinite(pivot.x()) || !std::isfinite(pivot.y()))
        return std::nullopt;
    // Every layer turned at once (a group's members, say), each in bands of
    // its own on the same helpers.
    std::vector<const std::pair<const QUuid, ImageEditorLayer>*> entries;
    entries.reserve(layers.size());
    for (const auto& entry : layers)
        entries.push_back(&entry);
    std::vector<std::optional<ImageEditorLayer>> turned(entries.size());
    parallelItems(int(entries.size()), [&](int i) {
        turned[std::size_t(i)] = rotatedLayer(entries[std::size_t(i)]->second, degrees, pivot);
    });
    std::map<QUuid, ImageEditorLayer> rotated;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!turned[i])
            return std::nullopt;
        rotated.emplace(entries[i]->first, std::move(*turned[i]));
    }
    return rotated;
}

bool applyLayerRotation(ImageEditorViewModel& viewModel, const std::map<QUuid, ImageEditorLayer>& layers,
                        double degrees, QPointF pivot)
{
    if (!std::isfinite(degrees) || !std::isfinite(pivot.x()) || !std::isfinite(pivot.y()))
        return false;
    std::optional<std::map<QUuid, ImageEditorLayer>> rotated = rotatedLayers(layers, degrees, pivot);
    if (!rotated) {
        setStatus(viewModel, "imageEditor.status.layerTransformOutOfMemory");
        return false;
    }
    replaceLayers(viewModel, *rotated);
    return true;
}

std::map<QUuid, ImageEditorLayer> targetLayersByID(const ImageEditorViewModel& viewModel,
                                                   const std::vector<qsizetype>& targetIndices)
{
    const std::set<QUuid> ids = layerIDsToTranslate(viewModel, targetIndices);
    std::map<QUuid, ImageEditorLayer> layers;
    const ImageEditorDocumentLayers& current = viewModel.document.get().layers;
    for (const std::size_t index : current.indicesOf(ids))
        layers.try_emplace(current[index].id, current[index]);
    return layers;
}

namespace {

bool rotateSelectedLayersOnce(ImageEditorViewModel& viewModel, double degrees)
{
    if (!std::isfinite(degrees) || std::abs(degrees) <= ImageEditorTransformCommitPolicy::minimumRotationDegrees)
        return false;
    // A running drag is committed first, so the turn starts from what the
    // user sees and the undo step below is its own.
    viewModel.finishLiveTransactions();
    const std::vector<qsizetype> targets =
        movableTransformTargetIndices(viewModel, viewModel.document.get().selectedLayerIDs);
    const std::optional<QRectF> bounds = targets.empty() ? std::nullopt : transformBounds(viewModel, targets);
    if (!canTransformSelectedLayers(viewModel) || !bounds) {
        setStatus(viewModel, "imageEditor.status.layerLocked");
        return false;
    }
    const bool wasCustom = hasCustomTransformReferencePoint(viewModel);
    const QPointF pivot = transformReferencePoint(viewModel).value_or(RectMath::standardized(*bounds).center());
    // Built before anything is recorded: a turn that cannot be made leaves
    // the undo and redo histories exactly as they were.
    const std::optional<std::map<QUuid, ImageEditorLayer>> rotated =
        rotatedLayers(targetLayersByID(viewModel, targets), degrees, pivot);
    if (!rotated) {
        setStatus(viewModel, "imageEditor.status.layerTransformOutOfMemory");
        return false;
    }
    ImageEditorEdit edit(viewModel);
    replaceLayers(viewModel, *rotated);
    if (wasCustom)
        setTransformReferencePoint(viewModel, pivot);
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.layerRotate")),
                L10n::string(QStringLiteral("imageEditor.status.layerRotated")));
    return true;
}

} // namespace

// Refused memory for the turned pixels, the turn is made again once the
// history's oldest steps have gone.
bool rotateSelectedLayers(ImageEditorViewModel& viewModel, double degrees)
{
    return ImageEditorMemoryShortage::triedAsRoomIsMade(viewModel,
                                                        [&] { return rotateSelectedLayersOnce(viewModel, degrees); });
}

void beginLayerRotation(ImageEditorViewModel& viewModel, QPointF point)
{
    ImageEditorLiveEditState& live = viewModel.liveEdit;
    // A drag pressed as the last one's turn is being made starts from it;
    // a turn whose rotation ended otherwise lands for none.
    finishLayerTurnBeingMade(viewModel);
    LayerTurnWork::of(viewModel).forget();
    landWhatWaitsForLayerTurn(viewModel);
    const ImageEditorDocument& document = viewModel.document.get();
    const std::vector<qsizetype> targets = movableTransformTargetIndices(viewModel, document.selectedLayerIDs);
    const std::optional<QRectF> bounds = targets.empty() ? std::nullopt : transformBounds(viewModel, targets);
    if (!live.rotatingLayerIDs.empty() || !canTransformSelectedLayers(viewModel) || !bounds) {
        setStatus(viewModel, "imageEditor.status.layerLocked");
        return;
    }
    // Read before the transaction: opening it may finish other live edits.
    const bool wasCustom = hasCustomTransformReferencePoint(viewModel);
    const QPointF pivot = transformReferencePoint(viewModel).value_or(RectMath::standardized(*bounds).center());
    const std::set<QUuid> ids = layerIDsToTranslate(viewModel, targets);
    std::map<QUuid, QRectF> targetFrames;
    for (const qsizetype index : targets) {
        const ImageEditorLayer& layer = document.layers[std::size_t(index)];
        targetFrames.emplace(layer.id, RectMath::standardized(layer.frame));
    }
    if (!viewModel.beginTransformUndoTransaction(layerRotationGesture))
        return;
    const ImageEditorDocumentLayers& layers = viewModel.document.get().layers;
    for (const std::size_t index : layers.indicesOf(ids)) {
        live.rotatingOriginalLayers.emplace(layers[index].id, layers[index]);
        live.rotatingLayerIDs.insert(layers[index].id);
    }
    live.rotatingOriginalTransformFrame = bounds;
    ImageEditorTurnedTransformBoxes::beginRotation(viewModel, targetFrames, *bounds);
    live.rotatingReferenceWasCustom = wasCustom;
    live.rotatingReferencePoint = pivot;
    live.rotatingStartAngleDegrees = angleDegrees(point, pivot);
    live.rotatingPreviewDegrees = 0.0;
    // Layers the canvas draws apart while the drag runs (plain ones, shapes,
    // text, layers with linked masks or effects) are turned at full size
    // once, as it ends.
    live.rotatingTurnsPixelsAtRelease = transformsApartFromItsBackdrop(viewModel.document.get(), ids, true);
    live.activeAlignmentGuides = {};
    live.activeSpacingGuides = {};
}

void updateLayerRotation(ImageEditorViewModel& viewModel, QPointF point, bool snaps)
{
    ImageEditorLiveEditState& live = viewModel.liveEdit;
    if (live.rotatingLayerIDs.empty() || !live.rotatingOriginalTransformFrame)
        return;
    const QPointF pivot =
        live.rotatingReferencePoint.value_or(RectMath::standardized(*live.rotatingOriginalTransformFrame).center());
    const double delta = layerRotationDelta(angleDegrees(point, pivot), live.rotatingStartAngleDegrees, snaps);
    if (live.rotatingTurnsPixelsAtRelease) {
        const std::optional<std::map<QUuid, ImageEditorLayer>> framed =
            std::isfinite(delta) ? layersWithTurnedFrames(live.rotatingOriginalLayers, delta, pivot) : std::nullopt;
        if (!framed)
            return;
        replaceLayers(viewModel, *framed);
    } else if (!applyLayerRotation(viewModel, live.rotatingOriginalLayers, delta, pivot)) {
        return;
    }
    ImageEditorTurnedTransformBoxes::updateRotation(viewModel, delta, pivot);
    live.rotatingPreviewDegrees = delta;
    setStatus(viewModel, "imageEditor.status.layerRotated");
}

void finishLayerRotation(ImageEditorViewModel& viewModel)
{
    ImageEditorLiveEditState& live = viewModel.liveEdit;
    if (live.rotatingLayerIDs.empty())
        return;
    if (isLayerTurnBeingMade(viewModel)) {
        landTheTurnBeingMade(viewModel);
        return;
    }
    if (live.rotatingTurnsPixelsAtRelease && live.rotatingReferencePoint) {
        // The same turn the last step would have written, in the drag's step.
        const double degrees = live.rotatingPreviewDegrees.get().value_or(0);
        if (!applyLayerRotation(viewModel, live.rotatingOriginalLayers, degrees, *live.rotatingReferencePoint)) {
            (void)cancelLayerResizeOrRotate(viewModel);
            return;
        }
    }
    keepLayerRotation(viewModel);
}

void releaseLayerRotation(ImageEditorViewModel& viewModel)
{
    ImageEditorLiveEditState& live = viewModel.liveEdit;
    const double degrees = live.rotatingPreviewDegrees.get().value_or(0);
    if (live.rotatingLayerIDs.empty() || !live.rotatingTurnsPixelsAtRelease || !live.rotatingReferencePoint
        || isLayerTurnBeingMade(viewModel) || !std::isfinite(degrees)
        || std::abs(degrees) <= ImageEditorTransformCommitPolicy::minimumRotationDegrees) {
        finishLayerRotation(viewModel);
        return;
    }
    // The drag's step stays open, its last picture standing, until the turn
    // lands; whoever needs the document first lands it at once.
    LayerTurnWork& work = LayerTurnWork::of(viewModel);
    const quint64 ticket = ++work.tickets;
    work.beingMade = ticket;
    beginLayerTurn(viewModel, {.land = landTheTurnBeingMade, .isOpen = isRotationOpen});
    viewModel.liveGestures.begin({.landForTheComposite = landTheTurnForTheComposite});
    auto* const watcher = new QFutureWatcher<LayerTurnResult>(&work);
    work.watcher = watcher;
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher,
                     [&viewModel, ticket] { landLayerTurn(viewModel, ticket); });
    watcher->setFuture(OutOfMemory::run(
        ImageEditorWorkerPools::documentWork(),
        WorkerPriority::lowering([layers = live.rotatingOriginalLayers, degrees, pivot = *live.rotatingReferencePoint]()
                                     -> LayerTurnResult { return madeLayerTurn(layers, degrees, pivot); })));
}

} // namespace nilt
