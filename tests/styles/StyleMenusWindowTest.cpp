// The layer-style items of the layers panel's row menu and more menu, on a
// real editor window's view.
#include "support/EventLoopSupport.h"
#include "support/RightDockBuilt.h"
#include "support/ViewModelTestSupport.h"

#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/app/NiltEditorWorkspaceView.h"
#include "ui/panels/layers/ImageEditorLayerMoreMenu.h"
#include "ui/panels/layers/ImageEditorLayerRowContextMenu.h"
#include "ui/workspace/ImageEditorView.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

#include <memory>

namespace nilt {
namespace {

using test::settle;

// The lookup goes through the menu's whole object tree, so an item inside a submenu is found by
// its object name as well. A missing item is recorded as a failure under the name that was asked
// for.
QAction* item(const QMenu& menu, const QString& name)
{
    QAction* action = menu.findChild<QAction*>(name);
    EXPECT_NE(action, nullptr) << name.toStdString();
    return action;
}

TEST(LayerStyleMenus, RowMenuCopiesPastesAndClearsStylesAndTheMoreMenuHidesEffects)
{
    auto window = std::make_unique<NiltEditorWindow>(test::testDefaults());
    // The unique_ptr owns the window. With delete-on-close left on, closing the window would
    // delete it once and the pointer would delete it again.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->show();
    ASSERT_TRUE(test::waitUntil([&] { return test::isRightDockBuilt(window->workspace().editorView()); }));
    ImageEditorView& view = *window->workspace().editorView();
    ImageEditorViewModel& model = window->viewModel();

    ImageEditorLayer source = ImageEditorLayer::make(QStringLiteral("Source"), QSizeF(8, 8));
    source.style.edit().shadowEnabled = true;
    source.style.edit().shadowBlur = 3;
    const ImageEditorLayer target = ImageEditorLayer::make(QStringLiteral("Target"), QSizeF(8, 8));
    {
        ImageEditorDocument document = model.document.get();
        document.layers.push_back(source);
        document.layers.push_back(target);
        // Only the target is selected. The row menus below are given a layer id, but the more menu
        // is not, so this selection is what leads its action to the target and not to the source.
        document.selectedLayerIDs = {target.id};
        document.selectedLayerID = target.id;
        model.document = std::move(document);
    }
    settle();
    // Builds a fresh row menu for one layer without popping it up, so the signal that showing
    // would send is emitted by hand. The submenus are looked up after the menu's own aboutToShow,
    // which takes in those that its handlers add.
    const auto menuFor = [&](const QUuid& id) {
        auto menu = std::make_unique<QMenu>();
        populateLayerRowContextMenu(view, *menu, id);
        emit menu->aboutToShow();
        for (QMenu* submenu : menu->findChildren<QMenu*>())
            emit submenu->aboutToShow();
        return menu;
    };
    // Composes an item's object name from the action and the layer's id in upper case without
    // braces: "paste" gives image-editor-layer-context-style-paste- followed by the id.
    const auto name = [](const char* item, const QUuid& id) {
        return QStringLiteral("image-editor-layer-context-style-") + QString::fromLatin1(item) + u'-'
               + id.toString(QUuid::WithoutBraces).toUpper();
    };
    // Reads the model's document anew at each call, so it sees the edit just made. An id that no
    // layer has gives a default style.
    const auto styleOf = [&](const QUuid& id) {
        for (const ImageEditorLayer& layer : model.document.get().layers)
            if (layer.id == id)
                return layer.style.get();
        return ImageEditorLayerStyle();
    };

    auto menu = menuFor(source.id);
    // This has to come before the copy: paste is expected to be disabled while no style has been
    // copied.
    EXPECT_FALSE(item(*menu, name("paste", source.id))->isEnabled());
    item(*menu, name("copy", source.id))->trigger();
    settle();

    // The menu is built again for the other layer, since item names carry the layer's id and paste
    // should now be enabled.
    menu = menuFor(target.id);
    ASSERT_TRUE(item(*menu, name("paste", target.id))->isEnabled());
    item(*menu, name("paste", target.id))->trigger();
    settle();
    // The blur of 3 set above is part of what is compared, so a paste that only switched the
    // shadow on would not do.
    EXPECT_EQ(styleOf(target.id), source.style);

    // The more menu's visibility item hides the selection's effects.
    QMenu more;
    populateLayerMoreMenu(view, more);
    QAction* hide = more.findChild<QAction*>(QStringLiteral("imageEditor.action.layerEffectsHideSelected"));
    ASSERT_NE(hide, nullptr);
    ASSERT_TRUE(hide->isEnabled());
    hide->trigger();
    settle();
    EXPECT_FALSE(styleOf(target.id).effectsEnabled);

    menu = menuFor(target.id);
    item(*menu, name("clear", target.id))->trigger();
    settle();
    // Clearing must bring back the whole default style, not just switch the shadow off. The source
    // keeps its shadow, which shows that the clear stayed with the layer whose menu it came from.
    EXPECT_EQ(styleOf(target.id), ImageEditorLayerStyle());
    EXPECT_TRUE(styleOf(source.id).shadowEnabled);
}

// An effect switched from the Layer Style menu says in the status line what
// it did, as the other layer commands do; so does a setting of it.
TEST(LayerStyleMenus, AnEffectFromTheMenuSaysWhatItDidInTheStatusLine)
{
    auto window = std::make_unique<NiltEditorWindow>(test::testDefaults());
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->show();
    ASSERT_TRUE(test::waitUntil([&] { return test::isRightDockBuilt(window->workspace().editorView()); }));
    ImageEditorViewModel& model = window->viewModel();
    ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Title"), QSizeF(8, 8));
    model.document.modify([&](ImageEditorDocument& document) {
        document.layers.push_back(layer);
        document.selectedLayerIDs = {layer.id};
        document.selectedLayerID = layer.id;
    });
    settle();
    // The action is found in the window itself and triggered directly, so no menu has to be
    // opened. It is given no layer, hence the selection made above.
    QAction* shadow = window->findChild<QAction*>(QStringLiteral("imageEditor.action.layerShadow"));
    ASSERT_NE(shadow, nullptr);
    const QString title = L10n::string(QStringLiteral("imageEditor.history.layerShadow"));
    shadow->trigger();
    settle();
    EXPECT_TRUE(model.document.get().selectedLayer()->style->shadowEnabled);
    // The expected text is built from the same localisation keys, so the check does not depend on
    // the language in use.
    EXPECT_EQ(model.workspace.statusText.get(),
              L10n::format(QStringLiteral("imageEditor.status.layerEffectAdded"), title, qsizetype(1)));
    // The same action works as a switch: the first trigger added the shadow, so this one takes it
    // away and the status line must change to the removal text.
    shadow->trigger();
    settle();
    EXPECT_EQ(model.workspace.statusText.get(),
              L10n::format(QStringLiteral("imageEditor.status.layerEffectRemoved"), title, qsizetype(1)));
}

} // namespace
} // namespace nilt
