/*
 * Covers the small value types and pure functions behind canvas interaction: choosing a mode or
 * cursor badge, comparing drag records, and placing the sampling ring and handle hit areas. The
 * choosing functions apply their inputs in a fixed order of priority. Equality is tested closely
 * because the drag records compare coordinates exactly, with rectangles brought to a standard form
 * first.
 */
#include "workspace/ImageEditorCanvasInteractionMode.h"
#include "input/ImageEditorLayerTransformCursorTarget.h"
#include "input/ImageEditorSelectionCursorMode.h"
#include "workspace/state/ImageEditorColorSamplerDrag.h"
#include "workspace/state/ImageEditorDeliveryDrag.h"
#include "workspace/state/ImageEditorObjectSelectionBoxDrag.h"
#include "workspace/state/ImageEditorViewGeometry.h"

#include <gtest/gtest.h>

#include <limits>

namespace nilt {
namespace {

using InteractionMode = ImageEditorCanvasInteractionMode;

TEST(CanvasInteractionMode, PanningWinsThenTheComponentsTab)
{
    // Either flag alone is enough for panning, whichever tab is open. Only when both are false
    // does the tab count, and the components tab then hides the brush tool.
    EXPECT_EQ(InteractionMode::resolve(NiltLeftSidebarTab::components, ImageEditorTool::brush, true, false),
              InteractionMode{InteractionMode::Pan{}});
    EXPECT_EQ(InteractionMode::resolve(NiltLeftSidebarTab::tools, ImageEditorTool::brush, false, true),
              InteractionMode{InteractionMode::Pan{}});
    EXPECT_EQ(InteractionMode::resolve(NiltLeftSidebarTab::components, ImageEditorTool::brush, false, false).kind(),
              InteractionMode::Case::componentLibrary);
    EXPECT_EQ(InteractionMode::resolve(NiltLeftSidebarTab::tools, ImageEditorTool::brush, false, false),
              InteractionMode{InteractionMode::Tool{ImageEditorTool::brush}});

    // Two modes are equal only if they hold the same alternative and the same payload, so move
    // differs from marquee as well as from Pan.
    EXPECT_EQ(InteractionMode{InteractionMode::Tool{ImageEditorTool::move}},
              InteractionMode{InteractionMode::Tool{ImageEditorTool::move}});
    EXPECT_NE(InteractionMode{InteractionMode::Tool{ImageEditorTool::move}},
              InteractionMode{InteractionMode::Tool{ImageEditorTool::marquee}});
    EXPECT_NE(InteractionMode{InteractionMode::Pan{}}, InteractionMode{InteractionMode::Tool{ImageEditorTool::move}});

    using Target = ImageEditorLayerTransformCursorTarget;
    EXPECT_EQ(Target{Target::Resize{ImageEditorLayerResizeHandle::top}},
              Target{Target::Resize{ImageEditorLayerResizeHandle::top}});
    EXPECT_NE(Target{Target::Resize{ImageEditorLayerResizeHandle::top}},
              Target{Target::Resize{ImageEditorLayerResizeHandle::left}});
    EXPECT_NE(Target{Target::Rotate{}}, Target{Target::ReferencePoint{}});
}

TEST(SelectionCursorMode, OnlyShiftAndOptionChangeTheBadge)
{
    using M = ImageEditorSelectionCursorMode;
    struct Case {
        Qt::KeyboardModifiers flags;
        M expected;
    };
    // With neither Shift nor Alt the badge passed in is kept, here subtract. Other modifiers are
    // ignored rather than making the combination unknown, so Shift, Alt and Control together still
    // give intersect.
    const Case cases[] = {
        {Qt::ShiftModifier, M::add},
        {Qt::AltModifier, M::subtract},
        {Qt::ShiftModifier | Qt::AltModifier, M::intersect},
        {Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier, M::intersect},
        {Qt::ControlModifier | Qt::MetaModifier, M::subtract},
        {Qt::NoModifier, M::subtract},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resolvedSelectionCursorMode(M::subtract, c.flags), c.expected) << int(c.flags);
    // Names are matched with case, and an unknown name gives an empty result instead of a default
    // badge.
    EXPECT_EQ(fromString<M>(u"intersect"), M::intersect);
    EXPECT_FALSE(fromString<M>(u"Intersect"));
}

TEST(WorkspaceDragRecords, EqualityFollowsKindsAndExactCoordinates)
{
    // Both references share one id, so only their kind can make them differ.
    const QUuid id = QUuid::createUuid();
    EXPECT_NE(ImageEditorDeliveryObjectReference::slice(id), ImageEditorDeliveryObjectReference::hotspot(id));

    const ImageEditorDeliveryDrag drag{ImageEditorDeliveryObjectReference::slice(id), QRectF(0, 0, 10, 10),
                                       QRectF(5, 5, 10, 10)};
    ImageEditorDeliveryDrag flipped = drag;
    // A negative size runs back from the origin: 15 - 10 = 5 on both axes, which gives the
    // original (5, 5, 10, 10).
    flipped.previewFrame = QRectF(15, 15, -10, -10); // the same rect, standardised
    EXPECT_EQ(drag, flipped);
    ImageEditorDeliveryDrag nudged = drag;
    nudged.previewFrame.translate(1e-9, 0);
    EXPECT_NE(drag, nudged);

    // The outer parentheses are needed because the preprocessor would split the macro arguments at
    // commas inside braces. Qt's own fuzzy point comparison would accept 2 and 2 + 1e-12 as equal,
    // so the record must compare raw doubles.
    EXPECT_EQ((ImageEditorColorSamplerDrag{id, {1, 2}}), (ImageEditorColorSamplerDrag{id, {1, 2}}));
    EXPECT_NE((ImageEditorColorSamplerDrag{id, {1, 2}}), (ImageEditorColorSamplerDrag{id, {1, 2 + 1e-12}}));

    ImageEditorObjectSelectionBoxDrag box;
    box.startCanvasPoint = QPointF(1, 2);
    box.endCanvasPoint = QPointF(3, 4);
    box.viewTranslation = QSizeF(5, 6);
    ImageEditorObjectSelectionBoxDrag contained = box;
    contained.inclusion = ImageEditorObjectBoxSelectionInclusion::contained;
    EXPECT_EQ(box, box);
    EXPECT_NE(box, contained);
    // NaN is unequal to itself, and the record follows that rule even when both sides are the same
    // object; equality cannot take a shortcut on the address.
    ImageEditorObjectSelectionBoxDrag withNaN = box;
    withNaN.viewTranslation.setHeight(std::numeric_limits<double>::quiet_NaN());
    EXPECT_NE(withNaN, withNaN);
}

TEST(ViewGeometry, SamplingRingFlipsNearEdgesAndKeepsItsMargin)
{
    using ImageEditorViewGeometry::eyedropperSamplingRingCenter;
    // The usual place is 42 right of and 42 above the pointer, as (400, 300) gives (442, 258).
    // Here y would be 10 - 42 = -32, so the ring flips below to 52 while x stays on the right.
    // Each axis is decided separately.
    EXPECT_EQ(eyedropperSamplingRingCenter({10, 10}, {800, 600}), QPointF(52, 52));
    EXPECT_EQ(eyedropperSamplingRingCenter({400, 300}, {800, 600}), QPointF(442, 258));
    // Near the right edge it flips to the left of the pointer.
    EXPECT_EQ(eyedropperSamplingRingCenter({780, 300}, {800, 600}), QPointF(738, 258));
    // A view narrower than 56 keeps the ring on its centre line.
    EXPECT_EQ(eyedropperSamplingRingCenter({10, 10}, {40, 600}).x(), 20);
    // An empty width must give 0, not a position pushed outside the view by the margin.
    EXPECT_EQ(eyedropperSamplingRingCenter({10, 10}, {0, 600}).x(), 0);
}

TEST(ViewGeometry, CompactHandleHitRadiusShrinksForSmallBoxes)
{
    using ImageEditorViewGeometry::compactHandleHitRadius;
    // The shorter side decides: 6.6 is 0.22 of 30, not of 100. At that ratio a 5 by 5 box would
    // get 1.1, but 2 is the floor, so a handle can still be hit. The radius passed in is the
    // ceiling: side 44 would give 9.68 and is held to 9, and side 43.9 is held to 4.
    EXPECT_DOUBLE_EQ(compactHandleHitRadius(QRectF(0, 0, 100, 30), 9), 6.6);
    EXPECT_DOUBLE_EQ(compactHandleHitRadius(QRectF(0, 0, 5, 5), 9), 2);
    EXPECT_DOUBLE_EQ(compactHandleHitRadius(QRectF(0, 0, 44, 44), 9), 9);
    EXPECT_DOUBLE_EQ(compactHandleHitRadius(QRectF(0, 0, 100, 43.9), 4), 4);
}

} // namespace
} // namespace nilt
