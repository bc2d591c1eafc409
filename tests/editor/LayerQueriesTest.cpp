// Readouts of the selected layer, edit targets, layer set queries, and the
// image helpers shared by painting and previews.

#include "EditorTestSupport.h"

#include "editor/ImageEditorLayerHelpers.h"
#include "editor/figma/ImageEditorLayerDescendants.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

using test::EditorFixture;

// Builds `layers` (replacing the starter ones) and selects the given indices.
struct Stack {
    EditorFixture f;
    // Position i holds the id of the layer passed at index i, so tests can name layers by number.
    // It is a copy taken at construction and does not follow later changes to the document.
    std::vector<QUuid> ids;

    explicit Stack(std::vector<ImageEditorLayer> layers)
    {
        for (const ImageEditorLayer& layer : layers)
            ids.push_back(layer.id);
        // Only the layer list is replaced. The selection stays as the fixture left it, so a test
        // that reads the selection has to set it first.
        f.viewModel.document.modify([&](ImageEditorDocument& d) { d.layers = layers; });
    }
    void select(std::initializer_list<int> indices)
    {
        f.viewModel.document.modify([&](ImageEditorDocument& d) {
            d.selectedLayerIDs.clear();
            for (int i : indices)
                d.selectedLayerIDs.insert(ids[std::size_t(i)]);
            // The first index listed becomes the single selected layer, and the set above holds
            // all of them. select({4, 1, 7}) makes layer 4 the single one, and an empty list
            // clears both, because dereferencing begin() is skipped when the size is 0.
            d.selectedLayerID =
                indices.size() ? std::optional<QUuid>(ids[std::size_t(*indices.begin())]) : std::nullopt;
        });
    }
    // Turns indices into ids for comparing with query results. The result is a set, so these
    // comparisons say nothing about order; the queries that return indices are compared as
    // vectors, where order counts.
    std::set<QUuid> idSet(std::initializer_list<int> indices) const
    {
        std::set<QUuid> set;
        for (int i : indices)
            set.insert(ids[std::size_t(i)]);
        return set;
    }
};

ImageEditorLayer pixel(bool locked = false, std::optional<QUuid> group = std::nullopt)
{
    ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("pixel"), QSizeF(8, 6));
    layer.isLocked = locked;
    layer.groupID = group;
    return layer;
}

// The parent is given by id only, so a nested tree is built from the outside in: make the outer
// group, then pass its id to the inner one.
ImageEditorLayer groupLayer(std::optional<QUuid> parent = std::nullopt)
{
    ImageEditorLayer layer = ImageEditorLayer::group(QStringLiteral("group"), QSizeF(8, 6));
    layer.groupID = parent;
    return layer;
}

ImageEditorLayer adjustment()
{
    return ImageEditorLayer::adjustmentLayer(QStringLiteral("adjust"), ImageEditorAdjustment::invert, {}, QSizeF(8, 6),
                                             1);
}

TEST(LayerQueries, WithoutASelectedLayerTheReadoutsAreThoseOfANewLayer)
{
    Stack s({pixel()});
    ImageEditorViewModel& vm = s.f.viewModel;
    // A fresh random id matches no layer. This covers an id that is set but finds nothing, which
    // is a different state from the empty selection made further down.
    vm.document.modify([](ImageEditorDocument& d) { d.selectedLayerID = QUuid::createUuid(); });
    EXPECT_EQ(vm.selectedLayerOpacity(), 1);
    EXPECT_EQ(vm.selectedLayerFillOpacity(), 1);
    EXPECT_EQ(vm.selectedLayerBlendIfSourceBlack(), 0);
    EXPECT_EQ(vm.selectedLayerBlendIfSourceWhite(), 1);
    EXPECT_EQ(vm.selectedLayerBlendIfUnderlyingBlack(), 0);
    EXPECT_EQ(vm.selectedLayerBlendIfUnderlyingWhite(), 1);
    EXPECT_EQ(vm.selectedLayerMaskDensity(), 1);
    EXPECT_EQ(vm.selectedLayerMaskFeather(), 0);
    EXPECT_EQ(vm.selectedLayerBlendMode(), ImageEditorBlendMode::normal);
    EXPECT_TRUE(vm.selectedLayerName().isEmpty());
    // With nothing selected the list shrinks to normal alone, instead of the full set of modes a
    // selected layer gets.
    s.select({});
    EXPECT_EQ(vm.availableBlendModes(), std::vector<ImageEditorBlendMode>{ImageEditorBlendMode::normal});
}

TEST(LayerQueries, SelectedIndicesAreInDocumentOrder)
{
    Stack s({pixel(), pixel(), pixel(), pixel(), pixel(), pixel(), pixel(), pixel()});
    s.select({4, 1, 7});
    // The pick order 4, 1, 7 comes back as 1, 4, 7: the result follows the position in the layer
    // list, not the order of selecting.
    EXPECT_EQ(s.f.viewModel.selectedLayerIndices(), (std::vector<qsizetype>{1, 4, 7}));
}

TEST(LayerQueries, EditTargetsFollowKindsAndHierarchyLocks)
{
    ImageEditorLayer pixelsLockedGroup = groupLayer();
    pixelsLockedGroup.locksPixels = true;
    ImageEditorLayer masked = pixel();
    masked.setMask(test::solidImage(8, 6));
    ImageEditorLayer positionLocked = pixel();
    positionLocked.locksPosition = true;
    positionLocked.locksTransparentPixels = true;
    // By index: 0 is a locked pixel layer, 1 a group, 2 an adjustment, 3 the group with locked
    // pixels, 4 its child, 5 the masked layer and 6 the one with position and transparency locks.
    Stack s({pixel(true), groupLayer(), adjustment(), pixelsLockedGroup, pixel(false, pixelsLockedGroup.id), masked,
             positionLocked});
    ImageEditorViewModel& vm = s.f.viewModel;

    s.select({0, 1, 2});
    // The full lock on layer 0 takes it out, while the group and the adjustment both have an
    // opacity to edit. Neither of them holds pixels, so no content target is left.
    EXPECT_EQ(vm.opacityEditTargetIndices(), (std::vector<qsizetype>{1, 2}));
    EXPECT_TRUE(vm.contentEditTargetIndices().empty());
    EXPECT_FALSE(vm.canEditSelectedLayerBlendIf());
    EXPECT_EQ(vm.blendModeEditTargetIndices(ImageEditorBlendMode::passThrough), (std::vector<qsizetype>{1}));
    // The adjustment layer is an opacity target but not a blend mode target, so only the group
    // remains for both modes.
    EXPECT_EQ(vm.blendModeEditTargetIndices(ImageEditorBlendMode::multiply), (std::vector<qsizetype>{1}));

    s.select({4, 6}); // a pixel lock on the group, and position or transparency locks, do not count
    EXPECT_EQ(vm.contentEditTargetIndices(), (std::vector<qsizetype>{4, 6}));
    EXPECT_EQ(vm.opacityEditTargetIndices(), (std::vector<qsizetype>{4, 6}));
    // Neither layer 4 nor layer 6 carries a mask, so there is nothing to edit. In the next
    // selection one masked layer among two is enough.
    EXPECT_FALSE(vm.canEditSelectedLayerMask());
    s.select({4, 5});
    EXPECT_EQ(vm.maskEditTargetIndices(), (std::vector<qsizetype>{5}));
    EXPECT_TRUE(vm.canEditSelectedLayerMask());
}

TEST(LayerQueries, PassThroughIsOfferedOnlyWhenEverySelectedLayerIsAGroup)
{
    Stack s({groupLayer(), groupLayer(), pixel()});
    s.select({0, 1});
    const std::vector<ImageEditorBlendMode> groups = s.f.viewModel.availableBlendModes();
    // The lists differ by one entry: pass through stands in front of the 27 modes that a mixed
    // selection gets, and without it normal comes first.
    EXPECT_EQ(groups.size(), 28u);
    EXPECT_EQ(groups.front(), ImageEditorBlendMode::passThrough);
    s.select({0, 2});
    const std::vector<ImageEditorBlendMode> mixed = s.f.viewModel.availableBlendModes();
    EXPECT_EQ(mixed.size(), 27u);
    EXPECT_EQ(mixed.front(), ImageEditorBlendMode::normal);
}

TEST(LayerQueries, GroupSetsWidenAndNarrowThroughNesting)
{
    ImageEditorLayer a = groupLayer();
    ImageEditorLayer b = groupLayer(a.id);
    ImageEditorLayer c = groupLayer(b.id);
    // The tree is a (0) holding b (1) and pixel 4, b holding c (2) and pixel 3, with pixel 5 at
    // the top level.
    Stack s({a, b, c, pixel(false, b.id), pixel(false, a.id), pixel()});
    ImageEditorViewModel& vm = s.f.viewModel;
    // Layer 1 drops out because its parent 0 is also in the set. In the next call 0 is absent, so
    // 1 and 4 both stay although they are nested in it.
    EXPECT_EQ(vm.outermostLayerIndices(s.idSet({0, 1, 5})), (std::vector<qsizetype>{0, 5}));
    EXPECT_EQ(vm.outermostLayerIndices(s.idSet({1, 4, 5})), (std::vector<qsizetype>{1, 4, 5}));
    // Only groups are collected here, so pixels 3 and 4 are left out. Expanding a group, as below,
    // takes in its pixel layers as well.
    EXPECT_EQ(vm.groupIDsWithNestedGroups(s.idSet({0})), s.idSet({0, 1, 2}));
    EXPECT_EQ(vm.layerIDsExpandingGroups(s.idSet({1})), s.idSet({1, 2, 3}));
    EXPECT_EQ(vm.layerIDsExpandingGroups(s.idSet({5})), s.idSet({5}));
    EXPECT_TRUE(vm.layerIDsExpandingGroups({}).empty());
    // This overload takes layers instead of ids. Group 1 brings in 2 and 3, and pixel 5 brings in
    // only itself.
    EXPECT_EQ(vm.layerIDsIncludingDescendants({s.f.doc().layers[1], s.f.doc().layers[5]}), s.idSet({1, 2, 3, 5}));
}

// A large stack answers from the layers' id table once asked often enough:
// the answers stay those of the walk, each asked again past that point.
TEST(LayerQueries, SetQueriesOfALargeStackAnswerAsOfASmallOne)
{
    ImageEditorLayer a = groupLayer();
    ImageEditorLayer b = groupLayer(a.id);
    ImageEditorLayer placed = pixel(false, b.id);
    placed.frame = QRectF(2, 1, 3, 2);
    // The vector is filled with copies of one layer, which all share its id. The loop below gives
    // each its own, since lookups by id could not tell them apart otherwise.
    std::vector<ImageEditorLayer> layers(300, pixel());
    for (ImageEditorLayer& layer : layers)
        layer.id = QUuid::createUuid();
    layers[40] = a;
    layers[120] = b;
    layers[250] = placed;
    Stack s(layers);
    ImageEditorViewModel& vm = s.f.viewModel;
    // Twelve rounds ask the same four questions, and the trace names the round, so a failure shows
    // whether the answer changed after repeated asking.
    for (int asked = 0; asked < 12; ++asked) {
        SCOPED_TRACE(asked);
        // Layer 7 is a pixel layer and is dropped, while group 40 brings in the nested group 120.
        EXPECT_EQ(vm.groupIDsWithNestedGroups(s.idSet({40, 7})), s.idSet({40, 120}));
        EXPECT_EQ(vm.layerIDsExpandingGroups(s.idSet({120})), s.idSet({120, 250}));
        EXPECT_EQ(vm.contentBounds(s.idSet({120, 250})), QRectF(2, 1, 3, 2));
        // Layer 250 sits in 120, which sits in 40, so both are covered by 40. Layer 7 has no
        // parent and stays.
        EXPECT_EQ(vm.outermostLayerIndices(s.idSet({7, 40, 120, 250})), std::vector<qsizetype>({7, 40}));
    }
}

// A crafted file can link groups into a cycle; every walk must still end.
TEST(LayerQueries, WalksOverGroupsEndOnACycle)
{
    ImageEditorLayer a = groupLayer();
    ImageEditorLayer b = groupLayer(a.id);
    // The second link closes the loop: b was made inside a, and now a is inside b. It must be set
    // before the stack is built, because the constructor copies the layers.
    a.groupID = b.id;
    Stack s({a, b, pixel(false, b.id)});
    ImageEditorViewModel& vm = s.f.viewModel;
    // The result holds the descendants without the layer asked about. Layer 0 stays out even
    // though the cycle leads back to it.
    EXPECT_EQ(layerAndDescendantIDs(vm, s.ids[0]), s.idSet({1, 2}));
    EXPECT_EQ(vm.groupIDsWithNestedGroups(s.idSet({0})), s.idSet({0, 1}));
    // Each of the three has an ancestor in the set, so none counts as outermost.
    EXPECT_TRUE(vm.outermostLayerIndices(s.idSet({0, 1, 2})).empty());
    EXPECT_EQ(vm.layerIDsExpandingGroups(s.idSet({1})), s.idSet({0, 1, 2}));
}

// A group of thousands (a user grouping half a long stack) is expanded by
// its members, not by a walk of the stack per member.
TEST(LayerQueries, DescendantsOfALargeGroupReadItsMembersOnly)
{
    constexpr int members = 2000;
    std::vector<ImageEditorLayer> layers;
    ImageEditorLayer outer = groupLayer();
    ImageEditorLayer inner = groupLayer(outer.id);
    // Odd members go into the inner group and even ones into the outer, 1000 each, so the answer
    // needs both levels. The next loop adds as many layers that belong to no group.
    for (int i = 0; i < members; ++i)
        layers.push_back(pixel(false, i % 2 ? inner.id : outer.id));
    for (int i = 0; i < members; ++i)
        layers.push_back(pixel());
    layers.push_back(inner);
    layers.push_back(outer);
    Stack s(layers);
    ImageEditorViewModel& vm = s.f.viewModel;
    // The first asks of a new list walk it before it keeps a table.
    for (int i = 0; i < 8; ++i)
        (void)vm.document.get().layers.indexOf(outer.id);
    // The counter keeps running across calls, so the test looks at the difference and not at the
    // total.
    const std::int64_t before = layerDescendantEntriesRead();
    const std::set<QUuid> found = layerAndDescendantIDs(vm, outer.id);
    // The 2000 pixel layers and the inner group make 2001. The outer group itself is not in the
    // result.
    EXPECT_EQ(found.size(), std::size_t(members + 1));
    EXPECT_TRUE(found.contains(inner.id));
    // The limit is 3 * 2002 = 6006 entries. Walking the 4002 layers once for each of the two
    // groups would already read 8004, and once per member about eight million.
    EXPECT_LE(layerDescendantEntriesRead() - before, 3 * (members + 2));
    EXPECT_EQ(vm.groupIDsWithNestedGroups({outer.id}), std::set<QUuid>({outer.id, inner.id}));
}

TEST(LayerQueries, ContentBoundsOfLayersWithoutContentAreTheCanvas)
{
    ImageEditorLayer placed = pixel();
    placed.frame = QRectF(2, 1, 3, 2);
    Stack s({groupLayer(), adjustment(), placed});
    // With no content at all the bounds fall back to the whole 8 by 6 canvas. In the next call one
    // placed layer is enough to set them, and the group beside it does not widen them to the
    // canvas.
    EXPECT_EQ(s.f.viewModel.contentBounds(s.idSet({0, 1})), QRectF(0, 0, 8, 6));
    EXPECT_EQ(s.f.viewModel.contentBounds(s.idSet({0, 2})), QRectF(2, 1, 3, 2));
}

TEST(LayerQueries, SmartObjectQueriesSkipLockedAndUnsharedSources)
{
    const auto smart = [](const QString& source) {
        return ImageEditorLayer::smartObjectLayer(QStringLiteral("smart"), test::solidImage(4, 4), source);
    };
    ImageEditorLayer first = smart(QStringLiteral("shared"));
    ImageEditorLayer second = first;
    // The copy keeps the source name and so shares it with the first layer. Only the id has to be
    // new.
    second.id = QUuid::createUuid();
    ImageEditorLayer own = smart(QStringLiteral("own"));
    ImageEditorLayer lockedGroup = groupLayer();
    lockedGroup.locksPixels = true;
    ImageEditorLayer lockedShared = first;
    lockedShared.id = QUuid::createUuid();
    lockedShared.groupID = lockedGroup.id;
    Stack s({first, second, own, lockedGroup, lockedShared});
    ImageEditorViewModel& vm = s.f.viewModel;
    // Layer 2 is out because no other layer uses its source. Layer 4 shares a source, but the
    // group around it locks pixels.
    EXPECT_EQ(vm.makeUniqueCandidateIndices(s.idSet({0, 1, 2, 4})), (std::vector<qsizetype>{0, 1}));
    // Layers 0 and 4 name the same source, which counts once, and layer 2 adds its own.
    EXPECT_EQ(vm.smartObjectSourceIDs(s.idSet({0, 2, 4})).size(), 2u);
}

TEST(LayerQueries, SmartObjectResetsGiveTheOriginalSizeAroundTheSameCentre)
{
    ImageEditorLayer unchanged =
        ImageEditorLayer::smartObjectLayer(QStringLiteral("s"), test::solidImage(4, 4), QStringLiteral("a"));
    unchanged.frame = QRectF(10, 10, 4, 4);
    ImageEditorLayer scaled = unchanged;
    scaled.id = QUuid::createUuid();
    scaled.frame = QRectF(10, 10, 8, 8);
    ImageEditorLayer flat = scaled;
    flat.id = QUuid::createUuid();
    flat.kind = ImageEditorLayerKind::SmartObject{
        ImageEditorSmartObjectContent{QStringLiteral("f"), QSizeF(6, 0), QUuid::createUuid()}};
    Stack s({unchanged, scaled, flat});
    const auto resets = s.f.viewModel.smartObjectTransformResets(s.idSet({0, 1, 2}));
    // The first layer already has its frame at the original 4 by 4, so it gets no reset and the
    // results begin with index 1.
    ASSERT_EQ(resets.size(), 2u);
    EXPECT_EQ(resets[0].index, 1);
    // The frame from 10 to 18 has its centre at 14, and a 4 by 4 frame around that starts at 12.
    EXPECT_EQ(resets[0].frame, QRectF(12, 12, 4, 4));
    // The content is 6 wide and 0 high. The height is raised to 1, so around the centre 14, 14 the
    // frame starts at 14 - 3 = 11 and 14 - 0.5 = 13.5.
    EXPECT_EQ(resets[1].frame, QRectF(11, 13.5, 6, 1));
}

TEST(ImageHelpers, CropsSilhouettesAndResizes)
{
    const PlatformImage image = test::solidImage(10, 10, Qt::red);
    // The rectangle reaches past the image on three sides. What they have in common is x 5 to 10
    // and y 0 to 10, hence 5 by 10; a rectangle wholly outside gives no image.
    const std::optional<PlatformImage> half = croppedImage(image, QRectF(5, -5, 10, 20));
    ASSERT_TRUE(half);
    EXPECT_EQ(half->size, QSizeF(5, 10));
    EXPECT_FALSE(croppedImage(image, QRectF(20, 20, 5, 5)));
    EXPECT_FALSE(resizedImage(image, QSizeF(0, 4)));
    EXPECT_FALSE(resizedImage(image, QSizeF(4, -1)));
    EXPECT_EQ(resizedImage(image, QSizeF(3, 4))->bitmap.size(), QSize(3, 4));
    // A clear image of zero width is still returned with the size asked for, while renderImage
    // below returns nothing for such a size and never calls the drawing function.
    EXPECT_EQ(ImageEditorViewModel::makeClearImage(QSizeF(0, 5)).size, QSizeF(0, 5));
    bool drawn = false;
    EXPECT_FALSE(ImageEditorViewModel::renderImage(QSizeF(0, 10), [&](QPainter&, const QRectF&) { drawn = true; }));
    EXPECT_FALSE(drawn);
    // A size above zero but below one pixel is raised to a bitmap of one pixel.
    EXPECT_EQ(ImageEditorViewModel::renderImage(QSizeF(0.3, 0.3), [](QPainter&, const QRectF&) {})->bitmap.size(),
              QSize(1, 1));
}

TEST(ImageHelpers, MaskEditsAreKeptInsideTheSelectionOnly)
{
    EditorFixture f(4, 2);
    ImageEditorViewModel& vm = f.viewModel;
    ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("l"), QSizeF(4, 2));
    layer.frame = QRectF(0, 0, 6, 2); // reaches past the right edge of the canvas
    const ImageEditorSelectionMask edited{6, 2, std::vector<std::uint8_t>(12, 255)};
    const ImageEditorSelectionMask previous{6, 2, std::vector<std::uint8_t>(12, 0)};
    // Without a selection the edit comes back whole, including the two columns past the canvas.
    EXPECT_EQ(vm.clipMaskEditToSelection(edited, previous, layer), edited); // no selection

    vm.document.modify([](ImageEditorDocument& d) {
        d.selection =
            ImageEditorSelection::fromRasterMask({4, 2, {255, 128, 0, 0, 255, 128, 0, 0}}, QRectF(0, 0, 2, 2));
    });
    const std::optional<ImageEditorSelectionMask> clipped = vm.clipMaskEditToSelection(edited, previous, layer);
    ASSERT_TRUE(clipped);
    // Inside the canvas each value mixes the previous 0 and the edited 255 by the selection, so a
    // row starts with 255, 128, 0, 0. Columns 4 and 5 lie past the canvas, which the selection
    // does not cover, and keep the edited 255.
    EXPECT_EQ(clipped->alpha, (std::vector<std::uint8_t>{255, 128, 0, 0, 255, 255, 255, 128, 0, 0, 255, 255}));
    // The previous mask is 5 wide and the edited one 6, so they cannot be mixed pixel by pixel and
    // there is no result.
    EXPECT_FALSE(
        vm.clipMaskEditToSelection(edited, ImageEditorSelectionMask{5, 2, std::vector<std::uint8_t>(10)}, layer));
}

TEST(ImageHelpers, AlphaChannelPreviewIsMadeOncePerDocumentState)
{
    EditorFixture f(2, 1);
    ImageEditorViewModel& vm = f.viewModel;
    ImageEditorAlphaChannel channel;
    channel.mask = ImageEditorSelectionMask{2, 1, {0, 200}};
    const PlatformImage first = vm.alphaChannelPreviewImage(channel);
    ASSERT_TRUE(first.hasBitmap());
    EXPECT_EQ(first.bitmap.pixelColor(1, 0), QColor(200, 200, 200));
    EXPECT_EQ(vm.alphaChannelPreviewImage(channel), first);
    // The source name has no part in the preview. Any document change is enough for a new image,
    // and with the channel unchanged the inequality comes from that, not from other pixels.
    vm.document.modify([](ImageEditorDocument& d) { d.sourceName = QStringLiteral("changed"); });
    EXPECT_FALSE(vm.alphaChannelPreviewImage(channel) == first);
}

TEST(ImageHelpers, StrokeSamplesMapIntoTheLayerImage)
{
    ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("l"), QSizeF(20, 20));
    layer.frame = QRectF(10, 10, 10, 10); // the image is twice the frame
    const std::vector<ImageEditorBrushStrokeSample> mapped = layerImageStrokeSamples(
        {{QPointF(15, 15), 0.5, ImageEditorStylusTilt{0.1, 0.2}}, {QPointF(11, 10), {}, {}}, {QPointF(5, 0), {}, {}}},
        layer);
    // The point is 5 in from the frame's corner on both axes and the image has two pixels per
    // unit, giving 10, 10. Pressure and tilt pass through unchanged.
    EXPECT_EQ(mapped[0], (ImageEditorBrushStrokeSample{QPointF(10, 10), 0.5, ImageEditorStylusTilt{0.1, 0.2}}));
    EXPECT_EQ(mapped[1].point, QPointF(2, 0));
    // A point left of the frame maps to (5 - 10) * 2 = -10. It is not clamped to the image edge,
    // so a stroke can enter from outside.
    EXPECT_LT(mapped[2].point.x(), 0);
    layer.frame = QRectF(0, 0, 0, 10);
    // A frame of zero width must not divide by zero. The result matches a width of 1: 1 * 20 / 1 =
    // 20.
    EXPECT_EQ(layerImageStrokeSamples({{QPointF(1, 0), {}, {}}}, layer)[0].point.x(), 20);
}

TEST(ImageHelpers, PixelBuffersArePremultiplied)
{
    QImage half(1, 1, QImage::Format_ARGB32);
    half.setPixelColor(0, 0, QColor(255, 0, 0, 128));
    const std::optional<QByteArray> bytes = premultipliedRGBABytes(PlatformImage(toWorkingFormat(half)));
    ASSERT_TRUE(bytes && bytes->size() == 4);
    // Full red at alpha 128 is stored as red 128, so the first and the fourth byte are equal.
    // Unmultiplied, the red byte would be 255.
    EXPECT_EQ(uchar(bytes->at(0)), uchar(bytes->at(3)));
    // The image states a width of zero but has a bitmap of one pixel, and four bytes come back for
    // that pixel.
    EXPECT_EQ(premultipliedRGBABytes(PlatformImage(QSizeF(0, 3), test::solidImage(1, 1).bitmap))->size(), 4);
}

TEST(ImageHelpers, KindFilterOfEachLayerKind)
{
    EXPECT_EQ(forLayer(pixel()), ImageEditorLayerKindFilter::pixel);
    EXPECT_EQ(forLayer(groupLayer()), ImageEditorLayerKindFilter::group);
    EXPECT_EQ(forLayer(adjustment()), ImageEditorLayerKindFilter::adjustment);
    EXPECT_EQ(forLayer(ImageEditorLayer::solidColorFillLayer(QStringLiteral("f"), QSizeF(2, 2), 1, 0, 0)),
              ImageEditorLayerKindFilter::solidColorFill);
}

} // namespace
} // namespace nilt
