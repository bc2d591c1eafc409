/*
 * Keeps a channel picker and a curve graph in step with the selected layer while that layer is a
 * curves adjustment. Data runs in a loop: refresh() loads the layer into the widgets, a drag on
 * the graph goes to the view model's adjustment controls, and the end of the drag commits the
 * curve and refreshes again. The channel being edited lives in those controls, so the graph's
 * handlers and refresh() read it from there and not from the combo box.
 */
#include "ui/adjustments/ImageEditorCurvesSection.h"

#include "adjustments/ImageEditorCurvesGraphEdits.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"
#include "ui/adjustments/ImageEditorCurvesGraph.h"
#include "ui/workspace/ImageEditorView.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

namespace nilt {

namespace {

// The channel's histogram colour for the bars behind its curve.
ImageEditorHistogramChannel histogramChannel(ImageEditorLevelsChannel channel)
{
    switch (channel) {
    case ImageEditorLevelsChannel::red: return ImageEditorHistogramChannel::red;
    case ImageEditorLevelsChannel::green: return ImageEditorHistogramChannel::green;
    case ImageEditorLevelsChannel::blue: return ImageEditorHistogramChannel::blue;
    // With no default label, a compiler that checks enum switches can point out a channel added
    // later.
    case ImageEditorLevelsChannel::rgb: break;
    }
    return ImageEditorHistogramChannel::rgb;
}

} // namespace

ImageEditorCurvesSection::ImageEditorCurvesSection(ImageEditorView& editorView, QWidget* parent)
    : QWidget(parent)
    , editorView_(editorView)
{
    setObjectName(QStringLiteral("image-editor-curves-section"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->setSpacing(6);
    auto* heading = new QLabel(L10n::string(QStringLiteral("imageEditor.adjustment.curves")));
    layout->addWidget(heading);
    channel_ = new QComboBox;
    channel_->setObjectName(QStringLiteral("image-editor-curves-channel"));
    // An item's index is used to look up allCases() when the user picks it, and refresh() selects
    // an item by int(channel). The enum's values must therefore run from 0 in the order allCases()
    // gives.
    for (const ImageEditorLevelsChannel channel : allCases<ImageEditorLevelsChannel>())
        channel_->addItem(nilt::title(channel));
    layout->addWidget(channel_);
    graph_ = new ImageEditorCurvesGraph;
    layout->addWidget(graph_);

    ImageEditorViewModel& viewModel = editorView_.viewModel();
    // activated fires only for a choice by the user, so the setCurrentIndex() in refresh() does
    // not lead back here.
    connect(channel_, &QComboBox::activated, this, [this](int index) {
        editorView_.viewModel().adjustmentControls.curvesChannel = allCases<ImageEditorLevelsChannel>()[index];
        refresh();
    });
    // No refresh() here: it reads the layer, which does not have the dragged curve until
    // editingFinished commits it.
    connect(graph_, &ImageEditorCurvesGraph::curveEdited, this, [this] {
        ImageEditorViewModel& model = editorView_.viewModel();
        setCurvesControlsCurve(model, model.adjustmentControls.curvesChannel.get(), graph_->curve());
    });
    connect(graph_, &ImageEditorCurvesGraph::editingFinished, this, [this] {
        ImageEditorViewModel& model = editorView_.viewModel();
        commitCurvesChannelToSelectedLayer(model, model.adjustmentControls.curvesChannel.get(), graph_->curve());
        refresh();
    });
    connect(&viewModel, &ObservableObject::groupsChanged, this, &ImageEditorCurvesSection::refresh);
    // The signal reports later changes only, so the first state, hidden or shown, is set here.
    refresh();
}

void ImageEditorCurvesSection::refresh()
{
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    const std::optional<ImageEditorLayer> layer = viewModel.document.get().selectedLayer();
    // No selected layer and a layer without an adjustment both end as an empty optional, which
    // hides the section.
    const auto adjustment = layer ? layer->adjustment() : std::nullopt;
    const bool isCurves = adjustment && adjustment->adjustment == ImageEditorAdjustment::curves;
    setVisible(isCurves);
    // Past this return the layer is known to exist, which the unchecked layer->adjustmentSettings
    // below relies on.
    if (!isCurves)
        return;
    // A curves layer that cannot be edited still shows its curve, only greyed out.
    setEnabled(canEditSelectedCurvesLayer(viewModel));
    const ImageEditorLevelsChannel channel = viewModel.adjustmentControls.curvesChannel.get();
    channel_->setCurrentIndex(int(channel));
    graph_->setChannel(channel);
    // The layer is the truth; the controls only carry a drag in progress.
    graph_->setCurve(curvesChannelCurve(normalized(layer->adjustmentSettings), channel));
    graph_->setHistogram(viewModel.cachedHistogramSummary.value_or(ImageEditorHistogramSummary::empty()),
                         histogramChannel(channel));
}

} // namespace nilt
