#pragma once

#include "document/ImageEditorLayer.h"

#include <QRectF>
#include <QUuid>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace nilt {

// A group's masks, linked to it, lie over the canvas rather than over its
// frame: a transform of the group whole redraws them, a bitmap the size of
// the canvas for a raster mask.

// The group's linked masks mapped from `source` (the group as the transform
// found it) by the bounds mapping of `from` onto `to`, into `copy`. False
// when the mapping or the redrawn mask cannot be made.
[[nodiscard]] bool mapGroupMasks(ImageEditorLayer& copy, const ImageEditorLayer& source, const QRectF& from,
                                 const QRectF& to);

// One group whose masks a transform leaves to map later: the group as the
// transform leaves it (its frame), as the transform found it, and the
// bounds mapping.
struct ImageEditorGroupMaskMapping {
    ImageEditorLayer group;
    ImageEditorLayer source;
    QRectF from;
    QRectF to;
};

// The groups with their masks mapped, by id, on any thread: nothing when
// one cannot be.
[[nodiscard]] std::optional<std::map<QUuid, ImageEditorLayer>>
groupsWithMasksMapped(const std::vector<ImageEditorGroupMaskMapping>& mappings);

// How many raster group masks were redrawn on the application's thread so
// far, for tests.
[[nodiscard]] std::int64_t groupMasksMappedOnTheWindowThread();

} // namespace nilt
