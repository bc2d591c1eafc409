/*
 * Maps tool names to handlers and adapts several tool shapes to one handler type. A deferred tool
 * is stored twice under its name: as it is, and wrapped so that it answers before returning. The
 * route helpers choose between a tool's own value and an empty optional, which asks for the state
 * summary. Separately, one static slot holds the client flag of the call being started, swapped in
 * and out by a scope object.
 */
#include "automation/NiltAutomationToolRoutes.h"

#include "editor/work/ImageEditorBackgroundWork.h"

#include <QtGlobal>

#include <optional>
#include <utility>

namespace nilt {

namespace {

// Main thread only, as the calls are.
NiltAutomationClientGone& clientGoneOfTheCallStartingNow()
{
    static NiltAutomationClientGone gone;
    return gone;
}

} // namespace

// Refers to the slot itself, which changes when the scope ends, so work that outlives the start
// has to copy the pointer.
const NiltAutomationClientGone& clientGoneOfTheCallStarting() { return clientGoneOfTheCallStartingNow(); }

// Keeps the earlier flag so that scopes can nest: with A outside and B inside, the slot holds A
// again once the inner one is destroyed.
NiltAutomationCallStarting::NiltAutomationCallStarting(NiltAutomationClientGone clientGone)
    : previous_(std::exchange(clientGoneOfTheCallStartingNow(), std::move(clientGone)))
{}

NiltAutomationCallStarting::~NiltAutomationCallStarting() { clientGoneOfTheCallStartingNow() = std::move(previous_); }

void NiltAutomationToolRoutes::add(const QString& name, NiltAutomationToolHandler handler)
{
    // emplace leaves an existing entry alone, so with assertions off the first handler stays and
    // the name is not listed twice.
    const bool inserted = m_handlers.emplace(name, std::move(handler)).second;
    Q_ASSERT_X(inserted, "NiltAutomationToolRoutes::add", qPrintable(name));
    if (inserted)
        m_names.push_back(name);
}

// The wrapper captures a copy of the tool, because the original is moved into m_deferred at the
// end.
void NiltAutomationToolRoutes::addDeferred(const QString& name, NiltAutomationDeferredTool tool)
{
    // The synchronous form runs the tool's work at once, so its answer is
    // there when the tool returns.
    add(name, [tool](const NiltJSONObject& arguments, ImageEditorViewModel& viewModel) -> NiltAutomationToolOutcome {
        const ImageEditorBackgroundWork::ForegroundScope replyWithTheResult(viewModel);
        // The callback writes to this local by reference, so the answer has to come before the
        // lambda returns.
        std::optional<NiltAutomationResult<NiltJSONValue>> answered;
        tool(arguments, viewModel,
             [&answered](NiltAutomationResult<NiltJSONValue> result) { answered = std::move(result); });
        if (!answered)
            return std::unexpected(NiltAutomationCallError::operationFailed(QStringLiteral("The tool gave no answer")));
        NILT_TRY(value, std::move(*answered));
        return std::optional<NiltJSONValue>(std::move(value));
    });
    m_deferred.emplace(name, std::move(tool));
}

const NiltAutomationDeferredTool* NiltAutomationToolRoutes::findDeferred(const QString& name) const
{
    const auto it = m_deferred.find(name);
    return it == m_deferred.end() ? nullptr : &it->second;
}

// Also finds deferred tools, through their wrapper. An unknown name gives null.
const NiltAutomationToolHandler* NiltAutomationToolRoutes::find(const QString& name) const
{
    const auto it = m_handlers.find(name);
    return it == m_handlers.end() ? nullptr : &it->second;
}

// The value is wrapped in a filled optional, which keeps it distinct from "no value of its own".
NiltAutomationToolHandler ownResultRoute(NiltAutomationOwnResultTool tool)
{
    return [tool = std::move(tool)](const NiltJSONObject& arguments,
                                    ImageEditorViewModel& viewModel) -> NiltAutomationToolOutcome {
        NILT_TRY(value, tool(arguments, viewModel));
        return std::optional<NiltJSONValue>(std::move(value));
    };
}

NiltAutomationToolHandler stateResultRoute(NiltAutomationStateResultTool tool)
{
    return [tool = std::move(tool)](const NiltJSONObject& arguments,
                                    ImageEditorViewModel& viewModel) -> NiltAutomationToolOutcome {
        NILT_TRY_CHECK(tool(arguments, viewModel));
        return std::optional<NiltJSONValue>();
    };
}

// Ignores the arguments and reports success once the command returns.
NiltAutomationToolHandler commandRoute(std::function<void(ImageEditorViewModel&)> command)
{
    return [command = std::move(command)](const NiltJSONObject&,
                                          ImageEditorViewModel& viewModel) -> NiltAutomationToolOutcome {
        command(viewModel);
        return std::optional<NiltJSONValue>();
    };
}

const NiltAutomationToolRoutes& NiltAutomationToolRoutes::all()
{
    // Built on the first call; the order of the groups is the order names() gives.
    static const NiltAutomationToolRoutes routes = [] {
        NiltAutomationToolRoutes table;
        addServerAndFilterToolRoutes(table);
        addDocumentToolRoutes(table);
        addLayerToolRoutes(table);
        addLayerStyleToolRoutes(table);
        addLayerInspectionToolRoutes(table);
        addSelectionAndPaintToolRoutes(table);
        addVectorToolRoutes(table);
        addChannelHistoryAndViewToolRoutes(table);
        addComponentAndSpecialPaintToolRoutes(table);
        return table;
    }();
    return routes;
}

} // namespace nilt
