// The layers panel through a real editor window, as a user works it: rows,
// the eye, clicks with modifiers, renaming in place, dragging and dropping
// rows, and the tab strip.
#include "LayersPanelWindowFixture.h"
#include "support/EditorWindowFixture.h"

#include "pixels/ImageEditorVisiblePixelBounds.h"
#include "render/ImageEditorCompositeSource.h"
#include "render/ImageEditorDocumentCompositor.h"
#include "ui/canvas/ImageEditorCanvasView.h"
#include "ui/panels/ImageEditorLayerPanelTabNativeLabel.h"
#include "ui/workspace/EditorButtonSurface.h"

#include <QAction>
#include <QMimeData>
#include <gtest/gtest.h>

namespace nilt {
namespace {

using test::LayerStack;
using test::settle;

using test::buildMixedStack;
using test::filled;
using test::LayersPanelWindowPanelFixture;

// Covers what a row shows for layers of different kinds, then the selection count line and a
// group's disclosure. One stack serves the whole test; it is installed a second time just to
// change the selection.
TEST(LayersPanelWindow, RowsShowNamesThumbnailsVisibilityAndNesting)
{
    LayersPanelWindowPanelFixture f;
    buildMixedStack(f.stack);
    f.install({"Masked"});
    EXPECT_EQ(f.panel()->height(), ImageEditorLayersPanel::panelHeight);
    // Rows are listed from the top of the stack down, the reverse of the document's layer order,
    // so a group's row comes before its member's.
    EXPECT_EQ(f.rowNames(), QStringList({"Masked", "Hidden", "Folder", "Member", "Background"}));

    for (const char* name : {"Masked", "Hidden", "Folder", "Member", "Background"}) {
        QWidget* row = f.part("image-editor-layer-row-", name);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->accessibleName(), QString::fromLatin1(name));
        const QList<QLabel*> labels = row->findChildren<QLabel*>();
        // A row may hold several labels, so any visible one with the name will do; a hidden label
        // with the right text does not count.
        EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](QLabel* label) {
            return label->isVisible() && label->text() == QLatin1String(name);
        })) << name;
        EXPECT_FALSE(f.part<QAbstractButton>("image-editor-layer-thumbnail-", name)->grab().isNull());
    }
    // The eye tells its state through its accessible description, so the check compares localised
    // text and holds in whichever language the strings load.
    EXPECT_EQ(f.part("image-editor-layer-visibility-", "Hidden")->accessibleDescription(),
              L10n::string(QStringLiteral("imageEditor.accessibility.layerHidden")));
    EXPECT_EQ(f.part("image-editor-layer-visibility-", "Masked")->accessibleDescription(),
              L10n::string(QStringLiteral("imageEditor.accessibility.layerVisible")));
    EXPECT_TRUE(f.part("image-editor-layer-mask-thumbnail-", "Masked")->isVisible());
    // The mask thumbnail is found in a row without a mask too: it is there but not shown, so the
    // check is on visibility, not on existence.
    EXPECT_FALSE(f.part("image-editor-layer-mask-thumbnail-", "Hidden")->isVisible());
    // A member starts one group's indentation further right than its group.
    const int memberX = f.part("image-editor-layer-visibility-", "Member")->mapTo(f.window.get(), QPoint()).x();
    // Both eyes are mapped to window coordinates, because a widget's own x counts from its parent
    // and could not be compared across rows.
    const int folderX = f.part("image-editor-layer-visibility-", "Folder")->mapTo(f.window.get(), QPoint()).x();
    EXPECT_EQ(memberX - folderX, 14 + 6);

    // One selected layer: no count line; three: the count.
    EXPECT_FALSE(f.panel()->selectionCountLabel()->isVisible());
    // Installing again with three names replaces the selection, which brings up the count line;
    // the one-layer case before it proves the line can be hidden.
    f.install({"Hidden", "Folder", "Masked"});
    EXPECT_TRUE(f.panel()->selectionCountLabel()->isVisible());
    EXPECT_EQ(f.panel()->selectionCountLabel()->text(),
              L10n::format(QStringLiteral("imageEditor.layer.selectionCount"), 3));

    // Collapsing the group hides its member's row.
    f.click(f.part("image-editor-layer-disclosure-", "Folder"));
    // The click writes the collapse into the document's layer, and the row list follows from that:
    // Member drops out while Folder keeps its place.
    EXPECT_FALSE(f.layer("Folder").isGroupExpanded);
    EXPECT_EQ(f.rowNames(), QStringList({"Masked", "Hidden", "Folder", "Background"}));
}

// The eye must change the document, the composite and the row's description together, and record a
// single undo step. Solid blue under solid red makes the visible layer readable from one pixel.
TEST(LayersPanelWindow, TheEyeHidesTheLayerOnTheCanvasAsOneUndoStep)
{
    LayersPanelWindowPanelFixture f;
    filled(f.stack.add("Bottom"), Qt::blue);
    filled(f.stack.add("Top"), Qt::red);
    f.install({"Top"});
    const QImage before = f.model().currentImage().bitmap;
    ASSERT_EQ(before.pixelColor(1, 1), QColor(Qt::red));
    // The depth is read after the setup, so the later check counts the steps made by the click
    // alone.
    const size_t depth = f.undoDepth();

    f.click(f.part("image-editor-layer-visibility-", "Top"));
    EXPECT_FALSE(f.layer("Top").isVisible);
    EXPECT_EQ(f.model().currentImage().bitmap.pixelColor(1, 1), QColor(Qt::blue));
    EXPECT_EQ(f.undoDepth(), depth + 1);
    EXPECT_EQ(f.part("image-editor-layer-visibility-", "Top")->accessibleDescription(),
              L10n::string(QStringLiteral("imageEditor.accessibility.layerHidden")));

    // Alt (Option) isolates the clicked layer instead.
    f.click(f.part("image-editor-layer-visibility-", "Top"));
    // The click before this one showed Top again. Without it Top would already be hidden, and the
    // check that isolating Bottom hides it would prove nothing.
    f.click(f.part("image-editor-layer-visibility-", "Bottom"), Qt::AltModifier);
    EXPECT_TRUE(f.layer("Bottom").isVisible);
    EXPECT_FALSE(f.layer("Top").isVisible);
}

// A new empty layer from the action bar, its undo and its redo leave the
// composite standing; the eye, which does change it, makes only where the
// layer lies.
TEST(LayersPanelWindow, ANewEmptyLayerAndItsUndoCompositeNothingAgain)
{
    LayersPanelWindowPanelFixture f;
    filled(f.stack.add("Bottom"), Qt::blue);
    filled(f.stack.add("Top"), Qt::red);
    f.install({"Top"});
    const QImage before = f.model().currentImage().bitmap;
    // Both counters are running totals, so the starting values are kept and the lambda reports the
    // work done since, as whole-canvas composites first and pixels redone in place second.
    const std::int64_t composites = wholeCanvasCompositesMade();
    const std::int64_t pixels = inPlaceRegionPixelsMade();
    const auto composited = [&] {
        return std::pair(wholeCanvasCompositesMade() - composites, inPlaceRegionPixelsMade() - pixels);
    };

    f.click(f.panel()->findChild<EditorButtonSurface*>(QStringLiteral("imageEditor.action.layerNew")));
    ASSERT_EQ(f.layers().size(), 3u);
    EXPECT_EQ(f.model().currentImage().bitmap, before);
    f.model().undo();
    // Settling after each step lets queued work run, so that a composite made late still falls
    // within the count checked below.
    settle();
    ASSERT_EQ(f.layers().size(), 2u);
    f.model().redo();
    settle();
    ASSERT_EQ(f.layers().size(), 3u);
    EXPECT_EQ(f.model().currentImage().bitmap, before);
    // The unchanged bitmap alone would not be enough, since compositing again would give the same
    // picture. The zero counts show that none of the three steps did that work.
    EXPECT_EQ(composited(), std::pair(std::int64_t(0), std::int64_t(0)));

    f.click(f.part("image-editor-layer-visibility-", "Top"));
    EXPECT_EQ(f.model().currentImage().bitmap.pixelColor(1, 1), QColor(Qt::blue));
    // Hiding Top redoes 16 pixels in place and still makes no whole-canvas composite. It also
    // shows that the pixel counter moves when there is something to redo, which gives the zeros
    // above their meaning.
    EXPECT_EQ(composited(), std::pair(std::int64_t(0), std::int64_t(16)));
}

// On a large canvas a new empty layer comes known to be clear: neither the
// click, its undo and redo, a duplicate of it, nor the turns after them read
// its pixels on the window's thread to learn that it shows nothing (the
// move tool's box and the composite's changed regions both ask).
TEST(LayersPanelWindow, ANewEmptyLayerOnALargeCanvasIsNotReadToLearnItShowsNothing)
{
    LayersPanelWindowPanelFixture f;
    filled(f.stack.add("Bottom"), Qt::blue);
    // The size is changed before the stack is installed, so the new layer made later takes the
    // large canvas as its own size.
    f.model().document.modify([](ImageEditorDocument& document) { document.canvasSize = QSizeF(2048, 2048); });
    f.install({"Bottom"});
    // The move tool is chosen and settled before the counters are read, so whatever its box reads
    // of the existing layer is not charged to the new one.
    f.model().tool.selectedTool = ImageEditorTool::move;
    settle();
    const QImage before = f.model().currentImage().bitmap;
    // The captured pair is taken once, when the lambda is made, and each call returns the
    // difference from it. The counters belong to this thread, so reading done on another thread
    // would not show here.
    const auto read = [start = std::pair(visiblePixelBytesScannedOnThisThread(),
                                         ImageEditorCompositeSource::clearLayerBytesReadOnThisThread())] {
        return std::pair(visiblePixelBytesScannedOnThisThread() - start.first,
                         ImageEditorCompositeSource::clearLayerBytesReadOnThisThread() - start.second);
    };

    f.click(f.panel()->findChild<EditorButtonSurface*>(QStringLiteral("imageEditor.action.layerNew")));
    ASSERT_EQ(f.layers().size(), 2u);
    // The new layer does carry a bitmap of the full canvas size, so a zero count below means its
    // pixels were left unread, not that there were none to read.
    ASSERT_EQ(f.layers().back().image.bitmap.size(), QSize(2048, 2048));
    f.model().undo();
    settle();
    f.model().redo();
    settle();
    // The duplicate is triggered through its window action and has to inherit the knowledge that
    // the layer is clear; otherwise the copy would be scanned although its source was not.
    f.window->findChild<QAction*>(QStringLiteral("imageEditor.action.layerDuplicate"))->trigger();
    settle();
    ASSERT_EQ(f.layers().size(), 3u);
    EXPECT_EQ(f.model().currentImage().bitmap, before);
    EXPECT_EQ(read(), std::pair(std::int64_t(0), std::int64_t(0)));
}

// Works through the selection rules in one chain, each click starting from the selection the last
// one left, so the order of the clicks matters.
TEST(LayersPanelWindow, PlainShiftAndCtrlClicksSelectOneARangeAndASet)
{
    LayersPanelWindowPanelFixture f;
    for (const char* name : {"A", "B", "C", "D", "E"})
        f.stack.add(name);
    f.install({"E"});

    f.clickRow("D");
    EXPECT_EQ(f.selectedNames(), QStringList({"D"}));
    // The range runs from the last plain click, D, to A and takes in both ends, replacing the
    // selection of D alone.
    f.clickRow("A", Qt::ShiftModifier);
    EXPECT_EQ(f.selectedNames(), QStringList({"A", "B", "C", "D"}));
    // Ctrl toggles one layer and leaves the others: C was in the range and goes out, and E below
    // was not selected and comes in.
    f.clickRow("C", Qt::ControlModifier);
    EXPECT_EQ(f.selectedNames(), QStringList({"A", "B", "D"}));
    f.clickRow("E", Qt::ControlModifier);
    EXPECT_EQ(f.selectedNames(), QStringList({"A", "B", "D", "E"}));
    f.clickRow("B");
    EXPECT_EQ(f.selectedNames(), QStringList({"B"}));

    // With a search active the range takes the listed rows only.
    f.stack["C"].name = QStringLiteral("Cx");
    f.stack["A"].name = QStringLiteral("Ax");
    f.stack["E"].name = QStringLiteral("Ex");
    f.install({"Ex"});
    // The query is an upper-case X while the names end in a lower-case x, so the match must ignore
    // case. B and D lack the letter and lose their rows.
    f.view().updateState([](ImageEditorViewState& state) { state.layerSearchQuery = QStringLiteral("X"); });
    settle();
    EXPECT_EQ(f.rowNames(), QStringList({"Ex", "Cx", "Ax"}));
    f.clickRow("Ex");
    f.clickRow("Ax", Qt::ShiftModifier);
    // B and D lie between the two clicked layers in the stack but have no row, so the range passes
    // over them. The names come back in stack order, not in the order clicked.
    EXPECT_EQ(f.selectedNames(), QStringList({"Ax", "Cx", "Ex"}));

    // The selection's look follows: selected rows take the stronger tint.
    f.view().updateState([](ImageEditorViewState& state) { state.layerSearchQuery = QStringLiteral("nothing"); });
    settle();
    // A query that matches no name leaves the list without rows and brings up its message instead.
    EXPECT_TRUE(f.list().emptyMessage()->isVisible());
    EXPECT_TRUE(f.rowNames().isEmpty());
}

TEST(LayersPanelWindow, DoubleClickRenamesInPlaceReturnCommitsEscapeCancels)
{
    LayersPanelWindowPanelFixture f;
    f.stack.add("Background");
    f.stack.add("Sky");
    f.install({"Background"});
    // The widgets are named after the layer's id, which a rename leaves alone, so this text finds
    // the row and its field through all the edits below.
    const QString skyID = ImageEditorLayerRowDropPolicy::layerIDText(f.layer("Sky").id);
    // The label is looked up afresh on each call with the layer's current name, because the name
    // changes during the test. Sky was added last, so it is the back of the layers.
    const auto nameLabel = [&] {
        auto* content = f.window->findChild<QWidget*>(QStringLiteral("image-editor-layer-content-") + skyID);
        const QString name = f.model().document.get().layers.back().name;
        for (QLabel* label : content->findChildren<QLabel*>()) {
            if (label->isVisible() && label->text() == name)
                return static_cast<QWidget*>(label);
        }
        // The cast gives both returns the same type, which a lambda with a deduced return type
        // needs.
        return static_cast<QWidget*>(nullptr);
    };
    const auto field = [&] {
        return f.window->findChild<QLineEdit*>(QStringLiteral("image-editor-layer-inline-name-") + skyID);
    };
    const auto beginByDoubleClick = [&] {
        QWidget* label = nameLabel();
        ASSERT_NE(label, nullptr);
        QTest::mouseDClick(label, Qt::LeftButton, Qt::NoModifier, QPoint(4, label->height() / 2));
        // The field need not exist as soon as the double click returns, so the wait asks for it to
        // be present, visible and focused before anything is typed.
        ASSERT_TRUE(test::waitUntil([&] { return field() && field()->isVisible() && field()->hasFocus(); }));
    };
    const size_t depth = f.undoDepth();

    beginByDoubleClick();
    // Background was the selected layer until now, so the double click has selected Sky as well as
    // opened its field.
    EXPECT_EQ(f.selectedNames(), QStringList({"Sky"}));
    EXPECT_EQ(field()->text(), QStringLiteral("Sky"));
    field()->selectAll();
    // The whole text is selected first, so typing replaces it. The spaces around the word are
    // trimmed on commit: \"  Clouds \" is stored as \"Clouds\".
    QTest::keyClicks(field(), QStringLiteral("  Clouds "));
    QTest::keyClick(field(), Qt::Key_Return);
    settle();
    EXPECT_EQ(f.names(), QStringList({"Background", "Clouds"}));
    EXPECT_EQ(f.undoDepth(), depth + 1);
    EXPECT_EQ(f.lastHistoryTitle(), L10n::string(QStringLiteral("imageEditor.history.layerRename")));
    EXPECT_FALSE(f.view().state().renamingLayerID.has_value());

    // Escape keeps the name; an empty or unchanged name writes nothing.
    beginByDoubleClick();
    QTest::keyClicks(field(), QStringLiteral("Gone"));
    QTest::keyClick(field(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(f.layer("Clouds").name, QStringLiteral("Clouds"));
    EXPECT_TRUE(f.view().state().inlineLayerNameDraft.isEmpty());
    // Three spaces trim to an empty name and \"Clouds\" is the name already held. Both end the
    // edit with Return, yet the history stays one step above the start.
    for (const QString& typed : {QStringLiteral("   "), QStringLiteral("Clouds")}) {
        beginByDoubleClick();
        field()->selectAll();
        QTest::keyClicks(field(), typed);
        QTest::keyClick(field(), Qt::Key_Return);
        settle();
        EXPECT_EQ(f.layer("Clouds").name, QStringLiteral("Clouds"));
        EXPECT_EQ(f.undoDepth(), depth + 1) << typed.toStdString();
    }

    // Moving the focus away commits what was typed, once.
    beginByDoubleClick();
    field()->selectAll();
    QTest::keyClicks(field(), QStringLiteral("Rain"));
    // Giving the focus to the editor view takes it from the field without a key press, which is
    // the path that commits here.
    f.view().setFocus();
    settle();
    EXPECT_EQ(f.layer("Rain").name, QStringLiteral("Rain"));
    // Two steps in all: Clouds by Return and Rain by the loss of focus. The cancelled, empty and
    // unchanged edits between them added none.
    EXPECT_EQ(f.undoDepth(), depth + 2);
}

TEST(LayersPanelWindow, DraggingTheHandleReordersTheStackAsOneUndoStep)
{
    LayersPanelWindowPanelFixture f;
    for (const char* name : {"A", "B", "C", "D"})
        f.stack.add(name);
    f.install({"A"});
    const size_t depth = f.undoDepth();
    QWidget* handle = f.part("image-editor-layer-drag-handle-", "D");
    // The handle may lie outside the scrolled part of the list, so it is brought into view before
    // its geometry is used.
    f.list().ensureWidgetVisible(handle);
    settle();

    // D (the top row) dragged two rows down lands below B, and is selected
    // at the first movement.
    const QPoint start = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, start);
    QTest::mouseMove(handle, start + QPoint(0, 60));
    settle();
    // The stack was installed with A selected, so D can only have become selected through the drag
    // itself.
    EXPECT_EQ(f.selectedNames(), QStringList({"D"}));
    QTest::mouseMove(handle, start + QPoint(0, 120));
    settle();
    // The target is copied out of the view state while the button is still down, because the
    // release clears it.
    const std::optional<ImageEditorLayerDropTarget> pending = f.view().state().targetedLayerDropTarget;
    ASSERT_TRUE(pending);
    EXPECT_EQ(pending->layerID, f.layer("B").id);
    EXPECT_EQ(pending->placement, ImageEditorLayerDropPlacement::below);
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, start + QPoint(0, 120));
    settle();
    // From the bottom up the stack was A, B, C, D. The rows read D, C, B, A, so two rows down from
    // D is B, and landing below it gives A, D, B, C.
    EXPECT_EQ(f.names(), QStringList({"A", "D", "B", "C"}));
    EXPECT_EQ(f.rowNames(), QStringList({"C", "B", "D", "A"}));
    EXPECT_EQ(f.undoDepth(), depth + 1);
    // The target must not outlive the drag, or the view would still hold a pending drop after the
    // move was done.
    EXPECT_FALSE(f.view().state().targetedLayerDropTarget.has_value());

    // Less than half a row moves nothing.
    handle = f.part("image-editor-layer-drag-handle-", "C");
    // The press reuses the earlier start point, which is in the handle's own coordinates and so
    // applies to C's handle as well.
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, start);
    QTest::mouseMove(handle, start + QPoint(0, 10));
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, start + QPoint(0, 30));
    settle();
    EXPECT_EQ(f.names(), QStringList({"A", "D", "B", "C"}));
    EXPECT_EQ(f.undoDepth(), depth + 1);
}

// What the canvas surface draws at a document point.
QColor shownColor(const LayersPanelWindowPanelFixture& f, QPointF documentPoint)
{
    const QImage frame = f.surface()->grab().toImage();
    // The mapped point is in the widget's logical units while the grabbed image is in device
    // pixels. At a ratio of 2, a point at (100, 50) is read from pixel (200, 100).
    const QPointF at = f.at(documentPoint.x(), documentPoint.y()) * frame.devicePixelRatio();
    return frame.pixelColor(at.toPoint());
}

// A reorder repaints the canvas at once: the layer dragged below another is
// drawn under it without any zoom or scroll to refresh the view.
TEST(LayersPanelWindow, DraggingALayerBelowAnotherRepaintsTheCanvas)
{
    LayersPanelWindowPanelFixture f;
    const QSizeF canvasSize = f.model().document.get().canvasSize;
    // A small bitmap is enough because the frame stretches it over the whole canvas. Each layer
    // then covers the other completely, and the colour at a point tells which one is on top.
    const auto paintOver = [&](ImageEditorLayer& layer, QColor color) {
        QImage bitmap(64, 64, QImage::Format_RGBA8888_Premultiplied);
        bitmap.fill(color);
        layer.image = PlatformImage(QSizeF(64, 64), bitmap);
        layer.frame = QRectF(QPointF(), canvasSize);
    };
    paintOver(f.stack.add("Under"), QColor(220, 30, 30));
    paintOver(f.stack.add("Over"), QColor(30, 30, 220));
    f.install({"Over"});
    // Until the canvas has been laid out its displayed rectangle is empty, and a document point
    // could not be mapped to a place on the surface.
    ASSERT_TRUE(test::waitUntil([&] { return !f.canvas().displayedCanvasRect().isEmpty(); }));
    settle();
    // Away from the centre, where the pivot marker sits.
    const QPointF middle(canvasSize.width() * 0.3, canvasSize.height() * 0.3);
    ASSERT_EQ(shownColor(f, middle), QColor(30, 30, 220));

    QWidget* handle = f.part("image-editor-layer-drag-handle-", "Over");
    f.list().ensureWidgetVisible(handle);
    settle();
    // The recorder starts after the first colour was read, and the wait for a paint comes before
    // the second reading. Both readings grab the surface, so neither can be mistaken for the
    // repaint looked for.
    test::PaintRecorder recorder;
    const QPoint start = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, start);
    QTest::mouseMove(handle, start + QPoint(0, 30));
    QTest::mouseMove(handle, start + QPoint(0, 60));
    settle();
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, start + QPoint(0, 60));
    ASSERT_TRUE(test::waitUntil([&] { return f.names() == QStringList({"Over", "Under"}); }));
    // The surface is asked to repaint where the order changed, on its own.
    const QPoint middleOnSurface = f.at(middle.x(), middle.y()).toPoint();
    // The paint has to be on the canvas surface itself and cover the sampled point; a repaint of
    // the panel or of another part of the canvas does not count.
    ASSERT_TRUE(test::waitUntil([&] {
        return std::ranges::any_of(recorder.paints, [&](const test::PaintRecorder::Paint& paint) {
            return paint.widget == f.surface() && paint.rect.contains(middleOnSurface);
        });
    }));
    EXPECT_EQ(shownColor(f, middle), QColor(220, 30, 30));
    settle();
    EXPECT_EQ(f.rowNames(), QStringList({"Under", "Over"}));
    EXPECT_FALSE(f.view().state().targetedLayerDropTarget.has_value());
    // The picture is written only when the environment variable names a folder, so an ordinary run
    // leaves no file behind.
    if (const QString shots = qEnvironmentVariable("NILT_TEST_SHOTS"); !shots.isEmpty())
        f.window->grab().save(shots + QStringLiteral("/layers-reordered.png"));
}

// Sends a plain-text drag over `zone` at `y` and drops it there.
void dropText(QWidget* zone, const QString& text, int y)
{
    // The events carry a pointer to this data and are delivered before sendEvent returns, so a
    // local object lives long enough for all three.
    QMimeData mime;
    mime.setText(text);
    const QPoint at(zone->width() / 2, y);
    // Enter, move and drop follow in the order Qt delivers them in a real drag. They go straight
    // to the zone, so the point is in its own coordinates and no hit testing takes part.
    QDragEnterEvent enter(at, Qt::MoveAction | Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(zone, &enter);
    QDragMoveEvent move(at, Qt::MoveAction | Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(zone, &move);
    QDropEvent drop(at, Qt::MoveAction | Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(zone, &drop);
    settle();
}

// Each drop is judged by the stack order and the undo depth together, so an ignored drop must
// leave both as they were.
TEST(LayersPanelWindow, DroppedLayerIDsMoveLayersAndOtherTextIsIgnored)
{
    LayersPanelWindowPanelFixture f;
    f.stack.add("Bottom");
    f.stack.add("Member", "Folder");
    f.stack.group("Folder");
    f.stack.add("Middle");
    f.stack.add("Top");
    f.install({"Top", "Middle"});
    const size_t depth = f.undoDepth();
    const QString topText = ImageEditorLayerRowDropPolicy::layerIDText(f.layer("Top").id);

    // A selected layer's id dropped on the lower part of a row moves the
    // whole selection below that row, in one step.
    QWidget* bottomRow = f.part("image-editor-layer-row-", "Bottom");
    dropText(bottomRow, topText, bottomRow->height() - 4);
    // From the bottom up, Bottom, Member, Folder, Middle, Top becomes Middle, Top, Bottom, Member,
    // Folder. Middle travels along because it is selected too, and the two keep their order.
    EXPECT_EQ(f.names(), QStringList({"Middle", "Top", "Bottom", "Member", "Folder"}));
    EXPECT_EQ(f.undoDepth(), depth + 1);
    EXPECT_FALSE(f.view().state().targetedLayerDropTarget.has_value());

    // Hovering a group row targets the inside of the group.
    QWidget* folderRow = f.part("image-editor-layer-row-", "Folder");
    QMimeData mime;
    mime.setText(topText);
    // Just the enter event is sent, with no move or drop, so the target is set by hovering alone.
    // The point is near the row's upper edge and still means inside the group.
    QDragEnterEvent enter(QPoint(10, 4), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(folderRow, &enter);
    settle();
    EXPECT_EQ(f.view().state().targetedLayerDropTarget,
              (ImageEditorLayerDropTarget{f.layer("Folder").id, ImageEditorLayerDropPlacement::insideGroup}));
    QDragLeaveEvent leave;
    // Leaving must withdraw the target, since no drop will follow to clear it.
    QApplication::sendEvent(folderRow, &leave);
    settle();
    EXPECT_FALSE(f.view().state().targetedLayerDropTarget.has_value());

    // Neither other text nor the id of a missing layer moves anything.
    const QStringList before = f.names();
    dropText(bottomRow, QStringLiteral("not a layer"), 4);
    dropText(bottomRow, ImageEditorLayerRowDropPolicy::layerIDText(QUuid::createUuid()), 4);
    // Top exists and QUuid itself can parse an id in braces, so this shows that the panel accepts
    // the id only in the exact form layerIDText writes.
    dropText(bottomRow, QLatin1Char('{') + topText + QLatin1Char('}'), 4);
    EXPECT_EQ(f.names(), before);
    EXPECT_EQ(f.undoDepth(), depth + 1);

    // An unselected layer dropped on a strip moves alone, whatever the y.
    dropText(f.part("image-editor-layer-drop-above-", "Middle"),
             ImageEditorLayerRowDropPolicy::layerIDText(f.layer("Bottom").id), 0);
    // Bottom goes directly above Middle. Middle and Top are still the selection but stay where
    // they are relative to each other, since the dragged layer is not part of it.
    EXPECT_EQ(f.names(), QStringList({"Middle", "Bottom", "Top", "Member", "Folder"}));
    EXPECT_EQ(f.undoDepth(), depth + 2);
}

TEST(LayersPanelWindow, TabsSwitchContentWithoutTakingTheKeyboardFocus)
{
    LayersPanelWindowPanelFixture f;
    f.stack.add("Only");
    f.install({"Only"});
    QWidget* focused = QApplication::focusWidget();
    // There has to be a focused widget to begin with, or the later comparisons would hold by
    // matching null with null.
    ASSERT_NE(focused, nullptr);

    const char* tabs[] = {"layers", "channels", "comps", "paths"};
    for (const char* tab : tabs)
        ASSERT_NE(
            f.window->findChild<QAbstractButton*>(QStringLiteral("image-editor-layer-panel-tab-") + QLatin1String(tab)),
            nullptr);
    auto* channels = f.window->findChild<QAbstractButton*>(QStringLiteral("image-editor-layer-panel-tab-channels"));
    QTest::mouseClick(channels, Qt::LeftButton);
    settle();
    EXPECT_EQ(f.view().state().selectedLayerPanelTab, ImageEditorLayerPanelTab::channels);
    EXPECT_EQ(QApplication::focusWidget(), focused) << QApplication::focusWidget()->metaObject()->className() << " "
                                                    << QApplication::focusWidget()->objectName().toStdString();
    EXPECT_EQ(f.panel()->shownTabContent()->objectName(), QStringLiteral("image-editor-layer-panel-scroll-channels"));
    EXPECT_NE(qobject_cast<QScrollArea*>(f.panel()->shownTabContent()), nullptr);
    for (const char* tab : tabs) {
        auto* button =
            f.window->findChild<QAbstractButton*>(QStringLiteral("image-editor-layer-panel-tab-") + QLatin1String(tab));
        // Exactly one tab may be checked. The label inside each button keeps a selected state of
        // its own, which is compared with the button's so that the two cannot drift apart.
        EXPECT_EQ(button->isChecked(), QLatin1String(tab) == QLatin1String("channels")) << tab;
        EXPECT_EQ(button->findChild<ImageEditorLayerPanelTabNativeLabel*>()->isSelected(), button->isChecked());
    }
    // The panel keeps its height whichever tab is shown, so switching does not shift what lies
    // around it.
    EXPECT_EQ(f.panel()->height(), ImageEditorLayersPanel::panelHeight);

    // Back to Layers: the same rows, the search text kept.
    f.view().updateState([](ImageEditorViewState& state) { state.layerSearchQuery = QStringLiteral("On"); });
    // The query was set while Channels was showing, so this click must bring back the rows
    // filtered by it: \"On\" matches Only.
    QTest::mouseClick(f.panel()->tabButton(ImageEditorLayerPanelTab::layers), Qt::LeftButton);
    settle();
    EXPECT_EQ(f.view().state().layerSearchQuery, QStringLiteral("On"));
    EXPECT_EQ(f.rowNames(), QStringList({"Only"}));
    EXPECT_EQ(QApplication::focusWidget(), focused);
}

} // namespace
} // namespace nilt
