/*
 * Checks how a fetched node tree becomes a flat list of import items, and how a finished plan is
 * refined afterwards. The mapper walks the tree parent first, gives each item a frame relative to
 * the root, and records as issues what the target model cannot hold. An item without a target kind
 * is unsupported, one with issues is partial, and the rest are exact. Plan tests then attach
 * images and resolve variables, steps that replace or remove issues. Issue lists are compared in
 * order, so expected lists must follow the mapper's sorting.
 */
#include "figma/NiltFigmaNodeImportMapper.h"
#include "figma/NiltFigmaVariableStore.h"

#include <gtest/gtest.h>

using namespace nilt;
using Issue = NiltFigmaNodeMappingIssue;
using Kind = NiltFigmaNodeTargetKind;
using Fidelity = NiltFigmaNodeMappingFidelity;
namespace Mapper = NiltFigmaNodeImportMapper;

namespace {

// Leaving the box out is meaningful: such a node is mapped with the missingBounds issue.
NiltFigmaNode node(const QString& id, const QString& type, std::optional<NiltFigmaRectangle> box = std::nullopt)
{
    NiltFigmaNode n;
    n.id = id;
    n.name = u"Node "_qs + id;
    n.type = type;
    n.absoluteBoundingBox = box;
    return n;
}

NiltFigmaRectangle box(double x, double y, double w = 10, double h = 10) { return {x, y, w, h}; }

// For trees that are expected to map. A refusal is reported here and yields an empty list, so
// callers that index the result check its size first.
std::vector<NiltFigmaNodeImportItem> mapped(const NiltFigmaNode& root)
{
    auto items = Mapper::mapTree(root);
    EXPECT_TRUE(items.has_value());
    return items.value_or(std::vector<NiltFigmaNodeImportItem>{});
}

// Maps one node as if it were the root: no parent, no siblings and no walk into children. Issues
// that depend on a parent or on neighbours need mapped() instead.
NiltFigmaNodeImportItem single(const NiltFigmaNode& n) { return Mapper::makeItem(n, Mapper::rootContext(n)); }

// Returns a reference into the given vector, so the vector has to be kept in a variable for as
// long as the item is used.
const NiltFigmaNodeImportItem& itemNamed(const std::vector<NiltFigmaNodeImportItem>& items, const QString& id)
{
    const auto found = std::ranges::find(items, id, &NiltFigmaNodeImportItem::sourceID);
    EXPECT_NE(found, items.end()) << id.toStdString();
    return *found;
}

// Arguments go row by row, each row ending in its translation, so tx is third and ty is sixth.
std::vector<std::vector<double>> matrix(double m11, double m12, double tx, double m21, double m22, double ty)
{
    return {{m11, m12, tx}, {m21, m22, ty}};
}

} // namespace

TEST(FigmaNodeImportMapper, WalksInPreOrderWithFramesRelativeToTheRoot)
{
    NiltFigmaNode frame = node(u"1:1"_qs, u"FRAME"_qs, box(100, 200, 300, 400));
    NiltFigmaNode group = node(u"1:2"_qs, u"GROUP"_qs, box(110, 210));
    // Two levels deep, to tell root-relative from parent-relative frames: less the root at (100,
    // 200) it lies at (20, 30), whereas less its group it would be (10, 20).
    group.children = std::vector{node(u"1:3"_qs, u"ELLIPSE"_qs, box(120, 230, 5, -3))};
    frame.children = std::vector{group, node(u"1:4"_qs, u"RECTANGLE"_qs, box(150, 260, 20, 30))};

    const auto items = mapped(frame);
    ASSERT_EQ(items.size(), 4u);
    const std::vector<QString> order{u"1:1"_qs, u"1:2"_qs, u"1:3"_qs, u"1:4"_qs};
    // The last node's parent is the frame again, which shows that the walk returns to the outer
    // level after the group's child.
    const std::vector<std::optional<QString>> parents{std::nullopt, u"1:1"_qs, u"1:2"_qs, u"1:1"_qs};
    const std::vector<int> depths{0, 1, 2, 1};
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].sourceID, order[i]);
        EXPECT_EQ(items[i].parentSourceID, parents[i]);
        EXPECT_EQ(items[i].depth, depths[i]);
    }
    EXPECT_EQ(items[0].frame, (NiltFigmaPlanRect{0, 0, 300, 400}));
    // Negative sizes are raised to 0.
    EXPECT_EQ(items[2].frame, (NiltFigmaPlanRect{20, 30, 5, 0}));
    EXPECT_EQ(items[3].frame, (NiltFigmaPlanRect{50, 60, 20, 30}));
    EXPECT_EQ(items[3].targetKind, Kind::rectangle);
    EXPECT_EQ(items[3].fidelity, Fidelity::exact);
    EXPECT_TRUE(items[3].issues.empty());
}

TEST(FigmaNodeImportMapper, RefusesTheNodeAfterTwoThousandItems)
{
    NiltFigmaNode root = node(u"0:0"_qs, u"FRAME"_qs, box(0, 0));
    root.children.emplace();
    // The root plus 1999 children gives exactly 2000 items, which is still accepted.
    for (int i = 1; i < 2000; ++i)
        root.children->push_back(node(u"1:"_qs + QString::number(i), u"RECTANGLE"_qs, box(0, 0)));
    const auto full = Mapper::mapTree(root);
    ASSERT_TRUE(full.has_value());
    EXPECT_EQ(full->size(), 2000u);

    root.children->push_back(node(u"2:0"_qs, u"RECTANGLE"_qs, box(0, 0)));
    const auto over = Mapper::mapTree(root);
    // One node too many refuses the whole tree; it is not cut down to the first 2000 items.
    ASSERT_FALSE(over.has_value());
    EXPECT_EQ(over.error(), NiltFigmaNodeImportError::nodeLimitExceeded);
}

TEST(FigmaNodeImportMapper, NodeTypesDecideKindIssuesAndFidelity)
{
    NiltFigmaNode withPath = node(u"v"_qs, u"VECTOR"_qs, box(0, 0));
    withPath.fillGeometry = std::vector{NiltFigmaPath{u"M 0 0 L 10 10 Z"_qs}};
    NiltFigmaNode badPath = withPath;
    // The path ends in a curve command without coordinates, so the geometry is present but cannot
    // be used. That is a different issue from having none.
    badPath.fillGeometry = std::vector{NiltFigmaPath{u"M 0 0 Q"_qs}};
    NiltFigmaNode strokeOnly = withPath;
    // The fill list is present but empty, so the outline has to come from the stroke geometry for
    // the node to count as exact.
    strokeOnly.fillGeometry = std::vector<NiltFigmaPath>{};
    strokeOnly.strokeGeometry = std::vector{NiltFigmaPath{u"M 1 1 L 2 2"_qs}};

    NiltFigmaPaint imagePaint;
    imagePaint.type = u"IMAGE"_qs;
    imagePaint.imageRef = u"ref-1"_qs;
    NiltFigmaNode image = node(u"i"_qs, u"RECTANGLE"_qs, box(0, 0));
    image.fills = std::vector{imagePaint};
    NiltFigmaNode filtered = image;
    filtered.fills->front().filters = NiltFigmaImageFilters{.exposure = 0.4};
    NiltFigmaNode hiddenImage = image;
    // A hidden image fill does not make the node an image: it stays a rectangle, with
    // unsupportedPaint.
    hiddenImage.fills->front().visible = false;
    NiltFigmaNode zeroFilters = image;
    // An exposure of 0 changes nothing and raises no filter issue; it is the contrast that is not
    // a number which makes the paint unsupported.
    zeroFilters.fills->front().filters = NiltFigmaImageFilters{.exposure = 0.0, .contrast = std::nan("")};

    struct Case {
        NiltFigmaNode node;
        // No value stands for a node type that has no target kind.
        std::optional<Kind> kind;
        std::vector<Issue> issues;
        Fidelity fidelity;
        std::optional<NiltFigmaComponentRole> role;
    };
    // Type names are matched exactly: "FRAME" is a group while "frame" is unsupported. A node may
    // collect several issues, as the boolean operation without geometry does, and one issue is
    // enough to lower exact to partial.
    const std::vector<Case> cases{
        {node(u"s"_qs, u"SECTION"_qs, box(0, 0)), Kind::group, {}, Fidelity::exact, {}},
        {node(u"c"_qs, u"INSTANCE"_qs, box(0, 0)),
         Kind::group,
         {Issue::componentSemanticsFlattened},
         Fidelity::partial,
         NiltFigmaComponentRole::instance},
        {node(u"cs"_qs, u"COMPONENT_SET"_qs, box(0, 0)),
         Kind::group,
         {Issue::componentSemanticsFlattened},
         Fidelity::partial,
         NiltFigmaComponentRole::componentSet},
        {node(u"t"_qs, u"TEXT"_qs, box(0, 0)), Kind::text, {}, Fidelity::exact, {}},
        {node(u"e"_qs, u"ELLIPSE"_qs, box(0, 0)), Kind::ellipse, {}, Fidelity::exact, {}},
        {node(u"l"_qs, u"SLICE"_qs, box(0, 0)), Kind::slice, {}, Fidelity::exact, {}},
        {image, Kind::imagePlaceholder, {Issue::imageAssetPending}, Fidelity::partial, {}},
        {filtered,
         Kind::imagePlaceholder,
         {Issue::imageAssetPending, Issue::imageFiltersPreserved},
         Fidelity::partial,
         {}},
        // A filter that is not a number reads as 0 but cannot be drawn as sent.
        {zeroFilters,
         Kind::imagePlaceholder,
         {Issue::imageAssetPending, Issue::unsupportedPaint},
         Fidelity::partial,
         {}},
        {hiddenImage, Kind::rectangle, {Issue::unsupportedPaint}, Fidelity::partial, {}},
        {withPath, Kind::vector, {}, Fidelity::exact, {}},
        {strokeOnly, Kind::vector, {}, Fidelity::exact, {}},
        {badPath, Kind::vector, {Issue::vectorGeometryUnsupported}, Fidelity::partial, {}},
        {node(u"n"_qs, u"STAR"_qs, box(0, 0)), Kind::vector, {Issue::vectorGeometryMissing}, Fidelity::partial, {}},
        {node(u"b"_qs, u"BOOLEAN_OPERATION"_qs, box(0, 0)),
         Kind::vector,
         {Issue::booleanOperationFlattened, Issue::vectorGeometryMissing},
         Fidelity::partial,
         {}},
        {node(u"x"_qs, u"STICKY"_qs, box(0, 0)), std::nullopt, {Issue::unsupportedNodeType}, Fidelity::unsupported, {}},
        {node(u"f"_qs, u"frame"_qs, box(0, 0)), std::nullopt, {Issue::unsupportedNodeType}, Fidelity::unsupported, {}},
        {node(u"m"_qs, u"FRAME"_qs), Kind::group, {Issue::missingBounds}, Fidelity::partial, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node.type.toStdString() + " " + c.node.id.toStdString());
        const NiltFigmaNodeImportItem item = single(c.node);
        EXPECT_EQ(item.targetKind, c.kind);
        EXPECT_EQ(item.issues, c.issues);
        EXPECT_EQ(item.fidelity, c.fidelity);
        EXPECT_EQ(item.componentRole, c.role);
    }

    const NiltFigmaNodeImportItem placeholder = single(filtered);
    // The reference must survive on the placeholder, because the image is looked up by it later.
    EXPECT_EQ(placeholder.imageReference, u"ref-1"_qs);
    EXPECT_DOUBLE_EQ(placeholder.imageFilters.exposure, 0.4);
    // The path text is kept as it was sent, not rewritten.
    EXPECT_EQ(single(withPath).vectorPaths, QStringList{u"M 0 0 L 10 10 Z"_qs});
}

TEST(FigmaNodeImportMapper, ListsWhatTheModelHasNoPlaceFor)
{
    // The vertical constraint comes before the horizontal one, the same order as in the struct it
    // fills.
    const auto constrained = [](const QString& id, const char* vertical, const char* horizontal) {
        NiltFigmaNode n = node(id, u"RECTANGLE"_qs, box(0, 0));
        n.constraints = NiltFigmaLayoutConstraint{QString::fromLatin1(vertical), QString::fromLatin1(horizontal)};
        return n;
    };
    // One number per character picks a style, and 0 is the node's own style. The list may be
    // shorter than the text: {0, 0} for the four letters of "Sale" changes nothing, while {0, 0,
    // 1} styles the third letter differently.
    const auto text = [](const QString& id, std::vector<double> overrides) {
        NiltFigmaNode n = node(id, u"TEXT"_qs, box(0, 0, 200, 40));
        n.characters = u"Sale"_qs;
        n.characterStyleOverrides = std::move(overrides);
        return n;
    };
    NiltFigmaNode instance = node(u"i"_qs, u"INSTANCE"_qs, box(0, 0));
    // The component ID is what adds componentLinkDropped; the instance without one in the type
    // table has only componentSemanticsFlattened.
    instance.componentId = u"5:1"_qs;
    NiltFigmaNode root = constrained(u"root"_qs, "SCALE", "SCALE");
    // The helper builds rectangles, so the type is changed here to give the children a frame as
    // parent.
    root.type = u"FRAME"_qs;
    // TOP and LEFT pin a node to its parent's corner and lose nothing. Scaling or stretching on
    // just one axis is enough for constraintsDropped.
    root.children = std::vector{constrained(u"pinned"_qs, "TOP", "LEFT"),
                                constrained(u"scaled"_qs, "SCALE", "LEFT"),
                                constrained(u"stretched"_qs, "TOP", "LEFT_RIGHT"),
                                text(u"plain"_qs, {0, 0}),
                                text(u"mixed"_qs, {0, 0, 1}),
                                instance};
    const struct {
        const char* id;
        std::vector<Issue> issues;
    } cases[] = {
        {"root", {}}, // it has no parent to follow
        {"pinned", {}},
        {"scaled", {Issue::constraintsDropped}},
        {"stretched", {Issue::constraintsDropped}},
        {"plain", {}},
        {"mixed", {Issue::textStylesFlattened}},
        {"i", {Issue::componentLinkDropped, Issue::componentSemanticsFlattened}},
    };
    const std::vector<NiltFigmaNodeImportItem> items = mapped(root);
    for (const auto& c : cases)
        EXPECT_EQ(itemNamed(items, QString::fromLatin1(c.id)).issues, c.issues) << c.id;
}

TEST(FigmaNodeImportMapper, UnsupportedNodesStillHaveTheirChildrenWalked)
{
    // The unsupported parent keeps its own item, so the child's parentSourceID still points at
    // something in the list.
    NiltFigmaNode sticky = node(u"1:1"_qs, u"STICKY"_qs, box(0, 0));
    sticky.children = std::vector{node(u"1:2"_qs, u"RECTANGLE"_qs, box(0, 0))};
    const auto items = mapped(sticky);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].targetKind, Kind::rectangle);
    EXPECT_EQ(items[1].parentSourceID, u"1:1"_qs);
}

TEST(FigmaNodeImportMapper, ASingleMaskMasksTheSiblingsAfterIt)
{
    NiltFigmaNode mask = node(u"M"_qs, u"RECTANGLE"_qs, box(15, 25, 40, 50));
    mask.isMask = true;
    NiltFigmaNode frame = node(u"F"_qs, u"FRAME"_qs, box(5, 5, 100, 100));
    // The order of the children matters: A comes before the mask and stays unmasked, B and C come
    // after it and are masked.
    frame.children = std::vector{node(u"A"_qs, u"RECTANGLE"_qs, box(5, 5)), mask,
                                 node(u"B"_qs, u"ELLIPSE"_qs, box(5, 5)), node(u"C"_qs, u"TEXT"_qs, box(5, 5))};

    const auto items = mapped(frame);
    // The mask's box less the frame's origin: 15 - 5 = 10 and 25 - 5 = 20, with the size
    // unchanged.
    const NiltFigmaPlanRect maskFrame{10, 20, 40, 50};
    // The mask's frame is recorded on the parent as well as on the masked siblings, and the parent
    // then has no maskFlattened issue.
    EXPECT_EQ(itemNamed(items, u"F"_qs).maskFrame, maskFrame);
    EXPECT_FALSE(itemNamed(items, u"F"_qs).hasIssue(Issue::maskFlattened));
    // The mask itself is in this list too: it does not mask itself.
    for (const QString& id : {u"A"_qs, u"M"_qs}) {
        EXPECT_EQ(itemNamed(items, id).siblingMaskFrame, std::nullopt) << id.toStdString();
        EXPECT_EQ(itemNamed(items, id).siblingMaskShape, std::nullopt) << id.toStdString();
    }
    for (const QString& id : {u"B"_qs, u"C"_qs}) {
        EXPECT_EQ(itemNamed(items, id).siblingMaskFrame, maskFrame) << id.toStdString();
        EXPECT_EQ(itemNamed(items, id).siblingMaskShape, NiltFigmaPlanMaskShape::rectangle) << id.toStdString();
    }

    // A mask with nothing after it, and two masks, mask nobody.
    NiltFigmaNode last = frame;
    last.children = std::vector{node(u"A"_qs, u"RECTANGLE"_qs, box(5, 5)), mask};
    NiltFigmaNode twice = frame;
    NiltFigmaNode second = mask;
    second.id = u"M2"_qs;
    // The children are now A, M, B, C and M2. B and C follow the first mask, but with two masks in
    // one parent neither is applied.
    twice.children->push_back(second);
    for (const NiltFigmaNode& tree : {last, twice}) {
        const auto flat = mapped(tree);
        // The walk puts the parent first, so front() is the frame, and it is the parent that
        // carries the issue.
        EXPECT_EQ(flat.front().maskFrame, std::nullopt);
        EXPECT_TRUE(flat.front().hasIssue(Issue::maskFlattened));
        for (const NiltFigmaNodeImportItem& item : flat)
            EXPECT_EQ(item.siblingMaskFrame, std::nullopt) << item.sourceID.toStdString();
    }

    // A mask that cannot be a shape is flattened on itself.
    NiltFigmaNode vectorMask = node(u"V"_qs, u"VECTOR"_qs, box(0, 0));
    vectorMask.isMask = true;
    EXPECT_TRUE(single(vectorMask).hasIssue(Issue::maskFlattened));
    NiltFigmaNode ellipseMask = node(u"E"_qs, u"ELLIPSE"_qs, box(0, 0));
    ellipseMask.isMask = true;
    EXPECT_EQ(single(ellipseMask).maskShape, NiltFigmaPlanMaskShape::ellipse);
    EXPECT_FALSE(single(ellipseMask).hasIssue(Issue::maskFlattened));
}

TEST(FigmaNodeImportMapper, FlattensTransformsTheLayerCannotCarry)
{
    // Thirty degrees, so the rotated matrix has about 0.866 on its diagonal and 0.5 beside it.
    const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
    const auto rotated = matrix(c, -s, 4, s, c, 7);
    const auto translated = matrix(1, 0, 12, 0, 1, 3);
    const auto mirrored = matrix(-1, 0, 0, 0, 1, 0);
    const auto identity = matrix(1, 0, 0, 0, 1, 0);
    // The off-diagonal 0.5 in one row only slants the shape, so this matrix is not a rotation.
    const auto sheared = matrix(1, 0.5, 0, 0, 1, 0);

    const auto leaf = [](const QString& type, std::vector<std::vector<double>> transform) {
        NiltFigmaNode n = node(u"n"_qs, type, box(0, 0));
        n.relativeTransform = std::move(transform);
        return n;
    };
    struct Case {
        const char* label;
        NiltFigmaNode node;
        bool flattened;
    };
    // What counts as flattened depends on the type. A rectangle takes translation and mirroring
    // but not rotation, a vector takes rotation but not shear, and text takes neither translation
    // nor mirroring. A matrix with one row, or with a translation of 2e6, raises no issue where a
    // translation of 12 does.
    const std::vector<Case> cases{
        {"translated leaf rectangle", leaf(u"RECTANGLE"_qs, translated), false},
        {"mirrored rectangle", leaf(u"RECTANGLE"_qs, mirrored), false},
        {"mirrored text", leaf(u"TEXT"_qs, mirrored), true},
        {"translated text", leaf(u"TEXT"_qs, translated), true},
        {"text at the origin", leaf(u"TEXT"_qs, identity), false},
        {"translated slice", leaf(u"SLICE"_qs, translated), true},
        {"rotated rectangle", leaf(u"RECTANGLE"_qs, rotated), true},
        {"rotated vector", leaf(u"VECTOR"_qs, rotated), false},
        {"sheared vector", leaf(u"VECTOR"_qs, sheared), true},
        {"invalid transform", leaf(u"TEXT"_qs, {{1, 0, 5}}), false},
        {"huge translation", leaf(u"TEXT"_qs, matrix(1, 0, 2e6, 0, 1, 0)), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(single(c.node).hasIssue(Issue::transformFlattened), c.flattened) << c.label;

    // A group that moves its children passes the flag down the whole subtree.
    for (const auto& transform : {rotated, translated}) {
        NiltFigmaNode inner = node(u"2"_qs, u"GROUP"_qs, box(0, 0));
        inner.children = std::vector{node(u"3"_qs, u"RECTANGLE"_qs, box(0, 0))};
        NiltFigmaNode frame = node(u"1"_qs, u"FRAME"_qs, box(0, 0));
        frame.relativeTransform = transform;
        // Only the outermost frame has a transform. The group and the rectangle inside have none
        // of their own, so their flags can only come from above.
        frame.children = std::vector{inner};
        for (const NiltFigmaNodeImportItem& item : mapped(frame))
            EXPECT_TRUE(item.hasIssue(Issue::transformFlattened)) << item.sourceID.toStdString();
    }
    // The six values keep the order of the matrix rows, so the translation (12, 3) sits in the
    // third and sixth place.
    EXPECT_EQ(single(leaf(u"RECTANGLE"_qs, translated)).relativeTransform, (NiltFigmaPlanTransform{1, 0, 12, 0, 1, 3}));
}

TEST(FigmaNodeImportMapper, NormalisesNodeValuesAndSortsIssues)
{
    // Created without a box on purpose, which accounts for missingBounds in the list below.
    NiltFigmaNode n = node(u"1"_qs, u"TEXT"_qs);
    // Opacity is capped at 1, so 1.5 becomes 1.
    n.opacity = 1.5;
    n.visible = false;
    n.locked = true;
    // Text cannot clip: the flag is dropped and clippingFlattened raised. The frame further down
    // keeps the same flag without an issue.
    n.clipsContent = true;
    n.minWidth = 10;
    // The negative width is raised to 0 while the height stays 8.
    n.size = NiltFigmaSize{-2, 8};
    n.boundVariables = NiltFigmaBoundVariables{
        .fills = NiltFigmaBoundVariableValue{NiltFigmaVariableReference{u"VARIABLE_ALIAS"_qs, u"v:1"_qs}}};
    const NiltFigmaNodeImportItem item = single(n);
    EXPECT_DOUBLE_EQ(item.opacity, 1);
    EXPECT_FALSE(item.isVisible);
    EXPECT_TRUE(item.isLocked);
    EXPECT_FALSE(item.clipsContent);
    // Only the first of the four limits is set; the other three stay empty and do not turn into 0.
    EXPECT_EQ(item.sizeConstraints, (NiltFigmaSizeConstraints{10, std::nullopt, std::nullopt, std::nullopt}));
    EXPECT_EQ(item.geometrySize, (NiltFigmaPlanSize{0, 8}));
    ASSERT_EQ(item.variableBindings.size(), 1u);
    // The binding's ID joins the field and the variable ID with a colon: "fills" and "v:1" give
    // "fills:v:1".
    EXPECT_EQ(item.variableBindings.front().id(), u"fills:v:1"_qs);
    // The issues come out in alphabetical order of their names, whatever order the node's values
    // were set in.
    EXPECT_EQ(item.issues, (std::vector{Issue::autoLayoutFlattened, Issue::clippingFlattened, Issue::missingBounds,
                                        Issue::nodeOpacityFlattened, Issue::variableBindingPreserved}));

    NiltFigmaNode plain = node(u"2"_qs, u"FRAME"_qs, box(0, 0));
    plain.clipsContent = true;
    const NiltFigmaNodeImportItem frame = single(plain);
    EXPECT_TRUE(frame.clipsContent);
    EXPECT_DOUBLE_EQ(frame.opacity, 1);
    EXPECT_TRUE(frame.issues.empty());
    // Without a single limit the whole struct is absent, not a struct of four empty values.
    EXPECT_EQ(frame.sizeConstraints, std::nullopt);
}

TEST(FigmaNodeImportPlan, CountsAndRefinesItems)
{
    // Derives fidelity by the mapper's rule, so the counts below follow from kind and issues: no
    // kind is unsupported, no issues is exact, anything else is partial.
    const auto item = [](const QString& id, std::optional<Kind> kind, std::vector<Issue> issues) {
        NiltFigmaNodeImportItem i;
        i.sourceID = id;
        i.targetKind = kind;
        i.issues = std::move(issues);
        i.fidelity = !kind ? Fidelity::unsupported : i.issues.empty() ? Fidelity::exact : Fidelity::partial;
        return i;
    };
    NiltFigmaNodeImportPlan plan;
    plan.items = {item(u"a"_qs, Kind::group, {}), item(u"b"_qs, Kind::imagePlaceholder, {Issue::imageAssetPending}),
                  item(u"c"_qs, Kind::imagePlaceholder, {Issue::imageAssetPending}),
                  item(u"d"_qs, std::nullopt, {Issue::unsupportedNodeType}),
                  item(u"e"_qs, Kind::rectangle, {Issue::variableBindingPreserved, Issue::autoLayoutFlattened})};
    plan.items[1].imageReference = u"present"_qs;
    plan.items[2].imageReference = u"missing"_qs;
    // Item d is not an image placeholder, so its reference must not be collected, as
    // imageReferences() shows below.
    plan.items[3].imageReference = u"ignored"_qs;
    // Two variables are bound to the same field, which makes the order of resolving visible in the
    // final colour.
    plan.items[4].variableBindings = {{u"fills"_qs, u"v:1"_qs}, {u"fills"_qs, u"v:2"_qs}};

    EXPECT_EQ(plan.exactItemCount(), 1);
    EXPECT_EQ(plan.partialItemCount(), 3);
    EXPECT_EQ(plan.unsupportedItemCount(), 1);
    // Importable means exact or partial: item a plus b, c and e makes 4, and only d is left out.
    EXPECT_EQ(plan.importableItemCount(), 4);
    EXPECT_EQ(plan.imageReferences(), (std::set<QString>{u"present"_qs, u"missing"_qs}));
    EXPECT_EQ(plan.variableIDs(), (std::set<QString>{u"v:1"_qs, u"v:2"_qs}));

    const NiltFigmaImageAsset asset{QByteArray("png"), {4, 4}};
    // One asset matches item b, one matches no item, and item c's asset is absent.
    const auto attached = plan.attachingImageAssets({{u"present"_qs, asset}, {u"stray"_qs, asset}});
    // The stray asset is dropped, so the plan carries only images that an item refers to.
    EXPECT_EQ(attached.imageAssets.size(), 1u);
    EXPECT_EQ(attached.items[1].targetKind, Kind::image);
    // The pending issue is replaced, not kept beside the new one.
    EXPECT_EQ(attached.items[1].issues, std::vector{Issue::imageFillTransformPreserved});
    EXPECT_EQ(attached.items[2].targetKind, Kind::imagePlaceholder);
    // Once assets have been attached, nothing stays pending: a reference without an asset becomes
    // unavailable and the item remains a placeholder.
    EXPECT_EQ(attached.items[2].issues, std::vector{Issue::imageAssetUnavailable});
    EXPECT_EQ(attached.items[3], plan.items[3]);
    // Attaching twice keeps one transform issue.
    EXPECT_EQ(attached.attachingImageAssets(attached.imageAssets).items[1].issues,
              std::vector{Issue::imageFillTransformPreserved});

    NiltFigmaVariableStore store;
    store.collections[u"c"_qs] = {u"m"_qs, {u"m"_qs}};
    for (const auto& [id, red] : {std::pair{u"v:1"_qs, 0.25}, std::pair{u"v:2"_qs, 0.75}})
        store.variables[id] = {id, u"c"_qs, {{u"m"_qs, {NiltFigmaVariableColor{red, 0, 0, 1}}}}};
    const auto resolved = plan.resolvingVariableBindings(store);
    // Bindings are applied in order and the last one wins: v:1 sets red to 0.25, then v:2 sets it
    // to 0.75.
    EXPECT_EQ(resolved.items[4].solidFill, (NiltFigmaPlanColor{0.75, 0, 0, 1}));
    // Resolving removes only the variable issue; the layout issue has nothing to do with variables
    // and stays.
    EXPECT_EQ(resolved.items[4].issues, std::vector{Issue::autoLayoutFlattened});
    EXPECT_EQ(resolved.items[0].fidelity, Fidelity::exact);
    EXPECT_EQ(resolved.items[3].fidelity, Fidelity::unsupported);

    store.variables.erase(u"v:2"_qs);
    // Starts again from the plan with its bindings unresolved, not from the resolved copy.
    const auto partly = plan.resolvingVariableBindings(store);
    // With v:2 gone the colour of v:1 is still applied, but one unresolved binding is enough to
    // keep the issue.
    EXPECT_EQ(partly.items[4].solidFill, (NiltFigmaPlanColor{0.25, 0, 0, 1}));
    EXPECT_TRUE(partly.items[4].hasIssue(Issue::variableBindingPreserved));
}
