#include "editor/adjustments/ImageEditorFillLayerColorSync.h"

#include "editor/ImageEditorViewModel.h"
#include "render/ImageEditorFrameBudget.h"

#include <QObject>

#include <memory>
#include <optional>
#include <utility>

namespace nilt {

ImageEditorFillLayerColors fillLayerColors(const ImageEditorViewModel& viewModel)
{
    return {viewModel.colors.foregroundColor.get(), viewModel.colors.backgroundColor.get()};
}

void installFillLayerColorSync(ImageEditorViewModel& viewModel)
{
    setFillLayerColors(fillLayerColors(viewModel));
    // Each window remembers what it last published, so two windows do not
    // keep taking the colours from each other on every change of state.
    auto last = std::make_shared<ImageEditorFillLayerColors>(fillLayerColors(viewModel));
    constexpr PublishedGroups colorsGroup = PublishedGroups(1) << groupIndex(ImageEditorStateGroup::colors);
    QObject::connect(&viewModel, &ObservableObject::groupsChanged, &viewModel,
                     [&viewModel, last](PublishedGroups groups) {
                         if (!(groups & colorsGroup))
                             return;
                         const ImageEditorFillLayerColors colors = fillLayerColors(viewModel);
                         if (colors == *last)
                             return;
                         *last = colors;
                         setFillLayerColors(colors);
                         if (!usesFillLayerColors(viewModel.document.get()))
                             return;
                         // Dropped with nothing in its place, a large canvas's
                         // composite was made again on the window's thread by
                         // the first reader (the canvas, the Channels tab's
                         // thumbnails, the histogram): the old one stands, as
                         // after a large write, while a worker makes it.
                         std::optional<PlatformImage> standing;
                         if (canvasTakesOverAFrame(viewModel.document.get().canvasSize))
                             standing = std::exchange(viewModel.cachedCurrentImage, std::nullopt);
                         viewModel.invalidateRenderedImageCaches();
                         if (standing && standing->hasBitmap())
                             viewModel.compositeLeftStanding = std::move(standing);
                     });
}

} // namespace nilt
