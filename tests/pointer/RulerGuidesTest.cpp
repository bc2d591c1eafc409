// Ruler guides as the editor changes them, and carried through image and
// canvas resizes.
#include "support/ViewModelTestSupport.h"

#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"
#include "pointer/ImageEditorRulerGuides.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace nilt {
namespace {

using O = ImageEditorGuideOrientation;

// Each instance owns a fresh 300 × 200 document. guides() and historyCount() read the current
// document on each call, so call them again after a change.
struct Guides {
    test::ViewModelFixture fixture{QStringLiteral("Guides"), 300, 200};
    ImageEditorViewModel& model() { return fixture.model(); }
    const std::vector<ImageEditorGuide>& guides() { return model().document.get().guides; }
    std::size_t historyCount() { return model().document.get().history.size(); }
    // Replaces the whole list through the fixture, not through the guide functions under test.
    void set(std::vector<ImageEditorGuide> guides)
    {
        fixture.editDocument([&](ImageEditorDocument& d) { d.guides = std::move(guides); });
    }
};

TEST(RulerGuides, NonFinitePositionsNeverReachTheDocument)
{
    Guides g;
    const double values[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()};
    for (const double value : values)
        addGuide(g.model(), O::vertical, value);
    EXPECT_TRUE(g.guides().empty());
    // A refused position must leave no undo step either, not just no guide.
    EXPECT_FALSE(g.model().canUndo());

    addGuide(g.model(), O::vertical, 40);
    const QUuid id = g.guides().front().id;
    // A whole drag in its required order: begin, move, finish. The bad position arrives in the
    // middle and is ignored, so the guide ends where it began, at 40.
    beginGuideMove(g.model(), id);
    moveGuide(g.model(), id, std::numeric_limits<double>::quiet_NaN());
    finishGuideMove(g.model());
    EXPECT_EQ(g.guides().front().position, 40);

    // Carried through a resize with a scale or a shift that is not a number.
    for (const ImageEditorGuide& guide :
         guidesScaledForImageResize(g.model(), std::numeric_limits<double>::quiet_NaN(), 1, 150, 100))
        EXPECT_TRUE(std::isfinite(guide.position));
    // With an infinite shift the guide is dropped from the result, not clamped to an edge.
    EXPECT_TRUE(guidesOffsetForCanvasChange(g.model(), std::numeric_limits<double>::infinity(), 0, 300, 200).empty());
}

TEST(RulerGuides, CentreGuidesRoundHalfAwayFromZero)
{
    Guides g;
    g.fixture.editDocument([](ImageEditorDocument& d) {
        // The odd width puts the centre at 150.5, which rounds to 151; the height of 200 gives
        // exactly 100.
        d.canvasSize = QSizeF(301, 200);
        // Rulers start hidden so that the check below can show that adding a guide turns them on.
        d.areRulersVisible = false;
    });
    addVerticalCenterGuide(g.model());
    addHorizontalCenterGuide(g.model());
    ASSERT_EQ(g.guides().size(), 2u);
    EXPECT_EQ(g.guides()[0].position, 151);
    EXPECT_EQ(g.guides()[1].orientation, O::horizontal);
    EXPECT_EQ(g.guides()[1].position, 100);
    EXPECT_TRUE(g.model().document.get().areRulersVisible);
    EXPECT_EQ(g.model().workspace.statusText.get(), L10n::string(QStringLiteral("imageEditor.status.guideAdded")));
}

TEST(RulerGuides, DeleteAndClearAreOneUndoStepEach)
{
    Guides g;
    const ImageEditorGuide a{QUuid::createUuid(), O::vertical, 10};
    const ImageEditorGuide b{QUuid::createUuid(), O::horizontal, 20};
    const ImageEditorGuide c{QUuid::createUuid(), O::vertical, 30};
    g.set({a, b, c});
    // Taken after the guides are placed, so the final count measures only the delete and the
    // clear.
    const std::size_t before = g.historyCount();

    deleteGuide(g.model(), QUuid::createUuid()); // unknown: nothing at all
    EXPECT_EQ(g.historyCount(), before);
    EXPECT_FALSE(g.model().canUndo());

    // Locked guides can still be deleted: the lock does not stop deleteGuide(). This edit adds no
    // history entry, or the count of before + 2 further down would not hold.
    g.fixture.editDocument([](ImageEditorDocument& d) { d.areGuidesLocked = true; });
    deleteGuide(g.model(), b.id);
    EXPECT_EQ(g.guides(), (std::vector<ImageEditorGuide>{a, c}));
    EXPECT_EQ(g.model().workspace.statusText.get(), L10n::string(QStringLiteral("imageEditor.status.guideDeleted")));
    // The two numbers are the vertical and the horizontal guides: with b gone, a and c are both
    // vertical, which gives 2 and 0.
    EXPECT_EQ(guidesSummary(g.model()),
              L10n::format(QStringLiteral("imageEditor.guides.summary"), qint64(2), qint64(0)));

    clearGuides(g.model());
    EXPECT_TRUE(g.guides().empty());
    EXPECT_EQ(g.historyCount(), before + 2);
    // One undo takes back the clear alone, so a and c return while b stays deleted.
    g.model().undo();
    EXPECT_EQ(g.guides().size(), 2u);

    // With nothing to clear, the user gets a message and no undo step is made.
    Guides empty;
    clearGuides(empty.model());
    EXPECT_EQ(empty.model().workspace.statusText.get(), L10n::string(QStringLiteral("imageEditor.status.noGuides")));
    EXPECT_FALSE(empty.model().canUndo());
}

TEST(RulerGuides, ResizesCarryGuidesAlong)
{
    Guides g;
    const ImageEditorGuide v40{QUuid::createUuid(), O::vertical, 40};
    const ImageEditorGuide v250{QUuid::createUuid(), O::vertical, 250};
    const ImageEditorGuide v260{QUuid::createUuid(), O::vertical, 260};
    const ImageEditorGuide h101{QUuid::createUuid(), O::horizontal, 101};
    g.set({v40, v250, v260, h101});

    // The canvas loses 50 pixels on the left and becomes 200 × 100.
    const std::vector<ImageEditorGuide> offset = guidesOffsetForCanvasChange(g.model(), -50, 0, 200, 100);
    // Shifted by -50, 40 becomes -10 and 260 becomes 210, both outside the new width of 200. 250
    // lands on 200, and a guide exactly on the far edge is kept. The horizontal guide stays at
    // 101, beyond the new height of 100, and is dropped.
    ASSERT_EQ(offset.size(), 1u);
    EXPECT_EQ(offset[0].id, v250.id);
    EXPECT_EQ(offset[0].position, 200);

    // Scaling starts from 40 again, not from the shifted values: both functions return a new list
    // and leave the document's guides as they were. The order and the ids carry over, so results
    // can be matched by index.
    const std::vector<ImageEditorGuide> scaled = guidesScaledForImageResize(g.model(), 0.5, 0.5, 150, 100);
    ASSERT_EQ(scaled.size(), 4u);
    EXPECT_EQ(scaled[0].position, 20);
    EXPECT_EQ(scaled[1].position, 125);
    EXPECT_EQ(scaled[3].position, 51); // 50.5 rounds away from zero
    EXPECT_EQ(scaled[3].id, h101.id);
}

} // namespace
} // namespace nilt
