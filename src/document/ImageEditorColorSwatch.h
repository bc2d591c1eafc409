#pragma once

#include "platform/RGBAColor.h"

#include <QString>

#include <vector>

namespace nilt {

// An entry of the fixed swatch palette (opaque device RGB).
struct ImageEditorColorSwatch {
    QString id;
    QString nameKey;
    RGBAColor color;

    [[nodiscard]] QString localizedName() const;

    // The ten swatches of the palette, in panel order.
    static const std::vector<ImageEditorColorSwatch>& defaults();

    friend bool operator==(const ImageEditorColorSwatch&, const ImageEditorColorSwatch&) = default;
};

} // namespace nilt
