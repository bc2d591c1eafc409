#include "layers/ImageEditorLayerAlignment.h"

#include "document/ImageEditorRetainedDocument.h"
#include "layers/ImageEditorLayerFlipFit.h"
#include "layers/ImageEditorLayerNudge.h"
#include "editor/layers/ImageEditorTransformContentFrameCache.h"
#include "editor/layers/ImageEditorTransformTargets.h"
#include "pixels/ImageEditorVisiblePixelBounds.h"
#include "render/ImageEditorCompositeSource.h"
#include "platform/L10n.h"
#include "support/ViewModelTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace nilt {
namespace {

using Alignment = ImageEditorLayerAlignment;
using Distribution = ImageEditorLayerDistribution;

// Opaque pixel layers (the starter's locked background removed) at the given
// frames, named L0, L1, ... from the bottom, all selected.
struct AlignEditor {
    std::shared_ptr<ImageEditorViewModel> viewModel = test::makeViewModel(QSizeF(1000, 1000));
    ImageEditorViewModel& vm = *viewModel;

    explicit AlignEditor(const std::vector<QRectF>& frames)
    {
        ImageEditorDocument document = vm.document.get();
        document.layers.clear();
        document.selectedLayerIDs.clear();
        for (size_t i = 0; i < frames.size(); ++i) {
            ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("L%1").arg(i), QSizeF(10, 10));
            QImage pixels(10, 10, workingFormat);
            pixels.fill(Qt::red);
            layer.image = PlatformImage(pixels);
            layer.frame = frames[i];
            document.selectedLayerIDs.insert(layer.id);
            document.layers.push_back(layer);
        }
        document.selectedLayerID = document.layers.back().id;
        vm.document = std::move(document);
    }
    QRectF frame(size_t i) const { return vm.document.get().layers[i].frame; }
    QString status() const { return vm.workspace.statusText.get(); }
};

TEST(LayerAlignment, TopAndBottomAreTheScreensEdges)
{
    struct Case {
        Alignment alignment;
        double y0, y1;
    };
    const Case cases[] = {
        {Alignment::top, 0, 0}, // every minY on the reference's top edge
        {Alignment::bottom, 500, 500}, // every maxY on its bottom edge
        {Alignment::verticalCenter, 250, 250},
        {Alignment::left, 0, 500}, // already in place horizontally
    };
    for (const Case& c : cases) {
        AlignEditor e({QRectF(0, 0, 100, 100), QRectF(0, 500, 100, 100)});
        alignSelectedLayers(e.vm, c.alignment);
        EXPECT_EQ(e.frame(0).top(), c.y0) << toString(c.alignment).toStdString();
        EXPECT_EQ(e.frame(1).top(), c.y1) << toString(c.alignment).toStdString();
    }
}

TEST(LayerAlignment, AlignTopMakesEveryMinYEqualAndASecondRunRecordsNothing)
{
    AlignEditor e({QRectF(10, 40, 30, 20), QRectF(200, 7.5, 5, 90), QRectF(60, 300, 50, 50)});
    const size_t undoDepth = e.vm.undoStack.size();
    alignSelectedLayers(e.vm, Alignment::top);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(e.frame(i).top(), 7.5) << i;
    EXPECT_EQ(e.frame(0).size(), QSizeF(30, 20));
    EXPECT_EQ(e.vm.undoStack.size(), undoDepth + 1);
    alignSelectedLayers(e.vm, Alignment::top);
    EXPECT_EQ(e.vm.undoStack.size(), undoDepth + 1);
}

// An align or a nudge of many layers writes only where they lie: the
// history keeps no copy of any layer's fields nor of the selection for
// either (once it retained the layers before), and each undo gives every
// frame back.
TEST(LayerAlignment, AnAlignOrANudgeOfManyLayersCostsTheHistoryNoCopyOfALayer)
{
    std::vector<QRectF> frames;
    for (int i = 0; i < 200; ++i)
        frames.emplace_back((i * 37) % 900 + 0.5, (i * 53) % 900, 10, 10);
    AlignEditor e(frames);
    const auto framesNow = [&] {
        std::vector<QRectF> all;
        for (const ImageEditorLayer& layer : e.vm.document.get().layers)
            all.push_back(layer.frame);
        return all;
    };
    ASSERT_TRUE(nudgeSelectedLayers(e.vm, 1, 0));
    const std::vector<QRectF> before = framesNow();
    const std::pair<const char*, std::function<bool()>> edits[] = {
        {"align",
         [&] {
             const std::size_t steps = e.vm.undoStack.size();
             alignSelectedLayers(e.vm, Alignment::left);
             return e.vm.undoStack.size() == steps + 1;
         }},
        {"nudge", [&] { return nudgeSelectedLayers(e.vm, 0, -10); }},
    };
    for (const auto& [name, edit] : edits) {
        const std::int64_t made = retainedSkeletonsMade();
        const std::int64_t idSets = retainedSelectedLayerIDSetsCopied();
        ASSERT_TRUE(edit()) << name;
        EXPECT_EQ(retainedSkeletonsMade() - made, 0) << name;
        // The documents before and after share the selection's ids with
        // the one retained last, where each copied all 200.
        EXPECT_EQ(retainedSelectedLayerIDSetsCopied() - idSets, 0) << name;
        EXPECT_NE(framesNow(), before) << name;
        e.vm.undo();
        EXPECT_EQ(framesNow(), before) << name;
    }
    EXPECT_EQ(e.frame(3).x(), 3 * 37 + 0.5 + 1);
}

// An align of a selection the menus and tool options have read already
// (whether it can be aligned) takes its targets from what they read, places
// and all: no layer is searched for by id, to be checked or placed. The
// canvas is told which layers were placed: of a selection spread over the
// stack, those alone are looked at, not every layer between.
TEST(LayerAlignment, AnAlignOfTheSelectionTakesTheTargetsItsChecksReadAndNamesThePlaced)
{
    std::vector<QRectF> frames;
    for (int i = 0; i < 400; ++i)
        frames.emplace_back((i * 37) % 900, (i * 53) % 900, 10, 10);
    AlignEditor e(frames);
    ImageEditorDocument spread = e.vm.document.get();
    spread.selectedLayerIDs.clear();
    for (std::size_t i = 0; i < spread.layers.size(); i += 2)
        spread.selectedLayerIDs.insert(spread.layers[i].id);
    spread.selectedLayerID = spread.layers[0].id;
    e.vm.document = std::move(spread);
    (void)e.vm.currentImage();
    // Once aligned and undone first, the history holds every bitmap: what
    // it looks up of them then depends on no worker's progress.
    alignSelectedLayers(e.vm, Alignment::left);
    e.vm.undo();
    (void)e.vm.currentImage();
    ASSERT_TRUE(canAlignSelectedLayers(e.vm));
    const std::int64_t searched = ImageEditorDocumentLayers::entriesSearched();
    const std::int64_t looked = ImageEditorCompositeSource::layersLookedAtOnThisThread();
    const std::int64_t scanned = visiblePixelBytesScannedOnThisThread();
    const std::int64_t boxes = ImageEditorTransformContentFrameCache::tableLookups();
    alignSelectedLayers(e.vm, Alignment::left);
    // The 200 placed are written where the targets lie, where each was
    // looked up by id for the check that they move and their writes, and
    // each search of the selection again walked all 400; the canvas looks at each placed layer
    // once to tell what changed and once to note it, where it read the 400
    // between the first and the last twice. The reference is the boxes the
    // check measured, kept by the targets' places, where each target's
    // pixels were scanned again.
    EXPECT_EQ(ImageEditorDocumentLayers::entriesSearched() - searched, 0);
    EXPECT_LE(ImageEditorCompositeSource::layersLookedAtOnThisThread() - looked, 2 * 200);
    EXPECT_EQ(visiblePixelBytesScannedOnThisThread() - scanned, 0);
    EXPECT_EQ(ImageEditorTransformContentFrameCache::tableLookups() - boxes, 0);
    for (std::size_t i = 0; i < frames.size(); ++i)
        ASSERT_EQ(e.frame(i), i % 2 == 0 ? QRectF(0, frames[i].y(), 10, 10) : frames[i]) << i;
}

// Every alignment and a distribute of a selection spread over a few hundred
// layers of many sizes: each selected layer lands on the edge or centre line
// worked out here from the frames alone, every other layer stays, and the
// undo gives every frame back.
TEST(LayerAlignment, EveryFrameOfASpreadSelectionLandsWhereItsEdgeSays)
{
    std::vector<QRectF> frames;
    for (int i = 0; i < 300; ++i)
        frames.emplace_back((i * 37) % 700 + 0.5 * (i % 3), (i * 53) % 700, 4 + i % 7, 2 + 1.5 * (i % 11));
    const auto selected = [](std::size_t i) { return i % 3 == 1 || i == 0; };
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
    std::vector<std::size_t> chosen;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (!selected(i))
            continue;
        chosen.push_back(i);
        left = std::min(left, frames[i].left());
        top = std::min(top, frames[i].top());
        right = std::max(right, frames[i].x() + frames[i].width());
        bottom = std::max(bottom, frames[i].y() + frames[i].height());
    }
    const QRectF r(left, top, right - left, bottom - top);
    const std::pair<Alignment, std::function<QPointF(const QRectF&)>> cases[] = {
        {Alignment::left, [&](const QRectF& f) { return QPointF(r.left(), f.y()); }},
        {Alignment::horizontalCenter,
         [&](const QRectF& f) { return QPointF(r.center().x() - f.width() * 0.5, f.y()); }},
        {Alignment::right, [&](const QRectF& f) { return QPointF(r.x() + r.width() - f.width(), f.y()); }},
        {Alignment::top, [&](const QRectF& f) { return QPointF(f.x(), r.top()); }},
        {Alignment::verticalCenter, [&](const QRectF& f) { return QPointF(f.x(), r.center().y() - f.height() * 0.5); }},
        {Alignment::bottom, [&](const QRectF& f) { return QPointF(f.x(), r.y() + r.height() - f.height()); }},
    };
    AlignEditor e(frames);
    ImageEditorDocument spread = e.vm.document.get();
    spread.selectedLayerIDs.clear();
    for (const std::size_t i : chosen)
        spread.selectedLayerIDs.insert(spread.layers[i].id);
    spread.selectedLayerID = spread.layers[0].id;
    e.vm.document = std::move(spread);
    for (const auto& [alignment, placed] : cases) {
        const std::string name = toString(alignment).toStdString();
        alignSelectedLayers(e.vm, alignment);
        for (std::size_t i = 0; i < frames.size(); ++i) {
            const QRectF expected = selected(i) ? QRectF(placed(frames[i]), frames[i].size()) : frames[i];
            ASSERT_EQ(e.frame(i), expected) << name << " " << i;
        }
        e.vm.undo();
        for (std::size_t i = 0; i < frames.size(); ++i)
            ASSERT_EQ(e.frame(i), frames[i]) << name << " undone " << i;
    }
    // Distributed by left edge: the first and last keep theirs, those
    // between step evenly in the order of their edges (stack order on ties).
    std::vector<std::size_t> byLeft = chosen;
    std::ranges::stable_sort(byLeft, [&](std::size_t a, std::size_t b) { return frames[a].left() < frames[b].left(); });
    distributeSelectedLayers(e.vm, Distribution::left);
    const double start = frames[byLeft.front()].left();
    const double step = (frames[byLeft.back()].left() - start) / double(byLeft.size() - 1);
    std::vector<QRectF> expected = frames;
    for (std::size_t k = 1; k + 1 < byLeft.size(); ++k)
        expected[byLeft[k]].moveLeft(start + double(k) * step);
    for (std::size_t i = 0; i < frames.size(); ++i)
        ASSERT_EQ(e.frame(i), expected[i]) << "distribute " << i;
}

// The reference is the union of what the targets show, placed through
// their frames: the same whether the transform controls measured the
// boxes first or the align scans them.
TEST(LayerAlignment, TheReferenceIsTheVisiblePixelsWhoeverMeasuredThem)
{
    for (const bool measuredFirst : {false, true}) {
        SCOPED_TRACE(measuredFirst ? "measured first" : "scanned by the align");
        AlignEditor e({QRectF(100, 0, 20, 20), QRectF(300, 50, 10, 10)});
        e.vm.document.modify([](ImageEditorDocument& d) {
            // Layer 0 shows columns 3 and 4 alone, at twice its pixels' size.
            QImage pixels(10, 10, workingFormat);
            pixels.fill(Qt::transparent);
            for (int y = 0; y < 10; ++y) {
                pixels.setPixelColor(3, y, Qt::red);
                pixels.setPixelColor(4, y, Qt::red);
            }
            d.layers.edit(0).image = PlatformImage(pixels);
        });
        if (measuredFirst) {
            ASSERT_TRUE(selectedLayersTransformBounds(e.vm).has_value());
        }
        // Frames go to the reference's edge, not what they show.
        alignSelectedLayers(e.vm, Alignment::left);
        EXPECT_EQ(e.frame(0), QRectF(106, 0, 20, 20));
        EXPECT_EQ(e.frame(1), QRectF(106, 50, 10, 10));
        // Layer 0 shows 112 to 116 now, layer 1 106 to 116.
        alignSelectedLayers(e.vm, Alignment::right);
        EXPECT_EQ(e.frame(0), QRectF(96, 0, 20, 20));
        EXPECT_EQ(e.frame(1), QRectF(106, 50, 10, 10));
    }
}

TEST(LayerAlignment, CanvasAndSelectionReferences)
{
    AlignEditor e({QRectF(30, 40, 100, 100)});
    alignSelectedLayersToCanvas(e.vm, Alignment::bottom);
    EXPECT_EQ(e.frame(0), QRectF(30, 900, 100, 100));
    EXPECT_EQ(e.status(), L10n::string("imageEditor.status.layerAlignedToCanvas"));

    alignSelectedLayersToSelection(e.vm, Alignment::left);
    EXPECT_EQ(e.status(), L10n::string("imageEditor.status.noSelection"));
    ImageEditorDocument document = e.vm.document.get();
    ImageEditorSelection sliver;
    sliver.points = {QPointF(200, 100), QPointF(200.05, 100), QPointF(200.05, 300)};
    sliver.isPolygon = true;
    document.selection = sliver;
    e.vm.document = std::move(document);
    EXPECT_FALSE(selectionFitRect(e.vm)); // 0.05 wide counts as none
    EXPECT_FALSE(canAlignSelectedLayersToSelection(e.vm));
}

TEST(LayerAlignment, RefusalsReportTheirOwnStatus)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    AlignEditor one({QRectF(0, 0, 10, 10)});
    alignSelectedLayers(one.vm, Alignment::left);
    EXPECT_EQ(one.status(), L10n::string("imageEditor.status.layerAlignNeedsLayers"));

    AlignEditor two({QRectF(0, 0, 10, 10), QRectF(50, 50, 10, 10)});
    distributeSelectedLayers(two.vm, Distribution::left);
    EXPECT_EQ(two.status(), L10n::string("imageEditor.status.layerDistributeNeedsLayers"));
    distributeSelectedLayerSpacing(two.vm, ImageEditorLayerSpacingDistribution::vertical);
    EXPECT_EQ(two.status(), L10n::string("imageEditor.status.layerDistributeNeedsLayers"));

    ImageEditorDocument document = two.vm.document.get();
    document.layers.edit(0).locksPosition = true;
    two.vm.document = std::move(document);
    alignSelectedLayers(two.vm, Alignment::left);
    EXPECT_EQ(two.status(), L10n::string("imageEditor.status.layerLocked"));

    AlignEditor free({QRectF(0, 0, 10, 10), QRectF(50, 50, 10, 10)});
    const size_t undoDepth = free.vm.undoStack.size();
    for (const QRectF& rect : {QRectF(nan, 0, 10, 10), QRectF(0, 0, inf, 10), QRectF(0, -inf, 10, 10)}) {
        alignSelectedLayersToRect(free.vm, Alignment::right, "Align", std::nullopt, rect);
        EXPECT_EQ(free.status(), L10n::string("imageEditor.status.operationFailed"));
    }
    EXPECT_EQ(free.vm.undoStack.size(), undoDepth);
    EXPECT_EQ(free.frame(1), QRectF(50, 50, 10, 10));
}

TEST(LayerDistribution, StepsTheKeyEvenlyAndKeepsStackOrderOnTies)
{
    // midX 0, 10, 100: the middle one moves to 50.
    AlignEditor centres({QRectF(-5, 0, 10, 10), QRectF(5, 0, 10, 10), QRectF(95, 0, 10, 10)});
    distributeSelectedLayers(centres.vm, Distribution::horizontalCenter);
    EXPECT_EQ(centres.frame(1).center().x(), 50);

    // left keys 0, 5 (lower), 5 (higher), 30, step 10.
    AlignEditor ties({QRectF(0, 0, 4, 4), QRectF(5, 0, 4, 4), QRectF(5, 0, 4, 4), QRectF(30, 0, 4, 4)});
    distributeSelectedLayers(ties.vm, Distribution::left);
    EXPECT_EQ(ties.frame(1).left(), 10);
    EXPECT_EQ(ties.frame(2).left(), 20);

    // Top is the smaller y: minY 0, 10, 100 puts the middle top at 50;
    // bottom steps the maxY instead.
    AlignEditor tops({QRectF(0, 0, 10, 10), QRectF(0, 10, 10, 40), QRectF(0, 100, 10, 10)});
    distributeSelectedLayers(tops.vm, Distribution::top);
    EXPECT_EQ(tops.frame(1).top(), 50);
    AlignEditor bottoms({QRectF(0, 0, 10, 10), QRectF(0, 10, 10, 40), QRectF(0, 100, 10, 10)});
    distributeSelectedLayers(bottoms.vm, Distribution::bottom);
    EXPECT_EQ(bottoms.frame(1).bottom(), 60); // maxY 10 ... 110: middle at 60
}

TEST(LayerDistribution, EqualSpacingMakesTheGapsEqual)
{
    AlignEditor e({QRectF(0, 0, 10, 10), QRectF(15, 0, 20, 10), QRectF(90, 0, 10, 10)});
    distributeSelectedLayerSpacing(e.vm, ImageEditorLayerSpacingDistribution::horizontal);
    EXPECT_EQ(e.frame(1).left(), 40);
    EXPECT_EQ(e.status(), L10n::string("imageEditor.status.layerSpacingDistributed"));
}

TEST(LayerAlignment, NamesOfTheCommands)
{
    EXPECT_EQ(titleKey(Alignment::verticalCenter, ImageEditorMoveAlignmentTarget::pixelSelection),
              "imageEditor.action.layerAlignSelectionVerticalCenter");
    EXPECT_EQ(titleKey(Alignment::top, ImageEditorMoveAlignmentTarget::canvas),
              "imageEditor.action.layerAlignCanvasTop");
    EXPECT_EQ(accessibilityIdentifier(Alignment::horizontalCenter), "image-editor-move-align-horizontal-center");
    EXPECT_EQ(accessibilityIdentifier(Distribution::verticalCenter), "image-editor-move-distribute-verticalCenter");
    EXPECT_EQ(accessibilityIdentifier(ImageEditorLayerSpacingDistribution::vertical),
              "image-editor-move-distribute-vertical-spacing");
    EXPECT_EQ(titleKey(Distribution::bottom), "imageEditor.action.layerDistributeBottom");
}

} // namespace
} // namespace nilt
