#pragma once

#include "document/ImageEditorSliceExportPreset.h"
#include "platform/JsonFields.h"

#include <QJsonObject>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace nilt {

// A named rectangle of the canvas that the export writes as files of its
// own, one per export preset.
struct ImageEditorSlice {
    QUuid id = QUuid::createUuid();
    QString name;
    QRectF frame;
    // Absent when the slice has none. A list read from a file may be empty
    // until the slice is next sanitised; an absent list never equals an
    // empty one.
    std::optional<std::vector<ImageEditorSliceExportPreset>> exportPresets;

    static constexpr int maximumCount = 256;
    static constexpr qsizetype maximumNameLength = 80;
    static constexpr std::size_t maximumExportPresetCount = 16;

    ImageEditorSlice() = default;
    // Stores everything unchanged, except that an empty preset list is stored
    // as absent.
    ImageEditorSlice(QUuid id, QString name, QRectF frame,
                     std::optional<std::vector<ImageEditorSliceExportPreset>> exportPresets);

    // The slice made valid for a canvas: its frame made integral and clipped,
    // its name trimmed and cut, its usable presets kept (of the first 16).
    // Nothing when no frame of positive size or no name is left.
    [[nodiscard]] std::optional<ImageEditorSlice> sanitized(QSizeF canvasSize) const;

    // Frames compare as rectangles (standardised, exactly), not fuzzily.
    friend bool operator==(const ImageEditorSlice& a, const ImageEditorSlice& b);
};

// {"id", "name", "frame": [[x, y], [w, h]], "exportPresets"?}; the presets key
// is written only when the list is present.
QJsonObject toJson(const ImageEditorSlice& slice);
template <>
std::expected<ImageEditorSlice, QString> fromJson<ImageEditorSlice>(const QJsonValue& value);

// The frame made integral and clipped to (0, 0, canvas size), or nothing
// when the clip has no positive width and height. Shared by the slice and
// hotspot sanitisers.
std::optional<QRectF> sanitizedFrame(const QRectF& frame, QSizeF canvasSize);

} // namespace nilt
