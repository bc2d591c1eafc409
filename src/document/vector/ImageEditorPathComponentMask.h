#pragma once

#include "document/ImageEditorShapeContent.h"
#include "platform/PlatformImage.h"

#include <QPoint>
#include <QSize>
#include <QSizeF>

#include <cstdint>
#include <optional>
#include <vector>

namespace nilt {

// One component of a path: consecutive subpaths joined by continuePrevious,
// combined with what comes before by `operation`.
struct ImageEditorPathComponentGroup {
    ImageEditorPathComponentOperation operation = ImageEditorPathComponentOperation::exclude;
    std::vector<ImageEditorSubpath> subpaths;

    friend bool operator==(const ImageEditorPathComponentGroup&, const ImageEditorPathComponentGroup&) = default;
};

// Whether the path combines its subpaths by component operations.
bool hasPathComponents(const ImageEditorShapeContent& content);

// One operation per subpath of allSubpaths(): the stored one, `exclude` where
// the list runs short.
std::vector<ImageEditorPathComponentOperation>
normalizedPathComponentOperations(const ImageEditorShapeContent& content);

// The components in order. A continuePrevious subpath with nothing before it
// starts a component combined by `exclude`.
std::vector<ImageEditorPathComponentGroup> pathComponentGroups(const ImageEditorShapeContent& content);

// The coverage of a closed path drawn with its components: opaque white
// inside, transparent outside (the reverse when inverted), in the layer
// bitmap's coordinates. Nothing for an open path, a kind other than path,
// fewer than three main anchors, a size that is not positive or no components.
std::optional<PlatformImage> pathComponentMaskImage(const ImageEditorShapeContent& content, bool inverted, double width,
                                                    double height);

// The alpha byte that mask, made at `size` points in a bitmap of `pixels`,
// holds at `pixel`, its one pixel drawn alone: a hover over a 4096² layer
// drew all of it for one byte. Nothing where the mask would be nothing or
// the pixel lies outside it.
std::optional<std::uint8_t> pathComponentMaskAlphaAt(const ImageEditorShapeContent& content, bool inverted, QSizeF size,
                                                     QSize pixels, QPoint pixel);

} // namespace nilt
