#pragma once

#include <QUuid>

#include <optional>
#include <set>

namespace nilt {

// Where a stamp layer goes and which layers it shows.
struct ImageEditorLayerStampPlan {
    std::set<QUuid> sourceLayerIDs;
    std::optional<QUuid> parentGroupID; // nothing: top level
    qsizetype insertionIndex = 0; // 0 ... layer count

    friend bool operator==(const ImageEditorLayerStampPlan&, const ImageEditorLayerStampPlan&) = default;
};

} // namespace nilt
