#pragma once

#include "document/ImageEditorLayerLabelColor.h"
#include "document/adjustments/ImageEditorAdjustmentSettings.h"
#include "document/filters/ImageEditorFilterSettings.h"
#include "document/filters/ImageEditorSmartFilter.h"
#include "document/project/ImageEditorProjectLayerKind.h"
#include "document/project/ImageEditorProjectLayerStyle.h"
#include "document/project/ImageEditorProjectShapeContent.h"
#include "document/ImageEditorSharedSection.h"
#include "document/styles/ImageEditorBlendMode.h"
#include "platform/JsonFields.h"

#include <QByteArray>
#include <QJsonObject>
#include <QRectF>
#include <QUuid>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace nilt {

struct ImageEditorLayer;

// How one layer stood when a layer comp was captured. It holds no images
// and no editor colours: masks are PNG payloads, and the style, kind and
// vector mask are their project-file records.
//
// The style, the kind, the vector mask and the adjustment and filter
// settings are shared between states and their copies until one is written:
// a comp captures every layer, and most layers are pixel layers with no
// effects, no vector mask and no settings of their own.
//
// The three snapshot flags say that the state carries the raster mask, the
// post-filter cut-out mask and the vector mask, absent data then meaning
// that the layer had none. A state without a flag leaves that mask of the
// layer alone when applied.
struct ImageEditorLayerCompLayerState {
    QUuid layerID;
    bool isVisible = true;
    QRectF frame;
    double opacity = 1;
    double fillOpacity = 1;
    bool isMaskLinked = true;
    double blendIfSourceBlack = 0;
    double blendIfSourceWhite = 1;
    double blendIfUnderlyingBlack = 0;
    double blendIfUnderlyingWhite = 1;
    bool isMaskEnabled = true;
    double maskDensity = 1;
    double maskFeather = 0;
    std::optional<double> maskFeatherSamplingScale;
    bool hasMaskSnapshot = false;
    std::optional<QByteArray> maskData;
    bool hasPostFilterCutoutMaskSnapshot = false;
    std::optional<QByteArray> postFilterCutoutMaskData;
    bool isVectorMaskEnabled = true;
    bool isVectorMaskInverted = false;
    ImageEditorSharedSection<ImageEditorProjectLayerStyle> style = sharedDefaultStyle();
    ImageEditorBlendMode blendMode = ImageEditorBlendMode::normal;
    ImageEditorSharedOptional<ImageEditorProjectLayerKind> kind;
    std::optional<std::vector<ImageEditorSmartFilter>> smartFilters;
    ImageEditorSharedOptional<ImageEditorAdjustmentSettings> adjustmentSettings;
    ImageEditorSharedOptional<ImageEditorFilterSettings> filterSettings;
    bool hasVectorMaskSnapshot = false;
    ImageEditorSharedOptional<ImageEditorProjectShapeContent> vectorMask;
    std::set<QUuid> linkedLayerIDs;
    std::optional<QUuid> groupID;
    bool isLocked = false;
    bool locksPixels = false;
    bool locksPosition = false;
    bool locksTransparentPixels = false;
    bool isGroupExpanded = true;
    bool isClippingMask = false;
    std::optional<ImageEditorLayerLabelColor> labelColor;

    // The file form of the default layer style: what a stored state without
    // a style holds.
    static ImageEditorProjectLayerStyle defaultStyle();
    // The same, held once for every state that has it.
    static const ImageEditorSharedSection<ImageEditorProjectLayerStyle>& sharedDefaultStyle();

    // Captures a layer: every field copied, the style, kind and vector mask
    // in their file forms, the masks as PNG payloads, every snapshot flag
    // set. A mask whose PNG encoding fails is not snapshotted (its flag
    // stays false) so that applying the state keeps the layer's mask rather
    // than removing it.
    static ImageEditorLayerCompLayerState make(const ImageEditorLayer& layer);

    // Captures the layers of one document. What several layers share (the
    // one style of every unstyled layer of a document read from a file, the
    // kind and settings of copied layers) is shared by their states too: its
    // file form is made once, and settings are not copied at all. The layers
    // must stay as they are while a capture lives.
    class Capture {
    public:
        Capture();
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;

        ImageEditorLayerCompLayerState make(const ImageEditorLayer& layer);

        // The layers the calling thread has captured so far, for tests that
        // pin what an operation reads of a large document.
        [[nodiscard]] static std::int64_t layersCapturedOnThisThread();

    private:
        // By the address of the layer's value.
        std::map<const void*, ImageEditorSharedSection<ImageEditorProjectLayerStyle>> m_styles;
        std::map<const void*, ImageEditorSharedOptional<ImageEditorProjectLayerKind>> m_kinds;
        std::map<const void*, ImageEditorSharedOptional<ImageEditorProjectShapeContent>> m_vectorMasks;
    };

    // All 37 fields; numbers exactly (NaN equals nothing), the frame by
    // origin and size.
    friend bool operator==(const ImageEditorLayerCompLayerState& a, const ImageEditorLayerCompLayerState& b);
};

// Every field in order, optional ones only when present.
QJsonObject toJson(const ImageEditorLayerCompLayerState& state);
// Requires layerID, isVisible, frame, opacity and blendMode; every other
// key, when absent or null, takes the record's default. A present key of
// the wrong form fails; unknown keys are ignored.
template <>
std::expected<ImageEditorLayerCompLayerState, QString>
fromJson<ImageEditorLayerCompLayerState>(const QJsonValue& value);

} // namespace nilt
