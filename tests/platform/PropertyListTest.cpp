/*
 * Checks PropertyList::read on binary and XML lists built in memory, both for the values they give
 * and for the input they must refuse. For binary lists, small helpers encode one object each, and
 * binaryList joins the objects with an offset table and a trailer. Objects name each other by
 * their index in the vector passed to binaryList, so its order matters. Trailer overrides put
 * wrong numbers into lists that are otherwise sound. For XML, xmlList wraps a body in the
 * declaration and the root element. The truncation tests read the whole list first, so that a
 * refusal can only come from the cut.
 */
#include "platform/PropertyList.h"

#include <gtest/gtest.h>

#include <bit>

namespace nilt {
namespace {

using ListValue = PropertyListValue;

// --- binary lists, assembled object by object ---------------------------------

QByteArray bigEndian(quint64 value, int size)
{
    // Filled from the last byte backwards, taking the low eight bits each round: 0x0102 in two
    // bytes gives 02 at index 1, then 01 at index 0. Bits that do not fit in size are dropped, and
    // size 0 gives an empty array.
    QByteArray bytes(size, '\0');
    for (int i = size - 1; i >= 0; --i, value >>= 8)
        bytes[i] = char(value & 0xFF);
    return bytes;
}

// A marker with its element count, inline or as a following integer.
QByteArray marker(int kind, quint64 count)
{
    // Counts up to 14 fit in the low four bits; 15 there means that an integer follows. Eleven
    // dictionary pairs give the single byte 0xDB, while a 40-character string gives 0x5F, 0x13 and
    // then 40 in eight bytes.
    if (count < 15)
        return QByteArray(1, char((kind << 4) | int(count)));
    return QByteArray(1, char((kind << 4) | 0x0F)) + char(0x13) + bigEndian(count, 8);
}

QByteArray ascii(const QByteArray& text) { return marker(0x5, quint64(text.size())) + text; }

QByteArray utf16(const QString& text)
{
    // The count is in UTF-16 units, not bytes: "Grüße" is marked with 5 and followed by ten bytes.
    QByteArray bytes = marker(0x6, quint64(text.size()));
    for (QChar c : text)
        bytes += bigEndian(c.unicode(), 2);
    return bytes;
}

QByteArray integer(qint64 value, int size = 8)
{
    // The marker stores the size as a power of two, so size must be one: 8 bytes give 0x13, 1 byte
    // gives 0x10.
    const int sizeLog = std::countr_zero(unsigned(size));
    return QByteArray(1, char(0x10 | sizeLog)) + bigEndian(quint64(value), size);
}

QByteArray real(double value) { return QByteArray(1, char(0x23)) + bigEndian(std::bit_cast<quint64>(value), 8); }
// The seconds count from the start of 2001 in UTC, so 86400 is 2 January 2001.
QByteArray date(double seconds) { return QByteArray(1, char(0x33)) + bigEndian(std::bit_cast<quint64>(seconds), 8); }
QByteArray boolean(bool value) { return QByteArray(1, value ? char(0x09) : char(0x08)); }
QByteArray data(const QByteArray& bytes) { return marker(0x4, quint64(bytes.size())) + bytes; }

// The numbers are indexes into the object list, not byte offsets. The size has to agree with the
// trailer's referenceSize; the default of one byte does, and reaches index 255.
QByteArray references(const std::vector<int>& objects, int size = 1)
{
    QByteArray bytes;
    for (int object : objects)
        bytes += bigEndian(quint64(object), size);
    return bytes;
}

QByteArray array(const std::vector<int>& objects) { return marker(0xA, objects.size()) + references(objects); }

// All keys come first, then all values, with a single count taken from the keys. Both vectors must
// be equally long, since key i belongs to value i.
QByteArray dictionary(const std::vector<int>& keys, const std::vector<int>& values)
{
    return marker(0xD, keys.size()) + references(keys) + references(values);
}

// The defaults describe a list correctly. A test overrides one field to make the trailer disagree
// with the bytes before it.
struct Trailer {
    // Used both for the table entries written and for the size stated in the trailer, unlike
    // referenceSize, which changes only the trailer.
    int offsetSize = 2;
    int referenceSize = 1;
    // Without a value, the real number of objects is written.
    std::optional<quint64> objectCount = std::nullopt;
    quint64 topObject = 0;
    // Without a value, the real start of the table is written.
    std::optional<quint64> offsetTable = std::nullopt;
};

QByteArray binaryList(const std::vector<QByteArray>& objects, const Trailer& trailer = {})
{
    QByteArray bytes("bplist00");
    std::vector<quint64> offsets;
    for (const QByteArray& object : objects) {
        // Taken before the object is appended, so that it is the object's first byte; the first
        // object is at 8, right behind the header.
        offsets.push_back(quint64(bytes.size()));
        bytes += object;
    }
    const quint64 table = quint64(bytes.size());
    for (quint64 offset : offsets)
        bytes += bigEndian(offset, trailer.offsetSize);
    // The trailer is 32 bytes: six of padding, two sizes, and three numbers of eight bytes each.
    bytes += QByteArray(6, '\0');
    bytes += char(trailer.offsetSize);
    bytes += char(trailer.referenceSize);
    bytes += bigEndian(trailer.objectCount.value_or(objects.size()), 8);
    bytes += bigEndian(trailer.topObject, 8);
    bytes += bigEndian(trailer.offsetTable.value_or(table), 8);
    return bytes;
}

// { "URL": "https://…", "n": [1, 2] }
QByteArray smallBinaryList()
{
    // Object 0 is the dictionary, with keys 1 and 2 and values 3 and 4; object 4 is the array,
    // holding the integers 5 and 6.
    return binaryList({dictionary({1, 2}, {3, 4}), ascii("URL"), ascii("n"), ascii("https://a.example/x"),
                       array({5, 6}), integer(1, 1), integer(2, 1)});
}

// Text for the assertion messages: the reader's own error if there is one, and otherwise the word
// "read", because error() must not be called on a result that holds a value.
std::string errorOf(const std::expected<ListValue, QString>& result)
{
    return result ? std::string("read") : result.error().toStdString();
}

TEST(PropertyList, ReadsEveryBinaryValueKind)
{
    const QString longText = QStringLiteral("a string longer than fourteen characters");
    // Object 0 has the keys 1 to 11 and the values 12 to 22; 23 and 24 are the elements of
    // "flags". The nested dictionary uses objects 2 and 12 again, so it reads as "long" with the
    // value "URL", and a key string and a value string are each used twice.
    const QByteArray list = binaryList({
        dictionary({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22}),
        ascii("ascii"),
        ascii("long"),
        ascii("utf16"),
        ascii("int8"),
        ascii("int64"),
        ascii("negative"),
        ascii("real"),
        ascii("date"),
        ascii("data"),
        ascii("flags"),
        ascii("nested"),
        ascii("URL"),
        ascii(longText.toLatin1()),
        utf16(QStringLiteral("Grüße")),
        integer(200, 1),
        integer(5'000'000'000, 8),
        integer(-3, 8),
        real(2.5),
        date(86400),
        data("\x01\x02"),
        array({23, 24}),
        dictionary({2}, {12}),
        boolean(true),
        boolean(false),
    });
    const auto read = PropertyList::read(list);
    ASSERT_TRUE(read) << errorOf(read);
    // The one-byte integer 200 has its top bit set and must still read as 200, not -56; the
    // eight-byte -3 keeps its sign.
    const ListValue::Dictionary expected{
        {"ascii", QStringLiteral("URL")},
        {"long", longText},
        {"utf16", QStringLiteral("Grüße")},
        {"int8", qint64(200)},
        {"int64", qint64(5'000'000'000)},
        {"negative", qint64(-3)},
        {"real", 2.5},
        {"date", QDateTime(QDate(2001, 1, 2), QTime(0, 0), Qt::UTC)},
        {"data", QByteArray("\x01\x02")},
        {"flags", ListValue::Array{true, false}},
        {"nested", ListValue::Dictionary{{"long", QStringLiteral("URL")}}},
    };
    EXPECT_EQ(*read, ListValue(expected));
}

TEST(PropertyList, RefusesEveryTruncatedOrCorruptedBinaryList)
{
    const QByteArray list = smallBinaryList();
    ASSERT_TRUE(PropertyList::read(list));
    for (qsizetype size = 0; size < list.size(); ++size)
        EXPECT_FALSE(PropertyList::read(list.first(size))) << "prefix of " << size << " bytes";
    // Any single damaged byte either still reads or is refused; none may
    // crash, hang or read outside the buffer.
    for (qsizetype i = 8; i < list.size(); ++i) {
        for (const char damage : {'\x00', '\x0F', '\x7F', '\xFF'}) {
            // A fresh copy each time, so that damage does not add up. The loop starts at 8 to keep
            // the header whole, which puts the damage in the objects, the table and the trailer.
            QByteArray damaged = list;
            damaged[i] = damage;
            (void)PropertyList::read(damaged);
        }
    }
}

TEST(PropertyList, RefusesBinaryListsWhoseNumbersPointOutside)
{
    // These two objects form a valid list: they start at 8 and 10, and the table starts at 12. The
    // cases built from them differ only in the overridden trailer field.
    const std::vector<QByteArray> objects{array({1}), ascii("x")};
    struct BadCase {
        const char* name;
        QByteArray list;
    };
    // Some numbers sit right at a limit: top object 2 is the first index past two objects. Others
    // would overflow careless arithmetic: 2^63 objects with two-byte offsets need 2^64 bytes,
    // which wraps to 0 in 64 bits.
    const BadCase cases[] = {
        {"offset size 0", binaryList(objects, {.offsetSize = 0})},
        {"reference size 9", binaryList(objects, {.referenceSize = 9})},
        {"no objects", binaryList(objects, {.objectCount = 0})},
        {"more objects than the table holds", binaryList(objects, {.objectCount = 3})},
        {"2^63 objects", binaryList(objects, {.objectCount = quint64(1) << 63})},
        {"top object outside", binaryList(objects, {.topObject = 2})},
        {"offset table inside the header", binaryList(objects, {.offsetTable = 4})},
        {"offset table past the end", binaryList(objects, {.offsetTable = quint64(1) << 62})},
        {"reference outside", binaryList({array({7}), ascii("x")})},
        {"array claiming 2^60 elements", binaryList({marker(0xA, quint64(1) << 60) + references({1})})},
        {"string running into the table", binaryList({marker(0x5, 40) + "abc"})},
        {"key that is no string", binaryList({dictionary({1}, {1}), integer(1, 1)})},
        {"null object", binaryList({QByteArray(1, '\0')})},
        {"uid object", binaryList({QByteArray("\x80\x01", 2)})},
        {"128-bit integer", binaryList({QByteArray(1, char(0x14)) + QByteArray(16, '\0')})},
        {"unknown version", QByteArray("bplist01") + smallBinaryList().sliced(8)},
    };
    for (const BadCase& c : cases)
        EXPECT_FALSE(PropertyList::read(c.list)) << c.name;
}

TEST(PropertyList, RefusesCyclesAndDeepNestingButReadsSharedObjectsOnce)
{
    // The array's only element is index 0, the array itself.
    EXPECT_FALSE(PropertyList::read(binaryList({array({0})})));
    const auto cycle = PropertyList::read(binaryList({dictionary({1}, {2}), ascii("k"), array({0})}));
    ASSERT_FALSE(cycle);
    // The wording is checked so that a refusal for another reason, such as depth, does not pass
    // for the detection of a cycle.
    EXPECT_TRUE(cycle.error().contains(QStringLiteral("contains itself"))) << cycle.error().toStdString();

    // Each array holds the next twice: 2^60 leaves if expanded naively.
    std::vector<QByteArray> doubling;
    // Object i refers to i + 1 twice, and object 60 is the leaf.
    for (int i = 0; i < 60; ++i)
        doubling.push_back(array({i + 1, i + 1}));
    doubling.push_back(ascii("leaf"));
    const auto shared = PropertyList::read(binaryList(doubling));
    ASSERT_TRUE(shared) << errorOf(shared);
    // Points into shared, which has to outlive the walk. Each round goes one array further down,
    // so 60 rounds end at the leaf.
    const ListValue* inner = &*shared;
    for (int i = 0; i < 60; ++i)
        inner = &inner->array()->back();
    EXPECT_EQ(*inner->string(), QStringLiteral("leaf"));

    // 200 arrays, one inside the other, refused by default but read with a limit of 250, so depth
    // is the only thing wrong. The default limit must still let the 60 levels above through.
    std::vector<QByteArray> deep;
    for (int i = 0; i < 200; ++i)
        deep.push_back(array({i + 1}));
    deep.push_back(ascii("leaf"));
    EXPECT_FALSE(PropertyList::read(binaryList(deep)));
    EXPECT_TRUE(PropertyList::read(binaryList(deep), {.maximumDepth = 250}));
}

// --- XML lists -------------------------------------------------------------------

QByteArray xmlList(const QByteArray& body)
{
    // The body goes in as it is, without escaping, so that tests can pass markup that is broken on
    // purpose. The document type stays in: a list that has one must read, as long as it declares
    // no entities.
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
)" + body + "\n</plist>\n";
}

TEST(PropertyList, ReadsEveryXMLValueKind)
{
    const QByteArray list = xmlList(R"(<dict>
  <key>URL</key><string>https://a.example/x?a=1&amp;b=2</string>
  <!-- a comment -->
  <key>cdata</key><string><![CDATA[<raw>]]></string>
  <key>empty</key><string/>
  <key>int</key><integer> -9223372036854775808 </integer>
  <key>hex</key><integer>0x1F</integer>
  <key>real</key><real>-0.5e1</real>
  <key>date</key><date>2001-01-02T00:00:00Z</date>
  <key>data</key><data>
    AQI=
  </data>
  <key>flags</key><array><true/><false/></array>
  <key>repeat</key><integer>1</integer>
  <key>repeat</key><integer>2</integer>
</dict>)");
    const auto read = PropertyList::read(list);
    ASSERT_TRUE(read) << errorOf(read);
    // The integer is the lowest qint64, given with spaces around it. The base64 text AQI= stands
    // between line breaks and gives the bytes 1 and 2. Of the two "repeat" entries, the later one
    // wins.
    const ListValue::Dictionary expected{
        {"URL", QStringLiteral("https://a.example/x?a=1&b=2")},
        {"cdata", QStringLiteral("<raw>")},
        {"empty", QString()},
        {"int", std::numeric_limits<qint64>::min()},
        {"hex", qint64(31)},
        {"real", -5.0},
        {"date", QDateTime(QDate(2001, 1, 2), QTime(0, 0), Qt::UTC)},
        {"data", QByteArray("\x01\x02")},
        {"flags", ListValue::Array{true, false}},
        {"repeat", qint64(2)},
    };
    EXPECT_EQ(*read, ListValue(expected));
}

TEST(PropertyList, RefusesMalformedXMLLists)
{
    const QByteArray valid = xmlList("<dict><key>URL</key><string>x</string></dict>");
    ASSERT_TRUE(PropertyList::read(valid));
    for (qsizetype size = 1; size < valid.size(); ++size) {
        // Cutting the trailing newline or inside the closing white space still leaves a whole document.
        if (valid.first(size).trimmed().endsWith("</plist>"))
            continue;
        EXPECT_FALSE(PropertyList::read(valid.first(size))) << "prefix of " << size << " bytes";
    }
    for (qsizetype i = 0; i < valid.size(); ++i) {
        for (const char damage : {'<', '>', '&', '/', '\x00'}) {
            // The result is dropped because some damage leaves a valid list, such as '/' written
            // over the x of the string. Only that the reader returns matters here.
            QByteArray damaged = valid;
            damaged[i] = damage;
            (void)PropertyList::read(damaged);
        }
    }

    // Well-formed, with an empty array innermost, so only the depth can be the reason for a
    // refusal.
    QByteArray deep;
    for (int i = 0; i < 200; ++i)
        deep += "<array>";
    for (int i = 0; i < 200; ++i)
        deep += "</array>";

    // Expanded, &b; would be ten times ten letters, just 100 characters, so the case is about
    // declaring entities at all and not about a huge result.
    const QByteArray laughs = R"(<?xml version="1.0"?>
<!DOCTYPE plist [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">]>
<plist><dict><key>URL</key><string>&b;</string></dict></plist>)";

    // The overflowing integer is one more than the largest qint64. The bodies passed through
    // xmlList have a correct frame, so the fault lies in the body or, for "content after plist",
    // in what follows it.
    const std::pair<const char*, QByteArray> cases[] = {
        {"not XML", "URL=https://a.example"},
        {"wrong root", "<dict><key>URL</key><string>x</string></dict>"},
        {"empty plist", xmlList("")},
        {"two values", xmlList("<string>a</string><string>b</string>")},
        {"text in a dict", xmlList("<dict>stray<key>k</key><string>v</string></dict>")},
        {"key without value", xmlList("<dict><key>k</key></dict>")},
        {"value without key", xmlList("<dict><string>v</string></dict>")},
        {"element in a string", xmlList("<string>a<b/></string>")},
        {"text in true", xmlList("<true>yes</true>")},
        {"integer overflow", xmlList("<integer>9223372036854775808</integer>")},
        {"integer with letters", xmlList("<integer>12abc</integer>")},
        {"real that is no number", xmlList("<real>one</real>")},
        {"bad date", xmlList("<date>yesterday</date>")},
        {"bad base64", xmlList("<data>*not base64*</data>")},
        {"unknown element", xmlList("<null/>")},
        {"content after plist", xmlList("<string>a</string>") + "<plist/>"},
        {"deep nesting", xmlList(deep)},
        {"entity declarations", laughs},
        {"undeclared entity", xmlList("<string>&nope;</string>")},
    };
    for (const auto& [name, list] : cases)
        EXPECT_FALSE(PropertyList::read(list)) << name;
}

TEST(PropertyList, RefusesListsOverTheSizeLimit)
{
    const QByteArray list = xmlList("<string>" + QByteArray(100, 'a') + "</string>");
    // The limit is inclusive: a list of exactly that many bytes reads, and one byte less in the
    // limit refuses it.
    EXPECT_TRUE(PropertyList::read(list, {.maximumByteCount = list.size()}));
    EXPECT_FALSE(PropertyList::read(list, {.maximumByteCount = list.size() - 1}));
    EXPECT_FALSE(PropertyList::read(QByteArray()));

    // Twenty elements and the array around them make 21 objects, so the container counts too.
    QByteArray many = "<array>";
    for (int i = 0; i < 20; ++i)
        many += "<true/>";
    many += "</array>";
    EXPECT_TRUE(PropertyList::read(xmlList(many), {.maximumObjectCount = 21}));
    EXPECT_FALSE(PropertyList::read(xmlList(many), {.maximumObjectCount = 20}));
}

} // namespace
} // namespace nilt
