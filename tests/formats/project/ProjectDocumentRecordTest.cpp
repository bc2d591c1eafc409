/*
 * Tests how a project record is read from and written to JSON, without going through the editor's
 * document. Most tests start from one bare valid record, turn it into a JSON object, alter a key
 * or a field and check whether reading or encoding still succeeds. Between them they settle which
 * keys are required, how null and unknown keys are treated, which values make the whole record
 * fail, and that equal records give equal bytes. The last tests cover the payload of a
 * smart-object source and the wording of the errors.
 */
#include "document/project/ImageEditorProjectEncoding.h"
#include "formats/project/ImageEditorProjectDocument.h"
#include "formats/project/ImageEditorProjectDocumentError.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace nilt {
namespace {

ImageEditorProjectLayer layerNamed(const char* name)
{
    ImageEditorProjectLayer layer;
    layer.id = QUuid::createUuid();
    layer.name = QString::fromUtf8(name);
    layer.frame = QRectF(0, 0, 4, 3);
    // These bytes are no real PNG. The record carries payloads as plain bytes, so reading and
    // writing it does not need an image that can be decoded.
    layer.imageData = QByteArray("png bytes");
    return layer;
}

ImageEditorProjectDocument minimalDocument()
{
    // The optional fields stay unset, and so does the format version, which keeps the record's own
    // default. The layer gets a new identifier on each call, so two results are not equal.
    ImageEditorProjectDocument document;
    document.appVersion = QStringLiteral("1.0");
    document.sourceName = QStringLiteral("Poster");
    document.canvasSize = QSizeF(4, 3);
    document.layers = {layerNamed("Background")};
    document.historyTitles = {QStringLiteral("Open")};
    return document;
}

QJsonObject minimalObject() { return toJson(minimalDocument()); }

std::expected<ImageEditorProjectDocument, QString> read(const QJsonObject& object)
{
    return fromJson<ImageEditorProjectDocument>(QJsonValue(object));
}

TEST(ProjectDocumentRecord, onlyTheEightRequiredKeysAreWrittenForABareRecordAndReadBack)
{
    const QJsonObject object = minimalObject();
    QStringList keys = object.keys();
    keys.sort();
    // The bare record has no alpha channels and no selected layers, yet both keys appear: a
    // required list is written even when it is empty.
    EXPECT_EQ(keys, (QStringList{"alphaChannels", "appVersion", "canvasSize", "formatVersion", "historyTitles",
                                 "layers", "selectedLayerIDs", "sourceName"}));
    EXPECT_EQ(object.value(QStringLiteral("formatVersion")).toInteger(), 11);

    const auto document = read(object);
    ASSERT_TRUE(document.has_value()) << document.error().toStdString();
    EXPECT_EQ(document->sourceName, QStringLiteral("Poster"));
    EXPECT_EQ(document->canvasSize, QSizeF(4, 3));
    EXPECT_EQ(document->layers.size(), 1u);
    // This asks whether a field is present, not what it holds. A reader that filled in false for
    // `colorSamplerIgnoresAdjustmentLayers`, for example, would fail here, because an optional
    // holding false still counts as set.
    EXPECT_FALSE(document->smartObjectSources || document->selectedLayerID || document->selection
                 || document->savedSelection || document->layerComps || document->selectedLayerCompID
                 || document->savedPaths || document->selectedSavedPathID || document->guides || document->slices
                 || document->hotspots || document->areExtrasVisible || document->areGuidesVisible
                 || document->areGuidesLocked || document->areRulersVisible || document->isGuideSnappingEnabled
                 || document->areSelectionEdgesVisible || document->areTransformControlsVisible
                 || document->isGridVisible || document->isGridSnappingEnabled || document->gridSpacing
                 || document->designCanvasMetadata || document->niltComponentTheme
                 || document->niltLocalThemeTokenSnapshot || document->globalLightAngle || document->colorSamplerPoints
                 || document->colorSamplerReadoutMode || document->colorSamplerSampleSize
                 || document->colorSamplerSource || document->colorSamplerIgnoresAdjustmentLayers);
}

TEST(ProjectDocumentRecord, eachRequiredKeyIsRequired)
{
    for (const char* key : {"formatVersion", "appVersion", "sourceName", "canvasSize", "layers", "selectedLayerIDs",
                            "alphaChannels", "historyTitles"}) {
        // A new object for each key keeps the others intact, so the failure can only come from the
        // key under test.
        QJsonObject object = minimalObject();
        object.remove(QLatin1String(key));
        EXPECT_FALSE(read(object).has_value()) << key;
        // Null counts as absent, so for a required key it has to fail just as the removed key did.
        object.insert(QLatin1String(key), QJsonValue::Null);
        EXPECT_FALSE(read(object).has_value()) << key << " null";
    }
}

TEST(ProjectDocumentRecord, nullReadsAsAbsentAndUnknownKeysAreSkipped)
{
    QJsonObject object = minimalObject();
    for (const char* key : {"guides", "selection", "gridSpacing", "niltComponentTheme", "colorSamplerPoints"})
        object.insert(QLatin1String(key), QJsonValue::Null);
    // The unknown key holds an object, not a plain value, so skipping it means skipping nested
    // content as well.
    object.insert(QStringLiteral("someFutureKey"), QJsonObject{{QStringLiteral("x"), 1}});
    const auto document = read(object);
    ASSERT_TRUE(document.has_value()) << document.error().toStdString();
    EXPECT_FALSE(document->guides || document->selection || document->gridSpacing || document->niltComponentTheme
                 || document->colorSamplerPoints);
}

TEST(ProjectDocumentRecord, anyWholeFormatVersionIsAccepted)
{
    // Versions below and above the 11 written today are read and kept as they are: a record marked
    // 400 comes back as 400, not as 11. Code that depends on the version has to look at the number
    // itself.
    for (const qint64 version : {qint64(0), qint64(2), qint64(11), qint64(12), qint64(400)}) {
        QJsonObject object = minimalObject();
        object.insert(QStringLiteral("formatVersion"), version);
        const auto document = read(object);
        ASSERT_TRUE(document.has_value()) << version;
        EXPECT_EQ(document->formatVersion, version);
    }
    QJsonObject object = minimalObject();
    // The number written as a string is refused, not converted.
    object.insert(QStringLiteral("formatVersion"), QStringLiteral("11"));
    EXPECT_FALSE(read(object).has_value());
}

// Values of the wrong form fail the whole record, as do canvases that no
// bitmap could be made for; nothing is clamped here.
TEST(ProjectDocumentRecord, malformedValuesFailTheWholeRecord)
{
    struct Case {
        const char* key;
        QJsonValue value;
    };
    // Some entries fail for a reason that is easy to miss. The 40000 x 10 canvas has only 400,000
    // pixels but one side that is too long, while 20000 x 20000 comes to 400 million pixels. The
    // identifier in braces is well formed for QUuid, yet the record accepts only the bare form.
    // `threeByThree` is the name of the C++ enumerator, not the stored text. The payload `abc` has
    // three characters, which is not a full Base64 group of four.
    const Case cases[] = {
        {"canvasSize", QJsonArray{0, 5}},
        {"canvasSize", QJsonArray{-4, 5}},
        {"canvasSize", QJsonArray{40000, 10}},
        {"canvasSize", QJsonArray{20000, 20000}},
        {"canvasSize", QJsonArray{1e308, 1}},
        {"canvasSize", QJsonArray{4}},
        {"selectedLayerIDs", QJsonArray{QStringLiteral("not-an-id")}},
        {"selectedLayerID", QStringLiteral("{6F9619FF-8B86-D011-B42D-00C04FC964FF}")},
        {"colorSamplerSampleSize", QStringLiteral("threeByThree")},
        {"niltComponentTheme", QStringLiteral("neon")},
        {"areExtrasVisible", 1},
        {"gridSpacing", QStringLiteral("32")},
        {"historyTitles", QJsonArray{QStringLiteral("Open"), 3}},
        {"layers", QJsonArray{QJsonObject{}}},
        {"smartObjectSources",
         QJsonArray{QJsonObject{{QStringLiteral("sourceID"), QUuid::createUuid().toString(QUuid::WithoutBraces)}}}},
        {"smartObjectSources",
         QJsonArray{QJsonObject{{QStringLiteral("sourceID"), QUuid::createUuid().toString(QUuid::WithoutBraces)},
                                {QStringLiteral("imageData"), QStringLiteral("abc")}}}},
    };
    for (const Case& c : cases) {
        // Only one key is replaced in an otherwise valid object, so the refusal is due to that
        // value.
        QJsonObject object = minimalObject();
        object.insert(QLatin1String(c.key), c.value);
        EXPECT_FALSE(read(object).has_value()) << c.key;
    }

    QJsonObject small = minimalObject();
    // The counterpart to the refused canvases: a side shorter than one pixel is accepted as long
    // as it is positive, and 16384 is still within the limit.
    small.insert(QStringLiteral("canvasSize"), QJsonArray{0.5, 16384});
    EXPECT_TRUE(read(small).has_value());
}

TEST(ProjectDocumentRecord, optionalListsAreWrittenExactlyWhenPresent)
{
    ImageEditorProjectDocument document = minimalDocument();
    // An empty list is not the same as no list. It is written as `[]`, while an unset one leaves
    // no key, so the difference survives saving.
    document.guides = std::vector<ImageEditorGuide>{};
    document.slices = std::vector<ImageEditorSlice>{};
    document.colorSamplerPoints.reset();
    const QJsonObject object = toJson(document);
    // A missing key would give an undefined value, which is not equal to an empty array, so this
    // also proves that the key was written.
    EXPECT_EQ(object.value(QStringLiteral("guides")), QJsonArray{});
    EXPECT_EQ(object.value(QStringLiteral("slices")), QJsonArray{});
    EXPECT_FALSE(object.contains(QStringLiteral("colorSamplerPoints")));
    EXPECT_FALSE(object.contains(QStringLiteral("smartObjectSources")));
    EXPECT_FALSE(object.contains(QStringLiteral("hotspots")));
}

// Identifiers are upper case, sets come out in one order whatever order they
// were read in, and the key order of a file does not reach the bytes.
TEST(ProjectDocumentRecord, equalRecordsEncodeToEqualBytes)
{
    ImageEditorProjectDocument document = minimalDocument();
    document.layers.push_back(layerNamed("Top"));
    for (const ImageEditorProjectLayer& layer : document.layers)
        document.selectedLayerIDs.insert(layer.id);
    document.selectedLayerID = document.layers.back().id;
    const auto bytes = document.encodedData();
    ASSERT_TRUE(bytes.has_value());
    // QUuid prints lower case by itself, so finding the upper-case form and not the lower-case one
    // shows that the encoder changes the case wherever this identifier is written.
    EXPECT_TRUE(bytes->contains(document.layers.back().id.toString(QUuid::WithoutBraces).toUpper().toLatin1()));
    EXPECT_FALSE(bytes->contains(document.layers.back().id.toString(QUuid::WithoutBraces).toLower().toLatin1()));

    // The same record as another writer might list it: keys reversed, the
    // identifier set in the other order, identifiers in lower case.
    QByteArray shuffled = "{";
    // The text is put together by hand because QJsonObject keeps its keys sorted and could not
    // hold them in reverse order.
    const QJsonObject object = toJson(document);
    QStringList keys = object.keys();
    std::reverse(keys.begin(), keys.end());
    for (const QString& key : keys) {
        QJsonValue value = object.value(key);
        if (key == QLatin1String("selectedLayerIDs")) {
            QJsonArray reversed;
            // Prepending turns the order round, so two identifiers A, B are listed as b, a.
            for (const QJsonValue& id : value.toArray())
                reversed.prepend(id.toString().toLower());
            value = reversed;
        }
        const auto encodedValue =
            ImageEditorProjectEncoding::encode(QJsonArray{value}, ImageEditorProjectEncoding::Layout::compact);
        ASSERT_TRUE(encodedValue.has_value());
        // The text is one character long while it holds only the opening brace, so the first
        // member gets no comma before it.
        if (shuffled.size() > 1)
            shuffled += ',';
        // The value was encoded inside an array, so its first and last characters are brackets
        // that have to go: from `[true]`, six characters, the middle four give `true`.
        shuffled += '"' + key.toUtf8() + "\":" + encodedValue->mid(1, encodedValue->size() - 2);
    }
    shuffled += '}';
    const auto reread = ImageEditorProjectDocument::decoded(shuffled);
    ASSERT_TRUE(reread.has_value()) << reread.error().toStdString();
    // If encoding fails, the empty array put in its place cannot equal the bytes written before,
    // so the failure is not hidden.
    EXPECT_EQ(reread->encodedData().value_or(QByteArray()), *bytes);
}

TEST(ProjectDocumentRecord, aNonFiniteNumberFailsTheEncoding)
{
    ImageEditorProjectDocument document = minimalDocument();
    document.gridSpacing = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(document.encodedData().has_value());

    // Starting again from a bare record removes the NaN, so the second error can come only from
    // the layer.
    document = minimalDocument();
    document.layers.front().opacity = std::numeric_limits<double>::infinity();
    const auto bytes = document.encodedData();
    ASSERT_FALSE(bytes.has_value());
    // The error begins with the path of the offending value, which lets a reader of the message
    // find the layer and the field.
    EXPECT_TRUE(bytes.error().startsWith(QStringLiteral("layers[0].opacity"))) << bytes.error().toStdString();
}

TEST(ProjectDocumentRecord, smartObjectSourcesRoundTripTheirPayload)
{
    // The length is given because the payload contains a zero byte. Without it the text would end
    // there, and only eight of the ten bytes would be kept.
    ImageEditorProjectSmartObjectSource source{QUuid::createUuid(), QByteArray("\x89PNG\r\n\x1a\n\0\1", 10)};
    const QJsonObject object = toJson(source);
    // Ten bytes make three full groups of three and one byte over, hence four groups of four
    // characters, the last padded with two equals signs.
    EXPECT_EQ(object.value(QStringLiteral("imageData")).toString(), QStringLiteral("iVBORw0KGgoAAQ=="));
    const auto back = fromJson<ImageEditorProjectSmartObjectSource>(QJsonValue(object));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, source);
}

TEST(ProjectDocumentError, descriptionsAreTheLocalisedTexts)
{
    // The texts are compared in full, including the curly quotation marks round the layer's name,
    // so a change of wording has to be made here too.
    EXPECT_EQ(ImageEditorProjectDocumentError::emptyDocument().errorDescription(),
              QStringLiteral("The project contains no layers."));
    EXPECT_EQ(ImageEditorProjectDocumentError::imageEncodingFailed(QStringLiteral("Sky")).errorDescription(),
              QStringLiteral("The image of the layer “Sky” could not be saved."));
    EXPECT_EQ(ImageEditorProjectDocumentError::imageDecodingFailed(QStringLiteral("Sea")).errorDescription(),
              QStringLiteral("The image of the layer “Sea” could not be read."));
}

} // namespace
} // namespace nilt
