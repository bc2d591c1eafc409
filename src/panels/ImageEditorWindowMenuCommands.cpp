/*
 * Carries out the Window menu's commands: showing and hiding panels, restoring the default
 * workspace, and choosing tools, brush presets and swatches. Panel commands go through one lookup
 * from the panel value to its flag in the workspace, and build their text keys from the panel's
 * name. The commands change the view model first and write the status line afterwards, so that the
 * message describes the new state. The summary functions only read and return text.
 */
#include "panels/ImageEditorWindowMenuCommands.h"

#include "editor/ImageEditorReadoutTexts.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "paint/ImageEditorToolOptionShortcuts.h"
#include "panels/ImageEditorWorkspaceCommands.h"
#include "platform/L10n.h"

#include <QStringList>

#include <algorithm>

namespace nilt {
namespace {

// Hands out a reference to the flag itself, so reading and toggling share this one mapping. A new
// panel value needs a case here, a name in EnumNames and its own text keys.
Published<bool>& flag(ImageEditorViewModel& viewModel, ImageEditorPanelFlag panel)
{
    auto& workspace = viewModel.workspace;
    switch (panel) {
    case ImageEditorPanelFlag::tools:
        return workspace.areToolsPanelVisible;
    case ImageEditorPanelFlag::options:
        return workspace.isOptionsBarVisible;
    case ImageEditorPanelFlag::navigator:
        return workspace.isNavigatorPanelVisible;
    case ImageEditorPanelFlag::history:
        return workspace.isHistoryPanelVisible;
    case ImageEditorPanelFlag::layers:
        return workspace.isLayersPanelVisible;
    case ImageEditorPanelFlag::properties:
        return workspace.isPropertiesPanelVisible;
    case ImageEditorPanelFlag::slices:
        return workspace.isSlicesPanelVisible;
    case ImageEditorPanelFlag::hotspots:
        return workspace.isHotspotsPanelVisible;
    }
    // A reference has to be returned, so a value outside the enumeration falls back to the tools
    // flag.
    return workspace.areToolsPanelVisible;
}

// The name becomes part of the text keys, so renaming it in EnumNames changes which translations
// are looked up.
QString panelName(ImageEditorPanelFlag panel) { return toString(panel); }

} // namespace

bool isPanelVisible(const ImageEditorViewModel& viewModel, ImageEditorPanelFlag panel)
{
    // The cast only lets a const caller use the shared lookup; the flag is read and not written.
    return flag(const_cast<ImageEditorViewModel&>(viewModel), panel).get();
}

void togglePanel(ImageEditorViewModel& viewModel, ImageEditorPanelFlag panel)
{
    Published<bool>& visible = flag(viewModel, panel);
    // Flipped before the state word is chosen, so the message tells what the panel is now.
    visible = !visible.get();
    // The options bar is a bar, not a panel, in its status keys as in its titles.
    const QString state = visible.get() ? QStringLiteral("Shown") : QStringLiteral("Hidden");
    // Hiding the history panel looks up imageEditor.status.historyPanelHidden; hiding the options
    // bar looks up imageEditor.status.optionsBarHidden.
    setStatusText(viewModel, L10n::string(panel == ImageEditorPanelFlag::options
                                              ? QStringLiteral("imageEditor.status.optionsBar") + state
                                              : QStringLiteral("imageEditor.status.") + panelName(panel)
                                                    + QStringLiteral("Panel") + state));
}

QString panelVisibilityTitleKey(const ImageEditorViewModel& viewModel, ImageEditorPanelFlag panel)
{
    const bool visible = isPanelVisible(viewModel, panel);
    if (panel == ImageEditorPanelFlag::options)
        return visible ? QStringLiteral("imageEditor.action.optionsHideBar")
                       : QStringLiteral("imageEditor.action.optionsShowBar");
    const QString stem = QStringLiteral("imageEditor.action.") + panelName(panel);
    // The two endings are not a matching pair. A visible layers panel gives
    // imageEditor.action.layersHidePanel, a hidden one gives
    // imageEditor.action.layersShowPanelVisibility.
    return stem + (visible ? QStringLiteral("HidePanel") : QStringLiteral("ShowPanelVisibility"));
}

void restoreDefaultWorkspace(ImageEditorViewModel& viewModel)
{
    // Each flag is set by hand, so a new panel stays as it was after a restore until it is added
    // here.
    auto& workspace = viewModel.workspace;
    workspace.areToolsPanelVisible = true;
    workspace.isOptionsBarVisible = true;
    workspace.isNavigatorPanelVisible = true;
    workspace.isHistoryPanelVisible = true;
    workspace.isLayersPanelVisible = true;
    workspace.isPropertiesPanelVisible = true;
    workspace.isHotspotsPanelVisible = false;
    workspace.isSlicesPanelVisible = false;
    // The hotspot selection is dropped along with its panel, which has just been hidden.
    workspace.selectedHotspotID = std::nullopt;
    workspace.isStatusBarVisible = true;
    setStatus(viewModel, "imageEditor.status.workspaceDefaultRestored");
}

void toggleStatusBar(ImageEditorViewModel& viewModel)
{
    auto& workspace = viewModel.workspace;
    workspace.isStatusBarVisible = !workspace.isStatusBarVisible.get();
    setStatus(viewModel, workspace.isStatusBarVisible.get() ? "imageEditor.status.statusBarShown"
                                                            : "imageEditor.status.statusBarHidden");
}

QString toolsPanelSummary(const ImageEditorViewModel& viewModel)
{
    // The number is the count of all tools in the enumeration, whatever is selected.
    return L10n::format(QStringLiteral("imageEditor.status.toolsPanelSummary"),
                        title(viewModel.tool.selectedTool.get()), qint64(allCases<ImageEditorTool>().size()));
}

QString colorPanelSummary(const ImageEditorViewModel& viewModel)
{
    return L10n::format(QStringLiteral("imageEditor.status.colorPanelSummary"),
                        rgbComponentsText(viewModel.colors.foregroundColor.get()),
                        rgbComponentsText(viewModel.colors.backgroundColor.get()));
}

QString swatchesPanelSummary(const ImageEditorViewModel& viewModel)
{
    (void)viewModel;
    // The names come from the built-in swatches, so the result does not depend on the view model;
    // the parameter gives this summary the same signature as its neighbours.
    QStringList names;
    for (const ImageEditorColorSwatch& swatch : ImageEditorColorSwatch::defaults())
        names.push_back(swatch.localizedName());
    return L10n::format(QStringLiteral("imageEditor.status.swatchesPanelSummary"), names.join(QStringLiteral(", ")));
}

void selectToolFromToolsPanel(ImageEditorViewModel& viewModel, ImageEditorTool tool)
{
    // selectTool sets its own status, so the message must follow it. The options summary is then
    // also built with the new tool selected.
    selectTool(viewModel, tool);
    setStatusText(viewModel, L10n::format(QStringLiteral("imageEditor.status.toolsPanelToolSelected"), title(tool),
                                          optionsPanelSummary(viewModel)));
}

void setSelectionModeFromMenu(ImageEditorViewModel& viewModel, ImageEditorSelectionMode mode)
{
    viewModel.selectionSettings.selectionMode = mode;
    setStatusText(viewModel, optionsPanelSummary(viewModel));
}

void setBrushSizePreset(ImageEditorViewModel& viewModel, int size)
{
    // A size of 0 becomes 1 and 200 becomes 96. The clamp is done in whole numbers before the
    // value is widened to double.
    viewModel.brush.brushSize = double(std::clamp(size, 1, 96));
    setStatusText(viewModel, optionsPanelSummary(viewModel));
}

// The percentage is passed on as given, with no clamp and no status text at this level; the same
// holds for hardness below.
void setOpacityPreset(ImageEditorViewModel& viewModel, int percent) { setToolOpacityPercent(viewModel, percent); }

void setHardnessPreset(ImageEditorViewModel& viewModel, int percent) { setToolHardnessPercent(viewModel, percent); }

void selectEyedropperTool(ImageEditorViewModel& viewModel)
{
    // The order matters: the eyedropper message has to replace the status that selectTool leaves
    // behind.
    selectTool(viewModel, ImageEditorTool::eyedropper);
    setStatus(viewModel, "imageEditor.status.colorEyedropperReady");
}

void applyForegroundSwatch(ImageEditorViewModel& viewModel, const ImageEditorColorSwatch& swatch)
{
    // Only the foreground colour changes; the selected tool and the background stay.
    viewModel.colors.foregroundColor = swatch.color;
    setStatusText(viewModel, L10n::format(QStringLiteral("imageEditor.status.swatchForegroundApplied"),
                                          swatch.localizedName(), rgbComponentsText(swatch.color)));
}

void applyBackgroundSwatch(ImageEditorViewModel& viewModel, const ImageEditorColorSwatch& swatch)
{
    viewModel.colors.backgroundColor = swatch.color;
    setStatusText(viewModel, L10n::format(QStringLiteral("imageEditor.status.swatchBackgroundApplied"),
                                          swatch.localizedName(), rgbComponentsText(swatch.color)));
}

} // namespace nilt
