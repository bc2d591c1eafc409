#include "canvas/ImageEditorCanvasDisplayImage.h"

#include "document/ImageEditorHistoryLettingGo.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "editor/work/ImageEditorFileReadLanding.h"
#include "editor/selection/ImageEditorQuickMaskOverlay.h"
#include "canvas/ImageEditorLayerMovePreview.h"
#include "canvas/ImageEditorLayerTransformPreview.h"
#include "canvas/ImageEditorCanvasOpenedDisplay.h"
#include "canvas/ImageEditorMaskPreviews.h"
#include "layers/masks/ImageEditorSmartFilterMaskSoloPreview.h"
#include "render/ImageEditorFrameBudget.h"

#include <QObject>

#include <new>
#include <optional>

namespace nilt {

namespace {

// The quick mask's grey view last made, and what it was made of. Made
// afresh on every redraw, a large canvas's mask was rasterised and its
// picture (a new one, so the canvas's reductions of it too) made again on
// each. On a canvas past a frame's pixels, with the window running its
// work in the background, it is made on a worker with the reductions the
// canvas draws it at, and shows as it lands; the one shown before (none:
// the composite) stands until then. A child of the view model.
class QuickMaskGrayscaleShown : public QObject {
public:
    explicit QuickMaskGrayscaleShown(ImageEditorViewModel& viewModel) : QObject(&viewModel) { setObjectName(name()); }
    static QString name() { return QStringLiteral("nilt.quickMaskGrayscaleShown"); }
    static QuickMaskGrayscaleShown* find(ImageEditorViewModel& viewModel)
    {
        return viewModel.findChild<QuickMaskGrayscaleShown*>(name(), Qt::FindDirectChildrenOnly);
    }
    static QuickMaskGrayscaleShown& of(ImageEditorViewModel& viewModel)
    {
        if (QuickMaskGrayscaleShown* found = find(viewModel))
            return *found;
        return *new QuickMaskGrayscaleShown(viewModel);
    }

    std::optional<PlatformImage> image(const ImageEditorSelection& selection, bool inverted, QSizeF canvas)
    {
        Source wanted{selection, inverted, canvas};
        if (made && made->source == wanted)
            return made->image;
        ImageEditorViewModel& model = viewModel();
        if (!ImageEditorBackgroundWork::runsInBackground(model) || !canvasTakesOverAFrame(canvas)) {
            forget();
            made = Made{wanted, quickMaskGrayscaleImage(selection, inverted, canvas.width(), canvas.height())};
            return made->image;
        }
        if (!making)
            make(std::move(wanted), ImageEditorCanvasOpenedDisplay::largestView(model));
        return made ? made->image : std::nullopt;
    }
    // A picture of the canvas's size let go here would hold the turn for
    // its pages.
    void forget()
    {
        if (made && made->image)
            ImageEditorHistoryLettingGo::laterWhole(std::move(*made->image));
        made.reset();
    }

private:
    struct Source {
        ImageEditorSelection selection;
        bool inverted = false;
        QSizeF canvas;

        // Exact comparison: QSizeF's own operator== is fuzzy.
        friend bool operator==(const Source& a, const Source& b)
        {
            return a.selection == b.selection && a.inverted == b.inverted && a.canvas.width() == b.canvas.width()
                   && a.canvas.height() == b.canvas.height();
        }
    };
    struct Made {
        Source source;
        std::optional<PlatformImage> image;
    };
    struct Landed {
        std::optional<PlatformImage> image;
        ImageEditorCanvasDisplayImageCache::Made display;
    };

    ImageEditorViewModel& viewModel() const { return *static_cast<ImageEditorViewModel*>(parent()); }

    void make(Source source, QSize view)
    {
        making = true;
        ImageEditorWorkerPools::readThenLand(
            this,
            [source, view] {
                Landed landed{quickMaskGrayscaleImage(source.selection, source.inverted, source.canvas.width(),
                                                      source.canvas.height()),
                              {}};
                if (landed.image)
                    landed.display = ImageEditorCanvasOpenedDisplay::madeFor(landed.image->bitmap, view);
                return landed;
            },
            [this, source](Landed landed) mutable {
                making = false;
                ImageEditorViewModel& model = viewModel();
                forget();
                made = Made{std::move(source), std::move(landed.image)};
                if (made->image)
                    ImageEditorCanvasOpenedDisplay::offer(model, std::move(landed.display));
                // The canvas draws again: the view landed, or one of the mask
                // as it stands now asked for.
                model.announceWillChange(model.selectionSettings.quickMaskPreviewMode.group());
            },
            [](Landed landed) {
                if (landed.image)
                    ImageEditorHistoryLettingGo::laterWhole(std::move(*landed.image));
            });
    }

    std::optional<Made> made;
    bool making = false;
};

// What stands in place of the document's composite, if anything does.
std::optional<PlatformImage> canvasDisplayImageInPlaceOfComposite(ImageEditorViewModel& viewModel, int level)
{
    const auto& settings = viewModel.selectionSettings;
    const ImageEditorDocument& document = viewModel.document.get();
    if (settings.isQuickMaskMode.get()
        && settings.quickMaskPreviewMode.get() == ImageEditorQuickMaskPreviewMode::grayscale && document.selection) {
        const bool inverted = settings.quickMaskOverlayTarget.get() == ImageEditorQuickMaskOverlayTarget::selectedAreas;
        if (std::optional<PlatformImage> gray =
                QuickMaskGrayscaleShown::of(viewModel).image(*document.selection, inverted, document.canvasSize))
            return *gray;
    } else if (QuickMaskGrayscaleShown* shown = QuickMaskGrayscaleShown::find(viewModel)) {
        shown->forget();
    }
    if (std::optional<PlatformImage> smartFilterMask = smartFilterMaskSoloPreviewImage(viewModel))
        return *smartFilterMask;
    if (std::optional<PlatformImage> channel = ImageEditorMaskPreviews::channelDisplayImage(viewModel))
        return *channel;
    if (std::optional<PlatformImage> transformed = layerTransformPreviewImage(viewModel, level))
        return *transformed;
    return layerMovePreviewImage(viewModel, level);
}

} // namespace

PlatformImage canvasDisplayImage(ImageEditorViewModel& viewModel, int level)
{
    if (std::optional<PlatformImage> shown = canvasDisplayImageInPlaceOfComposite(viewModel, level))
        return *shown;
    return viewModel.currentImage();
}

std::optional<PlatformImage> canvasDisplayImageUnlessComing(ImageEditorViewModel& viewModel, int level)
{
    // A colour channel shown alone is made of the composite, and refused
    // with it.
    std::optional<PlatformImage> inPlace;
    try {
        inPlace = canvasDisplayImageInPlaceOfComposite(viewModel, level);
    } catch (const std::bad_alloc&) {
        if (!viewModel.compositeRefused())
            throw;
        return std::nullopt;
    }
    if (inPlace)
        return inPlace;
    if (compositeComingFromAWorker(viewModel))
        return std::nullopt;
    // Refused memory, the composite is not asked for again at each paint:
    // the canvas shows what it drew until memory may be back.
    if (!viewModel.cachedCurrentImage && viewModel.compositeRefused())
        return std::nullopt;
    // Made here, a large canvas's composite would hold the window for every
    // layer (seconds, under adjustments): it is made on a worker instead.
    if (!viewModel.cachedCurrentImage && ImageEditorBackgroundWork::runsInBackground(viewModel)
        && canvasTakesOverAFrame(viewModel.document.get().canvasSize)) {
        // As the composite made here would, it shows the pixels of a turn
        // being made in their turned frames.
        viewModel.liveGestures.landForTheComposite(viewModel);
        if (compositeOnAWorker(viewModel))
            return std::nullopt;
    }
    return viewModel.currentImageUnlessRefused();
}

} // namespace nilt
