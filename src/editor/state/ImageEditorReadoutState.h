#pragma once

#include "document/ImageEditorColorSamplerOptions.h"
#include "document/ImageEditorPathAnchor.h"
#include "document/ImageEditorPathControlRole.h"
#include "editor/ComputedProperty.h"
#include "editor/ImageEditorStateGroup.h"
#include "editor/Published.h"
#include "editor/import/ImageEditorCanvasAnchor.h"
#include "editor/panels/ImageEditorHistogramChannel.h"
#include "editor/panels/ImageEditorHistogramSource.h"
#include "editor/selection/ImageEditorChannelPreview.h"
#include "editor/selection/ImageEditorLayerMaskPreviewMode.h"

#include <QPointF>
#include <QUuid>

#include <optional>
#include <vector>

namespace nilt {

// Readouts, channel and mask previews, the pending pen path and the size
// targets: view state between the panels and the document, never saved in
// the document or its undo copies.
struct ImageEditorReadoutState {
    explicit ImageEditorReadoutState(ObservableObject* owner);
    ImageEditorReadoutState(const ImageEditorReadoutState&) = delete;
    ImageEditorReadoutState& operator=(const ImageEditorReadoutState&) = delete;

private:
    // Declared first: the published members below are built with it.
    ObservableObject* owner_;
    static constexpr int group = groupIndex(ImageEditorStateGroup::readouts);

public:
    // --- histogram and colour sampler readouts -----------------------------
    Published<ImageEditorHistogramSource> selectedHistogramSource{owner_, group, ImageEditorHistogramSource::composite};
    Published<ImageEditorHistogramChannel> selectedHistogramChannel{owner_, group, ImageEditorHistogramChannel::rgb};
    Published<ImageEditorColorSamplerReadoutMode> selectedColorSamplerReadoutMode{
        owner_, group, ImageEditorColorSamplerReadoutMode::rgb};
    Published<ImageEditorColorSamplerSampleSize> selectedColorSamplerSampleSize{
        owner_, group, ImageEditorColorSamplerSampleSize::threeByThree};
    Published<ImageEditorColorSamplerSource> selectedColorSamplerSource{owner_, group,
                                                                        ImageEditorColorSamplerSource::composite};
    Published<bool> colorSamplerIgnoresAdjustmentLayers{owner_, group, false};

    // --- channel and mask previews, mask editing ---------------------------
    Published<ImageEditorChannelPreview> selectedChannelPreview{owner_, group, ImageEditorChannelPreview::composite};
    Published<std::optional<QUuid>> selectedAlphaChannelID{owner_, group};
    // Showing an alpha channel ends a layer-mask preview (its change handler).
    Published<std::optional<QUuid>> previewedAlphaChannelID{owner_, group};
    Published<std::optional<QUuid>> previewedLayerMaskID{owner_, group};
    Published<std::optional<ImageEditorLayerMaskPreviewMode>> previewedLayerMaskMode{owner_, group};
    Published<std::optional<QUuid>> previewedSmartFilterMaskID{owner_, group};
    Published<bool> isEditingLayerMask{owner_, group, false};
    Published<std::optional<QUuid>> editingSmartFilterMaskID{owner_, group};

    // --- pending pen path (canvas coordinates) -----------------------------
    Published<std::vector<ImageEditorPathAnchor>> pendingPenPathAnchors{owner_, group};
    Published<std::vector<ImageEditorPathAnchor>> undonePendingPenPathAnchors{owner_, group};
    std::optional<QUuid> pendingPenContinuationLayerID;
    std::optional<qint64> pendingPenContinuationSubpathIndex;
    // Undo of pen anchors stops at this count: the continued subpath's own
    // anchors are not part of the pending path's history.
    qint64 pendingPenContinuationInitialAnchorCount = 0;

    // --- path selection ----------------------------------------------------
    Published<qint64> selectedPathSubpathIndex{owner_, group, 0};
    Published<std::optional<qint64>> selectedPathAnchorIndex{owner_, group};
    Published<ImageEditorPathControlRole> selectedPathControlRole{owner_, group, ImageEditorPathControlRole::anchor};

    // --- image and canvas size targets (pixels, as typed: never clamped) ---
    Published<double> targetImageWidth{owner_, group, 0.0};
    Published<double> targetImageHeight{owner_, group, 0.0};
    Published<double> targetCanvasWidth{owner_, group, 0.0};
    Published<double> targetCanvasHeight{owner_, group, 0.0};
    Published<ImageEditorCanvasAnchor> selectedCanvasAnchor{owner_, group, ImageEditorCanvasAnchor::center};

    // --- the pending path as points ----------------------------------------
    // Reading gives each anchor's point. Writing makes one anchor per point
    // without handles (handles the anchors had are lost), in one write; an
    // in-place change writes back even when nothing changed.
    ComputedProperty<std::vector<QPointF>> pendingPenPathPoints{
        [this] { return pointsOf(pendingPenPathAnchors.get()); },
        [this](std::vector<QPointF> points) { pendingPenPathAnchors.set(anchorsAt(points)); }};
    ComputedProperty<std::vector<QPointF>> undonePendingPenPathPoints{
        [this] { return pointsOf(undonePendingPenPathAnchors.get()); },
        [this](std::vector<QPointF> points) { undonePendingPenPathAnchors.set(anchorsAt(points)); }};

private:
    static std::vector<QPointF> pointsOf(const std::vector<ImageEditorPathAnchor>& anchors);
    static std::vector<ImageEditorPathAnchor> anchorsAt(const std::vector<QPointF>& points);
};

} // namespace nilt
