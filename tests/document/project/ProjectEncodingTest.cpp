/*
 * Pins down the project's JSON encoding byte by byte and checks that the streaming paths agree
 * with the plain ones. encode turns a value tree into text and decodeObject reads it back, while
 * digest hashes the same text without the caller building the large array first. The streamed
 * decode hands array elements to a callback, last first, and must give the same result or the same
 * error as decoding the whole text. Further tests bound how much text is parsed at once and how
 * much heap is used, relying on counters that are process-wide.
 */
#include "document/project/ImageEditorProjectEncoding.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace nilt {
namespace {

using ImageEditorProjectEncoding::decodeObject;
using ImageEditorProjectEncoding::encode;
using ImageEditorProjectEncoding::Layout;

// Reports a failed encode without stopping, since a fatal assertion cannot be used in a function
// that returns a value. The caller then goes on with empty bytes.
QByteArray encoded(const QJsonValue& value, Layout layout = Layout::pretty)
{
    const auto bytes = encode(value, layout);
    EXPECT_TRUE(bytes.has_value()) << (bytes ? "" : bytes.error().toStdString());
    return bytes.value_or(QByteArray());
}

TEST(ProjectEncoding, prettyAndCompactLayoutsSortKeysAtEveryLevel)
{
    // The keys are given out of order at both levels. The expected text also fixes the space on
    // both sides of the colon in the pretty layout, and that empty arrays and objects stay on one
    // line.
    const QJsonObject object{
        {QStringLiteral("zeta"), QJsonArray{1, QJsonObject{{QStringLiteral("b"), true}, {QStringLiteral("a"), false}}}},
        {QStringLiteral("alpha"), QStringLiteral("x")},
        {QStringLiteral("empty"), QJsonArray{}},
        {QStringLiteral("none"), QJsonObject{}},
    };
    EXPECT_EQ(encoded(object), QByteArray("{\n"
                                          "  \"alpha\" : \"x\",\n"
                                          "  \"empty\" : [],\n"
                                          "  \"none\" : {},\n"
                                          "  \"zeta\" : [\n"
                                          "    1,\n"
                                          "    {\n"
                                          "      \"a\" : false,\n"
                                          "      \"b\" : true\n"
                                          "    }\n"
                                          "  ]\n"
                                          "}"));
    EXPECT_EQ(encoded(object, Layout::compact),
              QByteArray(R"({"alpha":"x","empty":[],"none":{},"zeta":[1,{"a":false,"b":true}]})"));
}

TEST(ProjectEncoding, stringsEscapeSlashQuotesAndControlCharacters)
{
    const QString text = QStringLiteral("a/b\"c\\d\n\t\u0001é✓");
    EXPECT_EQ(encoded(text), QByteArray("\"a\\/b\\\"c\\\\d\\n\\t\\u0001") + QStringLiteral("é✓").toUtf8() + '"');
    // The string is wrapped in an object for the way back, because decodeObject refuses a bare
    // string although encode accepts one.
    const QJsonObject object{{QStringLiteral("k"), text}};
    const auto back = decodeObject(encoded(object));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->value(QStringLiteral("k")).toString(), text);
}

// Whole numbers carry no fraction; every double reads back bit for bit.
TEST(ProjectEncoding, numbersAreShortestAndReadBackExactly)
{
    struct Case {
        QJsonValue value;
        const char* text;
    };
    // The cases cover both ways of writing a number: whole values up to 2^60 in plain digits, and
    // very large or small ones with an exponent that has at least two digits. 2^60 is a power of
    // two, so a double holds it exactly.
    const Case cases[] = {
        {QJsonValue(32.0), "32"},
        {QJsonValue(-45.0), "-45"},
        {QJsonValue(11), "11"},
        {QJsonValue(0.1), "0.1"},
        {QJsonValue(qint64(1) << 60), "1152921504606846976"},
        {QJsonValue(1e300), "1e+300"},
        {QJsonValue(2.5e-8), "2.5e-08"},
    };
    for (const Case& c : cases) {
        const QByteArray bytes = encoded(QJsonArray{c.value}, Layout::compact);
        EXPECT_EQ(bytes, QByteArray("[") + c.text + "]");
        const auto back = decodeObject("{\"n\":" + bytes + "}");
        ASSERT_TRUE(back.has_value()) << c.text;
        const double original = c.value.toDouble();
        const double read = back->value(QStringLiteral("n")).toArray().at(0).toDouble();
        // Comparing with == treats 0.0 and -0.0 as equal, so the sign is compared separately.
        EXPECT_EQ(std::signbit(read), std::signbit(original)) << c.text;
        EXPECT_EQ(read, original) << c.text;
    }
}

// A file holding null in place of a number could not be opened again, so
// the encoder refuses instead, naming where.
TEST(ProjectEncoding, nonFiniteNumbersAndNullFailWithTheirPath)
{
    const double values[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()};
    for (const double value : values) {
        // The empty first element puts the bad number at index 1, so the expected path proves that
        // the index is really counted.
        const QJsonObject object{
            {QStringLiteral("layers"), QJsonArray{QJsonObject{}, QJsonObject{{QStringLiteral("opacity"), value}}}}};
        const auto bytes = encode(object);
        ASSERT_FALSE(bytes.has_value());
        EXPECT_EQ(bytes.error(), QStringLiteral("layers[1].opacity: number is not finite"));
        EXPECT_FALSE(encode(object, Layout::compact).has_value());
    }
    // A default QJsonValue is null. It is refused as an object's member just as a number that is
    // not finite is.
    EXPECT_FALSE(encode(QJsonObject{{QStringLiteral("k"), QJsonValue()}}).has_value());
}

// A streamed member hashes to the very bytes the whole tree encodes to,
// wherever its key sorts, in both layouts, with payloads whose stand-ins are
// made while the writer is already under way (large enough to be hashed in
// several pieces and to have their Base64 written in parallel).
TEST(ProjectEncoding, aStreamedMemberDigestsAsTheWholeTreeEncodes)
{
    struct Case {
        const char* key;
        std::size_t count;
        qsizetype payloadBytes;
    };
    // With shell keys "b" and "p", "aa" sorts first, "m" between them and "zz" last. The payloads
    // range from none, through 40 of about 5000 bytes, to two of about 3 MiB, and the last case
    // streams an empty array.
    const Case cases[] = {{"aa", 3, 0}, {"m", 40, 5000}, {"zz", 2, qsizetype(3) << 20}, {"m", 0, 0}};
    const QJsonObject shell{{QStringLiteral("b"), QJsonArray{1, 2}}, {QStringLiteral("p"), QStringLiteral("a/b")}};
    for (const Case& c : cases) {
        for (const Layout layout : {Layout::pretty, Layout::compact}) {
            ImageEditorProjectEncoding::PayloadTable payloads;
            const auto element = [&](std::size_t index) {
                QJsonObject value{{QStringLiteral("index"), qint64(index)}};
                if (c.payloadBytes > 0)
                    value.insert(QStringLiteral("data"),
                                 payloads.standIn(QByteArray(c.payloadBytes + qsizetype(index), char('a' + index))));
                return QJsonValue(value);
            };
            QJsonArray array;
            for (std::size_t index = 0; index < c.count; ++index)
                array.append(element(index));
            QJsonObject whole = shell;
            whole.insert(QLatin1String(c.key), array);
            const auto bytes = encode(whole, layout, &payloads);
            ASSERT_TRUE(bytes.has_value());
            const auto digest =
                ImageEditorProjectEncoding::digest(shell, {QLatin1String(c.key), c.count, element}, layout, &payloads);
            ASSERT_TRUE(digest.has_value());
            // The digest is plain BLAKE2b-256 over the encoded text, so any difference in layout,
            // key order or Base64 shows up here.
            EXPECT_EQ(*digest, QCryptographicHash::hash(*bytes, QCryptographicHash::Blake2b_256))
                << c.key << " " << c.count << " " << int(layout);
        }
    }
}

TEST(ProjectEncoding, aStreamedMemberFailsWithThePathOfItsElementAndMakesNoMore)
{
    // Records the last index asked for. The NaN sits at index 2, so a final value of 2 shows that
    // elements 3 and 4 were never made after the failure.
    std::optional<std::size_t> lastMade;
    const auto digest = ImageEditorProjectEncoding::digest(
        QJsonObject{{QStringLiteral("a"), 1}},
        {QLatin1String("layers"), 5,
         [&](std::size_t index) {
             lastMade = index;
             return QJsonValue(QJsonObject{{QStringLiteral("opacity"), index == 2 ? std::nan("") : 1.0}});
         }},
        Layout::compact);
    ASSERT_FALSE(digest.has_value());
    EXPECT_EQ(digest.error(), QStringLiteral("layers[2].opacity: number is not finite"));
    EXPECT_EQ(lastMade, 2u);
}

// The streamed decode of `text`, with the elements it handed out put back
// into their array: what decodeObject gives the same text when all is well.
std::expected<QJsonObject, QString> decodedStreamingLayers(const QByteArray& text)
{
    ImageEditorProjectEncoding::PayloadTable payloads;
    // Last first: each index one below the one before, or the last again.
    QJsonArray handed;
    std::size_t count = 0;
    // Its only copy, which the decode cuts as it goes.
    auto object = decodeObject(QByteArray(text.constData(), text.size()), {}, payloads, QLatin1String("layers"),
                               [&](std::size_t index, const QJsonValue& value) {
                                   // The first index handed out gives the length: index 6 means 7
                                   // elements. If that last index comes a second time, the
                                   // elements are being handed out anew and those collected so far
                                   // are dropped.
                                   if (handed.isEmpty() || index + 1 == count) {
                                       handed = QJsonArray();
                                       count = index + 1;
                                   }
                                   // Checks the descending order without gaps. With a count of 7,
                                   // index 6 must come when nothing is held, index 5 when one is
                                   // held, and so on. Prepending restores the array's own order.
                                   EXPECT_EQ(index + 1, count - std::size_t(handed.size()));
                                   handed.prepend(value);
                               });
    // The decoded object keeps an empty array under the key, as the elements went to the callback
    // alone. If the key is absent or holds something other than an array, the object is compared
    // as it stands.
    if (object && object->value(QStringLiteral("layers")).isArray()) {
        EXPECT_TRUE(object->value(QStringLiteral("layers")).toArray().isEmpty());
        EXPECT_EQ(std::size_t(handed.size()), count);
        object->insert(QStringLiteral("layers"), handed);
    }
    return object;
}

// The plain decode is the reference, so a caller need not know whether its text is valid. Error
// texts must match as well. The assertion leaves only this helper, so a loop around it carries on
// with its next text.
void expectStreamedAsWhole(const QByteArray& text, const std::string& label)
{
    const auto whole = decodeObject(text);
    const auto streamed = decodedStreamingLayers(text);
    ASSERT_EQ(streamed.has_value(), whole.has_value()) << label;
    if (whole)
        EXPECT_EQ(*streamed, *whole) << label;
    else
        EXPECT_EQ(streamed.error(), whole.error()) << label;
}

// Elements holding every bracket and quote a cut between them must step
// over, and keys of that name elsewhere.
const QByteArray streamedLayersText = R"({"a" : [1, {"layers" : [2]}], "layers" : [ {"name" : "x]}\"{,", )"
                                      R"("kids" : [[], {}]} , 3.5e1 ,"s\\", true, null, [ ] , {"layers":[]}],)"
                                      R"( "z" : "layers"})";

TEST(ProjectEncoding, aStreamedArrayReadsAndFailsAsTheWholeTextDoes)
{
    // Without this check the comparisons below could all pass on two equal failures. The 7 counts
    // only the outer elements, so the nested "layers" keys must not be mistaken for the streamed
    // one.
    ASSERT_EQ(decodedStreamingLayers(streamedLayersText)->value(QStringLiteral("layers")).toArray().size(), 7);
    // Runs from the empty text up to and including the full length, so the last round is the
    // undamaged text.
    for (qsizetype size = 0; size <= streamedLayersText.size(); ++size)
        expectStreamedAsWhole(streamedLayersText.left(size), "cut at " + std::to_string(size));
    for (qsizetype at = 0; at < streamedLayersText.size(); ++at) {
        // These are the characters that steer a JSON scanner, plus a space and a letter. Some
        // replacements leave valid JSON, which is fine, as only agreement with the plain decode is
        // asked for.
        for (const char damage : {'"', '\\', '{', '}', '[', ']', ',', ':', ' ', 'x'}) {
            QByteArray damaged = streamedLayersText;
            damaged[at] = damage;
            expectStreamedAsWhole(damaged, "'" + std::string(1, damage) + "' at " + std::to_string(at));
        }
    }

    // Nested as deep as the parser allows, and one level deeper.
    for (int depth = 1020; depth <= 1028; ++depth) {
        // The outer object and the "layers" array add two levels, so a depth of 1022 makes 1024 in
        // all. A decode that works element by element has to count those two as well to fail at
        // the same depth.
        const QByteArray nested = QByteArray(depth, '[') + QByteArray(depth, ']');
        expectStreamedAsWhole("{\"layers\":[" + nested + "]}", "nested " + std::to_string(depth));
    }
    const std::pair<const char*, QByteArray> cases[] = {
        {"key escaped", R"({"lay\u0065rs":[1,2],"b":0})"},
        {"key repeated", R"({"layers":[1,2],"layers":[3]})"},
        {"key repeated, escaped", R"({"layers":[1,2],"lay\u0065rs":[]})"},
        {"no array", R"({"layers":{"a":[1]}})"},
        {"null", R"({"layers":null})"},
        {"empty", R"({"layers":[]})"},
        {"trailing comma", R"({"layers":[1,]})"},
        {"empty element", R"({"layers":[1,,2]})"},
        {"no comma", R"({"layers":[1 2]})"},
        {"byte order mark", "\xef\xbb\xbf{\"layers\":[1]}"},
        {"trailing garbage", R"({"layers":[1]} x)"},
    };
    for (const auto& [label, text] : cases)
        expectStreamedAsWhole(text, label);

    // Damage to an early element, met once the text after it is let go.
    QJsonArray longLayers;
    for (int i = 0; i < 100; ++i)
        longLayers.append(
            QJsonObject{{QStringLiteral("name"), QString(1000, u'n')}, {QStringLiteral("i"), QJsonArray{i}}});
    const QByteArray longText = encoded(QJsonObject{{QStringLiteral("layers"), longLayers}, {QStringLiteral("z"), 1}});
    // Keys are sorted, so "i" precedes "name" in each element. Skipping 1010 bytes from the first
    // "name" key passes its 1000-letter value, and the next "i" belongs to the second element.
    const qsizetype second = longText.indexOf("\"i\"", longText.indexOf("\"name\"") + 1010);
    // In the pretty layout these positions are the indentation before the key, its opening quote,
    // the colon, and the indentation inside the array.
    for (const qsizetype at : {second - 2, second, second + 4, second + 10}) {
        for (const char damage : {'"', '{', '}', '[', ']', ',', ':', 'x'}) {
            QByteArray damaged = longText;
            damaged[at] = damage;
            expectStreamedAsWhole(damaged, "long text, '" + std::string(1, damage) + "' at " + std::to_string(at));
        }
    }
}

TEST(ProjectEncoding, aStreamedArrayIsParsedAnElementAtATime)
{
    QJsonArray layers;
    for (int i = 0; i < 40; ++i)
        layers.append(
            QJsonObject{{QStringLiteral("name"), QString(200, QChar(u'a' + i % 26))}, {QStringLiteral("i"), i}});
    const QByteArray text = encoded(QJsonObject{{QStringLiteral("layers"), layers}, {QStringLiteral("b"), true}});
    // Measured on an element encoded alone. Inside the text it is indented more deeply and so is
    // longer, which is why the limit below is twice this size.
    const qsizetype element = encoded(layers.at(0)).size();

    (void)ImageEditorProjectEncoding::takeLongestTextParsed();
    // Reading the counter also resets it, so the call above clears what earlier decodes left
    // behind. The plain decode then has to report the full text, which shows that the counter
    // works before the streamed figure is trusted.
    ASSERT_TRUE(decodeObject(text).has_value());
    EXPECT_EQ(ImageEditorProjectEncoding::takeLongestTextParsed(), text.size());
    ASSERT_EQ(decodedStreamingLayers(text)->value(QStringLiteral("layers")).toArray(), layers);
    EXPECT_LT(ImageEditorProjectEncoding::takeLongestTextParsed(), 2 * element);
}

// Adds the bytes glibc holds in mapped blocks to those in use in its arenas. Large buffers are
// usually mapped separately, so uordblks alone would miss them.
std::int64_t encodingTestHeapBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return std::int64_t(info.uordblks + info.hblkhd);
}

// What a caller builds from each element (a record half the size of its
// text, as a layer's is) grows while the text shrinks: the two never stand
// whole at once, at any length of the array. A caller that keeps its own
// copy of the bytes keeps the text, which is then never copied to be cut.
TEST(ProjectEncoding, aStreamedArraysTextGoesAsItsElementsAreHanded)
{
    {
        // A heap the count cannot see (another allocator's) proves nothing.
        const std::int64_t before = encodingTestHeapBytes();
        // The megabyte has to stay allocated while the count is read again, hence the named
        // variable.
        const auto probe = std::make_unique<char[]>(1 << 20);
        if (encodingTestHeapBytes() - before < (1 << 20))
            GTEST_SKIP() << "the heap's in-use count is not this allocator's";
    }
    // The limits below are fractions of the text, so running two lengths ten times apart shows
    // that the peak does not depend on the element count.
    for (const int count : {400, 4000}) {
        QJsonArray layers;
        for (int i = 0; i < count; ++i)
            layers.append(
                QJsonObject{{QStringLiteral("name"), QString(1000, QChar(u'a' + i % 26))}, {QStringLiteral("i"), i}});
        QByteArray text = encoded(QJsonObject{{QStringLiteral("layers"), layers}, {QStringLiteral("b"), true}});
        // Taken now because the last decode moves the text away.
        const qsizetype textBytes = text.size();
        const std::size_t builtBytes = std::size_t(textBytes / count / 2);
        std::vector<std::vector<char>> built;
        // Reserved before measuring, so that growth of the outer vector does not count towards the
        // peak.
        built.reserve(std::size_t(count));
        // Taking the bytes by value lets the caller choose: passing text shares the buffer and
        // keeps it alive, while moving gives up the only reference.
        const auto decode = [&](QByteArray bytes) {
            built.clear();
            // The start value already includes the text, so a buffer that shrinks during the
            // decode makes up for what is built.
            const std::int64_t before = encodingTestHeapBytes();
            std::int64_t peak = before;
            ImageEditorProjectEncoding::PayloadTable payloads;
            const auto object = decodeObject(
                std::move(bytes), {}, payloads, QLatin1String("layers"), [&](std::size_t, const QJsonValue& value) {
                    EXPECT_EQ(value.toObject().value(QStringLiteral("name")).toString().size(), 1000);
                    built.emplace_back(builtBytes, 'x');
                    peak = std::max(peak, encodingTestHeapBytes());
                });
            EXPECT_TRUE(object.has_value());
            EXPECT_EQ(built.size(), std::size_t(count));
            return peak - before;
        };
        const std::string label = std::to_string(count) + " elements";
        // The built records come to half the text and an eighth is allowed on top. A copy of the
        // text would add a whole one and exceed the limit. The sharing call must come first, as
        // the next one gives the text away.
        EXPECT_LT(decode(text), textBytes / 2 + textBytes / 8) << label;
        // Held whole beside what is built, the text would cost half of it more.
        EXPECT_LT(decode(std::move(text)), textBytes / 5) << label;
    }
}

TEST(ProjectEncoding, decodingAcceptsOnlyOneWholeObject)
{
    EXPECT_TRUE(decodeObject(R"({"a":1})").has_value());
    // In order: no text, a top-level array, text after the object, a truncated object, a bare
    // string, and a byte that is not valid UTF-8.
    for (const char* bytes : {"", "[1]", "{\"a\":1} x", "{\"a\":", "\"text\"", "{\"a\":\"\xff\"}"})
        EXPECT_FALSE(decodeObject(bytes).has_value()) << bytes;
}

} // namespace
} // namespace nilt
