#pragma once

#include "document/ImageEditorAlphaChannel.h"
#include "document/vector/ImageEditorSavedPath.h"
#include "formats/psd/PSDChannels.h"
#include "formats/psd/PSDLayerRecord.h"

#include <QColorSpace>
#include <QString>

#include <optional>
#include <vector>

namespace nilt {

// One layer record with its decoded planes.
struct PSDParsedLayer {
    PSDLayerRecord record;
    PSDChannels channels;
    // A colour or transparency channel of the layer could not be decoded:
    // the layer is left out (and reported), the file's other layers are not.
    bool isUnreadable = false;
    // The mask channels (user mask, real user mask) that could not be
    // decoded. They cost the mask alone: the planes that decoded are kept.
    std::vector<std::int16_t> undecodedMaskChannels;
};

// A whole file as parsed, before any editor layer is built. Plain values;
// made on any thread and handed to the main thread.
struct PSDParsedDocument {
    qint64 width = 0;
    qint64 height = 0;
    int colorMode = 3;
    // Records in the file's order (the bottom-most layer first).
    std::vector<PSDParsedLayer> layers;
    // The merged image, kept only when the file has no layer records.
    std::optional<PSDChannels> composite;
    // The embedded ICC profile when it fits the colour mode.
    std::optional<QColorSpace> colorSpace;
    std::vector<ImageEditorSavedPath> savedPaths;
    std::vector<ImageEditorAlphaChannel> alphaChannels;
    // Notes for the compatibility report (an ignored ICC profile, blend
    // keys written byte-reversed).
    bool ignoredColorProfile = false;
    int reversedBlendKeyCount = 0;
};

} // namespace nilt
