/*
 * Carries whole projects and single images between a client and the editor as Base64 text. The two
 * project tools answer through a callback, since their work may end after the call has returned,
 * while the image import edits the document directly and returns its result. Both imports pass
 * their text through one strict decoder before the document is touched. A payload that does not
 * decode is reported as an invalid argument, and work that could not be done as a failed
 * operation.
 */
#include "automation/NiltAutomationProjectTransferTools.h"

#include "automation/NiltAutomationAppServices.h"
#include "automation/NiltAutomationArguments.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/project/ImageEditorProjectDocumentFromEditor.h"
#include "editor/project/ImageEditorProjectEncodedImageCache.h"
#include "formats/project/ImageEditorProjectDocument.h"
#include "import/ImageEditorImageLayerImport.h"
#include "platform/ImageCodecs.h"
#include "platform/L10n.h"

#include <QPointer>

#include <optional>
#include <utility>

namespace nilt {
namespace {

using namespace Qt::StringLiterals;

// The name without the extension of its last component ("poster.psd" gives
// "poster"; a leading dot starts no extension).
QString withoutPathExtension(const QString& name)
{
    const qsizetype slash = name.lastIndexOf(u'/');
    const qsizetype dot = name.lastIndexOf(u'.');
    // Comparing with slash + 1 covers both edge cases: in "v1.2/poster" the dot comes before the
    // slash, and in "a/.psd" it sits right after it, so both names come back whole. Folders stay
    // in the result, and "a.b.psd" gives "a.b".
    return dot > slash + 1 ? name.left(dot) : name;
}

} // namespace

std::optional<QByteArray> automationStrictBase64Decoded(const QString& text)
{
    for (const QChar c : text) {
        // Past this loop the text is plain ASCII, so toLatin1 loses nothing and the comparison
        // below is made with exactly what was sent.
        if (c.unicode() > 0x7f)
            return std::nullopt;
    }
    const QByteArray encoded = text.toLatin1();
    auto decoded =
        QByteArray::fromBase64Encoding(encoded, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    // Qt lets missing padding and unused bits through; the canonical text
    // of the decoded bytes must be the text sent.
    if (!decoded || decoded.decoded.toBase64() != encoded)
        return std::nullopt;
    return std::move(decoded.decoded);
}

void projectExportTool(const NiltJSONObject&, ImageEditorViewModel& viewModel, NiltAutomationAnswer answer)
{
    QString base = withoutPathExtension(viewModel.document.get().sourceName);
    if (base.isEmpty())
        base = u"image"_s;
    const QString fileName = base + u'.' + QLatin1String(ImageEditorProjectDocument::fileExtension);
    // Encoded on the document's worker from a copy of what a save would
    // write, as the window's own saves are: a large document's layers took
    // seconds of the window's thread to encode.
    // The answer is all it makes: a client that has gone stops it between
    // its steps (not within the layers' encoding, whose PNGs are kept for
    // the next save).
    const NiltAutomationClientGone clientGone = clientGoneOfTheCallStarting();
    // Holds its own copy of the flag, because the worker asks after this function may have
    // returned. Without a flag the client counts as present.
    const auto gone = [clientGone] { return clientGone && clientGone->load(); };
    // Asked before the document is copied. Even a client that has gone gets an answer, because the
    // registry starts the next call in line only after this one has answered.
    if (gone()) {
        answer(std::unexpected(NiltAutomationCallError::operationFailed(u"The client went"_s)));
        return;
    }
    // projectSource runs in the capture list, so the copy is made on the calling thread and the
    // worker never reads the view model.
    answerFromBackgroundWork(
        viewModel, L10n::format(QStringLiteral("imageEditor.status.exporting"), fileName),
        [source = projectSource(viewModel), fileName, gone]() -> NiltAutomationResult<NiltJSONValue> {
            const auto wentAway = [] {
                return std::unexpected(NiltAutomationCallError::operationFailed(u"The client went"_s));
            };
            if (gone())
                return wentAway();
            const auto project = makeProjectDocument(source, cachedPNGImageEncoder());
            if (!project)
                return std::unexpected(NiltAutomationCallError::operationFailed(project.error().errorDescription()));
            if (gone())
                return wentAway();
            const auto data = project->encodedData();
            if (!data)
                return std::unexpected(NiltAutomationCallError::operationFailed(data.error()));
            // The last check spares the Base64 text, which is a third larger than the data: 30 MB
            // becomes 40 MB.
            if (gone())
                return wentAway();
            return NiltJSONValue(NiltJSONObject{
                {u"filename"_s, fileName},
                {u"mimeType"_s, u"application/json"_s},
                {u"formatVersion"_s, double(project->formatVersion)},
                {u"base64"_s, QString::fromLatin1(data->toBase64())},
            });
        },
        std::move(answer), u"Project export did not finish"_s);
}

void projectImportTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel, NiltAutomationAnswer answer)
{
    // The lambda gives NILT_TRY something to return from, so a missing argument and bad Base64
    // both reach the one answer below.
    const auto data = [&]() -> NiltAutomationResult<QByteArray> {
        NILT_TRY(text, requiredStringArgument(u"base64"_s, arguments));
        std::optional<QByteArray> decoded = automationStrictBase64Decoded(text);
        if (!decoded)
            return std::unexpected(NiltAutomationCallError::invalidArgument(u"Project base64 is invalid"_s));
        return std::move(*decoded);
    }();
    if (!data) {
        answer(std::unexpected(data.error()));
        return;
    }
    const auto& openProject = NiltAutomationAppServices::shared().openProject;
    if (!openProject) {
        answer(std::unexpected(
            NiltAutomationCallError::operationFailed(u"Project import is not available in this program"_s)));
        return;
    }
    // The document may be destroyed before the project has opened, so the callback holds a guarded
    // pointer instead of the reference.
    const QPointer<ImageEditorViewModel> target(&viewModel);
    openProject(viewModel, *data,
                [target, answer = std::move(answer)](std::optional<std::expected<void, QString>> opened) {
                    // The outer optional is empty when opening never came to a result, and the
                    // inner expected holds the error when it failed. The outer one must be tested
                    // first, as the next check dereferences it.
                    if (!opened || !target)
                        return answer(std::unexpected(NiltAutomationCallError::operationFailed(
                            u"Project import did not finish: the document was closed"_s)));
                    if (!*opened)
                        return answer(std::unexpected(
                            NiltAutomationCallError::operationFailed(u"Project import failed: "_s + opened->error())));
                    answer(NiltJSONValue(automationStateSummary(*target)));
                });
}

NiltAutomationResult<void> importImageTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    NILT_TRY(text, requiredStringArgument(u"base64"_s, arguments));
    const auto invalidImage = [] {
        return std::unexpected(NiltAutomationCallError::invalidArgument(u"Image base64 is invalid"_s));
    };
    const std::optional<QByteArray> data = automationStrictBase64Decoded(text);
    if (!data)
        return invalidImage();
    // Valid Base64 that holds no readable image gets the same error as broken Base64.
    auto bitmap = ImageCodecs::decode(*data);
    if (!bitmap || bitmap->isNull())
        return invalidImage();
    const PlatformImage image(std::move(*bitmap));

    const std::optional<NiltJSONValue> nameValue = optionalArgument(u"name"_s, arguments);
    // A name that is not a string falls back to the default, just as a missing one does, and is no
    // error.
    const QString name =
        nameValue ? nameValue->stringValue().value_or(u"imported-image.png"_s) : u"imported-image.png"_s;
    const std::optional<NiltJSONValue> intoValue = optionalArgument(u"intoSelection"_s, arguments);
    const bool intoSelection = intoValue && intoValue->boolValue() == true;

    bool created = false;
    if (intoSelection) {
        if (!viewModel.document.get().selection)
            return std::unexpected(NiltAutomationCallError::operationFailed(
                u"Image import into selection requires an active selection"_s));
        // A selection can exist and still lie wholly outside the canvas, which gets its own
        // message. Both checks come before the paste, so a refusal leaves the document unchanged.
        if (!hasSelectionInsideCanvas(viewModel))
            return std::unexpected(NiltAutomationCallError::operationFailed(
                u"Image import into selection requires selected pixels inside the canvas"_s));
        created = pasteImageIntoSelection(viewModel, image, name);
    } else {
        created = importImageLayer(viewModel, image, name);
    }
    if (!created)
        return std::unexpected(NiltAutomationCallError::operationFailed(u"Image import did not create a layer"_s));
    return {};
}

} // namespace nilt
