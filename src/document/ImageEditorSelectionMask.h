#pragma once

#include "platform/JsonFields.h"
#include "platform/SharedBytes.h"

#include <QJsonObject>
#include <QSizeF>

#include <cstdint>

namespace nilt {

// An 8-bit coverage raster: 0 not selected, 255 fully selected. Index =
// row x width + column, top row first. Nothing enforces the shape at
// construction (stored masks arrive as they are); readers of the bytes check
// isWellFormed() first. Copies share the bytes until one is written.
struct ImageEditorSelectionMask {
    qint64 width = 0;
    qint64 height = 0;
    SharedBytes alpha;

    // width >= 1, height >= 1, and width x height (without overflow) equals
    // the byte count.
    [[nodiscard]] bool isWellFormed() const;
    [[nodiscard]] QSizeF size() const { return QSizeF(double(width), double(height)); }

    friend bool operator==(const ImageEditorSelectionMask&, const ImageEditorSelectionMask&) = default;
};

// {"width", "height", "alpha": [bytes as integers]}, all required.
QJsonObject toJson(const ImageEditorSelectionMask& mask);
template <>
std::expected<ImageEditorSelectionMask, QString> fromJson<ImageEditorSelectionMask>(const QJsonValue& value);

} // namespace nilt
