// The layers panel through a real editor window, as a user works it: rows,
// the eye, clicks with modifiers, renaming in place, dragging and dropping
// rows, and the tab strip.
#include "support/EditorWindowFixture.h"
#include "support/EventLoopSupport.h"
#include "support/ViewModelTestSupport.h"

#include "layers/LayerStack.h"

#include "document/ImageEditorLayerRecordShapes.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorLayerSelection.h"
#include "input/ImageEditorLayerRowDropPolicy.h"
#include "layers/ImageEditorLayerHierarchyCommands.h"
#include "layers/ImageEditorLayerRename.h"
#include "layers/ImageEditorLayerStackingOrder.h"
#include "platform/L10n.h"
#include "render/ImageEditorDocumentCompositor.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/app/NiltEditorWorkspaceView.h"
#include "ui/canvas/ImageEditorCanvasView.h"
#include "ui/icons/NiltSymbolIcons.h"
#include "ui/panels/ImageEditorLayerPanelTabNativeLabel.h"
#include "ui/panels/layers/ImageEditorLayerList.h"
#include "ui/panels/layers/ImageEditorLayerPanelListing.h"
#include "ui/panels/layers/ImageEditorLayerRow.h"
#include "ui/panels/layers/ImageEditorLayersPanel.h"
#include "ui/workspace/EditorButtonSurface.h"
#include "ui/workspace/ImageEditorView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace nilt {
namespace {

using test::LayerStack;
using test::settle;

// One shown editor window whose document holds a stack built by name.
struct LayersPanelWindowPanelFixture : test::EditorWindowFixture {
    LayerStack stack;

    LayersPanelWindowPanelFixture() : EditorWindowFixture({.size = QSize(1400, 1000), .waitForRightDock = true})
    {
        EXPECT_TRUE(test::waitUntil([this] { return panel(); }));
    }
    ImageEditorLayersPanel* panel() const
    {
        return window->findChild<ImageEditorLayersPanel*>(QStringLiteral("image-editor-layers-panel"));
    }
    ImageEditorLayerList& list() const { return *panel()->list(); }
    const ImageEditorDocumentLayers& layers() const { return model().document.get().layers; }
    const ImageEditorLayer& layer(const char* name) const
    {
        return LayerStack::find(layers(), QString::fromLatin1(name));
    }
    QStringList names() const { return LayerStack::names(layers()); }
    QStringList selectedNames() const { return LayerStack::names(layers(), model().document.get().selectedLayerIDs); }
    // The listed rows' names, top first.
    QStringList rowNames() const
    {
        QStringList result;
        for (const QUuid& id : list().shownLayerIDs())
            result << LayerStack::names(layers(), {id});
        return result;
    }

    void install(const QStringList& selected = {})
    {
        ImageEditorDocument document = model().document.get();
        document.layers = stack.layers;
        document.selectedLayerIDs = stack.ids(selected);
        document.selectedLayerID = selected.isEmpty() ? std::nullopt : std::optional<QUuid>(stack.id(selected.back()));
        model().document = std::move(document);
        settle();
    }
    template <typename T = QWidget>
    T* part(const char* prefix, const char* name) const
    {
        const QString id =
            ImageEditorLayerRowDropPolicy::layerIDText(LayerStack::find(layers(), QString::fromLatin1(name)).id);
        T* widget = window->findChild<T*>(QLatin1String(prefix) + id);
        EXPECT_NE(widget, nullptr) << prefix << name;
        return widget;
    }
    void click(QWidget* widget, Qt::KeyboardModifiers modifiers = Qt::NoModifier, QPoint at = QPoint()) const
    {
        ASSERT_NE(widget, nullptr);
        list().ensureWidgetVisible(widget);
        settle();
        QTest::mouseClick(widget, Qt::LeftButton, modifiers, at.isNull() ? widget->rect().center() : at);
        settle();
    }
    void clickRow(const char* name, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        QWidget* content = part("image-editor-layer-content-", name);
        // The gap after the name: the body, not a control inside it.
        click(content, modifiers, QPoint(content->width() * 2 / 3, content->height() / 2));
    }
    size_t undoDepth() const { return model().undoStack.size(); }
    QString lastHistoryTitle() const { return model().document.get().history.back().title; }
};

ImageEditorLayer& filled(ImageEditorLayer& layer, QColor color)
{
    QImage bitmap(4, 4, QImage::Format_RGBA8888_Premultiplied);
    bitmap.fill(color);
    layer.image = PlatformImage(QSizeF(4, 4), bitmap);
    return layer;
}

// Background, a group with a member, a hidden layer and a masked layer.
void buildMixedStack(LayerStack& stack)
{
    stack.add("Background");
    stack.add("Member", "Folder");
    stack.group("Folder");
    stack.add("Hidden").isVisible = false;
    ImageEditorLayer& masked = stack.add("Masked");
    QImage mask(4, 4, QImage::Format_RGBA8888_Premultiplied);
    mask.fill(Qt::white);
    masked.setMask(PlatformImage(QSizeF(4, 4), mask));
}

TEST(LayersPanelWindow, RowsShowNamesThumbnailsVisibilityAndNesting)
{
    LayersPanelWindowPanelFixture f;
    buildMixedStack(f.stack);
    f.install({"Masked"});
    EXPECT_EQ(f.panel()->height(), ImageEditorLayersPanel::panelHeight);
    EXPECT_EQ(f.rowNames(), QStringList({"Masked", "Hidden", "Folder", "Member", "Background"}));

    for (const char* name : {"Masked", "Hidden", "Folder", "Member", "Background"}) {
        QWidget* row = f.part("image-editor-layer-row-", name);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->accessibleName(), QString::fromLatin1(name));
        const QList<QLabel*> labels = row->findChildren<QLabel*>();
        EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](QLabel* label) {
            return label->isVisible() && label->text() == QLatin1String(name);
        })) << name;
        EXPECT_FALSE(f.part<QAbstractButton>("image-editor-layer-thumbnail-", name)->grab().isNull());
    }
    EXPECT_EQ(f.part("image-editor-layer-visibility-", "Hidden")->accessibleDescription(),
              L10n::string(QStringLiteral("imageEditor.accessibility.layerHidden")));
    EXPECT_EQ(f.part("image-editor-layer-visibility-", "Masked")->accessibleDescription(),
              L10n::string(QStringLiteral("imageEditor.accessibility.layerVisible")));
    EXPECT_TRUE(f.part("image-editor-layer-mask-thumbnail-", "Masked")->isVisible());
    EXPECT_FALSE(f.part("image-editor-layer-mask-thumbnail-", "Hidden")->isVisible());
    // A member starts one group's indentation further right than its group.
    const int memberX = f.part("image-editor-layer-visibility-", "Member")->mapTo(f.window.get(), QPoint()).x();
    const int folderX = f.part("image-editor-layer-visibility-", "Folder")->mapTo(f.window.get(), QPoint()).x();
    EXPECT_EQ(memberX - folderX, 14 + 6);

    // One selected layer: no count line; three: the count.
    EXPECT_FALSE(f.panel()->selectionCountLabel()->isVisible());
    f.install({"Hidden", "Folder", "Masked"});
    EXPECT_TRUE(f.panel()->selectionCountLabel()->isVisible());
    EXPECT_EQ(f.panel()->selectionCountLabel()->text(),
              L10n::format(QStringLiteral("imageEditor.layer.selectionCount"), 3));

    // Collapsing the group hides its member's row.
    f.click(f.part("image-editor-layer-disclosure-", "Folder"));
    EXPECT_FALSE(f.layer("Folder").isGroupExpanded);
    EXPECT_EQ(f.rowNames(), QStringList({"Masked", "Hidden", "Folder", "Background"}));
}

TEST(LayersPanelWindow, TheEyeHidesTheLayerOnTheCanvasAsOneUndoStep)
{
    LayersPanelWindowPanelFixture f;
    filled(f.stack.add("Bottom"), Qt::blue);
    filled(f.stack.add("Top"), Qt::red);
    f.install({"Top"});
    const QImage before = f.model().currentImage().bitmap;
    ASSERT_EQ(before.pixelColor(1, 1), QColor(Qt::red));
    const size_t depth = f.undoDepth();

    f.click(f.part("image-editor-layer-visibility-", "Top"));
    EXPECT_FALSE(f.layer("Top").isVisible);
    EXPECT_EQ(f.model().currentImage().bitmap.pixelColor(1, 1), QColor(Qt::blue));
    EXPECT_EQ(f.undoDepth(), depth + 1);
    EXPECT_EQ(f.part("image-editor-layer-visibility-", "Top")->accessibleDescription(),
              L10n::string(QStringLiteral("imageEditor.accessibility.layerHidden")));

    // Alt (Option) isolates the clicked layer instead.
    f.click(f.part("image-editor-layer-visibility-", "Top"));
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
    const std::int64_t composites = wholeCanvasCompositesMade();
    const std::int64_t pixels = inPlaceRegionPixelsMade();
    const auto composited = [&] {
        return std::pair(wholeCanvasCompositesMade() - composites, inPlaceRegionPixelsMade() - pixels);
    };

    f.click(f.panel()->findChild<EditorButtonSurface*>(QStringLiteral("imageEditor.action.layerNew")));
    ASSERT_EQ(f.layers().size(), 3u);
    EXPECT_EQ(f.model().currentImage().bitmap, before);
    f.model().undo();
    settle();
    ASSERT_EQ(f.layers().size(), 2u);
    f.model().redo();
    settle();
    ASSERT_EQ(f.layers().size(), 3u);
    EXPECT_EQ(f.model().currentImage().bitmap, before);
    EXPECT_EQ(composited(), std::pair(std::int64_t(0), std::int64_t(0)));

    f.click(f.part("image-editor-layer-visibility-", "Top"));
    EXPECT_EQ(f.model().currentImage().bitmap.pixelColor(1, 1), QColor(Qt::blue));
    EXPECT_EQ(composited(), std::pair(std::int64_t(0), std::int64_t(16)));
}

TEST(LayersPanelWindow, PlainShiftAndCtrlClicksSelectOneARangeAndASet)
{
    LayersPanelWindowPanelFixture f;
    for (const char* name : {"A", "B", "C", "D", "E"})
        f.stack.add(name);
    f.install({"E"});

    f.clickRow("D");
    EXPECT_EQ(f.selectedNames(), QStringList({"D"}));
    f.clickRow("A", Qt::ShiftModifier);
    EXPECT_EQ(f.selectedNames(), QStringList({"A", "B", "C", "D"}));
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
    f.view().updateState([](ImageEditorViewState& state) { state.layerSearchQuery = QStringLiteral("X"); });
    settle();
    EXPECT_EQ(f.rowNames(), QStringList({"Ex", "Cx", "Ax"}));
    f.clickRow("Ex");
    f.clickRow("Ax", Qt::ShiftModifier);
    EXPECT_EQ(f.selectedNames(), QStringList({"Ax", "Cx", "Ex"}));

    // The selection's look follows: selected rows take the stronger tint.
    f.view().updateState([](ImageEditorViewState& state) { state.layerSearchQuery = QStringLiteral("nothing"); });
    settle();
    EXPECT_TRUE(f.list().emptyMessage()->isVisible());
    EXPECT_TRUE(f.rowNames().isEmpty());
}

TEST(LayersPanelWindow, DoubleClickRenamesInPlaceReturnCommitsEscapeCancels)
{
    LayersPanelWindowPanelFixture f;
    f.stack.add("Background");
    f.stack.add("Sky");
    f.install({"Background"});
    const QString skyID = ImageEditorLayerRowDropPolicy::layerIDText(f.layer("Sky").id);
    const auto nameLabel = [&] {
        auto* content = f.window->findChild<QWidget*>(QStringLiteral("image-editor-layer-content-") + skyID);
        const QString name = f.model().document.get().layers.back().name;
        for (QLabel* label : content->findChildren<QLabel*>()) {
            if (label->isVisible() && label->text() == name)
                return static_cast<QWidget*>(label);
        }
        return static_cast<QWidget*>(nullptr);
    };
    const auto field = [&] {
        return f.window->findChild<QLineEdit*>(QStringLiteral("image-editor-layer-inline-name-") + skyID);
    };
    const auto beginByDoubleClick = [&] {
        QWidget* label = nameLabel();
        ASSERT_NE(label, nullptr);
        QTest::mouseDClick(label, Qt::LeftButton, Qt::NoModifier, QPoint(4, label->height() / 2));
        ASSERT_TRUE(test::waitUntil([&] { return field()->isVisible() && field()->hasFocus(); }));
    };
    const size_t depth = f.undoDepth();

    beginByDoubleClick();
    EXPECT_EQ(f.selectedNames(), QStringList({"Sky"}));
    EXPECT_EQ(field()->text(), QStringLiteral("Sky"));
    field()->selectAll();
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
    f.view().setFocus();
    settle();
    EXPECT_EQ(f.layer("Rain").name, QStringLiteral("Rain"));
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
    f.list().ensureWidgetVisible(handle);
    settle();

    // D (the top row) dragged two rows down lands below B, and is selected
    // at the first movement.
    const QPoint start = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, start);
    QTest::mouseMove(handle, start + QPoint(0, 60));
    settle();
    EXPECT_EQ(f.selectedNames(), QStringList({"D"}));
    QTest::mouseMove(handle, start + QPoint(0, 120));
    settle();
    const std::optional<ImageEditorLayerDropTarget> pending = f.view().state().targetedLayerDropTarget;
    ASSERT_TRUE(pending);
    EXPECT_EQ(pending->layerID, f.layer("B").id);
    EXPECT_EQ(pending->placement, ImageEditorLayerDropPlacement::below);
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, start + QPoint(0, 120));
    settle();
    EXPECT_EQ(f.names(), QStringList({"A", "D", "B", "C"}));
    EXPECT_EQ(f.rowNames(), QStringList({"C", "B", "D", "A"}));
    EXPECT_EQ(f.undoDepth(), depth + 1);
    EXPECT_FALSE(f.view().state().targetedLayerDropTarget.has_value());

    // Less than half a row moves nothing.
    handle = f.part("image-editor-layer-drag-handle-", "C");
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
    const QPointF at = f.at(documentPoint.x(), documentPoint.y()) * frame.devicePixelRatio();
    return frame.pixelColor(at.toPoint());
}

// A reorder repaints the canvas at once: the layer dragged below another is
// drawn under it without any zoom or scroll to refresh the view.
TEST(LayersPanelWindow, DraggingALayerBelowAnotherRepaintsTheCanvas)
{
    LayersPanelWindowPanelFixture f;
    const QSizeF canvasSize = f.model().document.get().canvasSize;
    const auto paintOver = [&](ImageEditorLayer& layer, QColor color) {
        QImage bitmap(64, 64, QImage::Format_RGBA8888_Premultiplied);
        bitmap.fill(color);
        layer.image = PlatformImage(QSizeF(64, 64), bitmap);
        layer.frame = QRectF(QPointF(), canvasSize);
    };
    paintOver(f.stack.add("Under"), QColor(220, 30, 30));
    paintOver(f.stack.add("Over"), QColor(30, 30, 220));
    f.install({"Over"});
    ASSERT_TRUE(test::waitUntil([&] { return !f.canvas().displayedCanvasRect().isEmpty(); }));
    settle();
    // Away from the centre, where the pivot marker sits.
    const QPointF middle(canvasSize.width() * 0.3, canvasSize.height() * 0.3);
    ASSERT_EQ(shownColor(f, middle), QColor(30, 30, 220));

    QWidget* handle = f.part("image-editor-layer-drag-handle-", "Over");
    f.list().ensureWidgetVisible(handle);
    settle();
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
    ASSERT_TRUE(test::waitUntil([&] {
        return std::ranges::any_of(recorder.paints, [&](const test::PaintRecorder::Paint& paint) {
            return paint.widget == f.surface() && paint.rect.contains(middleOnSurface);
        });
    }));
    EXPECT_EQ(shownColor(f, middle), QColor(220, 30, 30));
    settle();
    EXPECT_EQ(f.rowNames(), QStringList({"Under", "Over"}));
    EXPECT_FALSE(f.view().state().targetedLayerDropTarget.has_value());
    if (const QString shots = qEnvironmentVariable("NILT_TEST_SHOTS"); !shots.isEmpty())
        f.window->grab().save(shots + QStringLiteral("/layers-reordered.png"));
}

// Sends a plain-text drag over `zone` at `y` and drops it there.
void dropText(QWidget* zone, const QString& text, int y)
{
    QMimeData mime;
    mime.setText(text);
    const QPoint at(zone->width() / 2, y);
    QDragEnterEvent enter(at, Qt::MoveAction | Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(zone, &enter);
    QDragMoveEvent move(at, Qt::MoveAction | Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(zone, &move);
    QDropEvent drop(at, Qt::MoveAction | Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(zone, &drop);
    settle();
}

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
    EXPECT_EQ(f.names(), QStringList({"Middle", "Top", "Bottom", "Member", "Folder"}));
    EXPECT_EQ(f.undoDepth(), depth + 1);
    EXPECT_FALSE(f.view().state().targetedLayerDropTarget.has_value());

    // Hovering a group row targets the inside of the group.
    QWidget* folderRow = f.part("image-editor-layer-row-", "Folder");
    QMimeData mime;
    mime.setText(topText);
    QDragEnterEvent enter(QPoint(10, 4), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(folderRow, &enter);
    settle();
    EXPECT_EQ(f.view().state().targetedLayerDropTarget,
              (ImageEditorLayerDropTarget{f.layer("Folder").id, ImageEditorLayerDropPlacement::insideGroup}));
    QDragLeaveEvent leave;
    QApplication::sendEvent(folderRow, &leave);
    settle();
    EXPECT_FALSE(f.view().state().targetedLayerDropTarget.has_value());

    // Neither other text nor the id of a missing layer moves anything.
    const QStringList before = f.names();
    dropText(bottomRow, QStringLiteral("not a layer"), 4);
    dropText(bottomRow, ImageEditorLayerRowDropPolicy::layerIDText(QUuid::createUuid()), 4);
    dropText(bottomRow, QLatin1Char('{') + topText + QLatin1Char('}'), 4);
    EXPECT_EQ(f.names(), before);
    EXPECT_EQ(f.undoDepth(), depth + 1);

    // An unselected layer dropped on a strip moves alone, whatever the y.
    dropText(f.part("image-editor-layer-drop-above-", "Middle"),
             ImageEditorLayerRowDropPolicy::layerIDText(f.layer("Bottom").id), 0);
    EXPECT_EQ(f.names(), QStringList({"Middle", "Bottom", "Top", "Member", "Folder"}));
    EXPECT_EQ(f.undoDepth(), depth + 2);
}

TEST(LayersPanelWindow, TabsSwitchContentWithoutTakingTheKeyboardFocus)
{
    LayersPanelWindowPanelFixture f;
    f.stack.add("Only");
    f.install({"Only"});
    QWidget* focused = QApplication::focusWidget();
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
        EXPECT_EQ(button->isChecked(), QLatin1String(tab) == QLatin1String("channels")) << tab;
        EXPECT_EQ(button->findChild<ImageEditorLayerPanelTabNativeLabel*>()->isSelected(), button->isChecked());
    }
    EXPECT_EQ(f.panel()->height(), ImageEditorLayersPanel::panelHeight);

    // Back to Layers: the same rows, the search text kept.
    f.view().updateState([](ImageEditorViewState& state) { state.layerSearchQuery = QStringLiteral("On"); });
    QTest::mouseClick(f.panel()->tabButton(ImageEditorLayerPanelTab::layers), Qt::LeftButton);
    settle();
    EXPECT_EQ(f.view().state().layerSearchQuery, QStringLiteral("On"));
    EXPECT_EQ(f.rowNames(), QStringList({"Only"}));
    EXPECT_EQ(QApplication::focusWidget(), focused);
}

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
// makes twice the rows that show, and the painting one makes none.
TEST(LayersPanelWindow, ADocumentShownAnewMakesTheRowsInViewFirst)
{
    LayersPanelWindowPanelFixture f;
    for (int i = 0; i < 300; ++i)
        f.stack.add((QByteArray("N") + QByteArray::number(i)).constData());
    f.install();
    ImageEditorLayerList& list = f.list();
    const auto rowOf = [&](std::size_t index) { return list.row(list.shownLayerIDs()[index]); };
    ASSERT_TRUE(rowOf(0) && rowOf(1));
    const int pitch = rowOf(1)->y() - rowOf(0)->y();
    ASSERT_GT(pitch, 0);
    const auto inView = std::size_t(list.viewport()->height() / pitch + 2);

    // Another document of as many layers: none of its rows is made yet.
    LayerStack other;
    for (int i = 0; i < 300; ++i)
        other.add((QByteArray("M") + QByteArray::number(i)).constData());
    ImageEditorDocument document = f.model().document.get();
    document.layers = other.layers;
    f.model().document = std::move(document);
    // The turn that refreshes the panel.
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(list.shownLayerIDs().size(), 300u);
    ASSERT_NE(rowOf(0), nullptr);
    EXPECT_LE(list.madeRowCount(), inView);
    const std::size_t first = list.madeRowCount();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(list.madeRowCount(), first) << "the turn that paints the rows in view";
    settle();
    EXPECT_GT(list.madeRowCount(), first) << "the rows around the view follow";
    EXPECT_NE(rowOf(first), nullptr);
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
        }
    };
    checkWindow("top");
    // The column is as tall as all the rows would be.
    EXPECT_GE(list.widget()->height(), count * pitch - pitch);

    const int shapes = niltSymbolShapesLoaded();
    list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum() / 2);
    settle();
    EXPECT_EQ(rowOf(0), nullptr) << "rows far from the view go";
    checkWindow("middle");
    list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum());
    settle();
    checkWindow("bottom");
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
