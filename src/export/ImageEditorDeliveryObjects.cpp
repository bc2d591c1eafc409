#include "export/ImageEditorDeliveryObjects.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/export/ImageEditorSliceExportSync.h"
#include "platform/L10n.h"
#include "platform/RectMath.h"

#include <algorithm>

namespace nilt {

const std::vector<ImageEditorSlice>& documentSlices(const ImageEditorViewModel& viewModel)
{
    return viewModel.document.get().slices;
}

const std::vector<ImageEditorHotspot>& hotspots(const ImageEditorViewModel& viewModel)
{
    return viewModel.document.get().hotspots;
}

std::optional<ImageEditorHotspot> hotspotWithID(const ImageEditorViewModel& viewModel, const QUuid& id)
{
    const auto& all = hotspots(viewModel);
    const auto found = std::ranges::find(all, id, &ImageEditorHotspot::id);
    return found == all.end() ? std::nullopt : std::optional(*found);
}

std::optional<ImageEditorSlice> sliceWithID(const ImageEditorViewModel& viewModel, const QUuid& id)
{
    const auto& all = documentSlices(viewModel);
    const auto found = std::ranges::find(all, id, &ImageEditorSlice::id);
    return found == all.end() ? std::nullopt : std::optional(*found);
}

std::optional<ImageEditorHotspot> selectHotspot(ImageEditorViewModel& viewModel, const QUuid& id)
{
    std::optional<ImageEditorHotspot> hotspot = hotspotWithID(viewModel, id);
    if (!hotspot)
        return std::nullopt;
    viewModel.workspace.selectedHotspotID = id;
    viewModel.workspace.isHotspotsPanelVisible = true;
    viewModel.workspace.statusText = L10n::format(QStringLiteral("imageEditor.status.hotspotSelected"), hotspot->name);
    return hotspot;
}

std::optional<ImageEditorSlice> selectSlice(ImageEditorViewModel& viewModel, const QUuid& id)
{
    std::optional<ImageEditorSlice> slice = sliceWithID(viewModel, id);
    if (!slice)
        return std::nullopt;
    viewModel.workspace.selectedHotspotID = std::nullopt;
    ImageEditorExportSettings settings = viewModel.documentLevel.exportSettings;
    settings.sliceID = id;
    viewModel.documentLevel.exportSettings = std::move(settings);
    syncExportSettingsWithSelectedSlice(viewModel);
    viewModel.workspace.isSlicesPanelVisible = true;
    viewModel.workspace.statusText = L10n::format(QStringLiteral("imageEditor.status.sliceSelected"), slice->name);
    return slice;
}

QRectF movedDeliveryFrame(const ImageEditorViewModel& viewModel, const QRectF& frame, QPointF offset)
{
    const QSizeF canvas = viewModel.document.get().canvasSize;
    const QRectF standard = RectMath::standardized(frame);
    const double width = std::min(standard.width(), canvas.width());
    const double height = std::min(standard.height(), canvas.height());
    const double x = std::clamp(standard.x() + offset.x(), 0.0, std::max(canvas.width() - width, 0.0));
    const double y = std::clamp(standard.y() + offset.y(), 0.0, std::max(canvas.height() - height, 0.0));
    return {x, y, width, height};
}

void updateHotspot(ImageEditorViewModel& viewModel, const QUuid& id, const std::optional<QString>& name,
                   const std::optional<QString>& url, const std::optional<QRectF>& frame)
{
    const auto& all = hotspots(viewModel);
    const auto found = std::ranges::find(all, id, &ImageEditorHotspot::id);
    if (found == all.end())
        return;
    const auto index = std::size_t(found - all.begin());
    viewModel.recordUndoStep();
    viewModel.document.modify([&](ImageEditorDocument& document) {
        ImageEditorHotspot& hotspot = document.hotspots[index];
        if (name)
            hotspot.name = *name;
        if (url)
            hotspot.url = *url;
        if (frame)
            hotspot.frame = RectMath::standardized(*frame);
    });
    viewModel.appendHistoryEntry(L10n::string(QStringLiteral("imageEditor.history.hotspotUpdated")));
    viewModel.workspace.statusText = L10n::string(QStringLiteral("imageEditor.status.hotspotUpdated"));
}

void updateSlice(ImageEditorViewModel& viewModel, const QUuid& id, const std::optional<QString>& name,
                 const std::optional<QRectF>& frame)
{
    const auto& all = documentSlices(viewModel);
    const auto found = std::ranges::find(all, id, &ImageEditorSlice::id);
    if (found == all.end())
        return;
    const auto index = std::size_t(found - all.begin());
    viewModel.recordUndoStep();
    viewModel.document.modify([&](ImageEditorDocument& document) {
        ImageEditorSlice& slice = document.slices[index];
        if (name)
            slice.name = *name;
        if (frame)
            slice.frame = RectMath::standardized(*frame);
    });
    viewModel.appendHistoryEntry(L10n::string(QStringLiteral("imageEditor.history.sliceUpdated")));
    viewModel.workspace.statusText = L10n::string(QStringLiteral("imageEditor.status.sliceUpdated"));
}

} // namespace nilt
