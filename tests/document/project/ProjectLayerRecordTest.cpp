/*
 * Checks how a project layer is turned into a JSON object by toJson and read back by fromJson,
 * which returns either a layer or an error text. Two builders supply the input: one layer with no
 * optional field set, and one that extends it until every optional field is set. The tests then
 * work on the JSON itself, removing, nulling or replacing single keys and decoding the result, so
 * a failure points at one key. Key counts tie the builders, the list of required keys and the
 * expected record sizes together, so a new layer field means updating all of them.
 */
#include "formats/project/ImageEditorProjectLayer.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace nilt {
namespace {

// Sets no optional field, so the JSON made from this layer holds just the required keys. The
// multiply blend mode and the frame are distinct values that the first test looks for after
// encoding and decoding. The id is random on each call, so two results of this function never
// compare equal as JSON.
ImageEditorProjectLayer requiredOnlyLayer()
{
    ImageEditorProjectLayer layer;
    layer.id = QUuid::createUuid();
    layer.name = QStringLiteral("Layer 1");
    layer.frame = QRectF(10, 20, 300, 200);
    layer.blendMode = ImageEditorBlendMode::multiply;
    return layer;
}

ImageEditorProjectLayer everyFieldLayer()
{
    // Starting from the required-only layer keeps the two builders in step: whatever is assigned
    // below either adds an optional key or, as with linkedLayerIDs, kind and smartFilters, fills a
    // key that is written anyway.
    ImageEditorProjectLayer layer = requiredOnlyLayer();
    layer.imageData = QByteArray("image bytes");
    layer.maskData = QByteArray("mask bytes");
    layer.maskFeatherSamplingScale = 2;
    layer.postFilterCutoutMaskData = QByteArray("cutout");
    layer.vectorMask = ImageEditorProjectShapeContent{};
    layer.isVectorMaskInverted = true;
    layer.linkedLayerIDs = {QUuid::createUuid(), QUuid::createUuid()};
    layer.blendIfSourceBlack = 0.1;
    layer.blendIfSourceWhite = 0.9;
    layer.blendIfUnderlyingBlack = 0.2;
    layer.blendIfUnderlyingWhite = 0.8;
    layer.kind = ImageEditorProjectLayerKind::Group{};
    layer.smartFilters = {ImageEditorSmartFilter::make(QUuid::createUuid(), ImageEditorFilter::median, 0.5, {})};
    layer.groupID = QUuid::createUuid();
    layer.stackLayout = ImageEditorStackLayout{};
    layer.stackChildLayout = ImageEditorStackChildLayout{};
    layer.isStackLayoutExcluded = true;
    // False is set on purpose here and for niltFigmaImageFillFiltersEnabled below. A held false
    // must still be written, and the count of 54 keys in the round-trip test would drop if it were
    // treated as absent.
    layer.isStackLayoutBackground = false;
    layer.labelColor = ImageEditorLayerLabelColor::purple;
    layer.niltComponentInstance = NiltComponentInstance{};
    layer.isNiltThemeOverride = true;
    layer.niltFigmaVariableBindings = {{QStringLiteral("fill"), QStringLiteral("VariableID:1")}};
    layer.niltFigmaSizeConstraints = NiltFigmaSizeConstraints{};
    // Each of the two constraint sets gets a different member, minWidth here and maxHeight in the
    // defaults, so swapping the two keys on the way in or out changes the data.
    layer.niltFigmaSizeConstraints->minWidth = 10;
    layer.niltFigmaSizeConstraintDefaults = NiltFigmaSizeConstraints{};
    layer.niltFigmaSizeConstraintDefaults->maxHeight = 50;
    layer.niltFigmaSourceID = QStringLiteral("1:23");
    layer.niltFigmaNodeType = QStringLiteral("FRAME");
    layer.niltFigmaComponentRole = NiltFigmaComponentRole::instance;
    layer.niltFigmaComponentProperties = {
        {QStringLiteral("Label"), {QStringLiteral("TEXT"), QStringLiteral("OK"), {}}}};
    layer.niltFigmaComponentPropertyDefaults = {
        {QStringLiteral("Label"), {QStringLiteral("TEXT"), QStringLiteral("Cancel"), {}}}};
    layer.niltFigmaImageFill = NiltFigmaImageFillMetadata{};
    layer.niltFigmaImageFillSourceImageData = QByteArray("source");
    layer.niltFigmaImageFillFiltersEnabled = false;
    layer.niltFigmaSourceURL = QUrl(QStringLiteral("https://www.figma.com/design/abc/File?node-id=1-23"));
    return layer;
}

// These 24 keys are written even for an otherwise empty layer, and decoding fails if one is
// missing or null. Empty linkedLayerIDs and smartFilters belong here too, unlike the Figma lists,
// which are left out when empty.
constexpr const char* requiredKeys[] = {"id",
                                        "name",
                                        "isMaskEnabled",
                                        "isMaskLinked",
                                        "maskDensity",
                                        "maskFeather",
                                        "isVectorMaskEnabled",
                                        "linkedLayerIDs",
                                        "frame",
                                        "isVisible",
                                        "opacity",
                                        "fillOpacity",
                                        "blendMode",
                                        "isLocked",
                                        "locksPixels",
                                        "locksPosition",
                                        "locksTransparentPixels",
                                        "style",
                                        "kind",
                                        "smartFilters",
                                        "adjustmentSettings",
                                        "filterSettings",
                                        "isGroupExpanded",
                                        "isClippingMask"};

TEST(ProjectLayerRecord, RequiredKeysAloneDecodeWithEveryOptionalAbsent)
{
    const QJsonObject json = toJson(requiredOnlyLayer());
    // The equal count together with the containment loop proves the key set is exact: 24 keys in
    // total and all 24 listed ones present leaves no room for an unexpected optional key.
    EXPECT_EQ(json.size(), qsizetype(std::size(requiredKeys)));
    for (const char* key : requiredKeys)
        EXPECT_TRUE(json.contains(QLatin1String(key))) << key;
    // A rectangle is stored as two pairs, origin then size, so QRectF(10, 20, 300, 200) becomes
    // [[10, 20], [300, 200]]. The flat form with four numbers is among the values that must be
    // refused further down.
    EXPECT_EQ(json.value(u"frame").toArray(), (QJsonArray{QJsonArray{10, 20}, QJsonArray{300, 200}}));

    const auto layer = fromJson<ImageEditorProjectLayer>(json);
    ASSERT_TRUE(layer.has_value()) << layer.error().toStdString();
    // These checks ask whether a value is held, not what it is. An absent key has to stay
    // distinguishable from a stored false or zero, or saving again would add keys the record did
    // not have.
    EXPECT_FALSE(layer->imageData || layer->maskData || layer->postFilterCutoutMaskData || layer->vectorMask);
    EXPECT_FALSE(layer->maskFeatherSamplingScale || layer->isVectorMaskInverted || layer->groupID);
    EXPECT_FALSE(layer->blendIfSourceBlack || layer->blendIfSourceWhite || layer->blendIfUnderlyingBlack
                 || layer->blendIfUnderlyingWhite);
    EXPECT_FALSE(layer->stackLayout || layer->stackChildLayout || layer->isStackLayoutExcluded
                 || layer->isStackLayoutBackground || layer->labelColor);
    EXPECT_FALSE(layer->niltComponentInstance || layer->isNiltThemeOverride || layer->niltFigmaSizeConstraints
                 || layer->niltFigmaSourceID || layer->niltFigmaImageFill || layer->niltFigmaImageFillFiltersEnabled
                 || layer->niltFigmaSourceURL);
    EXPECT_TRUE(layer->niltFigmaVariableBindings.empty());
    EXPECT_TRUE(layer->niltFigmaComponentProperties.empty());
    EXPECT_TRUE(layer->niltFigmaComponentPropertyDefaults.empty());
    EXPECT_EQ(layer->blendMode, ImageEditorBlendMode::multiply);

    // Each round starts from a fresh copy of the good record, so exactly one key is wrong at a
    // time. The key is first removed and then put back as null, because both forms must fail for a
    // required key.
    for (const char* key : requiredKeys) {
        QJsonObject broken = json;
        broken.remove(QLatin1String(key));
        EXPECT_FALSE(fromJson<ImageEditorProjectLayer>(broken).has_value()) << key;
        broken.insert(QLatin1String(key), QJsonValue::Null);
        EXPECT_FALSE(fromJson<ImageEditorProjectLayer>(broken).has_value()) << key << " null";
    }
}

TEST(ProjectLayerRecord, EveryFieldRoundTrips)
{
    const QJsonObject json = toJson(everyFieldLayer());
    // 24 required keys plus the 30 optional ones set by everyFieldLayer give 54. A field added to
    // the record but not to that builder would go untested, so extend both and raise this number.
    EXPECT_EQ(json.size(), 54);
    EXPECT_EQ(json.value(u"imageData").toString(), QLatin1String(QByteArray("image bytes").toBase64()));
    EXPECT_EQ(json.value(u"labelColor").toString(), u"purple");
    EXPECT_EQ(json.value(u"niltFigmaComponentRole").toString(), u"INSTANCE");
    const auto back = fromJson<ImageEditorProjectLayer>(json);
    ASSERT_TRUE(back.has_value()) << back.error().toStdString();
    // Comparing the re-encoded JSON with the first covers every written field at once, and needs
    // no equality operator on the layer type.
    EXPECT_EQ(toJson(*back), json);
}

TEST(ProjectLayerRecord, OptionalNullsUnknownKeysAndSets)
{
    QJsonObject json = toJson(requiredOnlyLayer());
    // For these optional keys null means the same as a missing key, in contrast to the required
    // keys, where null fails the record.
    for (const char* key : {"imageData", "groupID", "labelColor", "niltFigmaSourceURL", "niltFigmaVariableBindings",
                            "blendIfSourceWhite", "vectorMask"})
        json.insert(QLatin1String(key), QJsonValue::Null);
    json.insert(u"someFutureKey", QJsonObject{{"x", 1}});
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // The same id appears three times, once in upper case. Parsing ignores letter case and the
    // result is a set, so the three entries collapse into one linked layer.
    json.insert(u"linkedLayerIDs", QJsonArray{id, id.toUpper(), id});
    const auto layer = fromJson<ImageEditorProjectLayer>(json);
    ASSERT_TRUE(layer.has_value()) << layer.error().toStdString();
    EXPECT_FALSE(layer->imageData || layer->groupID || layer->labelColor || layer->niltFigmaSourceURL
                 || layer->blendIfSourceWhite || layer->vectorMask);
    EXPECT_EQ(layer->linkedLayerIDs, (std::set<QUuid>{QUuid::fromString(id)}));
    // An unknown key does not fail the read, but it is not carried along either: it is gone once
    // the layer is written again.
    EXPECT_FALSE(toJson(*layer).contains(u"someFutureKey"));

    // Malformed values fail the whole record.
    const std::pair<const char*, QJsonValue> bad[] = {
        {"id", QStringLiteral("{") + id + QStringLiteral("}")},
        {"groupID", QStringLiteral("not-a-uuid")},
        {"linkedLayerIDs", QJsonArray{id, 5}},
        {"imageData", QStringLiteral("@@@@")},
        {"maskData", 12},
        {"labelColor", QStringLiteral("Purple")},
        {"blendMode", QStringLiteral("Multiply")},
        {"niltFigmaComponentRole", QStringLiteral("instance")},
        {"niltFigmaSourceURL", QStringLiteral("")},
        {"frame", QJsonArray{10, 20, 300, 200}},
        {"isVectorMaskInverted", 1},
        {"smartFilters", QJsonObject{}},
    };
    // Several of these keys are optional, yet a present value of the wrong form still fails
    // instead of counting as absent. Case names must match exactly: "Purple" is refused where
    // "purple" is valid, and the component role is stored as "INSTANCE", so "instance" is refused.
    // An id in braces fails as well, since ids are stored without them.
    for (const auto& [key, value] : bad) {
        QJsonObject broken = toJson(requiredOnlyLayer());
        broken.insert(QLatin1String(key), value);
        EXPECT_FALSE(fromJson<ImageEditorProjectLayer>(broken).has_value()) << key;
    }
}

TEST(ProjectLayerRecord, EmptyFigmaListsAreNotWritten)
{
    ImageEditorProjectLayer layer = everyFieldLayer();
    layer.niltFigmaVariableBindings.clear();
    layer.niltFigmaComponentProperties.clear();
    layer.niltFigmaComponentPropertyDefaults.clear();
    const QJsonObject json = toJson(layer);
    EXPECT_FALSE(json.contains(u"niltFigmaVariableBindings"));
    EXPECT_FALSE(json.contains(u"niltFigmaComponentProperties"));
    EXPECT_FALSE(json.contains(u"niltFigmaComponentPropertyDefaults"));
    // The three lists cleared above each drop their key, so 54 becomes 51. Reading copes with that
    // because a missing list decodes as an empty one.
    EXPECT_EQ(json.size(), 51);
}

} // namespace
} // namespace nilt
