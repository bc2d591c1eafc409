/*
 * Adds image files as layers at the end of the document's layer list, one undo step per import.
 * The files are prepared first, then frames are worked out, layers built and the edit opened, and
 * appendAtRoot inserts and selects them before the commit. Because preparation comes before the
 * edit, an unreadable file leaves no edit to take back. A prepared file is a variant of raster or
 * SVG; preparedSize and layerFor hide that difference from the batch path, while a single SVG goes
 * through importEditableSVG.
 */
#include "import/ImageEditorFileLayerImport.h"

#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/import/ImageEditorInsertedLayerSelection.h"
#include "editor/import/ImageEditorLayerFileImportPolicy.h"
#include "platform/L10n.h"
#include "selection/ImageEditorSelectionOperations.h"

#include <algorithm>
#include <vector>

namespace nilt {
namespace {

QPointF canvasCenter(const ImageEditorViewModel& viewModel)
{
    const QSizeF canvas = viewModel.document.get().canvasSize;
    // Each side counts as at least 1, so a canvas of zero size still has a centre, at (0.5, 0.5).
    return QPointF(std::max(canvas.width(), 1.0) / 2, std::max(canvas.height(), 1.0) / 2);
}

QRectF singleFrame(const ImageEditorViewModel& viewModel, QSizeF size, std::optional<QPointF> center)
{
    return center ? ImageEditorLayerFileImportPolicy::centeredFrame(size, *center)
                  : canvasCenteredFrame(viewModel, size);
}

QSizeF preparedSize(const ImageEditorPreparedLayerFileImport& prepared)
{
    if (const auto* raster = std::get_if<ImageEditorPreparedRasterImport>(&prepared))
        return raster->image.size;
    // What is not raster must be SVG here: std::get throws std::bad_variant_access for another
    // alternative, so a new kind of file needs its own branch both here and in layerFor.
    return std::get<ImageEditorPreparedSVGImport>(prepared).imported.size;
}

ImageEditorLayer rasterLayer(const ImageEditorPreparedRasterImport& raster, const QRectF& frame)
{
    ImageEditorLayer layer =
        ImageEditorLayer::make(L10n::format(QStringLiteral("imageEditor.layer.importedName"),
                                            ImageEditorLayerFileImportPolicy::displayName(raster.sourceName)),
                               raster.image.size);
    layer.image = raster.image;
    // The frame is set apart from the image size, so the layer can be placed at another size while
    // its pixels stay as read.
    layer.frame = frame;
    layer.opacity = 1;
    layer.blendMode = ImageEditorBlendMode::normal;
    return layer;
}

// `frame` is where the drawing goes; the shape keeps its place on it.
ImageEditorLayer svgLayer(const NiltEditableSVGImport& imported, const QString& sourceName, const QRectF& frame)
{
    const QRectF placed = imported.layerFrame();
    // A 200 by 100 drawing in a 400 by 200 frame at (50, 20) gives a scale of 2, so a shape at
    // (10, 5) of 100 by 50 lands at (70, 30) with 200 by 100. The tiny minimum prevents a division
    // by zero for a drawing without width or height.
    const double sx = frame.width() / std::max(imported.size.width(), 1e-9);
    const double sy = frame.height() / std::max(imported.size.height(), 1e-9);
    const QRectF layerFrame(frame.left() + placed.left() * sx, frame.top() + placed.top() * sy, placed.width() * sx,
                            placed.height() * sy);
    ImageEditorLayer layer = ImageEditorLayer::shape(ImageEditorLayerFileImportPolicy::displayName(sourceName),
                                                     imported.content, layerFrame);
    layer.opacity = imported.opacity;
    return layer;
}

ImageEditorLayer layerFor(const ImageEditorPreparedLayerFileImport& prepared, const QRectF& frame)
{
    if (const auto* raster = std::get_if<ImageEditorPreparedRasterImport>(&prepared))
        return rasterLayer(*raster, frame);
    const auto& svg = std::get<ImageEditorPreparedSVGImport>(prepared);
    return svgLayer(svg.imported, svg.sourceName, frame);
}

// File imports ignore the insertion context: the new layers go on top, at
// the root, whatever is selected.
std::vector<QUuid> appendAtRoot(ImageEditorViewModel& viewModel, ImageEditorEdit& edit,
                                std::vector<ImageEditorLayer> layers)
{
    std::vector<QUuid> ids;
    for (ImageEditorLayer& layer : layers) {
        // The new layers must stand alone: a group ID would place them in a group, and a clipping
        // flag would tie them to the layer beneath.
        layer.groupID.reset();
        layer.isClippingMask = false;
        // Noted before the layers are moved into the document, and in their order, so that the
        // last one can be made primary.
        ids.push_back(layer.id);
    }
    clearSelectionWithoutHistory(viewModel);
    ImageEditorDocument& document = edit.document();
    std::ranges::move(layers, std::back_inserter(document.layers));
    // The set does not keep the insertion order, so the primary layer is passed separately. back()
    // requires at least one layer.
    selectInsertedLayers(viewModel, document, std::set<QUuid>(ids.begin(), ids.end()), ids.back());
    return ids;
}

} // namespace

bool importFilesAsLayers(ImageEditorViewModel& viewModel, const QList<QUrl>& urls, std::optional<QPointF> center)
{
    const std::optional<QList<QUrl>> accepted = ImageEditorLayerFileImportPolicy::importableFileURLs(urls);
    if (!accepted) {
        setStatus(viewModel, "imageEditor.status.layerImportFailed");
        return false;
    }
    // A single file takes the other path for its own history entry and, without a centre, its own
    // canvas-centred frame.
    if (accepted->size() == 1)
        return importImageAsLayer(viewModel, accepted->front(), center);

    std::vector<ImageEditorPreparedLayerFileImport> prepared;
    prepared.reserve(accepted->size());
    for (const QUrl& url : *accepted) {
        std::optional<ImageEditorPreparedLayerFileImport> file = prepareLayerFileImport(viewModel, url);
        // One failed file drops the whole batch, including those already prepared. The edit is
        // opened only after this loop.
        if (!file)
            return false;
        prepared.push_back(std::move(*file));
    }
    std::vector<QSizeF> sizes;
    for (const ImageEditorPreparedLayerFileImport& file : prepared)
        sizes.push_back(preparedSize(file));
    const std::vector<QRectF> frames =
        ImageEditorLayerFileImportPolicy::batchFrames(sizes, center.value_or(canvasCenter(viewModel)));
    // Frames are matched to files by index below, so a layout of another length cannot be used.
    if (frames.size() != prepared.size()) {
        setStatus(viewModel, "imageEditor.status.layerImportFailed");
        return false;
    }
    std::vector<ImageEditorLayer> layers;
    for (std::size_t i = 0; i < prepared.size(); ++i)
        layers.push_back(layerFor(prepared[i], frames[i]));
    // Read before the vector is moved from, since the status text needs it afterwards.
    const std::size_t count = layers.size();
    ImageEditorEdit edit(viewModel);
    appendAtRoot(viewModel, edit, std::move(layers));
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.layerBatchImport")),
                L10n::format(QStringLiteral("imageEditor.status.layersImported"), QString::number(count)));
    return true;
}

bool importImageAsLayer(ImageEditorViewModel& viewModel, const QUrl& url, std::optional<QPointF> center)
{
    const std::optional<ImageEditorPreparedLayerFileImport> prepared = prepareLayerFileImport(viewModel, url);
    if (!prepared)
        return false;
    // importEditableSVG opens and commits an edit of its own, so none may be open at this point.
    if (const auto* svg = std::get_if<ImageEditorPreparedSVGImport>(&*prepared)) {
        importEditableSVG(viewModel, svg->imported, svg->sourceName, center);
        return true;
    }
    const auto& raster = std::get<ImageEditorPreparedRasterImport>(*prepared);
    std::vector<ImageEditorLayer> layers;
    layers.push_back(rasterLayer(raster, singleFrame(viewModel, raster.image.size, center)));
    ImageEditorEdit edit(viewModel);
    appendAtRoot(viewModel, edit, std::move(layers));
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.layerImport")),
                L10n::format(QStringLiteral("imageEditor.status.layerImported"),
                             ImageEditorLayerFileImportPolicy::displayName(raster.sourceName)));
    return true;
}

void importEditableSVG(ImageEditorViewModel& viewModel, const NiltEditableSVGImport& imported,
                       const QString& sourceName, std::optional<QPointF> center)
{
    std::vector<ImageEditorLayer> layers;
    // The frame is worked out from the size of the whole drawing, not of the shape; svgLayer then
    // puts the shape at its place within it.
    layers.push_back(svgLayer(imported, sourceName, singleFrame(viewModel, imported.size, center)));
    ImageEditorEdit edit(viewModel);
    appendAtRoot(viewModel, edit, std::move(layers));
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.editableSVGImport")),
                L10n::format(QStringLiteral("imageEditor.status.editableSVGImported"),
                             ImageEditorLayerFileImportPolicy::displayName(sourceName)));
}

} // namespace nilt
