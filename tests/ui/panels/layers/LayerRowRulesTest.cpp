// The window-less rules of the layers panel's rows and tabs: drop zones,
// handle travel, drop texts, badges, percentages and tab title geometry.
#include "document/ImageEditorLayer.h"
#include "input/ImageEditorLayerRowDropPolicy.h"
#include "ui/panels/ImageEditorLayerPanelTabAppearance.h"
#include "workspace/ImageEditorLayerRowPresentation.h"

#include <QStringList>
#include <QUuid>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace nilt {
namespace {

namespace DropPolicy = ImageEditorLayerRowDropPolicy;
namespace Presentation = ImageEditorLayerRowPresentation;
using Placement = ImageEditorLayerDropPlacement;

// Feeds plain values to the functions behind the layer rows and tabs and compares what they
// return, so no widget or view model is needed. Most tests walk a table whose entries sit on or
// beside a limit: the split of a row, half a row of travel, half a percent. Values that are not
// finite appear as input too, since each function must still give a defined answer. Here 22 itself
// already counts as below, a group ignores the height, and NaN, which fails every comparison,
// falls to below.
TEST(LayerRowDrop, RowSplitsAt22PointsAndGroupsTakeEverything)
{
    struct Case {
        bool isGroup;
        double y;
        Placement expected;
    };
    const Case cases[] = {
        {false, 0, Placement::above},
        {false, 21.9, Placement::above},
        {false, 22, Placement::below},
        {false, 43, Placement::below},
        {true, 0, Placement::insideGroup},
        {true, 30, Placement::insideGroup},
        {false, std::nan(""), Placement::below},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DropPolicy::rowDropPlacement(c.isGroup, c.y), c.expected) << "group " << c.isGroup << " y " << c.y;
}

// A row counts as 66 points of travel. The distance is divided by that, rounded with halves away
// from zero, added to the dragged row and clamped to the list. From row 4, -100 is -1.52 rows,
// rounds to -2 and lands on row 2. Moving down drops below the row reached, moving up above it,
// and ending on the starting row gives no target.
TEST(LayerRowDrop, HandleTravelCountsListedRowsRoundingHalvesAway)
{
    std::vector<QUuid> listed;
    for (int i = 0; i < 8; ++i)
        listed.push_back(QUuid::createUuid());
    struct Case {
        int row;
        double dy;
        std::optional<ImageEditorLayerDropTarget> expected;
    };
    const auto target = [&](int row, Placement placement) {
        return std::optional<ImageEditorLayerDropTarget>({.layerID = listed[std::size_t(row)], .placement = placement});
    };
    const double infinity = std::numeric_limits<double>::infinity();
    // 32 points is 0.48 of a row and rounds to none, while 33 is exactly half and moves one. A
    // huge finite distance is clamped to row 7, but infinity and NaN give no target at all.
    const Case cases[] = {
        {4, 100, target(6, Placement::below)}, // 1.52 rows → 2
        {4, -100, target(2, Placement::above)},
        {4, 33, target(5, Placement::below)}, // half a row counts
        {4, 32, std::nullopt},
        {4, -33, target(3, Placement::above)},
        {0, -500, std::nullopt}, // already first
        {7, 500, std::nullopt}, // already last
        {1, 1e12, target(7, Placement::below)}, // clamped to the list
        {6, -infinity, std::nullopt},
        {6, std::nan(""), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DropPolicy::dragTarget(listed, listed[std::size_t(c.row)], c.dy), c.expected)
            << "row " << c.row << " dy " << c.dy;
    EXPECT_EQ(DropPolicy::dragTarget(listed, QUuid::createUuid(), 200), std::nullopt); // not listed
    EXPECT_EQ(DropPolicy::dragTarget({}, listed[0], 200), std::nullopt);
}

TEST(LayerRowDrop, DroppedTextMustBeExactlyALayerID)
{
    const QUuid id = QUuid::createUuid();
    // The text a drag carries: 36 characters, upper case, without braces. Reading it back accepts
    // lower case as well.
    const QString canonical = DropPolicy::layerIDText(id);
    EXPECT_EQ(canonical, id.toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(DropPolicy::droppedLayerID({canonical}), id);
    EXPECT_EQ(DropPolicy::droppedLayerID({canonical.toLower()}), id);
    EXPECT_EQ(DropPolicy::droppedLayerID({QStringLiteral("hello"), canonical}), id); // the first that parses
    // QUuid itself parses the braced form, so the exact shape has to be checked separately. The
    // others fail on a space at either end, on 35 characters instead of 36, on being a layer name,
    // or on being empty.
    for (const QString& refused : {id.toString(), canonical + QLatin1Char(' '), QStringLiteral(" ") + canonical,
                                   canonical.left(35), QStringLiteral("Layer 1"), QString()})
        EXPECT_EQ(DropPolicy::droppedLayerID({refused}), std::nullopt) << refused.toStdString();
    EXPECT_EQ(DropPolicy::droppedLayerID({}), std::nullopt);
}

TEST(LayerRowPresentation, KindBadgeTakesTheKindBeforeTheBlendMode)
{
    // A group with a blend mode of its own still shows the group badge, because the kind is looked
    // at first.
    ImageEditorLayer group = ImageEditorLayer::group(QStringLiteral("G"), QSizeF(4, 4));
    group.blendMode = ImageEditorBlendMode::passThrough;
    EXPECT_EQ(Presentation::kindBadge(group),
              Presentation::KindBadge{.text = QStringLiteral("imageEditor.layer.groupBadge")});

    ImageEditorLayer pixel = ImageEditorLayer::make(QStringLiteral("P"), QSizeF(4, 4));
    EXPECT_EQ(Presentation::kindBadge(pixel), std::nullopt);
    pixel.blendMode = ImageEditorBlendMode::screen;
    const std::optional<Presentation::KindBadge> screen = Presentation::kindBadge(pixel);
    ASSERT_TRUE(screen);
    // A blend mode badge holds the finished title, whereas a kind badge holds a text key still to
    // be looked up. This flag tells the two apart.
    EXPECT_TRUE(screen->isBlendModeTitle);
    EXPECT_EQ(screen->text, title(ImageEditorBlendMode::screen));
    // The blend mode is still screen here, yet the smart filter badge replaces it.
    pixel.smartFilters.emplace_back();
    EXPECT_EQ(Presentation::kindBadge(pixel),
              Presentation::KindBadge{.text = QStringLiteral("imageEditor.layer.smartFilterBadge")});
}

TEST(LayerRowPresentation, PercentagesRoundHalvesAwayFromZero)
{
    struct Case {
        double value;
        qint64 expected;
    };
    // 0.375 is 37.5 percent and gives 38, 0.125 is 12.5 and gives 13, and 0.994 is 99.4 and gives
    // 99. NaN and infinity have no integer value, so they give 0.
    const Case cases[] = {{0.375, 38}, {0.125, 13}, {1, 100},          {0, 0},
                          {0.994, 99}, {0.005, 1},  {std::nan(""), 0}, {std::numeric_limits<double>::infinity(), 0}};
    for (const Case& c : cases)
        EXPECT_EQ(Presentation::percent(c.value), c.expected) << c.value;
}

TEST(LayerRowPresentation, BackgroundShowsAPendingGroupDropOverTheSelection)
{
    // The first flag is the pending drop and wins whatever the second, the selection, says.
    EXPECT_EQ(Presentation::backgroundOpacity(true, true), 0.58);
    EXPECT_EQ(Presentation::backgroundOpacity(true, false), 0.58);
    EXPECT_EQ(Presentation::backgroundOpacity(false, true), 0.45);
    EXPECT_EQ(Presentation::backgroundOpacity(false, false), 0.14);
}

TEST(LayerPanelTabLabel, SizeRoundsUpWithA16PointFloorAndWideTitlesStartAtTheLeft)
{
    namespace Appearance = ImageEditorLayerPanelTabAppearance;
    EXPECT_EQ(Appearance::intrinsicSize(QSizeF(0, 0)), QSize(0, 16));
    // Each side is rounded up before the floor applies: 40.2 becomes 41, while 13.1 becomes 14 and
    // is then raised to 16.
    EXPECT_EQ(Appearance::intrinsicSize(QSizeF(40.2, 13.1)), QSize(41, 16));
    EXPECT_EQ(Appearance::intrinsicSize(QSizeF(40, 17.3)), QSize(40, 18));
    // Centring a 50 wide title in 30 would put it at -10, so x is held at 0 and the start stays
    // readable; y is (16 - 13) / 2 = 1.5. In the next case x is (60 - 40) / 2 = 10, and y would be
    // -3 and is held at 0.
    EXPECT_EQ(Appearance::titleOrigin(QSizeF(30, 16), QSizeF(50, 13)), QPointF(0, 1.5));
    EXPECT_EQ(Appearance::titleOrigin(QSizeF(60, 24), QSizeF(40, 30)), QPointF(10, 0));
    // The label measures the empty title as one empty line: still 16 high.
    EXPECT_EQ(Appearance::intrinsicSize(Appearance::measuredTitle(QString(), false)).width(), 0);
    EXPECT_GE(Appearance::intrinsicSize(Appearance::measuredTitle(QString(), false)).height(), 16);
}

} // namespace
} // namespace nilt
