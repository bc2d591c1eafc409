/*
 * Builds the hint shown for the current workspace input mode, either for the active tool or for
 * the component library, and gives the space below it.
 */
#include "workspace/ImageEditorToolHintContent.h"

#include "document/ImageEditorTool.h"
#include "document/components/NiltComponentKind.h"
#include "editor/components/NiltLeftSidebarTab.h"
#include "panels/NiltWorkspaceInputMode.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"

namespace nilt {

ImageEditorToolHintContent toolHintContent(const ImageEditorViewModel& viewModel)
{
    const NiltWorkspaceInputMode mode = workspaceInputMode(viewModel);
    // Only the tool case reads mode.tool; every other mode is described as the component library.
    if (mode.kind == NiltWorkspaceInputMode::Case::tool) {
        // The paint bucket is the one tool given no symbol name here.
        return {QStringLiteral("image-editor-selected-tool-hint"), L10n::string(titleKey(mode.tool)),
                helpText(mode.tool), toString(mode.tool),
                mode.tool == ImageEditorTool::paintBucket ? QString() : symbolName(mode.tool)};
    }
    // Without a chosen component the hint uses the general library title, and the value further
    // down falls back to "components" on the same condition.
    const QString title = mode.componentKind
                              ? L10n::string(QStringLiteral("nilt.component.") + toString(*mode.componentKind))
                              : L10n::string(QStringLiteral("nilt.leftSidebar.components"));
    return {QStringLiteral("image-editor-component-library-hint"), title,
            L10n::string(QStringLiteral("nilt.componentLibrary.subtitle")),
            mode.componentKind ? toString(*mode.componentKind) : QStringLiteral("components"),
            systemImage(NiltLeftSidebarTab::components)};
}

// The gap is halved, from 8 to 4, when the status bar is visible.
int toolHintBottomPadding(bool isStatusBarVisible) { return isStatusBarVisible ? 4 : 8; }

} // namespace nilt
