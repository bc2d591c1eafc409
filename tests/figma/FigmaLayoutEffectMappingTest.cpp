/*
 * Checks how one node's layout, effects and blend mode become an import item, and when a part that
 * cannot be carried over is recorded as an issue. The tests build a node with the small helpers at
 * the top, change the fields under study and pass it through itemUnder, which sets the axis of the
 * parent stack. They then compare the item's values and its issue flags separately, because a
 * value may be kept, kept with an issue, or dropped. A few layout checks call Mapper::stackLayout
 * directly, since a node's own stack does not need a parent context.
 */
#include "figma/NiltFigmaNodeImportMapper.h"

#include <gtest/gtest.h>

using namespace nilt;
using Issue = NiltFigmaNodeMappingIssue;
namespace Mapper = NiltFigmaNodeImportMapper;
using Axis = Mapper::StackAxis;

namespace {

// Passing nullopt leaves layoutMode unset, which gives the child, effect and blend mode tests a
// node without a stack of its own. An explicit "NONE" is a separate input and has its own table
// case.
NiltFigmaNode frame(std::optional<QString> layoutMode)
{
    NiltFigmaNode node;
    node.id = u"1"_qs;
    node.type = u"FRAME"_qs;
    node.absoluteBoundingBox = NiltFigmaRectangle{0, 0, 100, 100};
    node.layoutMode = std::move(layoutMode);
    return node;
}

// Starts from the root context and replaces just the parent axis, so two calls with the same node
// can differ through that axis alone.
NiltFigmaNodeImportItem itemUnder(const NiltFigmaNode& node, Axis parentAxis)
{
    Mapper::NodeContext context = Mapper::rootContext(node);
    context.parentStackAxis = parentAxis;
    return Mapper::makeItem(node, context);
}

// Visibility, blend mode and the behind-node setting keep their defaults; tests that need other
// values change them on the returned effect.
NiltFigmaEffect shadow(const char* type, double x, double y, double radius, std::optional<double> spread = std::nullopt)
{
    NiltFigmaEffect effect;
    effect.type = QString::fromLatin1(type);
    effect.color = NiltFigmaColor{0, 0, 0, 0.5};
    effect.offset = NiltFigmaEffectOffset{x, y};
    effect.radius = radius;
    effect.spread = spread;
    return effect;
}

// Sets no offset or colour, so a type that needs them must not be built with this helper.
NiltFigmaEffect blur(const char* type, double radius)
{
    NiltFigmaEffect effect;
    effect.type = QString::fromLatin1(type);
    effect.radius = radius;
    return effect;
}

} // namespace

TEST(FigmaLayoutMapping, ReadsTheNodesOwnStackLayout)
{
    NiltFigmaNode row = frame(u"HORIZONTAL"_qs);
    row.itemSpacing = 12;
    row.paddingLeft = 16;
    const NiltFigmaNodeImportItem item = itemUnder(row, Axis::none);
    // Stops the test here if there is no layout, because the comparison below dereferences the
    // optional.
    ASSERT_TRUE(item.stackLayout);
    // The 16 from paddingLeft is the last of the four paddings. Alignment, sizing and wrap fields
    // that the node leaves unset must read as start, fixed and noWrap.
    const ImageEditorStackLayout expected = ImageEditorStackLayout::make(
        ImageEditorStackAxis::horizontal, 12, 0, 0, 0, 16, ImageEditorStackPrimaryAlignment::start,
        ImageEditorStackCrossAlignment::start, ImageEditorStackSizingMode::fixed, ImageEditorStackSizingMode::fixed,
        ImageEditorStackWrapMode::noWrap, 0, ImageEditorStackCrossTrackAlignment::automatic);
    EXPECT_EQ(*item.stackLayout, expected);
    EXPECT_TRUE(item.issues.empty());

    // The copy stays horizontal, which matters: wrap and baseline are accepted in a row but raise
    // an issue in a column, as the next test shows.
    NiltFigmaNode hugging = row;
    hugging.primaryAxisSizingMode = u"AUTO"_qs;
    hugging.primaryAxisAlignItems = u"SPACE_BETWEEN"_qs;
    hugging.counterAxisAlignItems = u"BASELINE"_qs;
    hugging.layoutWrap = u"WRAP"_qs;
    hugging.counterAxisAlignContent = u"SPACE_BETWEEN"_qs;
    const auto hugged = Mapper::stackLayout(hugging);
    EXPECT_EQ(hugged->primarySizingMode, ImageEditorStackSizingMode::hug);
    EXPECT_EQ(hugged->primaryAlignment, ImageEditorStackPrimaryAlignment::spaceBetween);
    EXPECT_EQ(hugged->crossAlignment, ImageEditorStackCrossAlignment::baseline);
    EXPECT_EQ(hugged->wrapMode, ImageEditorStackWrapMode::wrap);
    EXPECT_EQ(hugged->crossTrackAlignment, ImageEditorStackCrossTrackAlignment::spaceBetween);
    EXPECT_TRUE(itemUnder(hugging, Axis::none).issues.empty());
    // In a row the horizontal size is the primary one, so this FIXED wins over the AUTO still set
    // in primaryAxisSizingMode, and hug becomes fixed.
    hugging.layoutSizingHorizontal = u"FIXED"_qs;
    EXPECT_EQ(Mapper::stackLayout(hugging)->primarySizingMode, ImageEditorStackSizingMode::fixed);
}

TEST(FigmaLayoutMapping, FlagsLayoutsTheEditorCannotKeep)
{
    // Each call changes its own fresh vertical frame and returns it, so no case can leak a setting
    // into another.
    const auto with = [](auto change) {
        NiltFigmaNode node = frame(u"VERTICAL"_qs);
        change(node);
        return node;
    };
    struct Case {
        const char* label;
        NiltFigmaNode node;
        Axis parent;
        // Separate from hasStack: a wrapping column is flagged yet keeps its stack, while an
        // unknown layout is flagged and has none.
        bool flattened;
        bool hasStack;
    };
    // The check after the loop picks the wrapping column by its index, 2, so new cases belong
    // after it or that index must change.
    const std::vector<Case> cases{
        {"no layout", frame(u"NONE"_qs), Axis::none, false, false},
        {"unknown layout", frame(u"GRID"_qs), Axis::none, true, false},
        {"wrapping column", with([](NiltFigmaNode& n) { n.layoutWrap = u"WRAP"_qs; }), Axis::none, true, true},
        {"negative spacing", with([](NiltFigmaNode& n) { n.itemSpacing = -20; }), Axis::none, false, true},
        {"negative padding", with([](NiltFigmaNode& n) { n.paddingTop = -4; }), Axis::none, true, true},
        {"baseline in a column", with([](NiltFigmaNode& n) { n.counterAxisAlignItems = u"BASELINE"_qs; }), Axis::none,
         true, true},
        {"fill without a stack parent", with([](NiltFigmaNode& n) { n.layoutSizingVertical = u"FILL"_qs; }), Axis::none,
         true, true},
        {"fill in a stack parent", with([](NiltFigmaNode& n) { n.layoutSizingVertical = u"FILL"_qs; }),
         Axis::horizontal, false, true},
        {"odd sizing mode", with([](NiltFigmaNode& n) { n.counterAxisSizingMode = u"STRETCH"_qs; }), Axis::none, true,
         true},
        {"size limits",
         [] {
             NiltFigmaNode n = frame(std::nullopt);
             // A size limit is enough for the issue, even though this node has neither a stack of
             // its own nor a stack parent.
             n.maxHeight = 40;
             return n;
         }(),
         Axis::none, true, false},
        {"child with odd positioning",
         [] {
             NiltFigmaNode n = frame(std::nullopt);
             n.layoutPositioning = u"STICKY"_qs;
             return n;
         }(),
         Axis::vertical, true, false},
        {"child grows too much",
         [] {
             NiltFigmaNode n = frame(std::nullopt);
             // The grow value is read because the parent is a stack. The next case repeats it
             // under Axis::none, where it has no effect and raises nothing.
             n.layoutGrow = 2000;
             return n;
         }(),
         Axis::vertical, true, false},
        {"same outside a stack",
         [] {
             NiltFigmaNode n = frame(std::nullopt);
             n.layoutGrow = 2000;
             return n;
         }(),
         Axis::none, false, false},
    };
    for (const Case& c : cases) {
        const NiltFigmaNodeImportItem item = itemUnder(c.node, c.parent);
        EXPECT_EQ(item.hasIssue(Issue::autoLayoutFlattened), c.flattened) << c.label;
        EXPECT_EQ(item.stackLayout.has_value(), c.hasStack) << c.label;
    }
    // The column does not take the row-only wrap.
    EXPECT_EQ(Mapper::stackLayout(cases[2].node)->wrapMode, ImageEditorStackWrapMode::noWrap);
}

// A horizontal fill is resolved against the parent's axis: along it the child grows by 1, across
// it the child stretches, and without a stack parent there is no child layout.
TEST(FigmaLayoutMapping, PlacesChildrenInTheirParentsStack)
{
    NiltFigmaNode child = frame(std::nullopt);
    child.layoutSizingHorizontal = u"FILL"_qs;
    const auto filled = itemUnder(child, Axis::horizontal);
    ASSERT_TRUE(filled.stackChildLayout);
    EXPECT_EQ(filled.stackChildLayout->grow, 1);
    EXPECT_FALSE(filled.stackChildLayout->stretchesCrossAxis);
    EXPECT_FALSE(filled.hasIssue(Issue::autoLayoutFlattened));
    // Under a vertical parent the horizontal fill stretches across instead.
    EXPECT_EQ(itemUnder(child, Axis::vertical).stackChildLayout, ImageEditorStackChildLayout::make(0, true));
    EXPECT_EQ(itemUnder(child, Axis::none).stackChildLayout, std::nullopt);

    // An explicit STRETCH yields a child layout even under Axis::none, where the fill still set on
    // this node gave none.
    child.layoutAlign = u"STRETCH"_qs;
    EXPECT_EQ(itemUnder(child, Axis::none).stackChildLayout, ImageEditorStackChildLayout::make(0, true));

    NiltFigmaNode absolute = frame(std::nullopt);
    absolute.layoutPositioning = u"ABSOLUTE"_qs;
    const auto placed = itemUnder(absolute, Axis::horizontal);
    // Absolute positioning is a supported way out of the stack, so it sets the exclusion flag and
    // no issue, unlike the unknown "STICKY" above.
    EXPECT_TRUE(placed.isStackLayoutExcluded);
    EXPECT_TRUE(placed.issues.empty());
}

TEST(FigmaEffectMapping, CapsEffectsAndKeepsTheLastOfEachKind)
{
    NiltFigmaNode node = frame(std::nullopt);
    node.effects = std::vector{shadow("DROP_SHADOW", 0, 100, 50, 30)};
    auto item = itemUnder(node, Axis::none);
    ASSERT_EQ(item.effects.size(), 1u);
    // The y offset of 100 comes out as 80, and the last two numbers are 30 and 24 where the input
    // had 50 and 30. The extra parentheses keep the commas inside the braces from splitting the
    // macro's arguments.
    EXPECT_EQ(item.effects[0],
              (NiltFigmaPlanEffect{NiltFigmaPlanEffectKind::dropShadow, {0, 0, 0, 0.5}, 0, 80, 30, 24}));
    EXPECT_TRUE(item.hasIssue(Issue::effectsFlattened));

    // Of the two drop shadows the second survives, in its own position. Three effects become the
    // blur at index 0 and the shadow with radius 6 at index 1; overwriting the first shadow in
    // place would have swapped them.
    node.effects = std::vector{shadow("DROP_SHADOW", 1, 1, 4), blur("LAYER_BLUR", 8), shadow("DROP_SHADOW", 2, 2, 6)};
    item = itemUnder(node, Axis::none);
    ASSERT_EQ(item.effects.size(), 2u);
    EXPECT_EQ(item.effects[0].kind, NiltFigmaPlanEffectKind::layerBlur);
    EXPECT_EQ(item.effects[1].radius, 6);
    EXPECT_TRUE(item.hasIssue(Issue::effectsFlattened));

    // A hidden effect is left out of the plan, and the loss is still reported.
    NiltFigmaEffect hidden = shadow("INNER_SHADOW", 1, 1, 4);
    hidden.visible = false;
    NiltFigmaEffect behind = shadow("DROP_SHADOW", 1, 1, 4);
    behind.showShadowBehindNode = false;
    NiltFigmaEffect tinted = shadow("INNER_SHADOW", 1, 1, 4);
    tinted.blendMode = u"MULTIPLY"_qs;
    struct Case {
        const char* label;
        std::vector<NiltFigmaEffect> effects;
        // Counts the effects that survive. An unsupported setting on a known shadow keeps the
        // effect and flags it, while an unknown type or a missing offset drops it and flags it.
        std::size_t planned;
        bool flattened;
    };
    const std::vector<Case> cases{
        {"hidden inner shadow", {hidden}, 0, true},
        {"wide blur", {blur("LAYER_BLUR", 300)}, 1, true},
        {"small blur", {blur("LAYER_BLUR", 8)}, 1, false},
        {"background blur and shadows", {blur("BACKGROUND_BLUR", 8), shadow("INNER_SHADOW", 0, 3, 4, 2)}, 2, false},
        {"shadow hidden behind", {behind}, 1, true},
        {"blended shadow", {tinted}, 1, true},
        {"unknown effect", {blur("GLASS", 4)}, 0, true},
        {"shadow without an offset",
         {[] {
             auto e = shadow("DROP_SHADOW", 0, 0, 4);
             // The shadow helper fills in an offset, so it has to be cleared again to get an
             // incomplete shadow.
             e.offset.reset();
             return e;
         }()},
         0,
         true},
    };
    for (const Case& c : cases) {
        // Replaces the whole list, so reusing one node carries nothing over from the previous
        // case.
        node.effects = c.effects;
        item = itemUnder(node, Axis::none);
        EXPECT_EQ(item.effects.size(), c.planned) << c.label;
        EXPECT_EQ(item.hasIssue(Issue::effectsFlattened), c.flattened) << c.label;
    }
    // The table only counted the wide blur; this pins its limit, with a radius of 300 cut to 256.
    node.effects = std::vector{blur("LAYER_BLUR", 300)};
    EXPECT_EQ(itemUnder(node, Axis::none).effects.front().radius, 256);
}

// Names match in their exact upper-case form, so "multiply" is as unknown as "PLUS_LIGHTER". An
// unknown and a missing name both give no mode, and only the issue tells them apart.
TEST(FigmaBlendModeMapping, MapsKnownNamesAndFlagsTheRest)
{
    struct Case {
        std::optional<QString> name;
        std::optional<QString> mode;
        bool flattened;
    };
    const std::vector<Case> cases{
        {u"PASS_THROUGH"_qs, u"passThrough"_qs, false},
        {u"MULTIPLY"_qs, u"multiply"_qs, false},
        {u"LINEAR_BURN"_qs, u"linearBurn"_qs, false},
        {u"LUMINOSITY"_qs, u"luminosity"_qs, false},
        {u"multiply"_qs, std::nullopt, true},
        {u"PLUS_LIGHTER"_qs, std::nullopt, true},
        {std::nullopt, std::nullopt, false},
    };
    for (const Case& c : cases) {
        NiltFigmaNode node = frame(std::nullopt);
        node.blendMode = c.name;
        const auto item = itemUnder(node, Axis::none);
        EXPECT_EQ(item.blendMode, c.mode) << c.name.value_or(u"(none)"_qs).toStdString();
        EXPECT_EQ(item.hasIssue(Issue::blendModeFlattened), c.flattened) << c.name.value_or(u"(none)"_qs).toStdString();
    }
}
