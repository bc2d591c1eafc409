#include "automation/NiltAutomationExportRenderTool.h"

#include "automation/NiltAutomationArguments.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "export/ImageEditorExportAutomation.h"
#include "platform/JsonFields.h"
#include "platform/L10n.h"

#include <QJsonObject>

#include <memory>
#include <optional>
#include <utility>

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

// The export's answer in the automation's words: only its own failure is
// not the caller's mistake.
NiltAutomationResult<NiltJSONValue> renderAnswer(std::expected<QJsonObject, QString> rendered)
{
    if (!rendered) {
        if (rendered.error().startsWith(exportFailurePrefix))
            return std::unexpected(NiltAutomationCallError::operationFailed(rendered.error()));
        return std::unexpected(NiltAutomationCallError::invalidArgument(rendered.error()));
    }
    NiltJSONObject result;
    for (auto it = rendered->begin(); it != rendered->end(); ++it)
        result.emplace(it.key(), it.value().toString());
    return NiltJSONValue(std::move(result));
}

} // namespace

NiltAutomationResult<NiltJSONValue> exportRenderTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    return renderAnswer(renderExportForAutomation(viewModel, exportArguments(arguments)));
}

void exportRenderDeferredTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel,
                              NiltAutomationAnswer answer)
{
    // Without a window's background work the render is made here, the
    // status line left as it was.
    if (!ImageEditorBackgroundWork::runsInBackground(viewModel)) {
        answer(exportRenderTool(arguments, viewModel));
        return;
    }
    // A render is all its answer: one whose client has gone is not begun,
    // and one under way stops once it goes.
    NiltAutomationClientGone clientGone = clientGoneOfTheCallStarting();
    if (clientGone && clientGone->load()) {
        answer(std::unexpected(NiltAutomationCallError::operationFailed(QStringLiteral("The client went"))));
        return;
    }
    std::expected<ImageEditorAutomationExport, QString> prepared =
        prepareExportForAutomation(viewModel, exportArguments(arguments));
    if (!prepared) {
        answer(renderAnswer(std::unexpected(prepared.error())));
        return;
    }
    // The document's copy goes with the work on the worker, and the answer
    // is made there too: the Base64 text of a large photo is tens of
    // megabytes.
    const QString name = prepared->fileName();
    answerFromBackgroundWork(
        viewModel, L10n::format(QStringLiteral("imageEditor.status.exporting"), name),
        [made = std::make_shared<ImageEditorAutomationExport>(std::move(*prepared)),
         clientGone = std::move(clientGone)] { return renderAnswer(made->render(clientGone.get())); },
        std::move(answer), QStringLiteral("Export did not finish"));
}

} // namespace nilt
