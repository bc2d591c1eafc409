// The plan of a band's row: which of the layers over a row are blended
// alone, one after the other or carried through a stack, and the rows a
// layer's walk covers.
#include "render/CompositorBand.h"
#include "render/CompositorBlendPlan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <tuple>
#include <vector>

namespace nilt {
namespace {

using compositing::GroupWay;
using compositing::RowGroup;
using compositing::RowLayer;

RowLayer bandRowLayer(uint32_t layer, int first, int end, bool stacks)
{
    RowLayer row{};
    row.reach = {first, end, first, end};
    row.layer = layer;
    row.stacks = stacks;
    return row;
}

struct BandGroupCase {
    const char* name;
    std::vector<RowLayer> layers;
    bool copiesBottom;
    int spanWidth;
    std::vector<RowGroup> groups;
    std::size_t copiedStackTop;
};

using GroupTuple = std::tuple<std::size_t, std::size_t, GroupWay, bool>;

std::vector<GroupTuple> groupTuples(const std::vector<RowGroup>& groups)
{
    std::vector<GroupTuple> tuples;
    for (const RowGroup& group : groups)
        tuples.emplace_back(group.first, group.end, group.way, group.copies);
    return tuples;
}

TEST(CompositorBand, RowGroupsTellAloneOneAfterAnotherAndStack)
{
    constexpr std::size_t none = std::size_t(-1);
    const std::vector<BandGroupCase> cases = {
        {"other modes alone, normal runs between them",
         {bandRowLayer(0, 0, 1000, false), bandRowLayer(1, 0, 1000, true), bandRowLayer(2, 0, 1000, true),
          bandRowLayer(3, 0, 1000, true), bandRowLayer(4, 0, 1000, false)},
         false,
         1000,
         {{0, 1, GroupWay::alone, false}, {1, 4, GroupWay::stack, false}, {4, 5, GroupWay::alone, false}},
         none},
        // The copied layer's own pixels do not count towards the two layers
        // a pixel must meet on average.
        {"copied bottom under layers two deep starts a stack",
         {bandRowLayer(0, 0, 1000, true), bandRowLayer(1, 0, 1000, true), bandRowLayer(2, 0, 1000, true)},
         true,
         1000,
         {{0, 3, GroupWay::stack, true}},
         2},
        {"copied bottom under one layer's depth goes one after another",
         {bandRowLayer(0, 0, 1000, true), bandRowLayer(1, 0, 600, true), bandRowLayer(2, 500, 1000, true)},
         true,
         1000,
         {{0, 3, GroupWay::oneAfterAnother, true}},
         none},
        {"pieces too short for a stack",
         {bandRowLayer(0, 0, 100, true), bandRowLayer(1, 0, 100, true), bandRowLayer(2, 0, 100, true)},
         false,
         100,
         {{0, 3, GroupWay::oneAfterAnother, false}},
         none},
    };
    for (const BandGroupCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<RowGroup> groups;
        std::vector<char> oneByOne;
        const std::size_t top = compositing::rowGroups(c.layers, c.copiesBottom, c.spanWidth, groups, oneByOne);
        EXPECT_EQ(groupTuples(groups), groupTuples(c.groups));
        EXPECT_EQ(top, c.copiedStackTop);
        ASSERT_EQ(oneByOne.size(), c.layers.size());
        for (const RowGroup& group : groups) {
            for (std::size_t p = group.first; p < group.end; ++p)
                EXPECT_EQ(bool(oneByOne[p]), group.way == GroupWay::oneAfterAnother) << p;
        }
    }
}

TEST(CompositorBand, RowGroupsHoldNoMoreThanAStackCarries)
{
    std::vector<RowLayer> layers;
    for (uint32_t i = 0; i < 2 * compositing::stackCapacity + 1; ++i)
        layers.push_back(bandRowLayer(i, 0, 4000, true));
    std::vector<RowGroup> groups;
    std::vector<char> oneByOne;
    compositing::rowGroups(layers, false, 4000, groups, oneByOne);
    ASSERT_EQ(groups.size(), 3U);
    std::size_t next = 0;
    for (const RowGroup& group : groups) {
        EXPECT_EQ(group.first, next);
        EXPECT_LE(group.end - group.first, compositing::stackCapacity);
        next = group.end;
    }
    EXPECT_EQ(next, layers.size());
}

// Rows are blended layer by layer over a few at once only under a stack
// thousands deep or under layers whose rows over a canvas row hold more
// pixels than a row by row walk keeps in the caches (the copied bottom one,
// those of other modes or opacities and the runs of normal layers at full
// opacity among them, laid apart or not, whatever way their row would take
// them), none of them a fill laid by its runs (which has no row of pixels).
// Where an opaque run hides what lies under it, only if each of those rows
// can be planned on its own (no layer laid into the band's one row). The
// copied bottom layer need not reach the row.
TEST(CompositorBand, OnlyRowsUnderDeepOrWideLayersWithRowsOfPixelsAreBlendedTogether)
{
    const uint8_t pixels[4]{};
    const struct {
        const char* name;
        std::size_t layers;
        int width;
        std::size_t opaqueRuns;
        bool bottomOffItsRows;
        bool aFillByRuns;
        bool plannedEachRow;
        bool together;
    } cases[] = {
        {"hundreds deep, narrow", 1000, 10, 0, false, false, true, false},
        {"thousands deep, narrow", 3000, 10, 0, false, false, true, true},
        {"thousands deep, none planned on its own", 3000, 10, 0, false, false, false, true},
        {"thousands deep, the copied bottom layer off the row", 3000, 10, 0, true, false, true, true},
        {"thousands deep, a fill laid by its runs among them", 3000, 10, 0, false, true, true, false},
        {"thousands deep, an opaque run hiding what lies under it", 3000, 10, 1, false, false, true, true},
        {"thousands deep, an opaque run, none planned on its own", 3000, 10, 1, false, false, false, false},
        {"hundreds deep, wide", 200, 1024, 0, false, false, true, true},
        {"hundreds deep, wide, an opaque run hiding what lies under it", 200, 1024, 1, false, false, true, true},
        {"hundreds deep, wide, an opaque run, none planned on its own", 200, 1024, 1, false, false, false, false},
        {"a few, as wide as a large canvas", 20, 4096, 0, false, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<RowLayer> layers(c.layers);
        for (std::size_t p = 0; p < layers.size(); ++p) {
            layers[p] = bandRowLayer(uint32_t(p), 0, c.width, true);
            layers[p].line = pixels;
        }
        layers[0].line = c.bottomOffItsRows ? nullptr : pixels;
        layers[c.layers / 2].line = c.aFillByRuns ? nullptr : pixels;
        EXPECT_EQ(compositing::blendsRowsTogether(layers, c.opaqueRuns, true, c.plannedEachRow), c.together);
    }
    std::vector<RowLayer> layers(3000);
    for (RowLayer& layer : layers)
        layer.line = pixels;
    layers[0].line = nullptr;
    EXPECT_FALSE(compositing::blendsRowsTogether(layers, 0, false, true))
        << "a bottom layer blended, not copied, has its row";
}

TEST(CompositorBand, CopiedBottomLayerIsWalkedOverEveryRowOfTheSpan)
{
    compositing::DirectBlends pending(3);
    pending[0].area = QRect(10, 40, 20, 5);
    pending[1].area = QRect(0, 0, 50, 10);
    pending[2].area = QRect(5, 90, 5, 10);
    const QRect span(0, 0, 100, 100);
    for (const bool copies : {false, true}) {
        SCOPED_TRACE(copies);
        const auto rows = compositing::walkedRowsOf(pending, copies, span);
        ASSERT_EQ(rows.size(), 3U);
        EXPECT_EQ(rows[0].top, copies ? 0 : 40);
        EXPECT_EQ(rows[0].bottom, copies ? 99 : 44);
        EXPECT_EQ(rows[1].top, 0);
        EXPECT_EQ(rows[1].bottom, 9);
        EXPECT_EQ(rows[2].top, 90);
        EXPECT_EQ(rows[2].bottom, 99);
    }
}

compositing::WalkLayer walkLayerOver(int left, int right, int top, int bottom)
{
    compositing::WalkLayer layer{};
    layer.left = left;
    layer.right = right;
    layer.top = top;
    layer.bottom = bottom;
    return layer;
}

// Bands cover the span's rows once, each of at least the fewest rows asked,
// and share out the pixels rather than the rows: a stack thousands deep over
// a few rows of a tall canvas is split among many bands, not left to the
// one or two whose rows it crosses.
TEST(CompositorBand, BandsShareTheRowsPixelsNotTheirCount)
{
    const QRect span(0, 100, 4096, 4096);
    std::vector<compositing::WalkLayer> deep{walkLayerOver(0, 4096, 100, 4195)};
    for (int i = 0; i < 1000; ++i)
        deep.push_back(walkLayerOver(1920, 2176, 2020, 2275));
    const std::vector<compositing::WalkLayer> bare{walkLayerOver(0, 4096, 100, 4195)};
    struct Case {
        const char* name;
        QRect span;
        const std::vector<compositing::WalkLayer>& layers;
        int minimumRows;
    };
    for (const Case& c : {Case{"deep stack over 256 rows", span, deep, 8}, Case{"bare canvas", span, bare, 8},
                          Case{"too few rows to split", QRect(0, 0, 4096, 15), bare, 8}}) {
        SCOPED_TRACE(c.name);
        const std::vector<int> starts = compositing::bandStarts(c.span, c.layers, 15, 60, c.minimumRows);
        ASSERT_GE(starts.size(), 2U);
        EXPECT_EQ(starts.front(), 0);
        EXPECT_EQ(starts.back(), c.span.height());
        for (std::size_t b = 0; b + 1 < starts.size(); ++b)
            EXPECT_GE(starts[b + 1] - starts[b], std::min(c.minimumRows, c.span.height())) << b;
    }
    const std::vector<int> stacked = compositing::bandStarts(span, deep, 15, 60, 8);
    const auto underStack =
        std::count_if(stacked.begin(), stacked.end() - 1, [](int first) { return first >= 1920 && first < 2176; });
    // 256 rows of the stack's 64 million pixels against 17 million bare.
    EXPECT_GE(underStack, 25);
    // Even bands of a bare canvas, shorter towards its end.
    const std::vector<int> even = compositing::bandStarts(span, bare, 15, 60, 8);
    ASSERT_GE(even.size(), 4U);
    EXPECT_EQ(even[1] - even[0], 69);
    EXPECT_EQ(even[2] - even[1], 69);
    EXPECT_LT(even.back() - even[even.size() - 2], 69);
    EXPECT_EQ(compositing::bandStarts(QRect(0, 0, 4096, 15), bare, 15, 60, 8), (std::vector<int>{0, 15}));
    EXPECT_EQ(compositing::bandStarts(span, deep, 1, 1, 8), (std::vector<int>{0, 4096}));
}

} // namespace
} // namespace nilt
