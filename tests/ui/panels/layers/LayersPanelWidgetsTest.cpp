// The layers panel's search row, filter bar, action bar, more menu, advanced
// controls and row menu, each built on a real editor window's view and
// driven as a user drives them.
#include "layers/LayerStack.h"
#include "support/EditorWindowFixture.h"
#include "support/EventLoopSupport.h"
#include "support/ViewModelTestSupport.h"

#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/app/NiltEditorWorkspaceView.h"
#include "ui/controls/ImageEditorHistorySearchField.h"
#include "ui/controls/ImageEditorLayerPropertySlider.h"
#include "ui/panels/layers/ImageEditorLayerActionBar.h"
#include "ui/panels/layers/ImageEditorLayerAdvancedControls.h"
#include "ui/panels/layers/ImageEditorLayerFilterBar.h"
#include "ui/panels/layers/ImageEditorLayerPanelListing.h"
#include "ui/panels/layers/ImageEditorLayerRowContextMenu.h"
#include "ui/panels/layers/ImageEditorLayerSearchRow.h"
#include "ui/workspace/EditorButtonSurface.h"
#include "ui/workspace/ImageEditorView.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

namespace nilt {
namespace {

using test::settle;

// One editor window holding a named stack, bottom first:
// Back, Ink (red label), Group { Inside }, Sky. Sky is selected.
struct PanelFixture : test::EditorWindowFixture {
    // The source of the document's layers and of the ids for each name. A change made here after
    // construction does not reach the window until a test assigns the layers to the document
    // itself.
    test::LayerStack stack;
    bool isInstalled = false;

    PanelFixture() : EditorWindowFixture({.waitForRightDock = true, .focus = Focus::nothing})
    {
        stack.add("Back");
        stack.add("Ink").labelColor = ImageEditorLayerLabelColor::red;
        stack.add("Inside", "Group");
        stack.group("Group");
        stack.add("Sky");
        // This first call also installs the stack, so a test starts with the document filled.
        select({"Sky"});
    }
    QUuid id(const char* name) { return stack.id(QString::fromLatin1(name)); }
    void select(const QStringList& names)
    {
        ImageEditorDocument document = model().document.get();
        // The stack goes in once; later calls only select.
        if (!isInstalled)
            document.layers = stack.layers;
        // Putting the stack in again would throw away what commands have done to the document
        // since, such as a duplicated layer or a new group.
        isInstalled = true;
        // Names are looked up in the stack and not in the document, so a layer that a command
        // created cannot be selected this way.
        document.selectedLayerIDs = stack.ids(names);
        // The last name becomes the primary layer: {"Back", "Ink", "Sky"} selects three and makes
        // Sky the primary one. An empty list clears both the set and the primary layer.
        document.selectedLayerID = names.isEmpty() ? std::nullopt : std::optional(stack.id(names.back()));
        model().document = std::move(document);
        settle();
    }
    const ImageEditorDocumentLayers& layers() const { return model().document.get().layers; }
    QStringList names() const { return test::LayerStack::names(layers()); }
    QStringList selectedNames() const
    {
        return test::LayerStack::names(layers(), model().document.get().selectedLayerIDs);
    }
    const ImageEditorLayer& layer(const char* name) const
    {
        // Reads the live document, so it shows what a command did; the stack still holds the state
        // from before.
        return test::LayerStack::find(layers(), QString::fromLatin1(name));
    }
    QStringList listed() const
    {
        QStringList result;
        // The ids come in row order, top first, and each is turned into its name by a search
        // through the layers. The stack is built bottom first, so the unfiltered result starts
        // with Sky and ends with Back.
        for (const QUuid& listedID : *layerPanelRowIDs(view())) {
            for (const ImageEditorLayer& l : layers()) {
                if (l.id == listedID)
                    result << l.name;
            }
        }
        return result;
    }
    // A widget of the panel, shown on its own over the window's view.
    template <typename Widget>
    std::unique_ptr<Widget> show() const
    {
        // The caller owns the widget and must declare it after the fixture. Locals are destroyed
        // in reverse order, so the widget then goes before the window whose view it was built on.
        auto widget = std::make_unique<Widget>(view());
        widget->show();
        settle();
        return widget;
    }
};

// Fills every submenu, as opening each would.
void openAll(QMenu& menu)
{
    // The signal comes first because its handlers may create the submenus that the loop then looks
    // for. The loop takes direct children and leaves deeper ones to the recursion, so a nested
    // menu is not opened twice in one pass.
    emit menu.aboutToShow();
    for (QMenu* submenu : menu.findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly))
        openAll(*submenu);
}

QAction* item(const QMenu& menu, const QString& name)
{
    // The search includes submenus, but it finds only what has been filled, so openAll() or
    // aboutToShow has to come first. EXPECT is used because ASSERT needs a function returning
    // void; after a failure the null still goes back to the caller.
    QAction* action = menu.findChild<QAction*>(name);
    EXPECT_NE(action, nullptr) << name.toStdString();
    return action;
}

TEST(LayersPanelSearchRow, TypingNarrowsTheListAndTheClearButtonOrEscapeRestoresIt)
{
    PanelFixture f;
    auto row = f.show<ImageEditorLayerSearchRow>();
    const QStringList all{"Sky", "Group", "Inside", "Ink", "Back"};
    EXPECT_EQ(f.listed(), all);
    EXPECT_FALSE(row->clearButton()->isVisible());

    // Containment, ignoring case; the field writes the query on each key.
    row->field()->setFocus();
    QTest::keyClicks(row->field(), QStringLiteral("IN"));
    settle();
    EXPECT_EQ(f.view().state().layerSearchQuery, QStringLiteral("IN"));
    // Group is not listed although its member Inside matches: a search shows the matching layers
    // without their parents. The extra parentheses keep the comma inside the braces from splitting
    // the macro's arguments.
    EXPECT_EQ(f.listed(), (QStringList{"Inside", "Ink"}));
    EXPECT_TRUE(row->clearButton()->isVisible());

    QTest::mouseClick(row->clearButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(row->field()->text(), QString());
    EXPECT_EQ(f.listed(), all);

    // Spaces filter nothing, yet the clear button shows; Escape clears.
    QTest::keyClicks(row->field(), QStringLiteral("  "));
    settle();
    // None of the five names holds a space, so a query taken literally would empty the list. The
    // clear button goes by the raw text instead, which is not empty.
    EXPECT_EQ(f.listed(), all);
    EXPECT_TRUE(row->clearButton()->isVisible());
    QTest::keyClick(row->field(), Qt::Key_Escape);
    settle();
    // The query in the view's state is checked, not just the field, because the list is filtered
    // by the state.
    EXPECT_TRUE(f.view().state().layerSearchQuery.isEmpty());
    EXPECT_FALSE(row->clearButton()->isVisible());
    EXPECT_EQ(row->field()->objectName(), QStringLiteral("image-editor-layer-search-field"));
}

TEST(LayersPanelFilterBar, KindAndLabelFiltersNarrowTheListAndAllRemovesThem)
{
    PanelFixture f;
    auto bar = f.show<ImageEditorLayerFilterBar>();
    auto* group = bar->findChild<EditorButtonSurface*>(QStringLiteral("image-editor-layer-kind-filter-group"));
    ASSERT_NE(group, nullptr);
    QTest::mouseClick(group, Qt::LeftButton);
    settle();
    // The kind filter goes by the layer itself, so the member Inside is left out even though its
    // group matches.
    EXPECT_EQ(f.listed(), QStringList{"Group"});
    // The kind filter is taken off before the label filter is tried, so the next result comes from
    // the label alone. Ink is not a group and could not pass both.
    QTest::mouseClick(bar->findChild<EditorButtonSurface*>(QStringLiteral("image-editor-layer-kind-filter-all")),
                      Qt::LeftButton);
    settle();

    // The menu is not really opened here, so the test sends the signal an opening would send. It
    // does so again before the second lookup and does not keep an action from the first filling.
    emit bar->labelFilterMenu()->aboutToShow();
    item(*bar->labelFilterMenu(), QStringLiteral("image-editor-layer-label-filter-red"))->trigger();
    settle();
    EXPECT_EQ(f.listed(), QStringList{"Ink"});
    // The colour's title fills the format; the tooltip never is the format.
    EXPECT_EQ(bar->labelFilterButton()->toolTip(),
              L10n::format(QStringLiteral("imageEditor.layer.labelFilter.active"),
                           L10n::string(QStringLiteral("imageEditor.layer.label.red"))));
    EXPECT_FALSE(bar->labelFilterButton()->toolTip().contains(QStringLiteral("%@")));

    emit bar->labelFilterMenu()->aboutToShow();
    item(*bar->labelFilterMenu(), QStringLiteral("image-editor-layer-label-filter-all"))->trigger();
    settle();
    EXPECT_EQ(f.listed().size(), 5);

    // A collapsed group hides its members, and the state filter counts a
    // group's full lock.
    f.stack["Group"].isGroupExpanded = false;
    f.stack["Group"].isLocked = true;
    // select() copies the stack once and has already done so, so the changed layers are assigned
    // here by hand.
    ImageEditorDocument document = f.model().document.get();
    document.layers = f.stack.layers;
    f.model().document = std::move(document);
    QTest::mouseClick(bar->findChild<EditorButtonSurface*>(QStringLiteral("image-editor-layer-state-filter-locked")),
                      Qt::LeftButton);
    settle();
    // Inside is hidden by the collapse, so the result does not depend on how the filter treats a
    // member of a locked group.
    EXPECT_EQ(f.listed(), QStringList{"Group"});
}

TEST(LayersPanelActionBar, ButtonsRunTheirCommandsAndFollowTheirConditions)
{
    PanelFixture f;
    auto bar = f.show<ImageEditorLayerActionBar>();
    const auto button = [&](const char* key) { return bar->button(QString::fromLatin1(key)); };

    QTest::mouseClick(button("imageEditor.action.layerNew"), Qt::LeftButton);
    settle();
    EXPECT_EQ(f.layers().size(), 6u);
    // Undoing the new layer brings back five layers. The checks below also count on Sky being the
    // selected layer again.
    f.model().undo();
    settle();
    EXPECT_EQ(f.layers().size(), 5u);

    // Sky is the top listed layer: up is off, down moves it past Group.
    EXPECT_FALSE(button("imageEditor.action.layerUp")->isEnabled());
    ASSERT_TRUE(button("imageEditor.action.layerDown")->isEnabled());

    // With nothing listed, up and down are off though a layer is selected.
    f.view().updateState([](ImageEditorViewState& s) { s.layerSearchQuery = QStringLiteral("nothing like it"); });
    settle();
    // The two buttons go by the listed rows and not by the document's order alone, so an empty
    // list leaves no place to move to.
    EXPECT_FALSE(button("imageEditor.action.layerUp")->isEnabled());
    EXPECT_FALSE(button("imageEditor.action.layerDown")->isEnabled());

    // Hidden by the search, Group is stepped over: Sky lands below Ink.
    f.view().updateState([](ImageEditorViewState& s) { s.layerSearchQuery = QStringLiteral("k"); });
    settle();
    // Sky, Ink and Back contain a "k"; Group and Inside do not.
    EXPECT_EQ(f.listed(), (QStringList{"Sky", "Ink", "Back"}));
    QTest::mouseClick(button("imageEditor.action.layerDown"), Qt::LeftButton);
    settle();
    // One step down in the listed rows can be several places in the document: Sky passes the
    // hidden Group and its member as well as Ink.
    EXPECT_EQ(f.listed(), (QStringList{"Ink", "Sky", "Back"}));

    // Duplicate needs a selected layer; delete removes the selection.
    f.select({});
    EXPECT_FALSE(button("imageEditor.action.layerDuplicate")->isEnabled());
    EXPECT_FALSE(button("imageEditor.action.layerDelete")->isEnabled());
    // The query "k" is still set from above. Back matches it, so the layer is selected and listed
    // at once.
    f.select({"Back"});
    EXPECT_TRUE(button("imageEditor.action.layerMaskAdd")->isEnabled());
    QTest::mouseClick(button("imageEditor.action.layerMaskAdd"), Qt::LeftButton);
    settle();
    EXPECT_TRUE(f.layer("Back").mask.has_value());
    // The layer now has its mask, so there is none left to add and the button turns off.
    EXPECT_FALSE(button("imageEditor.action.layerMaskAdd")->isEnabled());
    QTest::mouseClick(button("imageEditor.action.layerDelete"), Qt::LeftButton);
    settle();
    // The names are read from the document, because a layer missing from the list could also have
    // been hidden by the query.
    EXPECT_FALSE(f.names().contains(QStringLiteral("Back")));
    EXPECT_TRUE(bar->moreButton()->isEnabled());
}

TEST(LayersPanelMoreMenu, ItemsFollowTheEditorAndTheLabelSubmenuTagsTheSelection)
{
    PanelFixture f;
    auto bar = f.show<ImageEditorLayerActionBar>();
    f.select({"Group"});
    QMenu& menu = *bar->moreMenu();
    openAll(menu);
    // The item keeps the object name of the merge-down action while its text follows the
    // selection. With a group selected it reads as merging the group.
    EXPECT_EQ(item(menu, QStringLiteral("imageEditor.action.layerMergeDown"))->text(),
              L10n::string(QStringLiteral("imageEditor.action.layerMergeGroup")));
    // Group starts expanded, so it can be collapsed but not expanded.
    EXPECT_TRUE(item(menu, QStringLiteral("imageEditor.action.layerGroupsCollapseSelected"))->isEnabled());
    EXPECT_FALSE(item(menu, QStringLiteral("imageEditor.action.layerGroupsExpandSelected"))->isEnabled());
    item(menu, QStringLiteral("image-editor-layer-label-green"))->trigger();
    settle();
    EXPECT_EQ(f.layer("Group").labelColor, ImageEditorLayerLabelColor::green);

    item(menu, QStringLiteral("imageEditor.action.layerMoreOpenMenu"))->trigger();
    // There is no settle() before this check, so the action has to set the status text before
    // trigger() returns.
    EXPECT_EQ(f.model().workspace.statusText.get(),
              L10n::string(QStringLiteral("imageEditor.status.layerMoreOpenMenu")));

    f.select({});
    // The menu is filled again because its items were set for the earlier selection.
    openAll(menu);
    // A submenu is switched off through its menuAction(), the entry that stands for it in the
    // parent menu.
    EXPECT_FALSE(
        menu.findChild<QMenu*>(QStringLiteral("image-editor-layer-more-label-color"))->menuAction()->isEnabled());
}

TEST(LayersPanelAdvancedControls, AnOpacityDragIsOneUndoStepAndUndoMidDragCancelsIt)
{
    PanelFixture f;
    auto controls = f.show<ImageEditorLayerAdvancedControls>();
    EXPECT_FALSE(controls->viewport()->isVisible());
    EXPECT_EQ(controls->header()->property("accessibilityValue").toString(), QStringLiteral("collapsed"));
    QTest::mouseClick(controls->header(), Qt::LeftButton);
    settle();
    ASSERT_TRUE(controls->viewport()->isVisible());
    EXPECT_EQ(controls->header()->property("accessibilityValue").toString(), QStringLiteral("expanded"));
    // A pixel layer among the selection: 27 modes, no pass-through.
    QComboBox* picker = controls->blendModePicker();
    EXPECT_EQ(picker->count(), 27);
    const size_t depthBeforeBlend = f.model().undoStack.size();
    // The mode is found by its data and not by its displayed text, so the language does not
    // matter. findData() gives -1 when nothing matches, which the next check stops on.
    const int multiply = picker->findData(QStringLiteral("multiply"));
    ASSERT_GE(multiply, 0);
    picker->setCurrentIndex(multiply);
    // setCurrentIndex() does not emit activated(), which Qt keeps for a user's choice, so the test
    // emits it. The index is set first so that a handler reading the current entry finds the new
    // one.
    emit picker->activated(multiply);
    settle();
    EXPECT_EQ(f.layer("Sky").blendMode, ImageEditorBlendMode::multiply);
    EXPECT_EQ(f.model().undoStack.size(), depthBeforeBlend + 1);
    f.model().undo();
    settle();
    // The undo changes the document, and the picker has to follow without being touched.
    EXPECT_EQ(picker->currentData().toString(), QStringLiteral("normal"));

    ImageEditorLayerPropertyNativeSlider* opacity = controls->sliders().front()->slider();
    ASSERT_EQ(controls->sliders().front()->property(), ImageEditorLayerGestureProperty::opacity);
    const size_t undoDepth = f.model().undoStack.size();
    const size_t historyLength = f.model().document.get().history.size();
    const int y = opacity->height() / 2;
    // The drag starts near the right end, where full opacity lies, and goes left in two moves. If
    // each move were recorded by itself, the undo depth would grow by more than the one step
    // expected below.
    QTest::mousePress(opacity, Qt::LeftButton, {}, QPoint(opacity->width() - 2, y));
    QTest::mouseMove(opacity, QPoint(opacity->width() / 2, y));
    QTest::mouseMove(opacity, QPoint(opacity->width() / 4, y));
    QTest::mouseRelease(opacity, Qt::LeftButton, {}, QPoint(opacity->width() / 4, y));
    settle();
    const double dragged = f.layer("Sky").opacity;
    // The pointer stops at a quarter of the width. The limit is loose because the exact value
    // depends on the slider's handle and margins.
    EXPECT_LT(dragged, 0.5);
    EXPECT_EQ(f.model().undoStack.size(), undoDepth + 1);
    EXPECT_EQ(f.model().document.get().history.size(), historyLength + 1);
    // The label shows whole percents, rounded: an opacity of 0.246 gives 24.6 and reads 25%.
    EXPECT_EQ(controls->findChild<QLabel*>(QStringLiteral("image-editor-layer-opacity-value"))->text(),
              QString::number(std::llround(dragged * 100)) + u'%');
    f.model().undo();
    settle();
    // One undo returns to the value from before the press, not to that of an earlier move.
    EXPECT_EQ(f.layer("Sky").opacity, 1.0);

    // An undo during a drag puts the value back and leaves no trace; the rest
    // of the drag changes nothing.
    const size_t depthBefore = f.model().undoStack.size();
    QTest::mousePress(opacity, Qt::LeftButton, {}, QPoint(opacity->width() - 2, y));
    QTest::mouseMove(opacity, QPoint(opacity->width() / 2, y));
    // The opacity has to change during the drag, before the release; otherwise the undo below
    // would have nothing to cancel. No settle() comes first, so the move writes the value at once.
    ASSERT_LT(f.layer("Sky").opacity, 1.0);
    f.model().undo();
    // The button is still down. If the drag went on after the undo, this move would lower the
    // opacity again and the release could record a step.
    QTest::mouseMove(opacity, QPoint(opacity->width() / 4, y));
    QTest::mouseRelease(opacity, Qt::LeftButton, {}, QPoint(opacity->width() / 4, y));
    settle();
    EXPECT_EQ(f.layer("Sky").opacity, 1.0);
    EXPECT_EQ(f.model().undoStack.size(), depthBefore);
}

TEST(LayersPanelAdvancedControls, NoSelectionShowsFallbacksAndOnlyOpacityStaysEnabled)
{
    PanelFixture f;
    // The section is expanded through the view's state before the controls are built, so no click
    // on the header is needed.
    f.view().updateState([](ImageEditorViewState& s) { s.isLayerAdvancedControlsExpanded = true; });
    auto controls = f.show<ImageEditorLayerAdvancedControls>();
    // The selection is cleared after the controls exist, so they have to follow a change and not
    // just start out right.
    f.select({});
    EXPECT_EQ(controls->blendModePicker()->count(), 1);
    // The enabled state must equal the test for opacity, so a slider wrongly on and an opacity
    // slider wrongly off both fail. The number printed tells which one it was.
    for (ImageEditorLayerPropertySlider* slider : controls->sliders())
        EXPECT_EQ(slider->slider()->isEnabled(), slider->property() == ImageEditorLayerGestureProperty::opacity)
            << int(slider->property());
    EXPECT_FALSE(controls->findChild<QWidget*>(QStringLiteral("image-editor-layer-mask-controls"))->isVisible());
    f.select({"Group"});
    // One entry more than the 27 for a pixel layer, since a group can also pass through.
    EXPECT_EQ(controls->blendModePicker()->count(), 28);
}

TEST(LayersPanelRowMenu, ItemsActOnTheClickedLayerOrTheWholeSelection)
{
    PanelFixture f;
    f.select({"Back", "Ink", "Sky"});
    // Each call builds a new menu, because the items are set up for the state at that moment.
    // After a command or a new selection the menu has to be made again.
    const auto menuFor = [&](const char* name) {
        auto menu = std::make_unique<QMenu>();
        populateLayerRowContextMenu(f.view(), *menu, f.id(name));
        openAll(*menu);
        return menu;
    };
    // The items' object names end in the clicked layer's id, without braces and in capitals, so a
    // lookup has to build the same form.
    const auto suffix = [&](const char* name) { return f.id(name).toString(QUuid::WithoutBraces).toUpper(); };

    // Outside the selection: Duplicate copies the clicked layer alone.
    auto menu = menuFor("Inside");
    item(*menu, QStringLiteral("image-editor-layer-context-duplicate-") + suffix("Inside"))->trigger();
    settle();
    EXPECT_EQ(f.layers().size(), 6u);
    // The copy has become the whole selection and replaced the three layers, so a test that needs
    // them must select them again.
    EXPECT_EQ(f.selectedNames().size(), 1);
    EXPECT_TRUE(f.selectedNames().front().startsWith(QStringLiteral("Inside")));

    // Inside the selection: Group takes all three.
    f.select({"Back", "Ink", "Sky"});
    menu = menuFor("Ink");
    EXPECT_EQ(item(*menu, QStringLiteral("image-editor-layer-context-merge-") + suffix("Ink"))->text(),
              L10n::string(QStringLiteral("imageEditor.action.layerMergeSelected")));
    // Only a group row has the expand and collapse items.
    EXPECT_EQ(menu->findChild<QAction*>(QStringLiteral("image-editor-layer-context-groups-expand-") + suffix("Ink")),
              nullptr);
    item(*menu, QStringLiteral("image-editor-layer-context-group-") + suffix("Ink"))->trigger();
    settle();
    // The test stops if Back has no group, because the checks below compare the other layers with
    // its group id.
    ASSERT_TRUE(f.layer("Back").groupID.has_value());
    // The three go into a new group and not into the one that already existed.
    EXPECT_NE(f.layer("Back").groupID, f.id("Group"));
    EXPECT_EQ(f.layer("Ink").groupID, f.layer("Back").groupID);
    EXPECT_EQ(f.layer("Sky").groupID, f.layer("Back").groupID);

    // A lock from the submenu on an unselected row locks it alone.
    menu = menuFor("Group");
    EXPECT_NE(
        menu->findChild<QAction*>(QStringLiteral("image-editor-layer-context-groups-collapse-") + suffix("Group")),
        nullptr);
    EXPECT_EQ(item(*menu, QStringLiteral("image-editor-layer-context-merge-") + suffix("Group"))->text(),
              L10n::string(QStringLiteral("imageEditor.action.layerMergeGroup")));
    item(*menu, QStringLiteral("image-editor-layer-context-lock-full-on-") + suffix("Group"))->trigger();
    settle();
    EXPECT_TRUE(f.layer("Group").isLocked);
    // Acting on a row outside the selection also makes that row the selection.
    EXPECT_EQ(f.selectedNames(), QStringList{"Group"});
    menu = menuFor("Group");
    EXPECT_FALSE(
        item(*menu, QStringLiteral("image-editor-layer-context-lock-full-on-") + suffix("Group"))->isEnabled());
    // A layer under full lock cannot be deleted, and the lock item above is off because the lock
    // is already on.
    EXPECT_FALSE(item(*menu, QStringLiteral("image-editor-layer-context-delete-") + suffix("Group"))->isEnabled());
    EXPECT_FALSE(
        item(*menu, QStringLiteral("image-editor-layer-context-visibility-show-all-") + suffix("Group"))->isEnabled());
    // No Figma link, no Figma section.
    EXPECT_EQ(menu->findChild<QAction*>(QStringLiteral("image-editor-layer-open-figma-source-") + suffix("Group")),
              nullptr);
}

TEST(LayersPanelRowMenu, RenameAndOrderUseTheRowAndTheListedLayers)
{
    PanelFixture f;
    const QString suffix = f.id("Sky").toString(QUuid::WithoutBraces).toUpper();
    // Sky alone, at the top of the listed layers: Top and Up are off, Down
    // and Bottom on, and nothing to align it with.
    QMenu single;
    populateLayerRowContextMenu(f.view(), single, f.id("Sky"));
    openAll(single);
    EXPECT_FALSE(item(single, QStringLiteral("image-editor-layer-context-order-top-") + suffix)->isEnabled());
    EXPECT_FALSE(item(single, QStringLiteral("image-editor-layer-context-order-up-") + suffix)->isEnabled());
    EXPECT_TRUE(item(single, QStringLiteral("image-editor-layer-context-order-down-") + suffix)->isEnabled());
    EXPECT_TRUE(item(single, QStringLiteral("image-editor-layer-context-order-bottom-") + suffix)->isEnabled());
    // Aligning to selected layers needs a second layer, while aligning to the canvas works for
    // one. So the first is off and the canvas submenu is still there.
    EXPECT_FALSE(
        item(single, QStringLiteral("image-editor-layer-context-align-selectedLayers-left-") + suffix)->isEnabled());
    EXPECT_TRUE(single.findChild<QMenu*>(QStringLiteral("image-editor-layer-context-align-canvas-") + suffix));

    f.select({"Back", "Ink", "Sky"});
    QMenu rename;
    populateLayerRowContextMenu(f.view(), rename, f.id("Ink"));
    item(rename,
         QStringLiteral("image-editor-layer-context-rename-") + f.id("Ink").toString(QUuid::WithoutBraces).toUpper())
        ->trigger();
    settle();
    // Renaming narrows the selection from three layers to the clicked one.
    EXPECT_EQ(f.selectedNames(), QStringList{"Ink"});
    EXPECT_EQ(f.view().state().renamingLayerID, f.id("Ink"));
    // The draft starts as the current name, and both the renamed and the focused id must point to
    // the same row for its editor to take the typing.
    EXPECT_EQ(f.view().state().inlineLayerNameDraft, QStringLiteral("Ink"));
    EXPECT_EQ(f.view().state().focusedInlineLayerNameID, f.id("Ink"));
}

TEST(LayersPanelMenus, EveryItemShowsALocalisedText)
{
    PanelFixture f;
    f.select({"Back", "Ink"});
    QMenu row;
    // The clicked row is a group outside the selection, which brings in the expand and collapse
    // items that other rows lack.
    populateLayerRowContextMenu(f.view(), row, f.id("Group"));
    openAll(row);
    auto bar = f.show<ImageEditorLayerActionBar>();
    openAll(*bar->moreMenu());
    auto filters = f.show<ImageEditorLayerFilterBar>();
    openAll(*filters->labelFilterMenu());
    int count = 0;
    for (const QMenu* menu : {&row, bar->moreMenu(), filters->labelFilterMenu()}) {
        // findChildren reaches into the submenus, which openAll() has filled beforehand.
        for (const QAction* action : menu->findChildren<QAction*>()) {
            if (action->isSeparator())
                continue;
            ++count;
            EXPECT_FALSE(action->text().startsWith(QStringLiteral("imageEditor.")))
                << action->objectName().toStdString();
        }
        for (const QMenu* submenu : menu->findChildren<QMenu*>())
            EXPECT_FALSE(submenu->title().startsWith(QStringLiteral("imageEditor.")))
                << submenu->objectName().toStdString();
    }
    // Guards against an empty pass: if the menus had not been filled, the loops would have nothing
    // to check and the test would succeed.
    EXPECT_GT(count, 100);
    for (const EditorButtonSurface* button : bar->findChildren<EditorButtonSurface*>())
        EXPECT_FALSE(button->toolTip().startsWith(QStringLiteral("imageEditor.")))
            << button->objectName().toStdString();
    for (const EditorButtonSurface* button : filters->findChildren<EditorButtonSurface*>())
        EXPECT_FALSE(button->toolTip().startsWith(QStringLiteral("imageEditor.")))
            << button->objectName().toStdString();
}

} // namespace
} // namespace nilt
