#pragma once

#include "document/ImageEditorLayerLabelColor.h"
#include "document/ImageEditorSharedSection.h"
#include "document/adjustments/ImageEditorAdjustmentSettings.h"
#include "document/components/ImageEditorStackChildLayout.h"
#include "document/components/ImageEditorStackLayout.h"
#include "document/components/NiltComponentInstance.h"
#include "document/figma/NiltFigmaComponentProperty.h"
#include "document/figma/NiltFigmaComponentRole.h"
#include "document/figma/NiltFigmaImageFillMetadata.h"
#include "document/figma/NiltFigmaSizeConstraints.h"
#include "document/figma/NiltFigmaVariableBinding.h"
#include "document/filters/ImageEditorFilterSettings.h"
#include "document/filters/ImageEditorSmartFilter.h"
#include "document/project/ImageEditorProjectLayerKind.h"
#include "document/project/ImageEditorProjectLayerStyle.h"
#include "document/project/ImageEditorProjectPayload.h"
#include "document/project/ImageEditorProjectShapeContent.h"
#include "document/styles/ImageEditorBlendMode.h"
#include "platform/JsonFields.h"

#include <QByteArray>
#include <QJsonObject>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>
#include <set>
#include <vector>

namespace nilt {

// A record of its own rather than the layer itself: a file must keep absent
// what it left out (and PNG bytes for bitmaps) until the layer is built.
//
// The file form of one layer, in project files and in the layer archive on
// the clipboard: the layer's 54 fields with bitmaps as PNG payloads and the
// style, kind and vector mask as their file records, and a bitmap's point
// size beside its payload when it is not the payload's pixel size (a shape
// or text drawn at a fractional size: the PNG holds only pixels). Optional
// fields are kept absent as read; what an absent field means for the opened
// layer is applied when the layer is built from the record, together with
// the ranges. The three lists of Figma data are written only when not empty
// and read as empty when absent.
struct ImageEditorProjectLayer {
    QUuid id;
    QString name;
    std::optional<ImageEditorProjectPayload> imageData;
    std::optional<QSizeF> imageSize;
    std::optional<QByteArray> maskData;
    std::optional<QSizeF> maskSize;
    bool isMaskEnabled = true;
    bool isMaskLinked = true;
    double maskDensity = 1;
    double maskFeather = 0;
    std::optional<double> maskFeatherSamplingScale;
    std::optional<QByteArray> postFilterCutoutMaskData;
    std::optional<QSizeF> postFilterCutoutMaskSize;
    // Out of line, as most layers have none.
    ImageEditorSharedOptional<ImageEditorProjectShapeContent> vectorMask;
    bool isVectorMaskEnabled = true;
    std::optional<bool> isVectorMaskInverted;
    std::set<QUuid> linkedLayerIDs;
    QRectF frame;
    bool isVisible = true;
    double opacity = 1;
    double fillOpacity = 1;
    std::optional<double> blendIfSourceBlack;
    std::optional<double> blendIfSourceWhite;
    std::optional<double> blendIfUnderlyingBlack;
    std::optional<double> blendIfUnderlyingWhite;
    ImageEditorBlendMode blendMode = ImageEditorBlendMode::normal;
    bool isLocked = false;
    bool locksPixels = false;
    bool locksPosition = false;
    bool locksTransparentPixels = false;
    // Shared between records holding the same value, as most layers hold
    // the editor's default style and are pixel layers: the saved baseline and
    // the unsaved-changes check make a record of every layer.
    ImageEditorSharedSection<ImageEditorProjectLayerStyle> style;
    ImageEditorSharedSection<ImageEditorProjectLayerKind> kind;
    std::vector<ImageEditorSmartFilter> smartFilters;
    // Shared with the layer a record is made from or for, and held as
    // nothing while at the default, as in the layer.
    ImageEditorSharedSection<ImageEditorAdjustmentSettings> adjustmentSettings;
    ImageEditorSharedSection<ImageEditorFilterSettings> filterSettings;
    std::optional<QUuid> groupID;
    bool isGroupExpanded = true;
    std::optional<ImageEditorStackLayout> stackLayout;
    std::optional<ImageEditorStackChildLayout> stackChildLayout;
    std::optional<bool> isStackLayoutExcluded;
    std::optional<bool> isStackLayoutBackground;
    bool isClippingMask = false;
    std::optional<ImageEditorLayerLabelColor> labelColor;
    std::optional<NiltComponentInstance> niltComponentInstance;
    std::optional<bool> isNiltThemeOverride;
    std::vector<NiltFigmaVariableBinding> niltFigmaVariableBindings;
    std::optional<NiltFigmaSizeConstraints> niltFigmaSizeConstraints;
    std::optional<NiltFigmaSizeConstraints> niltFigmaSizeConstraintDefaults;
    std::optional<QString> niltFigmaSourceID;
    std::optional<QString> niltFigmaNodeType;
    std::optional<NiltFigmaComponentRole> niltFigmaComponentRole;
    NiltFigmaComponentProperties niltFigmaComponentProperties;
    NiltFigmaComponentProperties niltFigmaComponentPropertyDefaults;
    std::optional<NiltFigmaImageFillMetadata> niltFigmaImageFill;
    std::optional<QByteArray> niltFigmaImageFillSourceImageData;
    std::optional<bool> niltFigmaImageFillFiltersEnabled;
    std::optional<QUrl> niltFigmaSourceURL;
};

// The record of the editor's default style, every field held: the style of
// most records, shared by them.
const ImageEditorSharedSection<ImageEditorProjectLayerStyle>& defaultProjectLayerStyle();

// One object keyed by the field names: required fields always, optional
// ones when present, payloads as Base64, the frame as [[x, y], [w, h]].
QJsonObject toJson(const ImageEditorProjectLayer& layer);
// Every required key present and of its form; a key holding null counts as
// absent; unknown keys are ignored; a malformed identifier, Base64 text,
// URL or case name fails. Nothing is clamped.
template <>
std::expected<ImageEditorProjectLayer, QString> fromJson<ImageEditorProjectLayer>(const QJsonValue& value);

} // namespace nilt
