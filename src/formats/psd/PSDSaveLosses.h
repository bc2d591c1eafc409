#pragma once

#include "platform/EnumNames.h"

#include <QtGlobal>

#include <vector>

namespace nilt {

struct ImageEditorDocument;

// What a PSD written from a document cannot keep as the editor holds it:
// layers the file gets no record for, and what is drawn into a layer's
// pixels instead of staying editable. The declaration order is the order the
// user is told them in.
enum class ImageEditorPSDSaveLossKind {
    adjustmentLayerLeftOut,
    filterLayerLeftOut,
    smartFilterFlattened,
    smartObjectFlattened,
    layerEffectsFlattened,
    maskCombinedWithEffects,
};

template <>
struct EnumNames<ImageEditorPSDSaveLossKind> {
    static constexpr std::array<std::string_view, 6> names{"adjustmentLayerLeftOut", "filterLayerLeftOut",
                                                           "smartFilterFlattened",   "smartObjectFlattened",
                                                           "layerEffectsFlattened",  "maskCombinedWithEffects"};
    static constexpr std::string_view titlePrefix = "imageEditor.psd.saveLoss.";
};

// One kind of loss and how many layers it touches (at least 1).
struct ImageEditorPSDSaveLoss {
    ImageEditorPSDSaveLossKind kind = ImageEditorPSDSaveLossKind::adjustmentLayerLeftOut;
    qint64 count = 0;

    friend bool operator==(const ImageEditorPSDSaveLoss&, const ImageEditorPSDSaveLoss&) = default;
};

namespace ImageEditorPSDCodec {

// The losses of writing `document` as a PSD, in kind order, one per kind
// met; empty when the file keeps everything. Pure; any thread.
[[nodiscard]] std::vector<ImageEditorPSDSaveLoss> saveLosses(const ImageEditorDocument& document);

} // namespace ImageEditorPSDCodec
} // namespace nilt
