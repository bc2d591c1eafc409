#include "editor/adjustments/ImageEditorFillLayerColorSync.h"

#include "editor/ImageEditorViewModel.h"

#include <QObject>

#include <memory>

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
                         if (usesFillLayerColors(viewModel.document.get()))
                             viewModel.invalidateRenderedImageCaches();
                     });
}

} // namespace nilt
