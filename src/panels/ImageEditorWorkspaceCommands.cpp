#include "panels/ImageEditorWorkspaceCommands.h"

#include "document/ImageEditorToolShortcutGroup.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/components/NiltLeftSidebarTab.h"
#include "editor/pointer/ImageEditorSelectedComponentBounds.h"
#include "panels/NiltWorkspaceInputMode.h"
#include "platform/L10n.h"

namespace nilt {

void selectTool(ImageEditorViewModel& viewModel, ImageEditorTool tool)
{
    // NOTE: finishing the outgoing tool's pending work joins here as the
    // tools that keep pending work arrive; the root view's tool-change
    // handler already drops the view's own gesture state.
    viewModel.tool.selectedTool = tool;
}

void selectToolForShortcutKey(ImageEditorViewModel& viewModel, QStringView key)
{
    if (const auto group = ImageEditorToolShortcutGroup::group(key))
        selectTool(viewModel, group->tools.front());
}

void cycleToolForShortcutKey(ImageEditorViewModel& viewModel, QStringView key)
{
    if (const auto group = ImageEditorToolShortcutGroup::group(key))
        selectTool(viewModel, group->toolAfter(viewModel.tool.selectedTool.get()));
}

bool isRightDockVisible(const ImageEditorViewModel& viewModel)
{
    const auto& workspace = viewModel.workspace;
    return workspace.isNavigatorPanelVisible || workspace.isHistoryPanelVisible || workspace.isLayersPanelVisible
        || workspace.isPropertiesPanelVisible || workspace.isHotspotsPanelVisible || workspace.isSlicesPanelVisible;
}

bool areWorkspacePanelsVisible(const ImageEditorViewModel& viewModel)
{
    return viewModel.workspace.areToolsPanelVisible || viewModel.workspace.isOptionsBarVisible
        || isRightDockVisible(viewModel);
}

namespace {

void setRightDockPanelsVisible(ImageEditorViewModel& viewModel, bool visible)
{
    auto& workspace = viewModel.workspace;
    workspace.isNavigatorPanelVisible = visible;
    workspace.isHistoryPanelVisible = visible;
    workspace.isLayersPanelVisible = visible;
    workspace.isPropertiesPanelVisible = visible;
    workspace.isHotspotsPanelVisible = visible;
    workspace.isSlicesPanelVisible = visible;
}

} // namespace

void toggleWorkspacePanels(ImageEditorViewModel& viewModel)
{
    const bool show = !areWorkspacePanelsVisible(viewModel);
    viewModel.workspace.areToolsPanelVisible = show;
    viewModel.workspace.isOptionsBarVisible = show;
    setRightDockPanelsVisible(viewModel, show);
    viewModel.workspace.statusText = L10n::string(show ? QStringLiteral("imageEditor.status.workspacePanelsShown")
                                                       : QStringLiteral("imageEditor.status.workspacePanelsHidden"));
}

void toggleRightDockPanels(ImageEditorViewModel& viewModel)
{
    const bool show = !isRightDockVisible(viewModel);
    setRightDockPanelsVisible(viewModel, show);
    viewModel.workspace.statusText = L10n::string(show ? QStringLiteral("imageEditor.status.rightDockPanelsShown")
                                                       : QStringLiteral("imageEditor.status.rightDockPanelsHidden"));
}

NiltWorkspaceInputMode workspaceInputMode(const ImageEditorViewModel& viewModel)
{
    if (viewModel.workspace.selectedLeftSidebarTab.get() == NiltLeftSidebarTab::components)
        return {NiltWorkspaceInputMode::Case::componentLibrary, viewModel.tool.selectedTool.get(),
                selectedComponentKind(viewModel)};
    return {NiltWorkspaceInputMode::Case::tool, viewModel.tool.selectedTool.get(), std::nullopt};
}

} // namespace nilt
