/*
 * Runs the commands behind the Window menu directly on a view model and reads the result back from
 * its published values, without a menu or a widget. A test puts the model into a known state,
 * calls a command and compares the flag or value it should have changed, often together with the
 * localized status text the command leaves. Every test builds its own model, and the panel test
 * builds one for each case, so nothing carries over between them.
 */
#include "panels/ImageEditorColorCommands.h"
#include "panels/ImageEditorWindowMenuCommands.h"
#include "platform/L10n.h"
#include "support/ViewModelTestSupport.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

TEST(WindowMenuCommands, PanelToggleFlipsOneFlagAndNamesItInTitleAndStatus)
{
    // One panel with the title keys expected while it is shown and while it is hidden, and the
    // status key expected after hiding it.
    struct Case {
        ImageEditorPanelFlag panel;
        const char* hideTitle;
        const char* showTitle;
        const char* hiddenStatus;
    };
    const Case cases[] = {
        {ImageEditorPanelFlag::hotspots, "imageEditor.action.hotspotsHidePanel",
         "imageEditor.action.hotspotsShowPanelVisibility", "imageEditor.status.hotspotsPanelHidden"},
        {ImageEditorPanelFlag::options, "imageEditor.action.optionsHideBar", "imageEditor.action.optionsShowBar",
         "imageEditor.status.optionsBarHidden"},
        {ImageEditorPanelFlag::layers, "imageEditor.action.layersHidePanel",
         "imageEditor.action.layersShowPanelVisibility", "imageEditor.status.layersPanelHidden"},
    };
    for (const Case& c : cases) {
        auto model = test::makeViewModel();
        // Brings the panel to visible whatever its default is, so the toggle under test always
        // hides it.
        if (!isPanelVisible(*model, c.panel))
            togglePanel(*model, c.panel);
        ASSERT_TRUE(isPanelVisible(*model, c.panel)) << toString(c.panel).toStdString();
        EXPECT_EQ(panelVisibilityTitleKey(*model, c.panel), QLatin1String(c.hideTitle));
        // None of the cases is the navigator, so its flag serves as the control: it must come
        // through the toggle unchanged.
        const bool navigatorBefore = model->workspace.isNavigatorPanelVisible;

        togglePanel(*model, c.panel);
        EXPECT_FALSE(isPanelVisible(*model, c.panel));
        EXPECT_EQ(model->workspace.statusText.get(), L10n::string(QLatin1String(c.hiddenStatus)));
        // The title names what the next click would do, so it changes from hide to show once the
        // panel is hidden.
        EXPECT_EQ(panelVisibilityTitleKey(*model, c.panel), QLatin1String(c.showTitle));
        EXPECT_EQ(model->workspace.isNavigatorPanelVisible.get(), navigatorBefore);
    }
}

TEST(WindowMenuCommands, RestoreDefaultShowsStandardPanelsHidesSlicesAndHotspots)
{
    auto model = test::makeViewModel();
    auto& workspace = model->workspace;
    // Every flag is set to the opposite of what is expected below, so no check can pass unless the
    // restore did its work.
    workspace.areToolsPanelVisible = false;
    workspace.isLayersPanelVisible = false;
    workspace.isHotspotsPanelVisible = true;
    workspace.isSlicesPanelVisible = true;
    // Restoring also has to drop the hotspot selection, not just hide the panel.
    workspace.selectedHotspotID = QUuid::createUuid();
    workspace.isStatusBarVisible = false;

    restoreDefaultWorkspace(*model);

    EXPECT_TRUE(workspace.areToolsPanelVisible.get());
    EXPECT_TRUE(workspace.isLayersPanelVisible.get());
    EXPECT_FALSE(workspace.isHotspotsPanelVisible.get());
    EXPECT_FALSE(workspace.isSlicesPanelVisible.get());
    EXPECT_FALSE(workspace.selectedHotspotID.get().has_value());
    EXPECT_TRUE(workspace.isStatusBarVisible.get());

    // Starts from the status bar the restore has just shown, so this toggle hides it.
    toggleStatusBar(*model);
    EXPECT_FALSE(workspace.isStatusBarVisible.get());
    EXPECT_EQ(workspace.statusText.get(), L10n::string(QStringLiteral("imageEditor.status.statusBarHidden")));
}

TEST(WindowMenuCommands, OptionPresetsClampToTheirRanges)
{
    auto model = test::makeViewModel();
    // A size of 1 is within the range and stays as it is, while 500 is held to 96.
    setBrushSizePreset(*model, 1);
    EXPECT_DOUBLE_EQ(model->brush.brushSize.get(), 1.0);
    setBrushSizePreset(*model, 500);
    EXPECT_DOUBLE_EQ(model->brush.brushSize.get(), 96.0);
    // Opacity presets are percentages, so 25 is stored as 0.25. Zero is raised to 0.05, while a
    // hardness of 0 is allowed and stays 0.
    setOpacityPreset(*model, 25);
    EXPECT_DOUBLE_EQ(model->brush.opacity.get(), 0.25);
    setOpacityPreset(*model, 0);
    EXPECT_DOUBLE_EQ(model->brush.opacity.get(), 0.05);
    setHardnessPreset(*model, 0);
    EXPECT_DOUBLE_EQ(model->brush.hardness.get(), 0.0);
    setSelectionModeFromMenu(*model, ImageEditorSelectionMode::intersect);
    EXPECT_EQ(model->selectionSettings.selectionMode.get(), ImageEditorSelectionMode::intersect);
}

TEST(WindowMenuCommands, SwatchesSetOneColourAndSwappingTwiceRestoresBoth)
{
    auto model = test::makeViewModel();
    const auto& swatches = ImageEditorColorSwatch::defaults();
    // Only the foreground changes; the background stays white. The checked access at(3) throws if
    // the list has fewer than four swatches.
    applyForegroundSwatch(*model, swatches.at(3));
    EXPECT_EQ(model->colors.foregroundColor.get(), swatches.at(3).color);
    EXPECT_EQ(model->colors.backgroundColor.get(), RGBAColor::white());
    EXPECT_TRUE(model->workspace.statusText.get().contains(swatches.at(3).localizedName()));

    // Copied before the swaps, so it is compared with the colour that went in and not with the
    // live value.
    const RGBAColor foreground = model->colors.foregroundColor.get();
    swapColors(*model);
    swapColors(*model);
    EXPECT_EQ(model->colors.foregroundColor.get(), foreground);
    EXPECT_EQ(model->colors.backgroundColor.get(), RGBAColor::white());

    selectToolFromToolsPanel(*model, ImageEditorTool::lasso);
    EXPECT_EQ(model->tool.selectedTool.get(), ImageEditorTool::lasso);
    EXPECT_TRUE(model->workspace.statusText.get().contains(title(ImageEditorTool::lasso)));
}

} // namespace
} // namespace nilt
