// The layers panel's refresh through a real editor window: which rows an
// edit redraws or lists again, what the dock repaints, and how many rows a
// list makes for the room it has and the layers around its view.

#include "LayersPanelWindowFixture.h"
#include "support/EditorWindowFixture.h"

#include "document/ImageEditorLayerLabelColor.h"
#include "document/ImageEditorLayerRecordShapes.h"
#include "editor/layers/ImageEditorLayerSelection.h"
#include "layers/ImageEditorLayerHierarchyCommands.h"
#include "layers/ImageEditorLayerRename.h"
#include "layers/ImageEditorLayerStackingOrder.h"
#include "layers/ImageEditorVisibleLayerMove.h"
#include "ui/icons/NiltSymbolIcons.h"
#include "ui/panels/layers/ImageEditorLayerRow.h"
#include "ui/panels/layers/ImageEditorLayerSmartFilterRows.h"
#include "workspace/ImageEditorTheme.h"

#include <QLabel>
#include <QLineEdit>

#include <QScrollBar>
#include <array>
#include <gtest/gtest.h>

namespace nilt {
namespace {

using test::LayerStack;
using test::settle;

using test::buildMixedStack;
using test::filled;
using test::LayersPanelWindowPanelFixture;

TEST(LayersPanelWindow, APublishRedrawsOnlyTheRowsWhoseLayerChanged)
{
    LayersPanelWindowPanelFixture f;
    for (const char* name : {"A", "B", "C"})
        f.stack.add(name);
    f.install({"A"});
    ImageEditorLayerRow* rowA = f.list().row(f.layer("A").id);
    ImageEditorLayerRow* rowB = f.list().row(f.layer("B").id);
    ASSERT_TRUE(rowA && rowB);
    const int drawnA = rowA->thumbnailRenderCount();
    const int drawnB = rowB->thumbnailRenderCount();

    f.stack["B"].opacity = 0.375;
    f.install({"A"});
    EXPECT_EQ(f.list().row(f.layer("A").id), rowA);
    EXPECT_EQ(f.list().row(f.layer("B").id), rowB);
    EXPECT_EQ(rowA->thumbnailRenderCount(), drawnA);
    EXPECT_EQ(rowB->thumbnailRenderCount(), drawnB); // the opacity changed, not the picture
    const QList<QLabel*> labels = rowB->findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(),
                            [](QLabel* label) { return label->text() == QStringLiteral("38%"); }));

    filled(f.stack["B"], Qt::green);
    f.install({"A"});
    EXPECT_GT(rowB->thumbnailRenderCount(), drawnB);
    EXPECT_EQ(rowA->thumbnailRenderCount(), drawnA);
}

// A drag's step that moves or scales a layer writes its frame alone, which
// no row shows: no row is set again, redrawn or repainted for it.
TEST(LayersPanelWindow, AFrameWrittenAloneRepaintsNoRow)
{
    LayersPanelWindowPanelFixture f;
    for (const char* name : {"A", "B"})
        f.stack.add(name);
    f.install({"A"});
    ImageEditorLayerRow* rowA = f.list().row(f.layer("A").id);
    ASSERT_TRUE(rowA);
    const int drawn = rowA->thumbnailRenderCount();
    const auto paintsOfRow = [&](const test::PaintRecorder& recorder) {
        return std::ranges::count_if(recorder.paints, [&](const test::PaintRecorder::Paint& paint) {
            return paint.widget == rowA || rowA->isAncestorOf(paint.widget);
        });
    };
    for (const QRectF frame : {QRectF(40, 30, 64, 64), QRectF(40, 30, 90, 75)}) {
        test::PaintRecorder recorder;
        f.stack["A"].frame = frame;
        f.install({"A"});
        EXPECT_EQ(f.list().row(f.layer("A").id), rowA);
        EXPECT_EQ(paintsOfRow(recorder), 0) << frame.width();
    }
    EXPECT_EQ(rowA->thumbnailRenderCount(), drawn);
}

// A turn's edit brings the window in step once, the list with it, and the
// panel works out its listed layers again only when what decides them
// changed: the stack's shape under a blank filter (not a rename, a selection
// or an undo of either), anything under a search.
TEST(LayersPanelWindow, AnEditRefreshesTheWindowOnceAndListsItsLayersOnlyWhenTheirShapeChanged)
{
    LayersPanelWindowPanelFixture f;
    for (const char* name : {"A", "B", "C"})
        f.stack.add(name);
    f.install({"A"});
    const QUuid b = f.layer("B").id;
    const auto search = [&](const char* text) {
        f.view().updateState(
            [text](ImageEditorViewState& state) { state.layerSearchQuery = QString::fromLatin1(text); });
    };
    struct Step {
        const char* what;
        std::function<void()> run;
        std::size_t listings;
        // The rename field takes the keys on a later turn, a state write of
        // its own.
        std::size_t refreshes = 1;
        // The name B's row shows after it, when it matters.
        const char* shownName = nullptr;
    };
    const Step steps[] = {
        {"select", [&] { selectLayer(f.model(), b, false, false); }, 0},
        {"rename", [&] { renameLayer(f.model(), b, QStringLiteral("Bee")); }, 0, 1, "Bee"},
        {"undo", [&] { f.model().undo(); }, 0, 1, "B"},
        {"redo", [&] { f.model().redo(); }, 0, 1, "Bee"},
        {"group", [&] { groupSelectedLayers(f.model()); }, 1},
        {"undo the group", [&] { f.model().undo(); }, 1},
        {"search", [&] { search("e"); }, 1},
        {"rename under a search", [&] { renameLayer(f.model(), b, QStringLiteral("Bex")); }, 1},
        {"begin a rename", [&] { f.view().beginInlineLayerRename(b); }, 0, 2},
    };
    for (const Step& step : steps) {
        const std::size_t refreshes = f.list().refreshCount();
        const std::size_t listings = f.list().listingCount();
        const std::int64_t walks = layerPanelListingsMade();
        const std::int64_t bases = stackingPlanBases();
        const std::int64_t shapesTaken = layerRecordShapesTaken();
        const std::int64_t shapeChecks = layerRecordShapeChecks();
        step.run();
        settle();
        EXPECT_EQ(f.list().refreshCount() - refreshes, step.refreshes) << step.what;
        EXPECT_EQ(f.list().listingCount() - listings, step.listings) << step.what;
        // The rows and the action bar's up and down share one walk of the
        // tree; the stacking plans start again at most as often (a rename
        // under a search lists again, but keeps the rows and the shape).
        EXPECT_EQ(layerPanelListingsMade() - walks, std::int64_t(step.listings)) << step.what;
        EXPECT_LE(stackingPlanBases() - bases, std::int64_t(step.listings)) << step.what;
        // Both ask one kept shape of the tree: a change of it is taken once,
        // and a state that keeps it is looked at once.
        EXPECT_LE(layerRecordShapesTaken() - shapesTaken, std::int64_t(step.listings)) << step.what;
        EXPECT_LE(layerRecordShapeChecks() - shapeChecks, 1) << step.what;
        if (step.shownName) {
            ASSERT_NE(f.list().row(b), nullptr) << step.what;
            const QList<QLabel*> labels = f.list().row(b)->findChildren<QLabel*>();
            EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](QLabel* label) {
                return label->text() == QString::fromLatin1(step.shownName);
            })) << step.what;
        }
    }
    EXPECT_EQ(f.rowNames(), QStringList({"Bex"}));
    EXPECT_EQ(f.selectedNames(), QStringList({"Bex"}));
    ASSERT_NE(f.list().row(b), nullptr);
    const auto* field = f.window->findChild<QLineEdit*>(QStringLiteral("image-editor-layer-inline-name-")
                                                        + ImageEditorLayerRowDropPolicy::layerIDText(b));
    ASSERT_NE(field, nullptr) << "the rename shows in the row kept";
    EXPECT_EQ(field->text(), QStringLiteral("Bex"));
}

// The action bar's up and down ask after every edit; at many layers they
// must cost what the selection costs, not a read of every listed id nor a
// numbering of every stack entry. The
// same round at two sizes reads the same number of ids, and the buttons
// still say what a step would do.
TEST(LayersPanelWindow, TheBarsUpAndDownReadNoListedIdsPerEditWhateverTheLayers)
{
    const auto idsReadPerEdit = [](int count) {
        LayersPanelWindowPanelFixture f;
        std::vector<QByteArray> names;
        for (int i = 0; i < count; ++i)
            names.push_back(QByteArray("L") + QByteArray::number(i));
        for (const QByteArray& name : names)
            f.stack.add(name.constData());
        const QByteArray& middle = names[std::size_t(count / 2)];
        f.install({QString::fromLatin1(middle)});
        const QUuid m = f.layer(middle.constData()).id;
        const QUuid top = f.layer(names.back().constData()).id;
        const QUuid bottom = f.layer("L0").id;
        const auto* up = f.window->findChild<QWidget*>(QStringLiteral("imageEditor.action.layerUp"));
        const auto* down = f.window->findChild<QWidget*>(QStringLiteral("imageEditor.action.layerDown"));
        EXPECT_TRUE(up && down);
        struct Step {
            const char* what;
            std::function<void()> run;
            bool upEnabled, downEnabled;
        };
        const Step steps[] = {
            {"select the top", [&] { selectLayer(f.model(), top, false, false); }, false, true},
            {"select the bottom", [&] { selectLayer(f.model(), bottom, false, false); }, true, false},
            {"select the middle", [&] { selectLayer(f.model(), m, false, false); }, true, true},
            {"rename", [&] { renameLayer(f.model(), m, QStringLiteral("Renamed")); }, true, true},
            {"undo", [&] { f.model().undo(); }, true, true},
            {"move to the top",
             [&] {
                 reorderLayers(
                     f.model(), {m},
                     ImageEditorLayerDropTarget{.layerID = top, .placement = ImageEditorLayerDropPlacement::above});
             },
             false, true},
            {"undo the move", [&] { f.model().undo(); }, true, true},
            {"group", [&] { groupSelectedLayers(f.model()); }, true, true},
            {"undo the group", [&] { f.model().undo(); }, true, true},
            {"delete", [&] { deleteSelectedLayers(f.model()); }, true, true},
            {"undo the delete", [&] { f.model().undo(); }, true, true},
        };
        std::vector<std::int64_t> read;
        std::vector<std::int64_t> numbered;
        for (const Step& step : steps) {
            const std::int64_t before = stackingRowIDsRead();
            const std::int64_t numberedBefore = ImageEditorLayerStackIndex::entriesNumbered();
            step.run();
            settle();
            read.push_back(stackingRowIDsRead() - before);
            numbered.push_back(ImageEditorLayerStackIndex::entriesNumbered() - numberedBefore);
            if (up && down) {
                EXPECT_EQ(up->isEnabled(), step.upEnabled) << step.what << " at " << count;
                EXPECT_EQ(down->isEnabled(), step.downEnabled) << step.what << " at " << count;
            }
        }
        // Nor does the index of the rows' places number the entries: the
        // displayed listing knows where each row's layer is.
        read.insert(read.end(), numbered.begin(), numbered.end());
        return read;
    };
    const std::vector<std::int64_t> few = idsReadPerEdit(20);
    EXPECT_EQ(idsReadPerEdit(400), few);
    EXPECT_EQ(few, std::vector<std::int64_t>(few.size(), 0));
}

// What the panel reads of the document after an edit is what the edit
// touched and the rows it has made: the tree's shape that the rows and the
// bar's up and down are kept by is taken again from the layers a structural
// edit moved or wrote, and the smart filter rows look up only the layers of
// the rows made; an edit that keeps the listing keeps the rows' places, and
// one that changes it measures the places of the rows it rewrote. The same
// round at two sizes, both past the rows a list makes, reads the same
// number of layers, record serials and rows.
TEST(LayersPanelWindow, AnEditReadsTheLayersItTouchedAndTheRowsMadeWhateverTheLayers)
{
    const auto layersReadPerEdit = [](int count) {
        LayersPanelWindowPanelFixture f;
        std::vector<QByteArray> names;
        for (int i = 0; i < count; ++i)
            names.push_back(QByteArray("L") + QByteArray::number(i));
        for (const QByteArray& name : names)
            f.stack.add(name.constData());
        const QByteArray& middle = names[std::size_t(count / 2)];
        f.install({QString::fromLatin1(middle)});
        const QUuid m = f.layer(middle.constData()).id;
        const QUuid above = f.layer(names[std::size_t(count / 2 + 1)].constData()).id;
        const std::function<void()> steps[] = {
            [&] { selectLayer(f.model(), above, false, false); },
            [&] { selectLayer(f.model(), m, false, false); },
            [&] { renameLayer(f.model(), m, QStringLiteral("Renamed")); },
            [&] {
                reorderLayers(
                    f.model(), {m},
                    ImageEditorLayerDropTarget{.layerID = above, .placement = ImageEditorLayerDropPlacement::above});
            },
            [&] { f.model().undo(); },
            [&] { groupSelectedLayers(f.model()); },
            [&] { f.model().undo(); },
            [&] { deleteSelectedLayers(f.model()); },
            [&] { f.model().undo(); },
        };
        std::vector<std::array<std::int64_t, 4>> read;
        for (std::size_t i = 0; i < std::size(steps); ++i) {
            const std::int64_t shapes = layerRecordShapeLayersRead();
            const std::int64_t serials = layerRecordShapeSerialsRead();
            const std::int64_t filterRows = layerSmartFilterRowsLayersRead();
            const std::size_t measured = f.list().measuredRowCount();
            steps[i]();
            settle();
            read.push_back({layerRecordShapeLayersRead() - shapes, layerRecordShapeSerialsRead() - serials,
                            layerSmartFilterRowsLayersRead() - filterRows,
                            std::int64_t(f.list().measuredRowCount() - measured)});
            // The selections and the rename keep the listing, and with it
            // the rows' places in the column.
            if (i < 3) {
                EXPECT_EQ(f.list().measuredRowCount(), measured) << "step " << i << " at " << count;
            }
        }
        return read;
    };
    const auto few = layersReadPerEdit(200);
    const auto many = layersReadPerEdit(800);
    for (std::size_t i = 0; i < few.size(); ++i) {
        EXPECT_EQ(many[i], few[i]) << "step " << i << ": layers, serials, filter rows' layers, rows measured";
    }
}

// The rows' places carried over a structural edit are those a measure of
// every row gives: scrolled to the bottom of the list, the last rows stand
// one row's height and spacing apart, the last where the listing puts it.
TEST(LayersPanelWindow, RowsStandWhereTheirPlaceInTheListingPutsThemAfterStructuralEdits)
{
    LayersPanelWindowPanelFixture f;
    constexpr int count = 300;
    for (int i = 0; i < count; ++i)
        f.stack.add((QByteArray("L") + QByteArray::number(i)).constData());
    f.install({QStringLiteral("L150")});
    const QUuid m = f.layer("L150").id;
    const QUuid bottom = f.layer("L0").id;
    const QUuid next = f.layer("L1").id;
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"group", [&] { groupSelectedLayers(f.model()); }},
        {"undo the group", [&] { f.model().undo(); }},
        {"delete", [&] { deleteSelectedLayers(f.model()); }},
        {"undo the delete", [&] { f.model().undo(); }},
        {"move to the bottom",
         [&] {
             reorderLayers(
                 f.model(), {m},
                 ImageEditorLayerDropTarget{.layerID = bottom, .placement = ImageEditorLayerDropPlacement::below});
         }},
    };
    for (const auto& [what, run] : steps) {
        const std::size_t measured = f.list().measuredRowCount();
        run();
        settle();
        EXPECT_LT(f.list().measuredRowCount() - measured, std::size_t(count)) << what;
        f.list().scrollToLayer(bottom);
        settle();
        const std::vector<QUuid>& shown = f.list().shownLayerIDs();
        const std::size_t last = shown.size() - 1;
        const ImageEditorLayerRow* lastRow = f.list().row(shown[last]);
        const ImageEditorLayerRow* aboveRow = f.list().row(shown[last - 1]);
        ASSERT_TRUE(lastRow && aboveRow) << what;
        const int pitch = lastRow->y() - aboveRow->y();
        EXPECT_EQ(lastRow->y(), int(last) * pitch) << what;
        EXPECT_TRUE(f.list().row(next)) << what;
    }
}

// An edit refreshes the whole window: the parts of the panel and the dock
// that it did not change (the tab strip, the search field, the section
// headers) are not painted again, and a tab switch still repaints the strip.
TEST(LayersPanelWindow, AnEditRepaintsNoneOfTheDocksUnchangedChrome)
{
    LayersPanelWindowPanelFixture f;
    for (const char* name : {"A", "B"})
        f.stack.add(name);
    f.install({"A"});
    const auto widget = [&](const char* name) {
        QWidget* found = f.window->findChild<QWidget*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    };
    QWidget* strip = widget("image-editor-layer-panel-tab-bar");
    QWidget* search = widget("image-editor-layer-search-field");
    QWidget* header = widget("image-editor-dock-section-Navigator");
    const auto paintsOf = [](const test::PaintRecorder& recorder, QWidget* painted) {
        return std::ranges::count(recorder.paints, painted, &test::PaintRecorder::Paint::widget);
    };
    {
        test::PaintRecorder recorder;
        filled(f.stack["B"], Qt::green);
        f.stack["A"].opacity = 0.5;
        f.install({"A"});
        EXPECT_EQ(paintsOf(recorder, strip), 0);
        EXPECT_EQ(paintsOf(recorder, search), 0);
        EXPECT_EQ(paintsOf(recorder, header), 0);
    }
    test::PaintRecorder recorder;
    QTest::mouseClick(f.panel()->tabButton(ImageEditorLayerPanelTab::paths), Qt::LeftButton);
    settle();
    EXPECT_GT(paintsOf(recorder, strip), 0);
    EXPECT_TRUE(qobject_cast<QAbstractButton*>(f.panel()->tabButton(ImageEditorLayerPanelTab::paths))->isChecked());
}

// A document of many layers: rows exist for the view and a little around it,
// each where its layer lies in the whole list, and are made again as the
// list scrolls; the symbols they draw are made once. A name being typed
// keeps its row while the list scrolls away.
// A list on screen makes rows for the room it has and a few around it,
// however short its dock, not as many as a tall panel would show.
// A row is made of the widgets it shows and no more, and none of them
// brings a style sheet of its own to parse and polish: the rename field is
// made only for a rename, and chips, swatches and texts take their colours
// without one. What they show stays: the label colour, the chip's tint.
TEST(LayersPanelWindow, ARowMakesOnlyTheWidgetsItShowsAndNoStyleSheets)
{
    LayersPanelWindowPanelFixture f;
    f.stack.add("Back");
    f.stack.add("Ink").labelColor = ImageEditorLayerLabelColor::red;
    f.stack.add("Clip").isClippingMask = true;
    f.stack.add("Member", "Folder");
    f.stack.group("Folder");
    f.install({"Clip"});
    for (const char* name : {"Back", "Ink", "Clip", "Member", "Folder"}) {
        ImageEditorLayerRow* row = f.list().row(f.layer(name).id);
        ASSERT_NE(row, nullptr) << name;
        const QList<QWidget*> parts = row->findChildren<QWidget*>();
        EXPECT_LE(parts.size(), 24) << name;
        EXPECT_TRUE(row->findChildren<QLineEdit*>().isEmpty()) << name;
        for (const QWidget* part : parts)
            EXPECT_TRUE(part->styleSheet().isEmpty()) << name << " " << part->metaObject()->className();
    }

    // A group's disclosure and the gap beside any other layer take one
    // width, so the bodies of one depth line up.
    const auto bodyX = [&](const char* name) {
        return f.part("image-editor-layer-content-", name)->mapTo(f.window.get(), QPoint()).x();
    };
    EXPECT_EQ(bodyX("Back"), bodyX("Folder"));
    EXPECT_EQ(bodyX("Member") - bodyX("Folder"), 14 + 6);

    const QImage ink = f.list().row(f.layer("Ink").id)->grab().toImage();
    const QImage back = f.list().row(f.layer("Back").id)->grab().toImage();
    const QColor red = ImageEditorTheme::qColor(color(ImageEditorLayerLabelColor::red));
    const auto hasColor = [](const QImage& image, const QColor& wanted) {
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor seen = image.pixelColor(x, y);
                if (std::abs(seen.red() - wanted.red()) + std::abs(seen.green() - wanted.green())
                        + std::abs(seen.blue() - wanted.blue())
                    < 12)
                    return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(hasColor(ink, red)) << "the label colour's swatch";
    EXPECT_FALSE(hasColor(back, red));
    // The opacity writes in the secondary text colour, no brighter.
    QLabel* opacity = nullptr;
    for (QLabel* label : f.list().row(f.layer("Back").id)->findChildren<QLabel*>()) {
        if (label->text() == QStringLiteral("100%"))
            opacity = label;
    }
    ASSERT_NE(opacity, nullptr);
    ASSERT_TRUE(opacity->isVisible());
    const QImage percent = opacity->grab().toImage();
    int brightest = 0;
    for (int y = 0; y < percent.height(); ++y) {
        for (int x = 0; x < percent.width(); ++x)
            brightest = std::max(brightest, qGray(percent.pixel(x, y)));
    }
    const int secondary = qGray(ImageEditorTheme::qColor(ImageEditorTheme::secondaryText()).rgb());
    EXPECT_GT(brightest, secondary - 40) << "the text is drawn";
    EXPECT_LE(brightest, secondary + 4);

    f.view().beginInlineLayerRename(f.layer("Back").id);
    ASSERT_TRUE(test::waitUntil([&] {
        const QLineEdit* field = f.list().row(f.layer("Back").id)->findChild<QLineEdit*>();
        return field && field->isVisible() && field->hasFocus();
    }));
}

// However much else a row holds (a mask, effects, a clip, a group's depth),
// it shows its opacity as the others do, in the window's narrowest dock.
TEST(LayersPanelWindow, EveryRowShowsItsOpacity)
{
    LayersPanelWindowPanelFixture f;
    f.window->resize(1160, 739);
    f.stack.add("Plain");
    ImageEditorLayer& masked = f.stack.add("Photo with a long name");
    masked.setMask(PlatformImage(QSizeF(8, 8), QImage(8, 8, QImage::Format_Grayscale8)));
    masked.style.edit().shadowEnabled = true;
    f.stack.add("Clipped title").isClippingMask = true;
    ImageEditorLayer& deep = f.stack.add("Member", "Folder");
    deep.style.edit().strokeEnabled = true;
    f.stack.group("Folder");
    f.install({"Plain"});
    test::settle();
    for (const char* name : {"Plain", "Photo with a long name", "Clipped title", "Member", "Folder"}) {
        ImageEditorLayerRow* row = f.list().row(f.layer(name).id);
        ASSERT_NE(row, nullptr) << name;
        bool shows = false;
        for (QLabel* label : row->findChildren<QLabel*>())
            shows = shows || (label->text() == QStringLiteral("100%") && label->isVisible());
        EXPECT_TRUE(shows) << name;
    }
}

TEST(LayersPanelWindow, AShortListMakesRowsForTheRoomItHas)
{
    LayersPanelWindowPanelFixture f;
    for (int i = 0; i < 300; ++i)
        f.stack.add((QByteArray("S") + QByteArray::number(i)).constData());
    f.install({"S0"});
    ImageEditorLayerList& list = f.list();
    ASSERT_TRUE(list.isVisible());
    const auto rowOf = [&](std::size_t index) { return list.row(list.shownLayerIDs()[index]); };
    ASSERT_TRUE(rowOf(0) && rowOf(1));
    const int pitch = rowOf(1)->y() - rowOf(0)->y();
    ASSERT_GT(pitch, 0);
    const auto shown = std::size_t(list.viewport()->height() / pitch + 2);
    ASSERT_LT(shown * pitch, std::size_t(400)) << "a short dock";
    // The rows in view and half as many again on either side, three at least.
    EXPECT_LE(list.madeRowCount(), shown + 2 * std::max<std::size_t>(3, shown / 2));
    for (std::size_t i = 0; i + 2 < shown; ++i)
        EXPECT_NE(rowOf(i), nullptr) << i;
}

// A document shown anew makes the rows in view on the turn it comes in and
// those around the view after the next, which paints the window: no turn
// makes twice the rows that show, and the painting one makes none. That
// holds too when the list is placed again within the turn, as the column
// takes its new height and the list's width changes with the dock's scroll
// bar.
TEST(LayersPanelWindow, ADocumentShownAnewMakesTheRowsInViewFirst)
{
    struct Case {
        const char* name;
        int layersBefore;
        bool resizedInTheTurn;
    };
    for (const Case& c : {Case{"from many layers", 300, false}, Case{"from one layer", 1, false},
                          Case{"resized in the turn", 300, true}, Case{"from one layer, resized", 1, true}}) {
        SCOPED_TRACE(c.name);
        LayersPanelWindowPanelFixture f;
        for (int i = 0; i < c.layersBefore; ++i)
            f.stack.add((QByteArray("N") + QByteArray::number(i)).constData());
        f.install();
        ImageEditorLayerList& list = f.list();
        const auto rowOf = [&](std::size_t index) { return list.row(list.shownLayerIDs()[index]); };

        // Another document of 300 layers: none of its rows is made yet.
        LayerStack other;
        for (int i = 0; i < 300; ++i)
            other.add((QByteArray("M") + QByteArray::number(i)).constData());
        ImageEditorDocument document = f.model().document.get();
        document.layers = other.layers;
        f.model().document = std::move(document);
        // The turn that refreshes the panel.
        QCoreApplication::sendPostedEvents();
        ASSERT_EQ(list.shownLayerIDs().size(), 300u);
        ASSERT_TRUE(rowOf(0) && rowOf(1));
        const int pitch = rowOf(1)->y() - rowOf(0)->y();
        ASSERT_GT(pitch, 0);
        const auto inView = std::size_t(list.viewport()->height() / pitch + 2);
        EXPECT_LE(list.madeRowCount(), inView);
        const std::size_t first = list.madeRowCount();
        if (c.resizedInTheTurn) {
            // A shown list takes its resize at once, within the turn.
            list.resize(list.width() - 8, list.height());
            EXPECT_EQ(list.madeRowCount(), first) << "placed again: the rows around the view still wait";
        }
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(list.madeRowCount(), first) << "the turn that paints the rows in view";
        settle();
        EXPECT_GT(list.madeRowCount(), first) << "the rows around the view follow";
        EXPECT_NE(rowOf(first), nullptr);
    }
}

TEST(LayersPanelWindow, ManyLayersMakeRowsOnlyAroundTheView)
{
    LayersPanelWindowPanelFixture f;
    constexpr int count = 1500;
    std::vector<QByteArray> names;
    for (int i = 0; i < count; ++i)
        names.push_back(QByteArray("L") + QByteArray::number(i));
    for (const QByteArray& name : names)
        f.stack.add(name.constData());
    f.install({"L0"});
    ImageEditorLayerList& list = f.list();
    ASSERT_EQ(list.shownLayerIDs().size(), std::size_t(count));
    const auto rowOf = [&](int index) { return list.row(list.shownLayerIDs()[std::size_t(index)]); };
    ASSERT_TRUE(rowOf(0) && rowOf(1));
    const int pitch = rowOf(1)->y() - rowOf(0)->y();
    ASSERT_GT(pitch, 0);
    const int shown = list.viewport()->height() / pitch + 2;
    const auto checkWindow = [&](const char* where) {
        EXPECT_LE(list.madeRowCount(), std::size_t(3 * shown + 6)) << where;
        // Every row in view is made, shown, and lies where its place says.
        const int top = list.verticalScrollBar()->value();
        for (int i = std::max(0, top / pitch - 1); i < std::min(count, (top + list.viewport()->height()) / pitch + 1);
             ++i) {
            ImageEditorLayerRow* row = rowOf(i);
            ASSERT_NE(row, nullptr) << where << " row " << i;
            EXPECT_TRUE(row->isVisible()) << where << " row " << i;
            EXPECT_EQ(row->y(), i * pitch) << where << " row " << i;
            // A reused row answers to its new layer only.
            const QUuid& id = list.shownLayerIDs()[std::size_t(i)];
            const QWidget* frame = row->findChild<QWidget*>(QStringLiteral("image-editor-layer-row-")
                                                            + ImageEditorLayerRowDropPolicy::layerIDText(id));
            ASSERT_NE(frame, nullptr) << where << " row " << i;
            EXPECT_EQ(frame->accessibleName(), LayerStack::names(f.layers(), {id}).value(0)) << where << " row " << i;
        }
    };
    checkWindow("top");
    // The column is as tall as all the rows would be.
    EXPECT_GE(list.widget()->height(), count * pitch - pitch);

    const int shapes = niltSymbolShapesLoaded();
    const std::size_t madeAtTop = list.madeRowCount();
    const std::size_t builtAtTop = list.builtRowCount();
    const QUuid topID = list.shownLayerIDs().front();
    list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum() / 2);
    settle();
    EXPECT_EQ(rowOf(0), nullptr) << "rows far from the view go";
    EXPECT_EQ(f.window->findChild<QWidget*>(QStringLiteral("image-editor-layer-row-")
                                            + ImageEditorLayerRowDropPolicy::layerIDText(topID)),
              nullptr);
    checkWindow("middle");
    // A jump takes the rows it left for those it shows, and builds only
    // those its wider window asks for beyond them.
    EXPECT_LE(list.builtRowCount() - builtAtTop, list.madeRowCount() - std::min(list.madeRowCount(), madeAtTop));
    const std::size_t built = list.builtRowCount();
    list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum());
    settle();
    checkWindow("bottom");
    EXPECT_EQ(list.builtRowCount(), built);
    ASSERT_NE(rowOf(count - 1), nullptr);
    EXPECT_EQ(niltSymbolShapesLoaded(), shapes) << "rows made while scrolling draw the shapes already made";

    // A click on a row far down selects it. A rename begun while the list
    // shows its top (from a menu or a key) brings the row into view, and
    // the field keeps its row and the keys while the list scrolls away.
    f.clickRow("L0");
    EXPECT_EQ(f.selectedNames(), QStringList({"L0"}));
    list.verticalScrollBar()->setValue(0);
    settle();
    const QUuid bottomID = f.layer("L0").id;
    ASSERT_EQ(list.row(bottomID), nullptr);
    f.view().beginInlineLayerRename(bottomID);
    QLineEdit* field = nullptr;
    ASSERT_TRUE(test::waitUntil([&] {
        field = f.window->findChild<QLineEdit*>(QStringLiteral("image-editor-layer-inline-name-")
                                                + ImageEditorLayerRowDropPolicy::layerIDText(bottomID));
        return field && field->isVisible() && field->hasFocus();
    }));
    EXPECT_GT(list.verticalScrollBar()->value(), 0) << "scrolled to the row";
    list.verticalScrollBar()->setValue(0);
    settle();
    ASSERT_NE(list.row(bottomID), nullptr);
    EXPECT_TRUE(list.row(bottomID)->isAncestorOf(field));
    EXPECT_TRUE(field->hasFocus());
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("Floor"));
    QTest::keyClick(field, Qt::Key_Return);
    settle();
    EXPECT_EQ(f.layers().front().name, QStringLiteral("Floor"));
}

} // namespace
} // namespace nilt
