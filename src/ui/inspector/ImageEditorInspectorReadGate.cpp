#include "ui/inspector/ImageEditorInspectorReadGate.h"

#include "editor/ImageEditorStateGroup.h"
#include "editor/ImageEditorViewModel.h"
#include "ui/inspector/ImageEditorInspectorStepSlider.h"
#include "ui/inspector/ImageEditorInspectorValueStepper.h"
#include "workspace/sections/ImageEditorInspectorLayerReads.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

#include <memory>
#include <optional>
#include <utility>

namespace nilt {

namespace {
constexpr std::uint64_t documentGroupBit = std::uint64_t(1) << groupIndex(ImageEditorStateGroup::document);
} // namespace

ImageEditorInspectorReadGate::ImageEditorInspectorReadGate(ImageEditorViewModel& viewModel, std::uint64_t groupsRead,
                                                           QWidget& section, std::function<void()> refresh)
    : QObject(&section),
      groupsRead_(groupsRead),
      refresh_(std::move(refresh))
{
    connect(&viewModel, &ObservableObject::objectWillChange, this, [this](int group) {
        written_ |= group >= 0 && group < 64 ? std::uint64_t(1) << group : ~std::uint64_t(0);
    });
    watchEditsIn(section);
}

void ImageEditorInspectorReadGate::watchEditsIn(QWidget& widget)
{
    const auto edited = [this] { noteOwnEdit(); };
    // Connected after the controls' own handlers, so each edit has run by
    // the time it is noted.
    for (QAbstractButton* button : widget.findChildren<QAbstractButton*>())
        connect(button, &QAbstractButton::clicked, this, edited);
    for (QComboBox* picker : widget.findChildren<QComboBox*>())
        connect(picker, &QComboBox::activated, this, edited);
    for (QLineEdit* field : widget.findChildren<QLineEdit*>())
        connect(field, &QLineEdit::editingFinished, this, edited);
    for (ImageEditorInspectorValueStepper* stepper : widget.findChildren<ImageEditorInspectorValueStepper*>())
        connect(stepper, &ImageEditorInspectorValueStepper::stepRequested, this, edited);
    for (ImageEditorInspectorStepSlider* slider : widget.findChildren<ImageEditorInspectorStepSlider*>())
        connect(slider, &ImageEditorInspectorStepSlider::valueMoved, this, edited);
}

void ImageEditorInspectorReadGate::noteOwnEdit()
{
    // The inspector's refresh of the edit's writes may have run within it,
    // before the edit is noted: the section reads once more after it.
    if (isOwnEditPending_)
        return;
    isOwnEditPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (isOwnEditPending_ && refresh_)
                refresh_();
        },
        Qt::QueuedConnection);
}

bool ImageEditorInspectorReadGate::shouldRefresh(const std::function<bool()>& documentReadsChanged,
                                                 bool otherReadsChanged)
{
    const std::uint64_t written = std::exchange(written_, 0);
    const bool isFirst = !std::exchange(hasRead_, true);
    // Asked whenever the document was written, so it knows what the rows
    // show even when they refresh for another reason.
    const bool documentChanged = (isFirst || (written & documentGroupBit) != 0) && documentReadsChanged();
    const bool refreshes = isFirst || std::exchange(isOwnEditPending_, false) || documentChanged || otherReadsChanged
                           || (written & groupsRead_) != 0;
    if (refreshes)
        ++refreshesRun_;
    return refreshes;
}

std::uint64_t ImageEditorInspectorReadGate::refreshesRunIn(const QWidget& section)
{
    const auto* gate = section.findChild<ImageEditorInspectorReadGate*>(QString(), Qt::FindDirectChildrenOnly);
    return gate ? gate->refreshesRun_ : 0;
}

std::function<bool()> ImageEditorInspectorReadGate::selectedLayerReadsChanged(const ImageEditorViewModel& viewModel)
{
    auto shown = std::make_shared<std::optional<ImageEditorInspectorLayerReads>>();
    return [shown, model = &viewModel] {
        std::optional<ImageEditorInspectorLayerReads> reads = ImageEditorInspectorLayerReads::of(model->document.get());
        if (reads && *shown == reads)
            return false;
        *shown = std::move(reads);
        return true;
    };
}

} // namespace nilt
