/*
 * Turns image files into layers ready to insert: it sorts URLs by file extension, reads and
 * decodes one file at a time, and computes the frames for placement. The frame functions treat a
 * side that is below 1 or not a number as 1, so their divisions and sums stay usable. Preparing a
 * file adds nothing to the document; a failure sets the status text and returns nothing.
 */
#include "editor/import/ImageEditorLayerFileImportPolicy.h"

#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/import/ImageEditorPasteboardImage.h"
#include "formats/project/ImageEditorProjectFileIO.h"
#include "formats/svg/NiltEditableSVGDocumentImport.h"
#include "formats/svg/NiltEditableSVGImporter.h"
#include "platform/ImageCodecs.h"
#include "platform/ImageLimits.h"
#include "platform/L10n.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace nilt {
namespace {

// A side that is not a number counts as missing, so as 1.
double atLeastOne(double side) { return std::isnan(side) ? 1.0 : std::max(side, 1.0); }

QString trimmed(const QString& text) { return text.trimmed(); }

// Returning nullopt_t lets a caller report and leave in one statement, whatever optional it
// returns.
std::nullopt_t fail(ImageEditorViewModel& viewModel, const char* key)
{
    setStatusText(viewModel, L10n::string(QString::fromLatin1(key)));
    return std::nullopt;
}

} // namespace

// Goes by the last extension alone, ignoring case, and never opens the file: "photo.PNG" is a
// raster image even if it doesn't exist. Whether the content fits shows when the file is prepared.
std::optional<ImageEditorLayerFileImportKind> ImageEditorLayerFileImportPolicy::kind(const QUrl& url)
{
    if (!url.isLocalFile())
        return std::nullopt;
    const QString extension = QFileInfo(url.toLocalFile()).suffix().toLower();
    static const QStringList raster{QStringLiteral("png"), QStringLiteral("jpg"),  QStringLiteral("jpeg"),
                                    QStringLiteral("tif"), QStringLiteral("tiff"), QStringLiteral("heic"),
                                    QStringLiteral("webp")};
    if (raster.contains(extension))
        return ImageEditorLayerFileImportKind::rasterImage;
    if (extension == QLatin1String("svg"))
        return ImageEditorLayerFileImportKind::editableSVG;
    return std::nullopt;
}

QString ImageEditorLayerFileImportPolicy::displayName(const QString& sourceName)
{
    QString name = trimmed(sourceName);
    // The last extension of the last path component only: "a.b/c" has none.
    const qsizetype slash = name.lastIndexOf(u'/');
    const qsizetype dot = name.lastIndexOf(u'.');
    // A dot that starts the name is no extension, so ".png" stays whole, while "photo.final.png"
    // becomes "photo.final".
    if (dot > slash + 1)
        name.truncate(dot);
    name = trimmed(name);
    return name.isEmpty() ? L10n::string(QStringLiteral("imageEditor.layer.importedFallbackName")) : name;
}

QRectF ImageEditorLayerFileImportPolicy::centeredFrame(QSizeF size, QPointF center)
{
    const double w = atLeastOne(size.width());
    const double h = atLeastOne(size.height());
    return QRectF(center.x() - w / 2, center.y() - h / 2, w, h);
}

// All or nothing: a single URL of an unknown kind rejects the whole list, and so does an empty
// list.
std::optional<QList<QUrl>> ImageEditorLayerFileImportPolicy::importableFileURLs(const QList<QUrl>& urls)
{
    if (urls.isEmpty())
        return std::nullopt;
    for (const QUrl& url : urls) {
        if (!kind(url))
            return std::nullopt;
    }
    return urls;
}

// Lays the frames out left to right in input order, each centred vertically on the centre point,
// with the row as a whole centred horizontally. Widths of 100 and 50 with a gap of g start at
// center.x - (150 + g) / 2.
std::vector<QRectF> ImageEditorLayerFileImportPolicy::batchFrames(const std::vector<QSizeF>& sizes, QPointF center)
{
    std::vector<QRectF> frames;
    // Must come before the gap sum: size() is unsigned, so size() - 1 would wrap to a huge number
    // for an empty list.
    if (sizes.empty())
        return frames;
    double total = batchSpacing * double(sizes.size() - 1);
    for (const QSizeF& size : sizes)
        total += atLeastOne(size.width());
    double x = center.x() - total / 2;
    frames.reserve(sizes.size());
    for (const QSizeF& size : sizes) {
        const double w = atLeastOne(size.width());
        const double h = atLeastOne(size.height());
        frames.emplace_back(x, center.y() - h / 2, w, h);
        x += w + batchSpacing;
    }
    return frames;
}

QStringList ImageEditorFilePanelImportPolicy::nameFilters()
{
    // Kinds are told apart in lower case, but the panel matches patterns by
    // the file system's case rule: both spellings are listed.
    static const char* const extensions[] = {"png", "jpg", "jpeg", "tif", "tiff", "heic", "webp", "svg", "webloc"};
    QStringList patterns;
    for (const char* extension : extensions)
        patterns << QStringLiteral("*.") + QLatin1String(extension);
    for (const char* extension : extensions)
        patterns << QStringLiteral("*.") + QString::fromLatin1(extension).toUpper();
    // One filter entry holds every pattern, in Qt's form of a label followed by space-separated
    // patterns in parentheses.
    return {L10n::string(QStringLiteral("imageEditor.filePanel.importableFiles")) + QStringLiteral(" (")
            + patterns.join(u' ') + u')'};
}

bool ImageEditorEmbeddedSmartObjectFilePolicy::canPlace(const QUrl& url)
{
    // An empty kind compares unequal to rasterImage, so unknown and remote URLs are refused along
    // with SVG files.
    return ImageEditorLayerFileImportPolicy::kind(url) == ImageEditorLayerFileImportKind::rasterImage;
}

// Scales down to fit but never up, because 1.0 is among the candidates. An image of 4000 by 2000
// on a 1000 by 1000 canvas takes min(1, 0.25, 0.5) = 0.25, giving 1000 by 500 at (0, 250).
QRectF ImageEditorEmbeddedSmartObjectPlacementPolicy::fittedFrame(QSizeF imageSize, QSizeF canvasSize)
{
    const double w = atLeastOne(imageSize.width());
    const double h = atLeastOne(imageSize.height());
    const double cw = atLeastOne(canvasSize.width());
    const double ch = atLeastOne(canvasSize.height());
    const double scale = std::min({1.0, cw / w, ch / h});
    const QSizeF fitted(w * scale, h * scale);
    return QRectF(QPointF((cw - fitted.width()) / 2, (ch - fitted.height()) / 2), fitted);
}

// Keeps the size as it is, so content larger than the canvas gets a negative origin: 300 wide on a
// canvas of 100 starts at x = -100.
QRectF canvasCenteredFrame(QSizeF size, QSizeF canvasSize)
{
    const double w = atLeastOne(size.width());
    const double h = atLeastOne(size.height());
    const double cw = atLeastOne(canvasSize.width());
    const double ch = atLeastOne(canvasSize.height());
    return QRectF((cw - w) / 2, (ch - h) / 2, w, h);
}

QRectF canvasCenteredFrame(const ImageEditorViewModel& viewModel, QSizeF size)
{
    return canvasCenteredFrame(size, viewModel.document.get().canvasSize);
}

std::optional<ImageEditorPreparedLayerFileImport> prepareLayerFileImport(ImageEditorViewModel& viewModel,
                                                                         const QUrl& url)
{
    const std::optional<ImageEditorLayerFileImportKind> kind = ImageEditorLayerFileImportPolicy::kind(url);
    if (!kind)
        return fail(viewModel, "imageEditor.status.layerImportFailed");
    const QFileInfo info(url.toLocalFile());
    // The kind came from the name alone, so a folder called "a.png" gets this far and is stopped
    // here.
    if (!info.isFile())
        return fail(viewModel, "imageEditor.status.layerImportFailed");
    const QString sourceName = info.fileName();
    // SVG branches off before the raster read because it has its own byte limit and failure
    // message.
    if (*kind == ImageEditorLayerFileImportKind::editableSVG) {
        const std::expected<QByteArray, QString> bytes =
            ImageEditorProjectFileIO::readFile(url, NiltEditableSVGImporter::maximumInputByteCount);
        if (!bytes)
            return fail(viewModel, "imageEditor.status.editableSVGImportFailed");
        std::optional<NiltEditableSVGImport> imported = NiltEditableSVGImporter::importDocument(*bytes);
        if (!imported)
            return fail(viewModel, "imageEditor.status.editableSVGImportFailed");
        return ImageEditorPreparedSVGImport{sourceName, std::move(*imported)};
    }
    // Read through the size-checked file reader, so a FIFO never blocks and
    // a huge file is refused before it is loaded; the decoder checks the
    // header's pixel size before it allocates.
    const std::expected<QByteArray, QString> bytes =
        ImageEditorProjectFileIO::readFile(url, ImageLimits::maximumEncodedFileSize);
    if (!bytes)
        return fail(viewModel, "imageEditor.status.layerImportFailed");
    std::expected<QImage, ImageCodecError> decoded = ImageCodecs::decode(*bytes);
    // Tested ahead of the general failure, which would otherwise hide the out-of-memory message.
    if (!decoded && decoded.error().kind == ImageCodecError::Kind::outOfMemory)
        return fail(viewModel, "imageEditor.status.imageReadOutOfMemory");
    if (!decoded || decoded->isNull())
        return fail(viewModel, "imageEditor.status.layerImportFailed");
    PlatformImage image = sRGBBitmapCopy(PlatformImage(std::move(*decoded)));
    // Checked after the sRGB copy, since that is the image handed on. Written as !(x > 0), the
    // tests also reject a size that is not a number.
    if (!image.hasBitmap() || !(image.size.width() > 0) || !(image.size.height() > 0))
        return fail(viewModel, "imageEditor.status.layerImportFailed");
    return ImageEditorPreparedRasterImport{sourceName, std::move(image)};
}

} // namespace nilt
