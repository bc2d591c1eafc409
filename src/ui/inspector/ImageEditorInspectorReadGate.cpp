#include "ui/inspector/ImageEditorInspectorReadGate.h"

#include "editor/ImageEditorDocumentRevision.h"
#include "editor/ImageEditorKeptPerViewModel.h"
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

// The selected layers' reads of the last document state asked about, shared
// by every section that asks after the same write: each section made and
// compared its own copy of them. The version moves when they differ from
// the state's before, or are too many to compare.
struct KeptSelectedLayerReads {
    std::optional<ImageEditorDocumentStamp> stamp;
    std::optional<ImageEditorInspectorLayerReads> reads;
    std::uint64_t version = 0;
};

std::uint64_t selectedLayerReadsVersion(const ImageEditorViewModel& viewModel)
{
    KeptSelectedLayerReads& kept = keptPerViewModel<KeptSelectedLayerReads>(viewModel);
    const ImageEditorDocumentStamp stamp = documentStamp(viewModel);
    if (kept.stamp == stamp)
        return kept.version;
    kept.stamp = stamp;
    std::optional<ImageEditorInspectorLayerReads> reads = ImageEditorInspectorLayerReads::of(viewModel.document.get());
    if (!reads || !kept.reads || *reads != *kept.reads)
        ++kept.version;
    kept.reads = std::move(reads);
    return kept.version;
}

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
    // Connected after the controls' own handlers, so each edit has run by
    // the time it is noted; once each, so a section that makes controls as
    // it refreshes can ask again for the ones it made.
    constexpr auto once = Qt::UniqueConnection;
    for (QAbstractButton* button : widget.findChildren<QAbstractButton*>())
        connect(button, &QAbstractButton::clicked, this, &ImageEditorInspectorReadGate::noteOwnEdit, once);
    for (QComboBox* picker : widget.findChildren<QComboBox*>())
        connect(picker, &QComboBox::activated, this, &ImageEditorInspectorReadGate::noteOwnEdit, once);
    for (QLineEdit* field : widget.findChildren<QLineEdit*>())
        connect(field, &QLineEdit::editingFinished, this, &ImageEditorInspectorReadGate::noteOwnEdit, once);
    for (ImageEditorInspectorValueStepper* stepper : widget.findChildren<ImageEditorInspectorValueStepper*>())
        connect(stepper, &ImageEditorInspectorValueStepper::stepRequested, this,
                &ImageEditorInspectorReadGate::noteOwnEdit, once);
    for (ImageEditorInspectorStepSlider* slider : widget.findChildren<ImageEditorInspectorStepSlider*>())
        connect(slider, &ImageEditorInspectorStepSlider::valueMoved, this, &ImageEditorInspectorReadGate::noteOwnEdit,
                once);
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
    auto shown = std::make_shared<std::optional<std::uint64_t>>();
    return [shown, model = &viewModel] {
        const std::uint64_t version = selectedLayerReadsVersion(*model);
        return std::exchange(*shown, version) != version;
    };
}

} // namespace nilt
