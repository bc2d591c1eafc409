#pragma once

#include "document/ImageEditorLayer.h"

#include <QRectF>
#include <QUuid>

#include <map>

namespace nilt {

class ImageEditorViewModel;

// What every transform that resizes or places the selected layers as a whole
// shares: each frame keeps its place and share of the box as the box changes,
// the changed layers land in one write, and the box is fitted or filled into
// a target.

// The new frame of every layer of the document that has a start frame, mapped
// from the box `from` onto `to`; each side at least 1. Only layers whose frame
// changes are returned; nothing at all for a box 0.1 or less on a side or a
// mapping that is not finite.
[[nodiscard]] std::map<QUuid, QRectF> scaledLayerFrames(const ImageEditorViewModel& viewModel,
                                                        const std::map<QUuid, QRectF>& startFrames, const QRectF& from,
                                                        const QRectF& to);

// Writes the layers in place of those with the same ids, in one publication;
// nothing for an empty map.
void replaceLayers(ImageEditorViewModel& viewModel, const std::map<QUuid, ImageEditorLayer>& layers);

// The bounds scaled to fit inside (`fill` false) or cover (`fill` true) the
// target, centred on it; each side at least 1.
[[nodiscard]] QRectF fitOrFillRect(bool fill, const QRectF& bounds, const QRectF& target);

} // namespace nilt
