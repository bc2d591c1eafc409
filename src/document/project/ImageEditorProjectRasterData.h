#pragma once

#include "document/project/ImageEditorProjectPayload.h"
#include "platform/PlatformImage.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonValue>
#include <QLatin1String>
#include <QString>

#include <expected>
#include <optional>
#include <span>

// A raster payload is the complete bytes of an image file, PNG as this
// system writes it; in JSON it is the Base64 text of those bytes.
namespace nilt::ImageEditorProjectRasterData {

// The image a payload holds: PNG, JPEG or TIFF, recognised by its leading
// bytes, its pixel size checked against the image limits before any pixel
// is decoded. Nothing for anything else, for a degenerate bitmap and for
// bytes that do not decode. The point size is the pixel size: stored
// resolutions are not honoured.
std::optional<PlatformImage> image(QByteArrayView bytes);

// Every key under which a record stores a payload.
std::span<const QLatin1String> payloadKeys();

// Standard Base64 alphabet with padding, no line breaks; a stand-in while a
// payload table is current (ImageEditorProjectEncoding::PayloadTable).
QJsonValue payloadToJson(const QByteArray& payload);
// Strict: a string of whole padded Base64 quads and nothing else, or a
// stand-in of the current payload table.
std::expected<QByteArray, QString> payloadFromJson(const QJsonValue& value);

// The same for a layer's image, which a payload table may have left in its
// text to be decoded when the layer is built.
QJsonValue layerPayloadToJson(const ImageEditorProjectPayload& payload);
std::expected<ImageEditorProjectPayload, QString> layerPayloadFromJson(const QJsonValue& value);

} // namespace nilt::ImageEditorProjectRasterData
