/*
 * Works out a new multiple selection from the current one and the visible ids, always as a
 * returned value, leaving the object itself unchanged. A click becomes a gesture through
 * brushPresetSelectionGesture(), and applying() carries it out, handing ranges to
 * extendingRange(). The other rules adapt the selection to a changed list, select everything or
 * invert, and each chooses a new primary and anchor when the old ones no longer fit.
 */
#include "editor/paint/ImageEditorBrushPresetSelectionState.h"

#include <algorithm>

namespace nilt {
namespace {

using State = ImageEditorBrushPresetSelectionState;
using Gesture = ImageEditorBrushPresetSelectionGesture;

bool contains(const std::vector<QString>& ids, const std::optional<QString>& id)
{
    return id && std::ranges::find(ids, *id) != ids.end();
}

// Walks the visible ids because the set is ordered by id, not by place in the list.
std::optional<QString> firstSelected(const std::vector<QString>& visibleIDs, const std::set<QString>& selected)
{
    for (const QString& id : visibleIDs) {
        if (selected.contains(id))
            return id;
    }
    return std::nullopt;
}

} // namespace

Gesture brushPresetSelectionGesture(bool command, bool shift)
{
    if (command && shift)
        return Gesture::additiveRange;
    if (command)
        return Gesture::toggle;
    return shift ? Gesture::range : Gesture::replace;
}

State State::applying(Gesture gesture, const QString& clickedID, const std::vector<QString>& visibleIDs) const
{
    // A click on an id that isn't visible changes nothing, whatever the gesture.
    if (!contains(visibleIDs, clickedID))
        return *this;
    switch (gesture) {
    case Gesture::replace:
        return single(clickedID);
    case Gesture::toggle: {
        State result = *this;
        // erase() doubles as the test: 0 means the id was not selected, so it is added. After a
        // removal the anchor stays put, even on the id just removed, and the primary is empty if
        // no visible id remains selected.
        if (result.selectedIDs.erase(clickedID) == 0) {
            result.selectedIDs.insert(clickedID);
            result.primaryID = clickedID;
            result.anchorID = clickedID;
        } else {
            result.primaryID = firstSelected(visibleIDs, result.selectedIDs);
        }
        return result;
    }
    case Gesture::range:
        return extendingRange(clickedID, false, visibleIDs);
    case Gesture::additiveRange:
        return extendingRange(clickedID, true, visibleIDs);
    }
    return *this;
}

State State::extendingRange(const QString& clickedID, bool additive, const std::vector<QString>& visibleIDs) const
{
    const auto clicked = std::ranges::find(visibleIDs, clickedID);
    if (clicked == visibleIDs.end())
        return *this;
    // The range starts at the anchor while that is visible, else at the primary, else at the
    // clicked id alone. The choice is thus always in visibleIDs, and the search below finds it.
    const QString start = contains(visibleIDs, anchorID)    ? *anchorID
                          : contains(visibleIDs, primaryID) ? *primaryID
                                                            : clickedID;
    const auto startAt = std::ranges::find(visibleIDs, start);
    // Orders the two ends so that ranges work upwards too. With A to E visible and the anchor on
    // D, a click on B selects B, C and D, `last` being included by the + 1 below.
    const auto [first, last] = std::minmax(startAt, clicked);
    State result;
    if (additive)
        result.selectedIDs = selectedIDs;
    result.selectedIDs.insert(first, last + 1);
    result.primaryID = clickedID;
    // The anchor stays at the start, not the clicked id, so the next range click pivots on the
    // same place.
    result.anchorID = start;
    return result;
}

State State::reconciled(const std::vector<QString>& visibleIDs) const
{
    if (visibleIDs.empty())
        return empty();
    State result;
    for (const QString& id : visibleIDs) {
        if (selectedIDs.contains(id))
            result.selectedIDs.insert(id);
    }
    if (result.selectedIDs.empty()) {
        result.selectedIDs.insert(visibleIDs.front());
        result.primaryID = visibleIDs.front();
    } else {
        result.primaryID = primaryID && result.selectedIDs.contains(*primaryID)
                               ? primaryID
                               : firstSelected(visibleIDs, result.selectedIDs);
    }
    // The anchor only has to be visible, not selected, so it can survive when the primary doesn't.
    result.anchorID = contains(visibleIDs, anchorID) ? anchorID : result.primaryID;
    return result;
}

State State::selectingAll(const std::vector<QString>& visibleIDs) const
{
    if (visibleIDs.empty())
        return empty();
    // Starts from an empty state, so selected ids that aren't visible are dropped.
    State result;
    result.selectedIDs.insert(visibleIDs.begin(), visibleIDs.end());
    result.primaryID = contains(visibleIDs, primaryID) ? primaryID : std::optional(visibleIDs.front());
    result.anchorID = contains(visibleIDs, anchorID) ? anchorID : result.primaryID;
    return result;
}

State State::inverting(const std::vector<QString>& visibleIDs) const
{
    // Only visible ids can enter the result. With A, B, C visible and B selected as primary and
    // anchor, A and C become selected and A takes both roles.
    std::vector<QString> inverted;
    for (const QString& id : visibleIDs) {
        if (!selectedIDs.contains(id))
            inverted.push_back(id);
    }
    if (inverted.empty())
        return empty();
    State result;
    result.selectedIDs.insert(inverted.begin(), inverted.end());
    result.primaryID = contains(inverted, primaryID) ? primaryID : std::optional(inverted.front());
    result.anchorID = contains(inverted, anchorID) ? anchorID : result.primaryID;
    return result;
}

} // namespace nilt
