/*
 * Moves outlines between path layers and masks in both directions. Making a mask checks
 * availability, picks a target layer, maps the path into that layer's image space, and then stores
 * it as a vector mask or renders it to a raster mask. Editing a vector mask goes the other way,
 * through canvas space into a new path layer. Whatever can fail is done before an ImageEditorEdit
 * is opened, so a refusal only sets a status.
 */
#include "layers/masks/ImageEditorPathMasks.h"

#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "layers/masks/ImageEditorLayerMaskCommands.h"
#include "platform/L10n.h"
#include "vector/ImageEditorPathAvailability.h"
#include "vector/ImageEditorPenPointGeometry.h"

#include <algorithm>
#include <cmath>

namespace nilt {
namespace {

// Splits the outline the way the shape content stores it: the first subpath goes to pathAnchors,
// with its bare points mirrored in pathPoints, and the rest go to pathSubpaths. Three subpaths
// thus give one set of anchors and two further subpaths. The list must not be empty, because
// front() and begin() + 1 are used unchecked; callers test for that first.
void setSubpaths(ImageEditorShapeContent& content, const std::vector<ImageEditorSubpath>& subpaths)
{
    content.pathAnchors = subpaths.front();
    content.pathPoints.clear();
    for (const auto& anchor : content.pathAnchors)
        content.pathPoints.push_back(anchor.point);
    content.pathSubpaths.assign(subpaths.begin() + 1, subpaths.end());
}

void setRoundInsideStroke(ImageEditorShapeContent& content)
{
    content.strokePosition = ImageEditorStrokePosition::inside;
    content.strokeCap = ImageEditorStrokeCap::round;
    content.strokeJoin = ImageEditorStrokeJoin::round;
}

// The white, stroke-less content a mask is made of, with the path's
// subpaths carried into the target's image space.
std::optional<ImageEditorShapeContent>
maskPathContent(const ImageEditorShapeContent& path, const ImageEditorLayer& pathLayer, const ImageEditorLayer& target)
{
    // Only a closed path of at least three anchors encloses an area; two anchors or an open path
    // give no mask.
    if (path.kind != ImageEditorShapeKind::path || !path.isPathClosed || path.resolvedPathAnchors().size() < 3)
        return std::nullopt;
    const auto subpaths = ImageEditorPenPointGeometry::layerMappedSubpaths(path.allSubpaths(), pathLayer, target);
    // setSubpaths relies on this test, as it takes the first subpath without looking.
    if (subpaths.empty() || subpaths.front().empty())
        return std::nullopt;
    ImageEditorShapeContent content = vectorMaskPathContent();
    setSubpaths(content, subpaths);
    // The operations and the starting state travel with the subpaths, so a compound path combines
    // in the mask as it did in the path layer.
    content.pathComponentOperations = path.pathComponentOperations;
    content.pathStartsWithAllPixels = path.pathStartsWithAllPixels;
    content.isPathClosed = true;
    return content;
}

// Resets the path selection to the first subpath. Without an anchor no point is selected, which
// suits a path layer that has just been removed; 0 selects the first point of a new one.
void clearPathSelection(ImageEditorViewModel& viewModel, std::optional<qint64> anchor)
{
    viewModel.readouts.selectedPathSubpathIndex = 0;
    viewModel.readouts.selectedPathAnchorIndex = anchor;
    viewModel.readouts.selectedPathControlRole = ImageEditorPathControlRole::anchor;
}

// What a mask made from the single selected path layer is made of: the path
// layer, the layer `targetIndex` picks for it, and the path carried into
// that layer's image space.
struct PathMaskSource {
    qsizetype pathIndex = 0;
    qsizetype targetIndex = 0;
    ImageEditorShapeContent content;
};
// Call this only after the matching availability check has passed: both the single path layer's
// index and its shape content are dereferenced unchecked. The function pointer is the one
// difference between the two mask kinds, as each picks its target layer by its own rule.
std::optional<PathMaskSource> pathMaskSource(const ImageEditorViewModel& viewModel,
                                             std::optional<qsizetype> (*targetIndex)(const ImageEditorDocument&,
                                                                                     qsizetype pathIndex))
{
    const qsizetype pathIndex = *singlePathLayerIndex(viewModel);
    const ImageEditorDocument& current = viewModel.document.get();
    const std::optional<qsizetype> target = targetIndex(current, pathIndex);
    if (!target)
        return std::nullopt;
    const ImageEditorLayer& pathLayer = current.layers[std::size_t(pathIndex)];
    auto content = maskPathContent(*pathLayer.shapeContent(), pathLayer, current.layers[std::size_t(*target)]);
    if (!content)
        return std::nullopt;
    return PathMaskSource{pathIndex, *target, std::move(*content)};
}

} // namespace

void makeVectorMaskFromPath(ImageEditorViewModel& viewModel)
{
    const char* failure = "imageEditor.status.pathVectorMaskFailed";
    const auto source =
        canMakeVectorMaskFromPath(viewModel) ? pathMaskSource(viewModel, vectorMaskFromPathTargetIndex) : std::nullopt;
    if (!source)
        return setStatus(viewModel, failure);
    const qsizetype pathIndex = source->pathIndex;
    const ImageEditorDocument& current = viewModel.document.get();
    const ImageEditorLayer& target = current.layers[std::size_t(source->targetIndex)];
    // The mask and the inversion are copied out of the current document here, ahead of the edit
    // that removes the path layer they come from.
    const ImageEditorShapeContent mask = source->content.sanitized(layerContentSize(viewModel, target));
    // The path layer's flag holds the inversion that vectorMaskPathLayer put there, so editing a
    // mask's path and making the mask again keeps it inverted.
    const bool inverted = current.layers[std::size_t(pathIndex)].isVectorMaskInverted;

    ImageEditorEdit edit(viewModel);
    ImageEditorDocument& document = edit.document();
    ImageEditorLayer& masked = document.layers.edit(std::size_t(source->targetIndex));
    masked.vectorMask = mask;
    masked.isVectorMaskEnabled = true;
    masked.isVectorMaskInverted = inverted;
    // The id is taken before the erase because removing the path layer shifts what follows it:
    // with the path at 2, a target at 5 ends up at 4. From here on the target is named by id only.
    const QUuid targetID = masked.id;
    document.layers.erase(document.layers.begin() + pathIndex);
    document.selectedLayerID = targetID;
    document.selectedLayerIDs = {targetID};
    clearPathSelection(viewModel, std::nullopt);
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.pathVectorMask")),
                L10n::string(QStringLiteral("imageEditor.status.pathVectorMask")));
}

void makeLayerMaskFromPath(ImageEditorViewModel& viewModel)
{
    const char* failure = "imageEditor.status.pathLayerMaskFailed";
    const auto source =
        canMakeLayerMaskFromPath(viewModel) ? pathMaskSource(viewModel, layerMaskFromPathTargetIndex) : std::nullopt;
    const ImageEditorDocument& current = viewModel.document.get();
    // The false asks for an uninverted rendering, so the path layer's own inversion flag plays no
    // part in a raster mask.
    const auto image = source ? source->content.vectorMaskImage(
                           false, layerContentSize(viewModel, current.layers[std::size_t(source->targetIndex)]))
                              : std::nullopt;
    if (!image)
        return setStatus(viewModel, failure);

    ImageEditorEdit edit(viewModel);
    ImageEditorDocument& document = edit.document();
    ImageEditorLayer& masked = document.layers.edit(std::size_t(source->targetIndex));
    // The new mask starts at full density with no feather, so settings left from an earlier mask
    // cannot alter the rendered outline.
    masked.setMask(*image);
    masked.isMaskEnabled = true;
    masked.isMaskLinked = true;
    masked.maskDensity = 1;
    masked.maskFeather = 0;
    // Painting goes back to the layer's pixels. The selected layer is not touched, as the path
    // layer stays in the document.
    viewModel.readouts.isEditingLayerMask = false;
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.pathLayerMask")),
                L10n::string(QStringLiteral("imageEditor.status.pathLayerMask")));
}

// The reverse of maskPathContent: the outline leaves the layer's image space for canvas space and
// is then fitted into a shape frame of its own. The document is only read; inserting the result is
// up to the caller.
std::optional<ImageEditorLayer> vectorMaskPathLayer(const ImageEditorViewModel& viewModel,
                                                    const ImageEditorShapeContent& mask, const ImageEditorLayer& layer)
{
    if (mask.kind != ImageEditorShapeKind::path || !mask.isPathClosed || mask.resolvedPathAnchors().size() <= 2)
        return std::nullopt;
    // Sanitized against the same content size that is used when the mask is made or rendered, so
    // the outline being edited is the one that masks.
    const ImageEditorShapeContent sane = mask.sanitized(layerContentSize(viewModel, layer));
    std::vector<ImageEditorSubpath> subpaths;
    for (const auto& subpath : sane.allSubpaths())
        subpaths.push_back(ImageEditorPenPointGeometry::canvasAnchors(subpath, layer));
    if (subpaths.empty() || subpaths.front().empty())
        return std::nullopt;

    // The width is raised to the minimum before the fit, so the frame is computed for a stroke
    // that is at least that wide.
    const double width = std::max(ImageEditorShapeContent::minimumStrokeWidth, sane.strokeWidth);
    // The fit is given the subpaths in canvas coordinates, and setSubpaths below reads the same
    // vector afterwards; keep that order.
    const QRectF frame =
        ImageEditorPenPointGeometry::fitSubpathsIntoShapeFrame(subpaths, width, viewModel.document.get().canvasSize);

    ImageEditorShapeContent content;
    content.kind = ImageEditorShapeKind::path;
    const RGBAColor color = viewModel.colors.foregroundColor.get();
    content.fillColor = color;
    // A faint fill under an opaque stroke keeps the picture visible while the outline is edited.
    content.fillOpacity = 0.18;
    content.strokeColor = color;
    content.strokeWidth =
        std::clamp(width, ImageEditorShapeContent::minimumStrokeWidth, ImageEditorShapeContent::maximumStrokeWidth);
    content.strokeOpacity = 1;
    setRoundInsideStroke(content);
    setSubpaths(content, subpaths);
    content.pathComponentOperations = sane.pathComponentOperations;
    content.pathStartsWithAllPixels = sane.pathStartsWithAllPixels;
    content.isPathClosed = true;

    ImageEditorLayer pathLayer =
        ImageEditorLayer::shape(L10n::string(QStringLiteral("imageEditor.layer.vectorMaskPathName")), content, frame);
    pathLayer.opacity = 1;
    // Sharing the group keeps the path layer in the same group as the layer it is inserted above.
    pathLayer.groupID = layer.groupID;
    pathLayer.isVectorMaskInverted = layer.isVectorMaskInverted;
    return pathLayer;
}

void editVectorMaskPath(ImageEditorViewModel& viewModel)
{
    const char* failure = "imageEditor.status.vectorMaskEditFailed";
    if (!canEditVectorMaskPath(viewModel))
        return setStatus(viewModel, failure);
    const ImageEditorDocument& current = viewModel.document.get();
    const qsizetype maskedIndex = *current.selectedLayerIndex();
    const ImageEditorLayer& masked = current.layers[std::size_t(maskedIndex)];
    // Built while the mask is still on its layer, since the edit below clears it.
    auto pathLayer = vectorMaskPathLayer(viewModel, *masked.vectorMask, masked);
    if (!pathLayer)
        return setStatus(viewModel, failure);
    // Read now because the path layer is moved into the document further down.
    const QUuid id = pathLayer->id;

    ImageEditorEdit edit(viewModel);
    ImageEditorDocument& document = edit.document();
    ImageEditorLayer& layer = document.layers.edit(std::size_t(maskedIndex));
    // The outline now lives in the path layer. The flags go back to their defaults, and the
    // inversion is not lost, since the path layer carries it.
    layer.vectorMask.reset();
    layer.isVectorMaskEnabled = true;
    layer.isVectorMaskInverted = false;
    const qsizetype count = qsizetype(document.layers.size());
    // One above the masked layer. In a stack of 4 with the masked layer at 3, the position is
    // min(4, 4) = 4, which is the end and still valid for an insert.
    document.layers.insert(document.layers.begin() + std::min(count, maskedIndex + 1), std::move(*pathLayer));
    document.selectedLayerID = id;
    document.selectedLayerIDs = {id};
    clearPathSelection(viewModel, qint64(0));
    viewModel.readouts.isEditingLayerMask = false;
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.vectorMaskEditPath")),
                L10n::string(QStringLiteral("imageEditor.status.vectorMaskEditPath")));
}

} // namespace nilt
