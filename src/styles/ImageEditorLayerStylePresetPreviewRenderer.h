#pragma once

#include "editor/styles/ImageEditorLayerStylePreset.h"

#include <QImage>

namespace nilt {

// The small picture of a preset's style on a sample shape that every preset
// list shows. Rendering effects is costly, so each preset is drawn once per
// process: a preset's style never changes under the same id (duplicates and
// imports get new ids), so the cache, keyed by id, stays right.
namespace ImageEditorLayerStylePresetPreviewRenderer {
inline constexpr QSize thumbnailSize{80, 52};
// The 80 × 52 thumbnail over a checkerboard, from the cache when there.
QImage image(const ImageEditorLayerStylePreset& preset);
} // namespace ImageEditorLayerStylePresetPreviewRenderer

} // namespace nilt
