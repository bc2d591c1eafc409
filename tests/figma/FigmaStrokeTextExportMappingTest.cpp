/*
 * Builds small nodes by hand, maps each one to an import item and checks both the issues raised
 * and the values kept. Strokes and text run through tables of cases and then check exact values;
 * corners and exports go step by step. An issue does not mean the value is gone: depending on the
 * field, a flagged value is kept as it was, pulled to a limit, averaged or dropped, so the tests
 * check flag and value separately.
 */
#include "figma/NiltFigmaNodeImportMapper.h"

#include <gtest/gtest.h>

using namespace nilt;
using Issue = NiltFigmaNodeMappingIssue;
namespace Mapper = NiltFigmaNodeImportMapper;

namespace {

// Leaves strokes, corners, text and exports unset, so an issue comes from what the test adds. The
// size matters, because stroke and radius limits depend on the box.
NiltFigmaNode textExportMappingShape(const QString& type, double width = 100, double height = 100)
{
    NiltFigmaNode node;
    node.id = u"1"_qs;
    node.type = type;
    node.absoluteBoundingBox = NiltFigmaRectangle{0, 0, width, height};
    return node;
}

// Adds one solid paint, without which the weight is not checked: the "no solid stroke" row has
// weight 500 and raises nothing.
NiltFigmaNode stroked(const QString& type, double weight, double width = 100, double height = 100)
{
    NiltFigmaNode node = textExportMappingShape(type, width, height);
    NiltFigmaPaint paint;
    paint.type = u"SOLID"_qs;
    paint.color = NiltFigmaColor{0, 0, 0, std::nullopt};
    node.strokes = std::vector{paint};
    node.strokeWeight = weight;
    return node;
}

// The node supplies its own root context, so it is mapped as the top of an import, with no parent.
NiltFigmaNodeImportItem itemOf(const NiltFigmaNode& node) { return Mapper::makeItem(node, Mapper::rootContext(node)); }

// The value's meaning follows `type`: "SCALE" with 2 is a factor, "WIDTH" with 300 a target width.
NiltFigmaExportSetting setting(const char* format, const char* type, double value)
{
    return {u"@x"_qs, QString::fromLatin1(format), {QString::fromLatin1(type), value}};
}

} // namespace

TEST(FigmaStrokeMapping, ChecksWeightsAndStylesOfSolidStrokes)
{
    // Takes the node by value and returns it, so a row can be changed inside the initializer list.
    const auto with = [](NiltFigmaNode node, auto change) {
        change(node);
        return node;
    };
    struct Case {
        const char* label;
        NiltFigmaNode node;
        bool weightFlattened;
        bool styleFlattened;
    };
    // Rows 1, 2, 8 and 9 are read by index after the loop, so new rows belong at the end. The
    // weight limit depends on the shape: in a 100 by 100 box, 60 passes on a frame but is flagged
    // on an ellipse.
    const std::vector<Case> cases{
        {"plain", stroked(u"FRAME"_qs, 2), false, false},
        {"even sides",
         with(stroked(u"FRAME"_qs, 9),
              [](auto& n) {
                  // Side weights win over the uniform 9. Four equal sides reduce to one weight, 2,
                  // with nothing lost.
                  n.individualStrokeWeights = {{2, 2, 2, 2}};
              }),
         false, false},
        {"uneven sides",
         with(stroked(u"FRAME"_qs, 9),
              [](auto& n) {
                  // One weight has to stand for four sides, so the item gets their mean, (1 + 2 +
                  // 1 + 2) / 4 = 1.5, and the flag.
                  n.individualStrokeWeights = {{1, 2, 1, 2}};
              }),
         true, false},
        {"hairline", stroked(u"FRAME"_qs, 0.05), true, false},
        {"too wide", stroked(u"FRAME"_qs, 120), true, false},
        {"wide on an ellipse", stroked(u"ELLIPSE"_qs, 60), true, false},
        {"wide on a frame", stroked(u"FRAME"_qs, 60), false, false},
        {"no solid stroke", with(textExportMappingShape(u"FRAME"_qs), [](auto& n) { n.strokeWeight = 500; }), false,
         false},
        {"lower-case miter",
         with(stroked(u"FRAME"_qs, 2),
              [](auto& n) {
                  n.strokeJoin = u"miter"_qs;
                  // The miter limit is 1 / sin(angle / 2): sin(14.48°) is about 0.25, which gives
                  // 4. The angle is rounded, hence the tolerance below.
                  n.strokeMiterAngle = 28.96;
              }),
         false, false},
        {"needle miter",
         with(stroked(u"FRAME"_qs, 2),
              [](auto& n) {
                  n.strokeJoin = u"MITER"_qs;
                  // The same formula gives about 1146 here, so the limit is dropped and the style
                  // flagged.
                  n.strokeMiterAngle = 0.1;
              }),
         false, true},
        {"odd cap", with(stroked(u"FRAME"_qs, 2), [](auto& n) { n.strokeCap = u"WAVY"_qs; }), false, true},
        {"one dash", with(stroked(u"FRAME"_qs, 2), [](auto& n) { n.strokeDashes = std::vector<double>{4}; }), false,
         true},
        {"dash and gap",
         with(stroked(u"FRAME"_qs, 2),
              [](auto& n) {
                  n.strokeDashes = std::vector<double>{4, 2};
              }),
         false, false},
        {"zero gap",
         with(stroked(u"FRAME"_qs, 2),
              [](auto& n) {
                  // A dash needs a gap above zero: {4, 2} passes, while {4} and {4, 0} are
                  // flagged.
                  n.strokeDashes = std::vector<double>{4, 0};
              }),
         false, true},
    };
    for (const Case& c : cases) {
        const auto item = itemOf(c.node);
        // Both flags are checked on each row, so a weight problem that also raised the style flag
        // would fail.
        EXPECT_EQ(item.hasIssue(Issue::strokeWeightFlattened), c.weightFlattened) << c.label;
        EXPECT_EQ(item.hasIssue(Issue::strokeStyleFlattened), c.styleFlattened) << c.label;
    }
    EXPECT_EQ(itemOf(cases[1].node).strokeWeight, 2);
    EXPECT_EQ(itemOf(cases[2].node).strokeWeight, 1.5);
    const auto miter = itemOf(cases[8].node);
    // Fatal, because the next line dereferences the optional.
    ASSERT_TRUE(miter.strokeMiterLimit);
    EXPECT_NEAR(*miter.strokeMiterLimit, 4.0, 0.01);
    EXPECT_EQ(miter.strokeJoin, u"miter"_qs);
    EXPECT_EQ(itemOf(cases[9].node).strokeMiterLimit, std::nullopt);
}

TEST(FigmaCornerMapping, ReadsUniformAndPerCornerRadii)
{
    NiltFigmaNode nearlyEven = textExportMappingShape(u"RECTANGLE"_qs);
    // A difference of 0.0005 counts as even, so the item gets a single radius and no list of
    // corners.
    nearlyEven.rectangleCornerRadii = std::vector<double>{8, 8, 8, 8.0005};
    auto item = itemOf(nearlyEven);
    EXPECT_EQ(item.cornerRadius, 8);
    EXPECT_EQ(item.cornerRadii, std::nullopt);
    EXPECT_FALSE(item.hasIssue(Issue::cornerRadiusFlattened));

    NiltFigmaNode alternating = textExportMappingShape(u"RECTANGLE"_qs);
    // The corner list wins over the uniform 3, and the item fills just one of its two radius
    // fields.
    alternating.rectangleCornerRadii = std::vector<double>{8, 0, 8, 0};
    alternating.cornerRadius = 3;
    item = itemOf(alternating);
    EXPECT_EQ(item.cornerRadius, std::nullopt);
    EXPECT_EQ(item.cornerRadii, (NiltFigmaPlanCornerRadii{8, 0, 8, 0}));

    // Half the shorter side is 20 / 2 = 10, so a radius of 12 does not fit. It is flagged but kept
    // at 12.
    NiltFigmaNode narrow = textExportMappingShape(u"RECTANGLE"_qs, 40, 20);
    narrow.cornerRadius = 12;
    item = itemOf(narrow);
    EXPECT_TRUE(item.hasIssue(Issue::cornerRadiusFlattened));
    EXPECT_EQ(item.cornerRadius, 12);

    NiltFigmaNode smooth = textExportMappingShape(u"RECTANGLE"_qs);
    // Smoothing alone loses nothing, as there is no rounded corner to smooth. It is flagged once a
    // radius is set.
    smooth.cornerSmoothing = 0.6;
    EXPECT_FALSE(itemOf(smooth).hasIssue(Issue::cornerRadiusFlattened));
    EXPECT_EQ(itemOf(smooth).cornerSmoothing, 0.6);
    smooth.cornerRadius = 8;
    EXPECT_TRUE(itemOf(smooth).hasIssue(Issue::cornerRadiusFlattened));

    NiltFigmaNode broken = textExportMappingShape(u"RECTANGLE"_qs);
    // Three radii cannot describe four corners, so the list is flagged and no radius is made up
    // from it.
    broken.rectangleCornerRadii = std::vector<double>{8, 8, 8};
    EXPECT_TRUE(itemOf(broken).hasIssue(Issue::cornerRadiusFlattened));
    EXPECT_EQ(itemOf(broken).cornerRadius, std::nullopt);
}

TEST(FigmaTextMapping, BuildsTextAndFlagsStylesTheEditorCannotKeep)
{
    // Text with no style at all must map to the defaults without an issue, which lets the rows
    // below blame their own style.
    NiltFigmaNode bare = textExportMappingShape(u"TEXT"_qs);
    bare.characters = u"Hello"_qs;
    auto item = itemOf(bare);
    ASSERT_TRUE(item.text);
    EXPECT_EQ(item.text->horizontalAlignment, u"left"_qs);
    EXPECT_EQ(item.text->textCase, ImageEditorTextCase::original);
    EXPECT_EQ(item.text->verticalAlignment, ImageEditorTextVerticalAlignment::top);
    EXPECT_EQ(item.text->decoration, NiltFigmaPlanTextDecoration::none);
    EXPECT_TRUE(item.issues.empty());

    struct Case {
        const char* label;
        NiltFigmaTypeStyle style;
        // Compared as a whole list, order included, so an extra issue fails too. Rows with several
        // issues name them alphabetically.
        std::vector<Issue> issues;
    };
    // Line height is judged against the font size: 24 / 16 = 1.5 passes, while 200 / 16 = 12.5 and
    // 12 / 16 = 0.75 are flagged. Without a size there is no ratio, and 300 passes.
    const std::vector<Case> cases{
        {"line height 24 at 16", {.fontSize = 16, .lineHeightPx = 24}, {}},
        {"line height 200", {.fontSize = 16, .lineHeightPx = 200}, {Issue::textLineHeightFlattened}},
        {"line height below the size", {.fontSize = 16, .lineHeightPx = 12}, {Issue::textLineHeightFlattened}},
        {"unknown unit",
         {.fontSize = 16, .lineHeightPercent = 120, .lineHeightUnit = u"PIXELS"_qs},
         {Issue::textLineHeightFlattened}},
        {"percent of the size", {.fontSize = 20, .lineHeightPercent = 150, .lineHeightUnit = u"FONT_SIZE_%"_qs}, {}},
        {"line height without a size", {.lineHeightPx = 300}, {}},
        {"medium weight", {.fontWeight = 500}, {Issue::textFontWeightFlattened}},
        {"bold weight", {.fontWeight = 700}, {}},
        {"huge size", {.fontSize = 300}, {Issue::textBoxEnlarged, Issue::textFontSizeFlattened}},
        {"wide spacing", {.letterSpacing = 60}, {Issue::textLetterSpacingFlattened}},
        {"unknown names",
         {.textAlignHorizontal = u"START"_qs,
          .textAlignVertical = u"MIDDLE"_qs,
          .textDecoration = u"OVERLINE"_qs,
          .textAutoResize = u"GROW"_qs,
          .textCase = u"SWAP"_qs},
         {Issue::textAutoResizeFlattened, Issue::textCaseFlattened, Issue::textDecorationFlattened,
          Issue::textHorizontalAlignmentFlattened, Issue::textVerticalAlignmentFlattened}},
        {"paragraph limits",
         {.paragraphIndent = -1, .paragraphSpacing = 500},
         {Issue::textParagraphIndentFlattened, Issue::textParagraphSpacingFlattened}},
    };
    for (const Case& c : cases) {
        NiltFigmaNode node = bare;
        node.style = c.style;
        EXPECT_EQ(itemOf(node).issues, c.issues) << c.label;
    }

    NiltFigmaNode styled = bare;
    // Three values out of range, treated differently: the size stays 300, while letter spacing
    // drops from 60 to 48 and paragraph spacing from 500 to 400.
    styled.style = NiltFigmaTypeStyle{.fontSize = 300, .letterSpacing = 60, .paragraphSpacing = 500};
    item = itemOf(styled);
    EXPECT_EQ(item.text->fontSize, 300);
    EXPECT_EQ(item.text->letterSpacing, 48);
    EXPECT_EQ(item.text->paragraphSpacing, 400);
    // The percentage is taken of the font size: 150% of 20 is 30.
    NiltFigmaTypeStyle percent{.fontSize = 20, .lineHeightPercent = 150, .lineHeightUnit = u"FONT_SIZE_%"_qs};
    EXPECT_EQ(Mapper::lineHeight(percent), 30);
}

TEST(FigmaExportMapping, KeepsPresetsAtUsableScales)
{
    NiltFigmaNode node = textExportMappingShape(u"FRAME"_qs, 100, 50);
    // SVG has no preset and is left out, which raises the partial flag. JPG at width 300 on a node
    // 100 wide comes out as scale 300 / 100 = 3.
    node.exportSettings =
        std::vector{setting("PNG", "SCALE", 2), setting("SVG", "SCALE", 1), setting("JPG", "WIDTH", 300)};
    auto item = itemOf(node);
    // Fatal, because the lines below index into the list.
    ASSERT_EQ(item.exportPresets.size(), 2u);
    EXPECT_EQ(item.exportPresets[0].format, ImageEditorExportFormat::png);
    EXPECT_EQ(item.exportPresets[1].format, ImageEditorExportFormat::jpeg);
    EXPECT_EQ(item.exportPresets[1].exportScale(QRectF(0, 0, 100, 50)), 3);
    EXPECT_TRUE(item.hasIssue(Issue::exportSettingsPartiallyPreserved));

    // A PDF setting loses its height of 3 and becomes scale 1, and this is not reported as an
    // issue.
    node.exportSettings = std::vector{setting("PDF", "HEIGHT", 3)};
    item = itemOf(node);
    ASSERT_EQ(item.exportPresets.size(), 1u);
    EXPECT_EQ(item.exportPresets[0].constraint, ImageEditorSliceExportConstraint::scale);
    EXPECT_EQ(item.exportPresets[0].value, 1);
    EXPECT_TRUE(item.issues.empty());

    // A scale of 8 is dropped with a flag, not lowered to a usable one.
    node.exportSettings = std::vector{setting("PNG", "SCALE", 8)};
    item = itemOf(node);
    EXPECT_TRUE(item.exportPresets.empty());
    EXPECT_TRUE(item.hasIssue(Issue::exportSettingsPartiallyPreserved));

    // Parentheses make 17 equal copies. Equal presets are not merged, so the list stops at its
    // limit of 16, and the one cut off raises the flag.
    node.exportSettings = std::vector(17, setting("PNG", "SCALE", 1));
    item = itemOf(node);
    EXPECT_EQ(item.exportPresets.size(), 16u);
    EXPECT_TRUE(item.hasIssue(Issue::exportSettingsPartiallyPreserved));
}
