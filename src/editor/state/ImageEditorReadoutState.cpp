#include "editor/state/ImageEditorReadoutState.h"

namespace nilt {

ImageEditorReadoutState::ImageEditorReadoutState(ObservableObject* owner) : owner_(owner)
{
    // No comparison with the old value: showing the same channel again ends a
    // layer-mask preview started in between. The other direction is left to
    // the mask operations.
    previewedAlphaChannelID.setChangeHandler([this] {
        if (!previewedAlphaChannelID.get())
            return;
        previewedLayerMaskID.set(std::nullopt);
        previewedLayerMaskMode.set(std::nullopt);
    });
}

std::vector<QPointF> ImageEditorReadoutState::pointsOf(const std::vector<ImageEditorPathAnchor>& anchors)
{
    std::vector<QPointF> points;
    points.reserve(anchors.size());
    for (const ImageEditorPathAnchor& anchor : anchors)
        points.push_back(anchor.point);
    return points;
}

std::vector<ImageEditorPathAnchor> ImageEditorReadoutState::anchorsAt(const std::vector<QPointF>& points)
{
    std::vector<ImageEditorPathAnchor> anchors;
    anchors.reserve(points.size());
    for (const QPointF& point : points)
        anchors.push_back({point, std::nullopt, std::nullopt});
    return anchors;
}

} // namespace nilt
