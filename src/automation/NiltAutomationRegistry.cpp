#include "automation/NiltAutomationRegistry.h"

#include "automation/NiltAutomationArguments.h"
#include "editor/ImageEditorMemoryShortage.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "editor/work/ImageEditorReleasedWorkLanding.h"
#include "platform/AppVersion.h"
#include "platform/L10n.h"
#include "platform/LettingGo.h"

#include <QCoreApplication>
#include <QPointer>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

namespace nilt {

NiltAutomationRegistry& NiltAutomationRegistry::shared()
{
    static NiltAutomationRegistry registry;
    return registry;
}

void NiltAutomationRegistry::setActiveViewModel(ImageEditorViewModel* viewModel) { m_activeViewModel = viewModel; }

void NiltAutomationRegistry::clearActiveViewModel(const ImageEditorViewModel* viewModel)
{
    if (m_activeViewModel.data() == viewModel)
        m_activeViewModel.clear();
}

NiltJSONObject NiltAutomationRegistry::status() const { return statusBeside(m_callUnderWay); }

NiltJSONObject NiltAutomationRegistry::statusBeside(bool callUnderWay) const
{
    return {{QStringLiteral("app"), QStringLiteral("Nilt")},
            {QStringLiteral("version"), AppVersion::current()},
            {QStringLiteral("editorActive"), !m_activeViewModel.isNull()},
            {QStringLiteral("toolCount"), double(toolDefinitions().size())},
            // Answered at once, beside calls that wait: a client polling
            // it learns that work (a call's or the user's) still runs.
            {QStringLiteral("busy"),
             callUnderWay || !m_pendingCalls.empty()
                 || (m_activeViewModel && ImageEditorBackgroundWork::isRunning(*m_activeViewModel))}};
}

namespace {

// What a client hears when the work a call started did not land.
std::optional<QString> unlandedWorkError(ImageEditorBackgroundWork::Outcome outcome)
{
    switch (outcome) {
    case ImageEditorBackgroundWork::Outcome::landed:
        return std::nullopt;
    case ImageEditorBackgroundWork::Outcome::discarded:
        return L10n::string(QStringLiteral("imageEditor.status.workDiscarded"));
    case ImageEditorBackgroundWork::Outcome::failed:
        return L10n::string(QStringLiteral("imageEditor.status.operationFailed"));
    case ImageEditorBackgroundWork::Outcome::shortOfMemory:
        return L10n::string(QStringLiteral("imageEditor.status.workOutOfMemory"));
    case ImageEditorBackgroundWork::Outcome::gone:
        break;
    }
    return QStringLiteral("The document closed before the tool's work landed");
}

// The handler's value, or the state summary as it stands once its work has
// landed.
NiltAutomationWireResponse automationCallResponse(NiltAutomationToolOutcome outcome,
                                                  const ImageEditorViewModel& viewModel)
{
    if (!outcome)
        return NiltAutomationWireResponse::failure(outcome.error().errorDescription());
    if (*outcome)
        return NiltAutomationWireResponse::success(std::move(**outcome));
    return NiltAutomationWireResponse::success(NiltJSONValue(automationStateSummary(viewModel)));
}

// A call whose edit changed nothing for want of memory for its pixels,
// caught where the edit is made and said only in the status line (a stroke
// or filter over a layer too large to be made anew), answers that text as
// its error rather than the state that shows it in passing. What the
// editor declines (a locked layer, a stroke that paints nothing new) is
// noted nowhere: the state answers it. `before` is what the notes counted
// as the call began.
NiltAutomationToolOutcome failedForWantOfMemory(NiltAutomationToolOutcome outcome,
                                                const ImageEditorViewModel& viewModel, std::uint64_t before)
{
    if (outcome)
        if (std::optional<QString> said = ImageEditorMemoryShortage::notedSince(viewModel, before))
            return std::unexpected(NiltAutomationCallError::operationFailed(*said));
    return outcome;
}

// A call that ran out of memory answers so, as the window's status says it:
// the edit it made was taken back as it unwound.
NiltAutomationCallError outOfMemoryError()
{
    return NiltAutomationCallError::operationFailed(L10n::string(QStringLiteral("imageEditor.status.workOutOfMemory")));
}

// Runs a tool's handler on the window's thread; a shortage ends in the
// memory message and error rather than ending the program. The handler may
// close the document's window.
template <typename Run>
bool ranShortOfMemory(ImageEditorViewModel& viewModel, Run&& run)
{
    const QPointer<ImageEditorViewModel> held(&viewModel);
    try {
        run();
        return false;
    } catch (...) {
        if (!OutOfMemory::is(std::current_exception()))
            throw;
    }
    ImageEditorMemoryShortage::report(held.data());
    return true;
}

// The answer of a call whose work is done: one that cannot be made for want
// of memory says the call ran, not that nothing changed.
template <typename Make>
NiltAutomationWireResponse answerShortOfMemoryOrNot(Make make)
{
    try {
        return make();
    } catch (...) {
        if (!OutOfMemory::is(std::current_exception()))
            throw;
    }
    return NiltAutomationWireResponse::failure(
        QStringLiteral("The call ran, but there was not enough memory to make its answer"));
}

// A stroke a call's work left waiting for a reading of its layer (one that
// gave its copy up and has not heard so yet) lands before the call answers,
// as the window's next input lands it: left waiting, the call answered the
// document as it stood before the stroke, which landed at the next call.
void landWhatTheCallLeftWaiting(ImageEditorViewModel& viewModel)
{
    if (!ImageEditorBackgroundWork::isRunning(viewModel) && isWaitingForLayerTurn(viewModel))
        landLayerTurnThatWorkWaitsFor(viewModel);
}

void runOnALaterTurn(std::function<void()> then)
{
    if (QCoreApplication* application = QCoreApplication::instance())
        QMetaObject::invokeMethod(application, std::move(then), Qt::QueuedConnection);
    else
        then();
}

} // namespace

NiltAutomationWireResponse NiltAutomationRegistry::handle(const NiltAutomationWireRequest& request)
{
    if (request.operation == QLatin1String("status"))
        return NiltAutomationWireResponse::success(status());
    if (request.operation == QLatin1String("tools")) {
        NiltJSONArray tools;
        tools.reserve(toolDefinitions().size());
        for (const NiltAutomationToolDefinition& definition : toolDefinitions())
            tools.push_back(definition.jsonValue());
        return NiltAutomationWireResponse::success(std::move(tools));
    }
    if (request.operation == QLatin1String("call")) {
        if (!request.name)
            return NiltAutomationWireResponse::failure(QStringLiteral("Missing tool name"));
        // Held for the whole call: a tool may close windows.
        const QPointer<ImageEditorViewModel> viewModel = m_activeViewModel;
        if (!viewModel)
            return NiltAutomationWireResponse::failure(QStringLiteral("No active Nilt editor window"));
        // Work running in the document lands before the call reads or edits
        // it, and the work the call starts lands before it answers, so the
        // answer tells what the call did.
        NiltAutomationToolOutcome outcome;
        if (ranShortOfMemory(*viewModel, [&] {
                ImageEditorBackgroundWork::finishRunning(*viewModel);
                ImageEditorBackgroundWork::landWorkThatGivesWay(*viewModel);
                outcome = runToolToItsEnd(*request.name, request.arguments.value_or(NiltJSONObject{}), *viewModel);
            }))
            return NiltAutomationWireResponse::failure(outOfMemoryError().errorDescription());
        if (!viewModel)
            return NiltAutomationWireResponse::failure(*unlandedWorkError(ImageEditorBackgroundWork::Outcome::gone));
        return answerShortOfMemoryOrNot([&] { return automationCallResponse(std::move(outcome), *viewModel); });
    }
    return NiltAutomationWireResponse::failure(QStringLiteral("Unsupported operation: ") + request.operation);
}

void NiltAutomationRegistry::handle(const NiltAutomationWireRequest& request,
                                    std::function<void(NiltAutomationWireResponse)> reply,
                                    NiltAutomationClientGone clientGone)
{
    if (request.operation != QLatin1String("call") || !request.name) {
        reply(handle(request));
        return;
    }
    // A call that cannot even be queued is answered so: let out, the
    // shortage ended in the window's notification, and the client waited
    // for an answer that never came.
    try {
        m_pendingCalls.push_back({*request.name, request.arguments.value_or(NiltJSONObject{}), reply, clientGone});
    } catch (...) {
        if (!OutOfMemory::is(std::current_exception()))
            throw;
        reply(NiltAutomationWireResponse::failure(outOfMemoryError().errorDescription()));
        return;
    }
    runPendingCalls();
}

void NiltAutomationRegistry::runPendingCalls()
{
    while (!m_callUnderWay && !m_pendingCalls.empty()) {
        ImageEditorViewModel* viewModel = m_activeViewModel.data();
        // A call reads and edits the document once the work running in it
        // (an earlier call's, or the user's) has landed: run now, it would
        // be refused, or its edit would make the running work's result be
        // thrown away.
        if (viewModel && ImageEditorBackgroundWork::isRunning(*viewModel)) {
            m_callUnderWay = true;
            try {
                ImageEditorBackgroundWork::whenIdle(*viewModel, [this] {
                    m_callUnderWay = false;
                    runOnALaterTurn([this] { runPendingCalls(); });
                });
                return;
            } catch (...) {
                // No wait for the work could be made: left under way, no
                // landing would ever run the calls in line.
                m_callUnderWay = false;
                if (!OutOfMemory::is(std::current_exception()))
                    throw;
            }
            PendingCall call = std::move(m_pendingCalls.front());
            m_pendingCalls.pop_front();
            call.reply(NiltAutomationWireResponse::failure(outOfMemoryError().errorDescription()));
            continue;
        }
        PendingCall call = std::move(m_pendingCalls.front());
        m_pendingCalls.pop_front();
        if (!viewModel) {
            call.reply(NiltAutomationWireResponse::failure(QStringLiteral("No active Nilt editor window")));
            continue;
        }
        // Answered once: by the call, or with the memory message when it ran
        // out of memory before it answered.
        std::shared_ptr<std::function<void(NiltAutomationWireResponse)>> reply;
        std::shared_ptr<bool> answered;
        try {
            reply = std::make_shared<std::function<void(NiltAutomationWireResponse)>>(std::move(call.reply));
            answered = std::make_shared<bool>(false);
        } catch (...) {
            if (!OutOfMemory::is(std::current_exception()))
                throw;
            // Taken out of the line already, the call is answered here or
            // never.
            (reply ? *reply : call.reply)(NiltAutomationWireResponse::failure(outOfMemoryError().errorDescription()));
            continue;
        }
        const bool ranShort = ranShortOfMemory(*viewModel, [&] {
            call.reply = [reply, answered](NiltAutomationWireResponse response) {
                if (!std::exchange(*answered, true))
                    (*reply)(std::move(response));
            };
            // A stroke waiting for a layer's turn lands first, as the window's
            // next input would land it.
            ImageEditorBackgroundWork::landWorkThatGivesWay(*viewModel);
            runCall(call, *viewModel);
        });
        if (ranShort && !std::exchange(*answered, true)) {
            m_callUnderWay = false;
            (*reply)(NiltAutomationWireResponse::failure(outOfMemoryError().errorDescription()));
        }
    }
}

void NiltAutomationRegistry::runCall(PendingCall& call, ImageEditorViewModel& viewModel)
{
    m_callUnderWay = true;
    if (const NiltAutomationDeferredTool* deferred = NiltAutomationToolRoutes::all().findDeferred(call.name)) {
        // A released move's or turn's pixels land before the call reads or
        // edits the document.
        finishLayerTurnBeingMade(viewModel);
        const NiltAutomationCallStarting starting(call.clientGone);
        (*deferred)(call.arguments, viewModel,
                    [this, reply = std::move(call.reply)](NiltAutomationResult<NiltJSONValue> result) {
                        answerAndGoOn(reply,
                                      result ? NiltAutomationWireResponse::success(std::move(*result))
                                             : NiltAutomationWireResponse::failure(result.error().errorDescription()));
                    });
        return;
    }
    const std::uint64_t shortagesBefore = ImageEditorMemoryShortage::notes(viewModel);
    // The call may start work in the document (a large layer's gradient or
    // merge, a stroke laid on a worker): it answers once that has landed,
    // with what became of it. The answer's wait is made before the tool
    // runs: made after, memory refused for it answered that nothing was
    // changed while the work went on and landed.
    auto ran = std::make_shared<NiltAutomationToolOutcome>();
    std::function<void(ImageEditorBackgroundWork::Outcome)> answerOnLanding =
        [this, held = QPointer<ImageEditorViewModel>(&viewModel), ran, shortagesBefore,
         reply = call.reply](ImageEditorBackgroundWork::Outcome landed) {
            const std::optional<QString> error =
                unlandedWorkError(held ? landed : ImageEditorBackgroundWork::Outcome::gone);
            if (error) {
                answerAndGoOn(reply, NiltAutomationWireResponse::failure(*error));
                return;
            }
            const auto answer = [this, held, ran, shortagesBefore, reply] {
                if (!held) {
                    answerAndGoOn(reply, NiltAutomationWireResponse::failure(
                                             *unlandedWorkError(ImageEditorBackgroundWork::Outcome::gone)));
                    return;
                }
                if (ranShortOfMemory(*held, [&] { landWhatTheCallLeftWaiting(*held); })) {
                    answerAndGoOn(reply, NiltAutomationWireResponse::failure(outOfMemoryError().errorDescription()));
                    return;
                }
                answerAndGoOn(reply, answerShortOfMemoryOrNot([&] {
                                  return automationCallResponse(
                                      failedForWantOfMemory(std::move(*ran), *held, shortagesBefore), *held);
                              }));
            };
            // What waits lands out of the landing that tells this.
            if (isWaitingForLayerTurn(*held))
                runOnALaterTurn(answer);
            else
                answer();
        };
    *ran = runTool(call.name, call.arguments, viewModel);
    landWhatTheCallLeftWaiting(viewModel);
    if (!ImageEditorBackgroundWork::isRunning(viewModel)) {
        answerAndGoOn(call.reply, answerShortOfMemoryOrNot([&] {
                          return automationCallResponse(
                              failedForWantOfMemory(std::move(*ran), viewModel, shortagesBefore), viewModel);
                      }));
        return;
    }
    ImageEditorBackgroundWork::whenLanded(viewModel, std::move(answerOnLanding));
}

void NiltAutomationRegistry::answerAndGoOn(const std::function<void(NiltAutomationWireResponse)>& reply,
                                           NiltAutomationWireResponse response)
{
    m_callUnderWay = false;
    // The answer's values are shared, not copied: what the reply leaves of
    // it goes on the letting-go thread, where an export's Base64 text of
    // tens of megabytes was unmapped in the window's turn.
    NiltAutomationWireResponse kept = response;
    reply(std::move(response));
    LettingGo::later(std::move(kept));
    // On a later turn: an answer may come from within the landing of work.
    runOnALaterTurn([this] { runPendingCalls(); });
}

NiltAutomationToolOutcome NiltAutomationRegistry::runTool(const QString& name, const NiltJSONObject& arguments,
                                                          ImageEditorViewModel& viewModel)
{
    // The call asking is no work of its own: it runs only once nothing
    // before it does, and it answers as the status operation would then.
    if (name == QLatin1String("nilt.app.status"))
        return std::optional<NiltJSONValue>(NiltJSONValue(statusBeside(false)));
    const NiltAutomationToolHandler* handler = NiltAutomationToolRoutes::all().find(name);
    if (!handler)
        return std::unexpected(NiltAutomationCallError::notFound(QStringLiteral("Tool ") + name));
    // A client reads and edits the document as the window shows it: a
    // released move's or turn's pixels (a run of nudges too) land first.
    finishLayerTurnBeingMade(viewModel);
    // Refused memory, the tool runs again each time the oldest steps of the
    // history have gone, as the window's own actions do, and is refused only
    // once none is left; one that recorded a step before it was refused (a
    // call of several edits) is not run again, which would repeat the step,
    // nor one that moves along the history (an undo), whose steps letting go
    // would change where it lands.
    const bool movesAlongTheHistory = name.startsWith(QLatin1String("nilt.history."));
    const QPointer<ImageEditorViewModel> held(&viewModel);
    for (;;) {
        const ImageEditorMemoryShortage::Attempt attempt = ImageEditorMemoryShortage::attemptBegins(viewModel);
        try {
            return (*handler)(arguments, viewModel);
        } catch (...) {
            if (!OutOfMemory::is(std::current_exception()))
                throw;
        }
        if (!held || movesAlongTheHistory || !ImageEditorMemoryShortage::recordedNothingSince(*held, attempt)
            || !ImageEditorMemoryShortage::madeRoom(held.data()))
            break;
    }
    ImageEditorMemoryShortage::report(held.data());
    return std::unexpected(outOfMemoryError());
}

NiltAutomationToolOutcome NiltAutomationRegistry::runToolToItsEnd(const QString& name, const NiltJSONObject& arguments,
                                                                  ImageEditorViewModel& viewModel)
{
    const QPointer<ImageEditorViewModel> held(&viewModel);
    const std::uint64_t shortagesBefore = ImageEditorMemoryShortage::notes(viewModel);
    NiltAutomationToolOutcome outcome = runTool(name, arguments, viewModel);
    auto landed = ImageEditorBackgroundWork::Outcome::landed;
    if (held && ImageEditorBackgroundWork::isRunning(viewModel)) {
        ImageEditorBackgroundWork::whenLanded(viewModel,
                                              [&landed](ImageEditorBackgroundWork::Outcome o) { landed = o; });
        ImageEditorBackgroundWork::finishRunning(viewModel);
    }
    if (held)
        landWhatTheCallLeftWaiting(viewModel);
    if (const std::optional<QString> error =
            unlandedWorkError(held ? landed : ImageEditorBackgroundWork::Outcome::gone))
        return std::unexpected(NiltAutomationCallError::operationFailed(*error));
    return failedForWantOfMemory(std::move(outcome), viewModel, shortagesBefore);
}

NiltAutomationResult<NiltJSONValue>
NiltAutomationRegistry::callTool(const QString& name, const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    NILT_TRY(outcome, runToolToItsEnd(name, arguments, viewModel));
    if (outcome)
        return std::move(*outcome);
    return NiltJSONValue(automationStateSummary(viewModel));
}

const QSet<QString>& NiltAutomationRegistry::selectionActionsRequiringSelection()
{
    static const QSet<QString> names{QStringLiteral("save"),
                                     QStringLiteral("similarColors"),
                                     QStringLiteral("growColor"),
                                     QStringLiteral("expand"),
                                     QStringLiteral("contract"),
                                     QStringLiteral("border"),
                                     QStringLiteral("smooth"),
                                     QStringLiteral("fillHoles"),
                                     QStringLiteral("removeSpeckles"),
                                     QStringLiteral("centerHorizontal"),
                                     QStringLiteral("centerVertical"),
                                     QStringLiteral("centerCanvas"),
                                     QStringLiteral("flipHorizontal"),
                                     QStringLiteral("flipVertical"),
                                     QStringLiteral("rotateClockwise"),
                                     QStringLiteral("rotateCounterclockwise"),
                                     QStringLiteral("rotate180"),
                                     QStringLiteral("scaleUp"),
                                     QStringLiteral("scaleDown"),
                                     QStringLiteral("fitCanvas"),
                                     QStringLiteral("nudge")};
    return names;
}

const QSet<QString>& NiltAutomationRegistry::selectionEditActionsRequiringSelection()
{
    static const QSet<QString> names{QStringLiteral("fillForeground"), QStringLiteral("fillBackground"),
                                     QStringLiteral("stroke"),         QStringLiteral("contentAwareFill"),
                                     QStringLiteral("clearPixels"),    QStringLiteral("copyToLayer"),
                                     QStringLiteral("cutToLayer")};
    return names;
}

} // namespace nilt
