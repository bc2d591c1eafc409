#include "ui/panels/navigator/ImageEditorNavigatorPanel.h"

#include "canvas/ImageEditorLayerTransformPreview.h"
#include "document/ImageEditorColorSamplerOptions.h"
#include "document/ImageEditorColorSamplerPoint.h"
#include "document/ImageEditorLentBitmaps.h"
#include "document/ImageEditorLentDocument.h"
#include "editor/ImageEditorReadoutTexts.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorTransformContentFramesOnAWorker.h"
#include "editor/panels/ImageEditorHistogramComputation.h"
#include "editor/panels/ImageEditorSampleCaches.h"
#include "editor/work/ImageEditorFileReadLanding.h"
#include "layers/ImageEditorTransformInspector.h"
#include "panels/ImageEditorColorCommands.h"
#include "panels/ImageEditorColorSampling.h"
#include "panels/ImageEditorColorSamplerOptions.h"
#include "panels/ImageEditorHistogramReadouts.h"
#include "panels/ImageEditorInfoReadouts.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"
#include "render/ImageEditorFrameBudget.h"
#include "ui/controls/ImageEditorGlyphButton.h"
#include "ui/panels/navigator/ImageEditorHistogramSection.h"
#include "ui/panels/navigator/ImageEditorNavigatorPreview.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/ImageEditorTheme.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include <atomic>
#include <memory>
#include <new>

namespace nilt {
namespace {

enum InfoLine {
    canvasSize,
    selectionBounds,
    objectBounds,
    pointerColor,
    channelAverage,
    statistics,
    pixelCount,
    clipping,
    count
};

template <typename E>
QHBoxLayout* segmentRow(QWidget* owner, const QString& label, const char* namePrefix,
                        std::vector<QToolButton*>& buttons, const std::function<void(E)>& choose)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    if (!label.isEmpty())
        row->addWidget(new QLabel(label));
    row->addStretch(1);
    for (const E value : allCases<E>()) {
        QToolButton* button =
            glyphSegmentButton(shortTitle(value), title(value), QLatin1String(namePrefix) + toString(value));
        QObject::connect(button, &QToolButton::clicked, owner, [choose, value] { choose(value); });
        buttons.push_back(button);
        row->addWidget(button);
    }
    return row;
}

QLabel* swatch(const RGBAColor& color)
{
    QPixmap pixmap(11, 11);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(color.toQColor());
    painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.4f), 1));
    painter.drawEllipse(QRectF(1, 1, 9, 9));
    auto* label = new QLabel;
    label->setPixmap(pixmap);
    return label;
}

// Whether the selected layer's own canvas takes longer than a frame to make
// and count.
bool rendersLayerOverAFrame(const ImageEditorViewModel& viewModel)
{
    return canvasTakesOverAFrame(viewModel.document.get().canvasSize);
}

} // namespace

ImageEditorNavigatorPanel::ImageEditorNavigatorPanel(ImageEditorView& editorView, QWidget* parent)
    : QWidget(parent),
      editorView_(editorView)
{
    setObjectName(QStringLiteral("image-editor-navigator-panel"));
    QFont font = this->font();
    font.setPointSize(11);
    font.setWeight(QFont::Medium);
    setFont(font);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, ImageEditorTheme::qColor(ImageEditorTheme::secondaryText()));
    setPalette(palette);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    preview_ = new ImageEditorNavigatorPreview(editorView_);
    column->addWidget(preview_);
    histogram_ = new ImageEditorHistogramSection(editorView_);
    column->addWidget(histogram_);

    const char* infoNames[InfoLine::count] = {
        "image-editor-info-canvas-size",   "image-editor-info-selection-bounds", "image-editor-info-object-bounds",
        "image-editor-info-pointer-color", "image-editor-info-channel-average",  "image-editor-info-statistics",
        "image-editor-info-pixel-count",   "image-editor-info-clipping",
    };
    for (const char* name : infoNames) {
        auto* line = new QLabel;
        line->setObjectName(QLatin1String(name));
        // Long readouts are cut at the dock's edge instead of widening it.
        line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        infoLines_.push_back(line);
        column->addWidget(line);
    }
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);

    ImageEditorViewModel& viewModel = editorView_.viewModel();
    QHBoxLayout* header = segmentRow<ImageEditorColorSamplerReadoutMode>(
        this, QString(), "image-editor-info-color-sampler-mode-", modeButtons_,
        [&viewModel](ImageEditorColorSamplerReadoutMode mode) {
            viewModel.readouts.selectedColorSamplerReadoutMode = mode;
        });
    auto* samplersTitle = new QLabel(L10n::string(QStringLiteral("imageEditor.info.colorSamplers")));
    QFont bold = samplersTitle->font();
    bold.setWeight(QFont::DemiBold);
    samplersTitle->setFont(bold);
    header->insertWidget(0, samplersTitle);
    clearButton_ =
        glyphButton(QStringLiteral("🗑"), L10n::string(QStringLiteral("imageEditor.action.colorSamplerClear")),
                    QStringLiteral("image-editor-info-clear-color-samplers"));
    connect(clearButton_, &QToolButton::clicked, this, [&viewModel] { clearColorSamplers(viewModel); });
    header->addWidget(clearButton_);
    column->addLayout(header);
    column->addLayout(segmentRow<ImageEditorColorSamplerSource>(
        this, L10n::string(QStringLiteral("imageEditor.info.colorSampler.source")),
        "image-editor-info-color-sampler-source-", sourceButtons_,
        [&viewModel](ImageEditorColorSamplerSource source) { setColorSamplerSource(viewModel, source); }));
    column->addLayout(segmentRow<ImageEditorColorSamplerSampleSize>(
        this, L10n::string(QStringLiteral("imageEditor.info.colorSampler.sampleSize")),
        "image-editor-info-color-sampler-size-", sizeButtons_,
        [&viewModel](ImageEditorColorSamplerSampleSize size) { setColorSamplerSampleSize(viewModel, size); }));
    ignoresAdjustments_ =
        new QCheckBox(L10n::string(QStringLiteral("imageEditor.option.colorSamplerIgnoreAdjustments")));
    ignoresAdjustments_->setObjectName(QStringLiteral("image-editor-info-color-sampling-ignore-adjustments"));
    ignoresAdjustments_->setFocusPolicy(Qt::NoFocus);
    connect(ignoresAdjustments_, &QCheckBox::clicked, this,
            [&viewModel](bool checked) { setColorSamplerIgnoresAdjustmentLayers(viewModel, checked); });
    column->addWidget(ignoresAdjustments_);
    samplerLines_ = new QVBoxLayout;
    samplerLines_->setSpacing(2);
    column->addLayout(samplerLines_);
    noSamplers_ = new QLabel(L10n::string(QStringLiteral("imageEditor.info.colorSamplers.empty")));
    QPalette muted = noSamplers_->palette();
    muted.setColor(QPalette::WindowText, QColor::fromRgbF(0.63f, 0.68f, 0.77f));
    noSamplers_->setPalette(muted);
    column->addWidget(noSamplers_);
    refresh();
}

void ImageEditorNavigatorPanel::refreshPointerReadout()
{
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    // Where the read would composite a large canvas, the readout waits: for
    // the composite being made (a scale's or turn's picture standing in its
    // place), or for the layers it reads made on a worker.
    if (colorSamplingCompositesWholeCanvas(viewModel)
        && (compositeStoodInFor(viewModel) || readLayerSamplerImageOnAWorker(viewModel, this, [panel = QPointer(this)] {
                if (panel)
                    panel->refreshPointerReadout();
            })))
        return;
    infoLines_[pointerColor]->setText(pointerColorReadoutText(viewModel));
}

void ImageEditorNavigatorPanel::refreshObjectBounds()
{
    const ImageEditorViewModel& viewModel = editorView_.viewModel();
    // A gesture's moving box is read as it is, with no scan.
    if (!viewModel.liveEdit.movingObjectPreviewFrame.get()
        && measureSelectedTransformContentOnAWorker(viewModel, this, [panel = QPointer(this)] {
               if (panel)
                   panel->refreshObjectBounds();
           }))
        return;
    infoLines_[objectBounds]->setText(transformInfoText(viewModel));
}

void ImageEditorNavigatorPanel::summarizeSelectedLayerOnAWorker()
{
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    const ImageEditorDocumentStamp stamp = documentStamp(viewModel);
    if (summarizing_ == stamp)
        return;
    summarizing_ = stamp;
    const QUuid layerID = *viewModel.document.get().selectedLayerID;
    // Whether the layer's picture was refused memory.
    const auto refused = std::make_shared<std::atomic<bool>>(false);
    // Lent to the worker, which reads it where it lies: a stroke begun
    // meanwhile takes the layer back (stopping a summary being made at its
    // next band) instead of copying it, and the summary is asked again.
    ImageEditorWorkerPools::readThenLand(
        this,
        [lent = ImageEditorLentDocument::lend(viewModel.document.get()), layerID,
         refused]() -> std::optional<ImageEditorHistogramSummary> {
            // The reading ends with the picture: summed up after, it held a
            // writer waiting for the layer back through the whole sum, on a
            // busy host for a tenth of a second and more. A picture that
            // shares the layer's own bytes is summed while the reading lasts
            // and let go before it ends, so that no write of the layer finds
            // it shared.
            QImage picture;
            std::optional<ImageEditorHistogramSummary> summary;
            {
                const std::optional<ImageEditorLentDocument::Reading> reading = lent->read();
                if (!reading)
                    return std::nullopt;
                picture = selectedLayerHistogramPicture(reading->document(), layerID);
                if (layerHistogramPictureWasRefused(reading->document(), picture)) {
                    refused->store(true, std::memory_order_relaxed);
                    return std::nullopt;
                }
                if (!picture.isDetached()) {
                    summary = histogramSummaryOfPicture(picture);
                    picture = QImage();
                }
            }
            if (!summary)
                summary = histogramSummaryOfPicture(picture);
            if (lent->wasReclaimed())
                return std::nullopt;
            return summary;
        },
        [this, stamp, layerID, refused](std::optional<ImageEditorHistogramSummary> summary) {
            if (summarizing_ == stamp)
                summarizing_.reset();
            // A summary of an earlier document is dropped: the write that
            // replaced it asked for the new one. One taken back by a write
            // that changed nothing in the end is asked again, once the
            // writer's hold has ended: lent again meanwhile, the layer would
            // be read beside the write still to come, which would wait for
            // the reading or copy the layer.
            ImageEditorViewModel& viewModel = editorView_.viewModel();
            if (documentStamp(viewModel) != stamp)
                return;
            // Refused memory, the histogram shown stands until the next
            // change asks again: asked again here, each refusal would ask
            // for the next at once.
            if (refused->load(std::memory_order_relaxed))
                return;
            if (!summary) {
                ImageEditorLentDocument::afterHolds([panel = QPointer(this)] {
                    if (panel)
                        panel->refresh();
                });
                return;
            }
            keepSelectedLayerHistogramSummary(viewModel, layerID, std::move(*summary));
            refresh();
        });
}

void ImageEditorNavigatorPanel::sampleCompositeOnAWorker()
{
    const QImage composite = editorView_.viewModel().cachedCurrentImage->bitmap;
    const qint64 key = composite.cacheKey();
    if (samplingComposite_ == key)
        return;
    samplingComposite_ = key;
    // Lent, not shared: a share held while the task waits its turn made a
    // stroke landing meanwhile copy the whole composite to write it in
    // place. A write now takes it back (stopping a sample being made at its
    // next row), and the composite it leaves is sampled instead.
    std::shared_ptr<ImageEditorLentBitmaps> loans = ImageEditorLentBitmaps::make();
    const std::size_t loan = loans->lend(composite);
    ImageEditorWorkerPools::readThenLand(
        this,
        [loans, loan] {
            QImage sample;
            if (const std::optional<ImageEditorLentBitmaps::Reading> reading =
                    loans->read(loan, ImageEditorLentBitmaps::Giving::whenAsked))
                sample = ImageEditorHistogram::sampledUnlessStopped(reading->bitmap(),
                                                                    [&reading] { return reading->isWanted(); });
            return loans->wasReclaimed() ? QImage() : sample;
        },
        [this, key](QImage sample) {
            const bool wasLatest = samplingComposite_ == key;
            if (wasLatest)
                samplingComposite_.reset();
            if (sample.isNull()) {
                // Taken back by a write, which asked for a sample of its own
                // composite unless it left none to sample.
                if (wasLatest)
                    refresh();
                return;
            }
            // Kept as the sample of the composite it read: writes in place
            // since then are sampled again on their own, and a composite
            // made anew since asks for a sample of its own.
            keepCompositeHistogramSample(editorView_.viewModel(), std::move(sample), key);
            refresh();
        });
}

void ImageEditorNavigatorPanel::refresh()
{
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    preview_->update();
    if (histogramSummaryRendersSelectedLayer(viewModel) && rendersLayerOverAFrame(viewModel))
        summarizeSelectedLayerOnAWorker();
    else if (histogramSummarySamplesWholeComposite(viewModel) && rendersLayerOverAFrame(viewModel))
        sampleCompositeOnAWorker();
    else if (!histogramSummaryComposites(viewModel) || !compositeStoodInFor(viewModel)) {
        // A composite refused memory leaves the histogram shown as it was,
        // as the canvas its picture, rather than that of a clear canvas.
        try {
            shownSummary_ = histogramSummary(viewModel);
        } catch (const std::bad_alloc&) {}
    }
    const ImageEditorHistogramSummary& summary = shownSummary_;
    histogram_->refresh(summary);
    infoLines_[canvasSize]->setText(viewModel.canvasSizeText());
    infoLines_[selectionBounds]->setText(selectionBoundsText(viewModel));
    refreshObjectBounds();
    refreshPointerReadout();
    infoLines_[channelAverage]->setText(histogramSelectedChannelAverageText(viewModel, summary));
    infoLines_[statistics]->setText(histogramStatisticsText(viewModel, summary));
    infoLines_[pixelCount]->setText(histogramPixelCountText(summary));
    infoLines_[clipping]->setText(clippingText(summary));

    const auto modes = allCases<ImageEditorColorSamplerReadoutMode>();
    for (std::size_t i = 0; i < modes.size(); ++i)
        modeButtons_[i]->setChecked(modes[i] == viewModel.readouts.selectedColorSamplerReadoutMode.get());
    const auto sources = allCases<ImageEditorColorSamplerSource>();
    for (std::size_t i = 0; i < sources.size(); ++i) {
        sourceButtons_[i]->setChecked(sources[i] == effectiveColorSamplerSource(viewModel));
        sourceButtons_[i]->setEnabled(isColorSamplerSourceAvailable(viewModel, sources[i]));
    }
    const auto sizes = allCases<ImageEditorColorSamplerSampleSize>();
    for (std::size_t i = 0; i < sizes.size(); ++i)
        sizeButtons_[i]->setChecked(sizes[i] == viewModel.readouts.selectedColorSamplerSampleSize.get());
    ignoresAdjustments_->setChecked(viewModel.readouts.colorSamplerIgnoresAdjustmentLayers.get());

    const std::vector<ImageEditorColorSamplerPoint>& samplers = viewModel.colors.colorSamplerPoints.get();
    // The column takes the height its rows need (the section scrolls it), so
    // added sampler lines never squeeze the chart or the preview.
    updateGeometry();
    clearButton_->setEnabled(!samplers.empty());
    noSamplers_->setVisible(samplers.empty());
    while (QLayoutItem* item = samplerLines_->takeAt(0)) {
        if (QLayout* row = item->layout()) {
            while (QLayoutItem* child = row->takeAt(0)) {
                delete child->widget();
                delete child;
            }
        }
        delete item->widget();
        delete item;
    }
    for (std::size_t i = 0; i < samplers.size(); ++i) {
        auto* line = new QWidget;
        line->setObjectName(QStringLiteral("image-editor-info-color-sampler-%1").arg(i + 1));
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(5);
        row->addWidget(swatch(samplers[i].color));
        auto* text = new QLabel(colorSamplerReadoutText(viewModel, int(i), samplers[i]));
        text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        row->addWidget(text, 1);
        samplerLines_->addWidget(line);
    }
}

} // namespace nilt
