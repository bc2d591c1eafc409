/*
 * Keeps the user's layer style presets: looks them up, marks favourites, edits the custom list and
 * moves presets to and from library files. The state lives in the view model's brush as three
 * lists (custom presets, favourite ids, recent ids), while built-in presets come from the catalog
 * and are joined in front of the custom ones on request. An edit changes the list in memory first,
 * then stores it in the preferences, then sets a status. Import runs in two steps: a preview plans
 * against the current list without changing it, and the commit checks that plan again before
 * adding anything. Export goes from chosen ids to encoded bytes to an atomic write.
 */
#include "styles/ImageEditorLayerStylePresetLibrary.h"

#include "editor/ImageEditorPreferenceRecords.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/styles/ImageEditorLayerStyleBuiltInPresetCatalog.h"
#include "editor/styles/ImageEditorLayerStylePresetPreferences.h"
#include "platform/AtomicFileWriting.h"
#include "platform/L10n.h"
#include "platform/RegularFileReading.h"
#include "platform/TextRules.h"

#include <QFileInfo>
#include <QUuid>

#include <algorithm>
#include <map>

namespace nilt {

using namespace Qt::StringLiterals;
using Preset = ImageEditorLayerStylePreset;
using LibraryError = ImageEditorLayerStylePresetLibraryError;

namespace {

// One limit for duplicating, for planning an import and for committing it, so a plan and its
// commit count free places alike.
constexpr std::size_t customLimit = ImageEditorLayerStylePresetPreferences::customPresetLimit;

// Without a workspace defaults store nothing is written, yet the change in memory stands. Callers
// change the list first, because this stores whatever the brush holds at that moment.
void stylePresetLibraryPersistPresets(ImageEditorViewModel& viewModel)
{
    if (UserDefaults* defaults = viewModel.documentLevel.workspacePreferencesDefaults)
        persistCustomLayerStylePresets(viewModel.brush, *defaults);
}

// Stores the usage lists apart from the presets, so marking a favourite does not rewrite the
// custom presets.
void stylePresetLibraryPersistUsage(ImageEditorViewModel& viewModel)
{
    if (UserDefaults* defaults = viewModel.documentLevel.workspacePreferencesDefaults)
        persistLayerStylePresetUsage(viewModel.brush, *defaults);
}

void setStylePresetLibraryStatus(ImageEditorViewModel& viewModel, QString text)
{
    setStatusText(viewModel, std::move(text));
}

// Searches the custom list only, so a built-in id gives nothing, which is how renaming and moving
// refuse built-in presets. The index holds only until the list next changes.
std::optional<qsizetype> customIndex(const ImageEditorViewModel& viewModel, const QString& id)
{
    const std::vector<Preset>& presets = viewModel.brush.customLayerStylePresets.get();
    const auto found = std::ranges::find_if(presets, [&](const Preset& p) { return p.id == id; });
    if (found == presets.end())
        return std::nullopt;
    return qsizetype(found - presets.begin());
}

// Ids are compared exactly, letter case included, so every id made here has the same upper-case
// form without braces.
QString newPresetID() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(); }

// Leaves the id out on purpose: two presets with different ids still count as the same one when an
// import is committed.
bool sameNameAndStyle(const Preset& a, const Preset& b) { return a.name == b.name && a.style == b.style; }

LibraryError libraryError(LibraryError::Kind kind) { return {kind, {}}; }

} // namespace

// --- the combined list, favourites and recents ----------------------------------

std::vector<Preset> allLayerStylePresets(const ImageEditorViewModel& viewModel)
{
    // Built-in presets go first, and lookups that take the first match rely on it: if a custom
    // preset shared a built-in id, the built-in one would win. The result is a copy, so callers
    // may move elements out of it.
    std::vector<Preset> all = ImageEditorLayerStyleBuiltInPresetCatalog::presets();
    const std::vector<Preset>& custom = viewModel.brush.customLayerStylePresets.get();
    all.insert(all.end(), custom.begin(), custom.end());
    return all;
}

std::optional<Preset> layerStylePreset(const ImageEditorViewModel& viewModel, const QString& id)
{
    // The loop walks a temporary list that lives until the loop ends, so the match can be moved
    // out instead of copied.
    for (Preset& preset : allLayerStylePresets(viewModel)) {
        if (preset.id == id)
            return std::move(preset);
    }
    return std::nullopt;
}

bool isLayerStylePresetFavorite(const ImageEditorViewModel& viewModel, const QString& id)
{
    // Looks only at the stored ids, not at whether a preset with this id still exists.
    const std::vector<QString>& ids = viewModel.brush.favoriteLayerStylePresetIDs.get();
    return std::ranges::find(ids, id) != ids.end();
}

std::vector<Preset> favoriteLayerStylePresets(const ImageEditorViewModel& viewModel)
{
    std::vector<Preset> favorites;
    // Going through the presets rather than the ids sets the order and drops favourite ids that no
    // preset has.
    for (Preset& preset : allLayerStylePresets(viewModel)) {
        if (isLayerStylePresetFavorite(viewModel, preset.id))
            favorites.push_back(std::move(preset));
    }
    return favorites;
}

std::vector<Preset> recentLayerStylePresets(const ImageEditorViewModel& viewModel)
{
    // Indexed by id so that the stored order of the recents can lead. try_emplace keeps the first
    // preset for an id, the same choice layerStylePreset makes.
    std::map<QString, Preset> byID;
    for (Preset& preset : allLayerStylePresets(viewModel))
        byID.try_emplace(preset.id, std::move(preset));
    std::vector<Preset> recent;
    for (const QString& id : viewModel.brush.recentLayerStylePresetIDs.get()) {
        // Copied, not moved, out of the map: an id listed twice would otherwise yield an emptied
        // preset the second time.
        if (const auto found = byID.find(id); found != byID.end())
            recent.push_back(found->second);
    }
    return recent;
}

bool setLayerStylePresetFavorite(ImageEditorViewModel& viewModel, const QString& id, bool favorite)
{
    // The whole preset is fetched, not just its existence checked, because the status at the end
    // needs its name.
    const std::optional<Preset> preset = layerStylePreset(viewModel, id);
    if (!preset) {
        setStylePresetLibraryStatus(viewModel, L10n::string(u"imageEditor.status.layerStylePresetMissing"_s));
        return false;
    }
    // Leaving here also keeps an id from being added twice, since the append below does not check
    // for it.
    if (isLayerStylePresetFavorite(viewModel, id) == favorite)
        return true;
    viewModel.brush.favoriteLayerStylePresetIDs.modify([&](std::vector<QString>& ids) {
        if (favorite)
            ids.push_back(id);
        else
            std::erase(ids, id);
    });
    stylePresetLibraryPersistUsage(viewModel);
    setStylePresetLibraryStatus(viewModel, L10n::format(favorite ? u"imageEditor.status.layerStylePresetFavorited"_s
                                                                 : u"imageEditor.status.layerStylePresetUnfavorited"_s,
                                                        preset->name));
    return true;
}

// --- editing the custom list -----------------------------------------------------

std::optional<Preset> duplicateLayerStylePreset(ImageEditorViewModel& viewModel, const Preset& source)
{
    // A reference to the live list: the limit and name checks below read it, and both are done
    // before the list is modified.
    const std::vector<Preset>& presets = viewModel.brush.customLayerStylePresets.get();
    if (presets.size() >= customLimit) {
        setStylePresetLibraryStatus(
            viewModel, L10n::format(u"imageEditor.status.layerStylePresetLimitReached"_s, qsizetype(customLimit)));
        return std::nullopt;
    }
    // Compares with custom names only, by exact match, so a built-in preset of the same name does
    // not force a number.
    const auto taken = [&](const QString& name) {
        return std::ranges::any_of(presets, [&](const Preset& p) { return p.name == name; });
    };
    QString name = L10n::format(u"imageEditor.layerStylePreset.copyName"_s, source.name);
    // Numbering starts at 2: if the plain copy name is taken, the numbered form with 2 is tried,
    // then 3, and so on. The list is finite, so a free number turns up.
    for (qsizetype n = 2; taken(name); ++n)
        name = L10n::format(u"imageEditor.layerStylePreset.copyNameNumbered"_s, source.name, n);
    // The fresh id makes the copy a preset of its own: it does not inherit the source's favourite
    // mark, and it gets its own entry in the thumbnail cache. The status uses copy.name because
    // sanitizing comes after the name was chosen.
    const Preset copy = Preset{newPresetID(), name, source.style}.sanitized();
    viewModel.brush.customLayerStylePresets.modify([&](std::vector<Preset>& list) { list.push_back(copy); });
    stylePresetLibraryPersistPresets(viewModel);
    setStylePresetLibraryStatus(viewModel, L10n::format(u"imageEditor.status.layerStylePresetDuplicated"_s, copy.name));
    return copy;
}

bool renameLayerStylePreset(ImageEditorViewModel& viewModel, const QString& id, const QString& name)
{
    const std::optional<qsizetype> index = customIndex(viewModel, id);
    if (!index) {
        setStylePresetLibraryStatus(viewModel, L10n::string(u"imageEditor.status.layerStylePresetMissing"_s));
        return false;
    }
    // Trimmed before the empty test, so a name of nothing but spaces or line feeds is refused as
    // well.
    const QString trimmed = TextRules::trimmedWhitespaceAndNewlines(name);
    if (trimmed.isEmpty()) {
        setStylePresetLibraryStatus(viewModel, L10n::string(u"imageEditor.status.layerStylePresetNameRequired"_s));
        return false;
    }
    const Preset& stored = viewModel.brush.customLayerStylePresets.get()[size_t(*index)];
    // The id is kept, so favourites, recents and the cached thumbnail still belong to the preset.
    // This is a separate value, complete before the list changes; `stored` points into the list
    // and is not used after the modification.
    const Preset renamed = Preset{stored.id, trimmed, stored.style}.sanitized();
    // Compared after trimming and sanitizing, so typing the old name with spaces around it counts
    // as unchanged and writes nothing. Other presets are not consulted: two custom presets may
    // share a name.
    if (renamed == stored) {
        setStylePresetLibraryStatus(viewModel,
                                    L10n::format(u"imageEditor.status.layerStylePresetAlreadyNamed"_s, renamed.name));
        return true;
    }
    viewModel.brush.customLayerStylePresets.modify([&](std::vector<Preset>& list) { list[size_t(*index)] = renamed; });
    stylePresetLibraryPersistPresets(viewModel);
    setStylePresetLibraryStatus(viewModel, L10n::format(u"imageEditor.status.layerStylePresetRenamed"_s, renamed.name));
    return true;
}

bool moveLayerStylePreset(ImageEditorViewModel& viewModel, const QString& id,
                          ImageEditorLayerStylePresetMoveDirection direction)
{
    const std::optional<qsizetype> index = customIndex(viewModel, id);
    if (!index) {
        setStylePresetLibraryStatus(viewModel, L10n::string(u"imageEditor.status.layerStylePresetMissing"_s));
        return false;
    }
    // Never below 0, because a preset was found and the list therefore has at least one entry.
    const qsizetype last = qsizetype(viewModel.brush.customLayerStylePresets.get().size()) - 1;
    // The position the preset shall have in the finished list. Up and down stop at the ends
    // instead of wrapping round.
    qsizetype target = *index;
    switch (direction) {
    case ImageEditorLayerStylePresetMoveDirection::top:
        target = 0;
        break;
    case ImageEditorLayerStylePresetMoveDirection::up:
        target = std::max<qsizetype>(*index - 1, 0);
        break;
    case ImageEditorLayerStylePresetMoveDirection::down:
        target = std::min(*index + 1, last);
        break;
    case ImageEditorLayerStylePresetMoveDirection::bottom:
        target = last;
        break;
    }
    // Already at the end asked for: no store and no status, but still a success.
    if (target == *index)
        return true;
    QString movedName;
    viewModel.brush.customLayerStylePresets.modify([&](std::vector<Preset>& list) {
        Preset moved = std::move(list[size_t(*index)]);
        movedName = moved.name;
        // Since the preset is taken out first, `target` needs no correction in either direction.
        // In A B C D, moving B (index 1) down gives target 2: erasing leaves A C D, and inserting
        // at 2 gives A C B D. Moving it to the bottom gives target 3, which is then the end of the
        // three remaining entries.
        list.erase(list.begin() + *index);
        list.insert(list.begin() + target, std::move(moved));
    });
    stylePresetLibraryPersistPresets(viewModel);
    setStylePresetLibraryStatus(viewModel, L10n::format(u"imageEditor.status.layerStylePresetMoved"_s, movedName));
    return true;
}

// --- the library file ------------------------------------------------------------

ImageEditorLayerStylePresetLibraryResult<QByteArray>
layerStylePresetLibraryData(const ImageEditorViewModel& viewModel, const std::optional<std::vector<QString>>& presetIDs)
{
    std::vector<Preset> chosen;
    // No list and an empty list differ: without one all custom presets are taken, while an empty
    // one chooses nothing and ends in the error below.
    if (presetIDs) {
        std::map<QString, Preset> byID;
        for (Preset& preset : allLayerStylePresets(viewModel))
            byID.try_emplace(preset.id, std::move(preset));
        for (const QString& id : *presetIDs) {
            // Copied so that an id given twice yields the full preset both times. The order of the
            // ids becomes the order in the file.
            if (const auto found = byID.find(id); found != byID.end())
                chosen.push_back(found->second);
        }
    } else {
        chosen = viewModel.brush.customLayerStylePresets.get();
    }
    // Reached when no id matched or there are no custom presets; an error is returned rather than
    // a library without entries.
    if (chosen.empty())
        return std::unexpected(libraryError(LibraryError::Kind::noMatchingPresets));
    return encodeLayerStylePresetLibrary(chosen);
}

ImageEditorLayerStylePresetLibraryResult<void>
exportLayerStylePresets(ImageEditorViewModel& viewModel, const QString& path,
                        const std::optional<std::vector<QString>>& presetIDs, FileWriteLinks links)
{
    // The data is complete before the path is touched, so a failed selection or encoding leaves an
    // existing file as it was.
    const auto data = layerStylePresetLibraryData(viewModel, presetIDs);
    if (!data)
        return std::unexpected(data.error());
    if (const auto written = writeFileAtomically(*data, path, FileWriteMode::replace, links); !written)
        return std::unexpected(LibraryError{LibraryError::Kind::fileSystem, written.error()});
    setStylePresetLibraryStatus(
        viewModel, L10n::format(u"imageEditor.status.layerStylePresetExported"_s, QFileInfo(path).fileName()));
    return {};
}

QString layerStylePresetExportFileName(const ImageEditorViewModel& viewModel,
                                       const std::optional<std::vector<QString>>& presetIDs)
{
    QString name = L10n::string(u"imageEditor.layerStylePreset.libraryFilename"_s);
    if (presetIDs && presetIDs->size() == 1) {
        // A single built-in id finds no custom index and so keeps the library's title.
        if (const auto index = customIndex(viewModel, presetIDs->front()))
            name = viewModel.brush.customLayerStylePresets.get()[std::size_t(*index)].name;
    }
    // The extension is added after the replacements, so they act on the name alone.
    name.replace(u'/', u'-').replace(u':', u'-').replace(u'\n', u' ');
    return name + u'.' + ImageEditorLayerStylePresetLibrary::fileExtension;
}

void finishLayerStylePresetExport(ImageEditorViewModel& viewModel, const QString& path,
                                  const std::optional<std::vector<QString>>& presetIDs)
{
    // exportLayerStylePresets reports success itself but only returns a failure, so just the
    // failure needs a status here.
    if (const auto written = exportLayerStylePresets(viewModel, path, presetIDs); !written)
        setStylePresetLibraryStatus(viewModel, written.error().statusText());
}

std::optional<ImageEditorLayerStylePresetImportRequest> layerStylePresetImportRequest(ImageEditorViewModel& viewModel,
                                                                                      const QString& path)
{
    auto preview = layerStylePresetImportPreview(viewModel, path);
    if (!preview) {
        setStylePresetLibraryStatus(viewModel, preview.error().statusText());
        return std::nullopt;
    }
    // The id is new even when the same path is picked again, so two requests for one file can be
    // told apart.
    return ImageEditorLayerStylePresetImportRequest{QUuid::createUuid(), path, std::move(*preview)};
}

ImageEditorLayerStylePresetLibraryResult<ImageEditorLayerStylePresetImportPreview>
layerStylePresetImportPreview(const ImageEditorViewModel& viewModel, const QByteArray& data)
{
    const auto filePresets = decodeLayerStylePresetLibrary(data);
    if (!filePresets)
        return std::unexpected(filePresets.error());
    // Plans against the list as it is now. It may differ by the time of the commit, which is why
    // commitLayerStylePresetImport repeats the checks.
    return planLayerStylePresetImport(viewModel.brush.customLayerStylePresets.get(), *filePresets, customLimit);
}

ImageEditorLayerStylePresetLibraryResult<ImageEditorLayerStylePresetImportPreview>
layerStylePresetImportPreview(const ImageEditorViewModel& viewModel, const QString& path)
{
    // The limit is handed to the reader, so an oversized file fails here and never reaches the
    // decoder.
    const auto data = readRegularFile(path, ImageEditorLayerStylePresetLibrary::maximumFileSize);
    // Tested before the general failure below, which would otherwise report an oversized file as a
    // file system error.
    if (!data && data.error().kind == RegularFileReadError::Kind::tooLarge)
        return std::unexpected(libraryError(LibraryError::Kind::fileTooLarge));
    if (!data)
        return std::unexpected(LibraryError{LibraryError::Kind::fileSystem, describe(data.error())});
    return layerStylePresetImportPreview(viewModel, *data);
}

ImageEditorLayerStylePresetImportResult
commitLayerStylePresetImport(ImageEditorViewModel& viewModel, const ImageEditorLayerStylePresetImportPreview& preview)
{
    // Starts from what the preview already left out, so the final count covers both the plan and
    // the commit.
    ImageEditorLayerStylePresetImportResult result{0, preview.skippedCount()};
    // Works on a copy that grows with each accepted preset, so later entries are checked against
    // earlier ones too. With two free places, three new planned presets and one skipped by the
    // preview, the result is two imported and two skipped.
    std::vector<Preset> presets = viewModel.brush.customLayerStylePresets.get();
    for (const Preset& planned : preview.plannedPresets) {
        // The list may have changed since the preview was made.
        if (std::ranges::any_of(presets, [&](const Preset& p) { return sameNameAndStyle(p, planned); })
            || presets.size() >= customLimit) {
            ++result.skippedCount;
            continue;
        }
        presets.push_back(planned);
        ++result.importedCount;
    }
    // The list is replaced once and stored once, however many presets were added. Committing the
    // same preview again finds each preset already there, imports nothing and writes nothing.
    if (result.importedCount > 0) {
        viewModel.brush.customLayerStylePresets = std::move(presets);
        stylePresetLibraryPersistPresets(viewModel);
    }
    setStylePresetLibraryStatus(viewModel, L10n::format(u"imageEditor.status.layerStylePresetImported"_s,
                                                        result.importedCount, result.skippedCount));
    return result;
}

ImageEditorLayerStylePresetLibraryResult<ImageEditorLayerStylePresetImportResult>
importLayerStylePresets(ImageEditorViewModel& viewModel, const QString& path)
{
    // Preview and commit in one go, with no chance to look at the plan between them. A failed
    // preview is returned without setting a status.
    const auto preview = layerStylePresetImportPreview(viewModel, path);
    if (!preview)
        return std::unexpected(preview.error());
    return commitLayerStylePresetImport(viewModel, *preview);
}

} // namespace nilt
