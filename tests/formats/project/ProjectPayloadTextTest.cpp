// Payloads go between their bytes and the JSON text directly, not through
// Base64 strings in the JSON values. Whatever that takes out of the general
// writer's and reader's hands must come out as it would have: the same
// bytes written, the same record read, and every file the general reader
// refuses refused with the same error.

#include "document/project/ImageEditorProjectEncoding.h"
#include "document/project/ImageEditorProjectRasterData.h"
#include "document/project/ProjectPayloadBase64.h"
#include "formats/project/ImageEditorProjectDocument.h"
#include "platform/L10n.h"
#include "support/SourcePaths.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace nilt {
namespace {

QByteArray randomBytes(qsizetype size, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = char(random.bounded(256));
    return bytes;
}

// The body of the JSON string the general writer gives a payload.
QByteArray escapedBase64(const QByteArray& bytes) { return bytes.toBase64().replace("/", "\\/"); }

// The check that writes nothing and the decodes into a buffer agree with
// decodeEscaped on `text`, and a buffer with room for the bytes is decoded
// into where it stands.
void expectTheReadersAgree(QByteArrayView text, const std::string& label)
{
    const std::optional<QByteArray> decoded = ProjectPayloadBase64::decodeEscaped(text);
    const std::optional<qsizetype> length = ProjectPayloadBase64::strictEscapedLength(text);
    EXPECT_EQ(length, decoded ? std::optional(decoded->size()) : std::nullopt) << label;
    QByteArray roomy(30000, '?');
    const char* const room = roomy.constData();
    EXPECT_EQ(ProjectPayloadBase64::decodeEscapedInto(text, roomy), decoded.has_value()) << label;
    if (decoded && roomy.size() == decoded->size()) {
        EXPECT_EQ(roomy, *decoded) << label;
        if (decoded->size() <= 30000) {
            EXPECT_EQ(roomy.constData(), room) << label << ": the buffer's room was not reused";
        }
    }
    if (length) {
        QByteArray small(2, '?');
        ASSERT_TRUE(ProjectPayloadBase64::decodeEscapedInto(text, small, *length)) << label;
        EXPECT_EQ(small, decoded.value_or(QByteArray())) << label << ", its length known";
    }
}

// The general reader: the file parsed into JSON values, the record read
// from those.
std::expected<ImageEditorProjectDocument, QString> readThroughValues(const QByteArray& file)
{
    const auto object = ImageEditorProjectEncoding::decodeObject(file);
    if (!object)
        return std::unexpected(object.error());
    return fromJson<ImageEditorProjectDocument>(QJsonValue(*object));
}

// The general writer: every payload as Base64 text in the JSON values.
QByteArray writtenThroughValues(const ImageEditorProjectDocument& document)
{
    return ImageEditorProjectEncoding::encode(toJson(document)).value();
}

// Reads `file` both ways and returns whether it read. A file the parser
// refuses is refused with the same parser error on the payload path, though
// the user is only told it is damaged.
bool expectReadAsThroughValues(const QByteArray& file, const std::string& label)
{
    if (const auto parsed = ImageEditorProjectEncoding::decodeObject(file); !parsed) {
        ImageEditorProjectEncoding::PayloadTable payloads;
        const auto direct =
            ImageEditorProjectEncoding::decodeObject(file, ImageEditorProjectRasterData::payloadKeys(), payloads);
        EXPECT_EQ(direct.has_value() ? std::string() : direct.error().toStdString(), parsed.error().toStdString())
            << label;
        const auto actual = ImageEditorProjectDocument::decoded(file);
        EXPECT_EQ(actual.has_value() ? QString() : actual.error(),
                  L10n::string(QStringLiteral("imageEditor.project.error.damaged")))
            << label;
        return false;
    }
    const auto expected = readThroughValues(file);
    const auto actual = ImageEditorProjectDocument::decoded(file);
    EXPECT_EQ(actual.has_value(), expected.has_value())
        << label << ": " << (expected ? actual.error() : expected.error()).toStdString();
    if (expected && actual) {
        EXPECT_EQ(writtenThroughValues(*actual), writtenThroughValues(*expected)) << label;
    } else if (!expected && !actual) {
        EXPECT_EQ(actual.error(), expected.error()) << label;
    }
    return expected.has_value();
}

ImageEditorProjectLayer layerWith(const char* name, std::optional<QByteArray> image,
                                  std::optional<QByteArray> mask = std::nullopt)
{
    ImageEditorProjectLayer layer;
    layer.id = QUuid::createUuid();
    layer.name = QString::fromUtf8(name);
    layer.frame = QRectF(0, 0, 4, 3);
    layer.imageData = std::move(image);
    layer.maskData = std::move(mask);
    return layer;
}

ImageEditorProjectDocument documentWith(std::vector<ImageEditorProjectLayer> layers)
{
    ImageEditorProjectDocument document;
    document.appVersion = QStringLiteral("1.0");
    document.sourceName = QStringLiteral("Poster/1");
    document.canvasSize = QSizeF(4, 3);
    document.layers = std::move(layers);
    document.historyTitles = {QStringLiteral("Open")};
    return document;
}

// A small file whose payloads hold slashes and padding of both lengths:
// the fixture that damage is done to below.
QByteArray smallFile()
{
    const QByteArray slashes(7, char(0xff));
    ImageEditorProjectDocument document =
        documentWith({layerWith("Back", randomBytes(10, 1) + slashes, QByteArray("\xfc\xf3\x3f", 3))});
    document.smartObjectSources = std::vector{ImageEditorProjectSmartObjectSource{QUuid::createUuid(), slashes}};
    return document.encodedData().value();
}

TEST(ProjectPayloadBase64, isTheGeneralBase64WithSlashesEscapedAtEveryLength)
{
    std::vector<QByteArray> inputs;
    for (qsizetype size = 0; size < 70; ++size) {
        inputs.push_back(randomBytes(size, quint32(size)));
        inputs.push_back(QByteArray(size, char(0xff))); // every sextet a slash
    }
    inputs.push_back(randomBytes(3001, 99));
    for (const QByteArray& bytes : inputs) {
        const QByteArray expected = escapedBase64(bytes);
        const std::string label = "size " + std::to_string(bytes.size()) + " " + bytes.left(4).toHex().toStdString();
        EXPECT_EQ(ProjectPayloadBase64::escapedLength(bytes), expected.size()) << label;

        // Whole and in pieces of a multiple of 3 bytes, as the writer's
        // threads write it.
        for (const qsizetype piece : {bytes.size() + 3, qsizetype(3), qsizetype(12)}) {
            QByteArray written(expected.size(), '?');
            char* out = written.data();
            for (qsizetype at = 0; at < bytes.size(); at += piece)
                out = ProjectPayloadBase64::writeEscaped(
                    QByteArrayView(bytes).sliced(at, std::min(piece, bytes.size() - at)), out);
            EXPECT_EQ(out - written.data(), expected.size()) << label;
            EXPECT_EQ(written, expected) << label << " in pieces of " << piece;
        }

        EXPECT_EQ(ProjectPayloadBase64::decodeEscaped(expected), bytes) << label;
        EXPECT_EQ(ProjectPayloadBase64::decodeEscaped(bytes.toBase64()), bytes) << label << ", slashes unescaped";
        expectTheReadersAgree(expected, label);
        expectTheReadersAgree(bytes.toBase64(), label + ", slashes unescaped");
    }
}

// Long texts go through the reader's wide steps and its gathering of
// unescaped characters a few kilobytes at a time: runs of escapes (bytes
// 0xff are all slashes) land on every offset of a step and across the
// gathering's ends, and one stray character anywhere still refuses the text.
TEST(ProjectPayloadBase64, longTextsReadAsShortOnesAndAStrayCharacterAnywhereRefusesThem)
{
    for (const qsizetype size : {qsizetype(20000), qsizetype(20001), qsizetype(20002)}) {
        QByteArray bytes = randomBytes(size, quint32(size));
        for (qsizetype at = 5000; at < 8000; at += 97)
            bytes.replace(at, at % 13, QByteArray(at % 13, char(0xff)));
        bytes.replace(12000, 400, QByteArray(400, char(0xff)));
        const QByteArray text = escapedBase64(bytes);
        ASSERT_EQ(ProjectPayloadBase64::decodeEscaped(text), bytes) << size;
        ASSERT_EQ(ProjectPayloadBase64::decodeEscaped(bytes.toBase64()), bytes) << size << ", slashes unescaped";
        expectTheReadersAgree(text, std::to_string(size));
        // Cut short, it is no longer whole quads.
        for (const qsizetype cut : {1, 2, 3, 5})
            expectTheReadersAgree(text.chopped(cut), std::to_string(size) + " cut by " + std::to_string(cut));

        for (qsizetype at = 0; at < text.size(); at += at < 256 || text.size() - at < 256 ? 1 : 61) {
            for (const char stray : {'!', '=', '\\', '\x80'}) {
                if (stray == '\\' && at + 1 < text.size() && text[at + 1] == '/')
                    continue; // that spells an escape
                if (text[at] == stray || (stray == '=' && text.size() - at <= 2))
                    continue;
                QByteArray damaged = text;
                damaged[at] = stray;
                EXPECT_FALSE(ProjectPayloadBase64::decodeEscaped(damaged)) << size << " at " << at << " " << stray;
                EXPECT_FALSE(ProjectPayloadBase64::strictEscapedLength(damaged))
                    << size << " at " << at << " " << stray;
            }
        }
    }
}

TEST(ProjectPayloadBase64, decodesOnlyStrictBase64WithSlashEscapes)
{
    struct Case {
        const char* body;
        bool decoded;
    };
    const Case cases[] = {
        {"", true},
        {"QUJD", true},
        {"QUI=", true},
        {"QQ==", true},
        {"QR==", true}, // bits below the last byte are dropped, as the general reader drops them
        {"\\/\\/8=", true},
        {"QQ", false},
        {"Q", false},
        {"QUJ", false},
        {"QUJDQ", false},
        {"QQ=", false},
        {"QUJ\\/Q", false},
        {"QUJDRA", false},
        {"Q===", false},
        {"====", false},
        {"QQ=A", false},
        {"QQ==QQ==", false},
        {"QU=I", false},
        {"QUJD\\", false},
        {"QUJ\\/\\", false},
        {"QQ=\\/", false},
        // Valid JSON, but only the general reader reads these escapes.
        {"\\u0051UJD", false},
        {"QUJD\\n", false},
        {"QU I=", false},
        {"QU\xc3\xa9=", false},
        {"QU\x01I", false},
    };
    for (const Case& c : cases) {
        const auto decoded =
            ProjectPayloadBase64::decodeEscaped(QByteArrayView(c.body, qsizetype(std::strlen(c.body))));
        EXPECT_EQ(decoded.has_value(), c.decoded) << c.body;
        expectTheReadersAgree(QByteArrayView(c.body, qsizetype(std::strlen(c.body))), c.body);
        if (decoded && c.decoded) {
            EXPECT_EQ(*decoded, QByteArray::fromBase64(QByteArray(c.body).replace("\\/", "/"))) << c.body;
        }
    }
}

TEST(ProjectPayloadText, documentsAreWrittenAsThroughBase64Values)
{
    // One payload longer than the pieces the writer splits payloads into.
    QByteArray slashes(300, char(0xff));
    ImageEditorProjectDocument document = documentWith(
        {layerWith("Empty", QByteArray()), layerWith("One", QByteArray("\xff", 1), slashes),
         layerWith("Large", randomBytes((qsizetype(3) << 20) * 2 + 7, 5)), layerWith("None", std::nullopt)});
    document.smartObjectSources = std::vector{ImageEditorProjectSmartObjectSource{QUuid::createUuid(), slashes}};

    const auto bytes = document.encodedData();
    ASSERT_TRUE(bytes.has_value()) << bytes.error().toStdString();
    EXPECT_EQ(*bytes, writtenThroughValues(document));
    EXPECT_EQ(ImageEditorProjectEncoding::PayloadTable::current(), nullptr);

    const auto read = ImageEditorProjectDocument::decoded(*bytes);
    ASSERT_TRUE(read.has_value()) << read.error().toStdString();
    EXPECT_EQ(read->layers[2].imageData, document.layers[2].imageData);
    EXPECT_EQ(read->encodedData().value(), *bytes);
    EXPECT_EQ(ImageEditorProjectEncoding::PayloadTable::current(), nullptr);
}

// Every way a payload may be spelled or misspelled in a file, and files
// the general reader refuses around and inside payloads.
TEST(ProjectPayloadText, filesAreReadAsThroughBase64Values)
{
    QFile golden(test::fixturePath(QStringLiteral("project/golden.niltproject")));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_TRUE(expectReadAsThroughValues(golden.readAll(), "golden"));

    const QByteArray file = smallFile();
    const QByteArray back = escapedBase64(randomBytes(10, 1) + QByteArray(7, char(0xff)));
    ASSERT_TRUE(file.contains(back));
    const auto withBack = [&](const QByteArray& body) { return QByteArray(file).replace(back, body); };
    const auto withImageValue = [&](const QByteArray& value) {
        return QByteArray(file).replace('"' + back + '"', value);
    };
    // A stand-in of a table that is gone, spelled as JSON text.
    const QByteArray foreignStandIn = [] {
        ImageEditorProjectEncoding::PayloadTable other;
        return "\\u0001" + other.standIn(QByteArray("A")).sliced(1).toLatin1();
    }();

    const std::pair<const char*, QByteArray> cases[] = {
        {"as written", file},
        {"slashes unescaped", QByteArray(file).replace("\\/", "/")},
        {"letters escaped", withBack(QByteArray(back).replace("A", "\\u0041"))},
        {"key escaped", QByteArray(file).replace("\"imageData\"", "\"image\\u0044ata\"")},
        {"white space around the colon", QByteArray(file).replace("\"maskData\" : ", "\"maskData\"\n\t :\r\n ")},
        {"payload key repeated", QByteArray(file).replace("\"isVisible\"", "\"imageData\" : \"QQ==\",\n\"isVisible\"")},
        {"payload key at the top level",
         QByteArray(file).replace("\"sourceName\"", "\"maskData\" : \"QQ==\", \"sourceName\"")},
        {"payload key as a value", QByteArray(file).replace("\"Top\"", "\"imageData\"")},
        {"null", withImageValue("null")},
        {"number", withImageValue("12")},
        {"array", withImageValue("[\"QQ==\"]")},
        {"object", withImageValue("{\"imageData\":\"QQ==\"}")},
        {"length not whole quads", withBack(back.chopped(1))},
        {"padding inside", withBack("QQ==" + back)},
        {"not Latin-1", withBack(QByteArray(back).replace("A", "\\u0100"))},
        {"stand-in of another table", withBack(foreignStandIn)},
        {"stand-in form", withBack("\\u00011234abcd:0")},
        {"raw control character", withBack(back + "\x01")},
        {"bad escape", withBack(back + "\\x")},
        {"bad unicode escape", withBack(back + "\\u00g1")},
        {"escaped quote", withBack(back + "\\\"")},
        {"unterminated at the end", file.left(file.indexOf(back) + back.size() / 2)},
        {"trailing garbage", file + "x"},
        {"a second object", file + "{}"},
        {"top-level array", "[" + file + "]"},
    };
    for (const auto& [label, bytes] : cases)
        expectReadAsThroughValues(bytes, label);
    EXPECT_TRUE(expectReadAsThroughValues(file, "as written"));
}

// The object a text parses to, each payload value replaced by what the
// record reader makes of it: its bytes or its error.
std::expected<QJsonValue, QString> readObject(const QByteArray& text, bool takingPayloadsOut)
{
    const std::function<QJsonValue(const QJsonValue&)> resolved = [&resolved](const QJsonValue& value) -> QJsonValue {
        if (value.isArray()) {
            QJsonArray array;
            for (const QJsonValue& element : value.toArray())
                array.append(resolved(element));
            return array;
        }
        if (!value.isObject())
            return value;
        QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            const QByteArray key = it.key().toLatin1();
            if (std::ranges::find(ImageEditorProjectRasterData::payloadKeys(), QLatin1String(key))
                == ImageEditorProjectRasterData::payloadKeys().end()) {
                *it = resolved(*it);
                continue;
            }
            const auto payload = ImageEditorProjectRasterData::payloadFromJson(*it);
            *it = payload ? QStringLiteral("bytes ") + QString::fromLatin1(payload->toHex()) : payload.error();
        }
        return object;
    };
    ImageEditorProjectEncoding::PayloadTable payloads;
    const auto object =
        takingPayloadsOut
            ? ImageEditorProjectEncoding::decodeObject(text, ImageEditorProjectRasterData::payloadKeys(), payloads)
            : ImageEditorProjectEncoding::decodeObject(text);
    if (!object)
        return std::unexpected(object.error());
    return resolved(*object);
}

void expectObjectReadAsThroughValues(const QByteArray& text, const std::string& label)
{
    const auto expected = readObject(text, false);
    const auto actual = readObject(text, true);
    ASSERT_EQ(actual.has_value(), expected.has_value())
        << label << ": " << (expected ? actual.error() : expected.error()).toStdString();
    if (expected)
        EXPECT_EQ(*actual, *expected) << label;
    else
        EXPECT_EQ(actual.error(), expected.error()) << label;
}

// Payloads in several places and spellings, beside strings whose escapes
// and quotes a scan for payloads must step over.
const QByteArray objectWithPayloads = R"({"layers" : [{"imageData" : "QUJD\/\/8=", "name" : "a\"b\\",)"
                                      R"( "maskData":"QQ=="}], "sources":[{"imageData":"\/\/\/\/", "id":"x\u0041"}],)"
                                      R"( "note" : "imageData", "\"maskData" : "QUJD",)"
                                      R"( "n" : [1, -2.5e3, true, null], "maskData" : null})";

TEST(ProjectPayloadText, everyTruncationAndDamageFailsAsTheGeneralReaderFails)
{
    const QByteArray& text = objectWithPayloads;
    ASSERT_TRUE(readObject(text, true).has_value());
    for (qsizetype size = 0; size <= text.size(); ++size)
        expectObjectReadAsThroughValues(text.left(size), "cut at " + std::to_string(size));
    for (qsizetype at = 0; at < text.size(); ++at) {
        for (const char damage : {'"', '\\', '}', ']', ',', ':', '=', 'x', '\x01', '\xff'}) {
            QByteArray damaged = text;
            damaged[at] = damage;
            expectObjectReadAsThroughValues(damaged, "'" + std::string(1, damage) + "' at " + std::to_string(at));
        }
    }

    // And a whole file cut anywhere around its payloads.
    const QByteArray file = smallFile();
    int cuts = 0;
    for (const char* key : {"\"imageData\"", "\"maskData\""}) {
        for (qsizetype at = file.indexOf(key); at >= 0; at = file.indexOf(key, at + 1)) {
            for (qsizetype size = at - 2; size < file.indexOf('\n', at) + 2; ++size, ++cuts)
                EXPECT_FALSE(expectReadAsThroughValues(file.left(size), "file cut at " + std::to_string(size)));
        }
    }
    EXPECT_GT(cuts, 60);
}

} // namespace
} // namespace nilt
