/*
 * Serves the layer style actions: the preset library on one side, and copying, pasting, clearing
 * and showing or hiding effects on the other. layerStyleTool looks only at the start of the action
 * text and hands the untouched arguments to one of the two tools, which reads the action again and
 * runs the matching branch. Preset branches mostly answer with a fresh list, read from the view
 * model after the command has run. Clipboard branches other than copy answer with a layer count
 * and fail when it is not positive. State lives in the view model; nothing is kept here between
 * calls.
 */
#include "automation/NiltAutomationLayerStyleTools.h"

#include "automation/NiltAutomationArguments.h"
#include "automation/NiltAutomationDestinations.h"
#include "document/styles/ImageEditorLayerStyle.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/styles/ImageEditorLayerStyleBuiltInPresetCatalog.h"
#include "editor/styles/ImageEditorLayerStylePresetLibraryFile.h"
#include "styles/ImageEditorLayerStyleCommands.h"
#include "styles/ImageEditorLayerStyleTargets.h"

#include <algorithm>

namespace nilt {

using namespace Qt::StringLiterals;
using Preset = ImageEditorLayerStylePreset;

namespace {

NiltAutomationCallError presetNotFound(const QString& id)
{
    return NiltAutomationCallError::notFound(u"Layer style preset "_s + id);
}

// A style with no enabled effects gives an empty array, not a missing member.
NiltJSONArray effectNames(const ImageEditorLayerStyle& style)
{
    NiltJSONArray names;
    for (ImageEditorLayerStyleEffect effect : enabledEffects(style))
        names.emplace_back(toString(effect));
    return names;
}

// Describes one preset as seen from the current editor state: "active", "favorite" and "recent"
// depend on the view model, so the same preset can give different objects at different times.
NiltJSONObject presetObject(const Preset& preset, const ImageEditorViewModel& viewModel)
{
    const ImageEditorLayerStyle style = preset.layerStyle();
    // There is at most one match, compared by id. If two presets hold the same style, only the one
    // returned here is marked active. The lookup is repeated for each row of a list.
    const std::optional<Preset> match = matchingLayerStylePreset(viewModel);
    const std::vector<QString>& recentIDs = viewModel.brush.recentLayerStylePresetIDs.get();
    return {
        {u"id"_s, preset.id},
        {u"title"_s, preset.name},
        {u"builtIn"_s, preset.isBuiltIn()},
        {u"active"_s, match && match->id == preset.id},
        {u"favorite"_s, isLayerStylePresetFavorite(viewModel, preset.id)},
        {u"recent"_s, std::ranges::find(recentIDs, preset.id) != recentIDs.end()},
        {u"effectsEnabled"_s, style.effectsEnabled},
        {u"effectScale"_s, effectScalePercent(style)},
        {u"effects"_s, effectNames(style)},
    };
}

// An empty set of presets is a valid answer and gives an empty array. Rows keep the order they are
// given in.
NiltJSONValue presetList(const std::vector<Preset>& presets, const ImageEditorViewModel& viewModel)
{
    NiltJSONArray list;
    list.reserve(presets.size());
    for (const Preset& preset : presets)
        list.emplace_back(presetObject(preset, viewModel));
    return list;
}

// The common answer of the branches that edit the library. It must be built after the command,
// since it reads the custom presets at the time of the call.
NiltJSONValue customList(const ImageEditorViewModel& viewModel)
{
    return presetList(viewModel.brush.customLayerStylePresets.get(), viewModel);
}

// Library errors are all reported as invalid arguments; the lead tells preview, import and export
// apart.
NiltAutomationCallError libraryFailure(const QString& lead, const ImageEditorLayerStylePresetLibraryError& error)
{
    return NiltAutomationCallError::invalidArgument(lead + error.localizedDescription());
}

// The preset the "id" argument names, built in or custom.
NiltAutomationResult<Preset> namedLayerStylePreset(const NiltJSONObject& arguments,
                                                   const ImageEditorViewModel& viewModel)
{
    NILT_TRY(id, requiredStringArgument(u"id"_s, arguments));
    std::optional<Preset> preset = layerStylePreset(viewModel, id);
    if (!preset)
        return std::unexpected(presetNotFound(id));
    return std::move(*preset);
}

// The command has already run when its count arrives here, so this only words the outcome. A count
// of 3 under "pastedLayerCount" gives {"pastedLayerCount": 3}; 0 gives the failure text.
NiltAutomationResult<NiltJSONObject> countResult(int count, const QString& key, const QString& failure)
{
    if (count <= 0)
        return std::unexpected(NiltAutomationCallError::operationFailed(failure));
    return NiltJSONObject{{key, count}};
}

} // namespace

// "index" is the item's own id, not its position in this loop, and the totals come from the
// preview's methods and are not counted from the rows built here.
NiltJSONObject automationLayerStylePresetImportObject(const ImageEditorLayerStylePresetImportPreview& preview)
{
    NiltJSONArray items;
    for (const ImageEditorLayerStylePresetImportItem& item : preview.items)
        items.emplace_back(
            NiltJSONObject{{u"index"_s, item.id}, {u"title"_s, item.title}, {u"outcome"_s, toString(item.outcome)}});
    return {
        {u"total"_s, qint64(preview.totalCount())},          {u"importable"_s, qint64(preview.importableCount())},
        {u"duplicates"_s, qint64(preview.duplicateCount())}, {u"capacitySkipped"_s, qint64(preview.capacityCount())},
        {u"skipped"_s, qint64(preview.skippedCount())},      {u"items"_s, std::move(items)},
    };
}

NiltAutomationToolOutcome layerStyleTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    // A missing action is not refused here: it falls through to the clipboard tool, whose required
    // argument check reports it. The prefix test is case-sensitive, so "presetFoo" ends as an
    // unknown preset action and "PresetList" as an unknown layer style action.
    const std::optional<QString> action = optionalStringArgument(u"action"_s, arguments);
    if (action && action->startsWith(u"preset"_s, Qt::CaseSensitive))
        return layerStylePresetTool(arguments, viewModel);
    return layerStyleClipboardTool(arguments, viewModel);
}

// A chain of exact action names in which each branch returns. Arguments are read and checked
// before the command is called, so a bad argument leaves the library as it was.
NiltAutomationToolOutcome layerStylePresetTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    NILT_TRY(action, requiredStringArgument(u"action"_s, arguments));
    if (action == u"presetList")
        return customList(viewModel);
    if (action == u"presetCatalog")
        return presetList(ImageEditorLayerStyleBuiltInPresetCatalog::presets(), viewModel);
    if (action == u"presetFavorites")
        return presetList(favoriteLayerStylePresets(viewModel), viewModel);
    if (action == u"presetRecent")
        return presetList(recentLayerStylePresets(viewModel), viewModel);
    if (action == u"presetCreate") {
        // The name may be left out; the command then receives an empty optional. It answers only
        // success or not, hence one message that covers both causes of failure.
        if (!createLayerStylePreset(viewModel, optionalStringArgument(u"name"_s, arguments)))
            return std::unexpected(NiltAutomationCallError::invalidArgument(
                u"A configured layer style is required and the custom preset limit must not be reached"_s));
        return customList(viewModel);
    }
    if (action == u"presetApply") {
        // Works for built-in and custom presets alike, yet the answer below lists only custom
        // ones, so an applied built-in preset does not appear in it.
        NILT_TRY(preset, namedLayerStylePreset(arguments, viewModel));
        applyLayerStylePreset(viewModel, preset);
        return customList(viewModel);
    }
    if (action == u"presetDuplicate") {
        NILT_TRY(preset, namedLayerStylePreset(arguments, viewModel));
        if (!duplicateLayerStylePreset(viewModel, preset))
            return std::unexpected(
                NiltAutomationCallError::invalidArgument(u"The custom layer style preset limit was reached"_s));
        return customList(viewModel);
    }
    if (action == u"presetFavorite") {
        NILT_TRY(id, requiredStringArgument(u"id"_s, arguments));
        NILT_TRY(favorite, requiredBoolArgument(u"favorite"_s, arguments));
        // The id is not looked up first; a false from the command is what becomes "not found".
        // This branch answers with the favourites, not the custom presets.
        if (!setLayerStylePresetFavorite(viewModel, id, favorite))
            return std::unexpected(presetNotFound(id));
        return presetList(favoriteLayerStylePresets(viewModel), viewModel);
    }
    if (action == u"presetDelete") {
        NILT_TRY(id, requiredStringArgument(u"id"_s, arguments));
        // Only custom presets are searched, so the id of a built-in one is answered as not found
        // and never reaches the delete. The reference is to the live list, so it is used for this
        // check and not after the delete.
        const std::vector<Preset>& custom = viewModel.brush.customLayerStylePresets.get();
        if (std::ranges::none_of(custom, [&](const Preset& p) { return p.id == id; }))
            return std::unexpected(presetNotFound(id));
        deleteLayerStylePreset(viewModel, id);
        return customList(viewModel);
    }
    if (action == u"presetRename") {
        NILT_TRY(id, requiredStringArgument(u"id"_s, arguments));
        NILT_TRY(name, requiredStringArgument(u"name"_s, arguments));
        // A false does not tell a blank name from an unknown id, so the message names both
        // conditions.
        if (!renameLayerStylePreset(viewModel, id, name))
            return std::unexpected(
                NiltAutomationCallError::invalidArgument(u"Preset name must not be blank and the preset must exist"_s));
        return customList(viewModel);
    }
    if (action == u"presetMove") {
        NILT_TRY(id, requiredStringArgument(u"id"_s, arguments));
        NILT_TRY(directionText, requiredStringArgument(u"direction"_s, arguments));
        const auto direction = fromString<ImageEditorLayerStylePresetMoveDirection>(directionText);
        // The order of the test matters: the direction is dereferenced only once it is known to
        // hold a value. An unknown direction therefore never reaches the move command.
        if (!direction || !moveLayerStylePreset(viewModel, id, *direction))
            return std::unexpected(NiltAutomationCallError::invalidArgument(u"Unknown preset or move direction"_s));
        return customList(viewModel);
    }
    if (action == u"presetImportPreview") {
        NILT_TRY(given, requiredStringArgument(u"path"_s, arguments));
        NILT_TRY(path, automationAbsolutePath(given, u"Layer style preset preview"_s));
        // Reports what an import would do without calling the import. The two actions are
        // independent, so an import does not need a preview before it.
        const auto preview = layerStylePresetImportPreview(viewModel, path);
        if (!preview)
            return std::unexpected(libraryFailure(u"Layer style preset preview failed: "_s, preview.error()));
        return NiltJSONValue(automationLayerStylePresetImportObject(*preview));
    }
    if (action == u"presetImport") {
        NILT_TRY(given, requiredStringArgument(u"path"_s, arguments));
        NILT_TRY(path, automationAbsolutePath(given, u"Layer style preset import"_s));
        const auto imported = importLayerStylePresets(viewModel, path);
        if (!imported)
            return std::unexpected(libraryFailure(u"Layer style preset import failed: "_s, imported.error()));
        return customList(viewModel);
    }
    if (action == u"presetExport") {
        NILT_TRY(given, requiredStringArgument(u"path"_s, arguments));
        // Export resolves its path through the destination helper, which also gets the library's
        // file extension; preview and import use the absolute path helper.
        NILT_TRY(path, automationDestinationPath(given, ImageEditorLayerStylePresetLibrary::fileExtension,
                                                 u"Layer style preset export"_s));
        // Left empty when no id is given, which is different from an empty list: the exporter is
        // then told of no choice at all. A given id becomes a list of one.
        std::optional<std::vector<QString>> ids;
        if (const std::optional<QString> id = optionalStringArgument(u"id"_s, arguments))
            ids = std::vector<QString>{*id};
        const auto exported = exportLayerStylePresets(viewModel, path, ids, FileWriteLinks::refuse);
        if (!exported)
            return std::unexpected(libraryFailure(u"Layer style preset export failed: "_s, exported.error()));
        return customList(viewModel);
    }
    return std::unexpected(NiltAutomationCallError::invalidArgument(u"Unknown layer style preset action"_s));
}

NiltAutomationToolOutcome layerStyleClipboardTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    NILT_TRY(action, requiredStringArgument(u"action"_s, arguments));
    const QString visibilityFailure = u"No layer effect visibility state needs to change"_s;
    // Starts out holding an empty object, which would count as success, so each branch that
    // reaches the end must assign it. Copy and the unknown action return on their own.
    NiltAutomationResult<NiltJSONObject> result;
    if (action == u"copy") {
        // The copy runs first and the source id is read after it. Testing the id here is what
        // allows the dereference in the answer, which names the source layer and gives no count.
        if (!copyLayerStyle(viewModel) || !viewModel.documentLevel.copiedLayerStyleSourceID)
            return std::unexpected(NiltAutomationCallError::operationFailed(u"No copyable layer is selected"_s));
        return NiltJSONValue(NiltJSONObject{
            {u"copied"_s, true},
            {u"sourceLayerId"_s, automationUUIDText(*viewModel.documentLevel.copiedLayerStyleSourceID)}});
    } else if (action == u"paste") {
        // The paste is evaluated as an argument, so it is finished before countResult looks at the
        // number. The branches below work the same way.
        result = countResult(pasteLayerStyle(viewModel), u"pastedLayerCount"_s,
                             u"No selected editable layer needs the copied style"_s);
    } else if (action == u"clear") {
        result = countResult(clearLayerStyle(viewModel), u"clearedLayerCount"_s,
                             u"No selected editable layer has a configured style"_s);
    } else if (action == u"hideSelected") {
        result = countResult(hideSelectedLayerEffects(viewModel), u"hiddenLayerCount"_s, visibilityFailure);
    } else if (action == u"showSelected") {
        result = countResult(showSelectedLayerEffects(viewModel), u"shownLayerCount"_s, visibilityFailure);
    } else if (action == u"hideAll") {
        result = countResult(hideAllLayerEffects(viewModel), u"hiddenLayerCount"_s, visibilityFailure);
    } else if (action == u"showAll") {
        result = countResult(showAllLayerEffects(viewModel), u"shownLayerCount"_s, visibilityFailure);
    } else {
        return std::unexpected(NiltAutomationCallError::invalidArgument(u"Unknown layer style action"_s));
    }
    // The error is passed on by hand because the outcome type differs from the type of the local
    // result.
    if (!result)
        return std::unexpected(result.error());
    return NiltJSONValue(std::move(*result));
}

} // namespace nilt
