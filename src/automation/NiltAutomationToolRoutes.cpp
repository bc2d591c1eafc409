#include "automation/NiltAutomationToolRoutes.h"

#include <QtGlobal>

namespace nilt {

void NiltAutomationToolRoutes::add(const QString& name, NiltAutomationToolHandler handler)
{
    const bool inserted = m_handlers.emplace(name, std::move(handler)).second;
    Q_ASSERT_X(inserted, "NiltAutomationToolRoutes::add", qPrintable(name));
    if (inserted)
        m_names.push_back(name);
}

const NiltAutomationToolHandler* NiltAutomationToolRoutes::find(const QString& name) const
{
    const auto it = m_handlers.find(name);
    return it == m_handlers.end() ? nullptr : &it->second;
}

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
