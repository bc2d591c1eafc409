/*
 * Turns one layer into a self-contained record of its look and settings, compares two such
 * records, and moves them to and from JSON. `Capture::make` reads a live layer, encodes its masks
 * as PNG bytes and converts its style, kind and vector mask into project records, remembering
 * those in maps so that one `Capture` used over many layers converts a shared value once. The JSON
 * reader builds the same record from stored keys. Both routes draw on the function-local defaults
 * held here for common values. A field of the state has to be handled in four places that must
 * agree: capture, equality, `toJson` and `fromJson`.
 */
#include "document/ImageEditorLayerCompLayerState.h"

#include "document/ImageEditorLayer.h"
#include "document/import/ImagePNGData.h"
#include "document/project/ImageEditorProjectRasterData.h"
#include "document/project/ProjectRecordFields.h"
#include "document/styles/ImageEditorLayerStyle.h"
#include "platform/JsonGeometry.h"

#include <QJsonArray>

#include <type_traits>

namespace nilt {
namespace {

using ImageEditorProjectRasterData::payloadFromJson;
using ImageEditorProjectRasterData::payloadToJson;

// `isTaken` and `data` are read as a pair: true with bytes is a mask, true without bytes is a
// layer that had no mask, and false means the mask is unknown. `Capture::make` copies both halves
// into the state, so the difference survives into equality and JSON.
struct MaskSnapshot {
    bool isTaken = false;
    std::optional<QByteArray> data;
};

// No mask is a snapshot too (applying it removes the mask); a mask that
// cannot be encoded is no snapshot at all.
MaskSnapshot maskSnapshot(const std::optional<PlatformImage>& mask)
{
    // Tested before encoding, so that an absent mask answers `isTaken` true and cannot be confused
    // with the failed encoding below, which also has no bytes.
    if (!mask)
        return {true, std::nullopt};
    std::optional<QByteArray> png = pngData(*mask);
    if (!png)
        return {false, std::nullopt};
    return {true, std::move(png)};
}

// The default settings, held once for every state of a layer that has them.
template <typename Settings>
const ImageEditorSharedOptional<Settings>& sharedDefault()
{
    // Never destroyed: states may be made or read during static destruction.
    static const auto& settings = *new ImageEditorSharedOptional<Settings>(Settings());
    // Each `Settings` type gets its own static, built on the first call; C++ makes that first
    // build happen once even when several threads arrive together. Callers get a const reference,
    // and a copy of it is what goes into a state.
    return settings;
}

// A value read, held as the shared default when it is one.
template <typename Settings>
std::expected<ImageEditorSharedOptional<Settings>, QString> sharedSettingsFromJson(const QJsonValue& value)
{
    // An error of the inner reader is passed on unchanged, and the comparison below runs only on a
    // value that was read, since dereferencing a failed `std::expected` is undefined.
    std::expected<Settings, QString> read = fromJson<Settings>(value);
    if (!read)
        return std::unexpected(std::move(read.error()));
    if (*read == *sharedDefault<Settings>())
        return sharedDefault<Settings>();
    return ImageEditorSharedOptional<Settings>(std::move(*read));
}

using SharedStateKind = ImageEditorSharedOptional<ImageEditorProjectLayerKind>;

// The kinds that carry nothing, held once for every state that has them:
// most layers are pixel layers.
const SharedStateKind& sharedPayloadFreeStateKind(ImageEditorProjectLayerKind::Case kindCase)
{
    // Never destroyed: states may be made or read during static destruction.
    static const auto& pixel = *new SharedStateKind(ImageEditorProjectLayerKind(ImageEditorProjectLayerKind::Pixel{}));
    // Both statics are built on the first call, whichever kind was asked for.
    static const auto& group = *new SharedStateKind(ImageEditorProjectLayerKind(ImageEditorProjectLayerKind::Group{}));
    // Every case other than group comes out as pixel, so a caller must first ask
    // `stateKindCarriesNothing`. A kind with a payload passed here would lose it and turn into a
    // pixel layer.
    return kindCase == ImageEditorProjectLayerKind::Case::group ? group : pixel;
}

// Guards both users of `sharedPayloadFreeStateKind`. The two functions must list the same cases:
// one added only here would be answered with the pixel kind.
bool stateKindCarriesNothing(ImageEditorProjectLayerKind::Case kindCase)
{
    return kindCase == ImageEditorProjectLayerKind::Case::pixel || kindCase == ImageEditorProjectLayerKind::Case::group;
}

SharedStateKind sharedStateKind(ImageEditorProjectLayerKind kind)
{
    // The case is looked at while `kind` is still whole; it is moved from only on the last line,
    // where its payload has to be kept.
    if (stateKindCarriesNothing(kind.kindCase()))
        return sharedPayloadFreeStateKind(kind.kindCase());
    return SharedStateKind(std::move(kind));
}

// A record read, held out of line; a kind that carries nothing is the shared one.
template <typename Record>
std::expected<ImageEditorSharedOptional<Record>, QString> heldStateRecordFromJson(const QJsonValue& value)
{
    std::expected<Record, QString> read = fromJson<Record>(value);
    if (!read)
        return std::unexpected(std::move(read.error()));
    // Chosen at compile time, because `sharedStateKind` takes only a layer kind. With
    // `ImageEditorProjectShapeContent`, used for vector masks, the first branch is discarded and
    // the record is simply wrapped.
    if constexpr (std::is_same_v<Record, ImageEditorProjectLayerKind>)
        return sharedStateKind(std::move(*read));
    else
        return ImageEditorSharedOptional<Record>(std::move(*read));
}

// The value converted once for every key that holds it.
template <typename Shared, typename Make>
const Shared& stateSectionMadeOnce(std::map<const void*, Shared>& made, const void* key, const Make& make)
{
    // The key is an address, not a value: two equal records at different addresses are converted
    // separately, while layers that point at one record share the result. This holds only while
    // the keyed objects stay alive and unchanged, since a new object at a reused address would be
    // given the old conversion.
    auto it = made.find(key);
    if (it == made.end())
        it = made.emplace(key, make()).first;
    // The reference points into the map, whose entries do not move when others are added; it lasts
    // as long as the `Capture` that owns the map. Callers assign it to a state, which takes its
    // own copy.
    return it->second;
}

// `QRectF`'s own `==` is a fuzzy comparison. Widths of 100 and 100.00000000001 differ by about one
// part in 10^13, which it takes as equal, while this function tells them apart. A NaN in a
// coordinate makes a rectangle unequal even to itself.
bool exactlyEqualRects(const QRectF& a, const QRectF& b)
{
    return a.x() == b.x() && a.y() == b.y() && a.width() == b.width() && a.height() == b.height();
}

} // namespace

// Answers a copy of the record; use `sharedDefaultStyle` where the shared holder itself is wanted.
ImageEditorProjectLayerStyle ImageEditorLayerCompLayerState::defaultStyle() { return sharedDefaultStyle().get(); }

const ImageEditorSharedSection<ImageEditorProjectLayerStyle>& ImageEditorLayerCompLayerState::sharedDefaultStyle()
{
    // Never destroyed: states may be made or read during static destruction.
    static const auto& style = *new ImageEditorSharedSection<ImageEditorProjectLayerStyle>(
        ImageEditorProjectLayerStyle::make(ImageEditorLayerStyle{}));
    return style;
}

namespace {
// One counter for each thread, so counting needs no lock and captures on other threads do not
// show. Nothing in this file sets it back, so a caller measures a piece of work by the difference
// between two readings.
thread_local std::int64_t layersCaptured = 0;
} // namespace

std::int64_t ImageEditorLayerCompLayerState::Capture::layersCapturedOnThisThread() { return layersCaptured; }

ImageEditorLayerCompLayerState::Capture::Capture() = default;
ImageEditorLayerCompLayerState::Capture::~Capture() = default;

ImageEditorLayerCompLayerState ImageEditorLayerCompLayerState::make(const ImageEditorLayer& layer)
{
    // The `Capture` lives for this one call, so nothing converted here is reused by the next. To
    // capture many layers, keep one `Capture` and call its `make` for each, as
    // `ImageEditorLayerComp::make` does.
    return Capture().make(layer);
}

ImageEditorLayerCompLayerState ImageEditorLayerCompLayerState::Capture::make(const ImageEditorLayer& layer)
{
    // Counts calls, including those through the static `make`; a layer captured twice counts
    // twice.
    ++layersCaptured;
    // Both masks go through `pngData` for each layer captured; the maps of the `Capture` cover
    // only styles, kinds and vector masks.
    const MaskSnapshot mask = maskSnapshot(layer.mask);
    const MaskSnapshot cutout = maskSnapshot(layer.postFilterCutoutMask);
    ImageEditorLayerCompLayerState state;
    state.layerID = layer.id;
    state.isVisible = layer.isVisible;
    state.frame = layer.frame;
    state.opacity = layer.opacity;
    state.fillOpacity = layer.fillOpacity;
    state.isMaskLinked = layer.isMaskLinked;
    state.blendIfSourceBlack = layer.blendIfSourceBlack;
    state.blendIfSourceWhite = layer.blendIfSourceWhite;
    state.blendIfUnderlyingBlack = layer.blendIfUnderlyingBlack;
    state.blendIfUnderlyingWhite = layer.blendIfUnderlyingWhite;
    state.isMaskEnabled = layer.isMaskEnabled;
    state.maskDensity = layer.maskDensity;
    state.maskFeather = layer.maskFeather;
    state.maskFeatherSamplingScale = layer.maskFeatherSamplingScale;
    // When encoding fails, the flag is false and the data empty. The flag must be copied along
    // with the data, or a mask that could not be encoded would look like a layer without one, and
    // applying the state would remove the mask.
    state.hasMaskSnapshot = mask.isTaken;
    state.maskData = mask.data;
    state.hasPostFilterCutoutMaskSnapshot = cutout.isTaken;
    state.postFilterCutoutMaskData = cutout.data;
    state.isVectorMaskEnabled = layer.isVectorMaskEnabled;
    state.isVectorMaskInverted = layer.isVectorMaskInverted;
    // A layer at the default style holds none of its own, so neither does its
    // state. A value of its own is kept even when equal: its zeros may carry
    // a sign, which the stored form keeps.
    if (!layer.style.isSharedDefault()) {
        // Keyed by the address of the style record itself rather than of the layer, so layers
        // holding the same shared record meet at one entry.
        state.style = stateSectionMadeOnce(m_styles, &layer.style.get(), [&layer] {
            return ImageEditorSharedSection(ImageEditorProjectLayerStyle::make(layer.style));
        });
    }
    state.blendMode = layer.blendMode;
    // Pixel and group kinds skip the map, as there is nothing to convert: the state takes the
    // shared kind at once. Only kinds with a payload are looked up by address.
    if (stateKindCarriesNothing(layer.kind.kindCase())) {
        state.kind = sharedPayloadFreeStateKind(layer.kind.kindCase());
    } else {
        state.kind = stateSectionMadeOnce(m_kinds, &layer.kind.value(), [&layer] {
            return SharedStateKind(ImageEditorProjectLayerKind::make(layer.kind));
        });
    }
    state.smartFilters = layer.smartFilters;
    // The default passed here and for the filter settings is the same object
    // `sharedSettingsFromJson` answers for settings equal to the default.
    state.adjustmentSettings = ImageEditorSharedOptional<ImageEditorAdjustmentSettings>::sharing(
        layer.adjustmentSettings, sharedDefault<ImageEditorAdjustmentSettings>());
    state.filterSettings = ImageEditorSharedOptional<ImageEditorFilterSettings>::sharing(
        layer.filterSettings, sharedDefault<ImageEditorFilterSettings>());
    // Set even without a vector mask: converting one has no failing path here, unlike the PNG
    // masks, so an empty `vectorMask` in a captured state means the layer had none.
    state.hasVectorMaskSnapshot = true;
    if (layer.vectorMask) {
        state.vectorMask = stateSectionMadeOnce(m_vectorMasks, &*layer.vectorMask, [&layer] {
            return ImageEditorSharedOptional(ImageEditorProjectShapeContent::make(*layer.vectorMask));
        });
    }
    state.linkedLayerIDs = layer.linkedLayerIDs;
    state.groupID = layer.groupID;
    state.isLocked = layer.isLocked;
    state.locksPixels = layer.locksPixels;
    state.locksPosition = layer.locksPosition;
    state.locksTransparentPixels = layer.locksTransparentPixels;
    state.isGroupExpanded = layer.isGroupExpanded;
    state.isClippingMask = layer.isClippingMask;
    state.labelColor = layer.labelColor;
    return state;
}

bool operator==(const ImageEditorLayerCompLayerState& a, const ImageEditorLayerCompLayerState& b)
{
    // Numbers are compared exactly, with no tolerance, unlike `isApplied`, which allows 0.000001.
    // The chain stops at the first difference, so mask bytes are compared only when every field
    // before them agrees. A field left out of this chain would let differing states pass as equal.
    return a.layerID == b.layerID && a.isVisible == b.isVisible && exactlyEqualRects(a.frame, b.frame)
           && a.opacity == b.opacity && a.fillOpacity == b.fillOpacity && a.isMaskLinked == b.isMaskLinked
           && a.blendIfSourceBlack == b.blendIfSourceBlack && a.blendIfSourceWhite == b.blendIfSourceWhite
           && a.blendIfUnderlyingBlack == b.blendIfUnderlyingBlack
           && a.blendIfUnderlyingWhite == b.blendIfUnderlyingWhite && a.isMaskEnabled == b.isMaskEnabled
           && a.maskDensity == b.maskDensity && a.maskFeather == b.maskFeather
           && a.maskFeatherSamplingScale == b.maskFeatherSamplingScale && a.hasMaskSnapshot == b.hasMaskSnapshot
           && a.maskData == b.maskData && a.hasPostFilterCutoutMaskSnapshot == b.hasPostFilterCutoutMaskSnapshot
           && a.postFilterCutoutMaskData == b.postFilterCutoutMaskData && a.isVectorMaskEnabled == b.isVectorMaskEnabled
           && a.isVectorMaskInverted == b.isVectorMaskInverted && a.style == b.style && a.blendMode == b.blendMode
           && a.kind == b.kind && a.smartFilters == b.smartFilters && a.adjustmentSettings == b.adjustmentSettings
           && a.filterSettings == b.filterSettings && a.hasVectorMaskSnapshot == b.hasVectorMaskSnapshot
           && a.vectorMask == b.vectorMask && a.linkedLayerIDs == b.linkedLayerIDs && a.groupID == b.groupID
           && a.isLocked == b.isLocked && a.locksPixels == b.locksPixels && a.locksPosition == b.locksPosition
           && a.locksTransparentPixels == b.locksTransparentPixels && a.isGroupExpanded == b.isGroupExpanded
           && a.isClippingMask == b.isClippingMask && a.labelColor == b.labelColor;
}

QJsonObject toJson(const ImageEditorLayerCompLayerState& state)
{
    // Values that are always present are written here, the style included even when it is the
    // default; optional ones follow below. The key names must match those in `fromJson` letter for
    // letter.
    QJsonObject object{
        {QStringLiteral("layerID"), uuidToJson(state.layerID)},
        {QStringLiteral("isVisible"), state.isVisible},
        {QStringLiteral("frame"), rectToJson(state.frame)},
        {QStringLiteral("opacity"), state.opacity},
        {QStringLiteral("fillOpacity"), state.fillOpacity},
        {QStringLiteral("isMaskLinked"), state.isMaskLinked},
        {QStringLiteral("blendIfSourceBlack"), state.blendIfSourceBlack},
        {QStringLiteral("blendIfSourceWhite"), state.blendIfSourceWhite},
        {QStringLiteral("blendIfUnderlyingBlack"), state.blendIfUnderlyingBlack},
        {QStringLiteral("blendIfUnderlyingWhite"), state.blendIfUnderlyingWhite},
        {QStringLiteral("isMaskEnabled"), state.isMaskEnabled},
        {QStringLiteral("maskDensity"), state.maskDensity},
        {QStringLiteral("maskFeather"), state.maskFeather},
        {QStringLiteral("hasMaskSnapshot"), state.hasMaskSnapshot},
        {QStringLiteral("hasPostFilterCutoutMaskSnapshot"), state.hasPostFilterCutoutMaskSnapshot},
        {QStringLiteral("isVectorMaskEnabled"), state.isVectorMaskEnabled},
        {QStringLiteral("isVectorMaskInverted"), state.isVectorMaskInverted},
        {QStringLiteral("style"), toJson(state.style.get())},
        {QStringLiteral("blendMode"), toString(state.blendMode)},
        {QStringLiteral("hasVectorMaskSnapshot"), state.hasVectorMaskSnapshot},
        {QStringLiteral("linkedLayerIDs"), idsToJson(state.linkedLayerIDs)},
        {QStringLiteral("isLocked"), state.isLocked},
        {QStringLiteral("locksPixels"), state.locksPixels},
        {QStringLiteral("locksPosition"), state.locksPosition},
        {QStringLiteral("locksTransparentPixels"), state.locksTransparentPixels},
        {QStringLiteral("isGroupExpanded"), state.isGroupExpanded},
        {QStringLiteral("isClippingMask"), state.isClippingMask},
    };
    // From here on, an empty optional leaves its key out instead of writing null.
    if (state.maskFeatherSamplingScale)
        object.insert(QStringLiteral("maskFeatherSamplingScale"), *state.maskFeatherSamplingScale);
    // The missing key is told apart by `hasMaskSnapshot`, which is written in every case: true
    // without `maskData` is a layer that had no mask, false without it is a mask that was not
    // captured.
    if (state.maskData)
        object.insert(QStringLiteral("maskData"), payloadToJson(*state.maskData));
    if (state.postFilterCutoutMaskData)
        object.insert(QStringLiteral("postFilterCutoutMaskData"), payloadToJson(*state.postFilterCutoutMaskData));
    if (state.kind)
        object.insert(QStringLiteral("kind"), toJson(*state.kind));
    // An empty list is still written, as `[]`, so a state holding a list of no filters stays
    // distinct from one holding no list.
    if (state.smartFilters) {
        QJsonArray filters;
        for (const ImageEditorSmartFilter& filter : *state.smartFilters)
            filters.append(toJson(filter));
        object.insert(QStringLiteral("smartFilters"), filters);
    }
    if (state.adjustmentSettings)
        object.insert(QStringLiteral("adjustmentSettings"), toJson(*state.adjustmentSettings));
    if (state.filterSettings)
        object.insert(QStringLiteral("filterSettings"), toJson(*state.filterSettings));
    if (state.vectorMask)
        object.insert(QStringLiteral("vectorMask"), toJson(*state.vectorMask));
    if (state.groupID)
        object.insert(QStringLiteral("groupID"), uuidToJson(*state.groupID));
    if (state.labelColor)
        object.insert(QStringLiteral("labelColor"), toString(*state.labelColor));
    return object;
}

template <>
std::expected<ImageEditorLayerCompLayerState, QString> fromJson<ImageEditorLayerCompLayerState>(const QJsonValue& value)
{
    // Checked first because `toObject` answers an empty object for any other type, which would
    // hide the real cause behind complaints about single fields.
    if (!value.isObject())
        return std::unexpected(QStringLiteral("expected a layer state object"));
    const auto smartFilters = [](const QJsonValue& stored) {
        return decodeArray<ImageEditorSmartFilter>(stored, fromJson<ImageEditorSmartFilter>);
    };

    ImageEditorLayerCompLayerState state;
    // The reader is asked for its error once, after the last field, so the calls below need no
    // checks of their own. Until then `state` may be only partly filled and must not be used.
    JsonFieldReader reader(value.toObject());
    // Five keys are read as required: `layerID`, `isVisible`, `frame`, `opacity` and `blendMode`.
    // `toJson` writes all five without condition.
    reader.required(QLatin1String("layerID"), state.layerID);
    reader.required(QLatin1String("isVisible"), state.isVisible);
    reader.requiredWith(QLatin1String("frame"), state.frame, rectFromJson);
    reader.required(QLatin1String("opacity"), state.opacity);
    reader.optional(QLatin1String("fillOpacity"), state.fillOpacity);
    reader.optional(QLatin1String("isMaskLinked"), state.isMaskLinked);
    reader.optional(QLatin1String("blendIfSourceBlack"), state.blendIfSourceBlack);
    reader.optional(QLatin1String("blendIfSourceWhite"), state.blendIfSourceWhite);
    reader.optional(QLatin1String("blendIfUnderlyingBlack"), state.blendIfUnderlyingBlack);
    reader.optional(QLatin1String("blendIfUnderlyingWhite"), state.blendIfUnderlyingWhite);
    reader.optional(QLatin1String("isMaskEnabled"), state.isMaskEnabled);
    reader.optional(QLatin1String("maskDensity"), state.maskDensity);
    reader.optional(QLatin1String("maskFeather"), state.maskFeather);
    reader.optional(QLatin1String("maskFeatherSamplingScale"), state.maskFeatherSamplingScale);
    reader.optional(QLatin1String("hasMaskSnapshot"), state.hasMaskSnapshot);
    reader.optionalWith(QLatin1String("maskData"), state.maskData, payloadFromJson);
    reader.optional(QLatin1String("hasPostFilterCutoutMaskSnapshot"), state.hasPostFilterCutoutMaskSnapshot);
    reader.optionalWith(QLatin1String("postFilterCutoutMaskData"), state.postFilterCutoutMaskData, payloadFromJson);
    reader.optional(QLatin1String("isVectorMaskEnabled"), state.isVectorMaskEnabled);
    reader.optional(QLatin1String("isVectorMaskInverted"), state.isVectorMaskInverted);
    // Both returns spell out the full `std::expected` type, because a lambda without a declared
    // return type must deduce the same one from each of them.
    reader.optionalWith(QLatin1String("style"), state.style, [](const QJsonValue& style) {
        using Shared = ImageEditorSharedSection<ImageEditorProjectLayerStyle>;
        std::expected<ImageEditorProjectLayerStyle, QString> read = fromJson<ImageEditorProjectLayerStyle>(style);
        if (!read)
            return std::expected<Shared, QString>(std::unexpected(std::move(read.error())));
        return std::expected<Shared, QString>(
            Shared::sharedIfEqual(std::move(*read), ImageEditorLayerCompLayerState::sharedDefaultStyle()));
    });
    reader.required(QLatin1String("blendMode"), state.blendMode);
    // A stored pixel or group kind comes back as the shared object, just as in a capture; other
    // kinds get a record of their own.
    reader.optionalWith(QLatin1String("kind"), state.kind, heldStateRecordFromJson<ImageEditorProjectLayerKind>);
    reader.optionalWith(QLatin1String("smartFilters"), state.smartFilters, smartFilters);
    reader.optionalWith(QLatin1String("adjustmentSettings"), state.adjustmentSettings,
                        sharedSettingsFromJson<ImageEditorAdjustmentSettings>);
    reader.optionalWith(QLatin1String("filterSettings"), state.filterSettings,
                        sharedSettingsFromJson<ImageEditorFilterSettings>);
    reader.optional(QLatin1String("hasVectorMaskSnapshot"), state.hasVectorMaskSnapshot);
    // Held without a shared default, unlike the two settings above: each vector mask read gets its
    // own record, even where the captured layers shared one.
    reader.optionalWith(QLatin1String("vectorMask"), state.vectorMask,
                        heldStateRecordFromJson<ImageEditorProjectShapeContent>);
    reader.optionalWith(QLatin1String("linkedLayerIDs"), state.linkedLayerIDs, idSetFromJson);
    reader.optionalWith(QLatin1String("groupID"), state.groupID, idFromJson);
    reader.optional(QLatin1String("isLocked"), state.isLocked);
    reader.optional(QLatin1String("locksPixels"), state.locksPixels);
    reader.optional(QLatin1String("locksPosition"), state.locksPosition);
    reader.optional(QLatin1String("locksTransparentPixels"), state.locksTransparentPixels);
    reader.optional(QLatin1String("isGroupExpanded"), state.isGroupExpanded);
    reader.optional(QLatin1String("isClippingMask"), state.isClippingMask);
    reader.optional(QLatin1String("labelColor"), state.labelColor);
    // One bad field rejects the whole state; the partly read one is dropped and the caller gets
    // only the error text.
    if (reader.hasError())
        return std::unexpected(*reader.error());
    return state;
}

} // namespace nilt
