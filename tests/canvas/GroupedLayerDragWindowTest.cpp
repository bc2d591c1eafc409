// Through a whole editor window: a move, scale or rotation drag of a layer
// in a group or of a whole group, and a scale or rotation drag of text, a shape or a layer whose
// mask is linked to it. The drag's picture is laid over the layers below and
// those above (within the group too), each composited once on a worker: the
// window composites nothing at any step, and shows what the composite that
// lands after the release does.
#include "canvas/SquaresWindowFixture.h"
#include "support/PeerSVGRendering.h"

#include "automation/NiltAutomationRegistry.h"
#include "canvas/ImageEditorCanvasDisplayImage.h"
#include "canvas/ImageEditorTransformBoxOverlayContent.h"
#include "document/ImageEditorTextContent.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorGroupMaskLanding.h"
#include "editor/layers/ImageEditorGroupMaskMapping.h"
#include "editor/work/ImageEditorLayerTurnLanding.h"
#include "layers/ImageEditorLayerMove.h"
#include "layers/ImageEditorLayerScaling.h"
#include "panels/ImageEditorWorkspaceCommands.h"
#include "pointer/ImageEditorMoveToolHitTesting.h"
#include "pointer/NiltVisiblePixelProbe.h"
#include "render/ImageEditorLayerRendering.h"
#include "render/ImageEditorDocumentCompositor.h"
#include "ui/app/NiltEditorWindow.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace nilt {
namespace {

using test::settle;
using test::waitUntil;

constexpr int groupedCanvasSide = test::SquaresWindowFixture::canvasSide;
const QRectF groupedRedStart = test::SquaresWindowFixture::redStart;

// Gives the red square a linked mask showing all of it but its top quarter,
// which shows by `top`.
void maskRedsTopQuarter(ImageEditorDocument& document, QRgb top)
{
    ImageEditorLayer& red = document.layers.edit(1);
    QImage mask(red.image.bitmap.size(), workingFormat);
    mask.fill(QColor(255, 255, 255, 255));
    for (int y = 0; y < mask.height() / 4; ++y)
        std::fill_n(reinterpret_cast<QRgb*>(mask.scanLine(y)), mask.width(), top);
    red.setMask(PlatformImage(std::move(mask)));
}

// Puts a red ellipse shape in the red square's place, under its id.
void redAsAShape(ImageEditorDocument& document)
{
    ImageEditorShapeContent content;
    content.kind = ImageEditorShapeKind::ellipse;
    content.fillColor = {1, 0, 0, 1};
    ImageEditorLayer shape = ImageEditorLayer::shape(QStringLiteral("red shape"), content, groupedRedStart);
    shape.id = document.layers[1].id;
    document.layers.assign(1, std::move(shape));
}

class GroupedLayerDragWindow : public ::testing::Test, public test::SquaresWindowFixture {
protected:
    GroupedLayerDragWindow()
    {
        model().document.modify([](ImageEditorDocument& document) { document.areTransformControlsVisible = true; });
        // The layer selected is dragged wherever the drag starts.
        model().tool.isMoveToolAutoSelectEnabled = false;
        settle();
        original = model().document.get();
    }

    void pointer(QEvent::Type type, QPointF viewPoint) const
    {
        dragEvent(type, viewPoint);
        settle();
    }

    // The red square and a blue one under it put into `group`, the green one
    // over them left out of it.
    static void groupRed(ImageEditorDocument& document, ImageEditorLayer group)
    {
        QImage pixels(600, 600, workingFormat);
        pixels.fill(QColor(40, 60, 220, 200));
        ImageEditorLayer blue = ImageEditorLayer::make(QStringLiteral("blue"), QSizeF(pixels.size()));
        blue.image = PlatformImage(std::move(pixels));
        blue.frame = QRectF(600, 500, 600, 600);
        blue.groupID = group.id;
        document.layers.edit(1).groupID = group.id;
        document.layers.insert(document.layers.begin() + 1, std::move(blue));
        document.layers.insert(document.layers.begin() + 1, std::move(group));
    }

    // The selected layer's frame.
    QRectF draggedFrame() const
    {
        const ImageEditorDocument& document = model().document.get();
        return document.layers[*document.layers.indexOf(*document.selectedLayerID)].frame;
    }

    // A drag along `pointAt` from 0 to 1: the whole composites the window's
    // thread made over its steps, once its picture shows, and from the press
    // until the composite after the release lands, and how many pixels of
    // the picture it last showed differ from that composite.
    struct Dragged {
        std::int64_t composites = 0;
        std::int64_t untilLanded = 0;
        int differing = 0;
        // Layer contents the hover's hit test made on the window's thread
        // from the press until the composite landed.
        std::int64_t probed = 0;
    };
    Dragged drag(const std::function<QPointF(double)>& pointAt)
    {
        const int level = shownLevel();
        const QImage before = canvasDisplayImage(model(), level).bitmap;
        const QRectF startFrame = draggedFrame();
        const std::int64_t atPress = wholeCanvasCompositesMadeHere();
        const std::int64_t probedAtPress = visiblePixelProbeContentsMade();
        pointer(QEvent::MouseButtonPress, pointAt(0));
        pointer(QEvent::MouseMove, pointAt(0.5));
        // Its parts, made on a worker, land: the drag shows where it went.
        EXPECT_TRUE(waitUntil([&] { return canvasDisplayImage(model(), level).bitmap != before; }));
        const std::int64_t composites = wholeCanvasCompositesMadeHere();
        for (int step = 1; step <= 8; ++step)
            pointer(QEvent::MouseMove, pointAt(0.5 + step / 16.0));
        const QImage picture = canvasDisplayImage(model(), level).bitmap;
        Dragged dragged{wholeCanvasCompositesMadeHere() - composites, 0, 0, 0};
        pointer(QEvent::MouseButtonRelease, pointAt(1));
        // A whole group's linked masks land from a worker with the drag.
        EXPECT_TRUE(waitUntil([&] { return !areGroupMasksBeingMapped(model()); }));
        EXPECT_NE(draggedFrame(), startFrame);
        const QImage landed = landedCompositeAt(level);
        dragged.untilLanded = wholeCanvasCompositesMadeHere() - atPress;
        dragged.probed = visiblePixelProbeContentsMade() - probedAtPress;
        dragged.differing = test::differingPixels(picture, landed, 4);
        EXPECT_GE(dragged.differing, 0) << "the picture is not of the composite's size";
        return dragged;
    }

    void restore(const std::function<void(ImageEditorDocument&)>& change)
    {
        model().document.modify([&](ImageEditorDocument& document) {
            document = original;
            change(document);
        });
        settle();
        ASSERT_TRUE(waitUntil([&] { return model().cachedCurrentImage.has_value(); }));
    }

    // The gestures on the red square's box, or on `box`: a move from inside
    // it, a scale from its bottom-right corner, a turn of its knob.
    struct Gesture {
        const char* name;
        std::function<QPointF(double)> pointAt;
        // Pixels on the turned layer's edges, smoothed apart by the picture
        // and the turned pixels.
        int edgePixels;
    };
    std::vector<Gesture> gestures(const QRectF& box, bool moves) const
    {
        const QPointF pressed = at(box.left() + box.width() * 0.3, box.top() + box.height() * 0.3);
        const QPointF travel = at(box.left() + 900, box.top() + 700) - at(box.left(), box.top());
        const QPointF corner = at(box.right(), box.bottom());
        const QPointF outwards = at(box.right() + 400, box.bottom() + 300) - corner;
        std::vector<Gesture> all;
        if (moves)
            all.push_back({"move", [=](double t) { return pressed + travel * t; }, 0});
        all.push_back({"scale", [=](double t) { return corner + outwards * t; }, 1'000});
        all.push_back({"rotation", [this, box](double t) { return knobTurnedAbout(box, t); }, 2'000});
        return all;
    }

    ImageEditorDocument original;
};

TEST_F(GroupedLayerDragWindow, ADragOfALayerInAGroupCompositesNothingOnTheWindowsThread)
{
    struct Case {
        const char* name;
        ImageEditorBlendMode mode;
        double opacity;
        bool masked;
        // In a group composited as a unit at part opacity.
        bool inAUnit = false;
    };
    const Case cases[] = {
        {"a group composited normally, masked, at part opacity", ImageEditorBlendMode::normal, 0.8, true},
        {"a group multiplied", ImageEditorBlendMode::multiply, 1, false},
        {"a group passed through at part opacity", ImageEditorBlendMode::passThrough, 0.7, false},
        {"a group passed through, masked, at part opacity", ImageEditorBlendMode::passThrough, 0.7, true},
        {"a group passed through, masked, in one composited as a unit", ImageEditorBlendMode::passThrough, 0.7, true,
         true},
        {"a group multiplied, masked, in one composited as a unit", ImageEditorBlendMode::multiply, 0.8, true, true},
    };
    for (const Case& c : cases) {
        for (const Gesture& gesture : gestures(groupedRedStart, true)) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << gesture.name);
            restore([&](ImageEditorDocument& document) {
                ImageEditorLayer group = ImageEditorLayer::group(QStringLiteral("group"), document.canvasSize);
                group.blendMode = c.mode;
                group.opacity = c.opacity;
                if (c.masked) {
                    QImage mask(groupedCanvasSide, groupedCanvasSide, workingFormat);
                    mask.fill(Qt::white);
                    for (int y = 0; y < groupedCanvasSide; ++y)
                        std::fill_n(reinterpret_cast<QRgb*>(mask.scanLine(y)), groupedCanvasSide / 2,
                                    qRgba(90, 90, 90, 90));
                    group.setMask(PlatformImage(std::move(mask)));
                }
                ImageEditorLayer unit = ImageEditorLayer::group(QStringLiteral("unit"), document.canvasSize);
                unit.blendMode = ImageEditorBlendMode::normal;
                unit.opacity = 0.9;
                if (c.inAUnit)
                    group.groupID = unit.id;
                groupRed(document, std::move(group));
                if (c.inAUnit)
                    document.layers.insert(document.layers.begin() + 1, std::move(unit));
            });
            const Dragged dragged = drag(gesture.pointAt);
            EXPECT_EQ(dragged.composites, 0);
            EXPECT_EQ(dragged.untilLanded, 0);
            EXPECT_LE(dragged.differing, gesture.edgePixels);
        }
    }
}

// The group itself selected, the move carries it whole and a scale or a
// turn transforms its picture whole: that picture is laid over the layers
// under and over it alone, with the group's own mask moved along when it is
// linked to the group, and laid under it where it stays otherwise.
TEST_F(GroupedLayerDragWindow, AMoveScaleOrTurnOfAWholeGroupCompositesNothingOnTheWindowsThread)
{
    // The red square and the blue one in the group, the box around both.
    const QRectF box = groupedRedStart.united(QRectF(600, 500, 600, 600));
    struct Case {
        const char* name;
        ImageEditorBlendMode mode;
        // With a mask of its own, half open over the canvas's left half.
        bool masked = false;
        bool maskLinked = true;
    };
    const Case cases[] = {
        {"composited as a unit", ImageEditorBlendMode::normal},
        {"passed through", ImageEditorBlendMode::passThrough},
        {"composited as a unit, masked, its mask linked to it", ImageEditorBlendMode::normal, true, true},
        {"composited as a unit, masked, its mask staying where it is", ImageEditorBlendMode::normal, true, false},
    };
    for (const Case& c : cases) {
        for (const Gesture& gesture : gestures(box, true)) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << gesture.name);
            restore([&](ImageEditorDocument& document) {
                ImageEditorLayer group = ImageEditorLayer::group(QStringLiteral("group"), document.canvasSize);
                group.blendMode = c.mode;
                group.opacity = 0.7;
                if (c.masked) {
                    QImage mask(groupedCanvasSide, groupedCanvasSide, workingFormat);
                    mask.fill(Qt::white);
                    for (int y = 0; y < groupedCanvasSide; ++y)
                        std::fill_n(reinterpret_cast<QRgb*>(mask.scanLine(y)), groupedCanvasSide / 2,
                                    qRgba(90, 90, 90, 90));
                    group.setMask(PlatformImage(std::move(mask)));
                    group.isMaskLinked = c.maskLinked;
                }
                const QUuid id = group.id;
                groupRed(document, std::move(group));
                document.selectedLayerID = id;
                document.selectedLayerIDs = {id};
            });
            const Dragged dragged = drag(gesture.pointAt);
            EXPECT_EQ(dragged.composites, 0);
            EXPECT_EQ(dragged.untilLanded, 0);
            // Where the squares overlap, the group's picture is scaled or
            // turned smoothly as one, and each square alone as it lands.
            EXPECT_LE(dragged.differing, 2 * gesture.edgePixels);
        }
    }
}

TEST_F(GroupedLayerDragWindow, AScaleOrTurnOfAShapeTextOrALayerWithALinkedMaskCompositesNothingOnTheWindowsThread)
{
    ImageEditorTextContent title;
    title.text = QStringLiteral("Over the red");
    title.fontSize = 160;
    title.color = {0.1, 0.1, 0.8, 1};
    const ImageEditorLayer text = ImageEditorLayer::text(QStringLiteral("text"), title, 300, 1200);
    struct Case {
        const char* name;
        // Makes the red one what is dragged, or selects another layer.
        std::function<void(ImageEditorDocument&)> dragged;
        // Pixels the layer's picture, scaled, and the layer drawn again at
        // its new size differ by: the type's and the shape's edges, smoothed
        // by the scale.
        int scaledEdgePixels;
    };
    const Case cases[] = {
        {"a layer with a linked mask",
         [](ImageEditorDocument& document) { maskRedsTopQuarter(document, qRgba(80, 80, 80, 80)); }, 0},
        {"a shape", [](ImageEditorDocument& document) { redAsAShape(document); }, 5'000},
        {"text",
         [&](ImageEditorDocument& document) {
             document.layers.push_back(text);
             document.selectedLayerID = text.id;
             document.selectedLayerIDs = {text.id};
         },
         16'000},
    };
    for (const Case& c : cases) {
        restore(c.dragged);
        const QRectF box = draggedFrame();
        for (const Gesture& gesture : gestures(box, false)) {
            const bool scales = std::string(gesture.name) == "scale";
            SCOPED_TRACE(testing::Message() << c.name << ", " << gesture.name);
            restore(c.dragged);
            const Dragged dragged = drag(gesture.pointAt);
            EXPECT_EQ(dragged.composites, 0);
            EXPECT_EQ(dragged.untilLanded, 0);
            EXPECT_LE(dragged.differing, scales ? std::max(gesture.edgePixels, c.scaledEdgePixels)
                                                : gesture.edgePixels + c.scaledEdgePixels);
        }
    }
}

// With auto-select on, the pointer's hover finds the layer under it at every
// paint. A scale or turn of a layer whose mask is linked to it gives the
// layer new pixels and a new mask, which the hit test reads where the
// pointer is rather than make the layer's masked content; a shape's content,
// drawn from its outline, is made once for the steps, which write its frame
// alone, and once for what the release gives it. Either is hit where its
// content shows.
TEST_F(GroupedLayerDragWindow, AHoverOverAScaledOrTurnedLayerMakesItsContentAtMostOnceForWhatItShows)
{
    model().tool.isMoveToolAutoSelectEnabled = true;
    struct Case {
        const char* name;
        std::function<void(ImageEditorDocument&)> dragged;
        // At most the contents made from the press until the composite
        // lands (a shape's as it began and as the release left it, where
        // the pointer is over it) and after it.
        std::int64_t drag;
        std::int64_t after;
    };
    const Case cases[] = {
        {"a layer with a linked mask",
         [](ImageEditorDocument& document) { maskRedsTopQuarter(document, qRgba(0, 0, 0, 0)); }, 0, 0},
        {"a shape", [](ImageEditorDocument& document) { redAsAShape(document); }, 2, 1},
    };
    for (const Case& c : cases) {
        for (const Gesture& gesture : gestures(groupedRedStart, false)) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << gesture.name);
            restore(c.dragged);
            clearVisiblePixelProbeCache();
            const Dragged dragged = drag(gesture.pointAt);
            EXPECT_LE(dragged.probed, c.drag);
            EXPECT_EQ(dragged.untilLanded, 0);
            const std::int64_t probed = visiblePixelProbeContentsMade();
            const ImageEditorLayer red = model().document.get().layers[1];
            const QRectF frame = red.frame;
            const PlatformImage content = maskedContentImage(red);
            // Down the frame's middle, from the top (masked off, or outside
            // the ellipse) to the red below it: the red layer is hit where
            // its content shows, but where a layer over it is.
            for (const double down : {0.02, 0.1, 0.2, 0.35, 0.5, 0.8}) {
                const QPointF point(frame.center().x(), frame.top() + frame.height() * down);
                mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, at(point.x(), point.y()));
                settle();
                const std::optional<qsizetype> hit = topmostVisibleLayerIndexAtPoint(model(), point);
                const bool showsRed = isPixelVisible(content, content.size.width() / 2, content.size.height() * down);
                EXPECT_EQ(hit == 1, showsRed && !(hit && *hit > 1)) << down;
            }
            EXPECT_LE(visiblePixelProbeContentsMade() - probed, c.after);
        }
    }
}

// A turn of text gives the layer a new angle at every step. With the move
// tool in hand and auto-select on, the paints of the steps show no ring and
// no hover outline, so nothing draws the turned type for a hit test.
TEST_F(GroupedLayerDragWindow, ATurnOfTextDrawsItsTypeForNoHitTestAtItsSteps)
{
    model().tool.isMoveToolAutoSelectEnabled = true;
    ImageEditorTextContent title;
    title.text = QStringLiteral("Turned");
    title.fontSize = 200;
    title.color = {0.1, 0.1, 0.8, 1};
    const ImageEditorLayer text = ImageEditorLayer::text(QStringLiteral("text"), title, 300, 1200);
    restore([&](ImageEditorDocument& document) {
        document.layers.push_back(text);
        document.selectedLayerID = text.id;
        document.selectedLayerIDs = {text.id};
    });
    const QRectF box = draggedFrame();
    const auto pointAt = [this, box](double t) { return knobTurnedAbout(box, t); };
    clearVisiblePixelProbeCache();
    const std::int64_t atPress = visiblePixelProbeContentsMade();
    pointer(QEvent::MouseButtonPress, pointAt(0));
    for (int step = 1; step <= 8; ++step)
        pointer(QEvent::MouseMove, pointAt(step / 8.0));
    EXPECT_EQ(visiblePixelProbeContentsMade() - atPress, 0);
    pointer(QEvent::MouseButtonRelease, pointAt(1));
    EXPECT_TRUE(waitUntil([&] { return !isLayerTurnBeingMade(model()); }));
    EXPECT_NE(draggedFrame(), box);
}

// A group moved or scaled whole carries its linked mask, a canvas of
// pixels: the steps leave it to the release, which maps it once on a
// worker, and it lands with the drag as the transform maps it at once.
TEST_F(GroupedLayerDragWindow, AWholeGroupsLinkedMaskIsMappedOnceOffTheWindowsThread)
{
    const QRectF box = groupedRedStart.united(QRectF(600, 500, 600, 600));
    QUuid groupID;
    restore([&](ImageEditorDocument& document) {
        ImageEditorLayer group = ImageEditorLayer::group(QStringLiteral("group"), document.canvasSize);
        group.opacity = 0.7;
        // Open over the canvas's left half, a ramp over its right one, so a
        // mask mapped elsewhere or not at all differs.
        QImage mask(groupedCanvasSide, groupedCanvasSide, workingFormat);
        for (int y = 0; y < groupedCanvasSide; ++y) {
            auto* row = reinterpret_cast<QRgb*>(mask.scanLine(y));
            for (int x = 0; x < groupedCanvasSide; ++x) {
                const int v = x < groupedCanvasSide / 2 ? 255 : (y * 255) / groupedCanvasSide;
                row[x] = qRgba(v, v, v, v);
            }
        }
        group.setMask(PlatformImage(std::move(mask)));
        groupID = group.id;
        groupRed(document, std::move(group));
        document.selectedLayerID = groupID;
        document.selectedLayerIDs = {groupID};
    });
    const ImageEditorDocument start = model().document.get();
    // The same transform made at once from the drag's start, as the steps
    // and the release made it before: the squares' start and landed frames
    // give its bounds mapping.
    const auto expectMappedAsAtOnce = [&] {
        const ImageEditorDocument& landed = model().document.get();
        const auto frameOf = [](const ImageEditorDocument& document, std::size_t i) {
            return document.layers[i].frame;
        };
        // The group first, the blue square and the red one in it.
        const QRectF from = frameOf(start, 2).united(frameOf(start, 3));
        const QRectF to = frameOf(landed, 2).united(frameOf(landed, 3));
        ASSERT_NE(from, to);
        std::map<QUuid, QRectF> frames;
        for (std::size_t i = 1; i <= 3; ++i)
            frames.emplace(landed.layers[i].id, landed.layers[i].frame);
        const std::optional<std::map<QUuid, ImageEditorLayer>> expected =
            layersWithFrames(model(), frames, start.layers, from, to);
        ASSERT_TRUE(expected.has_value());
        const ImageEditorLayer& group = landed.layers[*landed.layers.indexOf(groupID)];
        ASSERT_TRUE(group.mask.has_value());
        EXPECT_EQ(group.frame, expected->at(groupID).frame);
        EXPECT_LE(test::differingPixels(group.mask->bitmap, expected->at(groupID).mask->bitmap, 1), 0);
    };
    // Released, or ended by an edit begun mid-drag, which maps what the
    // steps left at once.
    struct End {
        const char* name;
        bool released;
    };
    for (const Gesture& gesture : gestures(box, true)) {
        if (std::string_view(gesture.name) == "rotation")
            continue;
        for (const End end : {End{"released", true}, End{"ended by an edit", false}}) {
            if (!end.released && std::string_view(gesture.name) == "move")
                continue;
            SCOPED_TRACE(testing::Message() << gesture.name << ", " << end.name);
            restore([&](ImageEditorDocument& document) { document = start; });
            const std::int64_t atPress = groupMasksMappedOnTheWindowThread();
            pointer(QEvent::MouseButtonPress, gesture.pointAt(0));
            for (int step = 1; step <= 8; ++step)
                pointer(QEvent::MouseMove, gesture.pointAt(step / 8.0));
            EXPECT_EQ(groupMasksMappedOnTheWindowThread() - atPress, 0) << "over the steps";
            if (!end.released) {
                model().finishLiveTransactions();
                EXPECT_EQ(groupMasksMappedOnTheWindowThread() - atPress, 1);
                EXPECT_TRUE(model().liveEdit.resizingLayerIDs.empty());
            }
            pointer(QEvent::MouseButtonRelease, gesture.pointAt(1));
            ASSERT_TRUE(waitUntil([&] { return !areGroupMasksBeingMapped(model()); }));
            if (end.released) {
                EXPECT_EQ(groupMasksMappedOnTheWindowThread() - atPress, 0) << "at the release";
            }
            expectMappedAsAtOnce();
        }
    }
}

// Arrow keys, with Shift and without, move what a drag of the same distance
// moves, masks included: a group's linked mask redrawn where the group goes,
// a layer's linked mask with it, an unlinked one left on the canvas. Undo
// and redo give back both.
TEST_F(GroupedLayerDragWindow, ANudgeMovesMasksAsADragOfTheSameDistanceDoes)
{
    const auto openLeftHalf = [] {
        QImage mask(groupedCanvasSide, groupedCanvasSide, workingFormat);
        for (int y = 0; y < groupedCanvasSide; ++y) {
            auto* row = reinterpret_cast<QRgb*>(mask.scanLine(y));
            for (int x = 0; x < groupedCanvasSide; ++x) {
                const int v = x < groupedCanvasSide / 2 ? 255 : (y * 255) / groupedCanvasSide;
                row[x] = qRgba(v, v, v, v);
            }
        }
        return PlatformImage(std::move(mask));
    };
    struct Case {
        const char* name;
        std::function<void(ImageEditorDocument&)> make;
    };
    const std::vector<Case> cases{
        {"a group with a linked mask",
         [&](ImageEditorDocument& document) {
             ImageEditorLayer group = ImageEditorLayer::group(QStringLiteral("group"), document.canvasSize);
             group.setMask(openLeftHalf());
             const QUuid id = group.id;
             groupRed(document, std::move(group));
             document.selectedLayerID = id;
             document.selectedLayerIDs = {id};
         }},
        {"a group with a linked mask and a layer in it",
         [&](ImageEditorDocument& document) {
             ImageEditorLayer group = ImageEditorLayer::group(QStringLiteral("group"), document.canvasSize);
             group.setMask(openLeftHalf());
             const QUuid id = group.id;
             groupRed(document, std::move(group));
             document.selectedLayerID = id;
             document.selectedLayerIDs = {id, document.layers[3].id};
         }},
        {"a layer with a linked mask", [](ImageEditorDocument& document) { maskRedsTopQuarter(document, 0); }},
        {"a layer with an unlinked mask",
         [](ImageEditorDocument& document) {
             maskRedsTopQuarter(document, 0);
             document.layers.edit(1).isMaskLinked = false;
         }},
    };
    // Three steps right, two of ten down.
    const QPointF distance(3, 20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restore(c.make);
        const ImageEditorDocument start = model().document.get();
        std::set<QUuid> moving;
        for (const ImageEditorLayer& layer : start.layers) {
            if (layer.name != QStringLiteral("white") && layer.name != QStringLiteral("green"))
                moving.insert(layer.id);
        }
        // What a drag's release by the same distance writes.
        const std::optional<ImageEditorDocumentLayers> dragged =
            translatedLayers(model(), start.layers, moving, distance.x(), distance.y());
        ASSERT_TRUE(dragged.has_value());
        surface()->setFocus();
        const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) {
            for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                QKeyEvent event(type, key, modifiers);
                QApplication::sendEvent(surface(), &event);
            }
            settle();
        };
        const std::size_t stepsBefore = model().undoStack.size();
        for (int i = 0; i < 3; ++i)
            press(Qt::Key_Right, Qt::NoModifier);
        for (int i = 0; i < 2; ++i)
            press(Qt::Key_Down, Qt::ShiftModifier);
        // A group's linked mask lands from its worker; nudges made before
        // it lands share its step.
        ASSERT_TRUE(waitUntil([&] { return !areGroupMasksBeingMapped(model()); }));
        const std::size_t steps = model().undoStack.size() - stepsBefore;
        EXPECT_GE(steps, 1U);
        EXPECT_LE(steps, 5U);
        const auto expectLayers = [&](const ImageEditorDocumentLayers& expected, const char* when) {
            SCOPED_TRACE(when);
            const ImageEditorDocumentLayers& layers = model().document.get().layers;
            ASSERT_EQ(layers.size(), expected.size());
            for (std::size_t i = 0; i < layers.size(); ++i) {
                EXPECT_EQ(layers[i].frame, expected[i].frame) << layers[i].name.toStdString();
                ASSERT_EQ(layers[i].mask.has_value(), expected[i].mask.has_value());
                if (layers[i].mask) {
                    EXPECT_EQ(test::differingPixels(layers[i].mask->bitmap, expected[i].mask->bitmap, 0), 0)
                        << layers[i].name.toStdString();
                }
            }
        };
        expectLayers(*dragged, "nudged");
        for (std::size_t i = 0; i < steps; ++i)
            model().undo();
        settle();
        expectLayers(start.layers, "undone");
        for (std::size_t i = 0; i < steps; ++i)
            model().redo();
        settle();
        expectLayers(*dragged, "redone");
    }
}

// A held arrow nudging a whole group under its linked mask maps the mask on
// a worker, never on the window's thread: the nudges made before it lands
// carry the same move further, in the same step, mapped once from where they
// began. What lands is what a drag by the whole distance writes, and undoing
// the steps gives back the frames and the mask.
TEST_F(GroupedLayerDragWindow, AHeldNudgeOfAGroupMapsItsLinkedMaskOffTheWindowsThread)
{
    QUuid groupID;
    restore([&](ImageEditorDocument& document) {
        ImageEditorLayer group = ImageEditorLayer::group(QStringLiteral("group"), document.canvasSize);
        QImage mask(groupedCanvasSide, groupedCanvasSide, workingFormat);
        for (int y = 0; y < groupedCanvasSide; ++y) {
            auto* row = reinterpret_cast<QRgb*>(mask.scanLine(y));
            for (int x = 0; x < groupedCanvasSide; ++x) {
                const int v = (x * 7 + y * 3) % 256;
                row[x] = qRgba(v, v, v, v);
            }
        }
        group.setMask(PlatformImage(std::move(mask)));
        groupID = group.id;
        groupRed(document, std::move(group));
        document.selectedLayerID = groupID;
        document.selectedLayerIDs = {groupID};
    });
    const ImageEditorDocument start = model().document.get();
    std::set<QUuid> moving;
    for (std::size_t i = 1; i <= 3; ++i)
        moving.insert(start.layers[i].id);
    const auto expectLayers = [&](const ImageEditorDocumentLayers& expected, const char* when) {
        SCOPED_TRACE(when);
        const ImageEditorDocumentLayers& layers = model().document.get().layers;
        ASSERT_EQ(layers.size(), expected.size());
        for (std::size_t i = 0; i < layers.size(); ++i) {
            EXPECT_EQ(layers[i].frame, expected[i].frame) << layers[i].name.toStdString();
            ASSERT_EQ(layers[i].mask.has_value(), expected[i].mask.has_value());
            if (layers[i].mask) {
                EXPECT_EQ(test::differingPixels(layers[i].mask->bitmap, expected[i].mask->bitmap, 0), 0)
                    << layers[i].name.toStdString();
            }
        }
    };
    surface()->setFocus();
    const auto key = [&](QEvent::Type type, Qt::Key which, Qt::KeyboardModifiers modifiers, bool repeated) {
        QKeyEvent event(type, which, modifiers, QString(), repeated);
        QApplication::sendEvent(surface(), &event);
    };

    constexpr int repeats = 6;
    const std::optional<ImageEditorDocumentLayers> dragged =
        translatedLayers(model(), start.layers, moving, repeats, 10);
    ASSERT_TRUE(dragged.has_value());
    // With no event handled between the arrows, no mask lands before the
    // next: the run is one step. With frames painted between them, a mask
    // may land between two, which then begin steps of their own.
    for (const bool painted : {false, true}) {
        SCOPED_TRACE(painted ? "painted between" : "one after another");
        restore([&](ImageEditorDocument& document) { document = start; });
        surface()->setFocus();
        const std::int64_t mappedBefore = groupMasksMappedOnTheWindowThread();
        const std::size_t stepsBefore = model().undoStack.size();
        for (int i = 0; i < repeats; ++i) {
            key(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, i > 0);
            if (painted)
                QCoreApplication::processEvents();
        }
        key(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier, false);
        key(QEvent::KeyPress, Qt::Key_Down, Qt::ShiftModifier, false);
        key(QEvent::KeyRelease, Qt::Key_Down, Qt::ShiftModifier, false);
        ASSERT_TRUE(waitUntil([&] { return !areGroupMasksBeingMapped(model()); }));
        settle();
        EXPECT_EQ(groupMasksMappedOnTheWindowThread() - mappedBefore, 0);
        expectLayers(*dragged, "nudged");
        const std::size_t steps = model().undoStack.size() - stepsBefore;
        ASSERT_GE(steps, 1U);
        EXPECT_LE(steps, painted ? std::size_t(repeats + 1) : 1U);
        for (std::size_t i = 0; i < steps; ++i)
            model().undo();
        expectLayers(start.layers, "undone");
        for (std::size_t i = 0; i < steps; ++i)
            model().redo();
        expectLayers(*dragged, "redone");
    }

    // Whatever needs the document before the worker's mask lands (no event
    // handled in between) lands it at once: an undo (which then undoes it
    // whole), Escape (which keeps it), a tool switch, an automation call.
    const std::optional<ImageEditorDocumentLayers> once = translatedLayers(model(), start.layers, moving, 1, 0);
    ASSERT_TRUE(once.has_value());
    struct Landing {
        const char* name;
        std::function<void()> act;
    };
    const std::vector<Landing> landings{
        {"an undo",
         [&] {
             model().undo();
             expectLayers(start.layers, "undone");
             model().redo();
         }},
        {"Escape", [&] { key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, false); }},
        {"a tool switch", [&] { selectTool(model(), ImageEditorTool::brush); }},
        {"an automation call",
         [&] {
             EXPECT_TRUE(NiltAutomationRegistry::shared().callTool(QStringLiteral("nilt.layer.list"), {}, model()));
         }},
    };
    for (const Landing& landing : landings) {
        SCOPED_TRACE(landing.name);
        restore([&](ImageEditorDocument& document) { document = start; });
        selectTool(model(), ImageEditorTool::move);
        surface()->setFocus();
        const auto box = [&] {
            return ImageEditorTransformBoxOverlayGeometry::content(
                ImageEditorTransformBoxOverlayInputs::read(model(), ImageEditorTool::move), QRectF(0, 0, 500, 500),
                start.canvasSize, QSizeF(800, 800));
        };
        const std::optional<ImageEditorTransformBoxOverlayContent> before = box();
        key(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, false);
        ASSERT_TRUE(areGroupMasksBeingMapped(model()));
        // Meanwhile the box goes with the layers, without a drag's readout.
        const std::optional<ImageEditorTransformBoxOverlayContent> nudged = box();
        ASSERT_TRUE(before && nudged);
        EXPECT_EQ(nudged->canvasBox, before->canvasBox.translated(1, 0));
        EXPECT_FALSE(nudged->readout.has_value());
        landing.act();
        EXPECT_FALSE(areGroupMasksBeingMapped(model()));
        EXPECT_TRUE(model().liveEdit.movingLayerIDs.empty());
        expectLayers(*once, "landed");
        key(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier, false);
        settle();
    }
}

} // namespace
} // namespace nilt
