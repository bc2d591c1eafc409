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
        if (onlyPointer)
            return;
        // Rows out of sight (a folded dock, another section) wait until
        // they show: every edit of a large document paid for all of them.
        if (isVisible())
            refresh();
        else
            isStale_ = true;
    });
}

void ImageEditorStyleRowGroup::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (isStale_)
        refresh();
}

void ImageEditorStyleRowGroup::refresh()
{
    isStale_ = false;
    const ImageEditorLayerStyleTargetsScope targets(viewModel_);
    for (const std::function<void()>& step : refreshes_)
        step();
}

} // namespace nilt
