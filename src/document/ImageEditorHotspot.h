#pragma once

#include "platform/JsonFields.h"

#include <QJsonObject>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QUuid>

#include <optional>

namespace nilt {

// A named area with a link, written into the document's HTML image map. The
// link's form is not checked here.
struct ImageEditorHotspot {
    QUuid id = QUuid::createUuid();
    QString name;
    QRectF frame;
    QString url;

    static constexpr int maximumCount = 256;
    static constexpr qsizetype maximumNameLength = 80;
    static constexpr qsizetype maximumURLLength = 2048;

    // The hotspot made valid for a canvas: frame made integral and clipped,
    // name and link trimmed and cut. Nothing when no frame of positive size
    // or no name is left; an empty link is allowed.
    [[nodiscard]] std::optional<ImageEditorHotspot> sanitized(QSizeF canvasSize) const;

    // Frames compare as rectangles (standardised, exactly), not fuzzily.
    friend bool operator==(const ImageEditorHotspot& a, const ImageEditorHotspot& b);
};

// {"id", "name", "frame": [[x, y], [w, h]], "url"}, all required.
QJsonObject toJson(const ImageEditorHotspot& hotspot);
template <>
std::expected<ImageEditorHotspot, QString> fromJson<ImageEditorHotspot>(const QJsonValue& value);

} // namespace nilt
