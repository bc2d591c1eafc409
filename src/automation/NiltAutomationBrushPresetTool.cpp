/*
 * Runs one brush preset call from the automation tools: the "action" string picks a branch, its
 * arguments are checked, the editor's preset functions do the work, and the answer is built as
 * JSON. State lives in the view model's custom, favourite and recent lists. Answers that describe
 * presets are built after the change, so they show the new state. Several editor calls have their
 * outcome ignored here, so the lookups and limit checks placed before them are what turn a bad id
 * or a full library into an error. Library files take a longer path, in which indexes are parsed
 * first, then the file is read, and library errors are translated into call errors.
 */
#include "automation/NiltAutomationBrushPresetTool.h"

#include "automation/NiltAutomationArguments.h"
#include "automation/NiltAutomationDestinations.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/paint/ImageEditorBrushPresetLibrary.h"
#include "editor/paint/ImageEditorBrushPresetPreferences.h"
#include "paint/ImageEditorBrushPresetManager.h"
#include "editor/paint/ImageEditorBrushPresetQuery.h"
#include "editor/paint/ImageEditorBrushSettingFields.h"
#include "paint/ImageEditorBrushPresetRenaming.h"
#include "paint/ImageEditorBrushPresets.h"
#include "platform/EnumNames.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <set>
#include <type_traits>

namespace nilt {
namespace {

using namespace Qt::StringLiterals;
using Preset = ImageEditorBrushPreset;
using Error = ImageEditorBrushPresetLibraryError;

NiltAutomationCallError invalid(const QString& message) { return NiltAutomationCallError::invalidArgument(message); }

// A raw value of `E` where the argument is a string, `fallback` where it is
// absent or of another kind.
template <typename E>
NiltAutomationResult<E> optionalCase(const QString& name, E fallback, const QString& message,
                                     const NiltJSONObject& arguments)
{
    // A string that names no case is an error, while a missing or non-string argument quietly
    // takes the fallback. A scope of "custom" resolves, "customs" is refused with `message`, and
    // the number 3 yields `fallback`.
    const std::optional<QString> text = optionalStringArgument(name, arguments);
    if (!text)
        return fallback;
    if (const std::optional<E> value = fromString<E>(*text))
        return *value;
    return std::unexpected(invalid(message));
}

// Built-in presets come first, then the custom ones in their stored order. The result is a fresh
// copy, so it stays as it was when the library changes afterwards.
std::vector<Preset> allPresets(const ImageEditorViewModel& viewModel)
{
    std::vector<Preset> all = Preset::builtInPresets();
    const std::vector<Preset>& custom = viewModel.brush.customBrushPresets.get();
    all.insert(all.end(), custom.begin(), custom.end());
    return all;
}

// Searches the custom presets only, so the id of a built-in preset is reported as not found.
// Actions that edit a preset call this for its error alone and drop the returned copy.
NiltAutomationResult<Preset> customPreset(const ImageEditorViewModel& viewModel, const QString& id)
{
    const std::vector<Preset>& custom = viewModel.brush.customBrushPresets.get();
    if (const auto it = std::ranges::find(custom, id, &Preset::id); it != custom.end())
        return *it;
    return std::unexpected(NiltAutomationCallError::notFound(u"Custom brush preset "_s + id));
}

NiltAutomationResult<Preset> anyPreset(const ImageEditorViewModel& viewModel, const QString& id)
{
    const std::vector<Preset> all = allPresets(viewModel);
    // The first match wins, so a built-in preset would be found ahead of a custom one with the
    // same id. The preset is returned by value because `all` ends with this function.
    if (const auto it = std::ranges::find(all, id, &Preset::id); it != all.end())
        return *it;
    return std::unexpected(NiltAutomationCallError::notFound(u"Brush preset "_s + id));
}

// Errors with a fixed message become invalid arguments, and `prefix` is left out of them. Where
// brushPresetLibraryErrorMessage has no text, as for fileSystem, the result is an operation
// failure made of `prefix` and the status message.
NiltAutomationCallError libraryError(Error error, const QString& prefix)
{
    if (const std::optional<QString> message = brushPresetLibraryErrorMessage(error))
        return invalid(*message);
    return NiltAutomationCallError::operationFailed(prefix + statusMessage(error));
}

NiltJSONObject fileKeys(const QString& path)
{
    return {{u"path"_s, path}, {u"filename"_s, QFileInfo(path).fileName()}};
}

// Shared by create and duplicate, so both refuse a full library in the same words.
const QString limitMessage = u"Custom brush preset limit reached"_s;

NiltAutomationResult<NiltJSONValue> listPresets(const QString& action, const NiltJSONObject& arguments,
                                                const ImageEditorViewModel& viewModel)
{
    ImageEditorBrushPresetQuery query;
    // Scope and sort order are read for favorites and recent as well as for list, so a bad value
    // fails those actions too.
    NILT_TRY(scope, optionalCase(u"scope"_s, ImageEditorBrushPresetScope::all,
                                 u"Brush preset scope must be all, builtIn, or custom"_s, arguments));
    NILT_TRY(sortOrder,
             optionalCase(u"sortOrder"_s, ImageEditorBrushPresetSortOrder::catalog,
                          u"Brush preset sortOrder must be catalog, nameAscending, or nameDescending"_s, arguments));
    query.scope = scope;
    query.sortOrder = sortOrder;
    // The action chooses the collection: anything other than "favorites" or "recent" searches the
    // whole catalogue, which is how plain "list" gets here.
    query.collection = action == u"favorites" ? ImageEditorBrushPresetCollection::favorites
                       : action == u"recent"  ? ImageEditorBrushPresetCollection::recent
                                              : ImageEditorBrushPresetCollection::all;
    query.searchText = optionalStringArgument(u"query"_s, arguments).value_or(QString());
    for (const QString& id : viewModel.brush.favoriteBrushPresetIDs.get())
        query.favoriteIDs.insert(id);
    // Favourites go in as a set, for membership only, whereas the recent ids are handed over as
    // the stored sequence with its order intact.
    query.recentIDs = viewModel.brush.recentBrushPresetIDs.get();
    return brushPresetListValue(viewModel, query.filteredPresets(allPresets(viewModel)));
}

// Reports what installing a library file would do. The view model is const here, so this path
// reads the current library without changing it. Inspection comes first because the plan is
// computed from its result and the chosen indexes; a failure in either step ends the call with no
// partial answer.
NiltAutomationResult<NiltJSONValue> inspectLibrary(const NiltJSONObject& arguments,
                                                   const ImageEditorViewModel& viewModel)
{
    NILT_TRY(given, requiredStringArgument(u"path"_s, arguments));
    NILT_TRY(path, automationAbsolutePath(given, u"Brush preset inspection"_s));
    NILT_TRY(indexes, brushPresetIndexes(arguments));
    NILT_TRY(mode, optionalCase(u"inspectionMode"_s, ImageEditorBrushPresetLibraryInspectionMode::replace,
                                u"Brush preset inspectionMode must be append or replace"_s, arguments));
    const QString prefix = u"Brush preset inspection failed: "_s;
    const auto inspection = inspectBrushPresetLibrary(viewModel, path, mode);
    if (!inspection)
        return std::unexpected(libraryError(inspection.error(), prefix));
    const auto plan = planBrushPresetInstallation(*inspection, indexes);
    if (!plan)
        return std::unexpected(libraryError(plan.error(), prefix));

    NiltJSONArray titles;
    NiltJSONArray previews;
    // The position in presetPreviews becomes the preview's sourceIndex. It counts from zero, the
    // same base brushPresetIndexes accepts, and it ignores any index selection, which affects the
    // plan only.
    for (std::size_t i = 0; i < inspection->presetPreviews.size(); ++i) {
        const Preset& preset = inspection->presetPreviews[i];
        titles.emplace_back(preset.sanitized().displayName());
        previews.emplace_back(brushPresetPreviewValue(qint64(i), preset));
    }
    NiltJSONArray planned;
    // Counts the planned presets whose installed title differs through renaming. If the plan has
    // five items and two report isRenamed, renamedCount is 2 and plannedCount is 5.
    qint64 renamed = 0;
    for (const ImageEditorBrushPresetInstallationPlanItem& item : *plan) {
        renamed += item.isRenamed() ? 1 : 0;
        planned.emplace_back(NiltJSONObject{{u"sourceIndex"_s, item.sourceIndex},
                                            {u"sourceTitle"_s, item.sourceTitle},
                                            {u"installedTitle"_s, item.installedTitle},
                                            {u"renamed"_s, item.isRenamed()}});
    }
    NiltJSONObject result = fileKeys(path);
    result[u"inspectionMode"_s] = toString(mode);
    result[u"presetCount"_s] = inspection->presetCount;
    result[u"installableCount"_s] = inspection->installableCount;
    result[u"skippedCount"_s] = inspection->skippedCount;
    result[u"titles"_s] = std::move(titles);
    result[u"previews"_s] = std::move(previews);
    result[u"plannedCount"_s] = plan->size();
    result[u"renamedCount"_s] = renamed;
    result[u"plannedPresets"_s] = std::move(planned);
    return result;
}

// Serves both import and replace, which differ in the library call, the message prefix and the
// presets listed in the answer. Arguments and file are read before the library is touched, so a
// bad path, bad indexes or an unreadable file leaves the presets as they were.
NiltAutomationResult<NiltJSONValue> installLibrary(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel,
                                                   bool replacing)
{
    NILT_TRY(given, requiredStringArgument(u"path"_s, arguments));
    NILT_TRY(path, automationAbsolutePath(given, replacing ? u"Brush preset replacement"_s : u"Brush preset import"_s));
    NILT_TRY(indexes, brushPresetIndexes(arguments));
    const QString prefix = replacing ? u"Brush preset replacement failed: "_s : u"Brush preset import failed: "_s;
    // The ids must be captured before the import runs; they are the only way to tell the new
    // presets from the old ones below.
    QSet<QString> before;
    for (const Preset& preset : viewModel.brush.customBrushPresets.get())
        before.insert(preset.id);
    const auto data = ImageEditorBrushPresetLibrary::readFileData(path);
    if (!data)
        return std::unexpected(libraryError(data.error(), prefix));
    const auto result = replacing ? replaceBrushPresetLibraryData(viewModel, *data, indexes)
                                  : importBrushPresetLibraryData(viewModel, *data, indexes);
    if (!result)
        return std::unexpected(libraryError(result.error(), prefix));
    std::vector<Preset> listed;
    // A replacement lists the entire custom library, while an import lists only ids that were not
    // in `before`. If a and b were present and c was added, import answers with c alone.
    for (const Preset& preset : viewModel.brush.customBrushPresets.get()) {
        if (replacing || !before.contains(preset.id))
            listed.push_back(preset);
    }
    NiltJSONObject answer = fileKeys(path);
    answer[u"importedCount"_s] = result->importedCount;
    // The total of both reasons for skipping, which are also given separately: 4 unselected and 2
    // over capacity make 6 skipped.
    answer[u"skippedCount"_s] = result->unselectedCount + result->capacitySkippedCount;
    answer[u"unselectedCount"_s] = result->unselectedCount;
    answer[u"capacitySkippedCount"_s] = result->capacitySkippedCount;
    answer[u"presets"_s] = brushPresetListValue(viewModel, listed);
    return answer;
}

NiltAutomationResult<NiltJSONValue> exportLibrary(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    NILT_TRY(given, requiredStringArgument(u"path"_s, arguments));
    NILT_TRY(path, automationDestinationPath(given, QLatin1String(ImageEditorBrushPresetLibrary::fileExtension),
                                             u"Brush preset export"_s));
    // Stays empty when no string "id" is given, which means the whole custom library. An id must
    // belong to a custom preset, so built-in presets are refused, and without an id an empty
    // library is refused before any file is written.
    std::optional<std::vector<QString>> ids;
    if (const std::optional<QString> id = optionalStringArgument(u"id"_s, arguments)) {
        NILT_TRY_CHECK(customPreset(viewModel, *id));
        ids = std::vector<QString>{*id};
    } else if (viewModel.brush.customBrushPresets.get().empty()) {
        return std::unexpected(invalid(u"No custom brush presets are available to export"_s));
    }
    const qint64 count = ids ? 1 : qint64(viewModel.brush.customBrushPresets.get().size());
    const auto written = writeBrushPresetLibrary(viewModel, path, ids, FileWriteLinks::refuse);
    if (!written)
        return std::unexpected(
            NiltAutomationCallError::operationFailed(u"Brush preset export failed: "_s + written.error()));
    NiltJSONObject answer = fileKeys(path);
    answer[u"presetCount"_s] = count;
    // Read after the write has succeeded, so this is the size of the finished file and not of one
    // that stood there before.
    answer[u"bytes"_s] = QFileInfo(path).size();
    return answer;
}

} // namespace

// Without a value for `presets` the whole catalogue is described. An empty vector is different and
// gives an empty list, so a search that matches nothing doesn't turn into a full listing.
NiltJSONArray brushPresetListValue(const ImageEditorViewModel& viewModel,
                                   const std::optional<std::vector<Preset>>& presets)
{
    const std::vector<Preset> described = presets ? *presets : allPresets(viewModel);
    // Worked out once for the whole list. When no preset matches the current brush, every entry
    // has "active" false.
    const std::optional<Preset> active = matchingBrushPreset(viewModel);
    const std::vector<QString>& recent = viewModel.brush.recentBrushPresetIDs.get();
    NiltJSONArray list;
    list.reserve(described.size());
    for (const Preset& p : described) {
        NiltJSONObject listed{
            {u"id"_s, p.id},
            {u"title"_s, p.displayName()},
            {u"builtIn"_s, p.isBuiltIn},
            {u"active"_s, active && active->id == p.id},
            {u"favorite"_s, isBrushPresetFavorite(viewModel, p.id)},
            {u"recent"_s, std::ranges::find(recent, p.id) != recent.end()},
            {u"size"_s, p.size},
            {u"hardness"_s, p.hardness},
            {u"flow"_s, p.flow},
            {u"spacing"_s, p.spacing},
        };
        // Adds the remaining brush settings from the shared field table, so a field given a script
        // key there appears here without further edits. Fields with an empty key are left out; the
        // return ends the lambda for that field only.
        forEachBrushSettingField([&](const auto& field) {
            if (!field.script.key.size())
                return;
            // The branch is chosen at compile time for each field type: a bool member stays a JSON
            // boolean, and every other kind is written as a double.
            if constexpr (std::is_same_v<std::remove_cvref_t<decltype(p.*field.member)>, bool>)
                listed[field.script.key] = p.*field.member;
            else
                listed[field.script.key] = double(p.*field.member);
        });
        list.emplace_back(std::move(listed));
    }
    return list;
}

// Gives the fixed text for errors that the caller's file or selection explains. Nothing is
// returned for fileSystem, which libraryError takes as the sign to report a failed operation
// instead. With no default case, compilers can warn when a new enumerator is left out.
std::optional<QString> brushPresetLibraryErrorMessage(Error error)
{
    switch (error) {
    case Error::fileTooLarge:
        return u"Brush preset library exceeds the 5 MB limit"_s;
    case Error::invalidFile:
        return u"File is not a valid .niltbrushes archive"_s;
    case Error::unsupportedFormatVersion:
        return u"Brush preset library format version is not supported"_s;
    case Error::emptyLibrary:
        return u"Brush preset library contains no presets"_s;
    case Error::noMatchingPresets:
        return u"Brush preset library contains no matching presets"_s;
    case Error::invalidPresetSelection:
        return u"Brush preset indexes must select existing entries from the source library"_s;
    case Error::fileSystem:
        return std::nullopt;
    }
    // Reached only by a value that matches no case above; it is then handled like fileSystem.
    return std::nullopt;
}

// An absent key gives an empty optional, meaning no selection was made, whereas an empty array is
// an error. Only the form of the numbers is checked here; whether an entry exists at an index is
// left to the library functions, which have their own error for it.
NiltAutomationResult<std::optional<std::vector<qint64>>> brushPresetIndexes(const NiltJSONObject& arguments)
{
    const std::optional<NiltJSONValue> value = optionalArgument(u"presetIndexes"_s, arguments);
    if (!value)
        return std::optional<std::vector<qint64>>();
    const NiltJSONArray* array = value->arrayValue();
    if (!array || array->empty())
        return std::unexpected(invalid(u"Brush preset indexes must be a nonempty array"_s));
    // The set both detects duplicates and sorts, so the order sent is lost: [5, 2] comes back as
    // 2, 5.
    std::set<qint64> indexes;
    for (const NiltJSONValue& element : *array) {
        // JSON numbers arrive as doubles, so 3.0 passes as 3 while 2.5 and -1 are refused. The
        // range must be checked before the cast to qint64, because converting a double that
        // doesn't fit is undefined behaviour.
        const std::optional<double> number = element.numberValue();
        // 2^63 itself is out: it is the first double no qint64 holds.
        if (!number || !std::isfinite(*number) || std::trunc(*number) != *number || *number < 0
            || *number >= 9223372036854775808.0)
            return std::unexpected(invalid(u"Brush preset indexes must contain zero-based integers"_s));
        if (!indexes.insert(qint64(*number)).second)
            return std::unexpected(invalid(u"Brush preset indexes must not contain duplicates"_s));
    }
    return std::optional<std::vector<qint64>>(std::vector<qint64>(indexes.begin(), indexes.end()));
}

// The title is taken from the sanitised preset, but the numbers are those of the preset as passed
// in. A preview can therefore show values that sanitising would alter.
NiltJSONObject brushPresetPreviewValue(qint64 sourceIndex, const Preset& preset)
{
    return {{u"sourceIndex"_s, sourceIndex},
            {u"title"_s, preset.sanitized().displayName()},
            {u"size"_s, preset.size},
            {u"hardness"_s, preset.hardness},
            {u"flow"_s, preset.flow},
            {u"spacing"_s, preset.spacing},
            {u"roundness"_s, preset.tipRoundness},
            {u"angle"_s, preset.tipAngleDegrees},
            {u"smoothing"_s, preset.smoothing}};
}

// Action names are matched exactly, including case. A missing action, or one that is not a string,
// lists the presets; an unknown string is refused at the end.
NiltAutomationResult<NiltJSONValue> brushPresetTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    const QString action = optionalStringArgument(u"action"_s, arguments).value_or(u"list"_s);
    if (action == u"list" || action == u"favorites" || action == u"recent")
        return listPresets(action, arguments, viewModel);
    if (action == u"create") {
        if (!createCustomBrushPreset(viewModel))
            return std::unexpected(invalid(limitMessage));
        return brushPresetListValue(viewModel);
    }
    // Built-in and custom presets can both be applied, hence anyPreset where the editing actions
    // use customPreset.
    if (action == u"apply") {
        NILT_TRY(id, requiredStringArgument(u"id"_s, arguments));
        NILT_TRY(preset, anyPreset(viewModel, id));
        applyBrushPreset(viewModel, preset);
        return brushPresetListValue(viewModel);
    }
    if (action == u"favorite") {
        NILT_TRY(id, requiredStringArgument(u"id"_s, arguments));
        NILT_TRY(favorite, requiredBoolArgument(u"favorite"_s, arguments));
        // The change itself reports whether the id was known, so no lookup is needed first. The
        // answer holds the favourites after the change, not the whole catalogue.
        if (!setBrushPresetFavorite(viewModel, id, favorite))
            return std::unexpected(NiltAutomationCallError::notFound(u"Brush preset "_s + id));
        return brushPresetListValue(viewModel, favoriteBrushPresets(viewModel));
    }
    if (action == u"update") {
        NILT_TRY(id, requiredStringArgument(u"id"_s, arguments));
        // The result of the update is not looked at, so this lookup is what reports an unknown or
        // built-in id. Delete relies on the same check.
        NILT_TRY_CHECK(customPreset(viewModel, id));
        updateCustomBrushPreset(viewModel, id);
        return brushPresetListValue(viewModel);
    }
    if (action == u"duplicate") {
        NILT_TRY(id, requiredStringArgument(u"id"_s, arguments));
        NILT_TRY_CHECK(customPreset(viewModel, id));
        // Tested beforehand because the outcome of duplicateBrushPreset is ignored; without it, a
        // full library would be answered with a list as if a copy had been made.
        if (viewModel.brush.customBrushPresets.get().size() >= ImageEditorBrushPresetPreferences::customPresetLimit)
            return std::unexpected(invalid(limitMessage));
        duplicateBrushPreset(viewModel, id);
        return brushPresetListValue(viewModel);
    }
    if (action == u"moveToIndex") {
        NILT_TRY(id, requiredStringArgument(u"id"_s, arguments));
        NILT_TRY_CHECK(customPreset(viewModel, id));
        NILT_TRY(index, requiredNumberArgument(u"index"_s, arguments));
        // The index is compared as a double, before the cast, so fractions and values too large
        // for qsizetype are refused first. With three custom presets, 0, 1 and 2 are accepted,
        // while 3 and 1.5 are not. Positions count custom presets only, not the built-in ones that
        // precede them in the listing.
        const double count = double(viewModel.brush.customBrushPresets.get().size());
        if (index < 0 || index >= count || std::trunc(index) != index)
            return std::unexpected(
                invalid(u"Brush preset index must be a zero-based integer within the custom preset list"_s));
        moveBrushPreset(viewModel, id, qsizetype(index));
        return brushPresetListValue(viewModel);
    }
    if (action == u"inspectLibrary")
        return inspectLibrary(arguments, viewModel);
    if (action == u"import" || action == u"replace")
        return installLibrary(arguments, viewModel, action == u"replace");
    if (action == u"resetLibrary") {
        // The reset runs before the answer is built, so "presets" shows what is left after the
        // removal.
        const qsizetype removed = resetBrushPresetLibrary(viewModel);
        return NiltJSONObject{{u"removedCount"_s, qint64(removed)}, {u"presets"_s, brushPresetListValue(viewModel)}};
    }
    if (action == u"export")
        return exportLibrary(arguments, viewModel);
    if (action == u"delete") {
        NILT_TRY(id, requiredStringArgument(u"id"_s, arguments));
        NILT_TRY_CHECK(customPreset(viewModel, id));
        deleteBrushPreset(viewModel, id);
        return brushPresetListValue(viewModel);
    }
    if (action == u"rename") {
        NILT_TRY(id, requiredStringArgument(u"id"_s, arguments));
        NILT_TRY(name, requiredStringArgument(u"name"_s, arguments));
        NILT_TRY_CHECK(customPreset(viewModel, id));
        // An empty string has already been refused by requiredStringArgument; this catches names
        // of which sanitising leaves nothing. It is only a test, and renameBrushPreset receives
        // the name as sent.
        if (!Preset::sanitizedName(name))
            return std::unexpected(invalid(u"Brush preset name cannot be empty"_s));
        renameBrushPreset(viewModel, id, name);
        return brushPresetListValue(viewModel);
    }
    return std::unexpected(invalid(u"Unknown brush preset action: "_s + action));
}

} // namespace nilt
