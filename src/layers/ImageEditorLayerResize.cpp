/*
 * Carries a resize drag from press to release, with its state in viewModel.liveEdit.
 * beginLayerResize records the start box, frames and layers; updateLayerResize turns the pointer
 * into a box, snaps it and passes it to applyTextBoxResize or applyLayerResize; releaseLayerResize
 * ends the drag, at once or after group masks have been mapped. Steps are worked out from the
 * recorded start, so they do not add up errors. A non-empty resizingLayerIDs marks a drag in
 * progress, and updates without one do nothing.
 */
#include "layers/ImageEditorLayerResize.h"

#include "document/layers/ImageEditorLayerLookup.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorGroupMaskLanding.h"
#include "editor/layers/ImageEditorGroupMaskMapping.h"
#include "editor/layers/ImageEditorLayerFrameMapping.h"
#include "editor/layers/ImageEditorLayerTransformGestures.h"
#include "editor/layers/ImageEditorRotatedLayerCopy.h"
#include "editor/layers/ImageEditorSelectedComponentBounds.h"
#include "editor/layers/ImageEditorTransformTargets.h"
#include "editor/work/ImageEditorReleasedWorkLanding.h"
#include "layers/ImageEditorLayerScaling.h"
#include "platform/L10n.h"
#include "platform/RectMath.h"
#include "pointer/ImageEditorLayerSnapping.h"
#include "render/ImageEditorDocumentCompositor.h"
#include "vector/ImageEditorTextBoxGeometry.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

namespace nilt {
namespace {

using Handle = ImageEditorLayerResizeHandle;
// Shared by the clamps below. The half side of 2 used when resizing from the centre is half of it,
// so the two must change together.
constexpr double m = ImageEditorLayerResizeGeometry::minimumSide;

// A corner handle passes one x test and one y test, an edge handle only one test in all, so each
// axis can be clamped on its own.
bool movesMinX(Handle h) { return h == Handle::topLeft || h == Handle::left || h == Handle::bottomLeft; }
bool movesMaxX(Handle h) { return h == Handle::topRight || h == Handle::right || h == Handle::bottomRight; }
// With y growing upwards a top handle moves the larger y, which QRectF calls bottom(); its top()
// is the smaller y.
bool movesMaxY(Handle h) { return h == Handle::topLeft || h == Handle::top || h == Handle::topRight; }
bool movesMinY(Handle h) { return h == Handle::bottomLeft || h == Handle::bottom || h == Handle::bottomRight; }

} // namespace

// Works in two stages: the edges the handle moves follow the pointer, each axis by itself, and
// then, for a kept aspect ratio, width and height are derived again and the box is placed against
// the edge or corner that must stay still.
QRectF ImageEditorLayerResizeGeometry::resizedRect(const QRectF& frame, Handle handle, QPointF p,
                                                   bool preservesAspectRatio, bool fromCenter)
{
    const QRectF r = RectMath::standardized(frame);
    double minX = r.left(), maxX = r.right(), minY = r.top(), maxY = r.bottom();
    const double midX = r.center().x(), midY = r.center().y();
    if (!fromCenter) {
        // A moved edge stops 4 short of the opposite one, so dragging past it never flips the box:
        // for x from 0 to 100, the right handle at -30 gives a right edge of 4.
        if (movesMaxX(handle))
            maxX = p.x() <= r.left() + m ? r.left() + m : p.x();
        if (movesMinX(handle))
            minX = std::min(p.x(), r.right() - m);
        if (movesMaxY(handle))
            maxY = p.y() <= r.top() + m ? r.top() + m : p.y();
        if (movesMinY(handle))
            minY = std::min(p.y(), r.bottom() - m);
    } else {
        if (changesWidth(handle)) {
            // The pointer's distance from the centre is half the new side: for x from 0 to 100,
            // the right handle at 80 gives a half of 30 and a box from 20 to 80.
            const double half = std::max(movesMaxX(handle) ? p.x() - midX : midX - p.x(), 2.0);
            minX = midX - half;
            maxX = midX + half;
        }
        if (changesHeight(handle)) {
            const double half = std::max(movesMaxY(handle) ? p.y() - midY : midY - p.y(), 2.0);
            minY = midY - half;
            maxY = midY + half;
        }
    }
    // Also covers an axis the handle does not move: a start frame 100 by 1 dragged by its right
    // edge comes out 4 high.
    const double w1 = std::max(maxX - minX, m);
    const double h1 = std::max(maxY - minY, m);
    if (!preservesAspectRatio)
        return QRectF(minX, minY, w1, h1);

    const double w0 = r.width(), h0 = r.height();
    // Both sides are raised to 4 before the division, so a flat frame has a usable ratio: 100 by 0
    // counts as 100 by 4, which is 25. The divisor's floor matters only for a frame over ten
    // thousand times as tall as it is wide.
    const double aspect = std::max(w0, m) / std::max(h0, m);
    const double divisor = aspect <= 0.0001 ? 0.0001 : aspect;
    double w = 0, h = 0;
    if (changesWidth(handle) && changesHeight(handle)) {
        // The axis that asks for the larger scale wins. A 100 by 50 frame pulled to 150 by 60 has
        // scales 1.5 and 1.2, so it becomes 150 by 75. The first two ratios stop the shrinking
        // while the shorter side is still 4: the same frame goes no lower than 8 by 4.
        const double s =
            std::max({m / std::max(w0, m), m / std::max(h0, m), w1 / std::max(w0, m), h1 / std::max(h0, m)});
        w = std::max(s * w0, m);
        h = std::max(w / divisor, m);
    } else if (changesWidth(handle)) {
        // An edge handle sets its own side and the other follows from the ratio.
        w = w1;
        h = std::max(w1 / divisor, m);
    } else {
        h = h1;
        w = std::max(aspect * h1, m);
    }
    if (fromCenter)
        return QRectF(midX - w / 2, midY - h / 2, w, h);
    double x = 0, y = 0;
    // A corner handle keeps the opposite corner in place; an edge handle keeps the opposite edge
    // and spreads the other axis evenly about the middle. With topLeft, a box from 0,0 to 100,50
    // resized to 150 by 75 gets x = 100 - 150 = -50 and y = 0, so the right edge and the smaller y
    // stay put.
    switch (handle) {
    case Handle::topLeft:
        x = r.right() - w;
        y = r.top();
        break;
    case Handle::top:
        x = midX - w / 2;
        y = r.top();
        break;
    case Handle::topRight:
        x = r.left();
        y = r.top();
        break;
    case Handle::left:
        x = r.right() - w;
        y = midY - h / 2;
        break;
    case Handle::right:
        x = r.left();
        y = midY - h / 2;
        break;
    case Handle::bottomLeft:
        x = r.right() - w;
        y = r.bottom() - h;
        break;
    case Handle::bottom:
        x = midX - w / 2;
        y = r.bottom() - h;
        break;
    case Handle::bottomRight:
        x = r.left();
        y = r.bottom() - h;
        break;
    }
    return QRectF(x, y, w, h);
}

// Applied twice it gives back the same handle; left and right lie in neither row and are returned
// unchanged.
ImageEditorLayerResizeHandle verticallyMirrored(ImageEditorLayerResizeHandle handle)
{
    switch (handle) {
    case Handle::topLeft:
        return Handle::bottomLeft;
    case Handle::top:
        return Handle::bottom;
    case Handle::topRight:
        return Handle::bottomRight;
    case Handle::bottomLeft:
        return Handle::topLeft;
    case Handle::bottom:
        return Handle::top;
    case Handle::bottomRight:
        return Handle::topRight;
    case Handle::left:
    case Handle::right:
        break;
    }
    return handle;
}

// All refusals come before the live state is filled, so a refused begin leaves no half-started
// drag for updateLayerResize to pick up.
void beginLayerResize(ImageEditorViewModel& viewModel)
{
    // A drag pressed as the last one's masks are being mapped starts from
    // them.
    finishLayerTurnBeingMade(viewModel);
    ImageEditorLiveEditState& live = viewModel.liveEdit;
    const std::vector<qsizetype> targets =
        movableTransformTargetIndices(viewModel, viewModel.document.get().selectedLayerIDs);
    std::optional<QRectF> start = selectedLayersBounds(viewModel);
    if (!start && !targets.empty())
        start = transformBounds(viewModel, targets);
    // A drag already in progress is refused here too, with the same status, so its recorded start
    // is not overwritten.
    if (!live.resizingLayerIDs.empty() || !canTransformSelectedLayers(viewModel) || targets.empty() || !start) {
        setStatus(viewModel, "imageEditor.status.layerLocked");
        return;
    }
    const std::set<QUuid> ids = layerIDsToTranslate(viewModel, targets);
    if (!viewModel.beginTransformUndoTransaction(layerResizeGesture))
        return;
    // The canvas draws a group scaled whole from its picture as the drag
    // began, its linked masks in it: they are mapped once, at the release,
    // rather than redrawn over the canvas at every step.
    setGroupMasksMappedAtRelease(viewModel, transformsApartFromItsBackdrop(viewModel.document.get(), ids, false));
    const ImageEditorDocumentLayers& layers = viewModel.document.get().layers;
    for (const std::size_t i : layers.indicesOf(ids)) {
        // Frames are standardized to positive sides, as is the start box below, so that both can
        // be mapped onto the new box in the same terms.
        live.resizingOriginalFrames.emplace(layers[i].id, RectMath::standardized(layers[i].frame));
        live.resizingLayerIDs.insert(layers[i].id);
    }
    // Kept whole, not just the frames, because later steps read the original masks from it.
    live.resizingStartLayers = viewModel.document.get().layers;
    live.resizingOriginalParagraphTextContents.clear();
    // A single paragraph text layer keeps its type size: the drag reshapes
    // its box instead of scaling it.
    if (live.resizingOriginalFrames.size() == 1) {
        // The test above counts the recorded frames, not the targets. Text with a boxWidth of 0 is
        // left out here and so is scaled like other layers.
        const ImageEditorLayer& first = viewModel.document.get().layers[std::size_t(targets.front())];
        if (const std::optional<ImageEditorTextContent> text = first.textContent(); text && text->boxWidth > 0)
            live.resizingOriginalParagraphTextContents.emplace(first.id, *text);
    }
    live.resizingOriginalTransformFrame = RectMath::standardized(*start);
    live.activeAlignmentGuides = {};
    live.activeSpacingGuides = {};
}

void updateLayerResize(ImageEditorViewModel& viewModel, ImageEditorLayerResizeHandle handle, QPointF point,
                       bool preservesAspectRatio, bool fromCenter)
{
    ImageEditorLiveEditState& live = viewModel.liveEdit;
    if (live.resizingLayerIDs.empty() || !live.resizingOriginalTransformFrame)
        return;
    const QRectF start = *live.resizingOriginalTransformFrame;
    const bool isTextBox = live.resizingOriginalParagraphTextContents.size() == 1;
    // A text box ignores the aspect request, since its width and height are free to change
    // separately; it therefore still snaps.
    const bool keepsAspect = preservesAspectRatio && !isTextBox;
    const QRectF proposed = ImageEditorLayerResizeGeometry::resizedRect(start, handle, point, keepsAspect, fromCenter);
    // Snapping would break the kept aspect ratio, so Shift drags go unsnapped.
    const QRectF rect = snapResizeFrame(viewModel, handle, keepsAspect, fromCenter, proposed);
    // A pointer or snap result that is not finite ends the step here, before any layer is touched.
    if (!RectMath::isFinite(rect))
        return;
    if (isTextBox) {
        if (applyTextBoxResize(viewModel, ImageEditorTextBoxGeometry::resizedFrame(handle, fromCenter, rect, start))) {
            // Reached only when the step wrote the document; a refused or unchanged step leaves
            // the status text alone.
            keepSnapTargetsAcrossDragWrite(viewModel);
            setStatus(viewModel, "imageEditor.status.textBoxResized");
        }
        return;
    }
    if (applyLayerResize(viewModel, rect, start)) {
        keepSnapTargetsAcrossDragWrite(viewModel);
        setStatus(viewModel, "imageEditor.status.layerResized");
    }
}

namespace {

// The layers of the undo step the drag opened, as it found them.
ImageEditorDocumentLayers resizeStartLayers(const ImageEditorViewModel& viewModel)
{
    // The copy taken by beginLayerResize comes first. Without it the layers are rebuilt from the
    // newest undo step, which is the drag's own only while nothing has been pushed after it. With
    // no undo step either, the empty list is returned.
    if (!viewModel.liveEdit.resizingStartLayers.empty() || viewModel.undoStack.empty())
        return viewModel.liveEdit.resizingStartLayers;
    return viewModel.undoStack.back().document(viewModel.document.get()).layers;
}

} // namespace

// Maps the frames, builds the finished layers aside and writes them in one go, so a step that
// fails partway changes nothing.
bool applyLayerResize(ImageEditorViewModel& viewModel, const QRectF& rect, const QRectF& start)
{
    const std::map<QUuid, QRectF> frames =
        scaledLayerFrames(viewModel, viewModel.liveEdit.resizingOriginalFrames, start, rect);
    // Masks are carried from the layers as the drag found them (the undo
    // step it opened), never from the previous step.
    const ImageEditorDocumentLayers sourceLayers = resizeStartLayers(viewModel);
    const bool atRelease = areGroupMasksMappedAtRelease(viewModel);
    std::vector<ImageEditorGroupMaskMapping> mappings;
    // Passing the list makes layersWithFrames set group masks aside instead of mapping them; a
    // null pointer has them mapped in this step.
    const std::optional<std::map<QUuid, ImageEditorLayer>> resized =
        layersWithFrames(viewModel, frames, sourceLayers, start, rect, atRelease ? &mappings : nullptr);
    if (!resized)
        return false;
    if (atRelease)
        leaveGroupMasksToRelease(viewModel, std::move(mappings));
    replaceLayers(viewModel, *resized);
    // With no frame to change the result is false, so the caller sets no status.
    return !frames.empty();
}

void releaseLayerResize(ImageEditorViewModel& viewModel)
{
    ImageEditorLiveEditState& live = viewModel.liveEdit;
    // With no drag, or with masks already being mapped, there is no new mapping to start, and
    // finishLayerResize takes over.
    if (live.resizingLayerIDs.empty() || areGroupMasksBeingMapped(viewModel)) {
        finishLayerResize(viewModel);
        return;
    }
    std::vector<ImageEditorGroupMaskMapping> mappings = takeGroupMasksLeftToRelease(viewModel);
    if (mappings.empty()) {
        finishLayerResize(viewModel);
        return;
    }
    // The work owns its mappings by move and captures nothing of the view model; only the landing
    // function below is given the model to write to.
    landMappedGroupsLater(
        viewModel, true, [mappings = std::move(mappings)] { return groupsWithMasksMapped(mappings); },
        [](ImageEditorViewModel& model, ImageEditorMappedGroups groups) {
            // The drag may have ended before the masks land; their result then belongs to nothing
            // and is dropped.
            if (model.liveEdit.resizingLayerIDs.empty())
                return;
            if (!groups) {
                setStatus(model, "imageEditor.status.layerTransformOutOfMemory");
                (void)cancelLayerResizeOrRotate(model);
                return;
            }
            // The masks are written before the drag is finished, while its undo transaction is
            // still open, so they become part of the same step.
            replaceLayers(model, *groups);
            finishLayerResize(model);
        });
}

// Rebuilds the layer from the text content saved at the start, with a new box, frame, clear image
// and, if its size differs, mask. The document is replaced only once all of these exist.
bool applyTextBoxResize(ImageEditorViewModel& viewModel, const QRectF& rect)
{
    const std::map<QUuid, ImageEditorTextContent>& originals = viewModel.liveEdit.resizingOriginalParagraphTextContents;
    if (originals.size() != 1)
        return false;
    const auto& [id, startContent] = *originals.begin();
    const ImageEditorDocument& document = viewModel.document.get();
    const std::optional<qsizetype> index = layerIndex(document.layers, id);
    if (!index)
        return false;
    const ImageEditorLayer* layer = &document.layers[std::size_t(*index)];
    const QRectF current = RectMath::standardized(layer->frame);
    // Compared with the layer's present frame, not the drag's start, and on all four values,
    // because a box can move without changing size. A width going from 200 to 200.05 with the rest
    // equal is skipped.
    if (std::abs(rect.width() - current.width()) < 0.1 && std::abs(rect.height() - current.height()) < 0.1
        && std::abs(rect.left() - current.left()) < 0.1 && std::abs(rect.top() - current.top()) < 0.1)
        return false;
    // Checked before the mask and image are made, so an unusable size allocates nothing.
    if (!isValidLayerPixelSize(rect.width(), rect.height()))
        return false;
    ImageEditorTextContent content = startContent;
    // The box is the upright text's: a turned layer's sides are swapped.
    const QSizeF box = content.uprightSize(ImageEditorTextBoxGeometry::boxSize(rect));
    content.boxWidth = box.width();
    content.boxHeight = box.height();
    ImageEditorLayer copy = *layer;
    // The mask is redrawn from the drag's start every step: resampling the
    // previous step's mask would blur it a little more at each move.
    if (layer->mask && layer->mask->size != rect.size()) {
        // Held here, not in the lookup's scope: the mask below is read from it.
        const ImageEditorDocumentLayers startLayers = resizeStartLayers(viewModel);
        const ImageEditorLayer* startLayer = nullptr;
        const auto found = std::ranges::find_if(startLayers, [&](const ImageEditorLayer& l) { return l.id == id; });
        if (found != startLayers.end() && found->mask)
            startLayer = &*found;
        // The layer's present mask serves only when the start layers hold none for this id.
        const PlatformImage& source = startLayer ? *startLayer->mask : *layer->mask;
        // Back at the original size, the mask is taken as it is, without resampling.
        std::optional<PlatformImage> mask =
            source.size == rect.size() ? std::optional(source) : resizedImage(source, rect.size());
        if (!mask)
            return false;
        copy.setMask(std::move(mask));
    }
    // The image gets the size of the new frame, so that image, frame and mask agree.
    copy.image = ImageEditorViewModel::makeClearImage(rect.size());
    copy.frame = rect;
    copy.kind = ImageEditorLayerKind(ImageEditorLayerKind::Text{content});
    ImageEditorDocument changed = document;
    changed.layers.assign(std::size_t(*index), std::move(copy));
    viewModel.document = std::move(changed);
    // The text tool holds its own box size, which must follow the layer's.
    viewModel.textTool.textBoxWidth = content.boxWidth;
    viewModel.textTool.textBoxHeight = content.boxHeight;
    return true;
}

} // namespace nilt
