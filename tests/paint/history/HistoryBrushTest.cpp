/*
 * Paints and fills a layer from an earlier history entry and checks the pixels, the undo steps,
 * the history entries and the status text. HistoryFixture prepares a layer whose past and present
 * differ, and the direct tests stroke on it. The byte comparisons instead go through
 * changeSinceThePast, which makes the past and present entries, and
 * expectFromThePastAsTheWholeLayer, which runs one edit along two paths. In both setups the source
 * entry must be chosen before the edit, because the edit reads its pixels from there.
 */
#include "paint/PaintCommitsSupport.h"

#include "document/ImageEditorSelection.h"
#include "paint/history/ImageEditorHistoryBrush.h"
#include "selection/ImageEditorHistoryFill.h"
#include "selection/ImageEditorSelectionFill.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

using test::line;
using test::text;

// A 40 × 40 layer whose history source (the entry "Before") is white on the
// left half and transparent on the right, and which is red all over now.
struct HistoryFixture : test::PaintFixture {
    // Order matters here: the past pixels are set before "Before" is appended, and the red ones
    // before "Red". Swapping an edit with its entry would leave the wrong pixels in the source.
    HistoryFixture() : test::PaintFixture(40, 40)
    {
        edit([](ImageEditorLayer& layer) {
            // A deep copy, so filling it cannot touch pixels that another holder of the bitmap
            // shares.
            QImage bitmap = layer.image.bitmap.copy();
            bitmap.fill(Qt::transparent);
            // The painter is a temporary that ends with this statement, so the bitmap is no longer
            // being painted on when the layer takes it.
            QPainter(&bitmap).fillRect(QRect(0, 0, 20, 40), Qt::white);
            layer.image = PlatformImage(QSizeF(40, 40), bitmap);
        });
        model.appendHistoryEntry(QStringLiteral("Before"));
        before = model.document.get().history.back().id;
        model.recordUndoStep();
        edit([](ImageEditorLayer& layer) {
            QImage bitmap = layer.image.bitmap.copy();
            bitmap.fill(Qt::red);
            layer.image = PlatformImage(QSizeF(40, 40), bitmap);
        });
        model.appendHistoryEntry(QStringLiteral("Red"));
        now = model.document.get().history.back().id;
        // Drops the step recorded above, so a test counts only its own undo steps, starting from
        // none.
        model.undoStack.clear();
        setHistoryFillSourceEntry(model, before);
        model.brush.brushSize = 6;
        model.brush.hardness = 1;
        model.brush.opacity = 1;
    }
    // Ids of the entries "Before" and "Red", for choosing either one as the source.
    QUuid before;
    QUuid now;
};

TEST(HistoryBrush, PaintsTheSourceStateBackUnderTheStrokeOnlyAsOneStep)
{
    HistoryFixture f;
    ASSERT_TRUE(canUseHistoryBrush(f.model));
    // The fixture has already made entries, so the test compares with this count and not with
    // zero.
    const std::size_t entries = f.historyCount();
    EXPECT_TRUE(applyHistoryBrushStroke(f.model, line({2, 20}, {38, 20}), ImageEditorBlendMode::normal));
    // At size 6 the stroke covers about rows 17 to 23. Column 10 lies in the source's white half
    // and column 30 in its clear half, while rows 30 and 10 are out of reach and stay red.
    EXPECT_EQ(f.pixel(10, 20), QColor(Qt::white));
    EXPECT_EQ(f.pixel(30, 20).alpha(), 0) << "a transparent source clears the layer under the stroke";
    EXPECT_EQ(f.pixel(10, 30), QColor(Qt::red));
    EXPECT_EQ(f.pixel(30, 10), QColor(Qt::red));
    EXPECT_EQ(f.model.undoStack.size(), 1u);
    EXPECT_EQ(f.historyCount(), entries + 1);
    EXPECT_EQ(f.model.document.get().history.back().title, text("imageEditor.history.historyBrush"));
    EXPECT_EQ(f.status(), text("imageEditor.status.historyBrushApplied"));

    // Undo also takes the only step off the stack, which the check for an empty stack at the end
    // relies on.
    f.model.undo();
    EXPECT_EQ(f.pixel(10, 20), QColor(Qt::red));

    // Painting the state the layer is already in changes nothing.
    setHistoryFillSourceEntry(f.model, f.now);
    // Source and layer are both red here, so the stroke has nothing to change and must report that
    // without recording a step.
    EXPECT_FALSE(applyHistoryBrushStroke(f.model, line({2, 30}, {38, 30}), ImageEditorBlendMode::passThrough));
    EXPECT_EQ(f.status(), text("imageEditor.status.historyBrushUnchanged"));
    EXPECT_TRUE(f.model.undoStack.empty());
}

TEST(HistoryBrush, RefusesWithTheReasonAndLeavesTheLayerAlone)
{
    // `arrange` brings a usable fixture into one state that forbids the brush; `status` is the key
    // of the message expected then.
    struct Case {
        const char* name;
        std::function<void(HistoryFixture&)> arrange;
        const char* status;
    };
    const Case cases[] = {
        {"quick mask", [](HistoryFixture& f) { f.model.selectionSettings.isQuickMaskMode = true; },
         "imageEditor.status.historyBrushUnavailable"},
        {"layer mask", [](HistoryFixture& f) { f.model.readouts.isEditingLayerMask = true; },
         "imageEditor.status.historyBrushUnavailable"},
        {"pixels locked", [](HistoryFixture& f) { f.edit([](ImageEditorLayer& l) { l.locksPixels = true; }); },
         "imageEditor.status.layerPixelsLocked"},
        {"no layer selected",
         [](HistoryFixture& f) {
             // Both the single selected id and the set of ids are cleared, so neither still names
             // a layer.
             f.fixture.editDocument([](ImageEditorDocument& d) {
                 d.selectedLayerID.reset();
                 d.selectedLayerIDs.clear();
             });
         },
         "imageEditor.status.paintNeedsPixelLayer"},
        {"layer newer than the source",
         [](HistoryFixture& f) {
             // This layer is added after "Before" was recorded, so that entry holds no pixels for
             // it.
             ImageEditorLayer fresh = ImageEditorLayer::make(QStringLiteral("Fresh"), QSizeF(40, 40));
             fresh.image = test::ViewModelFixture::image(40, 40, Qt::red);
             f.fixture.addSelectedLayer(fresh);
         },
         "imageEditor.status.historyFillSourceUnavailable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case, so one obstacle cannot carry over and hide the next.
        HistoryFixture f;
        c.arrange(f);
        // Taken after `arrange`, so the comparison below covers what the refused stroke did and
        // not the arrangement itself.
        const ImageEditorDocument before = f.model.document.get();
        EXPECT_FALSE(canUseHistoryBrush(f.model));
        EXPECT_FALSE(canPaintFromHistorySource(f.model));
        // Alt asks the eraser for the history, as the last test shows on a usable layer, so the
        // refusal here comes from the arranged state.
        EXPECT_FALSE(eraserErasesToHistory(f.model, Qt::AltModifier));
        EXPECT_FALSE(applyHistoryBrushStroke(f.model, line({2, 20}, {38, 20}), ImageEditorBlendMode::normal));
        EXPECT_EQ(f.status(), text(c.status));
        EXPECT_EQ(f.model.document.get(), before);
        EXPECT_TRUE(f.model.undoStack.empty());
    }

    // On a usable layer an empty stroke also returns false, but silently: the earlier status text
    // must survive.
    HistoryFixture f;
    f.model.workspace.statusText = QStringLiteral("kept");
    EXPECT_FALSE(applyHistoryBrushStroke(f.model, {}, ImageEditorBlendMode::normal));
    EXPECT_EQ(f.status(), QStringLiteral("kept"));
}

// Stripes and a clear band: the past state an edit paints back from.
void pastStripes(QPainter& painter)
{
    // Source mode writes colour and alpha as given. With the default mode, the transparent fill
    // below would leave the stripes under it as they were.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // Stripes are 3 pixels wide with 3 clear between them, and green grows with x, from 60 at the
    // left to 150 at x = 90. Pixels read from the wrong column therefore tend to show up as
    // different bytes.
    for (int x = 0; x < 96; x += 6)
        painter.fillRect(QRect(x, 0, 3, 80), QColor(200, 60 + x, 40, 220));
    painter.fillRect(QRect(0, 0, 96, 16), Qt::transparent);
}

// The document as it is now an entry "Before", changed by `change` in one
// undo step as "Now", with "Before" as the history source.
void changeSinceThePast(ImageEditorViewModel& model, const std::function<void(ImageEditorDocument&)>& change)
{
    model.appendHistoryEntry(QStringLiteral("Before"));
    // The id is read before "Now" is appended, since back() would then name the later entry.
    const QUuid before = model.document.get().history.back().id;
    // Recorded before the change, so that the change lies within the step.
    model.recordUndoStep();
    model.document.modify(change);
    model.appendHistoryEntry(QStringLiteral("Now"));
    setHistoryFillSourceEntry(model, before);
}

// An edit of the past stripes changed since by `change` and set up by
// `setUp`, on a layer written in place and on one taking the whole-layer
// path: the same bytes.
void expectFromThePastAsTheWholeLayer(const std::function<void(ImageEditorDocument&)>& change,
                                      const std::function<void(ImageEditorViewModel&)>& setUp,
                                      const std::function<void(ImageEditorViewModel&)>& edit)
{
    test::expectWrittenInPlaceAsTheWholeLayerPath(
        96, 80, pastStripes,
        [&](ImageEditorViewModel& m) {
            // `setUp` comes after the change and both entries, so a selection, a lock or a move
            // that it makes is not part of the source entry.
            changeSinceThePast(m, change);
            setUp(m);
        },
        edit);
}

// A history stroke on a layer that is its own working bitmap composites the
// box it reaches alone and writes it in place; on the layer in another
// pixel format it takes the whole-layer path. Both give the same bytes.
TEST(HistoryBrush, AStrokeWrittenWhereItReachesGivesTheWholeLayersBytes)
{
    // Every member but the name has a default, so a case lists only what sets it apart; "plain" is
    // a normal stroke with the common brush.
    struct Case {
        const char* name;
        ImageEditorBlendMode mode = ImageEditorBlendMode::normal;
        std::function<void(ImageEditorViewModel&)> setUp = {};
        std::vector<ImageEditorBrushStrokeSample> stroke = line({20, 30}, {70, 52}, 12);
    };
    std::vector<ImageEditorBrushStrokeSample> pressed = line({14, 60}, {80, 20}, 10);
    // Pressure rises along the stroke, 0.2 for the first sample and 0.36 for the third, so the
    // width varies within one stroke.
    for (std::size_t i = 0; i < pressed.size(); ++i)
        pressed[i].pressure = 0.2 + 0.08 * double(i);
    // These are cases where working on a box could differ from working on the layer. For example,
    // dissolve must drop the same pixels on both paths, and the stroke over the edge runs from x =
    // -5 to y = 84 on a layer 96 by 80, so its box has to be cut to the layer.
    const Case cases[] = {
        {"plain"},
        {"soft at half opacity, dissolved", ImageEditorBlendMode::dissolve,
         [](ImageEditorViewModel& m) {
             m.brush.hardness = 0.3;
             m.brush.opacity = 0.5;
         }},
        {"multiplied", ImageEditorBlendMode::multiply},
        {"with pressure on the size", ImageEditorBlendMode::normal,
         [](ImageEditorViewModel& m) { m.brush.brushPressureControlsSize = true; }, pressed},
        {"over the layer's edge", ImageEditorBlendMode::normal, {}, line({-5, 70}, {30, 84}, 8)},
        {"in a partly selected area", ImageEditorBlendMode::normal,
         [](ImageEditorViewModel& m) { test::selectColumns(m, 40, 48, 90); }},
        {"under a transparency lock", ImageEditorBlendMode::normal, test::lockTopLayerTransparency},
        {"on a moved layer", ImageEditorBlendMode::normal,
         [](ImageEditorViewModel& m) { test::moveTopLayer(m, QPointF(7, -4)); }},
    };
    // Now green bands over the past stripes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectFromThePastAsTheWholeLayer(
            [](ImageEditorDocument& d) {
                // Works on a copy, so the entry "Before" keeps the stripes.
                QImage now = d.layers.back().image.bitmap.copy();
                QPainter painter(&now);
                painter.setCompositionMode(QPainter::CompositionMode_Source);
                // Bands of 5 rows every 10 rows, with alpha from 160 at the top to 230 at y = 70.
                // Between them the old stripes remain, so the stroke meets both changed and
                // unchanged pixels.
                for (int y = 0; y < 80; y += 10)
                    painter.fillRect(QRect(0, y, 96, 5), QColor(30, 150, 90, 160 + y));
                // Ends the drawing before the layer takes the image, so a finished bitmap is
                // handed over.
                painter.end();
                d.layers.editBack().image.bitmap = now;
            },
            [&](ImageEditorViewModel& m) {
                // The common size is set first, so a case's own settings have the last word.
                m.brush.brushSize = 12;
                // Calling an empty std::function would throw, and several cases leave it empty.
                if (c.setUp)
                    c.setUp(m);
            },
            [&](ImageEditorViewModel& m) { applyHistoryBrushStroke(m, c.stroke, c.mode); });
    }
}

// Fills of a small selection, by colour or from the history, on a layer
// that is its own working bitmap make the box the selection reaches alone
// and write it in place; on the layer in another pixel format they take the
// whole-layer path. Both give the same bytes.
TEST(SelectionFills, AFillWrittenWhereTheSelectionReachesGivesTheWholeLayersBytes)
{
    // `feather` goes into the selection settings and not into the selection, so the same ellipse
    // serves every case.
    struct Case {
        const char* name;
        std::function<void(ImageEditorViewModel&)> fill;
        double feather = 0;
    };
    const Case cases[] = {
        {"colour",
         [](ImageEditorViewModel& m) {
             fillSelectionWithColor(m, RGBAColor{0.9, 0.2, 0.4, 0.8}, ImageEditorBlendMode::normal, false, 1);
         }},
        {"colour dissolved at 0.7, feathered",
         [](ImageEditorViewModel& m) {
             fillSelectionWithColor(m, RGBAColor{0.9, 0.2, 0.4, 0.8}, ImageEditorBlendMode::dissolve, false, 0.7);
         },
         2.5},
        {"colour multiplied",
         [](ImageEditorViewModel& m) {
             fillSelectionWithColor(m, RGBAColor{0.1, 0.7, 0.4, 1}, ImageEditorBlendMode::multiply, false, 1);
         }},
        {"a pattern",
         [](ImageEditorViewModel& m) {
             // The pattern has an opacity of its own, set apart from the strength passed as the
             // last argument of the fill.
             ImageEditorPatternFillContent pattern;
             pattern.opacity = 0.8;
             pattern.scale = 6;
             fillSelectionWithPattern(m, pattern, ImageEditorBlendMode::multiply, false, true, 0.9);
         },
         1.5},
        {"a pattern keeping transparency",
         [](ImageEditorViewModel& m) {
             ImageEditorPatternFillContent pattern;
             pattern.scale = 4;
             fillSelectionWithPattern(m, pattern, ImageEditorBlendMode::normal, true, false, 1);
         }},
        {"from the history", fillSelectionFromHistory},
        {"from the history keeping transparency", fillSelectionFromHistoryPreservingTransparency, 1.5},
        {"from the history dissolved, feathered",
         [](ImageEditorViewModel& m) { fillSelectionFromHistorySource(m, ImageEditorBlendMode::dissolve, false, 0.6); },
         1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectFromThePastAsTheWholeLayer(
            [](ImageEditorDocument& d) {
                // Moving the frame sets layer pixels and canvas apart: at one pixel per unit,
                // canvas point (20.5, 10.25) falls on layer point (17.5, 12.25). A fill that mixed
                // up the two would land in the wrong place.
                d.layers.editBack().frame.moveTopLeft(QPointF(3, -2));
                // QImage::fill detaches shared data first, so the history entry keeps its stripes.
                d.layers.editBack().image.bitmap.fill(QColor(30, 150, 90, 200));
                // The bounds lie on fractions of a pixel, so the box around the selection must be
                // rounded outward to hold its rim. The result is dereferenced directly, which
                // needs an ellipse that is not empty.
                d.selection = *ImageEditorSelection::ellipse(QRectF(20.5, 10.25, 40, 30));
            },
            [&](ImageEditorViewModel& m) { m.selectionSettings.feather = c.feather; }, c.fill);
    }
}

TEST(HistoryBrush, StaysInsideTheSelectionAndFollowsTheLayersPixelDensity)
{
    HistoryFixture f;
    f.fixture.editDocument(
        [](ImageEditorDocument& d) { d.selection = ImageEditorSelection::fromRect(QRectF(0, 0, 12, 40)); });
    // The stroke runs on to x = 18, past the selection's edge at 12. Column 16 is therefore under
    // the stroke and white in the source, and only the selection keeps it red.
    EXPECT_TRUE(applyHistoryBrushStroke(f.model, line({2, 20}, {18, 20}), ImageEditorBlendMode::normal));
    EXPECT_EQ(f.pixel(6, 20), QColor(Qt::white));
    EXPECT_EQ(f.pixel(16, 20), QColor(Qt::red));

    // A 40-pixel image in a 20-unit frame: a canvas row maps to twice its
    // distance from the frame's origin, and the tip doubles.
    HistoryFixture dense;
    dense.edit([](ImageEditorLayer& layer) { layer.frame = QRectF(0, 0, 20, 20); });
    // The frame holds 2 pixels per unit, so y = 5 becomes row 10 and size 3 becomes 6 pixels,
    // about rows 7 to 12. Row 5, where an unscaled stroke would fall, must stay red, and so must
    // row 15.
    dense.model.brush.brushSize = 3;
    EXPECT_TRUE(applyHistoryBrushStroke(dense.model, line({1, 5}, {9, 5}), ImageEditorBlendMode::normal));
    for (int row : {8, 11})
        EXPECT_EQ(dense.pixel(10, row), QColor(Qt::white)) << "row " << row << " lies inside a tip of 6 pixels";
    for (int row : {5, 15})
        EXPECT_EQ(dense.pixel(10, row), QColor(Qt::red)) << "row " << row;
}

TEST(HistoryBrush, TheEraserErasesToHistoryOnlyWhenTheBrushIsUsable)
{
    HistoryFixture f;
    // Alt or the brush setting is enough on its own to turn the eraser to the history.
    EXPECT_FALSE(eraserErasesToHistory(f.model, Qt::NoModifier));
    EXPECT_TRUE(eraserErasesToHistory(f.model, Qt::AltModifier));
    f.model.brush.eraserErasesToHistory = true;
    EXPECT_TRUE(eraserErasesToHistory(f.model, Qt::NoModifier));

    // The last argument picks the path: true paints the source back and is titled as a history
    // brush stroke, false clears the pixels. Each stroke adds one undo step.
    applyEraserStroke(f.model, line({2, 20}, {18, 20}), true);
    EXPECT_EQ(f.pixel(10, 20), QColor(Qt::white));
    EXPECT_EQ(f.model.document.get().history.back().title, text("imageEditor.history.historyBrush"));
    applyEraserStroke(f.model, line({2, 30}, {18, 30}), false);
    EXPECT_EQ(f.pixel(10, 30).alpha(), 0);
    EXPECT_EQ(f.model.undoStack.size(), 2u);

    // The setting is still on and Alt is held, yet quick mask mode overrules both.
    f.model.selectionSettings.isQuickMaskMode = true;
    EXPECT_FALSE(eraserErasesToHistory(f.model, Qt::AltModifier));
}

} // namespace
} // namespace nilt
