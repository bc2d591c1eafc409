#pragma once

#include "editor/state/ImageEditorMoveAlignmentTarget.h"
#include "platform/EnumNames.h"

#include <QRectF>
#include <QString>
#include <QUuid>

#include <array>
#include <cstddef>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

// The edge or centre line an align command lines up. Top and bottom are the
// screen's: top is the smaller y of the document, whose y grows downward.
enum class ImageEditorLayerAlignment { left, horizontalCenter, right, top, verticalCenter, bottom };

template <>
struct EnumNames<ImageEditorLayerAlignment> {
    static constexpr std::array<std::string_view, 6> names{"left", "horizontalCenter", "right",
                                                           "top",  "verticalCenter",   "bottom"};
};

[[nodiscard]] QString symbolName(ImageEditorLayerAlignment alignment);
// "imageEditor.action." + the target word + the capitalised case name.
[[nodiscard]] QString titleKey(ImageEditorLayerAlignment alignment,
                               ImageEditorMoveAlignmentTarget target = ImageEditorMoveAlignmentTarget::selectedLayers);
[[nodiscard]] QString accessibilityIdentifier(ImageEditorLayerAlignment alignment);
[[nodiscard]] QString identifierSuffix(ImageEditorLayerAlignment alignment);

// The coordinate a distribute steps evenly from the first layer to the last.
enum class ImageEditorLayerDistribution { left, horizontalCenter, right, top, verticalCenter, bottom };

template <>
struct EnumNames<ImageEditorLayerDistribution> {
    static constexpr std::array<std::string_view, 6> names{"left", "horizontalCenter", "right",
                                                           "top",  "verticalCenter",   "bottom"};
};

[[nodiscard]] QString symbolName(ImageEditorLayerDistribution distribution);
[[nodiscard]] QString titleKey(ImageEditorLayerDistribution distribution);
[[nodiscard]] QString accessibilityIdentifier(ImageEditorLayerDistribution distribution);

// The axis along which equal spacing makes the gaps equal.
enum class ImageEditorLayerSpacingDistribution { horizontal, vertical };

template <>
struct EnumNames<ImageEditorLayerSpacingDistribution> {
    static constexpr std::array<std::string_view, 2> names{"horizontal", "vertical"};
};

[[nodiscard]] QString symbolName(ImageEditorLayerSpacingDistribution distribution);
[[nodiscard]] QString titleKey(ImageEditorLayerSpacingDistribution distribution);
[[nodiscard]] QString accessibilityIdentifier(ImageEditorLayerSpacingDistribution distribution);

// A layer's new frame, with its place in the stack the plan was made from.
struct ImageEditorPlannedFrame {
    std::size_t index = 0;
    QUuid id;
    QRectF frame;
};
// One entry a layer, in no particular order.
using ImageEditorLayerFramePlan = std::vector<ImageEditorPlannedFrame>;

// The layers a set of ids places: groups widened to their members and links
// followed, without groups, adjustment and filter layers; empty when one of
// them is position-locked.
[[nodiscard]] std::vector<qsizetype> movableLayerIndices(const ImageEditorViewModel& viewModel,
                                                         const std::set<QUuid>& ids);
[[nodiscard]] std::vector<qsizetype> selectedMovableLayerIndices(const ImageEditorViewModel& viewModel);
// The union of the targets' visible content: text by its frame, other layers
// by their pixels above zero alpha; layers without visible content count by
// their frame when `ids` names a group or the layer is a fill, shape or smart
// object, else not at all.
[[nodiscard]] std::optional<QRectF> unionContentFrame(const ImageEditorViewModel& viewModel,
                                                      const std::vector<qsizetype>& targets,
                                                      const std::set<QUuid>& ids);
[[nodiscard]] std::optional<ImageEditorLayerFramePlan> distributionFrames(const ImageEditorViewModel& viewModel,
                                                                          const std::vector<qsizetype>& targets,
                                                                          ImageEditorLayerDistribution distribution);
[[nodiscard]] std::optional<ImageEditorLayerFramePlan>
spacingDistributionFrames(const ImageEditorViewModel& viewModel, const std::vector<qsizetype>& targets,
                          const std::set<QUuid>& ids, ImageEditorLayerSpacingDistribution distribution);
// Whether a plan made of the live stack moves or sizes any of its layers.
[[nodiscard]] bool plannedFramesWouldChange(const ImageEditorViewModel& viewModel,
                                            const ImageEditorLayerFramePlan& plan);

// Each records one undo step when something moves; nothing moves and nothing
// is recorded when every layer is in place already. Too few layers, a
// position-locked layer and a non-finite reference each report their own
// status.
void alignSelectedLayers(ImageEditorViewModel& viewModel, ImageEditorLayerAlignment alignment);
void alignSelectedLayersToCanvas(ImageEditorViewModel& viewModel, ImageEditorLayerAlignment alignment);
void alignSelectedLayersToSelection(ImageEditorViewModel& viewModel, ImageEditorLayerAlignment alignment);
void alignSelectedLayersToRect(ImageEditorViewModel& viewModel, ImageEditorLayerAlignment alignment,
                               const QString& historyTitle, const std::optional<QString>& statusText,
                               const QRectF& rect);
void alignSelectedLayersToCurrentTarget(ImageEditorViewModel& viewModel, ImageEditorLayerAlignment alignment);
void distributeSelectedLayers(ImageEditorViewModel& viewModel, ImageEditorLayerDistribution distribution);
void distributeSelectedLayerSpacing(ImageEditorViewModel& viewModel, ImageEditorLayerSpacingDistribution distribution);

[[nodiscard]] bool canAlignSelectedLayers(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canAlignSelectedLayersToCanvas(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canAlignSelectedLayersToSelection(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canAlignSelectedLayersToCurrentTarget(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canDistributeLayers(const ImageEditorViewModel& viewModel);

// The layers panel's context menu: on the context layers of the clicked row;
// false (and nothing done) when nothing would move.
[[nodiscard]] bool canContextAlignLayers(const ImageEditorViewModel& viewModel, const QUuid& layerID,
                                         ImageEditorLayerAlignment alignment);
[[nodiscard]] bool canContextAlignLayersToCanvas(const ImageEditorViewModel& viewModel, const QUuid& layerID,
                                                 ImageEditorLayerAlignment alignment);
[[nodiscard]] bool canContextAlignLayersToSelection(const ImageEditorViewModel& viewModel, const QUuid& layerID,
                                                    ImageEditorLayerAlignment alignment);
bool contextAlignLayers(ImageEditorViewModel& viewModel, const QUuid& layerID, ImageEditorLayerAlignment alignment);
bool contextAlignLayersToCanvas(ImageEditorViewModel& viewModel, const QUuid& layerID,
                                ImageEditorLayerAlignment alignment);
bool contextAlignLayersToSelection(ImageEditorViewModel& viewModel, const QUuid& layerID,
                                   ImageEditorLayerAlignment alignment);
[[nodiscard]] bool canContextDistributeLayers(const ImageEditorViewModel& viewModel, const QUuid& layerID,
                                              ImageEditorLayerDistribution distribution);
bool contextDistributeLayers(ImageEditorViewModel& viewModel, const QUuid& layerID,
                             ImageEditorLayerDistribution distribution);
[[nodiscard]] bool canContextDistributeLayerSpacing(const ImageEditorViewModel& viewModel, const QUuid& layerID,
                                                    ImageEditorLayerSpacingDistribution distribution);
bool contextDistributeLayerSpacing(ImageEditorViewModel& viewModel, const QUuid& layerID,
                                   ImageEditorLayerSpacingDistribution distribution);

} // namespace nilt
