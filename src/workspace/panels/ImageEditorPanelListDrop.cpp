/*
 * Computes where a dropped row lands and converts row ids to and from drag text.
 */
#include "workspace/panels/ImageEditorPanelListDrop.h"

namespace nilt::ImageEditorPanelListDrop {

std::optional<int> destinationIndex(int source, int target, Placement placement, int count)
{
    if (count < 2 || source < 0 || source >= count || target < 0 || target >= count)
        return std::nullopt;
    // Counted first as a gap between rows: from 0 to below 2 in a list of 4 is gap 3, then 2 once
    // the source is out.
    int destination = target + (placement == Placement::below ? 1 : 0);
    if (source < destination)
        --destination; // the source leaves its place first
    if (destination == source || destination >= count)
        return std::nullopt;
    return destination;
}

QString payload(const QUuid& id) { return id.toString(QUuid::WithoutBraces).toUpper(); }

std::optional<QUuid> parsePayload(const QString& text)
{
    // QUuid::fromString also reads the braced form, so the length is checked separately.
    if (text.size() != 36)
        return std::nullopt;
    const QUuid id = QUuid::fromString(text);
    if (id.isNull())
        return std::nullopt;
    return id;
}

} // namespace nilt::ImageEditorPanelListDrop
