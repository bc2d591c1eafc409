#pragma once

#include "document/components/NiltComponentTheme.h"
#include "document/components/NiltComponentThemeTokenSnapshot.h"
#include "editor/ImageEditorStateGroup.h"
#include "editor/Published.h"
#include "editor/components/NiltLeftSidebarTab.h"

#include <QPointF>
#include <QString>
#include <QUuid>

#include <optional>

namespace nilt {

// The status line, which workspace panels are shown, the left sidebar's
// tab, the component theme and its local tokens, and a few window-level
// choices. No change handlers; no write is checked.
struct ImageEditorWorkspaceState {
    explicit ImageEditorWorkspaceState(ObservableObject* owner);
    ImageEditorWorkspaceState(const ImageEditorWorkspaceState&) = delete;
    ImageEditorWorkspaceState& operator=(const ImageEditorWorkspaceState&) = delete;

private:
    // Declared first: the published members below are built with it.
    ObservableObject* owner_;
    static constexpr int group = groupIndex(ImageEditorStateGroup::workspace);

public:
    // Localised text ready to show: the last operation's message or the
    // ready text. Nothing clears it on a timer.
    Published<QString> statusText{owner_, group};
    Published<bool> areToolsPanelVisible{owner_, group, true};
    Published<NiltLeftSidebarTab> selectedLeftSidebarTab{owner_, group, NiltLeftSidebarTab::tools};
    // The theme and local tokens belong to the document's content: undo
    // steps record them and project files store them.
    Published<NiltComponentTheme> niltComponentTheme{owner_, group, NiltComponentTheme::native};
    Published<std::optional<NiltComponentThemeTokenSnapshot>> niltLocalThemeTokenSnapshot{owner_, group};
    Published<std::optional<QUuid>> niltActiveMasterID{owner_, group};
    Published<bool> isOptionsBarVisible{owner_, group, true};
    Published<bool> isNavigatorPanelVisible{owner_, group, true};
    Published<bool> isHistoryPanelVisible{owner_, group, true};
    Published<bool> isLayersPanelVisible{owner_, group, true};
    Published<bool> isPropertiesPanelVisible{owner_, group, true};
    Published<bool> isHotspotsPanelVisible{owner_, group, false};
    Published<bool> isSlicesPanelVisible{owner_, group, false};
    Published<std::optional<QUuid>> selectedHotspotID{owner_, group};
    Published<bool> isStatusBarVisible{owner_, group, true};
    // The history panel's search text; empty matches everything.
    Published<QString> historyQuery{owner_, group};
    // The canvas pixel under the pointer (whole pixels), none outside.
    Published<std::optional<QPointF>> pointerCanvasPoint{owner_, group};
};

} // namespace nilt
