/*
 * Turns the open document's alpha channels, history states and named snapshots into JSON arrays,
 * lists the component kinds and themes, and runs whole-canvas commands by name. Each document list
 * reads the selected ID, then hands it with each element to a builder that marks the match, so the
 * builders need no view model. The list tools only read; canvasTransformTool is the one that acts
 * on the document.
 */
#include "automation/NiltAutomationDocumentLists.h"

#include "automation/NiltAutomationArguments.h"
#include "document/ImageEditorAlphaChannel.h"
#include "document/ImageEditorHistoryEntry.h"
#include "document/ImageEditorHistorySnapshot.h"
#include "document/components/NiltComponentKind.h"
#include "document/components/NiltComponentTheme.h"
#include "editor/ImageEditorViewModel.h"
#include "canvas/crop/ImageEditorCanvasCropCommands.h"
#include "canvas/rotation/ImageEditorCanvasRotation.h"
#include "platform/EnumNames.h"

#include <functional>
#include <utility>

namespace nilt {
namespace {

using namespace Qt::StringLiterals;

// Follows allCases, so the names and their order come from the enumeration and a case added there
// needs no change here.
template <typename E>
NiltJSONArray caseNameValues()
{
    NiltJSONArray names;
    for (const E value : allCases<E>())
        names.emplace_back(toString(value));
    return names;
}

} // namespace

// An empty selectedID equals no ID, so with nothing selected each channel reports false. Width and
// height are those of the channel's own mask, not of the canvas.
NiltJSONObject automationChannelObject(const ImageEditorAlphaChannel& channel, const std::optional<QUuid>& selectedID)
{
    return {{u"id"_s, automationUUIDText(channel.id)},
            {u"name"_s, channel.name},
            {u"selected"_s, selectedID == channel.id},
            {u"width"_s, double(channel.mask.width)},
            {u"height"_s, double(channel.mask.height)}};
}

// The selected entry is matched by ID, so two entries with the same title stay distinct.
NiltJSONObject automationHistoryEntryObject(const ImageEditorHistoryEntry& entry,
                                            const std::optional<QUuid>& selectedID)
{
    return {{u"id"_s, automationUUIDText(entry.id)},
            {u"title"_s, entry.title},
            {u"timestamp"_s, automationDateText(entry.createdAt)},
            {u"selected"_s, selectedID == entry.id}};
}

NiltJSONObject automationHistorySnapshotObject(const ImageEditorHistorySnapshot& snapshot,
                                               const std::optional<QUuid>& selectedID)
{
    return {{u"id"_s, automationUUIDText(snapshot.id)},
            {u"name"_s, snapshot.name},
            {u"selected"_s, selectedID == snapshot.id},
            {u"createdAt"_s, automationDateText(snapshot.createdAt)}};
}

NiltAutomationResult<NiltJSONValue> channelListTool(const NiltJSONObject&, ImageEditorViewModel& viewModel)
{
    // Taken once before the loop, so all channels are marked against the same choice.
    const std::optional<QUuid> selected = viewModel.readouts.selectedAlphaChannelID.get();
    NiltJSONArray channels;
    for (const ImageEditorAlphaChannel& channel : viewModel.document.get().alphaChannels)
        channels.emplace_back(automationChannelObject(channel, selected));
    return NiltJSONValue(std::move(channels));
}

NiltAutomationResult<NiltJSONValue> historyListTool(const NiltJSONObject&, ImageEditorViewModel& viewModel)
{
    const std::optional<QUuid> selected = viewModel.documentLevel.selectedHistoryEntryID.get();
    NiltJSONArray entries;
    for (const ImageEditorHistoryEntry& entry : viewModel.document.get().history)
        entries.emplace_back(automationHistoryEntryObject(entry, selected));
    return NiltJSONValue(std::move(entries));
}

NiltAutomationResult<NiltJSONValue> historySnapshotListTool(const NiltJSONObject&, ImageEditorViewModel& viewModel)
{
    const std::optional<QUuid> selected = viewModel.documentLevel.selectedHistorySnapshotID.get();
    NiltJSONArray snapshots;
    // Named snapshots come from the view model's document-level state, while the channel and
    // history lists read the document itself.
    for (const ImageEditorHistorySnapshot& snapshot : viewModel.documentLevel.namedHistorySnapshots.get())
        snapshots.emplace_back(automationHistorySnapshotObject(snapshot, selected));
    return NiltJSONValue(std::move(snapshots));
}

NiltAutomationResult<NiltJSONValue> componentListTool(const NiltJSONObject&, ImageEditorViewModel&)
{
    // Depends on the two enumerations alone, so the reply is the same whichever document is open.
    return NiltJSONValue(NiltJSONObject{{u"components"_s, caseNameValues<NiltComponentKind>()},
                                        {u"themes"_s, caseNameValues<NiltComponentTheme>()}});
}

// The command table is built on the first call and kept for later ones. Its lambdas capture
// nothing, so no view model is held between calls, and they give the commands the one signature
// the table stores. An absent action returns its error before the table is reached.
NiltAutomationResult<void> canvasTransformTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    NILT_TRY(action, requiredStringArgument(u"action"_s, arguments));
    // The commands of the Image menu, by the names clients use.
    static const std::pair<QString, std::function<void(ImageEditorViewModel&)>> commands[] = {
        {u"rotateClockwise"_s, [](ImageEditorViewModel& model) { rotateCanvasClockwise(model); }},
        {u"rotateCounterclockwise"_s, [](ImageEditorViewModel& model) { rotateCanvasCounterclockwise(model); }},
        {u"rotate180"_s, [](ImageEditorViewModel& model) { rotateCanvas180(model); }},
        {u"flipHorizontal"_s, [](ImageEditorViewModel& model) { flipCanvasHorizontal(model); }},
        {u"flipVertical"_s, [](ImageEditorViewModel& model) { flipCanvasVertical(model); }},
        {u"cropCenter"_s, [](ImageEditorViewModel& model) { cropToCenter(model); }},
        {u"trimTransparent"_s, [](ImageEditorViewModel& model) { trimCanvas(model); }},
        {u"revealAll"_s, [](ImageEditorViewModel& model) { revealAll(model); }},
    };
    // A name missing from the table is answered with this message, so offering another command
    // takes one new row above.
    return runNamedCommand(action, commands, viewModel, u"Unknown canvas transform action"_s);
}

} // namespace nilt
