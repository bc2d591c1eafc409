/*
 * Replaces the document's canvas with a rectangle given in the old canvas's coordinates and
 * carries everything placed on it along. cropCanvas checks and normalises a crop box, then hands
 * it to placeCanvas, which does the work for any area, larger or smaller. placeCanvas first works
 * out the slices and hotspots, the only steps that can refuse, then builds a changed copy of the
 * document and stores it in one go inside an edit. The selected item, export settings, pan offset
 * and resize targets are brought into line after that and before the commit.
 */
#include "canvas/crop/ImageEditorCanvasCrop.h"

#include "document/ImageEditorAlphaChannel.h"
#include "document/ImageEditorSliceTransforms.h"
#include "document/selection/ImageEditorSelectionMaskOperations.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/export/ImageEditorSliceExportSync.h"
#include "editor/import/ImageEditorResizeTargets.h"
#include "canvas/crop/ImageEditorCropGeometry.h"
#include "pixels/ImageEditorImageProcessing.h"
#include "platform/L10n.h"

#include <cmath>

namespace nilt {
namespace {

void reportInvalid(ImageEditorViewModel& viewModel) { setStatus(viewModel, "imageEditor.status.cropInvalid"); }

bool isCanvasSized(QSizeF size, QSizeF canvas)
{
    // Half a pixel of slack lets a mask with a whole-pixel size match a canvas whose sides are
    // fractional.
    return std::abs(size.width() - canvas.width()) <= 0.5 && std::abs(size.height() - canvas.height()) <= 0.5;
}

} // namespace

void placeCanvas(ImageEditorViewModel& viewModel, const QRectF& area, CanvasSelection selection, const char* historyKey,
                 const char* invalidStatusKey)
{
    const ImageEditorDocument& current = viewModel.document.get();
    const QSizeF oldSize = current.canvasSize;
    const QSizeF newSize = area.size();
    // Content moves opposite to the area's origin. An area starting at (100, 50) gives dx -100, dy
    // -50, so a layer at x 120 ends at 20; an area starting at -30 pushes content 30 to the right.
    const double dx = -area.x();
    const double dy = -area.y();
    const auto reportInvalid = [&viewModel, invalidStatusKey] { setStatus(viewModel, invalidStatusKey); };

    // The selected id names a slice or a hotspot; it goes when its item does.
    std::optional<QUuid> selectedHotspotID = viewModel.workspace.selectedHotspotID.get();
    std::vector<ImageEditorSlice> slices;
    for (const ImageEditorSlice& slice : current.slices) {
        // Two levels of result: an empty outer one means the slice cannot follow and the whole
        // change is called off; an empty inner one means it lies off the new canvas and is
        // dropped. Hotspots below work the same way.
        auto moved = resizedForCanvas(slice, dx, dy, oldSize, newSize);
        if (!moved) {
            reportInvalid();
            return;
        }
        if (*moved)
            slices.push_back(**moved);
        else if (selectedHotspotID == slice.id)
            selectedHotspotID.reset();
    }
    std::vector<ImageEditorHotspot> hotspots;
    for (const ImageEditorHotspot& hotspot : current.hotspots) {
        auto moved = resizedForCanvas(hotspot, dx, dy, newSize);
        if (!moved) {
            reportInvalid();
            return;
        }
        if (*moved)
            hotspots.push_back(**moved);
        else if (selectedHotspotID == hotspot.id)
            selectedHotspotID.reset();
    }

    // All changes go into this copy; the view model keeps the old document until the copy is
    // complete.
    ImageEditorDocument cropped = current;
    for (ImageEditorLayer& layer : cropped.layers.editAll()) {
        layer.frame.translate(dx, dy);
        // Canvas-sized masks move with their layer; the rect is in the new
        // bitmap's bottom-left coordinates.
        if (layer.mask && isCanvasSized(layer.mask->size, oldSize)) {
            // The y axis is flipped here. With old height 100, new height 60 and dy -30, the new
            // canvas covers rows 30 to 90, so the old bottom edge lies 10 below the new one: 60 -
            // 100 + 30 = -10.
            const QRectF placement(dx, newSize.height() - oldSize.height() - dy, oldSize.width(), oldSize.height());
            if (auto placed = ImageEditorImageProcessing::placedImage(*layer.mask, newSize, placement))
                layer.mask = std::move(*placed);
        }
    }
    std::vector<ImageEditorGuide> guides;
    for (ImageEditorGuide guide : current.guides) {
        const bool vertical = guide.orientation == ImageEditorGuideOrientation::vertical;
        const double moved = guide.position + (vertical ? dx : dy);
        const double extent = vertical ? newSize.width() : newSize.height();
        // Both edges count as inside. The test comes before the rounding, so a guide at -0.3 goes
        // although it would round to 0; the negated form drops NaN too.
        if (!(moved >= 0 && moved <= extent))
            continue;
        guide.position = std::round(moved);
        guides.push_back(guide);
    }

    // Selections and channels are masks of the canvas: they move with the
    // content and take the new canvas's size.
    const auto moved = [&](ImageEditorSelection kept) {
        // Raster selections keep their bounds in the points too.
        for (QPointF& point : kept.points)
            point += QPointF(dx, dy);
        if (kept.rasterMask)
            kept.rasterMask =
                ImageEditorSelectionMaskOperations::placedOnCanvas(*kept.rasterMask, oldSize, newSize, dx, dy);
        return kept;
    };
    // Opened while the view model still holds the old document, and committed only after the last
    // change below.
    ImageEditorEdit edit(viewModel);
    cropped.canvasSize = newSize;
    cropped.guides = std::move(guides);
    cropped.slices = std::move(slices);
    cropped.hotspots = std::move(hotspots);
    // Selects the new canvas even when nothing was selected before. The saved selection and the
    // alpha channels move with the content in either mode.
    if (selection == CanvasSelection::wholeCanvas)
        cropped.selection = ImageEditorSelection::fromRect(QRectF(QPointF(0, 0), newSize));
    else if (cropped.selection)
        cropped.selection = moved(*cropped.selection);
    if (cropped.savedSelection)
        cropped.savedSelection = moved(*cropped.savedSelection);
    for (ImageEditorAlphaChannel& channel : cropped.alphaChannels)
        channel.mask = ImageEditorSelectionMaskOperations::placedOnCanvas(channel.mask, oldSize, newSize, dx, dy);
    viewModel.document = std::move(cropped);
    // The two sync calls take only the view model, so the new document has to be in place before
    // them.
    syncExportSettingsWithSelectedSlice(viewModel);
    // Still the earlier id unless its slice or hotspot was dropped above, in which case it is now
    // empty.
    viewModel.workspace.selectedHotspotID = selectedHotspotID;
    viewModel.tool.canvasOffset = QSizeF(0, 0);
    syncResizeTargetsToCanvas(viewModel);
    edit.commit(L10n::string(QString::fromLatin1(historyKey)));
}

void cropCanvas(ImageEditorViewModel& viewModel, const QRectF& rect)
{
    const ImageEditorDocument& current = viewModel.document.get();
    const QSizeF oldSize = current.canvasSize;
    const std::optional<QRectF> cut = ImageEditorCropGeometry::normalizedCropRect(rect, oldSize);
    // The second test matters for a box that only touches the canvas or misses it: less than one
    // pixel is left to keep.
    if (!cut || cut->width() < 1 || cut->height() < 1) {
        reportInvalid(viewModel);
        return;
    }
    // The cut already lies on the canvas, so reaching the full size on both axes means nothing
    // would be removed. Full size on one axis only is still a valid crop.
    if (cut->width() >= oldSize.width() && cut->height() >= oldSize.height()) {
        reportInvalid(viewModel);
        return;
    }
    placeCanvas(viewModel, *cut, CanvasSelection::wholeCanvas, "imageEditor.history.crop",
                "imageEditor.status.cropInvalid");
}

} // namespace nilt
