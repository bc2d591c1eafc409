#include "ui/inspector/sections/ImageEditorLayerStyleSection.h"

#include "editor/ImageEditorViewModel.h"
#include "styles/ImageEditorLayerStyleTargets.h"
#include "ui/panels/ImageEditorPointerReadoutRefresh.h"

#include <memory>
#include <utility>

namespace nilt {

namespace {
std::uint64_t styleRowRefreshStepsRun = 0;
} // namespace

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
    connect(&viewModel, &ObservableObject::objectWillChange, this, [this, writes](int group) {
        ++writes->all;
        ++changesSeen_;
        if (group >= 0 && group < 64)
            writtenGroups_ |= std::uint64_t(1) << group;
    });
    connect(&viewModel, &ObservableObject::groupsChanged, this, [this, writes, pointer] {
        const bool onlyPointer = writes->onlyPointer();
        *writes = {};
        if (onlyPointer)
            return;
        // Rows out of sight (a folded dock, another section) wait until
        // they show: every edit of a large document paid for all of them.
        if (isVisible())
            refreshRows(false);
        else
            isStale_ = true;
    });
}

void ImageEditorStyleRowGroup::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (isStale_)
        refreshRows(false);
}

void ImageEditorStyleRowGroup::refresh() { refreshRows(true); }

void ImageEditorStyleRowGroup::refreshRows(bool always)
{
    isStale_ = false;
    if (!always && refreshedAt_ == changesSeen_)
        return;
    refreshedAt_ = changesSeen_;
    const std::uint64_t written = std::exchange(writtenGroups_, 0);
    const ImageEditorLayerStyleTargetsScope targets(viewModel_);
    // Asked even when the rows refresh anyway, so it knows what they show.
    const bool changed = !inputsChanged_ || inputsChanged_(viewModel_, always ? ~std::uint64_t(0) : written);
    if (!always && !changed)
        return;
    styleRowRefreshStepsRun += refreshes_.size();
    for (const std::function<void()>& step : refreshes_)
        step();
}

std::uint64_t ImageEditorStyleRowGroup::refreshStepsRun() { return styleRowRefreshStepsRun; }

} // namespace nilt
