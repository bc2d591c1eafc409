// Presets marked and used through automation show in the Layer menu's style
// presets, on a real editor window.
#include "automation/styles/AutomationStylesSupport.h"
#include "support/EditorViewFixture.h"
#include "support/EventLoopSupport.h"
#include "support/ViewModelTestSupport.h"

#include "editor/styles/ImageEditorLayerStyleBuiltInPresetCatalog.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/app/NiltEditorWorkspaceView.h"
#include "ui/commands/NiltMenuBarAdapter.h"
#include "ui/workspace/ImageEditorView.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

namespace nilt {
namespace {

using namespace Qt::StringLiterals;
using test::settle;

TEST(StylePresetMenuWindow, AFavouriteSetByAClientIsListedAndAppliesFromTheMenu)
{
    auto window = std::make_unique<NiltEditorWindow>(test::testDefaults());
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->resize(1400, 900);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(test::waitUntil([&] { return QApplication::activeWindow() == window.get(); }));
    settle();
    ImageEditorViewModel& model = window->viewModel();
    const ImageEditorLayerStylePreset preset = ImageEditorLayerStyleBuiltInPresetCatalog::presets().back();
    ASSERT_TRUE(test::callTool(u"nilt.layer.style"_s,
                               {{u"action"_s, u"presetFavorite"_s}, {u"id"_s, preset.id}, {u"favorite"_s, true}},
                               model));
    settle();

    // Layer > Layer Style > Style Presets, opened as a user does.
    QMenu* shown = window->menuBar()->findChild<QMenu*>(u"imageEditor.menu.layer"_s);
    ASSERT_NE(shown, nullptr);
    shown->popup(window->mapToGlobal(QPoint(20, 20)));
    ASSERT_TRUE(test::waitUntil([shown] { return shown->isVisible(); }));
    for (const QString& name : {u"imageEditor.menu.layer.style"_s, u"imageEditor.menu.layer.stylePresets"_s}) {
        // The one the menu holds now: a refill leaves older ones until they go.
        QMenu* submenu = nullptr;
        for (QAction* action : shown->actions()) {
            if (action->menu() && action->menu()->objectName() == name)
                submenu = action->menu();
        }
        ASSERT_NE(submenu, nullptr) << name.toStdString();
        shown->setActiveAction(submenu->menuAction());
        submenu->popup(shown->mapToGlobal(shown->actionGeometry(submenu->menuAction()).topRight()));
        ASSERT_TRUE(test::waitUntil([submenu] { return submenu->isVisible(); }));
        shown = submenu;
    }
    QAction* favourite = window->menuBarAdapter().action(u"imageEditor.layerStylePreset.favorite."_s + preset.id);
    ASSERT_NE(favourite, nullptr);
    ASSERT_TRUE(shown->actions().contains(favourite));
    // Each entry shows the preset's thumbnail; favourites carry the star.
    EXPECT_EQ(favourite->text(), preset.name + u"  \u2605"_s);
    EXPECT_FALSE(favourite->icon().isNull());
    const ImageEditorLayerStylePreset plain = ImageEditorLayerStyleBuiltInPresetCatalog::presets().front();
    QAction* plainEntry = window->menuBarAdapter().action(u"imageEditor.layerStylePreset."_s + plain.id);
    ASSERT_NE(plainEntry, nullptr);
    EXPECT_EQ(plainEntry->text(), plain.name);
    EXPECT_FALSE(plainEntry->icon().isNull());
    ASSERT_TRUE(favourite->isEnabled());
    QTest::mouseClick(shown, Qt::LeftButton, {}, shown->actionGeometry(favourite).center());
    settle();

    const std::optional<ImageEditorLayer> selected = model.document.get().selectedLayer();
    ASSERT_TRUE(selected);
    EXPECT_TRUE(preset.matches(selected->style));
    const auto recent = test::callTool(u"nilt.layer.style"_s, {{u"action"_s, u"presetRecent"_s}}, model);
    ASSERT_TRUE(recent);
    ASSERT_FALSE(test::array(*recent).empty());
    EXPECT_EQ(test::object(test::array(*recent).front()).at(u"id"_s), NiltJSONValue(preset.id));

    // The inspector's preset button offers the same entries (its section
    // is in the Properties panel, shown expanded).
    window->workspace().editorView()->updateState(
        [](ImageEditorViewState& state) { state.isPropertiesDockExpanded = true; });
    // The expanded panel builds its sections in turns of its own, and a row
    // made while hidden reads the document once it shows.
    settle();
    ASSERT_TRUE(test::waitUntilPropertiesOpen(*window->workspace().editorView()));
    QToolButton* button = nullptr;
    EXPECT_TRUE(test::waitUntil([&] {
        button = window->findChild<QToolButton*>(u"image-editor-layer-style-preset-menu"_s);
        return button != nullptr && button->text() == preset.name;
    })) << "named after the matching preset";
    ASSERT_NE(button, nullptr);
    emit button->menu()->aboutToShow();
    QAction* inspectorEntry = button->menu()->findChild<QAction*>(u"imageEditor.layerStylePreset."_s + plain.id);
    ASSERT_NE(inspectorEntry, nullptr);
    EXPECT_FALSE(inspectorEntry->icon().isNull());
    EXPECT_FALSE(button->menu()->findChild<QAction*>(u"imageEditor.action.layerStylePresetManage"_s)->icon().isNull());
    inspectorEntry->trigger();
    settle();
    EXPECT_TRUE(plain.matches(model.document.get().selectedLayer()->style));

    // Unmarked again, so the shared test preferences stay as they were.
    EXPECT_TRUE(test::callTool(u"nilt.layer.style"_s,
                               {{u"action"_s, u"presetFavorite"_s}, {u"id"_s, preset.id}, {u"favorite"_s, false}},
                               model));
}

} // namespace
} // namespace nilt
