#include "automation/NiltAutomationPSDTools.h"

#include "automation/NiltAutomationAppServices.h"
#include "automation/NiltAutomationArguments.h"
#include "automation/NiltAutomationDestinations.h"
#include "automation/NiltAutomationFilePaths.h"
#include "document/export/ImageEditorExportSettings.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "export/ImageEditorExportNaming.h"
#include "export/ImageEditorExportOperations.h"
#include "formats/psd/ImageEditorPSDCodec.h"
#include "formats/psd/PSDCompatibilityScan.h"
#include "formats/psd/PSDDocumentBuilder.h"
#include "platform/AtomicFileWriting.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"

#include <QFileInfo>
#include <QUrl>

#include <memory>
#include <utility>

namespace nilt {
namespace {

using namespace Qt::StringLiterals;

NiltAutomationCallError invalid(const QString& message) { return NiltAutomationCallError::invalidArgument(message); }

NiltAutomationCallError failed(const QString& message) { return NiltAutomationCallError::operationFailed(message); }

QString fileNameOf(const QString& path) { return QFileInfo(path).fileName(); }

// The path argument expanded, once its extension is psd and it is absolute:
// both are checked before anything on disk is looked at.
NiltAutomationResult<QString> psdPathArgument(const NiltJSONObject& arguments, const QString& subject)
{
    NILT_TRY(path, requiredStringArgument(u"path"_s, arguments));
    if (automationPathExtension(automationExpandedPath(path)) != u"psd"_s)
        return std::unexpected(invalid(subject + u" requires a .psd file"_s));
    return automationAbsolutePath(path, subject);
}

NiltJSONArray compressionNames(const ImageEditorPSDCompatibilityReport& report)
{
    NiltJSONArray names;
    for (const ImageEditorPSDCompression compression : allCases<ImageEditorPSDCompression>()) {
        if (report.compressions.contains(compression))
            names.emplace_back(toString(compression));
    }
    return names;
}

NiltJSONArray issueObjects(const ImageEditorPSDCompatibilityReport& report)
{
    NiltJSONArray issues;
    for (const ImageEditorPSDCompatibilityIssue& issue : report.issues)
        issues.emplace_back(NiltJSONObject{{u"kind"_s, toString(issue.kind)}, {u"count"_s, double(issue.count)}});
    return issues;
}

// The report opening the file in a window shows. The scan alone reads no
// pixel, so the file is opened as the window opens it: what decoding finds
// is added, or, where the layers cannot be opened, the flattened fallback
// the window then takes. A file neither way opens fails as its open does.
NiltAutomationResult<ImageEditorPSDCompatibilityReport> openReport(const NiltAutomationPSDFile& file)
{
    const auto scanned = ImageEditorPSDCodec::scanCompatibility(file.bytes);
    if (!scanned)
        return std::unexpected(failed(u"PSD inspection failed: "_s + errorDescription(scanned.error())));
    const auto opened = PSDDocumentBuilder::open(file.bytes, fileNameOf(file.path));
    if (opened)
        return scanned->addingDecodingFindings(opened->findings);
    if (!ImageEditorPSDCodec::compositeImage(file.bytes))
        return std::unexpected(failed(u"PSD inspection failed: "_s + errorDescription(opened.error())));
    return scanned->addingFlattenedFallbackIssue();
}

} // namespace

NiltAutomationResult<NiltAutomationPSDFile> readPSDForInspection(const QString& path)
{
    if (automationPathExtension(automationExpandedPath(path)) != u"psd"_s)
        return std::unexpected(invalid(u"PSD inspection requires a .psd file"_s));
    NILT_TRY(expanded, automationAbsolutePath(path, u"PSD inspection"_s));
    const auto attributes = automationFileAttributes(expanded);
    if (!attributes)
        return std::unexpected(failed(u"PSD inspection could not read file metadata: "_s + attributes.error()));
    const qint64 byteCount = attributes->size.value_or(0);
    if (byteCount > automationPSDByteLimit)
        return std::unexpected(invalid(u"PSD file exceeds the 512 MB inspection limit"_s));
    auto bytes = automationReadFile(expanded, automationPSDByteLimit);
    if (!bytes) {
        if (bytes.error().failure == NiltAutomationFileReadFailure::tooLarge)
            return std::unexpected(invalid(u"PSD file exceeds the 512 MB inspection limit"_s));
        return std::unexpected(failed(u"PSD inspection could not read file data: "_s + bytes.error().description));
    }
    return NiltAutomationPSDFile{expanded, std::move(*bytes), byteCount};
}

NiltAutomationResult<NiltJSONValue> psdInspectTool(const NiltJSONObject& arguments, ImageEditorViewModel&)
{
    NILT_TRY(path, requiredStringArgument(u"path"_s, arguments));
    NILT_TRY(file, readPSDForInspection(path));
    NILT_TRY(report, openReport(file));
    return NiltJSONValue(NiltJSONObject{
        {u"path"_s, file.path},
        {u"fileName"_s, fileNameOf(file.path)},
        {u"bytes"_s, double(file.byteCount)},
        {u"width"_s, double(report.width)},
        {u"height"_s, double(report.height)},
        {u"bitDepth"_s, double(report.bitDepth)},
        {u"colorMode"_s, double(report.colorMode)},
        {u"layerCount"_s, double(report.layerCount)},
        {u"groupCount"_s, double(report.groupCount)},
        {u"maskCount"_s, double(report.maskCount)},
        {u"compressions"_s, compressionNames(report)},
        {u"requiresAttention"_s, report.hasIssues()},
        {u"issues"_s, issueObjects(report)},
    });
}

void psdOpenTool(const NiltJSONObject& arguments, ImageEditorViewModel&, NiltAutomationAnswer answer)
{
    const auto checked = [&]() -> NiltAutomationResult<NiltJSONObject> {
        NILT_TRY(path, psdPathArgument(arguments, u"PSD open"_s));
        const auto attributes = automationFileAttributes(path);
        if (!attributes)
            return std::unexpected(failed(u"PSD open could not read file metadata: "_s + attributes.error()));
        if (!attributes->isRegularFile)
            return std::unexpected(invalid(u"PSD open requires a regular file"_s));
        if (attributes->size && *attributes->size > automationPSDByteLimit)
            return std::unexpected(invalid(u"PSD file exceeds the 512 MB open limit"_s));
        return NiltJSONObject{
            {u"path"_s, path},
            {u"fileName"_s, fileNameOf(path)},
            {u"bytes"_s, double(attributes->size.value_or(0))},
            {u"status"_s, u"queued"_s},
        };
    }();
    if (!checked) {
        answer(std::unexpected(checked.error()));
        return;
    }
    const auto& open = NiltAutomationAppServices::shared().openExternalDocument;
    if (!open) {
        answer(std::unexpected(failed(u"PSD open is not available in this program"_s)));
        return;
    }
    const QUrl url = QUrl::fromLocalFile(checked->at(u"path"_s).stringValue().value_or(QString()));
    // Answered once the document is in the window (or why it is not): an
    // answer at once let the next call edit the document the open then
    // replaced. But a question to the user is no work to wait for: when the
    // window stops to ask whether its document may be replaced, the call
    // answers then, saying so, and the calls behind it run while the
    // question is open; what the user decides, later calls read.
    auto once = std::make_shared<NiltAutomationAnswer>(std::move(answer));
    const auto give = [once](NiltAutomationResult<NiltJSONValue> result) {
        if (NiltAutomationAnswer taken = std::exchange(*once, {}))
            taken(std::move(result));
    };
    const auto withState = [opened = *checked](bool waitingForUser) {
        NiltJSONObject state = opened;
        state.insert_or_assign(u"waitingForUser"_s, NiltJSONValue(waitingForUser));
        state.insert_or_assign(u"documentReplaced"_s, NiltJSONValue(!waitingForUser));
        return NiltJSONValue(std::move(state));
    };
    open(
        url,
        [give, withState](std::optional<std::expected<void, QString>> outcome) {
            if (!outcome)
                return give(std::unexpected(
                    failed(u"PSD open did not finish: the document was kept, or another open took its place"_s)));
            if (!*outcome)
                return give(std::unexpected(failed(outcome->error())));
            give(withState(false));
        },
        [give, withState] { give(withState(true)); });
}

void psdSaveTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel, NiltAutomationAnswer answer)
{
    const auto destination = [&]() -> NiltAutomationResult<QString> {
        NILT_TRY(given, requiredStringArgument(u"path"_s, arguments));
        if (automationPathExtension(given) != u"psd"_s)
            return std::unexpected(invalid(u"PSD save requires a .psd file"_s));
        // A destination that does not exist yet is the usual case.
        return automationDestinationPath(given, "psd"_L1, u"PSD save"_s);
    }();
    if (!destination) {
        answer(std::unexpected(destination.error()));
        return;
    }
    if (ImageEditorBackgroundWork::isRunning(viewModel)) {
        answer(std::unexpected(failed(u"PSD save refused: other work is running in the document"_s)));
        return;
    }
    const QString path = *destination;
    // The folder is opened as the call is checked: a folder put at its path
    // while the bytes are made, or a link put at the name, is never written.
    auto decided = decideFileWriteDestination(path, FileWriteMode::replace, FileWriteLinks::refuse);
    if (!decided) {
        answer(std::unexpected(failed(u"PSD save failed: "_s + decided.error())));
        return;
    }
    auto place = std::make_shared<const FileWriteDestination>(std::move(*decided));
    ImageEditorExportSettings settings;
    settings.format = ImageEditorExportFormat::psd;
    settings = normalizedExportSettings(viewModel, settings);

    // Encoded, written and read back on the document's worker from a copy
    // of the document; the answer is made there and given once it lands.
    answerFromBackgroundWork(
        viewModel, L10n::format(QStringLiteral("imageEditor.status.exporting"), fileNameOf(path)),
        [document = viewModel.document.get(), settings, path, place]() -> NiltAutomationResult<NiltJSONValue> {
            const auto bytes = exportData(document, settings);
            if (!bytes)
                return std::unexpected(failed(u"PSD export failed: "_s + bytes.error()));
            if (bytes->isEmpty())
                return std::unexpected(failed(u"PSD export failed"_s));
            if (qint64(bytes->size()) > automationPSDByteLimit)
                return std::unexpected(invalid(u"PSD export exceeds the 512 MB automation limit"_s));
            // Written beside the destination and moved into place, so an
            // existing file is either replaced whole or left as it was.
            if (const auto written = writeFileAtomically(*bytes, *place); !written)
                return std::unexpected(failed(u"PSD save failed: "_s + written.error()));
            const auto report = ImageEditorPSDCodec::scanCompatibility(*bytes);
            if (!report)
                return std::unexpected(failed(u"PSD save verification failed: "_s + errorDescription(report.error())));
            return NiltJSONValue(NiltJSONObject{
                {u"path"_s, path},
                {u"fileName"_s, fileNameOf(path)},
                {u"bytes"_s, double(bytes->size())},
                {u"status"_s, u"saved"_s},
                {u"width"_s, double(report->width)},
                {u"height"_s, double(report->height)},
                {u"layerCount"_s, double(report->layerCount)},
                {u"requiresAttention"_s, report->hasIssues()},
            });
        },
        std::move(answer), u"PSD save did not finish"_s);
}

} // namespace nilt
