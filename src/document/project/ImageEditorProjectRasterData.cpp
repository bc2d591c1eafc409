#include "document/project/ImageEditorProjectRasterData.h"

#include "document/project/ImageEditorProjectEncoding.h"
#include "platform/ImageCodecs.h"
#include "platform/ImageFileFormat.h"

#include <array>

namespace nilt::ImageEditorProjectRasterData {
namespace {

// Projects hold PNG, and JPEG or TIFF placed by hand; the other formats the
// codecs read (WebP, HEIC) are refused inside a project.
std::optional<QImage> decodeRasterPayload(QByteArrayView bytes)
{
    // The format is judged from the bytes before a codec sees them, so an unwanted format costs no
    // decoding.
    const std::optional<ImageFileFormat> format = sniffImageFileFormat(bytes);
    if (format != ImageFileFormat::png && format != ImageFileFormat::jpeg && format != ImageFileFormat::tiff)
        return std::nullopt;
    // The codec checks the header against the image limits before it
    // allocates, and refuses truncated files.
    auto decoded = ImageCodecs::decode(bytes);
    if (!decoded || decoded->isNull())
        return std::nullopt;
    return toWorkingFormat(*decoded);
}

bool isBase64Character(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

} // namespace

std::optional<PlatformImage> image(QByteArrayView bytes)
{
    const std::optional<QImage> decoded = decodeRasterPayload(bytes);
    if (!decoded || decoded->width() <= 0 || decoded->height() <= 0)
        return std::nullopt;
    return PlatformImage(*decoded);
}

std::span<const QLatin1String> payloadKeys()
{
    // Static, because the returned span points into this array after the function has ended.
    static constexpr std::array keys{QLatin1String("imageData"), QLatin1String("maskData"),
                                     QLatin1String("postFilterCutoutMaskData"),
                                     QLatin1String("niltFigmaImageFillSourceImageData")};
    return keys;
}

QJsonValue payloadToJson(const QByteArray& payload)
{
    if (ImageEditorProjectEncoding::PayloadTable* table = ImageEditorProjectEncoding::PayloadTable::current())
        return table->standIn(payload);
    return QString::fromLatin1(payload.toBase64());
}

// A payload still in its text is decoded here first, then given to the table or encoded anew.
QJsonValue layerPayloadToJson(const ImageEditorProjectPayload& payload) { return payloadToJson(payload.bytes()); }

std::expected<ImageEditorProjectPayload, QString> layerPayloadFromJson(const QJsonValue& value)
{
    if (const ImageEditorProjectEncoding::PayloadTable* table = ImageEditorProjectEncoding::PayloadTable::current()) {
        if (const ImageEditorProjectPayload* payload = table->leftInText(value.toString()))
            return *payload;
    }
    return payloadFromJson(value);
}

std::expected<QByteArray, QString> payloadFromJson(const QJsonValue& value)
{
    if (!value.isString())
        return std::unexpected(QStringLiteral("expected Base64 data"));
    const QString string = value.toString();
    if (const ImageEditorProjectEncoding::PayloadTable* table = ImageEditorProjectEncoding::PayloadTable::current()) {
        if (const QByteArray* bytes = table->bytes(string))
            return *bytes;
        // This caller wants plain bytes, so a payload left in text is decoded now.
        if (const ImageEditorProjectPayload* payload = table->leftInText(string))
            return payload->bytes();
    }
    const QByteArray text = string.toLatin1();
    const qsizetype length = text.size();
    // Empty text passes and gives an empty payload.
    bool valid = string.size() == length && length % 4 == 0;
    for (qsizetype i = 0; valid && i < length; ++i) {
        const char c = text[i];
        // Padding only in the last two places, and only at the end.
        const bool padding = c == '=' && i >= length - 2 && (i == length - 1 || text[length - 1] == '=');
        // "QQ==" passes. "QQ=Q" fails because its `=` is not followed by another, and "Q==="
        // because its first `=` stands before the last two places.
        valid = isBase64Character(c) || padding;
    }
    if (!valid)
        return std::unexpected(QStringLiteral("not Base64 data"));
    auto decoded =
        QByteArray::fromBase64Encoding(text, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (decoded.decodingStatus != QByteArray::Base64DecodingStatus::Ok)
        return std::unexpected(QStringLiteral("not Base64 data"));
    return std::move(decoded.decoded);
}

} // namespace nilt::ImageEditorProjectRasterData
