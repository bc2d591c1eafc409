// Style sheets, inheritance and colours of an imported SVG shape: what the
// strict CSS subset applies, and everything outside it refusing the file.
#include "formats/svg/NiltEditableSVGDocumentImport.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

std::optional<NiltEditableSVGImport> svgStyleImport(const QString& inner)
{
    return NiltEditableSVGImporter::importDocument(
        (QStringLiteral("<svg>") + inner + QStringLiteral("</svg>")).toUtf8());
}

// The fill colour of a 10 × 10 rectangle styled by `inner` (which holds the
// rect), or nothing when the file is refused.
std::optional<RGBAColor> fillOf(const QString& inner)
{
    const auto imported = svgStyleImport(inner);
    if (!imported)
        return std::nullopt;
    return imported->content.fillColor;
}

const RGBAColor svgStyleRed{1, 0, 0, 1};
const RGBAColor blue{0, 0, 1, 1};
const RGBAColor green{0, 128.0 / 255, 0, 1};

TEST(EditableSVGStyle, TheCascadeOrdersStyleAttributeRulesBySpecificityAndAttributes)
{
    const QString rect = QStringLiteral("<g class='a b'><rect id='r' class='c' width='10' height='10' %1/></g>");
    struct Case {
        const char* sheet;
        const char* attributes;
        RGBAColor fill;
    };
    const Case cases[] = {
        {"rect{fill:red} rect{fill:blue}", "", blue}, // equal: the later block
        {"#r{fill:red} .c.c{fill:blue}", "", svgStyleRed}, // 100 beats 20
        {".c{fill:red} rect{fill:blue}", "", svgStyleRed}, // 10 beats 1
        {"rect{fill:red}", "style='fill:blue'", blue}, // the style attribute beats rules
        {"rect{fill:red}", "fill='blue'", svgStyleRed}, // a rule beats the attribute
        {"g > rect{fill:red}", "", svgStyleRed}, // child
        {"g>rect{fill:red}", "", svgStyleRed},
        {"svg rect{fill:red}", "", svgStyleRed}, // descendant at any depth
        {"svg > rect{fill:red}", "fill='blue'", blue}, // not a child of svg
        {"RECT{fill:red}", "", svgStyleRed}, // type names in any case
        {"#R{fill:red}", "fill='blue'", blue}, // ids compare exactly
        {"/* first */ .a rect{fill:red} /* between */ *{fill:blue}", "", svgStyleRed},
    };
    for (const Case& c : cases) {
        // Every class of the chain must be named by some rule; this block
        // names them and sets nothing.
        const auto fill = fillOf(QStringLiteral("<style>.a, .b, .c {} %1</style>").arg(QLatin1String(c.sheet))
                                 + rect.arg(QLatin1String(c.attributes)));
        ASSERT_TRUE(fill) << c.sheet;
        EXPECT_EQ(*fill, c.fill) << c.sheet << " / " << c.attributes;
    }
    // Blocks in two style elements keep document order.
    EXPECT_EQ(fillOf(QStringLiteral("<style type=' TEXT/CSS '>rect{fill:red}</style><style>rect{fill:blue}</style>"
                                    "<rect width='1' height='1'/>")),
              blue);
}

TEST(EditableSVGStyle, AnythingOutsideTheSubsetRefusesTheFile)
{
    for (const char* sheet :
         {"rect:hover{fill:red}", "a{fill:red}", "rect[x]{fill:red}", "g + rect{fill:red}", "g ~ rect{fill:red}",
          "@media print{rect{fill:red}}", "rect{fill:red !IMPORTANT}", "rect{display:none}", "rect{fill:}",
          "rect{fill red}", "rect{fill:red", "rect{fill:red}}", "/* open", "*/ rect{fill:red}", ", rect{fill:red}",
          "g >{fill:red}", ".1a{fill:red}", "#a#b{fill:red}", "stray text"})
        EXPECT_FALSE(svgStyleImport(
            QStringLiteral("<style>%1</style><rect class='c' width='1' height='1'/>").arg(QLatin1String(sheet))))
            << sheet;
    EXPECT_FALSE(
        svgStyleImport(QStringLiteral("<style media='all'>rect{fill:red}</style><rect width='1' height='1'/>")));
    EXPECT_FALSE(svgStyleImport(QStringLiteral("<link href='a.css'/><rect width='1' height='1'/>")));
    EXPECT_FALSE(svgStyleImport(QStringLiteral("<rect style='display:none' width='1' height='1'/>")));
    EXPECT_FALSE(svgStyleImport(QStringLiteral("<style>.x{fill:red}</style><rect class='y' width='1' height='1'/>")))
        << "a class no rule names";
}

TEST(EditableSVGStyle, ALongDescendantSelectorOverDeepNestingIsDecidedQuickly)
{
    // 60 compounds against 200 nested groups: trying every way to place the
    // compounds on the ancestors would never end.
    QString selector = QStringLiteral("#nowhere ");
    for (int i = 0; i < 60; ++i)
        selector += QStringLiteral("g ");
    QString open, close;
    for (int i = 0; i < 200; ++i) {
        open += QStringLiteral("<g>");
        close += QStringLiteral("</g>");
    }
    const QString body = QStringLiteral("<style>%1 rect{fill:red}</style>").arg(selector) + open
                         + QStringLiteral("<rect width='1' height='1'/>") + close;
    const auto imported = svgStyleImport(body);
    ASSERT_TRUE(imported);
    EXPECT_EQ(imported->content.fillColor, RGBAColor::black()) << "no element has the id: the rule does not match";
}

TEST(EditableSVGStyle, InheritanceOpacityAndCurrentColor)
{
    EXPECT_EQ(fillOf(QStringLiteral("<g fill='red'><rect width='1' height='1' fill='inherit'/></g>")), svgStyleRed);
    EXPECT_EQ(fillOf(QStringLiteral("<g fill='red'><rect width='1' height='1'/></g>")), svgStyleRed);
    EXPECT_EQ(fillOf(QStringLiteral("<rect width='1' height='1' fill='inherit'/>")), (RGBAColor::black()));
    EXPECT_EQ(fillOf(QStringLiteral("<g color='green'><rect width='1' height='1' fill='currentColor'/></g>")), green);

    const auto faded = svgStyleImport(QStringLiteral("<g opacity='50%'><rect width='1' height='1' opacity='0.5' "
                                                     "fill-opacity='0.8' stroke='red' stroke-opacity='.5'/></g>"));
    ASSERT_TRUE(faded);
    // The chain's opacities fade the element as a whole: the layer's
    // opacity, not its paints'.
    EXPECT_DOUBLE_EQ(faded->opacity, 0.25);
    EXPECT_DOUBLE_EQ(faded->content.fillOpacity, 0.8);
    EXPECT_DOUBLE_EQ(faded->content.strokeOpacity, 0.5);
    // A transparent element is still a valid one: it comes in as a layer
    // at no opacity, its paints as the file gives them.
    const auto hidden = svgStyleImport(QStringLiteral("<rect width='1' height='1' stroke='red' opacity='0'/>"));
    ASSERT_TRUE(hidden);
    EXPECT_DOUBLE_EQ(hidden->opacity, 0);
    EXPECT_DOUBLE_EQ(hidden->content.strokeOpacity, 1);
    EXPECT_FALSE(svgStyleImport(QStringLiteral("<rect width='1' height='1' opacity='1.5'/>")))
        << "opacities are not clamped";
    EXPECT_FALSE(svgStyleImport(QStringLiteral("<rect width='1' height='1' opacity='inherit'/>")));
}

TEST(EditableSVGStyle, ColourForms)
{
    struct Case {
        const char* fill;
        std::optional<RGBAColor> color;
        double opacity = 1;
    };
    const Case cases[] = {
        {"#f00", svgStyleRed},
        {"#FF000080", svgStyleRed, 128.0 / 255},
        {"#f008", svgStyleRed, 136.0 / 255},
        {"rgb(255, 0, 0)", svgStyleRed},
        {"rgb(100% 0% 0%)", svgStyleRed},
        {"rgba(0, 0, 255, 50%)", blue, 0.5},
        {"rgb(0 0 255 / 0.25)", blue, 0.25},
        {"hsl(240, 100%, 50%)", blue},
        {"hsl(0.5turn 100% 25%)", RGBAColor{0, 0.5, 0.5, 1}},
        {"hsla(-120deg, 100%, 50%, 1)", blue},
        {"hsl(240 100% 50% / 40%)", blue, 0.4},
        {"RebeccaPurple", RGBAColor{102.0 / 255, 51.0 / 255, 153.0 / 255, 1}},
        {"rgb(256, 0, 0)", std::nullopt},
        {"rgba(0, 0, 0)", std::nullopt},
        {"rgb(0, 0, 0 / 1)", std::nullopt},
        {"#12345", std::nullopt},
        {"hsl(0, 100, 50%)", std::nullopt},
        {"hsla(240, 100%, 50%, 2)", std::nullopt},
        {"rgba(0, 0, 255, 150%)", std::nullopt},
        {"url(#g)", std::nullopt},
        {"notacolour", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto imported =
            svgStyleImport(QStringLiteral("<rect width='1' height='1' fill='%1'/>").arg(QLatin1String(c.fill)));
        ASSERT_EQ(imported.has_value(), c.color.has_value()) << c.fill;
        if (!imported)
            continue;
        EXPECT_NEAR(imported->content.fillColor.red, c.color->red, 1e-12) << c.fill;
        EXPECT_NEAR(imported->content.fillColor.green, c.color->green, 1e-12) << c.fill;
        EXPECT_NEAR(imported->content.fillColor.blue, c.color->blue, 1e-12) << c.fill;
        EXPECT_NEAR(imported->content.fillOpacity, c.opacity, 1e-12) << c.fill;
    }
}

} // namespace
} // namespace nilt
