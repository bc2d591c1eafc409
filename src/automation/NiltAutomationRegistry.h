#pragma once

#include "automation/NiltAutomationToolRoutes.h"
#include "automation/NiltAutomationWireRecords.h"
#include "editor/ImageEditorViewModel.h"

#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>

#include <vector>

namespace nilt {

// The bridge between the automation server and the editor: answers
// "status", "tools" and "call" against the active editor window. Main
// thread only; one instance.
class NiltAutomationRegistry {
public:
    static NiltAutomationRegistry& shared();

    // The editor window whose content came on screen last.
    void setActiveViewModel(ImageEditorViewModel* viewModel);
    // Clears only when `viewModel` is still the active one, so a window that
    // closes after a newer one came up leaves the newer one in place.
    void clearActiveViewModel(const ImageEditorViewModel* viewModel);
    [[nodiscard]] ImageEditorViewModel* activeViewModel() const { return m_activeViewModel.data(); }

    // Never fails by itself: every outcome is a success or a failure.
    NiltAutomationWireResponse handle(const NiltAutomationWireRequest& request);
    // The same for the server: `reply` hears the response once, at once or,
    // for a tool that waits for its work (a file written on a worker), when
    // that work has landed.
    void handle(const NiltAutomationWireRequest& request, std::function<void(NiltAutomationWireResponse)> reply);
    [[nodiscard]] NiltJSONObject status() const;
    NiltAutomationResult<NiltJSONValue> callTool(const QString& name, const NiltJSONObject& arguments,
                                                 ImageEditorViewModel& viewModel);

    // The catalogue of every tool, in catalogue order, built once.
    static const std::vector<NiltAutomationToolDefinition>& toolDefinitions();

    // Selection actions that need an active selection.
    static const QSet<QString>& selectionActionsRequiringSelection();
    static const QSet<QString>& selectionEditActionsRequiringSelection();

private:
    QPointer<ImageEditorViewModel> m_activeViewModel;
};

} // namespace nilt
