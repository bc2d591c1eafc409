#pragma once

#include "document/ImageEditorSharedSection.h"
#include "document/styles/ImageEditorLayerStyle.h"
#include "editor/styles/ImageEditorLayerStylePreset.h"

#include <QUuid>

#include <optional>
#include <set>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

// All that the rows of the layer style section read of the editor: the
// selection and its style targets, their styles (shared, so an unchanged
// style compares by its pointer), the global light and the custom presets.
// Rows shown for equal inputs show the same, so a refresh for equal inputs
// leaves them as they are: a stroke, a selection or a tool change repainted
// every row of the section.
struct ImageEditorLayerStyleRowInputs {
    std::set<QUuid> selectedIDs;
    // The selected layers' styles, bottom first, whatever their kind and
    // locks (the effects visibility reads them so).
    std::vector<ImageEditorSharedSection<ImageEditorLayerStyle>> selectedStyles;
    std::vector<QUuid> targetIDs;
    std::optional<QUuid> activeID;
    ImageEditorSharedSection<ImageEditorLayerStyle> activeStyle;
    double globalLightAngle = 0;
    std::vector<ImageEditorLayerStylePreset> customPresets;

    [[nodiscard]] static ImageEditorLayerStyleRowInputs of(const ImageEditorViewModel& viewModel);

    friend bool operator==(const ImageEditorLayerStyleRowInputs&, const ImageEditorLayerStyleRowInputs&) = default;
};

} // namespace nilt
