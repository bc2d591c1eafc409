/*
 * Turns finished bitmaps into the bytes of a file by two separate routes. For raster formats the
 * image is redrawn onto a fresh bitmap of the scaled size and handed to the codec, with failures
 * returned as values. For PDF the file is put together by hand: each page's pixels are split into
 * colour and alpha planes, compressed and written as numbered objects, while the builder notes
 * their byte offsets for the table that closes the file. Memory refused on the PDF route is thrown
 * instead.
 */
#include "export/ImageEditorExportEncoding.h"

#include "platform/ConversionsOnThisThread.h"
#include "platform/ImageCodecs.h"
#include "platform/ImageLimits.h"
#include "platform/WorkingFormat.h"

#include <QLocale>
#include <QPainter>

#include <cmath>
#include <limits>
#include <new>

namespace nilt {
namespace {

// Raises the side to 1 before rounding, so 0.4 gives 1 and 100.5 gives 101. The argument order in
// std::max matters: with NaN first the comparison is false and NaN comes back, to be refused
// below; the other way round it would pass as 1.
std::optional<qint64> roundedPixelSide(double side)
{
    const double value = std::round(std::max(side, 1.0));
    if (!std::isfinite(value) || value > double(std::numeric_limits<int>::max()))
        return std::nullopt;
    return qint64(value);
}

// The C locale keeps the decimal separator a dot, which PDF syntax requires, whatever language the
// system runs in.
QByteArray number(double value) { return QLocale::c().toString(value, 'g', 10).toLatin1(); }

// zlib-format data for FlateDecode: qCompress prefixes a 4-byte length.
QByteArray flate(const QByteArray& data) { return qCompress(data, 6).mid(4); }

// Straight RGB and alpha planes of a bitmap; the alpha plane is empty when
// every pixel is opaque.
struct PDFImagePlanes {
    // Three bytes per pixel, and one per pixel for alpha, rows from the top with no padding
    // between them.
    QByteArray rgb;
    QByteArray alpha;
};

// The colour must be straight, not premultiplied: a PDF viewer applies the soft mask itself, so
// premultiplied colour would be darkened twice at translucent pixels.
PDFImagePlanes planes(const QImage& bitmap)
{
    const QImage straight = convertedOnThisThread(bitmap, QImage::Format_RGBA8888);
    // A copy refused memory is null: read as the page, it wrote a page of
    // no pixels and the export said it was done.
    if (straight.isNull())
        throw std::bad_alloc();
    PDFImagePlanes result;
    const int width = straight.width();
    const int height = straight.height();
    // Widened before multiplying, since an int would overflow: 30000 by 30000 pixels need
    // 2,700,000,000 bytes, above the int limit of 2,147,483,647.
    result.rgb.resize(qsizetype(width) * height * 3);
    result.alpha.resize(qsizetype(width) * height);
    char* rgb = result.rgb.data();
    char* alpha = result.alpha.data();
    bool opaque = true;
    for (int y = 0; y < height; ++y) {
        const uchar* row = straight.constScanLine(y);
        for (int x = 0; x < width; ++x, row += 4) {
            *rgb++ = char(row[0]);
            *rgb++ = char(row[1]);
            *rgb++ = char(row[2]);
            *alpha++ = char(row[3]);
            // One pixel below 255 is enough to keep the whole alpha plane.
            opaque = opaque && row[3] == 255;
        }
    }
    if (opaque)
        result.alpha.clear();
    return result;
}

// Builds the file in memory. Call begin first, because its bytes count towards the offsets, and
// finish last. Each id from 1 to the highest must be written once: an id left out would keep
// offset 0 in the table and point at the file header.
class PDFBuilder {
public:
    // The four bytes above 127 in the comment line mark the file as binary, so that transfer tools
    // do not treat it as text. The header is 15 bytes long, so the first object starts at offset
    // 15.
    void begin() { out_ = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n"; }

    // Ids may come in any order: writing 6 before 5 grows the list to six slots and leaves slot 5
    // at 0 until its turn. The offset is taken before appending, as it must point at the start of
    // the "6 0 obj" line.
    void object(int id, const QByteArray& body)
    {
        if (offsets_.size() < std::size_t(id))
            offsets_.resize(std::size_t(id), 0);
        offsets_[std::size_t(id) - 1] = out_.size();
        out_ += QByteArray::number(id) + " 0 obj\n" + body + "\nendobj\n";
    }

    // Length counts the data alone; the line break before endstream is not part of it.
    void stream(int id, const QByteArray& dictionary, const QByteArray& data)
    {
        object(id, "<< " + dictionary + " /Length " + QByteArray::number(data.size()) + " >>\nstream\n" + data
                       + "\nendstream");
    }

    // The table and Size count one entry more than the objects, for the reserved entry 0: six
    // objects give "0 7".
    QByteArray finish(int rootID)
    {
        const qsizetype xref = out_.size();
        out_ += "xref\n0 " + QByteArray::number(qsizetype(offsets_.size()) + 1) + "\n0000000000 65535 f \n";
        // Readers find an entry by its position, so each must be exactly 20 bytes: offset 15
        // becomes "0000000015 00000 n", a space and a line break.
        for (const qsizetype offset : offsets_)
            out_ += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
        out_ += "trailer\n<< /Size " + QByteArray::number(qsizetype(offsets_.size()) + 1) + " /Root "
                + QByteArray::number(rootID) + " 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
        return out_;
    }

private:
    QByteArray out_;
    std::vector<qsizetype> offsets_;
};

} // namespace

// NaN is handled apart because std::clamp would hand it back unchanged, every comparison with it
// being false.
double clampedExportQuality(double quality)
{
    if (std::isnan(quality))
        return 0.1;
    return std::clamp(quality, 0.1, 1.0);
}

std::optional<QByteArray> encodedRasterData(const PlatformImage& image, ImageFileFormat format, bool fillsWhiteFirst,
                                            double scale, double quality)
{
    auto encoded = encodedRasterDataOrWhyNot(image, format, fillsWhiteFirst, scale, quality);
    if (!encoded)
        return std::nullopt;
    return std::move(*encoded);
}

// The size, the bitmap and the limits are checked in that order before the canvas is allocated, so
// an oversized request costs no memory.
std::expected<QByteArray, ImageCodecError> encodedRasterDataOrWhyNot(const PlatformImage& image, ImageFileFormat format,
                                                                     bool fillsWhiteFirst, double scale, double quality)
{
    const auto failed = [format](const char* problem) {
        return std::unexpected(ImageCodecError::encodingFailed(format, QString::fromLatin1(problem)));
    };
    // The image's stated size counts here, not its bitmap's pixel size: 200 by 100 at scale 1.5
    // gives 300 by 150 pixels, whatever the bitmap holds.
    const std::optional<qint64> width = roundedPixelSide(image.size.width() * scale);
    const std::optional<qint64> height = roundedPixelSide(image.size.height() * scale);
    if (!width || !height)
        return failed("the size is unusable");
    if (!image.hasBitmap())
        return failed("there is no image");
    if (!ImageLimits::allows(*width, *height))
        return std::unexpected(ImageCodecError::tooLarge(format, *width, *height));
    // Of a size the limits allow, no canvas is a refusal of its memory.
    std::optional<QImage> canvas = makeWorkingBitmap(QSize(int(*width), int(*height)));
    if (!canvas)
        return std::unexpected(ImageCodecError::outOfMemory(format));
    {
        // The inner block ends the painter before the canvas is encoded, so that all drawing is
        // finished by then.
        QPainter painter(&*canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (fillsWhiteFirst)
            painter.fillRect(canvas->rect(), Qt::white);
        painter.drawImage(QRectF(canvas->rect()), image.bitmap, QRectF(image.bitmap.rect()));
    }
    auto encoded = ImageCodecs::encode(*canvas, format, clampedExportQuality(quality));
    if (!encoded)
        return encoded;
    if (encoded->isEmpty())
        return failed("the encoder wrote nothing");
    return encoded;
}

std::optional<QByteArray> multipagePDFData(const std::vector<PlatformImage>& pages)
{
    if (pages.empty())
        return std::nullopt;
    const QSizeF pageSize = pages.front().size;
    // Written as a negated greater-than so that NaN is refused along with zero and negative sides.
    if (!(pageSize.width() > 0) || !(pageSize.height() > 0) || !std::isfinite(pageSize.width())
        || !std::isfinite(pageSize.height()))
        return std::nullopt;
    for (const PlatformImage& page : pages) {
        if (page.size != pageSize)
            return std::nullopt;
        // A page of the size with no bitmap is a render refused memory.
        if (!page.hasBitmap())
            throw std::bad_alloc();
    }

    PDFBuilder pdf;
    pdf.begin();
    // Ids: 1 catalog, 2 page tree, then four per page (page, contents,
    // image, soft mask).
    const auto pageID = [](std::size_t index) { return int(3 + index * 4); };
    QByteArray kids;
    for (std::size_t index = 0; index < pages.size(); ++index)
        kids += QByteArray::number(pageID(index)) + " 0 R ";
    const QByteArray mediaBox = "[0 0 " + number(pageSize.width()) + " " + number(pageSize.height()) + "]";
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(qsizetype(pages.size()))
                      + " /MediaBox " + mediaBox + " >>");
    for (std::size_t index = 0; index < pages.size(); ++index) {
        const int page = pageID(index);
        const QImage& bitmap = pages[index].bitmap;
        const PDFImagePlanes data = planes(bitmap);
        const QByteArray size = "/Width " + QByteArray::number(bitmap.width()) + " /Height "
                                + QByteArray::number(bitmap.height()) + " /BitsPerComponent 8";
        QByteArray imageDictionary =
            "/Type /XObject /Subtype /Image " + size + " /ColorSpace /DeviceRGB /Filter /FlateDecode";
        if (!data.alpha.isEmpty()) {
            imageDictionary += " /SMask " + QByteArray::number(page + 3) + " 0 R";
            pdf.stream(page + 3,
                       "/Type /XObject /Subtype /Image " + size + " /ColorSpace /DeviceGray /Filter /FlateDecode",
                       flate(data.alpha));
        } else {
            // An opaque page has no mask, but its fourth id is still written, as a null object, so
            // that the offset table has no gap.
            pdf.object(page + 3, "null");
        }
        pdf.stream(page + 2, imageDictionary, flate(data.rgb));
        // PDF draws an image into a unit square, so the matrix stretches it to the page's width
        // and height, independent of its pixel count.
        const QByteArray contents =
            "q " + number(pageSize.width()) + " 0 0 " + number(pageSize.height()) + " 0 0 cm /Im0 Do Q";
        pdf.stream(page + 1, {}, contents);
        pdf.object(page, "<< /Type /Page /Parent 2 0 R /MediaBox " + mediaBox + " /Contents "
                             + QByteArray::number(page + 1) + " 0 R /Resources << /XObject << /Im0 "
                             + QByteArray::number(page + 2) + " 0 R >> >> >>");
    }
    return pdf.finish(1);
}

} // namespace nilt
