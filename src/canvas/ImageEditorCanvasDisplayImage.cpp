#include "canvas/ImageEditorCanvasDisplayImage.h"

#include "document/ImageEditorHistoryLettingGo.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/selection/ImageEditorQuickMaskOverlay.h"
#include "canvas/ImageEditorLayerMovePreview.h"
#include "canvas/ImageEditorLayerTransformPreview.h"
#include "canvas/ImageEditorMaskPreviews.h"
#include "layers/masks/ImageEditorSmartFilterMaskSoloPreview.h"

#include <QObject>

#include <optional>

namespace nilt {

namespace {

// The quick mask's grey view last made, and what it was made of. Made
// afresh on every redraw, a large canvas's mask was rasterised and its
// picture (a new one, so the canvas's reductions of it too) made again on
// each. A child of the view model.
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
        // Exact comparison: QSizeF's own operator== is fuzzy.
        if (!made || made->selection != selection || made->inverted != inverted
            || made->canvas.width() != canvas.width() || made->canvas.height() != canvas.height()) {
            forget();
            made = Made{selection, inverted, canvas,
                        quickMaskGrayscaleImage(selection, inverted, canvas.width(), canvas.height())};
        }
        return made->image;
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
    struct Made {
        ImageEditorSelection selection;
        bool inverted = false;
        QSizeF canvas;
        std::optional<PlatformImage> image;
    };
    std::optional<Made> made;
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
    if (std::optional<PlatformImage> shown = canvasDisplayImageInPlaceOfComposite(viewModel, level))
        return shown;
    if (compositeComingFromAWorker(viewModel))
        return std::nullopt;
    return viewModel.currentImage();
}

} // namespace nilt
