/*
 * Turns hover, drag, tap and copy requests into changes to one set of fields that depend on each
 * other: the live sample, the pinned markers, the measurement selection and the record of what was
 * last copied. Locations come in view coordinates and are read against the display size passed
 * with the event and the document's current canvas size. Drag events share markerDragTarget until
 * the drag ends. The copied record is a marker number with its text, or text alone for a
 * measurement, and it is dropped when a change to the pins could leave it out of date.
 */
#include "export/ImageEditorPreviewInteraction.h"

#include "editor/ImageEditorViewModel.h"

#include <cmath>

namespace nilt {

namespace Flags = ImageEditorPreviewMarkerModifierFlags;

QSizeF ImageEditorPreviewInteraction::canvasSize() const { return viewModel_.document.get().canvasSize; }

PlatformImage ImageEditorPreviewInteraction::displayImage() const
{
    // An unset provider gives an empty image here, because calling an empty std::function would
    // throw.
    return displayImage_ ? displayImage_() : PlatformImage();
}

std::optional<ImageEditorPreviewPixelSample> ImageEditorPreviewInteraction::sampleAt(QPointF location,
                                                                                     QSizeF displaySize) const
{
    return ImageEditorPreviewPixelSample::sampleAtViewLocation(displayImage(), pixelSampleSize, location, displaySize,
                                                               canvasSize());
}

void ImageEditorPreviewInteraction::handleImageHover(std::optional<QPointF> location, Qt::KeyboardModifiers flags,
                                                     QSizeF displaySize)
{
    // When the pointer leaves, only the live sample, hover number and modifier flags go. Pins,
    // selection, drag target and copied record stay.
    if (!location) {
        pixelSample.reset();
        hoveredPinnedSampleNumber.reset();
        previewModifierFlags = {};
        return;
    }
    hoveredPinnedSampleNumber = pinnedPixelSamples.markerNumber(*location, displaySize, canvasSize());
    previewModifierFlags = Flags::relevantFlags(flags);
    pixelSample = sampleAt(*location, displaySize);
}

void ImageEditorPreviewInteraction::handleMarkerDragChanged(QPointF start, QPointF location,
                                                            Qt::KeyboardModifiers flags, QSizeF displaySize)
{
    previewModifierFlags = Flags::relevantFlags(flags);
    // The marker is looked up from where the drag began, not from the current location, so passing
    // over another marker does not change which one moves.
    const std::optional<int> number = markerDragTarget.resolve(pinnedPixelSamples, start, displaySize, canvasSize());
    if (!number)
        return;
    // The constrained location is the one sampled, so the marker's point and colour come from the
    // same place even when that is not where the pointer is.
    const QPointF constrained = ImageEditorPreviewMarkerDragConstraint::constrainedLocation(
        *number, measurementSelection, pinnedPixelSamples.entries, location, displaySize, canvasSize(), flags);
    const std::optional<ImageEditorPreviewPixelSample> sample = sampleAt(constrained, displaySize);
    // With no sample or a refused move, the live sample and copied record stay as they were.
    if (!sample || !pinnedPixelSamples.move(*number, sample->point, sample->color))
        return;
    pixelSample = sample;
    // Text copied from this marker may show its old colour, and text without a number is a
    // measurement that may have used it. A readout copied from another marker survives: with 2
    // copied and 1 moved, neither test holds.
    if (copiedPinnedSampleNumber == number || hasCopiedUnpinnedText())
        clearCopiedState();
}

void ImageEditorPreviewInteraction::handleMarkerDragEnded(QPointF location, Qt::KeyboardModifiers flags,
                                                          QSizeF displaySize)
{
    // Ends the state shared by the drag events, so the next drag starts with no marker held over
    // from this one.
    markerDragTarget.reset();
    hoveredPinnedSampleNumber = pinnedPixelSamples.markerNumber(location, displaySize, canvasSize());
    previewModifierFlags = Flags::relevantFlags(flags);
}

void ImageEditorPreviewInteraction::handleImageTap(QPointF location, Qt::KeyboardModifiers flags, QSizeF displaySize)
{
    const std::optional<int> hit = pinnedPixelSamples.markerNumber(location, displaySize, canvasSize());
    const ImageEditorPreviewMarkerTapAction action = ImageEditorPreviewMarkerTapAction::resolve(hit, flags);
    switch (action.kind) {
    case ImageEditorPreviewMarkerTapAction::Kind::pinSample: {
        const std::optional<ImageEditorPreviewPixelSample> sample = sampleAt(location, displaySize);
        // The selection turns to the latest pair only after a successful pin. The live sample and
        // copied record change either way, so a tap that yields no sample empties pixelSample.
        if (sample && pinnedPixelSamples.pin(sample->color, pixelReadoutMode, sample->point))
            measurementSelection.selectLatestPair(pinnedPixelSamples.entries);
        pixelSample = sample;
        clearCopiedState();
        break;
    }
    case ImageEditorPreviewMarkerTapAction::Kind::remove:
        removePinnedSample(action.number);
        break;
    case ImageEditorPreviewMarkerTapAction::Kind::selectDestination:
        measurementSelection.advance(action.number, pinnedPixelSamples.entries);
        clearCopiedState();
        break;
    }
}

void ImageEditorPreviewInteraction::removePinnedSample(int number)
{
    // Normalizing has to follow the removal, so that the selection is checked against the entries
    // that remain.
    if (pinnedPixelSamples.remove(number))
        measurementSelection.normalize(pinnedPixelSamples.entries);
    if (copiedPinnedSampleNumber == number || hasCopiedUnpinnedText())
        clearCopiedState();
    if (hoveredPinnedSampleNumber == number)
        hoveredPinnedSampleNumber.reset();
}

void ImageEditorPreviewInteraction::clearPinnedSamples()
{
    pinnedPixelSamples.removeAll();
    measurementSelection.clear();
    pixelSample.reset();
    hoveredPinnedSampleNumber.reset();
    clearCopiedState();
}

void ImageEditorPreviewInteraction::setReadoutMode(ImageEditorPreviewPixelReadoutMode mode, int number)
{
    // A mode change drops the copied record whichever marker it names, measurements included.
    if (pinnedPixelSamples.setReadoutMode(mode, number))
        clearCopiedState();
}

void ImageEditorPreviewInteraction::selectMeasurementFrom(int number)
{
    measurementSelection.selectFrom(number, pinnedPixelSamples.entries);
}

void ImageEditorPreviewInteraction::selectMeasurementTo(int number)
{
    measurementSelection.selectTo(number, pinnedPixelSamples.entries);
}

void ImageEditorPreviewInteraction::resampleAfterSampleSizeChange(ImageEditorPreviewPixelSampleSize size)
{
    pixelSampleSize = size;
    // The image and canvas size are fetched once, so the live sample and the pins are recomputed
    // from the same source.
    const PlatformImage image = displayImage();
    const QSizeF canvas = canvasSize();
    if (pixelSample) {
        // Resampling uses the stored point, so neither a view size nor a pointer position is
        // needed. The result may be empty, which clears the live sample.
        const QPointF p = pixelSample->point;
        pixelSample = ImageEditorPreviewPixelSample::sampleAtPixel(image, size, p, canvas);
    }
    pinnedPixelSamples.resampleAll(image, size, canvas);
    markerDragTarget.reset();
    hoveredPinnedSampleNumber.reset();
    previewModifierFlags = {};
    clearCopiedState();
}

void ImageEditorPreviewInteraction::resetPointerState()
{
    // Clears pointer state only. Pins, the measurement selection and the copied record remain,
    // unlike in clearPinnedSamples.
    pixelSample.reset();
    markerDragTarget.reset();
    hoveredPinnedSampleNumber.reset();
    previewModifierFlags = {};
}

std::optional<ImageEditorPreviewPixelSample> ImageEditorPreviewInteraction::shownSample() const
{
    if (pixelSample)
        return pixelSample;
    if (const auto latest = pinnedPixelSamples.latestSample())
        return latest->sample;
    return std::nullopt;
}

bool ImageEditorPreviewInteraction::copyPinnedSample(const ImageEditorPreviewPinnedSample& sample,
                                                     std::optional<ImageEditorPreviewPixelReadoutMode> mode,
                                                     QClipboard* clipboard)
{
    const QString text =
        ImageEditorPreviewPixelSample::readoutText(sample.sample.color, mode.value_or(sample.readoutMode));
    // The record is written only after the copy succeeded, so a failure keeps the previous one.
    if (!ImageEditorPreviewClipboard::copy(text, clipboard))
        return false;
    copiedPinnedSampleNumber = sample.number;
    copiedPreviewText = text;
    return true;
}

bool ImageEditorPreviewInteraction::copyLatestPinnedSample(QClipboard* clipboard)
{
    const auto latest = pinnedPixelSamples.latestSample();
    // The preview's own readout mode is passed and overrides the mode stored with the pin.
    return latest && copyPinnedSample(*latest, pixelReadoutMode, clipboard);
}

bool ImageEditorPreviewInteraction::copyMeasurement(const ImageEditorPreviewSampleMeasurement& measurement,
                                                    QClipboard* clipboard)
{
    if (!measurement.copy(clipboard))
        return false;
    // Text without a number is what marks a measurement copy. A number left from an earlier pin
    // would make isMeasurementCopied fail.
    copiedPinnedSampleNumber.reset();
    copiedPreviewText = measurement.text();
    return true;
}

bool ImageEditorPreviewInteraction::isPinnedSampleCopied(const ImageEditorPreviewPinnedSample& sample,
                                                         std::optional<ImageEditorPreviewPixelReadoutMode> mode) const
{
    // Number and text must both match, so a pin copied in one mode does not count as copied in a
    // mode that reads differently.
    return copiedPinnedSampleNumber == sample.number
           && copiedPreviewText
                  == ImageEditorPreviewPixelSample::readoutText(sample.sample.color, mode.value_or(sample.readoutMode));
}

bool ImageEditorPreviewInteraction::isMeasurementCopied(const ImageEditorPreviewSampleMeasurement& measurement) const
{
    return !copiedPinnedSampleNumber && copiedPreviewText && *copiedPreviewText == measurement.text();
}

} // namespace nilt
