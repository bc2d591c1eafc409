/*
 * Keeps steps that must not run while a layer turn is open and runs them, first in first out, once
 * it no longer is. The open turn and the queue live in one helper object per view model, created
 * on first need and found again by object name. Steps come in through the two functions that take
 * a callback. Landing or dropping a turn does not itself empty the queue here:
 * landWhatWaitsForLayerTurn does that.
 */
#include "editor/work/ImageEditorLayerTurnLanding.h"

#include "document/ImageEditorLentDocument.h"
#include "editor/ImageEditorViewModel.h"

#include <QObject>

#include <optional>
#include <utility>

namespace nilt {
namespace {

// Per view model, alive as long as it is: the turn being made and what
// waits for it.
class LayerTurnLanding : public QObject {
public:
    explicit LayerTurnLanding(ImageEditorViewModel& viewModel) : QObject(&viewModel) { setObjectName(name()); }

    static QString name() { return QStringLiteral("nilt.layerTurnLanding"); }

    static LayerTurnLanding* find(const ImageEditorViewModel& viewModel)
    {
        // The cast is unchecked, so no other direct child of the view model may bear this name.
        return static_cast<LayerTurnLanding*>(viewModel.findChild<QObject*>(name(), Qt::FindDirectChildrenOnly));
    }

    static LayerTurnLanding& of(ImageEditorViewModel& viewModel)
    {
        if (LayerTurnLanding* landing = find(viewModel))
            return *landing;
        // Not a leak: the view model is its QObject parent and deletes it.
        return *new LayerTurnLanding(viewModel);
    }

    std::optional<ImageEditorLayerTurn> beingMade;
    // What was queued behind the turn (strokes released while it was being
    // made), landed in order right after it.
    std::vector<std::function<void(ImageEditorViewModel&)>> waiting;
};

} // namespace

void beginLayerTurn(ImageEditorViewModel& viewModel, ImageEditorLayerTurn turn)
{
    LayerTurnLanding::of(viewModel).beingMade = turn;
}

void dropLayerTurn(ImageEditorViewModel& viewModel)
{
    if (LayerTurnLanding* landing = LayerTurnLanding::find(viewModel))
        landing->beingMade.reset();
}

void landWhatWaitsForLayerTurn(ImageEditorViewModel& viewModel)
{
    LayerTurnLanding* landing = LayerTurnLanding::find(viewModel);
    // Tested anew each round, as a step may begin another turn: with A, B, C queued and B
    // beginning one, C stays queued.
    while (landing && !landing->waiting.empty() && !isLayerTurnBeingMade(viewModel)) {
        // Moved out and erased before the call, because the step may itself queue more or empty
        // the queue.
        std::function<void(ImageEditorViewModel&)> next = std::move(landing->waiting.front());
        landing->waiting.erase(landing->waiting.begin());
        next(viewModel);
    }
}

bool isLayerTurnBeingMade(const ImageEditorViewModel& viewModel)
{
    const LayerTurnLanding* landing = LayerTurnLanding::find(viewModel);
    // A turn still stored but no longer open counts as none.
    return landing && landing->beingMade && landing->beingMade->isOpen(viewModel);
}

void landLayerTurnBeingMade(ImageEditorViewModel& viewModel)
{
    if (isLayerTurnBeingMade(viewModel))
        LayerTurnLanding::find(viewModel)->beingMade->land(viewModel);
}

void afterLayerTurnLands(ImageEditorViewModel& viewModel, std::function<void(ImageEditorViewModel&)> then)
{
    if (!isLayerTurnBeingMade(viewModel)) {
        // Earlier steps go before this one.
        landWhatWaitsForLayerTurn(viewModel);
        then(viewModel);
        return;
    }
    LayerTurnLanding::of(viewModel).waiting.push_back(std::move(then));
}

void afterLayerTurnAndReadingsOf(ImageEditorViewModel& viewModel, const std::vector<qint64>& bitmaps,
                                 std::function<void(ImageEditorViewModel&)> then)
{
    if (!ImageEditorLentDocument::isReadAfterGivingUp(bitmaps)) {
        afterLayerTurnLands(viewModel, std::move(then));
        return;
    }
    LayerTurnLanding& landing = LayerTurnLanding::of(viewModel);
    // Queued even when no turn is open, and before the callback is registered, so that the
    // callback finds it.
    landing.waiting.push_back(std::move(then));
    ImageEditorLentDocument::afterGivenUpReadingsOf(bitmaps, &landing,
                                                    [&viewModel] { landWhatWaitsForLayerTurn(viewModel); });
}

bool isWaitingForLayerTurn(const ImageEditorViewModel& viewModel)
{
    const LayerTurnLanding* landing = LayerTurnLanding::find(viewModel);
    return landing && !landing->waiting.empty();
}

void landLayerTurnThatWorkWaitsFor(ImageEditorViewModel& viewModel)
{
    // With nothing queued, an open turn is left alone.
    if (!isWaitingForLayerTurn(viewModel))
        return;
    // Must come first: the queue does not move while the turn is open.
    landLayerTurnBeingMade(viewModel);
    landWhatWaitsForLayerTurn(viewModel);
}

} // namespace nilt
