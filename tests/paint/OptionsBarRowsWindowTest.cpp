// The options bar rows of this area through the real window: the gradient
// overlay stop and midpoint fields, the brush preset menu and the patch
// pattern's Use Pattern button.
#include "support/PictureLayerWindow.h"

#include "document/ImageEditorSelection.h"
#include "paint/ImageEditorGradientOverlayCanvasEdits.h"
#include "platform/L10n.h"
#include "ui/controls/ImageEditorColorPanel.h"
#include "ui/controls/ImageEditorColorWell.h"
#include "ui/panels/options-bar/ImageEditorToolOptionsContent.h"

#include <QAbstractButton>
#include <QColor>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

#include <array>

namespace nilt {
namespace {

using test::settle;

// Where a test leaves a picture of what it drove, for a person to look at.
void keepShot(QWidget& widget, const QString& name)
{
    // A picture is taken only when NILT_TEST_SHOTS names a folder. Unset and empty both read as an
    // empty string here, so an ordinary run returns before anything is rendered.
    const QString folder = qEnvironmentVariable("NILT_TEST_SHOTS");
    if (folder.isEmpty())
        return;
    // Saving a pixmap does not create folders, so the whole path is made first; mkpath also
    // succeeds when the folder is already there.
    QDir().mkpath(folder);
    widget.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// A percentage field's identifier names its text field. A field the bar
// had no room for is reached through the bar's overflow menu, as a user
// would.
void typeInto(QLineEdit& field, const QString& text)
{
    // A field that is not visible is taken to sit in the overflow panel. Its window is then that
    // popup, whose parent widget must be the visible overflow button, and clicking the button has
    // to bring the field into view before any key is sent.
    if (!field.isVisible()) {
        // The overflow panel is a popup window of the overflow button.
        auto* overflow = qobject_cast<QAbstractButton*>(field.window()->parentWidget());
        ASSERT_TRUE(overflow && overflow->isVisible());
        ASSERT_EQ(overflow->objectName(), QStringLiteral("image-editor-options-overflow"));
        overflow->click();
        settle();
        ASSERT_TRUE(field.isVisible());
    }
    // Focus comes first and is given time to settle. Selecting all then makes the typed digits
    // replace the old value rather than add to it, and Return commits them as one entry.
    field.setFocus();
    settle();
    field.selectAll();
    QTest::keyClicks(&field, text);
    QTest::keyClick(&field, Qt::Key_Return);
    settle();
}

// A window whose back layer has a gradient overlay with four stops, at 0, 0.3, 0.6 and 1, each
// with its midpoint at 0.5. Stops 1 and 2 are therefore interior and 0 and 3 are the ends, which
// decides the fields a selected stop gets.
struct OverlayWindow : test::PictureLayerWindow {
    OverlayWindow()
    {
        model().document.modify([](ImageEditorDocument& document) {
            ImageEditorLayerStyle& style = document.layers.editBack().style.edit();
            style.gradientOverlayEnabled = true;
            style.gradientOverlayColorStops = std::vector<ImageEditorGradientColorStop>{
                {0, 0, 0, 0, 1, 0.5}, {0.3, 1, 0, 0, 1, 0.5}, {0.6, 0, 1, 0, 1, 0.5}, {1, 1, 1, 1, 1, 0.5}};
        });
        model().tool.selectedTool = ImageEditorTool::move;
        // Emptied after the setup so that a test's undo count covers only the edits it makes
        // itself.
        model().undoStack.clear();
        settle();
    }
    ImageEditorToolOptionsContent& bar() const { return *view().rootLayout()->toolOptions(); }
    template <typename T>
    T* find(const QString& name) const
    {
        // Gives null when no child has the name, which the tests read as the field not being
        // shown. The names end in the index of the stop, so a field must be looked up again once
        // the selected index changes.
        return bar().findChild<T*>(name);
    }
    // Sets both indexes at once, so passing nullopt for one clears whatever was selected there
    // before. The bar is settled before returning, so its fields can be looked up straight away.
    void select(std::optional<int> stop, std::optional<int> midpoint) const
    {
        view().updateState([&](ImageEditorViewState& state) {
            state.selectedGradientOverlayStopIndex = stop;
            state.selectedGradientOverlayMidpointIndex = midpoint;
        });
        settle();
    }
};

TEST(OptionsBarRowsWindow, TheStopFieldsEditTheSelectedStopOfTheOverlay)
{
    OverlayWindow f;
    f.select(1, std::nullopt);
    auto* opacity = f.find<QLineEdit>(QStringLiteral("image-editor-gradient-overlay-canvas-stop-opacity-1"));
    ASSERT_TRUE(opacity);
    EXPECT_TRUE(f.find<QWidget>(QStringLiteral("image-editor-gradient-overlay-canvas-stop-color-1")));
    keepShot(*f.view().rootLayout()->optionsBar(), QStringLiteral("gradient-stop-fields"));

    typeInto(*opacity, QStringLiteral("40"));
    // The field takes percent and the stop holds a fraction: 40 becomes 0.4.
    EXPECT_NEAR(activeGradientOverlayStops(f.model())[1].alpha, 0.4, 1e-9);
    EXPECT_EQ(f.model().undoStack.size(), 1u);

    // A position past the next stop moves the stop there; the bar follows it.
    auto* position = f.find<QLineEdit>(QStringLiteral("image-editor-gradient-overlay-canvas-stop-position-1"));
    ASSERT_TRUE(position);
    typeInto(*position, QStringLiteral("80"));
    // The stop moves from 0.3 to 0.8, past its neighbour at 0.6. The order is now 0, 0.6, 0.8, 1,
    // so the edited stop is found at index 2 and the selection has to move from 1 to 2 with it.
    EXPECT_NEAR(activeGradientOverlayStops(f.model())[2].position, 0.8, 1e-9);
    EXPECT_EQ(f.view().state().selectedGradientOverlayStopIndex, 2);
    settle();
    EXPECT_TRUE(f.find<QWidget>(QStringLiteral("image-editor-gradient-overlay-canvas-stop-opacity-2")));

    // End stops show no position; hidden extras hide the row.
    f.select(0, std::nullopt);
    EXPECT_TRUE(f.find<QWidget>(QStringLiteral("image-editor-gradient-overlay-canvas-stop-opacity-0")));
    EXPECT_FALSE(f.find<QWidget>(QStringLiteral("image-editor-gradient-overlay-canvas-stop-position-0")));
    f.model().document.modify([](ImageEditorDocument& document) { document.areExtrasVisible = false; });
    settle();
    EXPECT_FALSE(f.find<QWidget>(QStringLiteral("image-editor-gradient-overlay-canvas-stop-opacity-0")));
}

TEST(OptionsBarRowsWindow, TheMidpointFieldSetsTheMidpoint)
{
    OverlayWindow f;
    f.select(std::nullopt, 0);
    auto* midpoint = f.find<QLineEdit>(QStringLiteral("image-editor-gradient-overlay-canvas-midpoint-position-0"));
    ASSERT_TRUE(midpoint);
    keepShot(*f.view().rootLayout()->optionsBar(), QStringLiteral("gradient-midpoint-field"));
    typeInto(*midpoint, QStringLiteral("25"));
    // Midpoint 0 is stored on stop 0. It started at 0.5, so 0.25 can only come from the typed 25.
    EXPECT_NEAR(activeGradientOverlayStops(f.model())[0].midpoint, 0.25, 1e-9);
    EXPECT_EQ(f.model().document.get().history.back().title,
              L10n::string(QStringLiteral("imageEditor.history.gradientOverlayMidpointPosition")));
}

TEST(OptionsBarRowsWindow, TheBrushPresetMenuAppliesAPresetAndItsTitleFollowsTheSettings)
{
    // Declared before the window so that it is in force while the window is built and, as locals
    // are destroyed in reverse order, until the window is gone.
    const test::StoredBrushPresetsCleared cleared;
    test::PictureLayerWindow f;
    f.model().tool.selectedTool = ImageEditorTool::brush;
    settle();
    auto* button =
        f.view().rootLayout()->toolOptions()->findChild<QToolButton*>(QStringLiteral("image-editor-brush-preset-menu"));
    ASSERT_TRUE(button);
    QMenu* menu = button->menu();
    ASSERT_TRUE(menu);
    // Emitted by hand in place of opening the popup. It is emitted again below after each change,
    // before the menu's items are looked up.
    emit menu->aboutToShow();
    auto* large = menu->findChild<QAction*>(QStringLiteral("image-editor-brush-preset-builtin-built-in-72-px"));
    ASSERT_TRUE(large);
    EXPECT_FALSE(menu->findChild<QAction*>(QStringLiteral("image-editor-brush-preset-command-delete")))
        << "no custom preset is selected";
    large->trigger();
    settle();
    EXPECT_EQ(f.model().brush.brushSize.get(), 72);
    EXPECT_EQ(f.model().brush.selectedBrushPresetID.get(), QStringLiteral("built-in-72-px"));
    EXPECT_EQ(button->text(), large->text());
    keepShot(*f.view().rootLayout()->optionsBar(), QStringLiteral("brush-preset-menu-button"));

    // Any size other than the preset's 72 makes the settings differ from it, and the title then
    // wraps the preset's name in the modified form.
    f.model().brush.brushSize = 50;
    settle();
    EXPECT_EQ(button->text(), L10n::format(QStringLiteral("imageEditor.brushPreset.modified"), large->text()));

    // The recents now lead the menu, and a custom preset of the settings
    // brings its own commands.
    emit menu->aboutToShow();
    EXPECT_TRUE(menu->findChild<QAction*>(QStringLiteral("image-editor-brush-preset-recent-built-in-72-px")));
    menu->findChild<QAction*>(QStringLiteral("image-editor-brush-preset-command-create"))->trigger();
    settle();
    ASSERT_EQ(f.model().brush.customBrushPresets.get().size(), 1u);
    // The new preset takes the current size, 50, not the 72 of the preset it started from.
    EXPECT_EQ(f.model().brush.customBrushPresets.get()[0].size, 50);
    emit menu->aboutToShow();
    EXPECT_TRUE(menu->findChild<QAction*>(QStringLiteral("image-editor-brush-preset-command-delete")));
}

TEST(OptionsBarRowsWindow, ThePatternColourRowSetsThePatternColourWithoutAlpha)
{
    test::PictureLayerWindow f;
    f.model().tool.selectedTool = ImageEditorTool::patchTool;
    f.model().selectionSettings.patchPatternContent.modify([](ImageEditorPatternFillContent& content) {
        content.red = 0.2;
        content.green = 0.4;
        content.blue = 0.6;
        content.opacity = 0.5;
    });
    settle();
    auto* well = f.view().rootLayout()->toolOptions()->findChild<ImageEditorColorWellControl*>(
        QStringLiteral("image-editor-patch-pattern-color"));
    ASSERT_TRUE(well);
    EXPECT_EQ(well->color(), (RGBAColor{0.2, 0.4, 0.6, 1})) << "shown opaque, whatever the pattern's opacity";
    EXPECT_EQ(well->focusPolicy(), Qt::NoFocus);

    well->activateColorPanel();
    // An alpha of 64 is about 0.25, which matches neither the pattern's 0.5 nor the well's opaque
    // 1, so a picked alpha that got through would show in either check.
    ImageEditorColorPanel::shared().userDidPickColor(QColor(255, 0, 0, 64));
    settle();
    const ImageEditorPatternFillContent& content = f.model().selectionSettings.patchPatternContent.get();
    EXPECT_EQ((std::array{content.red, content.green, content.blue}), (std::array{1.0, 0.0, 0.0}));
    EXPECT_EQ(content.opacity, 0.5) << "the picked alpha is dropped";
    EXPECT_EQ(well->color(), (RGBAColor{1, 0, 0, 1}));
    EXPECT_TRUE(f.model().undoStack.empty()) << "a setting, not an edit";
    // The panel is shared by the whole process, so it is closed here rather than left open for the
    // tests that follow.
    ImageEditorColorPanel::shared().close();
}

TEST(OptionsBarRowsWindow, UsePatternPatchesTheSelectionAsOneStep)
{
    test::PictureLayerWindow f;
    f.model().tool.selectedTool = ImageEditorTool::patchTool;
    settle();
    auto* use = f.view().rootLayout()->toolOptions()->findChild<QAbstractButton*>(
        QStringLiteral("image-editor-patch-use-pattern"));
    ASSERT_TRUE(use);
    EXPECT_FALSE(use->isEnabled()) << "nothing selected";
    f.model().document.modify([](ImageEditorDocument& document) {
        document.selection = ImageEditorSelection::fromRect(QRectF(20, 20, 60, 60));
    });
    // Cleared after the selection is set, so the single step counted at the end is the patch
    // alone.
    f.model().undoStack.clear();
    settle();
    ASSERT_TRUE(use->isEnabled());
    // The copy keeps the old pixels, since a QImage's shared data is detached when one side is
    // written.
    const QImage before = f.pixels();
    use->click();
    settle();
    EXPECT_NE(f.pixels(), before);
    // The selection spans 20 to 80 on both axes, so (200, 200) lies well clear of its edge.
    EXPECT_EQ(f.pixel(200, 200), before.pixelColor(200, 200)) << "outside the selection";
    EXPECT_EQ(f.model().undoStack.size(), 1u);
    EXPECT_EQ(f.model().document.get().history.back().title,
              L10n::string(QStringLiteral("imageEditor.history.selectionPatchPattern")));
}

} // namespace
} // namespace nilt
