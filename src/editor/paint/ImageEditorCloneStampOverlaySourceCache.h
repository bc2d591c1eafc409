#pragma once

#include "editor/paint/ImageEditorCloneSampleSource.h"
#include "platform/PlatformImage.h"

#include <QUuid>

namespace nilt {

// The image the clone-stamp overlay samples, with the key it was made for.
struct ImageEditorCloneStampOverlaySourceCache {
    ImageEditorCloneSampleSource sampleSource = ImageEditorCloneSampleSource::currentLayer;
    QUuid layerID;
    bool ignoresAdjustmentLayers = false;
    PlatformImage image;
};

} // namespace nilt
