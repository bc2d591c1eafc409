// Through a whole editor window over a canvas past a frame's pixels, under an
// adjustment layer, so that no write's composite is made again in part:
// whatever leaves the canvas without its composite (a script's stroke, a
// reader that dropped it, a document's first), the canvas's paint
// composites nothing. It shows what it drew until a worker's composite
// lands, and then that.
#include "canvas/LargeWriteWindowFixture.h"

#include "automation/NiltAutomationRegistry.h"
#include "canvas/ImageEditorZoomOperations.h"
#include "document/ImageEditorAdjustment.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"
#include "render/ImageEditorDocumentCompositor.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <optional>

namespace nilt {
namespace {

using namespace Qt::StringLiterals;
using test::settle;
using test::waitUntil;

class CanvasDisplayImageWindow : public ::testing::Test, public test::LargeWriteWindowFixture {
public:
    CanvasDisplayImageWindow()
    {
        model().document.modify([](ImageEditorDocument& document) {
            document.layers.push_back(ImageEditorLayer::adjustmentLayer(u"Exposure"_s, ImageEditorAdjustment::exposure,
                                                                        ImageEditorAdjustmentSettings(),
                                                                        document.canvasSize, 1.0));
        });
        settle();
        EXPECT_TRUE(waitUntil([&] { return model().cachedCurrentImage.has_value(); }));
        settle();
        (void)surface()->grab();
    }

    // A stroke in the foreground colour across the middle of the red layer,
    // as the server hands the call over; whether it answered ok.
    bool strokeAsAScriptDoes()
    {
        NiltAutomationRegistry& registry = NiltAutomationRegistry::shared();
        registry.setActiveViewModel(&model());
        model().document.modify([](ImageEditorDocument& document) {
            document.selectedLayerID = document.layers[1].id;
            document.selectedLayerIDs = {document.layers[1].id};
        });
        const NiltJSONArray points{NiltJSONObject{{u"x"_s, side * 0.25}, {u"y"_s, side * 0.5}},
                                   NiltJSONObject{{u"x"_s, side * 0.75}, {u"y"_s, side * 0.5}}};
        std::optional<bool> answered;
        registry.handle({.token = u"t"_s,
                         .operation = u"call"_s,
                         .name = u"nilt.paint.stroke"_s,
                         .arguments = NiltJSONObject{{u"points"_s, points}, {u"size"_s, 200.0}}},
                        [&](NiltAutomationWireResponse response) { answered = response.ok; });
        const bool landed = waitUntil([&] { return answered.has_value(); });
        registry.setActiveViewModel(nullptr);
        return landed && *answered;
    }

    QColor shownAtTheStroke() const { return shownAt(surface()->grab().toImage(), QPointF(side / 2.0, side / 2.0)); }
};

TEST_F(CanvasDisplayImageWindow, ThePaintCompositesNothingAndShowsTheWorkersCompositeOnceLanded)
{
    struct Case {
        const char* name;
        // Leaves the canvas without its composite.
        std::function<void(CanvasDisplayImageWindow&)> leave;
        // Whether the stroke shows once the composite lands.
        bool stroked;
    };
    const Case cases[] = {
        {"a script's stroke", [](CanvasDisplayImageWindow& t) { EXPECT_TRUE(t.strokeAsAScriptDoes()); }, true},
        {"a reader's drop with nothing left standing",
         [](CanvasDisplayImageWindow& t) {
             t.model().cachedCurrentImage.reset();
             t.model().compositeLeftStanding.reset();
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QColor before = shownAtTheStroke();
        holdWorkers();
        const std::int64_t composites = wholeCanvasCompositesMadeHere();
        c.leave(*this);
        for (int paint = 0; paint < 3; ++paint) {
            settle();
            // What the canvas drew stands while the composite is made.
            EXPECT_EQ(shownAtTheStroke(), before);
        }
        EXPECT_EQ(wholeCanvasCompositesMadeHere(), composites);
        EXPECT_FALSE(model().cachedCurrentImage.has_value());
        letWorkersGo();
        ASSERT_TRUE(waitUntil([&] { return model().cachedCurrentImage.has_value(); }));
        settle();
        EXPECT_EQ(shownAtTheStroke() != before, c.stroked);
        EXPECT_EQ(wholeCanvasCompositesMadeHere(), composites);
    }
}

// A composite refused memory (as currentImage or a worker's landing notes
// it): the canvas shows what it drew, asks for no composite at its paints,
// and the status line says why; the retry's composite, once it lands,
// shows, and the word goes.
TEST_F(CanvasDisplayImageWindow, ACompositeRefusedMemoryLeavesTheCanvasAsDrawnAndSaysWhyUntilTheRetryLands)
{
    const QString refused = L10n::string(u"imageEditor.status.compositeOutOfMemory"_s);
    EXPECT_TRUE(strokeAsAScriptDoes());
    ASSERT_TRUE(waitUntil([&] { return model().cachedCurrentImage.has_value(); }));
    settle();
    const QColor stroked = shownAtTheStroke();
    const QPointF alongTheStroke(side * 0.3, side * 0.5);
    const QPointF offTheStroke(side * 0.5, side * 0.2);
    const QImage drawn = surface()->grab().toImage();
    const QColor strokedAlong = shownAt(drawn, alongTheStroke);
    const QColor unstroked = shownAt(drawn, offTheStroke);
    ASSERT_NE(unstroked, strokedAlong);
    holdWorkers();
    const std::int64_t composites = wholeCanvasCompositesMadeHere();
    // Undone, the stroke's composite is the one refused.
    model().undo();
    model().cachedCurrentImage.reset();
    model().compositeLeftStanding.reset();
    model().noteCompositeRefused();
    EXPECT_THROW((void)model().currentImage(), std::bad_alloc);
    ASSERT_TRUE(waitUntil([&] { return model().workspace.statusText.get() == refused; }));
    for (int paint = 0; paint < 3; ++paint) {
        settle();
        EXPECT_EQ(shownAtTheStroke(), stroked);
    }
    // Zoomed in and panned, the picture moves with the canvas: without it,
    // the canvas showed as clear.
    zoomIn(model());
    panCanvas(model(), 40, 25);
    settle();
    const QImage moved = surface()->grab().toImage();
    EXPECT_EQ(shownAt(moved, alongTheStroke), strokedAlong);
    EXPECT_EQ(shownAt(moved, offTheStroke), unstroked);
    EXPECT_EQ(wholeCanvasCompositesMadeHere(), composites);
    letWorkersGo();
    ASSERT_TRUE(waitUntil([&] { return model().cachedCurrentImage.has_value(); }));
    settle();
    EXPECT_NE(shownAtTheStroke(), stroked);
    EXPECT_NE(model().workspace.statusText.get(), refused);
    EXPECT_EQ(wholeCanvasCompositesMadeHere(), composites);
}

} // namespace
} // namespace nilt
