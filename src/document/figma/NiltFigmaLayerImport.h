#pragma once

#include "document/figma/NiltFigmaComponentProperty.h"
#include "document/figma/NiltFigmaComponentRole.h"
#include "document/figma/NiltFigmaImageFillMetadata.h"
#include "document/figma/NiltFigmaSizeConstraints.h"
#include "document/figma/NiltFigmaVariableBinding.h"
#include "platform/PlatformImage.h"

#include <QString>
#include <QUrl>

#include <optional>
#include <vector>

namespace nilt {

// What a layer imported from a design file keeps of its source node: the
// node it came from, its bindings, constraints and component properties,
// and the image fill it was drawn from. Only imported layers set any of it,
// so a layer holds it out of line (ImageEditorSharedSection).
struct NiltFigmaLayerImport {
    std::vector<NiltFigmaVariableBinding> niltFigmaVariableBindings;
    std::optional<NiltFigmaSizeConstraints> niltFigmaSizeConstraints;
    std::optional<NiltFigmaSizeConstraints> niltFigmaSizeConstraintDefaults;
    std::optional<QString> niltFigmaSourceID;
    std::optional<QString> niltFigmaNodeType;
    std::optional<NiltFigmaComponentRole> niltFigmaComponentRole;
    NiltFigmaComponentProperties niltFigmaComponentProperties;
    NiltFigmaComponentProperties niltFigmaComponentPropertyDefaults;
    std::optional<NiltFigmaImageFillMetadata> niltFigmaImageFill;
    std::optional<PlatformImage> niltFigmaImageFillSourceImage;
    bool niltFigmaImageFillFiltersEnabled = true;
    std::optional<QUrl> niltFigmaSourceURL;

    friend bool operator==(const NiltFigmaLayerImport&, const NiltFigmaLayerImport&) = default;
};

} // namespace nilt
