/*
 * Turns row geometry into drop placements and converts layer ids to and from drag text, keeping no
 * state. One placement function reads a position inside a row, the other a distance travelled
 * across the list.
 */
#include "input/ImageEditorLayerRowDropPolicy.h"

#include "platform/JsonFields.h"

#include <algorithm>
#include <cmath>

namespace nilt::ImageEditorLayerRowDropPolicy {

ImageEditorLayerDropPlacement rowDropPlacement(bool isGroup, double y)
{
    if (isGroup)
        return ImageEditorLayerDropPlacement::insideGroup;
    return y < rowSplit ? ImageEditorLayerDropPlacement::above : ImageEditorLayerDropPlacement::below;
}

std::optional<ImageEditorLayerDropTarget> dragTarget(const std::vector<QUuid>& listedIDs, const QUuid& layerID,
                                                     double dy)
{
    const auto found = std::find(listedIDs.begin(), listedIDs.end(), layerID);
    // A NaN travel would pass through the clamp and rounding below, and converting it to an
    // integer is undefined.
    if (found == listedIDs.end() || !std::isfinite(dy))
        return std::nullopt;
    const qsizetype index = found - listedIDs.begin();
    const qsizetype last = qsizetype(listedIDs.size()) - 1;
    // Clamp the travel before converting, so a wild translation cannot
    // overflow the integer.
    const double steps = std::round(std::clamp(dy / dragStep, -double(last + 1), double(last + 1)));
    if (steps == 0)
        return std::nullopt;
    // With four rows, index 1 and dy 150 give 150 / 66, rounded to 2 steps, so row 3; from index 3
    // the same drag clamps back to 3 and yields nothing.
    const qsizetype destination = std::clamp(index + qsizetype(steps), qsizetype(0), last);
    if (destination == index)
        return std::nullopt;
    // The list still includes the dragged row, so a downward move must land below the destination
    // to take its place, and an upward move above it.
    return ImageEditorLayerDropTarget{
        .layerID = listedIDs[std::size_t(destination)],
        .placement = index < destination ? ImageEditorLayerDropPlacement::below : ImageEditorLayerDropPlacement::above,
    };
}

std::optional<QUuid> droppedLayerID(const QStringList& texts)
{
    for (const QString& text : texts) {
        if (std::optional<QUuid> id = uuidFromText(text))
            return id;
    }
    return std::nullopt;
}

QString layerIDText(const QUuid& id) { return uuidToJson(id).toString(); }

} // namespace nilt::ImageEditorLayerRowDropPolicy
