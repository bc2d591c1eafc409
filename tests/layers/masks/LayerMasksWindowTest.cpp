// The Layer menu's label, clipping, mask, merge and stamp items through a
// real editor window: their shortcuts as typed, and the menu as opened.
#include "support/EditorWindowFixture.h"
#include "support/EventLoopSupport.h"
#include "support/ViewModelTestSupport.h"

#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"
#include "platform/WorkingFormat.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/app/NiltEditorWorkspaceView.h"
#include "ui/workspace/ImageEditorView.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace nilt {
namespace {

using test::settle;

// A shown, active editor window whose document is a white background with
// a red square (Red) and a half-transparent blue band (Blue) above it; Blue
// is selected.
struct LayerWindow : test::EditorWindowFixture {
    LayerWindow() : EditorWindowFixture({.focus = Focus::nothing})
    {
        // The document is copied, reworked and written back in one assignment, so the window never
        // sees a half-built layer stack.
        ImageEditorDocument document = model().document.get();
        const QSize size = document.canvasSize.toSize();
        // Only the bottom layer of the fixture's document is kept, and it becomes the background.
        // With Red and Blue pushed after it, each test starts from three layers.
        document.layers.resize(1);
        document.layers.push_back(layer("Red", size, QRect(10, 10, 200, 150), QColor(255, 0, 0)));
        document.layers.push_back(layer("Blue", size, QRect(100, 50, 300, 60), QColor(0, 0, 255, 140)));
        // The active id and the selected set are separate fields and must agree, since the tests
        // act on Blue through both.
        document.selectedLayerID = document.layers.back().id;
        document.selectedLayerIDs = {document.layers.back().id};
        model().document = std::move(document);
        view().setFocus();
        settle();
    }
    // The bitmap spans the whole given size and is transparent outside the rectangle, so the
    // layer's pixels line up one to one with the canvas.
    static ImageEditorLayer layer(const char* name, QSize size, QRect rect, QColor color)
    {
        QImage bitmap(size, workingFormat);
        bitmap.fill(Qt::transparent);
        // The painter is a temporary that ends with this statement, so painting is finished before
        // the bitmap is wrapped as the layer's image.
        QPainter(&bitmap).fillRect(rect, color);
        ImageEditorLayer layer = ImageEditorLayer::make(QString::fromLatin1(name), QSizeF(size));
        layer.image = PlatformImage(bitmap);
        return layer;
    }
    QAction* item(const char* name) const { return window->findChild<QAction*>(QString::fromLatin1(name)); }
    QMenu* menu(const char* name) const { return window->findChild<QMenu*>(QString::fromLatin1(name)); }
    void type(Qt::Key key, Qt::KeyboardModifiers modifiers) const
    {
        // Keys go to whichever widget holds the focus, as real typing would. The window stands in
        // when nothing has it, because keyClick needs a widget.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
        QTest::keyClick(target, key, modifiers);
        settle();
    }
    // Opens the Layer menu, as a look at it would, so that the items of the
    // given submenu of it take their state: the menu bar's menu fills its
    // submenus afresh as it opens, so `submenu` itself is not touched.
    void look(QMenu* /*submenu*/) const
    {
        // The signal is emitted by hand instead of popping the menu up, so the handlers that
        // refresh the items run without a menu on screen.
        emit menu("imageEditor.menu.layer")->aboutToShow();
        settle();
    }
    void choose(QMenu* menu, const char* name) const
    {
        // The look comes before the lookup: opening refills the submenus, so an action found
        // earlier could be stale.
        look(menu);
        QAction* action = item(name);
        // A failed ASSERT returns from this helper only. The calling test carries on and reports
        // its own later checks as well.
        ASSERT_NE(action, nullptr) << name;
        ASSERT_TRUE(action->isEnabled()) << name;
        action->trigger();
        // The parameter hides the member function of the same name, hence the explicit this. The
        // signal closes what look() opened.
        emit this->menu("imageEditor.menu.layer")->aboutToHide();
        settle();
    }
    QImage composite() const
    {
        // Every composite is brought to one pixel format, so comparing two of them compares pixels
        // and not storage formats.
        return model().currentImage().bitmap.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    }
    QStringList names() const
    {
        QStringList result;
        for (const ImageEditorLayer& layer : model().document.get().layers)
            result << layer.name;
        return result;
    }
};

TEST(LayerMasksWindow, CtrlEMergesDownWithTheSameCompositeAsOneUndoStep)
{
    LayerWindow w;
    const QImage before = w.composite();
    const size_t undo = w.model().undoStack.size();
    w.type(Qt::Key_E, Qt::ControlModifier);
    // Blue merges into Red, taking three layers to two. The count is asserted first because the
    // later checks mean little if the shortcut did nothing.
    ASSERT_EQ(w.model().document.get().layers.size(), 2u);
    EXPECT_EQ(w.model().undoStack.size(), undo + 1);
    EXPECT_EQ(w.composite(), before);
    w.model().undo();
    EXPECT_EQ(w.names().last(), QStringLiteral("Blue"));
}

TEST(LayerMasksWindow, CtrlAltShiftEStampsTheVisibleLayers)
{
    LayerWindow w;
    const QImage before = w.composite();
    const size_t undo = w.model().undoStack.size();
    w.type(Qt::Key_E, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    // Stamping removes nothing: the three layers stay and a fourth lands on top.
    ASSERT_EQ(w.names().size(), 4);
    EXPECT_EQ(w.names().last(), L10n::string(QStringLiteral("imageEditor.layer.visibleStampName")));
    EXPECT_EQ(w.model().undoStack.size(), undo + 1);
    // The new layer's own bitmap is compared, not the composite, which shows that the stamp alone
    // holds the whole visible picture.
    EXPECT_EQ(
        w.model().document.get().layers.back().image.bitmap.convertToFormat(QImage::Format_RGBA8888_Premultiplied),
        before);
}

TEST(LayerMasksWindow, CtrlAltGTogglesTheClippingMask)
{
    LayerWindow w;
    w.type(Qt::Key_G, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(w.model().document.get().layers.back().isClippingMask);
    w.type(Qt::Key_G, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_FALSE(w.model().document.get().layers.back().isClippingMask);
}

TEST(LayerMasksWindow, TheMaskMenuAddsAppliesAndDeletesMasks)
{
    LayerWindow w;
    QMenu* layer = w.menu("imageEditor.menu.layer");
    QMenu* masks = w.menu("imageEditor.menu.layer.mask");
    ASSERT_TRUE(layer && masks);
    w.look(masks);
    EXPECT_TRUE(w.item("imageEditor.action.layerMaskAdd")->isEnabled());
    // Blue has no mask yet, so there is nothing to delete or edit and only adding is offered.
    EXPECT_FALSE(w.item("imageEditor.action.layerMaskDelete")->isEnabled());
    EXPECT_FALSE(w.item("imageEditor.action.layerMaskEdit")->isEnabled());

    w.choose(masks, "imageEditor.action.layerMaskAdd");
    ASSERT_TRUE(w.model().document.get().layers.back().mask);
    // Adding a mask also switches the editor to painting on that mask.
    EXPECT_TRUE(w.model().readouts.isEditingLayerMask.get());
    w.look(masks);
    EXPECT_FALSE(w.item("imageEditor.action.layerMaskAdd")->isEnabled());

    w.choose(masks, "imageEditor.action.layerMaskDelete");
    EXPECT_FALSE(w.model().document.get().layers.back().mask);

    // A revealing mask applied leaves the pixels as they were.
    const QImage before = w.composite();
    // The reference composite was taken after the deletion, with Blue unmasked, so adding and then
    // applying must lead back to exactly those pixels.
    w.choose(masks, "imageEditor.action.layerMaskAdd");
    w.choose(masks, "imageEditor.action.layerMaskApply");
    EXPECT_FALSE(w.model().document.get().layers.back().mask);
    EXPECT_EQ(w.composite(), before);

    // The merge title follows the active layer; merging a pair needs one below.
    w.look(layer);
    EXPECT_EQ(w.item("imageEditor.action.layerMergeDown")->text(),
              L10n::string(QStringLiteral("imageEditor.action.layerMergeDown")));
    EXPECT_TRUE(w.item("imageEditor.action.layerMergeDown")->isEnabled());
    EXPECT_TRUE(w.item("imageEditor.action.layerClippingMask")->isEnabled());
    EXPECT_FALSE(w.item("imageEditor.action.layerClippingMaskReleaseSelected")->isEnabled());
    // look() leaves the menu in its opened state, so a test that does not go on to choose() has to
    // send the closing signal itself.
    emit layer->aboutToHide();
}

TEST(LayerMasksWindow, TheLabelMenuTagsTheSelectedLayers)
{
    LayerWindow w;
    QMenu* label = w.menu("imageEditor.action.layerLabelColor");
    ASSERT_NE(label, nullptr);
    w.look(label);
    // An unlabelled layer has no label to remove. After tagging, the states swap: the colour in
    // use is disabled and removal becomes available.
    EXPECT_FALSE(w.item("imageEditor.action.layerLabelNone")->isEnabled());
    w.choose(label, "imageEditor.action.layerLabelColor.imageEditor.layer.label.green");
    EXPECT_EQ(w.model().document.get().layers.back().labelColor, ImageEditorLayerLabelColor::green);
    w.look(label);
    EXPECT_FALSE(w.item("imageEditor.action.layerLabelColor.imageEditor.layer.label.green")->isEnabled());
    EXPECT_TRUE(w.item("imageEditor.action.layerLabelNone")->isEnabled());
}

} // namespace
} // namespace nilt
