/*
 * Makes the quick mask overlay of a large canvas in the background and lands it in the view
 * model's settings. A child object of each view model makes at most one overlay at a time.
 * Requests that arrive meanwhile are not queued: the landing compares what was made with the
 * document and settings as they then stand, and shows it, shows it and asks for a refresh, or lets
 * it go and asks again.
 */
#include "editor/ImageEditorQuickMaskOverlayOnAWorker.h"

#include "document/ImageEditorHistoryLettingGo.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/selection/ImageEditorQuickMaskOverlay.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "editor/work/ImageEditorFileReadLanding.h"
#include "render/ImageEditorFrameBudget.h"

#include <QObject>

#include <utility>

namespace nilt {
namespace {

using OverlaySource = ImageEditorDocumentLevelState::QuickMaskOverlaySource;

// Exact comparison: QSizeF's own operator== is fuzzy.
bool sameCanvasSize(QSizeF a, QSizeF b) { return a.width() == b.width() && a.height() == b.height(); }

// One overlay at a time, made of values (the selection's mask is shared,
// never written there), landed on the view model it is a child of.
class QuickMaskOverlayOnAWorker : public QObject {
public:
    explicit QuickMaskOverlayOnAWorker(ImageEditorViewModel& viewModel) : QObject(&viewModel) { setObjectName(name()); }
    static QString name() { return QStringLiteral("nilt.quickMaskOverlayOnAWorker"); }
    // The class has no Q_OBJECT of its own, so the type alone does not tell it from other QObject
    // children: the name does, and no other direct child of the view model may carry it.
    static QuickMaskOverlayOnAWorker* find(const ImageEditorViewModel& viewModel)
    {
        return viewModel.findChild<QuickMaskOverlayOnAWorker*>(name(), Qt::FindDirectChildrenOnly);
    }
    static QuickMaskOverlayOnAWorker& of(ImageEditorViewModel& viewModel)
    {
        if (QuickMaskOverlayOnAWorker* found = find(viewModel))
            return *found;
        // Owned by the view model as its parent, so nothing here deletes it.
        return *new QuickMaskOverlayOnAWorker(viewModel);
    }

    bool making = false;

    void make(OverlaySource source)
    {
        // Turned away rather than queued. If the mask changes twice while the first overlay is
        // made, both requests end here, and the landing asks once for the newest state.
        if (making)
            return;
        making = true;
        // Copied out before `source` is moved into the landing below, so the background work has
        // values of its own and reads nothing of the view model.
        const ImageEditorQuickMaskOverlayLook look = source.look;
        const ImageEditorSelection selection = source.selection;
        const QSizeF canvas = source.canvasSize;
        ImageEditorWorkerPools::readThenLand(
            this,
            [look, selection, canvas] {
                return quickMaskOverlayImage(look.color, look.target, canvas.width(), canvas.height(), look.opacity,
                                             selection);
            },
            [this, made = std::move(source)](std::optional<PlatformImage> image) mutable {
                // Cleared before landing: land may ask for a refresh, and a request coming back to
                // make from there would otherwise be turned away.
                making = false;
                land(std::move(made), std::move(image));
            },
            [](std::optional<PlatformImage> image) {
                // Captures neither this object nor the view model, and only lets the pixels go.
                if (image)
                    ImageEditorHistoryLettingGo::laterWhole(std::move(*image));
            });
    }

private:
    // The cast holds because the constructor takes a view model as parent; this object must not be
    // given another.
    ImageEditorViewModel& viewModel() const { return *static_cast<ImageEditorViewModel*>(parent()); }

    void land(OverlaySource made, std::optional<PlatformImage> image)
    {
        ImageEditorViewModel& model = viewModel();
        auto& settings = model.selectionSettings;
        const ImageEditorDocument& current = model.document.get();
        const ImageEditorQuickMaskOverlayLook look{settings.quickMaskOverlayColor.get(),
                                                   settings.quickMaskOverlayTarget.get(),
                                                   settings.quickMaskOverlayOpacity.get()};
        // The selection's content is left out on purpose: an overlay of an older mask is still
        // shown and then caught up, while one made at opacity 0.5 is dropped if the setting is now
        // 0.6. That a selection exists is tested here because it is dereferenced below.
        const bool shows = settings.isQuickMaskMode.get() && current.selection
                           && sameCanvasSize(made.canvasSize, current.canvasSize) && made.look == look;
        if (!shows) {
            // Off since, or of another look or canvas: what is wanted now
            // is asked for again.
            if (image)
                ImageEditorHistoryLettingGo::laterWhole(std::move(*image));
            model.refreshQuickMaskOverlay();
            return;
        }
        // Compared before `made` is moved from further down. An empty image lands too, and leaves
        // the settings without an overlay.
        const bool caughtUp = *current.selection == made.selection;
        // A canvas-sized overlay let go here would hold the turn for its
        // pages.
        if (std::optional<PlatformImage> replaced = settings.quickMaskOverlayImage.exchange(std::move(image)))
            ImageEditorHistoryLettingGo::laterWhole(std::move(*replaced));
        // Recorded along with the image it describes and ahead of the refresh, so that the source
        // on record matches the overlay being shown.
        model.documentLevel.quickMaskOverlaySource = std::move(made);
        // A mask painted meanwhile is drawn in where it changed (or the
        // overlay made again).
        if (!caughtUp)
            model.refreshQuickMaskOverlay();
    }
};

} // namespace

bool makeQuickMaskOverlayOnAWorker(ImageEditorViewModel& viewModel, const OverlaySource& source)
{
    // False means nothing was started, and the overlay is left to the caller.
    if (!ImageEditorBackgroundWork::runsInBackground(viewModel) || !canvasTakesOverAFrame(source.canvasSize))
        return false;
    QuickMaskOverlayOnAWorker::of(viewModel).make(source);
    // True also when one was already being made and this request was turned away: its landing
    // catches up.
    return true;
}

bool isQuickMaskOverlayBeingMade(const ImageEditorViewModel& viewModel)
{
    // Looks without creating: a view model that never needed the worker has none, and the answer
    // is false.
    const QuickMaskOverlayOnAWorker* worker = QuickMaskOverlayOnAWorker::find(viewModel);
    return worker && worker->making;
}

} // namespace nilt
