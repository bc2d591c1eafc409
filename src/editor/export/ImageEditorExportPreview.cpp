/*
 * Implements the export preview's sampling, pinning and measuring. A view location becomes a whole
 * document pixel, that pixel is looked up in the bitmap, and the resulting colour can be shown as
 * text or pinned under a number. Two pinned numbers form a selection, from which a measurement and
 * its texts are computed on demand. The bitmap may have a different size from the document, so
 * sampling scales from one to the other. Unusable input generally yields an empty optional, false
 * or a zero size, and the bool results of the pin and selection edits tell the caller whether
 * anything changed.
 */
#include "editor/export/ImageEditorExportPreview.h"

#include "document/ImageEditorColorSamplerReading.h"
#include "platform/L10n.h"

#include <QClipboard>
#include <QMimeData>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace nilt {
namespace {

bool finitePositive(QSizeF size)
{
    return std::isfinite(size.width()) && std::isfinite(size.height()) && size.width() > 0 && size.height() > 0;
}

// Half-open: in a 100 pixel wide image x may be 99.9 but not 100, so the floored value is a valid
// pixel index.
bool isInside(QPointF point, QSizeF imageSize)
{
    return finitePositive(imageSize) && std::isfinite(point.x()) && std::isfinite(point.y()) && point.x() >= 0
           && point.y() >= 0 && point.x() < imageSize.width() && point.y() < imageSize.height();
}

// The straight colour of one pixel of a premultiplied working bitmap.
RGBAColor colorAt(const QImage& bitmap, int x, int y)
{
    // Four bytes per pixel in the order red, green, blue, alpha. The index is widened to qsizetype
    // before it is multiplied.
    const uchar* p = bitmap.constScanLine(y) + qsizetype(x) * 4;
    const double alpha = p[3] / 255.0;
    // Leaves before the divisions below, which need a non-zero alpha.
    if (alpha <= 0)
        return RGBAColor::clear();
    // Dividing by alpha undoes the premultiplication: a red byte of 64 with alpha byte 128 gives
    // 0.251 / 0.502 = 0.5. The cap at 1 covers a colour byte larger than its alpha byte.
    return {std::min(1.0, (p[0] / 255.0) / alpha), std::min(1.0, (p[1] / 255.0) / alpha),
            std::min(1.0, (p[2] / 255.0) / alpha), alpha};
}

std::optional<qint64> roundedInteger(double value)
{
    const double rounded = std::round(value);
    // 9.0e15 lies just under 2^53, so each accepted value is a whole number that a double holds
    // exactly and the cast to qint64 cannot overflow.
    if (!std::isfinite(rounded) || std::abs(rounded) > 9.0e15)
        return std::nullopt;
    return qint64(rounded);
}

} // namespace

// Accepts just the three window widths the enum names. A plain cast would let 2 or 4 through as a
// value that no switch here handles.
std::optional<ImageEditorPreviewPixelSampleSize> previewPixelSampleSize(int rawValue)
{
    switch (rawValue) {
    case 1:
        return ImageEditorPreviewPixelSampleSize::point;
    case 3:
        return ImageEditorPreviewPixelSampleSize::average3;
    case 5:
        return ImageEditorPreviewPixelSampleSize::average5;
    default:
        return std::nullopt;
    }
}

QString titleKey(ImageEditorPreviewPixelSampleSize size)
{
    switch (size) {
    case ImageEditorPreviewPixelSampleSize::point:
        return QStringLiteral("imageEditor.preview.sampleSize.point");
    case ImageEditorPreviewPixelSampleSize::average3:
        return QStringLiteral("imageEditor.preview.sampleSize.average3");
    case ImageEditorPreviewPixelSampleSize::average5:
        return QStringLiteral("imageEditor.preview.sampleSize.average5");
    }
    // Reached only by a value outside the enumerators, which gives an empty key.
    return {};
}

QString previewBackdropTitleKey(ImageEditorPreviewBackdrop backdrop)
{
    // The key ends in the enumerator's name text, so changing that name also changes which title
    // is looked up.
    return QStringLiteral("imageEditor.preview.background.") + toString(backdrop);
}

QString previewZoomTitleKey(ImageEditorPreviewZoomMode mode)
{
    return QStringLiteral("imageEditor.preview.zoom.") + toString(mode);
}

std::optional<RGBAColor> solidColor(ImageEditorPreviewBackdrop backdrop)
{
    switch (backdrop) {
    case ImageEditorPreviewBackdrop::white:
        return RGBAColor::white();
    case ImageEditorPreviewBackdrop::black:
        return RGBAColor::black();
    case ImageEditorPreviewBackdrop::checkerboard:
        break;
    }
    return std::nullopt;
}

bool interpolates(ImageEditorPreviewZoomMode mode) { return mode == ImageEditorPreviewZoomMode::fit; }

QSizeF displaySize(ImageEditorPreviewZoomMode mode, QSizeF imageSize, QSizeF availableSize)
{
    // Checked for every mode, so even the two that ignore the available size return zero while the
    // view has no area.
    if (!finitePositive(imageSize) || !finitePositive(availableSize))
        return QSizeF(0, 0);
    switch (mode) {
    // The smaller ratio keeps the whole image visible: 200 × 100 in 100 × 100 gives min(0.5, 1)
    // and a 100 × 50 frame. The ratio is not capped at 1, so small images are enlarged to fit.
    case ImageEditorPreviewZoomMode::fit: {
        const double s =
            std::min(availableSize.width() / imageSize.width(), availableSize.height() / imageSize.height());
        return QSizeF(imageSize.width() * s, imageSize.height() * s);
    }
    case ImageEditorPreviewZoomMode::actualPixels:
        return imageSize;
    case ImageEditorPreviewZoomMode::doublePixels:
        return imageSize * 2;
    }
    return QSizeF(0, 0);
}

// --- samples ------------------------------------------------------------------

std::optional<QPointF> ImageEditorPreviewPixelSample::pixelLocation(QPointF location, QSizeF display, QSizeF image)
{
    // The right and bottom edges of the frame belong to no pixel, which matches isInside.
    if (!std::isfinite(location.x()) || !std::isfinite(location.y()) || !finitePositive(display)
        || !finitePositive(image) || location.x() < 0 || location.y() < 0 || location.x() >= display.width()
        || location.y() >= display.height())
        return std::nullopt;
    // With a 400 pixel image shown 100 points wide, x 99.9 becomes 399.6 and then pixel 399. The
    // minimum guards against rounding that lands on the full width.
    return QPointF(std::min(image.width() - 1, std::floor(location.x() / display.width() * image.width())),
                   std::min(image.height() - 1, std::floor(location.y() / display.height() * image.height())));
}

std::optional<QPointF> ImageEditorPreviewPixelSample::viewLocation(QPointF pixel, QSizeF display, QSizeF image)
{
    if (!finitePositive(display) || !isInside(pixel, image))
        return std::nullopt;
    // Adding 0.5 aims at the pixel's centre, so pixelLocation leads back to the same pixel: pixel
    // 399 of 400 in a 100 point frame sits at 99.875, which maps to 399.5 and floors to 399.
    return QPointF(display.width() * (std::floor(pixel.x()) + 0.5) / image.width(),
                   display.height() * (std::floor(pixel.y()) + 0.5) / image.height());
}

std::optional<RGBAColor> ImageEditorPreviewPixelSample::averagedColor(const PlatformImage& image,
                                                                      ImageEditorPreviewPixelSampleSize size, int x,
                                                                      int y, QSizeF imageSize)
{
    if (!image.hasBitmap() || !finitePositive(imageSize))
        return std::nullopt;
    // colorAt reads raw bytes, so the bitmap must be in the working format before any pixel is
    // fetched.
    const QImage bitmap = toWorkingFormat(image.bitmap);
    const int bw = bitmap.width();
    const int bh = bitmap.height();
    const double w = imageSize.width();
    const double h = imageSize.height();
    if (size == ImageEditorPreviewPixelSampleSize::point) {
        // Takes the bitmap pixel under the document pixel's centre. With a 200 pixel bitmap for a
        // 100 pixel document, x 10 reads column 200 × 10.5 / 100 = 21. Clamping the column keeps a
        // coordinate outside the document on the bitmap's border.
        const int bx = std::clamp(int(std::trunc(bw * (x + 0.5) / w)), 0, bw - 1);
        const int by = std::clamp(int(std::trunc((y + 0.5) / h * bh)), 0, bh - 1);
        return colorAt(bitmap, bx, by);
    }
    // The radius in document pixels: 1 gives a 3 × 3 window and 2 gives 5 × 5.
    const int r = size == ImageEditorPreviewPixelSampleSize::average3 ? 1 : 2;
    // Limited to the range of int before the cast, since converting a larger double to int is
    // undefined.
    const double wRounded = std::min(std::max(1.0, std::round(w)), double(std::numeric_limits<int>::max()));
    const double hRounded = std::min(std::max(1.0, std::round(h)), double(std::numeric_limits<int>::max()));
    const int wp = int(wRounded);
    const int hp = int(hRounded);
    x = std::clamp(x, 0, wp - 1);
    y = std::clamp(y, 0, hp - 1);
    double sums[4] = {0, 0, 0, 0};
    int count = 0;
    // The window steps over document pixels, not bitmap pixels, so its extent in the document
    // stays the same at any bitmap resolution. At the corner (0, 0) a 3 × 3 window shrinks to the
    // 4 pixels inside.
    for (int i = std::max(0, y - r); i <= std::min(y + r, hp - 1); ++i) {
        for (int j = std::max(0, x - r); j <= std::min(x + r, wp - 1); ++j) {
            const int bx = std::min(bw - 1, int(std::trunc(bw * (j + 0.5) / w)));
            const int by = std::min(bh - 1, int(std::trunc((i + 0.5) / h * bh)));
            // A bitmap without width or height gives index -1 here; the pixel is skipped and the
            // count stays 0.
            if (bx < 0 || by < 0)
                continue;
            const RGBAColor c = colorAt(bitmap, bx, by);
            // Straight components are summed without weighting by alpha, so a faint pixel
            // influences the hue as much as an opaque one.
            sums[0] += c.red;
            sums[1] += c.green;
            sums[2] += c.blue;
            sums[3] += c.alpha;
            ++count;
        }
    }
    if (count == 0)
        return std::nullopt;
    // Divides by the pixels actually read, so a window cut off at an edge does not come out
    // darker.
    return RGBAColor{sums[0] / count, sums[1] / count, sums[2] / count, sums[3] / count};
}

std::optional<ImageEditorPreviewPixelSample>
ImageEditorPreviewPixelSample::sampleAtViewLocation(const PlatformImage& image, ImageEditorPreviewPixelSampleSize size,
                                                    QPointF location, QSizeF display, QSizeF imageSize)
{
    const std::optional<QPointF> pixel = pixelLocation(location, display, imageSize);
    if (!pixel)
        return std::nullopt;
    return sampleAtPixel(image, size, *pixel, imageSize);
}

std::optional<ImageEditorPreviewPixelSample>
ImageEditorPreviewPixelSample::sampleAtPixel(const PlatformImage& image, ImageEditorPreviewPixelSampleSize size,
                                             QPointF pixel, QSizeF imageSize)
{
    if (!isInside(pixel, imageSize))
        return std::nullopt;
    // The sample stores the floored position, so all points within one pixel produce the same
    // sample point.
    const QPointF floored(std::floor(pixel.x()), std::floor(pixel.y()));
    const std::optional<RGBAColor> color = averagedColor(image, size, int(floored.x()), int(floored.y()), imageSize);
    if (!color)
        return std::nullopt;
    return ImageEditorPreviewPixelSample{floored, *color};
}

QString ImageEditorPreviewPixelSample::readoutText(const RGBAColor& color, ImageEditorPreviewPixelReadoutMode mode)
{
    // All readout modes share this one reading, so they describe the same colour in different
    // notations.
    const ImageEditorColorSamplerReading reading = ImageEditorColorSamplerReading::fromColor(color);
    switch (mode) {
    case ImageEditorPreviewPixelReadoutMode::hexadecimalRGBA:
        return reading.hexadecimal();
    case ImageEditorPreviewPixelReadoutMode::rgb:
        return L10n::format(QStringLiteral("imageEditor.preview.readout.rgb"), qint64(reading.redByte()),
                            qint64(reading.greenByte()), qint64(reading.blueByte()), qint64(reading.alphaPercent()));
    case ImageEditorPreviewPixelReadoutMode::hsb:
        return L10n::format(QStringLiteral("imageEditor.preview.readout.hsb"), qint64(reading.hueDegrees()),
                            qint64(reading.saturationPercent()), qint64(reading.brightnessPercent()),
                            qint64(reading.alphaPercent()));
    case ImageEditorPreviewPixelReadoutMode::cmyk:
        return L10n::format(QStringLiteral("imageEditor.preview.readout.cmyk"), qint64(reading.cyanPercent()),
                            qint64(reading.magentaPercent()), qint64(reading.yellowPercent()),
                            qint64(reading.keyPercent()), qint64(reading.alphaPercent()));
    }
    return {};
}

QString ImageEditorPreviewPixelSample::displayText(const RGBAColor& color, QPointF pixel,
                                                   ImageEditorPreviewPixelReadoutMode mode)
{
    // The casts drop any fraction of the pixel position; it is not rounded.
    return L10n::format(QStringLiteral("imageEditor.preview.sample"), qint64(pixel.x()), qint64(pixel.y()),
                        readoutText(color, mode));
}

// --- measurement --------------------------------------------------------------

std::optional<ImageEditorPreviewSampleMeasurement>
ImageEditorPreviewSampleMeasurement::between(const ImageEditorPreviewPinnedSample& from,
                                             const ImageEditorPreviewPinnedSample& to)
{
    // The deltas run from the first sample to the second, so swapping the arguments flips their
    // signs but not the distance. From (10, 20) to (13, 16) they are 3 and -4, with distance 5.
    const double dx = to.sample.point.x() - from.sample.point.x();
    const double dy = to.sample.point.y() - from.sample.point.y();
    const std::optional<qint64> x = roundedInteger(dx);
    const std::optional<qint64> y = roundedInteger(dy);
    if (!x || !y)
        return std::nullopt;
    // The distance comes from the unrounded deltas, so rounding the two displayed values does not
    // affect it.
    return ImageEditorPreviewSampleMeasurement{from.number, to.number, *x, *y, std::hypot(dx, dy)};
}

QString ImageEditorPreviewSampleMeasurement::signedText(qint64 value)
{
    // Zero gets no sign, and QString::number already writes the minus of a negative value.
    return value > 0 ? u'+' + QString::number(value) : QString::number(value);
}

QString ImageEditorPreviewSampleMeasurement::distanceText() const
{
    // Rounds to tenths first and then decides on the decimal: 5.04 becomes 5 and prints as "5",
    // while 4.27 becomes 4.3 and prints as "4.3".
    const double tenths = std::round(distance * 10) / 10;
    if (tenths == std::round(tenths))
        return QString::number(qint64(tenths));
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.1f", tenths);
    return QString::fromLatin1(buffer);
}

QString ImageEditorPreviewSampleMeasurement::text() const
{
    return L10n::format(QStringLiteral("imageEditor.preview.sample.measurement"), qint64(fromNumber), qint64(toNumber),
                        deltaXText(), deltaYText(), distanceText());
}

QString ImageEditorPreviewSampleMeasurement::valuesText() const
{
    return L10n::format(QStringLiteral("imageEditor.preview.sample.measurementValues"), deltaXText(), deltaYText(),
                        distanceText());
}

QString ImageEditorPreviewSampleMeasurement::distanceLabel() const
{
    return L10n::format(QStringLiteral("imageEditor.preview.sample.measurementDistance"), distanceText());
}

QString ImageEditorPreviewSampleMeasurement::deltaXLabel() const
{
    return L10n::format(QStringLiteral("imageEditor.preview.sample.measurementDeltaX"), deltaXText());
}

QString ImageEditorPreviewSampleMeasurement::deltaYLabel() const
{
    return L10n::format(QStringLiteral("imageEditor.preview.sample.measurementDeltaY"), deltaYText());
}

bool ImageEditorPreviewSampleMeasurement::copy(QClipboard* clipboard) const
{
    return ImageEditorPreviewClipboard::copy(text(), clipboard);
}

// --- pinned samples -----------------------------------------------------------

std::optional<ImageEditorPreviewPinnedSample>
ImageEditorPreviewPinnedSamples::pin(const RGBAColor& color, ImageEditorPreviewPixelReadoutMode mode, QPointF point)
{
    if (entries.size() >= maximumCount)
        return std::nullopt;
    // Takes the lowest free number, so a removed one is reused: with 1 and 3 pinned the next is 2.
    // The new entry still goes to the back, so list order is pin order, not number order.
    int number = 1;
    while (std::ranges::any_of(entries, [number](const auto& entry) { return entry.number == number; }))
        ++number;
    entries.push_back({number, {point, color}, mode});
    return entries.back();
}

bool ImageEditorPreviewPinnedSamples::move(int number, QPointF point, const RGBAColor& color)
{
    const auto entry = std::ranges::find(entries, number, &ImageEditorPreviewPinnedSample::number);
    // The point alone decides whether this is a move. With the same point the passed colour is
    // ignored; resampleAll refreshes colours in place.
    if (entry == entries.end() || entry->sample.point == point)
        return false;
    entry->sample = {point, color};
    return true;
}

bool ImageEditorPreviewPinnedSamples::setReadoutMode(ImageEditorPreviewPixelReadoutMode mode, int number)
{
    const auto entry = std::ranges::find(entries, number, &ImageEditorPreviewPinnedSample::number);
    if (entry == entries.end() || entry->readoutMode == mode)
        return false;
    entry->readoutMode = mode;
    return true;
}

bool ImageEditorPreviewPinnedSamples::remove(int number)
{
    const auto entry = std::ranges::find(entries, number, &ImageEditorPreviewPinnedSample::number);
    if (entry == entries.end())
        return false;
    // The remaining entries keep their numbers and order. A measurement selection that names the
    // removed number needs normalize afterwards.
    entries.erase(entry);
    return true;
}

int ImageEditorPreviewPinnedSamples::resampleAll(const PlatformImage& image, ImageEditorPreviewPixelSampleSize size,
                                                 QSizeF imageSize)
{
    int count = 0;
    for (ImageEditorPreviewPinnedSample& entry : entries) {
        // A pin outside the current image keeps its old point and colour and is not counted.
        if (!isInside(entry.sample.point, imageSize))
            continue;
        const QPointF floored(std::floor(entry.sample.point.x()), std::floor(entry.sample.point.y()));
        if (const auto color = ImageEditorPreviewPixelSample::averagedColor(image, size, int(floored.x()),
                                                                            int(floored.y()), imageSize)) {
            entry.sample = {floored, *color};
            // Counts the pins that were read again, including those whose colour came out the
            // same.
            ++count;
        }
    }
    return count;
}

std::optional<ImageEditorPreviewPinnedSample> ImageEditorPreviewPinnedSamples::latestSample() const
{
    return entries.empty() ? std::nullopt : std::optional(entries.back());
}

std::optional<ImageEditorPreviewSampleMeasurement> ImageEditorPreviewPinnedSamples::latestMeasurement() const
{
    if (entries.size() < 2)
        return std::nullopt;
    // The last two in pin order, whatever their numbers, measured from the older to the newer.
    return ImageEditorPreviewSampleMeasurement::between(entries[entries.size() - 2], entries.back());
}

std::optional<int> ImageEditorPreviewPinnedSamples::markerNumber(QPointF location, QSizeF display, QSizeF imageSize,
                                                                 double radius) const
{
    if (!std::isfinite(location.x()) || !std::isfinite(location.y()) || !std::isfinite(radius) || radius <= 0)
        return std::nullopt;
    // Walks from the newest pin to the oldest, so the newer one wins where two hit circles
    // overlap.
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        const std::optional<QPointF> centre =
            ImageEditorPreviewPixelSample::viewLocation(entry->sample.point, display, imageSize);
        // No centre means the pin lies outside the image or a size is unusable, so it cannot be
        // hit.
        if (!centre)
            continue;
        const double dx = location.x() - centre->x();
        const double dy = location.y() - centre->y();
        // Compares squares to avoid a root, and the rim counts as a hit. For radius 12 the limit
        // is 144: an offset of (7, 9) gives 130 and hits, (9, 9) gives 162 and misses.
        if (dx * dx + dy * dy <= radius * radius)
            return entry->number;
    }
    return std::nullopt;
}

// --- measurement selection ----------------------------------------------------

namespace {
bool contains(const ImageEditorPreviewSampleMeasurementSelection::Entries& entries, int number)
{
    return std::ranges::any_of(entries, [number](const auto& entry) { return entry.number == number; });
}
} // namespace

bool ImageEditorPreviewSampleMeasurementSelection::selectLatestPair(const Entries& entries)
{
    if (entries.size() < 2) {
        // Must be read before clear, which would erase the answer.
        const bool wasSet = fromNumber || toNumber;
        clear();
        return wasSet;
    }
    const int from = entries[entries.size() - 2].number;
    const int to = entries.back().number;
    const bool changed = fromNumber != from || toNumber != to;
    fromNumber = from;
    toNumber = to;
    return changed;
}

bool ImageEditorPreviewSampleMeasurementSelection::normalize(const Entries& entries)
{
    // A pair that is still valid is left alone, even if newer samples exist; anything else falls
    // back to the latest pair.
    if (fromNumber && toNumber && *fromNumber != *toNumber && contains(entries, *fromNumber)
        && contains(entries, *toNumber))
        return false;
    return selectLatestPair(entries);
}

bool ImageEditorPreviewSampleMeasurementSelection::selectFrom(int number, const Entries& entries)
{
    if (entries.size() < 2 || !contains(entries, number))
        return false;
    // Repairs the pair first, so the exchange below starts from two different, existing numbers.
    // Its result is returned if the start already matches, since the repair may itself have
    // changed the selection.
    const bool normalized = normalize(entries);
    if (fromNumber == number)
        return normalized;
    // Choosing the current end as the start swaps the two: 1 to 2 becomes 2 to 1. This has to
    // happen before fromNumber is overwritten, or the old start is lost.
    if (toNumber == number)
        toNumber = fromNumber;
    fromNumber = number;
    return true;
}

bool ImageEditorPreviewSampleMeasurementSelection::selectTo(int number, const Entries& entries)
{
    if (entries.size() < 2 || !contains(entries, number))
        return false;
    const bool normalized = normalize(entries);
    if (toNumber == number)
        return normalized;
    // The mirror of selectFrom: choosing the current start as the end turns 1 to 2 into 2 to 1.
    if (fromNumber == number)
        fromNumber = toNumber;
    toNumber = number;
    return true;
}

bool ImageEditorPreviewSampleMeasurementSelection::advance(int number, const Entries& entries)
{
    if (entries.size() < 2 || !contains(entries, number))
        return false;
    const bool normalized = normalize(entries);
    if (!toNumber || toNumber == number)
        return normalized;
    // Chains measurements by making the old end the new start: 1 to 2 advanced to 3 becomes 2 to
    // 3, and advanced to 1 after that becomes 3 to 1.
    fromNumber = toNumber;
    toNumber = number;
    return true;
}

std::optional<ImageEditorPreviewSampleMeasurement>
ImageEditorPreviewSampleMeasurementSelection::measurement(const Entries& entries) const
{
    if (!fromNumber || !toNumber || *fromNumber == *toNumber)
        return std::nullopt;
    const auto from = std::ranges::find(entries, *fromNumber, &ImageEditorPreviewPinnedSample::number);
    const auto to = std::ranges::find(entries, *toNumber, &ImageEditorPreviewPinnedSample::number);
    // A number whose pin has been removed gives no measurement. The selection is not repaired
    // here, because this method is const.
    if (from == entries.end() || to == entries.end())
        return std::nullopt;
    return ImageEditorPreviewSampleMeasurement::between(*from, *to);
}

bool ImageEditorPreviewClipboard::copy(const QString& text, QClipboard* clipboard)
{
    if (text.isEmpty() || !clipboard)
        return false;
    clipboard->clear();
    clipboard->setText(text);
    // Reads the text back, so true means the clipboard now reports it. A false from this line
    // comes after the old contents were cleared.
    return clipboard->text() == text;
}

} // namespace nilt
