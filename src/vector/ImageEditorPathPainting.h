#pragma once

#include "document/ImageEditorLayer.h"
#include "document/ImageEditorShapeContent.h"
#include "document/vector/ImageEditorSavedPath.h"
#include "platform/PlatformImage.h"

#include <QString>

#include <optional>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

// Painting a path into pixels: the foreground colour at the tool opacity,
// strokes as wide as the brush, into the nearest pixel layer below the path
// in its own group. The path layer itself never changes.

// Both set their own status; a refusal changes nothing and records nothing.
void strokePath(ImageEditorViewModel& viewModel);
void fillPath(ImageEditorViewModel& viewModel);

// The target's image with the subpaths (in its image pixels) painted over
// it. Stroke: at least 2 anchors in the first subpath, round caps and joins.
// Fill: at least 3, always closed, even-odd. Nothing when the target has no
// usable image.
[[nodiscard]] std::optional<PlatformImage> pathStrokeImage(const ImageEditorViewModel& viewModel,
                                                           const std::vector<ImageEditorSubpath>& subpaths, bool closed,
                                                           const ImageEditorLayer& target);
[[nodiscard]] std::optional<PlatformImage> pathFillImage(const ImageEditorViewModel& viewModel,
                                                         const std::vector<ImageEditorSubpath>& subpaths,
                                                         const ImageEditorLayer& target);
// The same for a saved path, whose anchors are in canvas units. The fill
// refuses an open saved path.
[[nodiscard]] std::optional<PlatformImage> savedPathStrokeImage(const ImageEditorViewModel& viewModel,
                                                                const ImageEditorSavedPath& path,
                                                                const ImageEditorLayer& target);
[[nodiscard]] std::optional<PlatformImage> savedPathFillImage(const ImageEditorViewModel& viewModel,
                                                              const ImageEditorSavedPath& path,
                                                              const ImageEditorLayer& target);

// Stores a painted image as the target's pixels in one undo step (keeping
// the target's transparency when it is locked). False, with nothing
// changed, for an index out of range.
bool commitPathPaint(ImageEditorViewModel& viewModel, const PlatformImage& painted, qsizetype targetIndex,
                     const QString& historyKey, const QString& statusText);

} // namespace nilt
