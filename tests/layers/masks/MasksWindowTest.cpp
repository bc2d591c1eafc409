// Masks and channels through a real editor window, as a user reaches them:
// the action bar, the Layer and Select menus and the mask thumbnail of a
// layer row with its modifier clicks.
#include "MasksFixture.h"
#include "support/EditorWindowFixture.h"
#include "support/EventLoopSupport.h"

#include "input/ImageEditorLayerRowDropPolicy.h"
#include "platform/L10n.h"
#include "canvas/ImageEditorCanvasDisplayImage.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/app/NiltEditorWorkspaceView.h"
#include "ui/workspace/EditorButtonSurface.h"
#include "ui/workspace/ImageEditorView.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace nilt {
namespace {

using test::settle;

// A shown editor window over a white background and a red layer (Red),
// which is selected, once the right dock is in place.
struct MaskWindow : test::EditorWindowFixture {
    // Copied before the layer goes into the document; maskThumbnail() builds the object name of
    // the button from it.
    QUuid redID;

    MaskWindow() : EditorWindowFixture({.size = QSize(1400, 900), .waitForRightDock = true, .focus = Focus::nothing})
    {
        ImageEditorDocument document = model().document.get();
        const QSizeF size = document.canvasSize;
        QImage white(size.toSize(), workingFormat);
        white.fill(Qt::white);
        // Leaves exactly one layer, whatever the window started with, so that Red becomes the
        // second and last one.
        document.layers.resize(1);
        document.layers.edit(0).image = PlatformImage(size, white);
        ImageEditorLayer red = ImageEditorLayer::make(QStringLiteral("Red"), size);
        QImage bitmap(size.toSize(), workingFormat);
        bitmap.fill(Qt::red);
        red.image = PlatformImage(size, bitmap);
        redID = red.id;
        document.layers.push_back(red);
        document.selectedLayerID = red.id;
        document.selectedLayerIDs = {red.id};
        model().document = std::move(document);
        settle();
    }
    // Finds Red by position, not by id, so a test that puts another layer on top would get that
    // one instead.
    const ImageEditorLayer& red() const { return model().document.get().layers.back(); }
    QAction* item(const char* name) const { return window->findChild<QAction*>(QString::fromLatin1(name)); }
    QMenu* menu(const char* name) const { return window->findChild<QMenu*>(QString::fromLatin1(name)); }
    // Runs a menu command by the steps a user's click would cause. An ASSERT that fails here only
    // leaves this function, not the calling test, so callers have to check the effect of the
    // command themselves.
    void choose(const char* menuName, const char* name) const
    {
        QMenu* target = menu(menuName);
        ASSERT_NE(target, nullptr) << menuName;
        // The menu bar's menu fills its submenus as it opens.
        while (auto* parent = qobject_cast<QMenu*>(target->parentWidget()))
            target = parent;
        // The signal is emitted by hand, so the menu fills itself without a popup on screen. The
        // action is looked up only after this, because it may not exist before the submenus are
        // filled.
        emit target->aboutToShow();
        settle();
        QAction* action = item(name);
        ASSERT_NE(action, nullptr) << name;
        ASSERT_TRUE(action->isEnabled()) << name;
        action->trigger();
        emit target->aboutToHide();
        settle();
    }
    // Takes the pixel from the view model's image, not from the canvas widget.
    QRgb compositeAt(int x, int y) const { return model().currentImage().bitmap.pixel(x, y); }
    // Searched anew on every call, as the button may come and go with the mask; the result is null
    // while there is none.
    QAbstractButton* maskThumbnail() const
    {
        return window->findChild<QAbstractButton*>(QStringLiteral("image-editor-layer-mask-thumbnail-")
                                                   + ImageEditorLayerRowDropPolicy::layerIDText(redID));
    }
    void clickThumbnail(Qt::KeyboardModifiers modifiers) const
    {
        QAbstractButton* thumbnail = maskThumbnail();
        ASSERT_NE(thumbnail, nullptr);
        // The button can exist before its row is shown, and a click needs it on screen, so this
        // waits for it to become visible.
        ASSERT_TRUE(test::waitUntil([thumbnail] { return thumbnail->isVisible(); }));
        QTest::mouseClick(thumbnail, Qt::LeftButton, modifiers, thumbnail->rect().center());
        // The modifiers of the click stay with the application until the
        // next input event: a plain move puts them back.
        QTest::mouseMove(thumbnail, thumbnail->rect().topLeft());
        settle();
    }
};

TEST(MasksWindow, AMaskAddedFromTheActionBarHidesTheLayerWhereItIsBlack)
{
    MaskWindow w;
    auto* add = w.window->findChild<EditorButtonSurface*>(QStringLiteral("imageEditor.action.layerMaskAdd"));
    ASSERT_NE(add, nullptr);
    QTest::mouseClick(add, Qt::LeftButton);
    settle();
    ASSERT_TRUE(w.red().mask);
    EXPECT_TRUE(w.model().readouts.isEditingLayerMask.get());
    // A mask added without a selection hides nothing yet, so the red layer still covers the white
    // background.
    EXPECT_EQ(w.compositeAt(5, 5), qRgb(255, 0, 0));

    // Black on the mask over the selected square: the white background
    // shows there, the red layer everywhere else.
    ImageEditorDocument document = w.model().document.get();
    document.selection = ImageEditorSelection::fromRect(QRectF(0, 0, 20, 20));
    w.model().document = std::move(document);
    w.choose("imageEditor.menu.layer.mask", "imageEditor.action.layerMaskHideSelectionFromMask");
    // (5, 5) lies inside the 20 by 20 square and (40, 40) outside it, so the pair shows that the
    // command touched the mask only within the selection.
    EXPECT_EQ(w.compositeAt(5, 5), qRgb(255, 255, 255));
    EXPECT_EQ(w.compositeAt(40, 40), qRgb(255, 0, 0));
}

TEST(MasksWindow, AltClickShowsTheMaskAloneAndShiftClickDisablesIt)
{
    MaskWindow w;
    // Starts from a mask that hides all of Red. White then means that the mask works and red that
    // it is ignored.
    w.choose("imageEditor.menu.layer.mask", "imageEditor.action.layerMaskHideAll");
    ASSERT_TRUE(w.red().mask);
    EXPECT_EQ(w.compositeAt(5, 5), qRgb(255, 255, 255));

    w.clickThumbnail(Qt::AltModifier);
    EXPECT_EQ(w.model().readouts.previewedLayerMaskMode.get(), ImageEditorLayerMaskPreviewMode::solo);
    // Taken from the image the canvas displays, since the readout above gives only the mode and
    // not what is drawn.
    EXPECT_EQ(canvasDisplayImage(w.model()).bitmap.pixel(5, 5), qRgb(0, 0, 0)); // the mask hides everything
    w.clickThumbnail(Qt::AltModifier);
    // The mode is optional, and the second click with the same key empties it instead of choosing
    // another mode.
    EXPECT_FALSE(w.model().readouts.previewedLayerMaskMode.get());

    w.clickThumbnail(Qt::ShiftModifier);
    EXPECT_FALSE(w.red().isMaskEnabled);
    // Red is back where the mask had let white through, so a disabled mask no longer cuts the
    // layer.
    EXPECT_EQ(w.compositeAt(5, 5), qRgb(255, 0, 0));
    w.clickThumbnail(Qt::ShiftModifier);
    EXPECT_TRUE(w.red().isMaskEnabled);
}

TEST(MasksWindow, BackslashTogglesTheRubylithOfTheMaskBeingEdited)
{
    MaskWindow w;
    w.choose("imageEditor.menu.layer.mask", "imageEditor.action.layerMaskAdd");
    // Adding a mask also starts editing it, which is the state the key press below depends on.
    ASSERT_TRUE(w.model().readouts.isEditingLayerMask.get());
    w.view().setFocus();
    // Keys go to the widget that has the focus. When the application reports none, for instance
    // because the window is not active, the window itself receives them.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : w.window.get();
    QTest::keyClick(target, Qt::Key_Backslash);
    settle();
    EXPECT_EQ(w.model().readouts.previewedLayerMaskMode.get(), ImageEditorLayerMaskPreviewMode::rubylith);
    QTest::keyClick(target, Qt::Key_Backslash);
    settle();
    EXPECT_FALSE(w.model().readouts.previewedLayerMaskMode.get());
}

TEST(MasksWindow, TheChannelsMenuSavesTheSelectionAndLoadsItBack)
{
    MaskWindow w;
    ImageEditorDocument document = w.model().document.get();
    document.selection = ImageEditorSelection::fromRect(QRectF(10, 10, 30, 20));
    w.model().document = std::move(document);
    w.choose("imageEditor.menu.select.alphaChannels", "imageEditor.action.channelSaveSelection");
    ASSERT_EQ(w.model().document.get().alphaChannels.size(), 1u);
    // Kept as a copy, because the document it comes from is replaced below before the two masks
    // are compared.
    const ImageEditorSelectionMask saved = w.model().document.get().alphaChannels[0].mask;

    document = w.model().document.get();
    // With the selection gone, whatever is found at the end can only come from the saved channel.
    document.selection.reset();
    w.model().document = std::move(document);
    w.choose("imageEditor.menu.select.alphaChannels", "imageEditor.action.alphaChannelLoadSelectedSelection");
    const std::optional<ImageEditorSelection>& loaded = w.model().document.get().selection;
    // Any selection would not do: it has to carry a raster mask, and that mask has to equal the
    // one stored in the channel.
    ASSERT_TRUE(loaded && loaded->rasterMask);
    EXPECT_EQ(*loaded->rasterMask, saved);
}

} // namespace
} // namespace nilt
