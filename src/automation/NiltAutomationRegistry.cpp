#include "automation/NiltAutomationRegistry.h"

#include "automation/NiltAutomationArguments.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorLayerTurnLanding.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "platform/AppVersion.h"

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

NiltJSONObject NiltAutomationRegistry::status() const
{
    return {{QStringLiteral("app"), QStringLiteral("Nilt")},
            {QStringLiteral("version"), AppVersion::current()},
            {QStringLiteral("editorActive"), !m_activeViewModel.isNull()},
            {QStringLiteral("toolCount"), double(toolDefinitions().size())}};
}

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
        // A step a user took lands before the call reads or edits the document.
        ImageEditorBackgroundWork::landWorkThatGivesWay(*viewModel);
        auto result = callTool(*request.name, request.arguments.value_or(NiltJSONObject{}), *viewModel);
        if (!result)
            return NiltAutomationWireResponse::failure(result.error().errorDescription());
        return NiltAutomationWireResponse::success(std::move(*result));
    }
    return NiltAutomationWireResponse::failure(QStringLiteral("Unsupported operation: ") + request.operation);
}

void NiltAutomationRegistry::handle(const NiltAutomationWireRequest& request,
                                    std::function<void(NiltAutomationWireResponse)> reply)
{
    const NiltAutomationDeferredTool* deferred =
        request.operation == QLatin1String("call") && request.name && m_activeViewModel
            ? NiltAutomationToolRoutes::all().findDeferred(*request.name)
            : nullptr;
    if (!deferred) {
        reply(handle(request));
        return;
    }
    // A step a user took, and a released move's or turn's pixels, land
    // before the call reads or edits the document.
    finishLayerTurnBeingMade(*m_activeViewModel);
    (*deferred)(request.arguments.value_or(NiltJSONObject{}), *m_activeViewModel,
                [reply = std::move(reply)](NiltAutomationResult<NiltJSONValue> result) {
                    reply(result ? NiltAutomationWireResponse::success(std::move(*result))
                                 : NiltAutomationWireResponse::failure(result.error().errorDescription()));
                });
}

NiltAutomationResult<NiltJSONValue>
NiltAutomationRegistry::callTool(const QString& name, const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    if (name == QLatin1String("nilt.app.status"))
        return NiltJSONValue(status());
    const NiltAutomationToolHandler* handler = NiltAutomationToolRoutes::all().find(name);
    if (!handler)
        return std::unexpected(NiltAutomationCallError::notFound(QStringLiteral("Tool ") + name));
    // A client reads and edits the document as the window shows it: a
    // released move's or turn's pixels (a run of nudges too) land first.
    finishLayerTurnBeingMade(viewModel);
    NILT_TRY(outcome, (*handler)(arguments, viewModel));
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
