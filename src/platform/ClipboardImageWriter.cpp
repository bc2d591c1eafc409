#include "platform/ClipboardImageWriter.h"

#include "platform/ClipboardTemporaryFiles.h"

#include <QBuffer>
#include <QClipboard>
#include <QImageWriter>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QStringDecoder>
#include <QUrl>

#include <cmath>

namespace nilt::ClipboardImageWriter {

std::optional<QByteArray> frameJsonData(const QRectF& rect)
{
    const double values[] = {rect.x(), rect.y(), rect.width(), rect.height()};
    for (const double v : values) {
        if (!std::isfinite(v))
            return std::nullopt;
    }
    QJsonObject object;
    object.insert(QStringLiteral("x"), rect.x());
    object.insert(QStringLiteral("y"), rect.y());
    object.insert(QStringLiteral("width"), rect.width());
    object.insert(QStringLiteral("height"), rect.height());
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<QRectF> frameFromJsonData(const QByteArray& data)
{
    const QJsonDocument document = QJsonDocument::fromJson(data);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    double values[4];
    const char* names[] = {"x", "y", "width", "height"};
    for (int i = 0; i < 4; ++i) {
        const QJsonValue value = object.value(QLatin1String(names[i]));
        if (!value.isDouble() || !std::isfinite(value.toDouble()))
            return std::nullopt;
        values[i] = value.toDouble();
    }
    if (!(values[2] > 0) || !(values[3] > 0))
        return std::nullopt;
    return QRectF(values[0], values[1], values[2], values[3]);
}

bool write(QClipboard* clipboard, const std::optional<QByteArray>& png, const QImage& image, const QString& fileName,
           const Payloads& payloads)
{
    if (!clipboard || ((!png || png->isEmpty()) && payloads.empty()))
        return false;
    auto* data = new QMimeData;
    if (png && !png->isEmpty()) {
        data->setData(QStringLiteral("image/png"), *png);
        if (!image.isNull()) {
            QByteArray tiff;
            QBuffer buffer(&tiff);
            buffer.open(QIODevice::WriteOnly);
            if (QImageWriter(&buffer, "tiff").write(image))
                data->setData(QStringLiteral("image/tiff"), tiff);
        }
        if (const std::optional<QString> path = ClipboardTemporaryFiles::write(fileName, QStringLiteral("png"), *png))
            data->setUrls({QUrl::fromLocalFile(*path)});
    }
    for (const auto& [type, bytes] : payloads)
        data->setData(type, bytes);
    clipboard->setMimeData(data);
    return true;
}

bool writeSVG(QClipboard* clipboard, const QByteArray& svg, const QString& fileName)
{
    if (!clipboard)
        return false;
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(svg);
    if (decoder.hasError())
        return false;
    auto* data = new QMimeData;
    data->setData(QStringLiteral("image/svg+xml"), svg);
    data->setText(text);
    if (const std::optional<QString> path = ClipboardTemporaryFiles::write(fileName, QStringLiteral("svg"), svg))
        data->setUrls({QUrl::fromLocalFile(*path)});
    clipboard->setMimeData(data);
    return true;
}

} // namespace nilt::ClipboardImageWriter
