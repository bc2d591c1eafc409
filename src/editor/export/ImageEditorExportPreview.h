/*
 * Declares the value types through which a preview pixel travels from click to clipboard. A
 * location in the view yields a sample, pinning gives the sample a number, and a selection
 * remembers two such numbers. The selection does not own the pins, so its methods take the entries
 * list, and it should be normalized after pins are added or removed. A measurement is a snapshot
 * computed from two pins and does not follow them when they move.
 */
#pragma once

#include "editor/export/ImageEditorPreviewBackdrop.h"
#include "editor/export/ImageEditorPreviewZoomMode.h"
#include "platform/EnumNames.h"
#include "platform/PlatformImage.h"
#include "platform/RGBAColor.h"

#include <QPointF>
#include <QSizeF>
#include <QString>

#include <optional>
#include <vector>

// A forward declaration is enough, as the clipboard is only passed by pointer here.
class QClipboard;

namespace nilt {

// The values and pure rules behind the export preview: its zoom and
// backdrop, the mapping between view points and document pixels, pixel
// sampling, readout texts, up to four pinned samples and the measurement
// between two of them. Three spaces meet here: document pixels (top-left
// origin, whole numbers for samples), view points of the displayed image
// frame, and the pixels of the displayed bitmap.

enum class ImageEditorPreviewPixelSampleSize { point = 1, average3 = 3, average5 = 5 };
// A new mode also needs an entry in the names below and a case in readoutText.
enum class ImageEditorPreviewPixelReadoutMode { hexadecimalRGBA, rgb, hsb, cmyk };

template <>
struct EnumNames<ImageEditorPreviewPixelReadoutMode> {
    // Listed in the order of the enumerators, so the two must be changed together.
    static constexpr std::array<std::string_view, 4> names{"hexadecimalRGBA", "rgb", "hsb", "cmyk"};
    static constexpr std::string_view titlePrefix = "imageEditor.preview.readoutMode.";
};

// Turns a plain number back into a sample size; nothing for a number other than 1, 3 or 5.
std::optional<ImageEditorPreviewPixelSampleSize> previewPixelSampleSize(int rawValue);
QString titleKey(ImageEditorPreviewPixelSampleSize size);
QString previewBackdropTitleKey(ImageEditorPreviewBackdrop backdrop);
QString previewZoomTitleKey(ImageEditorPreviewZoomMode mode);
// White or black; nothing for the checkerboard.
std::optional<RGBAColor> solidColor(ImageEditorPreviewBackdrop backdrop);
// Smooth scaling for fit, none (hard pixels) for 1:1 and 2:1.
bool interpolates(ImageEditorPreviewZoomMode mode);
// The size of the image frame in the view. The mappings below expect this same size as their
// displaySize.
QSizeF displaySize(ImageEditorPreviewZoomMode mode, QSizeF imageSize, QSizeF availableSize);

// A colour together with the document pixel it was read from.
struct ImageEditorPreviewPixelSample {
    // A whole pixel index when made by the sampling functions, which floor it.
    QPointF point;
    // Straight, not premultiplied, with components from 0 to 1 when sampled from a bitmap.
    RGBAColor color;

    friend bool operator==(const ImageEditorPreviewPixelSample&, const ImageEditorPreviewPixelSample&) = default;

    // View point to pixel index; nothing outside the displayed frame.
    static std::optional<QPointF> pixelLocation(QPointF viewLocation, QSizeF displaySize, QSizeF imageSize);
    // The reverse, giving the pixel's centre in the view; nothing for a pixel outside the image.
    static std::optional<QPointF> viewLocation(QPointF pixel, QSizeF displaySize, QSizeF imageSize);
    // The colour at the whole pixel (x, y): that pixel, or the plain mean of
    // a 3 × 3 or 5 × 5 window cut off at the edges.
    static std::optional<RGBAColor> averagedColor(const PlatformImage& image, ImageEditorPreviewPixelSampleSize size,
                                                  int x, int y, QSizeF imageSize);
    static std::optional<ImageEditorPreviewPixelSample> sampleAtViewLocation(const PlatformImage& image,
                                                                             ImageEditorPreviewPixelSampleSize size,
                                                                             QPointF location, QSizeF displaySize,
                                                                             QSizeF imageSize);
    // Accepts a fractional position and floors it. Use this one when the document position is
    // already known and no view is involved.
    static std::optional<ImageEditorPreviewPixelSample>
    sampleAtPixel(const PlatformImage& image, ImageEditorPreviewPixelSampleSize size, QPointF pixel, QSizeF imageSize);
    static QString readoutText(const RGBAColor& color, ImageEditorPreviewPixelReadoutMode mode);
    static QString
    displayText(const RGBAColor& color, QPointF pixel,
                ImageEditorPreviewPixelReadoutMode mode = ImageEditorPreviewPixelReadoutMode::hexadecimalRGBA);
};

struct ImageEditorPreviewPinnedSample {
    // Identifies the pin in all edits and in the measurement selection. It stays the same while
    // the pin exists, unlike the index in the list.
    int number = 1;
    ImageEditorPreviewPixelSample sample;
    // Held per pin, so pins can show their colours in different notations side by side.
    ImageEditorPreviewPixelReadoutMode readoutMode = ImageEditorPreviewPixelReadoutMode::hexadecimalRGBA;

    friend bool operator==(const ImageEditorPreviewPinnedSample&, const ImageEditorPreviewPinnedSample&) = default;
};

struct ImageEditorPreviewSampleMeasurement {
    int fromNumber = 0;
    int toNumber = 0;
    // Rounded to whole pixels and signed; positive means right for X and down for Y.
    qint64 deltaX = 0;
    qint64 deltaY = 0;
    // The straight-line length in document pixels, not view points.
    double distance = 0;

    friend bool operator==(const ImageEditorPreviewSampleMeasurement&,
                           const ImageEditorPreviewSampleMeasurement&) = default;

    static std::optional<ImageEditorPreviewSampleMeasurement> between(const ImageEditorPreviewPinnedSample& from,
                                                                      const ImageEditorPreviewPinnedSample& to);
    static QString signedText(qint64 value);
    [[nodiscard]] QString deltaXText() const { return signedText(deltaX); }
    [[nodiscard]] QString deltaYText() const { return signedText(deltaY); }
    [[nodiscard]] QString distanceText() const;
    [[nodiscard]] QString text() const;
    [[nodiscard]] QString valuesText() const;
    [[nodiscard]] QString distanceLabel() const;
    [[nodiscard]] QString deltaXLabel() const;
    [[nodiscard]] QString deltaYLabel() const;
    // Copies the same sentence that text returns, and passes on the clipboard helper's result.
    bool copy(QClipboard* clipboard) const;
};

struct ImageEditorPreviewPinnedSamples {
    // Enforced by pin only; code that fills entries directly has to keep to it.
    static constexpr std::size_t maximumCount = 4;
    // Measured in view points, so the target stays equally large on screen at each zoom mode.
    static constexpr double markerHitRadius = 12.0;

    // In pin order with the newest last, which latestSample, latestMeasurement and markerNumber
    // rely on. Numbers must be unique, since lookups stop at the first match.
    std::vector<ImageEditorPreviewPinnedSample> entries;

    // Returns a copy of the new pin, or nothing when the list is full.
    std::optional<ImageEditorPreviewPinnedSample> pin(const RGBAColor& color, ImageEditorPreviewPixelReadoutMode mode,
                                                      QPointF point);
    // This and the next two return false when the number is unknown; move and setReadoutMode also
    // do so when nothing would change.
    bool move(int number, QPointF point, const RGBAColor& color);
    bool setReadoutMode(ImageEditorPreviewPixelReadoutMode mode, int number);
    bool remove(int number);
    void removeAll() { entries.clear(); }
    int resampleAll(const PlatformImage& image, ImageEditorPreviewPixelSampleSize size, QSizeF imageSize);

    [[nodiscard]] std::optional<ImageEditorPreviewPinnedSample> latestSample() const;
    [[nodiscard]] std::optional<ImageEditorPreviewSampleMeasurement> latestMeasurement() const;
    [[nodiscard]] std::optional<int> markerNumber(QPointF location, QSizeF displaySize, QSizeF imageSize,
                                                  double radius = markerHitRadius) const;
};

// The two pins to measure between, held as numbers so that they survive moves, erasures and
// reallocation of the list.
struct ImageEditorPreviewSampleMeasurementSelection {
    // The methods below set or clear both ends together.
    std::optional<int> fromNumber;
    std::optional<int> toNumber;

    using Entries = std::vector<ImageEditorPreviewPinnedSample>;
    bool normalize(const Entries& entries);
    bool selectLatestPair(const Entries& entries);
    // With fewer than two pins, or an unknown number, this and the next two change nothing and
    // return false.
    bool selectFrom(int number, const Entries& entries);
    bool selectTo(int number, const Entries& entries);
    bool advance(int number, const Entries& entries);
    void clear()
    {
        fromNumber.reset();
        toNumber.reset();
    }
    // Computed afresh on each call, so it reflects pins that have moved since they were selected.
    [[nodiscard]] std::optional<ImageEditorPreviewSampleMeasurement> measurement(const Entries& entries) const;
};

namespace ImageEditorPreviewClipboard {
// Plain text onto the clipboard; false (clipboard untouched) for an empty text.
bool copy(const QString& text, QClipboard* clipboard);
} // namespace ImageEditorPreviewClipboard

} // namespace nilt
