/*
 * Moves custom brush presets between the view model and library files: it inspects, imports,
 * replaces, exports and resets them. The open panel and the drop both lead to
 * installBrushPresetLibraryFile, which reads the file once, asks the shared prompt which presets
 * to take and hands the same bytes to the installer. Exports run from the save panel through the
 * encoder to an atomic write. The view model holds the shared state, and outcomes reach the user
 * through its status text. Questions are answered through callbacks, so those hold the view model
 * weakly and recheck it before use.
 */
#include "paint/ImageEditorBrushPresetManager.h"

#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/paint/ImageEditorBrushPresetPreferences.h"
#include "formats/project/ImageEditorProjectFilePresenter.h"
#include "editor/ImageEditorPreferenceRecords.h"
#include "platform/AtomicFileWriting.h"
#include "platform/L10n.h"
#include "paint/ImageEditorBrushPresets.h"
#include "platform/TextRules.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QPointer>
#include <QUrl>
#include <QUuid>

#include <algorithm>
#include <cmath>

namespace nilt {
namespace {

using Error = ImageEditorBrushPresetLibraryError;
using Library = ImageEditorBrushPresetLibrary;
using Preset = ImageEditorBrushPreset;

// Signed on purpose: subtracting the number of stored presets may go below zero, which an unsigned
// type would turn into a huge capacity.
constexpr qint64 customPresetLimit = qint64(ImageEditorBrushPresetPreferences::customPresetLimit);

QString text(const char* key) { return L10n::string(QString::fromLatin1(key)); }

// Collects the names an append has to treat as taken. Presets without a stored name add nothing to
// the set.
QSet<QString> customNames(const ImageEditorViewModel& viewModel)
{
    QSet<QString> names;
    for (const Preset& preset : viewModel.brush.customBrushPresets.get()) {
        if (preset.name)
            names.insert(*preset.name);
    }
    return names;
}

// Without a defaults store the change lives in the view model only and nothing is written.
void saveCustomPresets(ImageEditorViewModel& viewModel)
{
    if (UserDefaults* defaults = viewModel.documentLevel.workspacePreferencesDefaults)
        persistCustomBrushPresets(viewModel.brush, *defaults);
}

// Goes with saveCustomPresets: call it when favourites or recents have changed, since they are
// persisted apart from the presets.
void saveUsage(ImageEditorViewModel& viewModel)
{
    if (UserDefaults* defaults = viewModel.documentLevel.workspacePreferencesDefaults)
        persistBrushPresetUsage(viewModel.brush, *defaults);
}

// Shared body of import and replace. Decoding and selection come first and return their errors
// before the view model is touched, so a file that fails either step leaves the library as it was.
// After that the call succeeds, even if nothing fitted.
std::expected<ImageEditorBrushPresetImportResult, Error> install(ImageEditorViewModel& viewModel,
                                                                 const QByteArray& data,
                                                                 const std::optional<std::vector<qint64>>& selection,
                                                                 bool replacing)
{
    const auto presets = Library::decodePresets(data);
    if (!presets)
        return std::unexpected(presets.error());
    // An absent selection stands for the whole file. Positions refer to the decoded order, the
    // same order the inspection's previews use.
    const auto chosen = Library::selectedPresets(*presets, selection);
    if (!chosen)
        return std::unexpected(chosen.error());
    const qint64 existing = qint64(viewModel.brush.customBrushPresets.get().size());
    // A replacement may fill the whole limit because the old presets go away; an append gets only
    // the room left. The clamp to zero covers a library already at or over the limit. This must
    // stay in step with inspectBrushPresetLibraryData, or the question would promise a different
    // number than gets installed.
    const qint64 capacity = replacing ? customPresetLimit : std::max<qint64>(customPresetLimit - existing, 0);
    // A replacement passes no taken names, because the presets that hold them are about to be
    // removed.
    const std::vector<Preset> installed =
        preparedBrushPresets(*chosen, capacity, replacing ? QSet<QString>{} : customNames(viewModel));

    if (replacing) {
        viewModel.brush.customBrushPresets = installed;
        // The emptiness check is needed because back() on an empty vector is undefined. With
        // nothing installed the selection is cleared, so it cannot point at a removed preset.
        viewModel.brush.selectedBrushPresetID =
            installed.empty() ? std::nullopt : std::optional<QString>(installed.back().id);
        // Favourites and recents may only name presets that still exist.
        const auto stale = [&](const QString& id) {
            // An id survives if it belongs to a built-in preset or to one just installed; ids of
            // the replaced custom presets match neither and are dropped.
            const auto& builtIn = Preset::builtInPresets();
            return std::ranges::find(builtIn, id, &Preset::id) == builtIn.end()
                   && std::ranges::find(installed, id, &Preset::id) == installed.end();
        };
        viewModel.brush.favoriteBrushPresetIDs.modify([&](std::vector<QString>& ids) { std::erase_if(ids, stale); });
        viewModel.brush.recentBrushPresetIDs.modify([&](std::vector<QString>& ids) { std::erase_if(ids, stale); });
        saveCustomPresets(viewModel);
        // Only the replacement prunes favourites and recents, so the append branch has no usage to
        // save.
        saveUsage(viewModel);
    } else if (!installed.empty()) {
        // New presets go behind the existing ones. When nothing fits, this branch is skipped: the
        // selection stays, nothing is saved, and the status still reports zero imported.
        viewModel.brush.customBrushPresets.modify(
            [&](std::vector<Preset>& custom) { custom.insert(custom.end(), installed.begin(), installed.end()); });
        viewModel.brush.selectedBrushPresetID = installed.back().id;
        saveCustomPresets(viewModel);
    }

    // The three counts add up to the size of the file. With 10 presets in the file, 7 chosen and
    // room for 5, the result is 5 imported, 3 unselected and 2 skipped for capacity.
    const ImageEditorBrushPresetImportResult result{
        .importedCount = qint64(installed.size()),
        .unselectedCount = qint64(presets->size()) - qint64(chosen->size()),
        .capacitySkippedCount = qint64(chosen->size()) - qint64(installed.size()),
    };
    setStatusText(viewModel, result.statusMessage(replacing));
    return result;
}

} // namespace

// Picks one of four texts, by mode and by whether the user left presets out. The texts for a
// partial selection take three numbers and the others two, so the argument order here has to match
// the placeholders in the localized strings.
QString ImageEditorBrushPresetImportResult::statusMessage(bool replaced) const
{
    if (unselectedCount > 0) {
        return L10n::format(replaced ? QStringLiteral("imageEditor.status.brushPresetLibraryReplacedSelection")
                                     : QStringLiteral("imageEditor.status.brushPresetImportedSelection"),
                            importedCount, unselectedCount, capacitySkippedCount);
    }
    return L10n::format(replaced ? QStringLiteral("imageEditor.status.brushPresetLibraryReplaced")
                                 : QStringLiteral("imageEditor.status.brushPresetImported"),
                        importedCount, capacitySkippedCount);
}

// Looks only among the custom presets, so the id of a built-in preset finds nothing. Unknown ids
// are skipped without an error as long as at least one other id matches.
std::expected<QByteArray, Error> brushPresetLibraryData(const ImageEditorViewModel& viewModel,
                                                        const std::optional<std::vector<QString>>& ids)
{
    const std::vector<Preset>& custom = viewModel.brush.customBrushPresets.get();
    Library library;
    // Absent ids and an empty list differ: absent exports everything, while an empty list matches
    // nothing and ends in noMatchingPresets.
    if (!ids) {
        library.presets = custom;
    } else {
        // Looping over the ids rather than the presets is what keeps the caller's order in the
        // file.
        for (const QString& id : *ids) {
            if (const auto found = std::ranges::find(custom, id, &Preset::id); found != custom.end())
                library.presets.push_back(*found);
        }
    }
    // Also reached when all presets were asked for and there are none, so an empty library is
    // never encoded.
    if (library.presets.empty())
        return std::unexpected(Error::noMatchingPresets);
    return library.encoded();
}

std::expected<ImageEditorBrushPresetImportResult, Error>
importBrushPresetLibraryData(ImageEditorViewModel& viewModel, const QByteArray& data,
                             const std::optional<std::vector<qint64>>& selection)
{
    return install(viewModel, data, selection, false);
}

// The old presets are dropped only after the new file has decoded and the selection has been
// accepted.
std::expected<ImageEditorBrushPresetImportResult, Error>
replaceBrushPresetLibraryData(ImageEditorViewModel& viewModel, const QByteArray& data,
                              const std::optional<std::vector<qint64>>& selection)
{
    return install(viewModel, data, selection, true);
}

namespace {

// A plain pointer for the whole process, handed out unchecked. Whoever registers an object must
// set another one or null before destroying it.
ImageEditorBrushPresetLibraryPrompts* sharedPrompts = nullptr;

} // namespace

ImageEditorBrushPresetLibraryPrompts* ImageEditorBrushPresetLibraryPrompts::shared() { return sharedPrompts; }

void ImageEditorBrushPresetLibraryPrompts::setShared(ImageEditorBrushPresetLibraryPrompts* prompts)
{
    sharedPrompts = prompts;
}

// Builds the question as plain values and changes nothing. The mode comes from the inspection, so
// the wording always agrees with the counts beside it.
ImageEditorBrushPresetLibraryConfirmation
brushPresetLibraryConfirmation(const ImageEditorViewModel& viewModel, const QString& path,
                               const ImageEditorBrushPresetLibraryInspection& inspection)
{
    const bool replacing = inspection.mode == ImageEditorBrushPresetLibraryInspectionMode::replace;
    ImageEditorBrushPresetLibraryConfirmation confirmation;
    confirmation.mode = inspection.mode;
    confirmation.messageText = text(replacing ? "imageEditor.brushPreset.replaceConfirmation.title"
                                              : "imageEditor.brushPreset.importConfirmation.title");
    // The arguments fill the placeholders in this order: file name without its folder, presets in
    // the file, those that fit, those that do not, and the custom presets held now. A translation
    // has to keep to that numbering.
    confirmation.informativeText =
        L10n::format(replacing ? QStringLiteral("imageEditor.brushPreset.replaceConfirmation.message")
                               : QStringLiteral("imageEditor.brushPreset.importConfirmation.message"),
                     QFileInfo(path).fileName(), inspection.presetCount, inspection.installableCount,
                     inspection.skippedCount, qint64(viewModel.brush.customBrushPresets.get().size()));
    confirmation.confirmButtonTitle =
        text(replacing ? "imageEditor.action.brushPresetReplaceLibrary" : "imageEditor.action.brushPresetImport");
    confirmation.cancelButtonTitle = text("imageEditor.action.cancel");
    confirmation.isDestructive = replacing;
    confirmation.inspection = inspection;
    return confirmation;
}

// Reports through `completion` on each way out: directly on a read error, a decode error or a
// missing prompt, and otherwise when the prompt answers. The call may therefore return before the
// outcome is known.
void installBrushPresetLibraryFile(ImageEditorViewModel& viewModel, const QString& path,
                                   ImageEditorBrushPresetLibraryInspectionMode mode,
                                   std::function<void(bool installed)> completion)
{
    // Wraps the callback so that callers may leave it empty; invoking an empty std::function would
    // throw.
    const auto finish = [completion](bool installed) {
        if (completion)
            completion(installed);
    };
    // The file is read just this once. The bytes are kept for the install, so the user gets the
    // presets that were previewed even if the file changes on disk while the question is open.
    const auto data = Library::readFileData(path);
    if (!data) {
        setStatusText(viewModel, statusMessage(data.error()));
        return finish(false);
    }
    const auto inspection = inspectBrushPresetLibraryData(viewModel, *data, mode);
    if (!inspection) {
        setStatusText(viewModel, statusMessage(inspection.error()));
        return finish(false);
    }
    // With no prompt registered the answer counts as cancelled: false is reported and the status
    // text is left alone.
    ImageEditorBrushPresetLibraryPrompts* prompts = ImageEditorBrushPresetLibraryPrompts::shared();
    if (!prompts)
        return finish(false);
    // QPointer turns null when the view model is destroyed, which is how the callback notices that
    // the window has gone.
    QPointer<ImageEditorViewModel> weak(&viewModel);
    // The confirmation is a temporary that ends with this statement, so a prompt that answers
    // later has to copy what it needs from it. The callback owns its copies of the bytes, the mode
    // and `finish` and refers to no local of this function.
    prompts->confirmInstallation(viewModel, brushPresetLibraryConfirmation(viewModel, path, *inspection),
                                 [weak, mode, data = *data, finish](std::optional<std::vector<qint64>> selection) {
                                     // Cancelled, nothing chosen, or the window has gone meanwhile.
                                     if (!weak || !selection || selection->empty())
                                         return finish(false);
                                     // The install weighs the file against the presets as they are
                                     // now, not as they were when the question was asked.
                                     const auto result = mode == ImageEditorBrushPresetLibraryInspectionMode::replace
                                                             ? replaceBrushPresetLibraryData(*weak, data, selection)
                                                             : importBrushPresetLibraryData(*weak, data, selection);
                                     // Only the failure needs a status here; a successful install
                                     // has already set its own.
                                     if (!result) {
                                         setStatusText(*weak, statusMessage(result.error()));
                                         return finish(false);
                                     }
                                     finish(true);
                                 });
}

// The question goes through the project presenter, using its revert confirmation. Without a
// presenter nothing is reset, since the user could not be asked.
void confirmBrushPresetLibraryReset(ImageEditorViewModel& viewModel)
{
    // This count only words the question. The reset works on the library as it is when the user
    // confirms.
    const qint64 count = qint64(viewModel.brush.customBrushPresets.get().size());
    if (count == 0) {
        setStatusText(viewModel, text("imageEditor.status.brushPresetLibraryResetUnavailable"));
        return;
    }
    ImageEditorProjectFilePresenter* presenter = ImageEditorProjectFilePresenter::shared();
    if (!presenter)
        return;
    const ImageEditorProjectRevertConfirmation confirmation{
        .messageText = text("imageEditor.brushPreset.resetConfirmation.title"),
        .informativeText = L10n::format(QStringLiteral("imageEditor.brushPreset.resetConfirmation.message"), count),
        .confirmButtonTitle = text("imageEditor.action.brushPresetResetLibrary"),
        .cancelButtonTitle = text("imageEditor.action.cancel"),
    };
    QPointer<ImageEditorViewModel> weak(&viewModel);
    // A declined question and a destroyed view model both end here without any change or status.
    presenter->presentRevertConfirmation(confirmation, [weak](bool confirmed) {
        if (weak && confirmed)
            resetBrushPresetLibrary(*weak);
    });
}

// Sets the status on success only and returns failures as text, so a caller that wants the user to
// see an error in the status must set it, as exportBrushPresetLibraryFile does.
std::expected<void, QString> writeBrushPresetLibrary(ImageEditorViewModel& viewModel, const QString& path,
                                                     const std::optional<std::vector<QString>>& ids,
                                                     FileWriteLinks links)
{
    const auto data = brushPresetLibraryData(viewModel, ids);
    if (!data)
        return std::unexpected(statusMessage(data.error()));
    // Encoding has already succeeded at this point, so an unmatched id list never touches the file
    // at `path`.
    if (auto written = writeFileAtomically(*data, path, FileWriteMode::replace, links); !written)
        return written;
    setStatusText(viewModel,
                  L10n::format(QStringLiteral("imageEditor.status.brushPresetExported"), QFileInfo(path).fileName()));
    return {};
}

std::optional<QString> droppedBrushPresetLibraryPath(const QList<QUrl>& urls)
{
    // The size test comes first because front() must not be called on an empty list.
    if (urls.size() != 1 || !urls.front().isLocalFile())
        return std::nullopt;
    const QString path = urls.front().toLocalFile();
    // "My.NILTBRUSHES" passes. A ".json" file is refused here although the open panel offers that
    // extension.
    if (!path.endsWith(QStringLiteral(".niltbrushes"), Qt::CaseInsensitive))
        return std::nullopt;
    return path;
}

// True means that the flow has started, not that anything was installed. When the drop is refused
// `completion` never runs, so callers must not wait for it after false.
bool importDroppedBrushPresetLibrary(ImageEditorViewModel& viewModel, const QList<QUrl>& urls,
                                     std::function<void(bool installed)> completion)
{
    const std::optional<QString> path = droppedBrushPresetLibraryPath(urls);
    if (!path)
        return false;
    installBrushPresetLibraryFile(viewModel, *path, ImageEditorBrushPresetLibraryInspectionMode::append,
                                  std::move(completion));
    return true;
}

bool exportBrushPresetLibraryFile(ImageEditorViewModel& viewModel, const QString& path,
                                  const std::optional<std::vector<QString>>& ids)
{
    const auto written = writeBrushPresetLibrary(viewModel, path, ids);
    if (!written)
        setStatusText(viewModel, written.error());
    return bool(written);
}

// For callers that have only a path. The install flow calls the data variant instead, because it
// needs to keep the bytes.
std::expected<ImageEditorBrushPresetLibraryInspection, Error>
inspectBrushPresetLibrary(const ImageEditorViewModel& viewModel, const QString& path,
                          ImageEditorBrushPresetLibraryInspectionMode mode)
{
    const auto data = Library::readFileData(path);
    if (!data)
        return std::unexpected(data.error());
    return inspectBrushPresetLibraryData(viewModel, *data, mode);
}

std::expected<ImageEditorBrushPresetLibraryInspection, Error>
inspectBrushPresetLibraryData(const ImageEditorViewModel& viewModel, const QByteArray& data,
                              ImageEditorBrushPresetLibraryInspectionMode mode)
{
    // Not const, because the decoded presets are moved into the inspection below.
    auto presets = Library::decodePresets(data);
    if (!presets)
        return std::unexpected(presets.error());
    const bool replacing = mode == ImageEditorBrushPresetLibraryInspectionMode::replace;
    const qint64 existing = qint64(viewModel.brush.customBrushPresets.get().size());
    const qint64 capacity = replacing ? customPresetLimit : std::max<qint64>(customPresetLimit - existing, 0);
    ImageEditorBrushPresetLibraryInspection inspection;
    inspection.mode = mode;
    inspection.presetCount = qint64(presets->size());
    // Weighs the whole file, before the user picks anything: with 5 presets and room for 3, 3 are
    // installable and 2 are skipped.
    inspection.installableCount = std::min(inspection.presetCount, capacity);
    inspection.skippedCount = inspection.presetCount - inspection.installableCount;
    // The count has to be taken before this move, which leaves the decoded vector without
    // dependable contents.
    inspection.presetPreviews = std::move(*presets);
    // Taken names matter only when the custom presets stay; this mirrors the names `install`
    // passes on.
    if (!replacing)
        inspection.reservedTitles = customNames(viewModel);
    return inspection;
}

// Works from the inspection alone, without the view model, so it can be run again for each change
// of the selection. It relies on presetCount being the size of presetPreviews, as
// inspectBrushPresetLibraryData sets it.
std::expected<std::vector<ImageEditorBrushPresetInstallationPlanItem>, Error>
planBrushPresetInstallation(const ImageEditorBrushPresetLibraryInspection& inspection,
                            const std::optional<std::vector<qint64>>& selection)
{
    std::vector<qint64> chosen;
    if (selection) {
        // An empty selection is an error, unlike an absent one, which means every preset.
        if (selection->empty())
            return std::unexpected(Error::invalidPresetSelection);
        // With 5 presets the valid positions are 0 to 4. One bad position refuses the whole
        // selection.
        for (const qint64 index : *selection) {
            if (index < 0 || index >= inspection.presetCount)
                return std::unexpected(Error::invalidPresetSelection);
        }
        chosen = *selection;
        // Puts the choices into file order, so the order in which they were picked does not affect
        // which ones fit.
        std::ranges::sort(chosen);
    } else {
        for (qint64 index = 0; index < inspection.presetCount; ++index)
            chosen.push_back(index);
    }
    // Titles are built for the whole file, not just the chosen presets, because `chosen` holds
    // positions in the file.
    std::vector<QString> titles;
    for (const Preset& preset : inspection.presetPreviews)
        titles.push_back(preset.sanitized().displayName());
    // The install keeps the earliest selected presets that fit.
    return brushPresetInstallationPlan(titles, chosen, inspection.installableCount, inspection.reservedTitles);
}

QString brushPresetLibraryFileName(const ImageEditorViewModel& viewModel,
                                   const std::optional<std::vector<QString>>& ids)
{
    QString name = text("imageEditor.brushPreset.libraryFilename");
    // A single id that matches no custom preset keeps the general library name.
    if (ids && ids->size() == 1) {
        const auto& custom = viewModel.brush.customBrushPresets.get();
        if (const auto found = std::ranges::find(custom, ids->front(), &Preset::id); found != custom.end())
            name = found->displayName();
    }
    // The colon is replaced along with the slash, and a line break becomes a space. "Soft/Wet: 2"
    // turns into "Soft-Wet- 2" before the extension is added.
    name.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char(':'), QLatin1Char('-'));
    name.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return name + QLatin1Char('.') + QLatin1String(Library::fileExtension);
}

void presentBrushPresetImportPanel(ImageEditorViewModel& viewModel, ImageEditorBrushPresetLibraryInspectionMode mode)
{
    ImageEditorProjectFilePresenter* presenter = ImageEditorProjectFilePresenter::shared();
    if (!presenter)
        return;
    const bool replacing = mode == ImageEditorBrushPresetLibraryInspectionMode::replace;
    ImageEditorProjectOpenPanelOptions options;
    // The localized text holds several filters joined by ";;", Qt's own separator, and the panel
    // wants them as a list.
    options.nameFilters = text("imageEditor.brushPreset.libraryFileFilter").split(QStringLiteral(";;"));
    options.allowedFileExtensions = {QString::fromLatin1(Library::fileExtension), QStringLiteral("json")};
    options.prompt =
        text(replacing ? "imageEditor.action.brushPresetReplaceLibrary" : "imageEditor.action.brushPresetImport");
    QPointer<ImageEditorViewModel> weak(&viewModel);
    presenter->presentOpenPanel(options, [weak, mode](std::optional<QUrl> url) {
        // A cancelled panel gives no URL, and a remote one is ignored because the reader needs a
        // local path.
        if (weak && url && url->isLocalFile())
            installBrushPresetLibraryFile(*weak, url->toLocalFile(), mode);
    });
}

void exportBrushPresets(ImageEditorViewModel& viewModel, const std::optional<std::vector<QString>>& ids)
{
    ImageEditorProjectFilePresenter* presenter = ImageEditorProjectFilePresenter::shared();
    if (!presenter)
        return;
    ImageEditorProjectSavePanelOptions options;
    // Saving offers only the first filter of the list, so translations must keep the library's own
    // format in front. split() returns at least one element here, which makes front() valid.
    options.nameFilters = {text("imageEditor.brushPreset.libraryFileFilter").split(QStringLiteral(";;")).front()};
    options.allowedFileExtensions = {QString::fromLatin1(Library::fileExtension)};
    options.proposedFileName = brushPresetLibraryFileName(viewModel, ids);
    QPointer<ImageEditorViewModel> weak(&viewModel);
    // Captures the ids, not the presets. They are looked up when the file is written, so edits
    // made while the panel is open are exported and presets deleted meanwhile are left out.
    presenter->presentSavePanel(options, [weak, ids](std::optional<QUrl> url) {
        if (weak && url && url->isLocalFile())
            exportBrushPresetLibraryFile(*weak, url->toLocalFile(), ids);
    });
}

} // namespace nilt
