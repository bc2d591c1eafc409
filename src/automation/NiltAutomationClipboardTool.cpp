/*
 * Runs one named clipboard action for an automation call. The tool finds the name in a table, asks
 * that row's check whether the action can run now, then runs it and turns a false answer into an
 * error; success carries no value. Copy and cut commands are given the clipboard to write to,
 * paste commands its data to read, and both are fetched when the action runs, not when the table
 * is built.
 */
#include "automation/NiltAutomationSelectionAndPaintTools.h"

#include "automation/NiltAutomationArguments.h"
#include "commands/NiltClipboardSnapshot.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/ClipboardImageWriter.h"
#include "selection/ImageEditorCopyAvailability.h"
#include "selection/ImageEditorPasteIntoSelection.h"
#include "selection/ImageEditorSelectionClipboard.h"
#include "selection/channels/ImageEditorChannelQueries.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <functional>

namespace nilt {

using namespace Qt::StringLiterals;

namespace {

// The system clipboard, the one the Edit menu reads and writes.
QClipboard* generalClipboard() { return QGuiApplication::clipboard(); }

// The data belongs to the clipboard and can be replaced when its content changes, so callers fetch
// the pointer anew and do not keep it. It is null when there is no clipboard.
const QMimeData* clipboardData()
{
    QClipboard* clipboard = generalClipboard();
    return clipboard ? clipboard->mimeData() : nullptr;
}

// Copied layers go back where they were by themselves; a plain image only
// when the rectangle it was copied from came with it.
bool canPasteClipboardInPlace(const NiltClipboardSnapshot& clipboard, const QMimeData* mimeData)
{
    if (clipboard.offersLayersArchive)
        return true;
    // The null test has to come before hasFormat, which is called through the pointer.
    return clipboard.offersImage && mimeData
           && mimeData->hasFormat(QString::fromLatin1(ClipboardImageWriter::layerFrameType));
}

// One row of the table. The texts are sentence endings: need follows "requires", failure follows
// the action name directly, as in "Clipboard action copyMerged did not produce clipboard content".
struct ClipboardAction {
    QString name;
    // Takes the view model as const, since the check comes before the action and should leave the
    // editor as it was.
    std::function<bool(const ImageEditorViewModel&)> canRun;
    QString need;
    std::function<bool(ImageEditorViewModel&)> run;
    QString failure;
};

std::vector<ClipboardAction> clipboardActions()
{
    const QString noLayer = u"did not import a layer"_s;
    const QString noContent = u"did not produce clipboard content"_s;
    // Reads the clipboard at each check. A snapshot stored in the table would keep showing what
    // the clipboard held when the table was built.
    const auto offered = [] { return NiltClipboardSnapshot::read(clipboardData()); };
    // Fits a two-argument command to the one-argument run. The command pointer is captured by
    // value because the parameter is gone by the time the row runs.
    const auto copying = [](bool (*command)(ImageEditorViewModel&, QClipboard*)) {
        return [command](ImageEditorViewModel& viewModel) { return command(viewModel, generalClipboard()); };
    };
    const auto pasting = [](bool (*command)(ImageEditorViewModel&, const QMimeData*)) {
        return [command](ImageEditorViewModel& viewModel) { return command(viewModel, clipboardData()); };
    };
    return {
        {u"pasteAsLayer"_s,
         [offered](const ImageEditorViewModel&) {
             const NiltClipboardSnapshot clipboard = offered();
             return clipboard.offersImage || clipboard.offersLayersArchive;
         },
         u"an image on the clipboard"_s, pasting(pasteClipboardAsLayer), noLayer},
        {u"pasteIntoSelection"_s,
         [offered](const ImageEditorViewModel& viewModel) {
             // Only an offered image is passed on here, while pasteAsLayer also accepts a layers
             // archive.
             return canPasteIntoSelection(viewModel, offered().offersImage);
         },
         u"an image on the clipboard and an active selection"_s, pasting(pasteClipboardIntoSelection), noLayer},
        {u"pasteInPlace"_s,
         [offered](const ImageEditorViewModel&) { return canPasteClipboardInPlace(offered(), clipboardData()); },
         u"an image with Nilt position metadata on the clipboard"_s, pasting(pasteClipboardInPlace), noLayer},
        {u"copySelection"_s, canCopy, u"an active copyable selection or selected layers"_s,
         copying(copySelectionToClipboard), noContent},
        {u"cutSelection"_s, canCut, u"a removable pixel selection or removable selected objects"_s,
         copying(cutSelectionToClipboard), noContent},
        {u"cutSelectedLayers"_s, canCutSelectedLayers, u"removable selected objects"_s,
         copying(cutSelectedLayersToClipboard), noContent},
        {u"copyMerged"_s, ImageEditorChannelQueries::hasNonEmptyCanvas, u"a non-empty canvas"_s,
         copying(copyMergedToClipboard), noContent},
        {u"copySelectedLayers"_s, canCopySelectedLayers, u"copyable selected layers"_s,
         copying(copySelectedLayersToClipboard), noContent},
    };
}

} // namespace

NiltAutomationToolOutcome clipboardActionTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    NILT_TRY(name, requiredStringArgument(u"action"_s, arguments));
    // Built on the first call and kept for later ones, so rows must not hold on to a view model or
    // clipboard data; the view model is passed in with each call.
    static const std::vector<ClipboardAction> actions = clipboardActions();
    const auto action = std::find_if(actions.begin(), actions.end(), [&](const auto& a) { return a.name == name; });
    if (action == actions.end())
        return std::unexpected(NiltAutomationCallError::invalidArgument(u"Unknown clipboard action"_s));
    // Checked apart from the run so that the client learns what is missing: a plain image without
    // its frame makes pasteInPlace answer that it requires an image with position metadata.
    if (!action->canRun(viewModel))
        return std::unexpected(
            NiltAutomationCallError::operationFailed(u"Clipboard action "_s + name + u" requires "_s + action->need));
    if (!action->run(viewModel))
        return std::unexpected(
            NiltAutomationCallError::operationFailed(u"Clipboard action "_s + name + u" "_s + action->failure));
    return std::nullopt;
}

} // namespace nilt
