#pragma once

#include "editor/ImageEditorDocumentRevision.h"
#include "editor/panels/ImageEditorHistogramSummary.h"

#include <QWidget>

#include <optional>
#include <vector>

class QCheckBox;
class QLabel;
class QToolButton;
class QVBoxLayout;

namespace nilt {

class ImageEditorHistogramSection;
class ImageEditorNavigatorPreview;
class ImageEditorView;

// The navigator section: the preview, the histogram, the Info lines and the
// colour sampler controls with one line per sampler.
class ImageEditorNavigatorPanel : public QWidget {
    Q_OBJECT
public:
    explicit ImageEditorNavigatorPanel(ImageEditorView& editorView, QWidget* parent = nullptr);

    // Reads every line again; the histogram comes from the caches. While
    // the composite is being made on a worker, what would composite it on
    // the window's thread (the histogram, a colour only a whole composite
    // tells) shows as it did until it lands. The selected layer's
    // histogram over a large canvas is made on a worker too, and shows as
    // it did until then.
    void refresh();
    // Only the line that follows the pointer, for a move to another pixel.
    void refreshPointerReadout();

private:
    // The selection's bounds line; kept as it is while a large image it
    // frames is measured on a worker, and set once that lands.
    void refreshObjectBounds();
    void summarizeSelectedLayerOnAWorker();
    // Samples the whole composite for its histogram on a worker: some 20 ms
    // of the window's thread on a 4096 × 4096 canvas, in the turn the
    // navigator first opened.
    void sampleCompositeOnAWorker();

    ImageEditorView& editorView_;
    ImageEditorNavigatorPreview* preview_;
    ImageEditorHistogramSection* histogram_;
    std::vector<QLabel*> infoLines_;
    std::vector<QToolButton*> modeButtons_;
    std::vector<QToolButton*> sourceButtons_;
    std::vector<QToolButton*> sizeButtons_;
    QToolButton* clearButton_;
    QCheckBox* ignoresAdjustments_;
    QVBoxLayout* samplerLines_;
    QLabel* noSamplers_;
    ImageEditorHistogramSummary shownSummary_ = ImageEditorHistogramSummary::empty();
    // The document the selected layer's summary under way is made from.
    std::optional<ImageEditorDocumentStamp> summarizing_;
    // The cache key of the composite being sampled.
    std::optional<qint64> samplingComposite_;
};

} // namespace nilt
