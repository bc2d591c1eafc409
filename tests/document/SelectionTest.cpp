/*
 * Checks how a selection, given as an outline or as a mask of coverage bytes, is built,
 * hit-tested, bounded, stored as JSON and turned into a canvas-sized mask. Small tables of cases
 * are run through the functions under test and compared with values worked out by hand, or with a
 * slower route to the same answer: a whole mask, or a QPainter drawing. The later tests lean on
 * rasterizedMask as the reference for bounds and single-pixel reads, so a change there shows up in
 * several of them. Two tests also read a running pixel counter or hold Qt's global thread pool,
 * which are shared by the whole process. Masks with the wrong number of bytes are built on
 * purpose, to pin down what each function does with them.
 */
#include "DocumentTestSupport.h"
#include "support/HeldThreadPool.h"
#include "support/SelectionShapes.h"
#include "document/ImageEditorAlphaChannel.h"
#include "document/ImageEditorPSDSpotColor.h"
#include "document/ImageEditorPatchMode.h"
#include "document/ImageEditorSelection.h"
#include "document/ImageEditorSelectionMode.h"
#include "document/selection/ImageEditorSelectionMaskBounds.h"
#include "document/selection/ImageEditorSelectionRasterization.h"
#include "pixels/ImageEditorSelectionMaskImages.h"

#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>

#include <QPainter>
#include <QThreadPool>
#include <gtest/gtest.h>

#include <limits>

namespace nilt {
namespace {

// Stands for a non-finite coordinate or canvas side. NaN compares false with everything, itself
// included, so range checks written as "reject if below or above" would let it through.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

using test::parseObject;

// Does not compare the byte count with width times height, so the tests can build malformed masks
// with it. Bytes run row by row: the pixel at (x, y) is at y * width + x.
ImageEditorSelectionMask mask(qint64 width, qint64 height, std::vector<std::uint8_t> bytes)
{
    return {width, height, std::move(bytes)};
}

// fromPolygon answers with an optional, empty for an outline that encloses nothing or holds a
// non-finite point. The winding direction plays no part, so both triangles pass.
TEST(ImageEditorSelection, PolygonNeedsThreeFinitePointsSpanningAnArea)
{
    struct Case {
        const char* name;
        std::vector<QPointF> points;
        bool valid;
    };
    // The third case lies within 1e-7 of its first point, inside the tolerance, and so counts as
    // one point repeated. In the last case the second point repeats the first, so a direction can
    // be taken from the third at the earliest: (3, 0) crossed with the (0, 5) of the fourth gives
    // 15, an area.
    const Case cases[] = {
        {"two points", {{0, 0}, {5, 5}}, false},
        {"collinear", {{0, 0}, {1, 1}, {2, 2}}, false},
        {"all at the first point within 1e-6", {{1, 1}, {1.0000001, 1}, {1, 1.0000001}}, false},
        {"non-finite", {{0, 0}, {4, 0}, {0, nan}}, false},
        {"clockwise triangle", {{0, 0}, {4, 0}, {0, 4}}, true},
        {"counter-clockwise triangle", {{0, 0}, {0, 4}, {4, 0}}, true},
        {"first distinct point comes late", {{2, 2}, {2, 2}, {5, 2}, {2, 7}}, true},
    };
    for (const Case& c : cases) {
        const auto selection = ImageEditorSelection::fromPolygon(c.points);
        EXPECT_EQ(selection.has_value(), c.valid) << c.name;
        if (selection) {
            EXPECT_TRUE(selection->isPolygon);
            EXPECT_FALSE(selection->isInverted);
            // Repeated points are not dropped: the last case goes in with four points, two of them
            // equal, and comes out with four.
            EXPECT_EQ(selection->points.size(), c.points.size()) << c.name << ": points are kept as given";
        }
    }
}

TEST(ImageEditorSelection, RectangleAndEllipseShapes)
{
    // A negative width is normalised first: from x = 30 going back 20 spans 10 to 30, the same
    // rectangle as the one on the next line. The corners then run from the top left, clockwise as
    // seen on the canvas.
    const auto rect = ImageEditorSelection::fromRect(QRectF(30, 20, -20, 10));
    EXPECT_EQ(rect, ImageEditorSelection::fromRect(QRectF(10, 20, 20, 10)));
    const std::vector<QPointF> corners{{10, 20}, {30, 20}, {30, 30}, {10, 30}};
    EXPECT_EQ(rect.points, corners);
    EXPECT_FALSE(rect.isPolygon);

    // The second argument is the number of points. A request for 5 is raised to 16, and leaving it
    // out gives 64.
    EXPECT_EQ(ImageEditorSelection::ellipse(QRectF(0, 0, 10, 10), 5)->points.size(), 16u);
    const auto ellipse = ImageEditorSelection::ellipse(QRectF(0, 0, 20, 10));
    ASSERT_TRUE(ellipse);
    EXPECT_EQ(ellipse->points.size(), 64u);
    // The ellipse has its centre at (10, 5) and radii 10 and 5, so angle 0 falls on (20, 5). A
    // growing angle gives a growing y, which points down here.
    EXPECT_EQ(ellipse->points.front(), QPointF(20, 5)) << "starts at the right end of the horizontal axis";
    EXPECT_GT(ellipse->points[1].y(), 5) << "runs towards increasing angle (down on the canvas)";
    // A box without width has no area, so there is no ellipse to return, as with a flat polygon.
    EXPECT_FALSE(ImageEditorSelection::ellipse(QRectF(0, 0, 0, 10)));
}

TEST(ImageEditorSelection, PolygonBounds)
{
    // No points give a null rectangle, while a single point gives one without size at that point,
    // so the position is not lost.
    EXPECT_EQ(ImageEditorSelection{}.polygonBounds(), QRectF());
    ImageEditorSelection single{{{3, 4}}, true, false, std::nullopt};
    EXPECT_EQ(single.polygonBounds(), QRectF(3, 4, 0, 0));
    // x runs from -1 to 6 and y from 2 to 9, each taken over all three points, hence 7 by 7 from
    // (-1, 2).
    ImageEditorSelection spread{{{3, 4}, {-1, 9}, {6, 2}}, true, false, std::nullopt};
    EXPECT_EQ(spread.polygonBounds(), QRectF(-1, 2, 7, 7));
}

TEST(ImageEditorSelection, HitTestWithRasterMaskScalesToTheCanvas)
{
    const QSizeF canvas(100, 50);
    // Two mask pixels across 100 units make each 50 wide. x = 49.9 maps to 0.998 and reads the
    // first byte, 255; x = 60 maps to 1.2 and reads the second, 0.
    auto selection = ImageEditorSelection::fromRasterMask(mask(2, 1, {255, 0}), QRectF(0, 0, 50, 50));
    struct Case {
        QPointF point;
        bool selected;
    };
    const Case cases[] = {
        {{10, 10}, true}, {{49.9, 0}, true}, {{60, 10}, false}, {{100, 10}, false}, {{-1, 10}, false}};
    for (const Case& c : cases) {
        selection.isInverted = false;
        EXPECT_EQ(selection.contains(c.point, canvas), c.selected) << c.point.x();
        selection.isInverted = true;
        // Inverting does not select what lies off the canvas: x = 100 and x = -1 stay unselected
        // both ways. Every case has its y on the canvas, so x alone decides.
        const bool onCanvas = c.point.x() >= 0 && c.point.x() < 100;
        EXPECT_EQ(selection.contains(c.point, canvas), onCanvas && !c.selected) << "inverted " << c.point.x();
    }
}

TEST(ImageEditorSelection, HitTestOfOutlinesIsHalfOpen)
{
    const QSizeF canvas(100, 100);
    // Left and top edges belong to the shape, right and bottom do not, so two rectangles sharing
    // an edge do not both claim the points on it.
    const auto rect = ImageEditorSelection::fromRect(QRectF(10, 10, 20, 20));
    EXPECT_TRUE(rect.contains({10, 10}, canvas));
    EXPECT_FALSE(rect.contains({30, 15}, canvas)) << "right edge is outside (QRectF would say inside)";
    EXPECT_FALSE(rect.contains({15, 30}, canvas)) << "bottom edge is outside";
    EXPECT_FALSE(rect.contains({nan, 15}, canvas));

    // The slanted side is x + y = 40: (5, 5) sums to 10 and is inside, (35, 35) sums to 70 and is
    // outside. Both points are on the canvas, so inverting swaps the two answers.
    auto triangle = *ImageEditorSelection::fromPolygon({{0, 0}, {40, 0}, {0, 40}});
    EXPECT_TRUE(triangle.contains({5, 5}, canvas));
    EXPECT_FALSE(triangle.contains({35, 35}, canvas));
    triangle.isInverted = true;
    EXPECT_FALSE(triangle.contains({5, 5}, canvas));
    EXPECT_TRUE(triangle.contains({35, 35}, canvas));

    // A self-overlapping outline: the doubly wound square stays selected
    // under the non-zero rule, where even-odd would make a hole.
    const auto twice = *ImageEditorSelection::fromPolygon(
        {{10, 10}, {50, 10}, {50, 50}, {10, 50}, {10, 10}, {50, 10}, {50, 50}, {10, 50}});
    EXPECT_TRUE(twice.contains({30, 30}, canvas));
}

TEST(ImageEditorSelection, MalformedRasterMaskFallsBackToTheOutlineAndNeverSkips)
{
    const QSizeF canvas(100, 100);
    // Three bytes for four pixels. A hit test can still answer from the outline, here the 10 by 10
    // box, but intersectsRect answers true even for a rectangle far from that box: a caller that
    // skips work on false must not skip on a mask that can't be read.
    auto selection = ImageEditorSelection::fromRasterMask(mask(2, 2, {255, 255, 255}), QRectF(0, 0, 10, 10));
    EXPECT_TRUE(selection.contains({5, 5}, canvas));
    EXPECT_FALSE(selection.contains({50, 50}, canvas));
    EXPECT_TRUE(selection.intersectsRect(QRectF(80, 80, 5, 5), canvas, 0));
    // A mask without pixels is malformed too, although its byte count of 0 matches 0 times 0.
    selection.rasterMask = mask(0, 0, {});
    EXPECT_TRUE(selection.intersectsRect(QRectF(80, 80, 5, 5), canvas, 0));
}

TEST(ImageEditorSelection, IntersectsRectGrowsTheClippedBoundsByTheMargin)
{
    const QSizeF canvas(100, 100);
    // The selection spans 10 to 30 and the rectangle tested next starts at x = 35, a gap of 5. A
    // margin of 6 moves the edge to 36 and closes it.
    const auto selection = ImageEditorSelection::fromRect(QRectF(10, 10, 20, 20));
    EXPECT_TRUE(selection.intersectsRect(QRectF(25, 25, 50, 50), canvas, 0));
    EXPECT_FALSE(selection.intersectsRect(QRectF(35, 10, 5, 5), canvas, 0));
    EXPECT_TRUE(selection.intersectsRect(QRectF(35, 10, 5, 5), canvas, 6));
    EXPECT_FALSE(selection.intersectsRect(QRectF(35, 10, 5, 5), canvas, -6)) << "a negative margin counts as 0";
    // A width of -6 from x = 35 spans 29 to 35, which reaches past the edge at 30. Read without
    // normalising, it would be an empty rectangle.
    EXPECT_TRUE(selection.intersectsRect(QRectF(35, 20, -6, 5), canvas, 0)) << "the rectangle is standardised";
    EXPECT_FALSE(selection.intersectsRect(QRectF(0, 0, 100, 100), QSizeF(0, 100), 0));
    // The bounds are clipped to the canvas before the margin is added. Nothing is left of this one
    // after clipping, and a margin of 50 must not bring it back, though the rectangle asked about
    // covers where it lies.
    const auto offCanvas = ImageEditorSelection::fromRect(QRectF(200, 200, 10, 10));
    EXPECT_FALSE(offCanvas.intersectsRect(QRectF(0, 0, 1000, 1000), canvas, 50));
}

TEST(ImageEditorSelection, EqualityIsExactAndOrdered)
{
    const ImageEditorSelection a{{{0, 0}, {1, 0}, {0, 1}}, true, false, std::nullopt};
    ImageEditorSelection b = a;
    EXPECT_EQ(a, b);
    b.points = {{1, 0}, {0, 0}, {0, 1}};
    EXPECT_NE(a, b) << "point order matters";
    b = a;
    // QPointF's own == treats a difference from zero of up to 1e-12 as equal, so 1e-13 would pass
    // it. The selection has to compare the coordinates themselves.
    b.points[0].setX(1e-13);
    EXPECT_NE(a, b) << "no fuzzy comparison";
    b = a;
    b.rasterMask = mask(1, 1, {0});
    EXPECT_NE(a, b);
    // With exact comparison, a selection holding NaN differs even from itself. Code that looks for
    // changes by comparing selections would see one each time.
    const ImageEditorSelection withNaN{{{nan, 0}}, false, false, std::nullopt};
    EXPECT_NE(withNaN, withNaN);
}

TEST(ImageEditorSelection, StoredForm)
{
    const auto polygon = *ImageEditorSelection::fromPolygon({{0.5, 0}, {4, 0}, {0, 4.25}});
    // An absent mask leaves its key out altogether rather than writing null; reading accepts both
    // forms, as the null case below shows.
    EXPECT_FALSE(toJson(polygon).contains(QStringLiteral("rasterMask")));
    EXPECT_EQ(fromJson<ImageEditorSelection>(toJson(polygon)), polygon);

    // The round trip covers the inverted flag and the mask as well as the points, since equality
    // compares them all.
    auto raster = ImageEditorSelection::fromRasterMask(mask(2, 1, {0, 200}), QRectF(1, 0, 1, 1));
    raster.isInverted = true;
    EXPECT_EQ(toJson(raster)[QStringLiteral("rasterMask")][QStringLiteral("alpha")].toArray().size(), 2)
        << "bytes are an array of integers, not Base64";
    EXPECT_EQ(fromJson<ImageEditorSelection>(toJson(raster)), raster);

    const auto nullMask = fromJson<ImageEditorSelection>(
        parseObject(R"({"points": [[0, 0]], "isPolygon": false, "isInverted": false, "rasterMask": null})"));
    ASSERT_TRUE(nullMask);
    EXPECT_FALSE(nullMask->rasterMask);

    // In turn: isPolygon missing, a number where a boolean belongs, a point with one coordinate, a
    // byte above 255, a fractional byte, and a mask without height. Each fails the whole
    // selection; none is clamped, rounded or filled with a default.
    const char* failing[] = {
        R"({"points": [[0, 0]], "isInverted": false})",
        R"({"points": [[0, 0]], "isPolygon": 1, "isInverted": false})",
        R"({"points": [[0]], "isPolygon": false, "isInverted": false})",
        R"({"points": [], "isPolygon": false, "isInverted": false, "rasterMask": {"width": 1, "height": 1, "alpha": [256]}})",
        R"({"points": [], "isPolygon": false, "isInverted": false, "rasterMask": {"width": 1, "height": 1, "alpha": [1.5]}})",
        R"({"points": [], "isPolygon": false, "isInverted": false, "rasterMask": {"width": 1, "alpha": [1]}})",
    };
    for (const char* json : failing)
        EXPECT_FALSE(fromJson<ImageEditorSelection>(parseObject(json))) << json;
}

TEST(ImageEditorSelectionMask, WellFormedness)
{
    EXPECT_TRUE(mask(2, 2, {0, 0, 0, 0}).isWellFormed());
    EXPECT_FALSE(mask(2, 2, {0, 0, 0}).isWellFormed());
    EXPECT_FALSE(mask(0, 0, {}).isWellFormed());
    // 2^62 times 8 is 2^65, beyond a qint64. The check has to notice this before it trusts the
    // product, as a wrapped value could happen to match a byte count.
    EXPECT_FALSE(mask(qint64(1) << 62, 8, {0}).isWellFormed()) << "the product overflows";
    // The size comes from the two dimensions and does not depend on the bytes, which are missing
    // here.
    EXPECT_EQ(mask(3, 2, {}).size(), QSizeF(3, 2));
}

TEST(ImageEditorPSDSpotColor, AlwaysFourComponents)
{
    // Fewer than four components are padded with zeros, more are cut after the fourth. The
    // constructor and the JSON reader both keep this rule.
    const std::uint16_t two[] = {1, 2};
    const std::uint16_t five[] = {1, 2, 3, 4, 5};
    EXPECT_EQ(ImageEditorPSDSpotColor(7, two).components, (std::array<std::uint16_t, 4>{1, 2, 0, 0}));
    EXPECT_EQ(ImageEditorPSDSpotColor(7, five).components, (std::array<std::uint16_t, 4>{1, 2, 3, 4}));
    const ImageEditorPSDSpotColor defaults;
    EXPECT_EQ(defaults.colorSpace, 0);
    EXPECT_EQ(defaults.components, (std::array<std::uint16_t, 4>{}));
    EXPECT_EQ(defaults.opacity, 65535);

    // Stored records with another number of components still come back with
    // four, so writers and the PSD codec can rely on them.
    const auto shortStored =
        fromJson<ImageEditorPSDSpotColor>(parseObject(R"({"colorSpace": 2, "components": [9], "opacity": 100})"));
    ASSERT_TRUE(shortStored);
    EXPECT_EQ(shortStored->components, (std::array<std::uint16_t, 4>{9, 0, 0, 0}));
    EXPECT_EQ(shortStored->opacity, 100);
    const auto longStored = fromJson<ImageEditorPSDSpotColor>(
        parseObject(R"({"colorSpace": 2, "components": [1, 2, 3, 4, 5, 6], "opacity": 1})"));
    ASSERT_TRUE(longStored);
    EXPECT_EQ(longStored->components, (std::array<std::uint16_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ(fromJson<ImageEditorPSDSpotColor>(toJson(*longStored)), *longStored);
    // The number of components is forgiven, their range is not: 70000 does not fit 16 bits and
    // fails the record instead of being cut to 65535. A missing opacity fails as well, although a
    // default-built colour has one.
    EXPECT_FALSE(
        fromJson<ImageEditorPSDSpotColor>(parseObject(R"({"colorSpace": 2, "components": [70000], "opacity": 1})")));
    EXPECT_FALSE(fromJson<ImageEditorPSDSpotColor>(parseObject(R"({"colorSpace": 2, "components": [1]})")));
}

TEST(ImageEditorAlphaChannel, StoredForm)
{
    // Leaves out id, kind and spot colour. The kind then reads as alpha and the colour as absent,
    // while name and mask are needed.
    const char* minimal = R"({"name": "Alpha 1", "mask": {"width": 1, "height": 1, "alpha": [255]}})";
    const auto first = fromJson<ImageEditorAlphaChannel>(parseObject(minimal));
    const auto second = fromJson<ImageEditorAlphaChannel>(parseObject(minimal));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->kind, ImageEditorAlphaChannelKind::alpha);
    EXPECT_FALSE(first->spotColor);
    EXPECT_NE(first->id, second->id) << "an absent id reads as a fresh one each time";

    const std::uint16_t ink[] = {10, 20, 30, 40};
    const ImageEditorAlphaChannel spot{QUuid::createUuid(), QStringLiteral("PANTONE"), mask(1, 2, {0, 9}),
                                       ImageEditorAlphaChannelKind::spot, ImageEditorPSDSpotColor(3, ink, 50)};
    EXPECT_EQ(fromJson<ImageEditorAlphaChannel>(toJson(spot)), spot);
    // Differs from the original by one step of opacity inside the nested colour, so equality has
    // to look into the optional and not just at whether it is set.
    ImageEditorAlphaChannel other = spot;
    other.spotColor->opacity = 51;
    EXPECT_NE(other, spot);

    // The name of a kind is matched by exact case. An unknown one fails the channel rather than
    // falling back to alpha, the reading for an absent kind.
    EXPECT_FALSE(fromJson<ImageEditorAlphaChannel>(
        parseObject(R"({"name": "A", "kind": "Spot", "mask": {"width": 1, "height": 1, "alpha": [0]}})")));
    EXPECT_FALSE(fromJson<ImageEditorAlphaChannel>(parseObject(R"({"name": "A"})")));
    EXPECT_EQ(titleKey(ImageEditorAlphaChannelKind::spot), QStringLiteral("imageEditor.channel.kind.spot"));
}

TEST(ImageEditorSelectionMode, ModifiersAndKeys)
{
    using Mode = ImageEditorSelectionMode;
    struct Case {
        Qt::KeyboardModifiers modifiers;
        Mode expected;
    };
    // Shift and Alt alone decide, and together they mean intersect. Control and Meta are ignored,
    // whether alone or beside Shift.
    const Case cases[] = {
        {Qt::NoModifier, Mode::replace},
        {Qt::ShiftModifier, Mode::add},
        {Qt::AltModifier, Mode::subtract},
        {Qt::ShiftModifier | Qt::AltModifier, Mode::intersect},
        {Qt::ControlModifier | Qt::MetaModifier, Mode::replace},
        {Qt::ShiftModifier | Qt::ControlModifier, Mode::add},
    };
    for (const Case& c : cases)
        EXPECT_EQ(selectionModeFromModifierFlags(c.modifiers, Mode::replace), c.expected) << int(c.modifiers);
    // Without Shift or Alt the second argument comes back unchanged, so a mode chosen elsewhere
    // holds until one of those keys is pressed.
    EXPECT_EQ(selectionModeFromModifierFlags(Qt::NoModifier, Mode::intersect), Mode::intersect);
    EXPECT_EQ(historyTitleKey(Mode::subtract), QStringLiteral("imageEditor.history.selectionSubtract"));
    EXPECT_EQ(historyTitleKey(Mode::replace), QStringLiteral("imageEditor.history.selection"));
    // A title equal to its key would have no text of its own. Walking all the cases makes a newly
    // added mode fail here until it is given its titles.
    for (const Mode mode : allCases<Mode>()) {
        EXPECT_NE(title(mode), titleKey(mode)) << "English title for " << toString(mode).toStdString();
        EXPECT_NE(shortTitle(mode), titleKey(mode) + QStringLiteral(".short"));
    }
    for (const ImageEditorPatchMode mode : allCases<ImageEditorPatchMode>())
        EXPECT_NE(title(mode), titleKey(mode));
}

TEST(SelectionMaskBounds, FindsTheSelectedBoxEightBytesAtATime)
{
    using ImageEditorSelectionMaskBounds::pixelBounds;
    using ImageEditorSelectionMaskBounds::PixelBounds;
    // 20 x 3: long unselected runs on both sides exercise the word skips.
    std::vector<std::uint8_t> bytes(60, 0);
    // With 20 bytes to a row these are (9, 1), (3, 2) and (17, 2). The box therefore spans x 3 to
    // 17 and y 1 to 2, with both ends included. A value of 1 is enough to count as selected.
    bytes[20 + 9] = 1;
    bytes[40 + 3] = 200;
    bytes[40 + 17] = 255;
    EXPECT_EQ(pixelBounds(bytes, 20, 3, false), (PixelBounds{3, 1, 17, 2}));
    EXPECT_FALSE(pixelBounds(std::vector<std::uint8_t>(60, 0), 20, 3, false));
    EXPECT_FALSE(pixelBounds(std::vector<std::uint8_t>(60, 255), 20, 3, true)) << "inverted and all selected";
    std::vector<std::uint8_t> inverted(60, 255);
    // Inverted, 254 becomes 1 and every 255 becomes 0, leaving the one pixel at (19, 2). It is the
    // very last byte, and 60 is seven words of eight and four bytes over, so the bytes past the
    // last whole word must be looked at too.
    inverted[59] = 254;
    EXPECT_EQ(pixelBounds(inverted, 20, 3, true), (PixelBounds{19, 2, 19, 2}));
    EXPECT_FALSE(pixelBounds(bytes, 20, 2, false)) << "byte count mismatch";
}

TEST(SelectionMaskImages, GrayscaleImageIsPremultipliedWhite)
{
    const auto image = grayscaleImage(2, 2, std::vector<std::uint8_t>{0, 128, 255, 0});
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size, QSizeF(2, 2));
    // Bytes 4 to 7 are the second pixel, whose mask value is 128. White premultiplied by that
    // alpha has 128 in all four channels, so the check holds whatever the byte order.
    const uchar* row = image->bitmap.constScanLine(0);
    EXPECT_EQ((std::array<int, 4>{row[4], row[5], row[6], row[7]}), (std::array<int, 4>{128, 128, 128, 128}));
    EXPECT_FALSE(grayscaleImage(2, 2, std::vector<std::uint8_t>{1, 2, 3}));
    // A width of 0 is raised to 1, and five bytes then fill one column of five. The byte count is
    // measured against the raised size.
    const auto column = grayscaleImage(0, 5, std::vector<std::uint8_t>(5, 7));
    ASSERT_TRUE(column);
    EXPECT_EQ(column->bitmap.size(), QSize(1, 5));

    const std::vector<std::uint8_t> full{255};
    // 255 inverted is 0, and premultiplied white at alpha 0 is a pixel of all zeros.
    const auto inverted = grayscaleImageFitted(1, 1, full, true, QSizeF(1, 1));
    ASSERT_TRUE(inverted);
    EXPECT_EQ(inverted->bitmap.pixel(0, 0), 0u);
    // The far corner is the one checked: a single pixel stretched to 3 by 2 must stay fully opaque
    // there and not fade towards the edge.
    const auto stretched = grayscaleImageFitted(1, 1, full, false, QSizeF(3, 2));
    ASSERT_TRUE(stretched);
    EXPECT_EQ(stretched->bitmap.size(), QSize(3, 2));
    EXPECT_EQ(qAlpha(stretched->bitmap.pixel(2, 1)), 255);
}

TEST(SelectionRasterization, BoundsInCanvas)
{
    const QSizeF canvas(100, 50);
    struct Case {
        const char* name;
        ImageEditorSelection selection;
        std::optional<QRectF> bounds;
    };
    // The rectangle spans x -10 to 20 and y 40 to 70, of which 0 to 20 and 40 to 50 lie on the
    // canvas. In the 4 by 2 mask a pixel covers 25 by 25 units, and columns 2 and 3 of both rows
    // hold the selected ones: 50 by 50 from (50, 0). A malformed mask has no bounds here, although
    // a hit test would fall back to its outline.
    const Case cases[] = {
        {"rectangle clipped to the canvas", ImageEditorSelection::fromRect(QRectF(-10, 40, 30, 30)),
         QRectF(0, 40, 20, 10)},
        {"outside the canvas", ImageEditorSelection::fromRect(QRectF(100, 0, 10, 10)), std::nullopt},
        {"raster mask scaled to canvas units",
         ImageEditorSelection::fromRasterMask(mask(4, 2, {0, 0, 9, 0, 0, 0, 9, 9}), QRectF()), QRectF(50, 0, 50, 50)},
        {"empty raster mask", ImageEditorSelection::fromRasterMask(mask(2, 1, {0, 0}), QRectF()), std::nullopt},
        {"malformed raster mask", ImageEditorSelection::fromRasterMask(mask(2, 1, {9}), QRectF(0, 0, 5, 5)),
         std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(boundsInCanvas(c.selection, canvas), c.bounds) << c.name;
    EXPECT_FALSE(boundsInCanvas(ImageEditorSelection::fromRect(QRectF(0, 0, 5, 5)), QSizeF(0, 10)));

    // An inverted shape is measured on its rasterised mask: what is left
    // outside a rectangle covering the left half is the right half.
    auto inverted = ImageEditorSelection::fromRect(QRectF(0, 0, 50, 50));
    inverted.isInverted = true;
    EXPECT_EQ(boundsInCanvas(inverted, canvas), QRectF(50, 0, 50, 50));
    // A shape covering the whole canvas leaves nothing when turned over, and nothing is an empty
    // optional rather than an empty rectangle.
    auto everything = ImageEditorSelection::fromRect(QRectF(-5, -5, 200, 200));
    everything.isInverted = true;
    EXPECT_FALSE(boundsInCanvas(everything, canvas));
}

// An inverted outline's bounds are those of its rasterised mask, whether
// they are measured on it or come without it (an outline clear of every
// edge, turned over, reaches them all): rectangles and an ellipse near and
// over the edges, by whole and part pixels, on whole and fractional canvases.
TEST(SelectionRasterization, AnInvertedOutlinesBoundsAreItsMasks)
{
    const auto inverted = [](ImageEditorSelection selection) {
        selection.isInverted = true;
        return selection;
    };
    const auto rect = [&](double x, double y, double w, double h) {
        return inverted(ImageEditorSelection::fromRect(QRectF(x, y, w, h)));
    };
    const auto polygon = [&](std::vector<QPointF> points) {
        return inverted(*ImageEditorSelection::fromPolygon(std::move(points)));
    };
    struct Case {
        const char* name;
        ImageEditorSelection selection;
    };
    // Sorted by how much of the canvas edge the shape touches, since that decides whether the
    // bounds can be told without a mask. The part-pixel cases matter because a pixel covered in
    // part is still partly selected once inverted, and so counts towards the bounds.
    const Case cases[] = {
        {"an ellipse inside", inverted(*ImageEditorSelection::ellipse(QRectF(20, 10, 50, 30)))},
        {"an ellipse over the canvas", inverted(*ImageEditorSelection::ellipse(QRectF(-30, -30, 160, 110)))},
        {"no points", inverted(ImageEditorSelection{})},
        {"two pixels in", rect(2, 2, 96, 46)},
        {"one pixel in", rect(1, 1, 98, 48)},
        {"half a pixel in", rect(0.5, 0.5, 99, 49)},
        {"the left half", rect(0, 0, 50, 50)},
        {"over the top edge", rect(-5, -5, 110, 20)},
        {"over the bottom edge, part pixel", rect(-5, 30.5, 110, 40)},
        {"a band down the middle", rect(40, -10, 20, 100)},
        {"a band across the middle", rect(-10, 20, 120, 10)},
        {"beside the canvas", rect(120, 0, 10, 10)},
        {"the whole canvas", rect(0, 0, 100, 50)},
        {"beyond the whole canvas", rect(-5, -5, 200, 200)},
        {"reaching far off", rect(-1e6, 10, 2e6, 20)},
        // Outlines reaching every edge: their corners tell.
        {"an ellipse fitted to the canvas", inverted(*ImageEditorSelection::ellipse(QRectF(0, 0, 100, 50)))},
        {"an ellipse fitted by part pixels", inverted(*ImageEditorSelection::ellipse(QRectF(0.3, 0.2, 99.5, 49.7)))},
        {"an ellipse just past every edge", inverted(*ImageEditorSelection::ellipse(QRectF(-2, -1, 104, 52)))},
        {"a diamond fitted to the canvas", polygon({{50, 0}, {100, 25}, {50, 50}, {0, 25}})},
        {"every corner but the top left", polygon({{1.5, -5}, {105, -5}, {105, 55}, {-5, 55}, {-5, 1.5}})},
        {"every corner but a part pixel of the top left",
         polygon({{0.4, -5}, {105, -5}, {105, 55}, {-5, 55}, {-5, 0.4}})},
        {"two corners, the other two covered", polygon({{0.5, -5}, {105, -5}, {105, 55}, {99.5, 55}, {-5, 0.5}})},
        {"the corners covered, a notch in the top edge",
         polygon({{-5, -5}, {45, -5}, {50, 3}, {55, -5}, {105, -5}, {105, 55}, {-5, 55}})},
        {"the corners covered, a hole inside",
         polygon(
             {{-5, -5}, {105, -5}, {105, 55}, {-5, 55}, {-5, -5}, {40, 20}, {40, 30}, {60, 30}, {60, 20}, {40, 20}})},
    };
    // Both canvases round to 100 by 50 pixels. On the second a pixel is 0.996 units wide and 1.008
    // high, so bounds given in pixels instead of canvas units would differ from the mask's.
    for (const QSizeF canvas : {QSizeF(100, 50), QSizeF(99.6, 50.4)})
        for (const Case& c : cases) {
            const auto mask = rasterizedMask(c.selection, canvas);
            ASSERT_TRUE(mask) << c.name;
            EXPECT_EQ(boundsInCanvas(c.selection, canvas), canvasBounds(*mask, canvas))
                << c.name << " on " << canvas.width();
        }
}

// Turned over, an outline that reaches every edge of a large canvas but
// leaves its corners partly uncovered is measured on its corner pixels
// alone: an ellipse fitted to a 4096² canvas drew a canvas-sized mask.
TEST(SelectionRasterization, AnInvertedOutlineReachingEveryEdgeIsMeasuredOnItsCorners)
{
    const QSizeF canvas(4096, 4096);
    ImageEditorSelection fitted = *ImageEditorSelection::ellipse(QRectF(QPointF(0, 0), canvas));
    fitted.isInverted = true;
    // The counter runs on through the whole process, so the difference is what counts. Four
    // pixels, one for each corner, stand against the 16,777,216 of a full mask. The ellipse leaves
    // all four corners uncovered, so the inverted selection spans the canvas.
    const std::int64_t before = outlinePixelsRasterized();
    EXPECT_EQ(boundsInCanvas(fitted, canvas), QRectF(QPointF(0, 0), canvas));
    EXPECT_LE(outlinePixelsRasterized() - before, 4);
}

TEST(SelectionRasterization, ALargeMaskWrittenInPlaceIsMeasuredAgain)
{
    // Large masks have their bounds remembered between questions; a mask
    // written after it was measured must not be answered from memory.
    const QSizeF canvas(512, 512);
    std::vector<std::uint8_t> alpha(512 * 512, 0);
    alpha[10 * 512 + 10] = 255;
    auto selection = ImageEditorSelection::fromRasterMask(mask(512, 512, alpha), QRectF(0, 0, 512, 512));
    // Asked twice, so that the second answer may come from memory and still has to be right.
    EXPECT_EQ(boundsInCanvas(selection, canvas), QRectF(10, 10, 1, 1));
    EXPECT_EQ(boundsInCanvas(selection, canvas), QRectF(10, 10, 1, 1));

    // Writes row 400, column 300 into the mask already measured. The box then runs from 10 to 300
    // and from 10 to 400, both ends included: 291 by 391. Bounds remembered from before the write
    // would still say 1 by 1.
    selection.rasterMask->alpha.mutableData()[400 * 512 + 300] = 255;
    EXPECT_EQ(boundsInCanvas(selection, canvas), QRectF(10, 10, 291, 391));
    // Only the flag changes here, not the bytes, so what is remembered has to tell the two
    // readings apart.
    selection.isInverted = true;
    EXPECT_EQ(boundsInCanvas(selection, canvas), QRectF(0, 0, 512, 512));
}

// An outline's mask as a canvas-sized SourceOver fill gave it, or a clear
// of it out of a white canvas when inverted: the same bytes, made on the
// calling thread with every thread of Qt's global pool held, where the
// fill went to the pool in pieces and the quick mask's overlay waited.
TEST(SelectionRasterization, OutlinesAreRasterizedWithoutQtsGlobalPoolToTheirCoverage)
{
    const QSize canvas(1500, 1000);
    for (const bool inverted : {false, true}) {
        SCOPED_TRACE(inverted ? "inverted" : "as drawn");
        auto selection = *ImageEditorSelection::ellipse(QRectF(100.3, 50.6, 1200.5, 870.25), 96);
        selection.isInverted = inverted;
        // Painted before the pool is held: Qt may hand pieces of a large fill to that pool, and
        // this drawing would then wait on threads that are not free.
        QImage expected(canvas, QImage::Format_ARGB32_Premultiplied);
        expected.fill(inverted ? Qt::white : Qt::transparent);
        {
            QPainter painter(&expected);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            if (inverted)
                painter.setCompositionMode(QPainter::CompositionMode_Clear);
            painter.setBrush(Qt::white);
            painter.drawPath(selection.path());
        }
        test::HeldThreadPool held(*QThreadPool::globalInstance());
        // Had one pool thread stayed free, work sent there could still finish, and the check below
        // would prove nothing.
        ASSERT_TRUE(held.holdsEveryThread());
        std::optional<ImageEditorSelectionMask> mask;
        EXPECT_TRUE(held.endsHereWhileHeld([&] { mask = rasterizedMask(selection, QSizeF(canvas)); }, 5000))
            << "the mask waited for Qt's global pool";
        ASSERT_TRUE(mask);
        // Checked before the loop, which indexes the bytes by the canvas's own dimensions.
        // Differences are then counted, so that a mismatch gives one failure and not up to
        // 1,500,000.
        ASSERT_EQ(mask->alpha.size(), std::size_t(canvas.width() * canvas.height()));
        int differing = 0;
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x)
                differing += mask->alpha.data()[std::size_t(y * canvas.width() + x)] != qAlpha(expected.pixel(x, y));
        EXPECT_EQ(differing, 0);
    }
}

TEST(SelectionRasterization, RasterizedMaskAtTheCanvasPixelSize)
{
    // The canvas sides are rounded to whole pixels, 3.6 to 4 and 1.2 to 1. The rectangle from x =
    // 1 to 3 covers the middle two of the four fully.
    const auto rect = rasterizedMask(ImageEditorSelection::fromRect(QRectF(1, 0, 2, 1)), QSizeF(3.6, 1.2));
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->width, 4);
    EXPECT_EQ(rect->height, 1);
    EXPECT_EQ(rect->alpha, (std::vector<std::uint8_t>{0, 255, 255, 0}));

    auto raster = ImageEditorSelection::fromRasterMask(mask(2, 1, {255, 0}), QRectF());
    raster.isInverted = true;
    const auto invertedRaster = rasterizedMask(raster, QSizeF(2, 1));
    ASSERT_TRUE(invertedRaster);
    EXPECT_EQ(invertedRaster->alpha, (std::vector<std::uint8_t>{0, 255}));
    const auto stretched =
        rasterizedMask(ImageEditorSelection::fromRasterMask(mask(1, 1, {255}), QRectF()), QSizeF(4, 2));
    ASSERT_TRUE(stretched);
    EXPECT_EQ(stretched->alpha, std::vector<std::uint8_t>(8, 255)) << "a mask of another resolution is redrawn";
    // A canvas whose pixel size can't be worked out, or is too large for an image, gives no mask.
    // Callers have to test the optional before they use it.
    EXPECT_FALSE(rasterizedMask(raster, QSizeF(nan, 1)));
    EXPECT_FALSE(rasterizedMask(raster, QSizeF(1e9, 1e9))) << "beyond the image limits";

    // Every byte value, as it is or inverted, on a canvas of the mask's
    // pixels, one of fractional points that rounds to them, and one of
    // other pixels (drawn again).
    std::vector<std::uint8_t> every(512);
    // 7 shares no factor with 256, so each row of 256 holds every byte value once.
    for (std::size_t i = 0; i < every.size(); ++i)
        every[i] = std::uint8_t(i * 7 % 256);
    for (const bool inverted : {false, true}) {
        // 255.6 by 1.5 rounds to 256 by 2, the mask's own size, so nothing is redrawn and the
        // bytes must come through exactly, or as 255 minus each when inverted.
        for (const QSizeF canvas : {QSizeF(256, 2), QSizeF(255.6, 1.5)}) {
            SCOPED_TRACE(testing::Message() << inverted << " " << canvas.width());
            auto selection = ImageEditorSelection::fromRasterMask(mask(256, 2, every), QRectF());
            selection.isInverted = inverted;
            const auto rasterized = rasterizedMask(selection, canvas);
            ASSERT_TRUE(rasterized);
            std::vector<std::uint8_t> expected = every;
            if (inverted)
                std::ranges::transform(expected, expected.begin(),
                                       [](std::uint8_t v) { return std::uint8_t(255 - v); });
            EXPECT_EQ(rasterized->width, 256);
            EXPECT_EQ(rasterized->alpha, expected);
        }
    }
    auto wide = ImageEditorSelection::fromRasterMask(mask(256, 2, every), QRectF());
    // Twice as wide as the mask, so it has to be drawn again. The width is what is checked here,
    // not the values.
    const auto redrawn = rasterizedMask(wide, QSizeF(512, 2));
    ASSERT_TRUE(redrawn);
    EXPECT_EQ(redrawn->width, 512);
}

// One pixel read where it is pressed (an auto-erasing pencil in Quick Mask)
// is the byte the whole mask holds there, outlines anti-aliased at their
// edges included, without the mask made.
TEST(SelectionRasterization, OnePixelReadsTheByteOfTheWholeMask)
{
    // Rounds to 97 by 62 pixels, one side down and the other up. The band mask below has that size
    // and is read byte for byte; the 20 by 10 one has to be scaled.
    const QSizeF canvas(97.4, 61.6);
    std::vector<std::uint8_t> band(std::size_t(97 * 62));
    // Steps of 13 here and 29 below share no factor with 256, so values do not repeat within 256
    // entries and a read from a neighbouring pixel shows as a difference.
    for (std::size_t i = 0; i < band.size(); ++i)
        band[i] = std::uint8_t(i * 13 % 256);
    std::vector<std::uint8_t> coarse(std::size_t(20 * 10));
    for (std::size_t i = 0; i < coarse.size(); ++i)
        coarse[i] = std::uint8_t(i * 29 % 256);
    auto box = ImageEditorSelection::fromRect(QRectF(10.3, 7.7, 50.45, 30.2));
    box.isPolygon = false;
    const ImageEditorSelection canvasMask = ImageEditorSelection::fromRasterMask(mask(97, 62, band), QRectF());
    const struct {
        const char* name;
        ImageEditorSelection selection;
    } cases[] = {
        {"ellipse", *ImageEditorSelection::ellipse(QRectF(12.3, 5.6, 70.5, 48.25), 96)},
        {"inverted ellipse", test::invertedSelection(*ImageEditorSelection::ellipse(QRectF(-8.5, 20.1, 60, 50)))},
        {"star, crossing itself",
         *ImageEditorSelection::fromPolygon({{48.2, 2.1}, {70.7, 58.3}, {10.4, 22.9}, {88.1, 24.2}, {25.6, 59.9}})},
        {"rectangle", ImageEditorSelection::fromRect(QRectF(10.3, 7.7, 50.45, 30.2))},
        {"bounding box", box},
        {"mask of the canvas's pixels", canvasMask},
        {"inverted mask of the canvas's pixels", test::invertedSelection(canvasMask)},
        {"mask of other pixels", ImageEditorSelection::fromRasterMask(mask(20, 10, coarse), QRectF())},
    };
    for (const auto& [name, selection] : cases) {
        SCOPED_TRACE(name);
        const std::optional<ImageEditorSelectionMask> whole = rasterizedMask(selection, canvas);
        ASSERT_TRUE(whole);
        int differing = 0;
        // Compares an optional with a byte: an empty answer for a pixel on the canvas is unequal
        // to any value and so counts as differing.
        for (int y = 0; y < whole->height; ++y)
            for (int x = 0; x < whole->width; ++x)
                differing += rasterizedMaskAlphaAt(selection, canvas, QPoint(x, y))
                             != whole->alpha.data()[std::size_t(y * whole->width + x)];
        EXPECT_EQ(differing, 0);
        // The first pixels past each of the four sides. They give no value rather than 0, so a
        // caller can tell off the canvas from unselected.
        for (const QPoint outside : {QPoint(-1, 0), QPoint(0, -1), QPoint(97, 0), QPoint(0, 62)})
            EXPECT_FALSE(rasterizedMaskAlphaAt(selection, canvas, outside));
    }
    // The same canvases that rasterizedMask refuses are refused here, even for pixel (0, 0), so
    // the two agree on failure as well as on bytes.
    EXPECT_FALSE(rasterizedMaskAlphaAt(canvasMask, QSizeF(nan, 1), QPoint(0, 0)));
    EXPECT_FALSE(rasterizedMaskAlphaAt(box, QSizeF(1e9, 1e9), QPoint(0, 0))) << "beyond the image limits";
}

} // namespace
} // namespace nilt
