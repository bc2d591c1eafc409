#pragma once

#include "document/ImageEditorPSDSpotColor.h"
#include "document/ImageEditorSelectionMask.h"
#include "platform/EnumNames.h"
#include "platform/JsonFields.h"

#include <QJsonObject>
#include <QString>
#include <QUuid>

#include <optional>

namespace nilt {

enum class ImageEditorAlphaChannelKind {
    alpha,
    spot,
};

template <>
struct EnumNames<ImageEditorAlphaChannelKind> {
    static constexpr std::array<std::string_view, 2> names{"alpha", "spot"};
    static constexpr std::string_view titlePrefix = "imageEditor.channel.kind.";
};

// A saved channel of the document: canvas-sized pixels and, for a spot
// channel, its ink.
struct ImageEditorAlphaChannel {
    QUuid id = QUuid::createUuid();
    QString name;
    ImageEditorSelectionMask mask;
    ImageEditorAlphaChannelKind kind = ImageEditorAlphaChannelKind::alpha;
    std::optional<ImageEditorPSDSpotColor> spotColor;

    friend bool operator==(const ImageEditorAlphaChannel&, const ImageEditorAlphaChannel&) = default;
};

// {"id"?, "name", "mask", "kind"?, "spotColor"?}: an absent or null id reads
// as a fresh one, an absent or null kind as `alpha`.
QJsonObject toJson(const ImageEditorAlphaChannel& channel);
template <>
std::expected<ImageEditorAlphaChannel, QString> fromJson<ImageEditorAlphaChannel>(const QJsonValue& value);

} // namespace nilt
