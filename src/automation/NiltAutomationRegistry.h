#pragma once

#include "automation/NiltAutomationToolRoutes.h"
#include "automation/NiltAutomationWireRecords.h"
#include "editor/ImageEditorViewModel.h"

#include <QPointer>
#include <QSet>
#include <QString>

#include <deque>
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

    // Never fails by itself: every outcome is a success or a failure. A call
    // runs to its end before this returns: work running in the document is
    // waited for first, and so is the work the call starts.
    NiltAutomationWireResponse handle(const NiltAutomationWireRequest& request);
    // The same for the server, without holding the window's thread: `reply`
    // hears the response once, when the call's work has landed. Calls run in
    // the order they come, each once the document's running work (an
    // earlier call's or the user's) has landed; "status" and "tools" answer
    // at once.
    // `clientGone`, set once the client has gone, lets the call's work stop
    // where the answer is all it makes (a render).
    void handle(const NiltAutomationWireRequest& request, std::function<void(NiltAutomationWireResponse)> reply,
                NiltAutomationClientGone clientGone = {});
    [[nodiscard]] NiltJSONObject status() const;
    // A call in this process, answered as `handle` answers: the work the
    // tool starts (on a worker, where the view model runs its work in the
    // background) lands before this returns.
    NiltAutomationResult<NiltJSONValue> callTool(const QString& name, const NiltJSONObject& arguments,
                                                 ImageEditorViewModel& viewModel);

    // The catalogue of every tool, in catalogue order, built once.
    static const std::vector<NiltAutomationToolDefinition>& toolDefinitions();

    // Selection actions that need an active selection.
    static const QSet<QString>& selectionActionsRequiringSelection();
    static const QSet<QString>& selectionEditActionsRequiringSelection();

private:
    // The status with `callUnderWay` for whether a call is under way.
    [[nodiscard]] NiltJSONObject statusBeside(bool callUnderWay) const;
    struct PendingCall {
        QString name;
        NiltJSONObject arguments;
        std::function<void(NiltAutomationWireResponse)> reply;
        NiltAutomationClientGone clientGone;
    };
    // Runs the calls that wait, in order, until one waits for work.
    void runPendingCalls();
    // Leaves m_callUnderWay set until the call answers.
    void runCall(PendingCall& call, ImageEditorViewModel& viewModel);
    void answerAndGoOn(const std::function<void(NiltAutomationWireResponse)>& reply,
                       NiltAutomationWireResponse response);
    // The handler's outcome, before its answer is made.
    NiltAutomationToolOutcome runTool(const QString& name, const NiltJSONObject& arguments,
                                      ImageEditorViewModel& viewModel);
    // The same once the work the tool started has landed: an error when it
    // did not.
    NiltAutomationToolOutcome runToolToItsEnd(const QString& name, const NiltJSONObject& arguments,
                                              ImageEditorViewModel& viewModel);

    QPointer<ImageEditorViewModel> m_activeViewModel;
    std::deque<PendingCall> m_pendingCalls;
    // A call waits for work (its own or what ran before it), or for its answer.
    bool m_callUnderWay = false;
};

} // namespace nilt
