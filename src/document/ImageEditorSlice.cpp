/*
 * Turns slices into JSON and back, and fits them to a canvas. Decoding checks that the fields can
 * be read but leaves frame, name and presets as stored, so a decoded slice has yet to go through
 * sanitized(). That builds a new slice from the clipped frame, the cleaned name and the presets
 * that still work at the clipped size, leaving the original untouched.
 */
#include "document/ImageEditorSlice.h"

#include "platform/JsonGeometry.h"
#include "platform/RectMath.h"
#include "platform/TextRules.h"

#include <QJsonArray>

#include <algorithm>
#include <utility>

namespace nilt {

ImageEditorSlice::ImageEditorSlice(QUuid id, QString name, QRectF frame,
                                   std::optional<std::vector<ImageEditorSliceExportPreset>> exportPresets)
    : id(id),
      name(std::move(name)),
      frame(frame),
      exportPresets(std::move(exportPresets))
{
    // The parameter of the same name has been moved from, so the test must go through this->.
    // sanitized() relies on this step: when no preset survives, its empty list becomes an absent
    // one.
    if (this->exportPresets && this->exportPresets->empty())
        this->exportPresets.reset();
}

std::optional<QRectF> sanitizedFrame(const QRectF& frame, QSizeF canvasSize)
{
    const auto clip = RectMath::intersection(RectMath::integral(frame), QRectF(QPointF(0, 0), canvasSize));
    // Written as !(x > 0) so that a NaN width or height would fail too.
    if (!clip || !RectMath::isFinite(*clip) || !(clip->width() > 0) || !(clip->height() > 0))
        return std::nullopt;
    return clip;
}

std::optional<ImageEditorSlice> ImageEditorSlice::sanitized(QSizeF canvasSize) const
{
    const auto clip = sanitizedFrame(frame, canvasSize);
    if (!clip)
        return std::nullopt;
    const QString trimmed = TextRules::trimmedWhitespaceAndNewlines(TextRules::printableLine(name));
    if (trimmed.isEmpty())
        return std::nullopt;

    std::vector<ImageEditorSliceExportPreset> kept;
    if (exportPresets) {
        // Only the first 16 stored presets are looked at; a dropped one is not
        // replaced by a later one.
        const std::size_t examined = std::min(exportPresets->size(), maximumExportPresetCount);
        // With 20 stored presets of which 3 among the first 16 are dropped, 13 are kept and the
        // last 4 are never read.
        for (std::size_t i = 0; i < examined; ++i) {
            ImageEditorSliceExportPreset preset = (*exportPresets)[i];
            if (!isSupportedFormat(preset.format))
                continue;
            preset.suffix = ImageEditorSliceExportPreset::sanitizedSuffix(preset.suffix);
            // Tested against the clipped frame, so a preset is judged by the size that will be
            // kept, not the stored one.
            if (!preset.exportScale(*clip))
                continue;
            kept.push_back(std::move(preset));
        }
    }
    return ImageEditorSlice(id, TextRules::firstCharacters(trimmed, maximumNameLength), *clip, std::move(kept));
}

bool operator==(const ImageEditorSlice& a, const ImageEditorSlice& b)
{
    return a.id == b.id && a.name == b.name && RectMath::equal(a.frame, b.frame) && a.exportPresets == b.exportPresets;
}

QJsonObject toJson(const ImageEditorSlice& slice)
{
    QJsonObject object{
        {QStringLiteral("id"), uuidToJson(slice.id)},
        {QStringLiteral("name"), slice.name},
        {QStringLiteral("frame"), rectToJson(slice.frame)},
    };
    if (slice.exportPresets) {
        QJsonArray presets;
        for (const ImageEditorSliceExportPreset& preset : *slice.exportPresets)
            presets.append(toJson(preset));
        object.insert(QStringLiteral("exportPresets"), presets);
    }
    return object;
}

template <>
std::expected<ImageEditorSlice, QString> fromJson<ImageEditorSlice>(const QJsonValue& value)
{
    if (!value.isObject())
        return std::unexpected(QStringLiteral("slice: expected an object"));
    ImageEditorSlice slice;
    JsonFieldReader reader(value.toObject());
    reader.required(QLatin1String("id"), slice.id);
    reader.required(QLatin1String("name"), slice.name);
    reader.requiredWith(QLatin1String("frame"), slice.frame, rectFromJson);
    reader.optionalWith(QLatin1String("exportPresets"), slice.exportPresets, [](const QJsonValue& stored) {
        return decodeArray<ImageEditorSliceExportPreset>(stored, fromJson<ImageEditorSliceExportPreset>);
    });
    if (reader.hasError())
        return std::unexpected(*reader.error());
    // Fields were filled in directly, not through the four-argument constructor, so an empty
    // preset list is not turned into an absent one here.
    return slice;
}

} // namespace nilt
