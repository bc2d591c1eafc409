#include "ui/inspector/sections/ImageEditorLayerStyleSection.h"

#include "editor/ImageEditorViewModel.h"
#include "styles/ImageEditorLayerStyleTargets.h"
#include "ui/workspace/ImageEditorPointerReadoutRefresh.h"

#include <memory>

namespace nilt {

ImageEditorStyleRowGroup::ImageEditorStyleRowGroup(ImageEditorViewModel& viewModel, QWidget* parent)
    : QWidget(parent),
      viewModel_(viewModel)
{
    // The rows show layer styles, which a turn that only moved the pointer
    // readout never changes: a brush stroke's every pointer event is one.
    auto writes = std::make_shared<PointerOnlyTurnCounter>();
    auto pointer = std::make_shared<PublishedSubscription>(
        viewModel.workspace.pointerCanvasPoint.subscribe([writes](const auto&) { ++writes->pointer; }));
    *writes = {};
    connect(&viewModel, &ObservableObject::objectWillChange, this, [writes] { ++writes->all; });
    connect(&viewModel, &ObservableObject::groupsChanged, this, [this, writes, pointer] {
        const bool onlyPointer = writes->onlyPointer();
        *writes = {};
        if (!onlyPointer)
            refresh();
    });
}

void ImageEditorStyleRowGroup::refresh()
{
    const ImageEditorLayerStyleTargetsScope targets(viewModel_);
    for (const std::function<void()>& step : refreshes_)
        step();
}

} // namespace nilt
