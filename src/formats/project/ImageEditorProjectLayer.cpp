/*
 * Turns a layer record into a JSON object and back, the two directions held together by their keys
 * alone. toJson writes the unconditional fields in one block, then the smart filters, then the
 * optional fields that are set. fromJson runs its reads through one JsonFieldReader and looks at
 * the errors once, at the end, so a caller gets a complete record or a message. Style, kind and
 * settings are decoded into plain locals and then put into shared sections, the style against the
 * instance defaultProjectLayerStyle hands out. A field added to the record needs a line in both
 * functions.
 */
#include "formats/project/ImageEditorProjectLayer.h"

#include "document/project/ImageEditorProjectRasterData.h"
#include "document/project/ProjectRecordFields.h"
#include "platform/JsonGeometry.h"
#include "platform/TextRules.h"

#include <QJsonArray>

namespace nilt {
namespace {

using ImageEditorProjectRasterData::layerPayloadFromJson;
using ImageEditorProjectRasterData::layerPayloadToJson;
using ImageEditorProjectRasterData::payloadFromJson;
using ImageEditorProjectRasterData::payloadToJson;

} // namespace

// Made by the first call, and once even when several threads call together, as the language
// promises for a function's static. Later calls return a reference to the same section, which
// gives fromJson one instance to share among the records whose style equals it.
const ImageEditorSharedSection<ImageEditorProjectLayerStyle>& defaultProjectLayerStyle()
{
    // Never destroyed: records may be made during static destruction.
    static const auto& style =
        *new ImageEditorSharedSection<ImageEditorProjectLayerStyle>(ImageEditorProjectLayerStyle::make({}));
    return style;
}

// Has no way to report a failure and checks nothing: values go out as the record holds them. A
// field that is not set leaves no key, so the reader finds it absent again.
QJsonObject toJson(const ImageEditorProjectLayer& layer)
{
    // fromJson demands each of these keys, and smartFilters too, so removing one here makes the
    // layers written afterwards unreadable. The four shared sections are unwrapped with get(), so
    // settings held as nothing are still written, as the default value's own object.
    QJsonObject object{
        {QStringLiteral("id"), uuidToJson(layer.id)},
        {QStringLiteral("name"), layer.name},
        {QStringLiteral("isMaskEnabled"), layer.isMaskEnabled},
        {QStringLiteral("isMaskLinked"), layer.isMaskLinked},
        {QStringLiteral("maskDensity"), layer.maskDensity},
        {QStringLiteral("maskFeather"), layer.maskFeather},
        {QStringLiteral("isVectorMaskEnabled"), layer.isVectorMaskEnabled},
        {QStringLiteral("linkedLayerIDs"), idsToJson(layer.linkedLayerIDs)},
        {QStringLiteral("frame"), rectToJson(layer.frame)},
        {QStringLiteral("isVisible"), layer.isVisible},
        {QStringLiteral("opacity"), layer.opacity},
        {QStringLiteral("fillOpacity"), layer.fillOpacity},
        {QStringLiteral("blendMode"), toString(layer.blendMode)},
        {QStringLiteral("isLocked"), layer.isLocked},
        {QStringLiteral("locksPixels"), layer.locksPixels},
        {QStringLiteral("locksPosition"), layer.locksPosition},
        {QStringLiteral("locksTransparentPixels"), layer.locksTransparentPixels},
        {QStringLiteral("style"), toJson(layer.style.get())},
        {QStringLiteral("kind"), toJson(layer.kind.get())},
        {QStringLiteral("adjustmentSettings"), toJson(layer.adjustmentSettings.get())},
        {QStringLiteral("filterSettings"), toJson(layer.filterSettings.get())},
        {QStringLiteral("isGroupExpanded"), layer.isGroupExpanded},
        {QStringLiteral("isClippingMask"), layer.isClippingMask},
    };
    // An array even when the layer has no filters: the reader requires the key, and [] meets that
    // where a missing key would fail. The array keeps the vector's order.
    QJsonArray smartFilters;
    for (const ImageEditorSmartFilter& filter : layer.smartFilters)
        smartFilters.append(toJson(filter));
    object.insert(QStringLiteral("smartFilters"), smartFilters);

    // Tests presence and not value: isStackLayoutExcluded holding false is written as false, while
    // an unset one gets no key. Needing just a test and a dereference, it takes std::optional and
    // the ImageEditorSharedOptional of the vector mask alike.
    const auto insert = [&object](const char* key, const auto& field, const auto& convert) {
        if (field)
            object.insert(QLatin1String(key), convert(*field));
    };
    // For values a QJsonValue can be constructed from directly; here those are bool, double and
    // QString.
    const auto plain = [](const auto& value) { return QJsonValue(value); };
    // toJson is overloaded, so its bare name cannot be passed as an argument; the generic lambda
    // lets the overload be picked from each value's type.
    const auto record = [](const auto& value) { return QJsonValue(toJson(value)); };
    // Enumerations go out as text and not as numbers, so reordering their cases does not change
    // what a stored file means.
    const auto name = [](const auto& value) { return QJsonValue(toString(value)); };
    // The layer's bitmap is an ImageEditorProjectPayload and has its own converter; the masks and
    // the source image further down are bare QByteArray values and use payloadToJson. The reader
    // has to pair the matching converters with the same keys.
    insert("imageData", layer.imageData, layerPayloadToJson);
    insert("imageSize", layer.imageSize, sizeToJson);
    insert("maskData", layer.maskData, payloadToJson);
    insert("maskSize", layer.maskSize, sizeToJson);
    insert("maskFeatherSamplingScale", layer.maskFeatherSamplingScale, plain);
    insert("postFilterCutoutMaskData", layer.postFilterCutoutMaskData, payloadToJson);
    insert("postFilterCutoutMaskSize", layer.postFilterCutoutMaskSize, sizeToJson);
    insert("vectorMask", layer.vectorMask, record);
    insert("isVectorMaskInverted", layer.isVectorMaskInverted, plain);
    insert("blendIfSourceBlack", layer.blendIfSourceBlack, plain);
    insert("blendIfSourceWhite", layer.blendIfSourceWhite, plain);
    insert("blendIfUnderlyingBlack", layer.blendIfUnderlyingBlack, plain);
    insert("blendIfUnderlyingWhite", layer.blendIfUnderlyingWhite, plain);
    insert("groupID", layer.groupID, uuidToJson);
    insert("stackLayout", layer.stackLayout, record);
    insert("stackChildLayout", layer.stackChildLayout, record);
    insert("isStackLayoutExcluded", layer.isStackLayoutExcluded, plain);
    insert("isStackLayoutBackground", layer.isStackLayoutBackground, plain);
    insert("labelColor", layer.labelColor, name);
    insert("niltComponentInstance", layer.niltComponentInstance, record);
    insert("isNiltThemeOverride", layer.isNiltThemeOverride, plain);
    // A vector has no unset state for insert to test, so emptiness is tested by hand. Without the
    // test, each layer that has no bindings would carry an empty array.
    if (!layer.niltFigmaVariableBindings.empty()) {
        QJsonArray bindings;
        for (const NiltFigmaVariableBinding& binding : layer.niltFigmaVariableBindings)
            bindings.append(toJson(binding));
        object.insert(QStringLiteral("niltFigmaVariableBindings"), bindings);
    }
    insert("niltFigmaSizeConstraints", layer.niltFigmaSizeConstraints, record);
    insert("niltFigmaSizeConstraintDefaults", layer.niltFigmaSizeConstraintDefaults, record);
    insert("niltFigmaSourceID", layer.niltFigmaSourceID, plain);
    insert("niltFigmaNodeType", layer.niltFigmaNodeType, plain);
    insert("niltFigmaComponentRole", layer.niltFigmaComponentRole, name);
    // The property sets follow the same rule, but one toJson overload converts each of them whole,
    // so no loop is needed.
    if (!layer.niltFigmaComponentProperties.empty())
        object.insert(QStringLiteral("niltFigmaComponentProperties"), toJson(layer.niltFigmaComponentProperties));
    if (!layer.niltFigmaComponentPropertyDefaults.empty())
        object.insert(QStringLiteral("niltFigmaComponentPropertyDefaults"),
                      toJson(layer.niltFigmaComponentPropertyDefaults));
    insert("niltFigmaImageFill", layer.niltFigmaImageFill, record);
    insert("niltFigmaImageFillSourceImageData", layer.niltFigmaImageFillSourceImageData, payloadToJson);
    insert("niltFigmaImageFillFiltersEnabled", layer.niltFigmaImageFillFiltersEnabled, plain);
    insert("niltFigmaSourceURL", layer.niltFigmaSourceURL, urlToJson);
    return object;
}

// Fills a default-constructed record key by key. The function does not return at a bad field; the
// check before the final return is where failures surface, and a partly filled record never leaves
// the function.
template <>
std::expected<ImageEditorProjectLayer, QString> fromJson<ImageEditorProjectLayer>(const QJsonValue& value)
{
    // Tested before toObject, which returns an empty object for a string, a number or an array:
    // the complaint would then be about missing keys and not about the wrong kind of value.
    if (!value.isObject())
        return std::unexpected(QStringLiteral("expected a layer object"));
    // requiredWith and optionalWith take a converter for one stored value, while decodeArray also
    // needs the converter of an element; this wrapper and the next supply it.
    const auto smartFilters = [](const QJsonValue& stored) {
        return decodeArray<ImageEditorSmartFilter>(stored, fromJson<ImageEditorSmartFilter>);
    };
    const auto bindings = [](const QJsonValue& stored) {
        return decodeArray<NiltFigmaVariableBinding>(stored, fromJson<NiltFigmaVariableBinding>);
    };

    ImageEditorProjectLayer layer;
    JsonFieldReader reader(value.toObject());
    // Values are looked up by key, so the order of these reads merely follows the record's
    // declaration and asks nothing of the order in the file.
    reader.required(QLatin1String("id"), layer.id);
    reader.required(QLatin1String("name"), layer.name);
    // The record holds what limitedName returns, which need not be the file's text. If the read
    // above failed, the result is dropped with the record.
    layer.name = TextRules::limitedName(layer.name);
    reader.optionalWith(QLatin1String("imageData"), layer.imageData, layerPayloadFromJson);
    reader.optionalWith(QLatin1String("imageSize"), layer.imageSize, sizeFromJson);
    reader.optionalWith(QLatin1String("maskData"), layer.maskData, payloadFromJson);
    reader.optionalWith(QLatin1String("maskSize"), layer.maskSize, sizeFromJson);
    reader.required(QLatin1String("isMaskEnabled"), layer.isMaskEnabled);
    reader.required(QLatin1String("isMaskLinked"), layer.isMaskLinked);
    reader.required(QLatin1String("maskDensity"), layer.maskDensity);
    reader.required(QLatin1String("maskFeather"), layer.maskFeather);
    reader.optional(QLatin1String("maskFeatherSamplingScale"), layer.maskFeatherSamplingScale);
    reader.optionalWith(QLatin1String("postFilterCutoutMaskData"), layer.postFilterCutoutMaskData, payloadFromJson);
    reader.optionalWith(QLatin1String("postFilterCutoutMaskSize"), layer.postFilterCutoutMaskSize, sizeFromJson);
    // The field is a shared holder and not a std::optional, so the content is decoded into a local
    // optional and moved over. With the key absent the local stays empty, and so does the field.
    std::optional<ImageEditorProjectShapeContent> vectorMask;
    reader.optionalWith(QLatin1String("vectorMask"), vectorMask, fromJson<ImageEditorProjectShapeContent>);
    layer.vectorMask = std::move(vectorMask);
    reader.required(QLatin1String("isVectorMaskEnabled"), layer.isVectorMaskEnabled);
    reader.optional(QLatin1String("isVectorMaskInverted"), layer.isVectorMaskInverted);
    reader.requiredWith(QLatin1String("linkedLayerIDs"), layer.linkedLayerIDs, idSetFromJson);
    reader.requiredWith(QLatin1String("frame"), layer.frame, rectFromJson);
    reader.required(QLatin1String("isVisible"), layer.isVisible);
    reader.required(QLatin1String("opacity"), layer.opacity);
    reader.required(QLatin1String("fillOpacity"), layer.fillOpacity);
    reader.optional(QLatin1String("blendIfSourceBlack"), layer.blendIfSourceBlack);
    reader.optional(QLatin1String("blendIfSourceWhite"), layer.blendIfSourceWhite);
    reader.optional(QLatin1String("blendIfUnderlyingBlack"), layer.blendIfUnderlyingBlack);
    reader.optional(QLatin1String("blendIfUnderlyingWhite"), layer.blendIfUnderlyingWhite);
    reader.required(QLatin1String("blendMode"), layer.blendMode);
    reader.required(QLatin1String("isLocked"), layer.isLocked);
    reader.required(QLatin1String("locksPixels"), layer.locksPixels);
    reader.required(QLatin1String("locksPosition"), layer.locksPosition);
    reader.required(QLatin1String("locksTransparentPixels"), layer.locksTransparentPixels);
    // Decoded into a local because the value has to be complete before it can be compared with the
    // default.
    ImageEditorProjectLayerStyle style;
    reader.requiredWith(QLatin1String("style"), style, fromJson<ImageEditorProjectLayerStyle>);
    // In a file of 200 layers that all have the default style, 200 styles are decoded, but the
    // records end up sharing one section. The comparison is with the record that make builds, not
    // with an empty ImageEditorProjectLayerStyle.
    layer.style = decltype(layer.style)::sharedIfEqual(std::move(style), defaultProjectLayerStyle());
    ImageEditorProjectLayerKind kind;
    reader.requiredWith(QLatin1String("kind"), kind, fromJson<ImageEditorProjectLayerKind>);
    // Here the plain default is the common value, so no separate instance is needed to compare
    // with. decltype takes the section type from the field, so the call follows if the field's
    // type changes.
    layer.kind = decltype(layer.kind)::sharedUnlessDefault(std::move(kind));
    reader.requiredWith(QLatin1String("smartFilters"), layer.smartFilters, smartFilters);
    // Most layers' settings are the defaults: those are held as nothing.
    // Read from text, no zero has a sign, so being equal is being the same.
    ImageEditorAdjustmentSettings adjustmentSettings;
    reader.requiredWith(QLatin1String("adjustmentSettings"), adjustmentSettings,
                        fromJson<ImageEditorAdjustmentSettings>);
    layer.adjustmentSettings = decltype(layer.adjustmentSettings)::sharedUnlessDefault(std::move(adjustmentSettings));
    ImageEditorFilterSettings filterSettings;
    reader.requiredWith(QLatin1String("filterSettings"), filterSettings, fromJson<ImageEditorFilterSettings>);
    layer.filterSettings = decltype(layer.filterSettings)::sharedUnlessDefault(std::move(filterSettings));
    reader.optionalWith(QLatin1String("groupID"), layer.groupID, idFromJson);
    reader.required(QLatin1String("isGroupExpanded"), layer.isGroupExpanded);
    reader.optionalWith(QLatin1String("stackLayout"), layer.stackLayout, fromJson<ImageEditorStackLayout>);
    reader.optionalWith(QLatin1String("stackChildLayout"), layer.stackChildLayout,
                        fromJson<ImageEditorStackChildLayout>);
    reader.optional(QLatin1String("isStackLayoutExcluded"), layer.isStackLayoutExcluded);
    reader.optional(QLatin1String("isStackLayoutBackground"), layer.isStackLayoutBackground);
    reader.required(QLatin1String("isClippingMask"), layer.isClippingMask);
    reader.optional(QLatin1String("labelColor"), layer.labelColor);
    reader.optionalWith(QLatin1String("niltComponentInstance"), layer.niltComponentInstance,
                        fromJson<NiltComponentInstance>);
    reader.optional(QLatin1String("isNiltThemeOverride"), layer.isNiltThemeOverride);
    // Fills a plain vector: an absent key leaves it empty, and toJson turns that back into no key,
    // so loading and saving adds nothing.
    reader.optionalWith(QLatin1String("niltFigmaVariableBindings"), layer.niltFigmaVariableBindings, bindings);
    reader.optionalWith(QLatin1String("niltFigmaSizeConstraints"), layer.niltFigmaSizeConstraints,
                        fromJson<NiltFigmaSizeConstraints>);
    reader.optionalWith(QLatin1String("niltFigmaSizeConstraintDefaults"), layer.niltFigmaSizeConstraintDefaults,
                        fromJson<NiltFigmaSizeConstraints>);
    reader.optionalWith(QLatin1String("niltFigmaSourceID"), layer.niltFigmaSourceID, textFromJson);
    reader.optionalWith(QLatin1String("niltFigmaNodeType"), layer.niltFigmaNodeType, textFromJson);
    reader.optional(QLatin1String("niltFigmaComponentRole"), layer.niltFigmaComponentRole);
    reader.optionalWith(QLatin1String("niltFigmaComponentProperties"), layer.niltFigmaComponentProperties,
                        componentPropertiesFromJson);
    reader.optionalWith(QLatin1String("niltFigmaComponentPropertyDefaults"), layer.niltFigmaComponentPropertyDefaults,
                        componentPropertiesFromJson);
    reader.optionalWith(QLatin1String("niltFigmaImageFill"), layer.niltFigmaImageFill,
                        fromJson<NiltFigmaImageFillMetadata>);
    reader.optionalWith(QLatin1String("niltFigmaImageFillSourceImageData"), layer.niltFigmaImageFillSourceImageData,
                        payloadFromJson);
    reader.optional(QLatin1String("niltFigmaImageFillFiltersEnabled"), layer.niltFigmaImageFillFiltersEnabled);
    reader.optionalWith(QLatin1String("niltFigmaSourceURL"), layer.niltFigmaSourceURL, urlFromJson);
    // New reads belong above this check, since an error met after it would be lost.
    if (reader.hasError())
        return std::unexpected(*reader.error());
    return layer;
}

} // namespace nilt
