#include "automation/NiltAutomationExportRenderTool.h"

#include "automation/NiltAutomationArguments.h"
#include "export/ImageEditorExportAutomation.h"
#include "platform/JsonFields.h"

#include <QJsonObject>

namespace nilt {
namespace {

using namespace Qt::StringLiterals;

// The arguments of the kinds the export reads; one of another kind takes
// its default, so it is left out. The slice is passed only as a string: any
// other value counts as no slice.
QJsonObject exportArguments(const NiltJSONObject& arguments)
{
    QJsonObject forwarded;
    for (const QString& key : {u"format"_s, u"scope"_s}) {
        if (const auto value = optionalArgument(key, arguments); value && value->stringValue())
            forwarded.insert(key, *value->stringValue());
    }
    // Only the plain 8-4-4-4-12 form names a slice; any other text goes on
    // as one the export refuses.
    if (const auto value = optionalArgument(u"sliceID"_s, arguments); value && value->stringValue()) {
        const std::optional<QUuid> id = uuidFromText(*value->stringValue());
        forwarded.insert(u"sliceID"_s, id ? id->toString(QUuid::WithoutBraces) : QString());
    }
    for (const QString& key : {u"scale"_s, u"quality"_s}) {
        if (const auto value = optionalArgument(key, arguments); value && value->numberValue())
            forwarded.insert(key, *value->numberValue());
    }
    return forwarded;
}

} // namespace

NiltAutomationResult<NiltJSONValue> exportRenderTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    const auto rendered = renderExportForAutomation(viewModel, exportArguments(arguments));
    if (!rendered) {
        // The export answers in the words clients read; only its own
        // failure is not the caller's mistake.
        if (rendered.error().startsWith(exportFailurePrefix))
            return std::unexpected(NiltAutomationCallError::operationFailed(rendered.error()));
        return std::unexpected(NiltAutomationCallError::invalidArgument(rendered.error()));
    }
    NiltJSONObject result;
    for (auto it = rendered->begin(); it != rendered->end(); ++it)
        result.emplace(it.key(), it.value().toString());
    return NiltJSONValue(std::move(result));
}

} // namespace nilt
