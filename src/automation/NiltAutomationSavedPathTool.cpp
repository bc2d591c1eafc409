/*
 * Turns a call's arguments into one command on the document's saved paths and answers with the
 * resulting list. savedPathTool reads the action, deals with "save" and "list" itself and hands
 * the actions that address a path by id to runOnSavedPath. That function tests the preconditions
 * or the command's own result and passes back either nothing or an error. On success the list is
 * built anew from the document, so it shows the state after the command. Positions are zero-based
 * and follow the order of document.savedPaths.
 */
#include "automation/NiltAutomationSavedPathTool.h"

#include "automation/NiltAutomationArguments.h"
#include "editor/ImageEditorViewModel.h"
#include "selection/ImageEditorSavedPathUses.h"
#include "vector/ImageEditorSavedPathLoading.h"
#include "vector/ImageEditorSavedPathOperations.h"

#include <cmath>
#include <set>

namespace nilt {
namespace {

using namespace Qt::StringLiterals;

// The saved paths the canvas draws: none while the extras are hidden,
// otherwise the visible ones and the selected one.
std::set<QUuid> savedPathsShownOnCanvas(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    std::set<QUuid> shown;
    if (!document.areExtrasVisible)
        return shown;
    for (const ImageEditorSavedPath& path : document.savedPaths) {
        if (path.isVisible || document.selectedSavedPathID == path.id)
            shown.insert(path.id);
    }
    return shown;
}

// `overlayVisible` is worked out by the caller because it depends on document-wide state the path
// does not hold. It can differ from "visible" both ways: with the extras hidden, a visible path
// reports false, and with them shown, a selected path whose own visibility is off reports true.
NiltJSONObject savedPathObject(const ImageEditorSavedPath& path, std::size_t index,
                               const std::optional<QUuid>& selectedID, bool overlayVisible)
{
    NiltJSONArray subpaths;
    for (std::size_t i = 0; i < path.subpaths.size(); ++i) {
        // Declared inside the loop because it is moved into the subpath's object below, so each
        // subpath starts from an empty array. A subpath without anchors still gets its entry,
        // which keeps the indexes equal to those in the document.
        NiltJSONArray anchors;
        for (std::size_t j = 0; j < path.subpaths[i].size(); ++j) {
            const ImageEditorPathAnchor& anchor = path.subpaths[i][j];
            anchors.push_back(NiltJSONObject{{u"index"_s, j},
                                             {u"point"_s, automationPointValue(anchor.point)},
                                             {u"inControl"_s, automationPointValue(anchor.inControl)},
                                             {u"outControl"_s, automationPointValue(anchor.outControl)}});
        }
        subpaths.push_back(NiltJSONObject{{u"index"_s, i}, {u"anchors"_s, std::move(anchors)}});
    }
    // An empty `selectedID` compares unequal to every id, so with no selection each path reports
    // "selected" as false.
    return {{u"index"_s, index},
            {u"id"_s, automationUUIDText(path.id)},
            {u"title"_s, path.name},
            {u"selected"_s, selectedID == path.id},
            {u"visible"_s, path.isVisible},
            {u"overlayVisible"_s, overlayVisible},
            {u"closed"_s, path.isClosed},
            {u"anchorCount"_s, path.anchorCount()},
            {u"subpaths"_s, std::move(subpaths)}};
}

NiltAutomationCallError notFound(const QUuid& id)
{
    return NiltAutomationCallError::notFound(u"Saved path "_s + automationUUIDText(id));
}

NiltAutomationCallError savedPathFailed(const QString& message)
{
    return NiltAutomationCallError::operationFailed(message);
}

// Gives the position of the first path with this id, or nothing. The position holds only until the
// list is reordered or changes in size.
std::optional<qsizetype> savedPathIndex(const ImageEditorViewModel& viewModel, const QUuid& id)
{
    const std::vector<ImageEditorSavedPath>& paths = viewModel.document.get().savedPaths;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (paths[i].id == id)
            return qsizetype(i);
    }
    return std::nullopt;
}

// The same search with absence turned into a not-found error, which the actions below can pass
// straight on.
NiltAutomationResult<qsizetype> lookUp(const ImageEditorViewModel& viewModel, const QUuid& id)
{
    if (const std::optional<qsizetype> index = savedPathIndex(viewModel, id))
        return *index;
    return std::unexpected(notFound(id));
}

const QString boundaryMessage = u"Saved path is already at the requested boundary"_s;

// The actions that take a saved path by id; "list" and "save" are apart.
NiltAutomationResult<void> runOnSavedPath(const QString& action, const NiltJSONObject& arguments,
                                          ImageEditorViewModel& viewModel)
{
    // Read before the action is looked at, so an error in the id is reported ahead of one in
    // "name", "index" or "visible".
    NILT_TRY(id, requiredUUIDArgument(arguments));
    // Counted before the command runs; it bounds the positions in the move actions. With 3 paths
    // the valid positions are 0, 1 and 2.
    const qsizetype count = qsizetype(viewModel.document.get().savedPaths.size());
    if (action == u"select") {
        // No result of selectSavedPath is examined here, so the lookup is what turns an unknown id
        // into an error.
        NILT_TRY_CHECK(lookUp(viewModel, id));
        selectSavedPath(viewModel, id);
    } else if (action == u"rename") {
        NILT_TRY(name, requiredStringArgument(u"name"_s, arguments));
        // One error covers both an unknown id and a name that cannot be normalized. The normalized
        // text serves only as a test; renameSavedPath gets the name as it was sent.
        if (!savedPathIndex(viewModel, id) || !normalizedSavedPathName(name))
            return std::unexpected(NiltAutomationCallError::invalidArgument(
                u"Saved path name must not be blank and the path must exist"_s));
        renameSavedPath(viewModel, id, name);
    } else if (action == u"duplicate") {
        if (!duplicateSavedPath(viewModel, id))
            return std::unexpected(
                savedPathFailed(u"The saved path does not exist or the saved path limit was reached"_s));
    } else if (action == u"moveUp") {
        NILT_TRY(index, lookUp(viewModel, id));
        // Position 0 is the top of the list. The test comes first because no result of the move
        // itself is examined.
        if (index == 0)
            return std::unexpected(savedPathFailed(boundaryMessage));
        moveSavedPathUp(viewModel, id);
    } else if (action == u"moveDown") {
        NILT_TRY(index, lookUp(viewModel, id));
        // The lookup succeeded, so `count` is at least 1 and `count - 1` is the last position.
        if (index == count - 1)
            return std::unexpected(savedPathFailed(boundaryMessage));
        moveSavedPathDown(viewModel, id);
    } else if (action == u"moveToTop") {
        NILT_TRY_CHECK(lookUp(viewModel, id));
        // The id is known to exist by now, so a false result is reported as a path that already
        // stands at the end asked for, not as a missing one.
        if (!moveSavedPathToTop(viewModel, id))
            return std::unexpected(savedPathFailed(boundaryMessage));
    } else if (action == u"moveToBottom") {
        NILT_TRY_CHECK(lookUp(viewModel, id));
        if (!moveSavedPathToBottom(viewModel, id))
            return std::unexpected(savedPathFailed(boundaryMessage));
    } else if (action == u"moveToIndex") {
        NILT_TRY(index, requiredNumberArgument(u"index"_s, arguments));
        NILT_TRY_CHECK(lookUp(viewModel, id));
        // The number arrives as a double and must be in range and whole before the cast to int.
        // With 3 paths, 2 passes while -1, 1.5 and 3 are refused. A NaN passes both range tests
        // but differs from its own truncation, so it is refused as well.
        if (index < 0 || index >= double(count) || std::trunc(index) != index)
            return std::unexpected(NiltAutomationCallError::invalidArgument(
                u"Saved path index must be a zero-based integer within the current list"_s));
        if (!moveSavedPath(viewModel, id, int(index)))
            return std::unexpected(savedPathFailed(u"Saved path is already at the requested index"_s));
    } else if (action == u"update") {
        // No lookup comes first: the command's single false result stands for either cause, and
        // the message names both.
        if (!updateSavedPath(viewModel, id))
            return std::unexpected(savedPathFailed(u"No editable path is selected or the saved path does not exist"_s));
    } else if (action == u"load") {
        if (!loadSavedPath(viewModel, id))
            return std::unexpected(notFound(id));
    } else if (action == u"selection") {
        // The position is used at once to read whether the path is closed, before a command could
        // change the list. An open path is refused here, since no result of selectionFromSavedPath
        // is examined.
        NILT_TRY(index, lookUp(viewModel, id));
        if (!viewModel.document.get().savedPaths[std::size_t(index)].isClosed)
            return std::unexpected(savedPathFailed(u"Selection requires a closed saved path"_s));
        selectionFromSavedPath(viewModel, id);
    } else if (action == u"fill") {
        if (!fillSavedPath(viewModel, id))
            return std::unexpected(
                savedPathFailed(u"Fill requires a closed saved path and an editable selected pixel layer"_s));
    } else if (action == u"stroke") {
        if (!strokeSavedPath(viewModel, id))
            return std::unexpected(
                savedPathFailed(u"Stroke requires a saved path and an editable selected pixel layer"_s));
    } else if (action == u"visibility") {
        NILT_TRY(visible, requiredBoolArgument(u"visible"_s, arguments));
        if (!setSavedPathVisibility(viewModel, id, visible))
            return std::unexpected(notFound(id));
    } else {
        // "delete": the caller has matched every other name.
        NILT_TRY_CHECK(lookUp(viewModel, id));
        // An action added to `byID` in savedPathTool without a branch of its own above would end
        // up here and delete the path.
        deleteSavedPath(viewModel, id);
    }
    return {};
}

} // namespace

NiltJSONArray savedPathListValue(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    // Worked out once for the whole list; each path then only needs a membership test.
    const std::set<QUuid> shown = savedPathsShownOnCanvas(viewModel);
    NiltJSONArray list;
    list.reserve(document.savedPaths.size());
    for (std::size_t i = 0; i < document.savedPaths.size(); ++i) {
        const ImageEditorSavedPath& path = document.savedPaths[i];
        list.emplace_back(savedPathObject(path, i, document.selectedSavedPathID, shown.contains(path.id)));
    }
    return list;
}

NiltAutomationResult<NiltJSONValue> savedPathTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    // The actions that go to runOnSavedPath; "save" and "list" are left out because neither needs
    // an id. The views point into string literals, which last as long as the program. A new action
    // needs both an entry here and a branch there.
    static const QStringView byID[] = {u"select",    u"rename",       u"duplicate",   u"moveUp",     u"moveDown",
                                       u"moveToTop", u"moveToBottom", u"moveToIndex", u"update",     u"load",
                                       u"selection", u"fill",         u"stroke",      u"visibility", u"delete"};
    const std::optional<NiltJSONValue> value = optionalArgument(u"action"_s, arguments);
    // A missing action and one that yields no string both fall back to "list". A string that
    // matches no action is refused below instead.
    const QString action = (value ? value->stringValue() : std::nullopt).value_or(u"list"_s);
    if (action == u"save") {
        // The name is optional: without a string, createSavedPath receives std::nullopt and the
        // call is not refused for it.
        const std::optional<NiltJSONValue> name = optionalArgument(u"name"_s, arguments);
        if (!createSavedPath(viewModel, name ? name->stringValue() : std::nullopt))
            return std::unexpected(
                savedPathFailed(u"No editable path is selected or the saved path limit was reached"_s));
    } else if (std::ranges::find(byID, QStringView(action)) != std::end(byID)) {
        NILT_TRY_CHECK(runOnSavedPath(action, arguments, viewModel));
    } else if (action != u"list") {
        return std::unexpected(NiltAutomationCallError::invalidArgument(u"Unknown saved path action: "_s + action));
    }
    return savedPathListValue(viewModel);
}

} // namespace nilt
