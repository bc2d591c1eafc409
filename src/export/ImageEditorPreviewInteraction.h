#pragma once

#include "editor/export/ImageEditorExportPreview.h"
#include "editor/export/ImageEditorPreviewMarkerRules.h"

#include <QString>

#include <functional>

#include <optional>

class QClipboard;

namespace nilt {

class ImageEditorViewModel;

// The export preview's own state, made afresh each time the sheet opens,
// and what the pointer, the pickers and the copy buttons do to it. The
// view only forwards events and draws; D is the displayed image's size.
class ImageEditorPreviewInteraction {
public:
    // `displayImage` gives the image the canvas shows (the panel passes the
    // canvas display image); it is asked afresh at every sample.
    ImageEditorPreviewInteraction(ImageEditorViewModel& viewModel, std::function<PlatformImage()> displayImage)
        : viewModel_(viewModel),
          displayImage_(std::move(displayImage))
    {}

    std::optional<ImageEditorPreviewPixelSample> pixelSample;
    ImageEditorPreviewPinnedSamples pinnedPixelSamples;
    ImageEditorPreviewMarkerDragTarget markerDragTarget;
    std::optional<int> hoveredPinnedSampleNumber;
    Qt::KeyboardModifiers previewModifierFlags;
    ImageEditorPreviewSampleMeasurementSelection measurementSelection;
    ImageEditorPreviewPixelSampleSize pixelSampleSize = ImageEditorPreviewPixelSampleSize::point;
    ImageEditorPreviewPixelReadoutMode pixelReadoutMode = ImageEditorPreviewPixelReadoutMode::hexadecimalRGBA;
    std::optional<int> copiedPinnedSampleNumber;
    std::optional<QString> copiedPreviewText;

    [[nodiscard]] QSizeF canvasSize() const;
    [[nodiscard]] PlatformImage displayImage() const;

    // Pointer: hover (nothing when it left the image), marker drags and clicks.
    void handleImageHover(std::optional<QPointF> location, Qt::KeyboardModifiers flags, QSizeF displaySize);
    void handleMarkerDragChanged(QPointF start, QPointF location, Qt::KeyboardModifiers flags, QSizeF displaySize);
    void handleMarkerDragEnded(QPointF location, Qt::KeyboardModifiers flags, QSizeF displaySize);
    void handleImageTap(QPointF location, Qt::KeyboardModifiers flags, QSizeF displaySize);

    void removePinnedSample(int number);
    void clearPinnedSamples();
    void setReadoutMode(ImageEditorPreviewPixelReadoutMode mode, int number);
    void selectMeasurementFrom(int number);
    void selectMeasurementTo(int number);
    void resampleAfterSampleSizeChange(ImageEditorPreviewPixelSampleSize size);
    void resetPointerState();

    // The sample the inspector reads out: the live one, else the latest pinned.
    [[nodiscard]] std::optional<ImageEditorPreviewPixelSample> shownSample() const;
    [[nodiscard]] std::optional<ImageEditorPreviewSampleMeasurement> measurement() const
    {
        return measurementSelection.measurement(pinnedPixelSamples.entries);
    }

    bool copyPinnedSample(const ImageEditorPreviewPinnedSample& sample,
                          std::optional<ImageEditorPreviewPixelReadoutMode> mode, QClipboard* clipboard);
    bool copyLatestPinnedSample(QClipboard* clipboard);
    bool copyMeasurement(const ImageEditorPreviewSampleMeasurement& measurement, QClipboard* clipboard);
    [[nodiscard]] bool isPinnedSampleCopied(const ImageEditorPreviewPinnedSample& sample,
                                            std::optional<ImageEditorPreviewPixelReadoutMode> mode) const;
    [[nodiscard]] bool isMeasurementCopied(const ImageEditorPreviewSampleMeasurement& measurement) const;
    [[nodiscard]] bool hasCopiedUnpinnedText() const { return !copiedPinnedSampleNumber && copiedPreviewText; }

private:
    void clearCopiedState()
    {
        copiedPinnedSampleNumber.reset();
        copiedPreviewText.reset();
    }
    std::optional<ImageEditorPreviewPixelSample> sampleAt(QPointF location, QSizeF displaySize) const;

    ImageEditorViewModel& viewModel_;
    std::function<PlatformImage()> displayImage_;
};

} // namespace nilt
