// The fixed tables and checks of the editable SVG importer.
#include "formats/svg/NiltEditableSVGImporter.h"

#include <QColor>
#include <gtest/gtest.h>

namespace nilt {
namespace {

namespace Importer = NiltEditableSVGImporter;

// The table is checked against an outside reference instead of a second copy of itself, so a
// mistyped value in it can't be repeated here unnoticed.
TEST(EditableSVGVocabulary, NamedColoursAreTheStandardOnesAndNoOthers)
{
    const auto& colors = Importer::namedColors();
    EXPECT_EQ(colors.size(), 148u);
    EXPECT_EQ(colors.at(QStringLiteral("rebeccapurple")), 0x663399u);
    EXPECT_EQ(colors.at(QStringLiteral("grey")), colors.at(QStringLiteral("gray")));
    EXPECT_EQ(colors.at(QStringLiteral("darkslategrey")), 0x2F4F4Fu);
    // A 24-bit value has no room for alpha, and currentcolor depends on the element's color
    // property, so neither can be an entry.
    EXPECT_FALSE(colors.contains(QStringLiteral("transparent")));
    EXPECT_FALSE(colors.contains(QStringLiteral("currentcolor")));
    // Qt knows the SVG 1.1 keywords; every other entry must agree with it.
    for (const auto& [name, value] : colors) {
        EXPECT_EQ(name, name.toLower());
        if (name == QLatin1String("rebeccapurple"))
            continue;
        const QColor reference = QColor::fromString(name);
        ASSERT_TRUE(reference.isValid()) << name.toStdString();
        // rgb() carries alpha in its top byte, so red reads as 0xFFFF0000; the mask leaves
        // 0xFF0000, the form the table uses.
        EXPECT_EQ(value, quint32(reference.rgb() & 0xFFFFFF)) << name.toStdString();
    }
    // Comparing addresses shows that repeated calls hand out one shared table and do not build it
    // again.
    EXPECT_EQ(&Importer::namedColors(), &colors);
}

TEST(EditableSVGVocabulary, PropertyAndSelectorTablesHoldExactlyTheirNames)
{
    EXPECT_EQ(Importer::supportedPresentationProperties(),
              (std::set<QString>{"color", "opacity", "fill", "fill-opacity", "fill-rule", "stroke", "stroke-opacity",
                                 "stroke-width", "stroke-linecap", "stroke-linejoin", "stroke-miterlimit",
                                 "stroke-dasharray", "stroke-dashoffset"}));
    EXPECT_EQ(Importer::supportedTypeSelectorElements(),
              (std::set<QString>{"svg", "g", "path", "rect", "circle", "ellipse", "line", "polyline", "polygon"}));
}

TEST(EditableSVGVocabulary, NamedColourLookupTrimsAndIgnoresCase)
{
    const RGBAColor red{1, 0, 0, 1};
    for (const char* text : {"Red", "red", "RED", " red", "red\n", "\t RED "})
        EXPECT_EQ(Importer::namedColor(QString::fromLatin1(text)), red) << text;
    // The components are 0.4, 0.2 and 0.6: each byte is divided by 255, and alpha is 1.
    EXPECT_EQ(Importer::namedColor(u"rebeccapurple"), (RGBAColor{0x66 / 255.0, 0x33 / 255.0, 0x99 / 255.0, 1}));
    EXPECT_EQ(Importer::namedColor(u"grey"), Importer::namedColor(u"gray"));
    EXPECT_EQ(Importer::namedColor(u"notacolour"), std::nullopt);
    EXPECT_EQ(Importer::namedColor(u"transparent"), std::nullopt);
}

TEST(EditableSVGVocabulary, DeclarationBlocks)
{
    using Map = std::map<QString, QString>;
    struct Case {
        const char* text;
        std::optional<Map> expected;
    };
    // A block is taken whole or refused whole: one bad declaration gives nullopt even beside a
    // good one. An empty block is valid and gives an empty map. Names are lowercased, the last
    // duplicate wins, and only the first colon separates, so "1:2: 3" stays intact as a value.
    const Case cases[] = {
        {"FILL: red", Map{{"fill", "red"}}},
        {"fill: red; fill: blue", Map{{"fill", "blue"}}},
        {"fill: red;; stroke: blue ;", Map{{"fill", "red"}, {"stroke", "blue"}}},
        {"", Map{}},
        {" ; ; ", Map{}},
        {"stroke-dasharray: 1:2: 3", Map{{"stroke-dasharray", "1:2: 3"}}},
        {"\n stroke-width :\t2px \n", Map{{"stroke-width", "2px"}}},
        {"fill red", std::nullopt},
        {"fill:", std::nullopt},
        {"fill:   ", std::nullopt},
        {"fill: red !IMPORTANT", std::nullopt},
        {"fill: red!important", std::nullopt},
        {"transform: rotate(4deg)", std::nullopt},
        {"fill: red; font-size: 3px", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Importer::parseDeclarations(QString::fromLatin1(c.text)), c.expected) << c.text;
}

TEST(EditableSVGVocabulary, InputSizeLimit)
{
    // The limit is 2 × 1024 × 1024 bytes and is itself accepted; one byte more is refused, and so
    // is an empty input.
    EXPECT_EQ(Importer::maximumInputByteCount, 2'097'152);
    EXPECT_TRUE(Importer::acceptsInputByteCount(1));
    EXPECT_TRUE(Importer::acceptsInputByteCount(2'097'152));
    EXPECT_FALSE(Importer::acceptsInputByteCount(2'097'153));
    EXPECT_FALSE(Importer::acceptsInputByteCount(0));
}

} // namespace
} // namespace nilt
