/*
 * Serves the component requests: reading, exporting, importing and changing theme tokens,
 * inserting a component, and making, linking, syncing or detaching instances. Actions that depend
 * on the editor's state ask a can- or has- function first, because the call that follows gives no
 * result this code looks at. Token answers take one path: a snapshot becomes JSON text, the text
 * becomes bytes, and the bytes are decoded again, so an answer and an exported file hold the same
 * content. After a change to tokens or instances the state is read again, so the answer shows what
 * is in force.
 */
#include "automation/NiltAutomationComponentAndSpecialPaintTools.h"

#include "automation/NiltAutomationArguments.h"
#include "automation/NiltAutomationDestinations.h"
#include "components/NiltComponentInsertion.h"
#include "components/NiltComponentInstances.h"
#include "components/NiltComponentTheming.h"
#include "components/NiltComponentThemeSnapshots.h"
#include "components/NiltThemeTokenOperations.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/AtomicFileWriting.h"
#include "platform/EnumNames.h"

namespace nilt {

using namespace Qt::StringLiterals;

namespace {

NiltAutomationCallError failed(const QString& message) { return NiltAutomationCallError::operationFailed(message); }

// The token file error as a client reads it: the system's own text where
// there is one, else the check that failed.
QString tokenFileErrorDescription(const NiltThemeTokenFileError& error)
{
    if (!error.tokenError)
        return error.message;
    const NiltComponentThemeTokenError& check = *error.tokenError;
    using Case = NiltComponentThemeTokenError::Case;
    switch (check.kind) {
    case Case::unsupportedSchema:
        return u"Unsupported token schema version %1"_s.arg(check.schemaVersion);
    case Case::missingColor:
        return u"Missing color token: "_s + check.key;
    case Case::invalidColor:
        return u"Invalid color token: "_s + check.key;
    case Case::missingMetric:
        return u"Missing metric token: "_s + check.key;
    case Case::invalidMetric:
        // The key fileSize marks a file that is too large, not a metric inside it, so it needs its
        // own text.
        if (check.key == u"fileSize"_s)
            return u"Token file is larger than %1 bytes"_s.arg(maximumTokenFileBytes);
        return u"Invalid metric token: "_s + check.key;
    }
    return error.message;
}

// The bytes a token file of `snapshot` holds: indented, keys sorted.
NiltAutomationResult<QByteArray> tokenSnapshotBytes(const NiltComponentThemeTokenSnapshot& snapshot)
{
    const std::expected<QString, QString> text = tokenSnapshotJsonString(snapshot);
    if (!text)
        return std::unexpected(failed(text.error()));
    return text->toUtf8();
}

// The result carries exactly what a token file carries, so it is read back
// from the file's text rather than built field by field.
NiltAutomationResult<NiltJSONValue> decodedTokenBytes(const QByteArray& bytes)
{
    std::expected<NiltJSONValue, QString> value = decodeJSONText(bytes);
    if (!value)
        return std::unexpected(failed(u"Theme token JSON decode failed: "_s + value.error()));
    return std::move(*value);
}

NiltAutomationResult<NiltJSONValue> tokenSnapshotValue(const NiltComponentThemeTokenSnapshot& snapshot)
{
    NILT_TRY(bytes, tokenSnapshotBytes(snapshot));
    return decodedTokenBytes(bytes);
}

// The last component of a path as the client wrote it; trailing slashes
// do not count.
QString lastPathComponent(QString path)
{
    // The size test keeps a lone slash from being chopped away. The path /tmp/a.json/ loses its
    // last slash and gives a.json; a path without slashes gives itself, because lastIndexOf
    // returns -1 and the cut starts at 0.
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path.mid(path.lastIndexOf(u'/') + 1);
}

NiltAutomationResult<NiltComponentTheme> themeNamed(const QString& name)
{
    if (const auto theme = fromString<NiltComponentTheme>(name))
        return *theme;
    return std::unexpected(NiltAutomationCallError::invalidArgument(u"Unknown theme: "_s + name));
}

// Replaces an existing file, and asks for links to be refused at the write too, since the path was
// checked earlier and may have changed by now.
NiltAutomationResult<void> writeTokenFile(const QString& path, const QByteArray& bytes)
{
    // A failed write leaves whatever was at the path untouched.
    if (const auto written = writeFileAtomically(bytes, path, FileWriteMode::replace, FileWriteLinks::refuse); !written)
        return std::unexpected(failed(u"Theme token export failed: "_s + written.error()));
    return {};
}

NiltAutomationToolOutcome tokenSnapshotOrExport(const QString& action, const NiltJSONObject& arguments,
                                                ImageEditorViewModel& viewModel)
{
    const std::optional<NiltJSONValue> themeValue = optionalArgument(u"theme"_s, arguments);
    // The workspace theme stands in when the theme argument is present but is not text: a theme of
    // 5 gives the built-in tokens of the theme in use.
    NiltComponentTheme theme = viewModel.workspace.niltComponentTheme.get();
    if (const auto name = themeValue.and_then(&NiltJSONValue::stringValue)) {
        NILT_TRY(named, themeNamed(*name));
        theme = named;
    }
    // Naming a theme at all asks for its own tokens, not the local set.
    const NiltComponentThemeTokenSnapshot snapshot =
        themeValue ? builtInTokenSnapshot(theme) : currentNiltThemeTokenSnapshot(viewModel);
    // These bytes serve both actions, so an export writes just what get would answer for the same
    // theme. Get returns before the path is read and needs none.
    NILT_TRY(bytes, tokenSnapshotBytes(snapshot));
    if (action == u"get"_s)
        return decodedTokenBytes(bytes);

    NILT_TRY(given, requiredStringArgument(u"path"_s, arguments));
    NILT_TRY(path, automationDestinationPath(given, "json"_L1, u"Theme token export"_s));
    NILT_TRY_CHECK(writeTokenFile(path, bytes));
    NILT_TRY(written, decodedTokenBytes(bytes));
    // The byte count is the UTF-8 length, which can exceed the number of characters.
    return NiltJSONObject{{u"path"_s, path},
                          {u"filename"_s, lastPathComponent(path)},
                          {u"bytes"_s, bytes.size()},
                          {u"snapshot"_s, written}};
}

NiltAutomationToolOutcome importTokens(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    NILT_TRY(given, requiredStringArgument(u"path"_s, arguments));
    // An import only needs an absolute path here; the .json ending that export insists on is not
    // checked at this point.
    NILT_TRY(path, automationAbsolutePath(given, u"Theme token import"_s));
    if (const auto imported = importNiltThemeTokens(viewModel, path); !imported)
        return std::unexpected(failed(u"Theme token import failed: "_s + tokenFileErrorDescription(imported.error())));
    NILT_TRY(snapshot, tokenSnapshotValue(currentNiltThemeTokenSnapshot(viewModel)));
    return NiltJSONObject{{u"path"_s, path}, {u"filename"_s, lastPathComponent(path)}, {u"snapshot"_s, snapshot}};
}

// Builds the shared answer of the actions that change tokens in place, so it has to be called
// after the change. The count appears in the object only when given, which here means after
// refresh but not after apply or clear.
NiltAutomationToolOutcome tokenStateAfter(const QString& action, ImageEditorViewModel& viewModel,
                                          std::optional<int> count = std::nullopt)
{
    NILT_TRY(snapshot, tokenSnapshotValue(currentNiltThemeTokenSnapshot(viewModel)));
    NiltJSONObject result{{u"action"_s, action},
                          {u"theme"_s, toString(viewModel.workspace.niltComponentTheme.get())},
                          {u"snapshot"_s, snapshot}};
    if (count)
        result.emplace(u"count"_s, double(*count));
    return result;
}

} // namespace

NiltAutomationToolOutcome componentTokensTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    // A missing action, or one that is not text, means get, which changes nothing.
    const QString action =
        optionalArgument(u"action"_s, arguments).and_then(&NiltJSONValue::stringValue).value_or(u"get"_s);
    if (action == u"get"_s || action == u"export"_s)
        return tokenSnapshotOrExport(action, arguments, viewModel);
    if (action == u"import"_s)
        return importTokens(arguments, viewModel);
    if (action == u"apply"_s) {
        // The check comes first because the outcome of applying is not examined; without it, a
        // call with nothing suitable selected would answer as if it had worked. Clear and refresh
        // below follow the same order.
        if (!canApplyThemeToSelectedComponent(viewModel))
            return std::unexpected(failed(u"No applicable UI component is selected"_s));
        applyThemeToSelectedComponent(viewModel);
        return tokenStateAfter(action, viewModel);
    }
    if (action == u"clear"_s) {
        if (!hasLocalNiltThemeTokens(viewModel))
            return std::unexpected(failed(u"No local component token mapping is active"_s));
        clearLocalNiltThemeTokens(viewModel);
        return tokenStateAfter(action, viewModel);
    }
    if (action == u"refresh"_s) {
        if (!canRefreshComponentTokens(viewModel))
            return std::unexpected(failed(u"No mapped component uses local component tokens"_s));
        refreshComponentTokens(viewModel);
        return tokenStateAfter(action, viewModel, localTokenComponentCount(viewModel));
    }
    return std::unexpected(NiltAutomationCallError::invalidArgument(u"Unknown component token action"_s));
}

NiltAutomationToolOutcome componentInsertTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    NILT_TRY(name, requiredStringArgument(u"component"_s, arguments));
    // Component and theme names are both resolved before anything changes, so an unknown name
    // leaves the theme and document as they were.
    const std::optional<NiltComponentKind> kind = fromString<NiltComponentKind>(name);
    if (!kind)
        return std::unexpected(NiltAutomationCallError::invalidArgument(u"Unknown component: "_s + name));
    if (const auto themeName = optionalArgument(u"theme"_s, arguments).and_then(&NiltJSONValue::stringValue)) {
        NILT_TRY(theme, themeNamed(*themeName));
        // Comes before the insertion, so that it runs with the named theme selected; the earlier
        // theme is not restored here.
        selectNiltComponentTheme(viewModel, theme);
    }
    insertComponent(viewModel, *kind, optionalPointArgument(arguments));
    return std::nullopt;
}

NiltAutomationToolOutcome componentInstanceTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    NILT_TRY(action, requiredStringArgument(u"action"_s, arguments));
    // One row per action: its name, the test that allows it, the function that does it and the
    // message when the test fails. A new action needs only a row in the table below.
    struct Action {
        QString name;
        bool (*check)(const ImageEditorViewModel&);
        void (*run)(ImageEditorViewModel&);
        QString refusal;
    };
    const Action actions[] = {
        {u"makeMaster"_s, canMakeComponentMaster, makeSelectedComponentMaster,
         u"No applicable UI component is selected"_s},
        {u"link"_s, canLinkComponentInstances, linkSelectedComponentsToMaster,
         u"No matching component master or link target is selected"_s},
        {u"sync"_s, canSyncComponentInstances, syncComponentInstances,
         u"No linked component instances are available to synchronize"_s},
        {u"detach"_s, canDetachComponentInstances, detachSelectedComponentInstances,
         u"No linked component instances are selected"_s},
    };
    // Names match exactly, case included, so makemaster falls out of the loop to the invalid
    // argument error. A known action that cannot run now is an operation failure instead.
    for (const Action& candidate : actions) {
        if (candidate.name != action)
            continue;
        if (!candidate.check(viewModel))
            return std::unexpected(failed(candidate.refusal));
        candidate.run(viewModel);
        return componentInstanceListing(action, viewModel);
    }
    return std::unexpected(NiltAutomationCallError::invalidArgument(u"Unknown component instance action"_s));
}

NiltJSONObject componentInstanceListing(const QString& action, const ImageEditorViewModel& viewModel)
{
    NiltJSONArray components;
    for (const ImageEditorLayer& layer : viewModel.document.get().layers) {
        // Both tests are needed: the second guards the dereference below, and the first leaves out
        // a layer that carries instance data but is not a group.
        if (!layer.isGroup() || !layer.niltComponentInstance)
            continue;
        const NiltComponentInstance& instance = *layer.niltComponentInstance;
        // A master is a group whose masterID is its own layer id: if groups A and B both hold A's
        // id, A is the master and B is linked to it.
        components.push_back(NiltJSONObject{{u"id"_s, automationUUIDText(layer.id)},
                                            {u"kind"_s, toString(instance.kind)},
                                            {u"masterId"_s, automationUUIDValue(instance.masterID)},
                                            {u"isMaster"_s, instance.masterID == layer.id}});
    }
    return {{u"action"_s, action},
            {u"activeMasterId"_s, automationUUIDValue(viewModel.workspace.niltActiveMasterID.get())},
            {u"components"_s, std::move(components)}};
}

} // namespace nilt
