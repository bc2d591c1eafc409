#pragma once

#include "document/ImageEditorAlphaChannel.h"
#include "document/ImageEditorColorSamplerOptions.h"
#include "document/ImageEditorGuide.h"
#include "document/ImageEditorHotspot.h"
#include "document/ImageEditorLayerComp.h"
#include "document/ImageEditorSelection.h"
#include "document/ImageEditorSlice.h"
#include "document/NiltDesignCanvasMetadata.h"
#include "document/components/NiltComponentTheme.h"
#include "document/components/NiltComponentThemeTokenSnapshot.h"
#include "document/vector/ImageEditorSavedPath.h"
#include "formats/project/ImageEditorProjectColorSamplerPoint.h"
#include "formats/project/ImageEditorProjectLayer.h"
#include "document/project/ImageEditorProjectEncoding.h"
#include "platform/ImageLimits.h"
#include "platform/JsonFields.h"

#include <QByteArray>
#include <QJsonObject>
#include <QSizeF>
#include <QString>
#include <QUuid>

#include <cmath>
#include <expected>
#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace nilt {

// One shared smart-object image: the PNG payload shown by every layer whose
// smart-object content names `sourceID`.
struct ImageEditorProjectSmartObjectSource {
    QUuid sourceID;
    QByteArray imageData;

    friend bool operator==(const ImageEditorProjectSmartObjectSource&,
                           const ImageEditorProjectSmartObjectSource&) = default;
};

// Both keys required; the payload is Base64 text.
QJsonObject toJson(const ImageEditorProjectSmartObjectSource& source);
template <>
std::expected<ImageEditorProjectSmartObjectSource, QString>
fromJson<ImageEditorProjectSmartObjectSource>(const QJsonValue& value);

// Whether a stored canvas size may be opened: both sides finite and
// positive, and a bitmap of its pixel size (each side rounded up) within
// the image limits, since layers and composites are made at that size.
inline bool isReadableProjectCanvasSize(QSizeF size)
{
    const double width = size.width();
    const double height = size.height();
    if (!std::isfinite(width) || !std::isfinite(height) || !(width > 0) || !(height > 0))
        return false;
    if (width > double(ImageLimits::maximumSide) || height > double(ImageLimits::maximumSide))
        return false;
    return ImageLimits::allows(qint64(std::ceil(width)), qint64(std::ceil(height)));
}

// The file form of one whole document with the editor settings that travel
// with it. Fields are kept exactly as read: an optional key that was absent
// stays absent (the writer fills every key it always writes), and every
// default, clamp and repair is applied when a document is built from the
// record, so a record read and written again keeps every value.
struct ImageEditorProjectDocument {
    static constexpr const char* fileExtension = "niltproject";
    static constexpr const char* legacyFileExtension = "weskproject";
    static constexpr qint64 currentFormatVersion = 11;

    qint64 formatVersion = currentFormatVersion;
    QString appVersion;
    QString sourceName;
    QSizeF canvasSize;
    std::vector<ImageEditorProjectLayer> layers;
    // Written only when not empty.
    std::optional<std::vector<ImageEditorProjectSmartObjectSource>> smartObjectSources;
    std::optional<QUuid> selectedLayerID;
    // Ordered, so that an unchanged document always encodes to equal bytes.
    std::set<QUuid> selectedLayerIDs;
    std::optional<ImageEditorSelection> selection;
    std::optional<ImageEditorSelection> savedSelection;
    std::vector<ImageEditorAlphaChannel> alphaChannels;
    std::optional<std::vector<ImageEditorLayerComp>> layerComps;
    std::optional<QUuid> selectedLayerCompID;
    std::optional<std::vector<ImageEditorSavedPath>> savedPaths;
    std::optional<QUuid> selectedSavedPathID;
    std::optional<std::vector<ImageEditorGuide>> guides;
    std::optional<std::vector<ImageEditorSlice>> slices;
    std::optional<std::vector<ImageEditorHotspot>> hotspots;
    std::optional<bool> areExtrasVisible;
    std::optional<bool> areGuidesVisible;
    std::optional<bool> areGuidesLocked;
    std::optional<bool> areRulersVisible;
    std::optional<bool> isGuideSnappingEnabled;
    std::optional<bool> areSelectionEdgesVisible;
    std::optional<bool> areTransformControlsVisible;
    std::optional<bool> isGridVisible;
    std::optional<bool> isGridSnappingEnabled;
    std::optional<double> gridSpacing;
    std::optional<NiltDesignCanvasMetadata> designCanvasMetadata;
    std::optional<NiltComponentTheme> niltComponentTheme;
    std::optional<NiltComponentThemeTokenSnapshot> niltLocalThemeTokenSnapshot;
    std::optional<double> globalLightAngle;
    // Written only when there is at least one marker.
    std::optional<std::vector<ImageEditorProjectColorSamplerPoint>> colorSamplerPoints;
    std::optional<ImageEditorColorSamplerReadoutMode> colorSamplerReadoutMode;
    std::optional<ImageEditorColorSamplerSampleSize> colorSamplerSampleSize;
    std::optional<ImageEditorColorSamplerSource> colorSamplerSource;
    std::optional<bool> colorSamplerIgnoresAdjustmentLayers;
    std::vector<QString> historyTitles;

    // The project file's bytes: pretty-printed JSON with sorted keys
    // (ImageEditorProjectEncoding). Fails, writing nothing, on a number that
    // is not finite.
    [[nodiscard]] std::expected<QByteArray, QString> encodedData() const;
    // The projectEncodingDigest of encodedData, made a layer at a time
    // without the bytes or the record's whole value tree.
    [[nodiscard]] std::expected<QByteArray, QString> encodedDigest() const;

    // Every field but the layers, which are left empty.
    [[nodiscard]] ImageEditorProjectDocument withoutLayers() const;

    // Reads a whole file's bytes, letting go of them once the text is
    // parsed. Fails on malformed JSON and on anything fromJson refuses;
    // nothing is clamped here.
    static std::expected<ImageEditorProjectDocument, QString> decoded(QByteArray bytes);
    // The same, but the layers' large images are left in the text, checked
    // as strict Base64 (ImageEditorProjectPayload::inText), so that building
    // the document decodes each just before its image: the bytes stay held
    // while the record holds one. The same answer and error as decoded().
    static std::expected<ImageEditorProjectDocument, QString> decodedLeavingImagesInText(QByteArray bytes);

    // What decodedLeavingImagesInText() gives for a file's text, read by
    // `read` as the file is read: each layer becomes its record as soon as
    // its text has come, and its text is let go (a large image's is held
    // until the image is decoded), so the file's whole text is never held
    // (it was most of what opening a project of many small layers held at
    // once).
    // `read` reads the file, handing what it kept of it so far to its
    // argument after each piece, and returns what it kept, or fails with its
    // own error, which is the outer error here. Text that cannot be read a
    // layer at a time is read whole, by a second call of `read`.
    using TextRead = std::function<std::expected<QByteArray, QString>(const std::function<void(QByteArray& kept)>&)>;
    // Told of each layer's record as soon as it is read, first to last, with
    // its index among the layers, before the file has all been read; it may
    // take the record's payloads (to decode them meanwhile), and the
    // document is its records as they are left. Every record it was told of
    // is `forgotten` when the text is read again whole: the document's
    // records are then others, not told of.
    struct LayerWatch {
        std::function<void(std::size_t index, ImageEditorProjectLayer& record)> read;
        std::function<void()> forgotten;
    };
    static std::expected<std::expected<ImageEditorProjectDocument, QString>, QString>
    decodedWhileRead(const TextRead& read, const LayerWatch& watch = {});
};

// One object keyed by the field names; optional fields only when present.
QJsonObject toJson(const ImageEditorProjectDocument& document);
// The BLAKE2b-256 digest of the encoding of `shell` (its own layers left
// out) with `layerCount` layers whose values `layer` makes when the writer
// reaches each: one layer's value tree lives at a time. Payloads stand in
// through the calling thread's current table.
[[nodiscard]] std::expected<QByteArray, QString>
projectEncodingDigest(const ImageEditorProjectDocument& shell, std::size_t layerCount,
                      const std::function<QJsonValue(std::size_t)>& layer, ImageEditorProjectEncoding::Layout layout);
// The eight keys formatVersion, appVersion, sourceName, canvasSize, layers,
// selectedLayerIDs, alphaChannels and historyTitles are required; null reads
// as absent; unknown keys are ignored; any key of the wrong form fails.
template <>
std::expected<ImageEditorProjectDocument, QString> fromJson<ImageEditorProjectDocument>(const QJsonValue& value);

} // namespace nilt
