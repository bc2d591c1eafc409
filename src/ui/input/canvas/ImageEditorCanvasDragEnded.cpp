/*
 * Finishes a canvas drag by committing what the changed handler recorded in the view state.
 * handleCanvasDragEnded takes one way out, tried in order: pan, crop handle, selection box, canvas
 * selection, and last the tool's own commit. A latched gesture thus wins over the tool. commitTool
 * still reads the drag's points and latches, so resetAfterCommit may run only after it; endPan and
 * endCropHandleDrag clear their own fields because they bypass that reset.
 */
#include "document/ImageEditorSelectionMode.h"
#include "editor/ImageEditorColorSampleTarget.h"
#include "editor/ImageEditorViewModel.h"
#include "canvas/crop/ImageEditorCanvasCrop.h"
#include "canvas/crop/ImageEditorCropDoubleClickCommitPolicy.h"
#include "input/ImageEditorCanvasGestureResets.h"
#include "input/ImageEditorCanvasDragValue.h"
#include "input/ImageEditorCanvasGestureState.h"
#include "paint/ImageEditorCloneSourceSlots.h"
#include "paint/ImageEditorCloneStampCommit.h"
#include "paint/ImageEditorHealingCommit.h"
#include "paint/ImageEditorPaintBucket.h"
#include "paint/ImageEditorRedEyeTool.h"
#include "paint/ImageEditorRetouchStrokeCommits.h"
#include "panels/ImageEditorColorSampling.h"
#include "canvas/ImageEditorZoomOperations.h"
#include "selection/ImageEditorMagicWandSelection.h"
#include "selection/ImageEditorPatchTool.h"
#include "selection/ImageEditorMarqueeSelection.h"
#include "ui/input/ImageEditorCanvasTextEditor.h"
#include "ui/input/canvas/ImageEditorCanvasDragTools.h"
#include "ui/workspace/ImageEditorView.h"
#include "vector/ImageEditorShapeLayers.h"
#include "vector/ImageEditorTextBoxGeometry.h"
#include "workspace/state/ImageEditorViewState.h"

#include <algorithm>
#include <cmath>

namespace nilt {
namespace {

using Tool = ImageEditorTool;

// Applies the part of the pan that came with the release, then sets the total back to zero. Left
// at 40, it would make a next drag of 5 pan by -35.
void endPan(ImageEditorView& view, const ImageEditorCanvasDragSample& sample)
{
    panCanvasByDragTranslation(view, sample.translation());
    view.updateState([](ImageEditorViewState& state) {
        state.isCanvasPanGestureActive = false;
        state.lastPanTranslation = QSizeF(0, 0);
        // A pan never reaches resetAfterCommit, so eyedropper latches left from before it are
        // cleared here.
        state.isTemporaryEyedropperGestureActive = false;
        state.eyedropperGestureTarget.reset();
        state.eyedropperSamplingRing.reset();
    });
}

// Ends a handle drag and crops the canvas only if the policy accepts the release. Otherwise the
// rect stays pending and can be adjusted by another handle drag.
void endCropHandleDrag(ImageEditorView& view, const ImageEditorCanvasDragSample& sample)
{
    // Has to be asked before the handle is reset below, since the policy takes the handle as
    // input.
    const bool commits = ImageEditorCropDoubleClickCommitPolicy::shouldCommit(
        view.state().activeCropHandle, sample.value.clickCount, sample.liveFlags, sample.translation());
    // A copy, so the rect handed to cropCanvas doesn't depend on later changes of the state.
    const std::optional<QRectF> pending = view.state().pendingCropRect;
    view.updateState([](ImageEditorViewState& state) {
        state.activeCropHandle.reset();
        state.cropInteractionStartPoint.reset();
        state.cropInteractionOriginalRect.reset();
    });
    if (commits && pending) {
        cropCanvas(view.viewModel(), *pending);
        view.updateState([](ImageEditorViewState& state) { state.pendingCropRect.reset(); });
    }
    view.updateState([](ImageEditorViewState& state) {
        state.dragStart.reset();
        state.dragEnd.reset();
        state.lastMoveTranslation = QSizeF(0, 0);
        state.objectMoveAxisLock.reset();
    });
}

// Lasso, magic wand and quick selection pass the flags of the release sample here, together with
// the mode from the selection settings.
ImageEditorSelectionMode selectionMode(const ImageEditorView& view, Qt::KeyboardModifiers flags)
{
    return selectionModeFromModifierFlags(flags, view.viewModel().selectionSettings.selectionMode.get());
}

// If dragResult yields a box, a text box is opened with it. If not, the release counts as a click
// and starts point text, or does nothing off the canvas.
void commitText(ImageEditorView& view, const ImageEditorCanvasDragSample& sample)
{
    const ImageEditorViewState& state = view.state();
    if (const std::optional<QRectF> box =
            ImageEditorTextBoxGeometry::dragResult(state.dragStart, state.dragEnd, sample.translation())) {
        beginCanvasTextBox(view, *box);
        return;
    }
    if (sample.point)
        beginCanvasPointText(view, *sample.point, sample.viewSize);
}

void commitColorSampler(ImageEditorView& view, const ImageEditorCanvasDragSample& sample)
{
    ImageEditorViewModel& viewModel = view.viewModel();
    const ImageEditorViewState& state = view.state();
    if (state.isColorSamplerRemovalGestureActive) {
        // Released away from the marker, the removal is called off.
        const std::optional<QUuid> under = colorSamplerUnderPointer(view, sample.value.location, sample.viewSize);
        // The first test is needed because two empty ids compare equal: with no marker at the
        // press and none at the release, the dereference below would have nothing to read.
        if (state.pendingColorSamplerRemovalID && under == state.pendingColorSamplerRemovalID)
            removeColorSampler(viewModel, *state.pendingColorSamplerRemovalID);
    } else if (!state.colorSamplerDrag) {
        // Neither latch is set after a plain press on bare canvas, so a new sampler is pinned
        // where the pointer was released.
        if (sample.point)
            pinColorSampler(viewModel, *sample.point);
    } else {
        dropColorSampler(viewModel, state.colorSamplerDrag->id, state.colorSamplerDrag->previewPoint);
    }
}

// The samples a retouch drag collected, ending at the release point; a
// plain click is a stroke of that one point.
std::vector<ImageEditorBrushStrokeSample> retouchStrokeSamples(const ImageEditorView& view,
                                                               const ImageEditorCanvasDragSample& sample)
{
    std::vector<ImageEditorBrushStrokeSample> samples = view.state().brushStrokeSamples;
    // A release at the last recorded place adds no duplicate: samples at (3,4) and (8,9) released
    // at (8,9) stay two, while a release at (12,9) makes three. Pressure and tilt are reset before
    // commitTool runs, so the added point carries neither.
    if (sample.point && (samples.empty() || samples.back().point != *sample.point))
        samples.push_back({*sample.point, view.state().activeBrushPressure, view.state().activeBrushTilt});
    return samples;
}

// NOTE: gradients and patches keep what they recorded without committing
// it until their view-model commits exist; the common reset below then
// drops it.
void commitTool(ImageEditorView& view, const ImageEditorCanvasDragSample& sample)
{
    ImageEditorViewModel& viewModel = view.viewModel();
    const ImageEditorViewState& state = view.state();
    // Tools without a case end in default, and whatever they recorded is left to the reset that
    // follows.
    switch (sample.tool) {
    case Tool::marquee:
        view.finishMarqueeDrag(sample.liveFlags, sample.clampedPoint);
        return;
    case Tool::lasso: {
        std::vector<QPointF> points = state.dragPoints;
        // An empty list stays empty, so a press and release outside the canvas doesn't become a
        // one-point lasso.
        if (!points.empty())
            points.push_back(sample.clampedPoint);
        applyLassoSelection(viewModel, std::move(points), selectionMode(view, sample.liveFlags));
        return;
    }
    case Tool::magicWand:
        // Where the press began: a click that drifts still samples what was
        // clicked, and a press off the canvas reports so.
        magicWandSelect(viewModel, sample.startPoint.value_or(sample.unclampedPoint), std::nullopt, std::nullopt,
                        std::nullopt, selectionMode(view, sample.liveFlags));
        return;
    case Tool::quickSelection: {
        std::vector<QPointF> points = state.dragPoints;
        // Unlike the lasso, a release off the canvas adds no point.
        if (sample.point)
            points.push_back(*sample.point);
        quickSelect(viewModel, points, std::nullopt, selectionMode(view, sample.liveFlags));
        return;
    }
    case Tool::crop:
        if (sample.point && state.dragStart) {
            const QPointF a = *state.dragStart;
            const QPointF b = *sample.point;
            // The corners are put in order, so any drag direction works: from (50,40) to (20,10)
            // gives a 30 by 30 rect at (20,10).
            const QRectF rect(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::abs(b.x() - a.x()),
                              std::abs(b.y() - a.y()));
            // Both sides must exceed 3 image units. From (10,10), a release at (13,40) is 3 wide
            // and sets nothing; at (14,40) the rect is 4 by 30 and becomes pending. The canvas
            // itself isn't cropped here.
            if (rect.width() > 3 && rect.height() > 3)
                view.updateState([&](ImageEditorViewState& s) { s.pendingCropRect = rect; });
        }
        return;
    case Tool::text:
        commitText(view, sample);
        return;
    case Tool::rectangle:
    case Tool::ellipse:
        // The corners go on as drawn, neither ordered nor held to a minimum size as the crop rect
        // is.
        if (sample.point && state.dragStart)
            addShapeLayer(viewModel,
                          sample.tool == Tool::ellipse ? ImageEditorShapeKind::ellipse
                                                       : ImageEditorShapeKind::rectangle,
                          *state.dragStart, *sample.point);
        return;
    case Tool::brush:
    case Tool::pencil:
        // Finishes a temporary eyedropper with the colour under the release point.
        if (sample.point && state.isTemporaryEyedropperGestureActive)
            sampleColor(viewModel, ImageEditorColorSampleTarget::foreground, *sample.point);
        return;
    case Tool::cloneStamp:
        // A release that picks the source sets it and paints nothing.
        if (sample.point
            && (isPickingSampledBrushSource(viewModel, state, sample.tool)
                || sample.liveFlags.testFlag(Qt::AltModifier)))
            setCloneSource(viewModel, *sample.point);
        else
            applyCloneStampStroke(viewModel, retouchStrokeSamples(view, sample));
        return;
    case Tool::healingBrush:
        // Alt picks a source only in source mode. A pick released off the canvas sets nothing and
        // paints nothing either.
        if (isPickingSampledBrushSource(viewModel, state, sample.tool)
            || (viewModel.colors.healingBrushMode.get() == ImageEditorHealingBrushMode::source
                && sample.liveFlags.testFlag(Qt::AltModifier))) {
            if (sample.point)
                setHealingSource(viewModel, *sample.point);
        } else {
            applyHealingStroke(viewModel, retouchStrokeSamples(view, sample));
        }
        return;
    case Tool::dodge:
    case Tool::burn: {
        // The airbrush stroke is finished first, because its pulses go into the commit beside the
        // recorded samples.
        const std::vector<ImageEditorBrushStrokeSample> pulses = view.finishToneAirbrushStroke(sample.point);
        applyDodgeBurnStroke(viewModel, retouchStrokeSamples(view, sample), sample.tool == Tool::burn, pulses);
        return;
    }
    case Tool::sponge:
        applySpongeStroke(viewModel, retouchStrokeSamples(view, sample));
        return;
    case Tool::blur:
        applyBlurStroke(viewModel, retouchStrokeSamples(view, sample));
        return;
    case Tool::sharpen:
        applySharpenStroke(viewModel, retouchStrokeSamples(view, sample));
        return;
    case Tool::smudge:
        applySmudgeStroke(viewModel, retouchStrokeSamples(view, sample));
        return;
    case Tool::paintBucket:
        // The point is passed on even when empty, so a release off the canvas is left for
        // applyPaintBucket to handle; applyRedEye gets the same.
        applyPaintBucket(viewModel, sample.point);
        return;
    case Tool::redEye:
        applyRedEye(viewModel, sample.point);
        return;
    case Tool::eyedropper:
        if (sample.point) {
            // The target latched during the drag wins over the keys held now. Alt at release
            // decides only if no earlier sample latched a target.
            const ImageEditorColorSampleTarget target = state.eyedropperGestureTarget.value_or(
                sample.liveFlags.testFlag(Qt::AltModifier) ? ImageEditorColorSampleTarget::background
                                                           : ImageEditorColorSampleTarget::foreground);
            sampleColor(viewModel, target, *sample.point);
        }
        return;
    case Tool::colorSampler:
        commitColorSampler(view, sample);
        return;
    case Tool::zoom:
        // Reads the modifiers kept in the view state, not those of the sample, and zooms wherever
        // the release falls.
        if (state.canvasModifierFlags.testFlag(Qt::AltModifier))
            zoomOut(viewModel);
        else
            zoomIn(viewModel);
        return;
    case Tool::move:
        moveToolDragEnded(view, sample);
        return;
    case Tool::patchTool:
        // A drawn patch selection is closed off with the clamped release point; a moved patch
        // takes the other branch.
        if (state.isDrawingPatchSelection) {
            std::vector<QPointF> points = state.dragPoints;
            points.push_back(sample.clampedPoint);
            setPatchSelection(viewModel, points);
        } else if (state.dragStart) {
            // The final update must come before commitPatch, which reads dragStart and dragEnd
            // from the state after it.
            view.updatePatchDrag(sample.liveFlags, true, sample.clampedPoint);
            commitPatch(viewModel, view.state().dragStart, view.state().dragEnd);
        }
        return;
    case Tool::pen:
        penDragEnded(view, sample);
        return;
    case Tool::pathSelection:
        pathSelectionDragEnded(view, sample);
        return;
    case Tool::directSelection:
        directSelectionDragEnded(view, sample);
        return;
    default:
        return;
    }
}

// No latch of a drag survives its release.
void resetAfterCommit(ImageEditorViewState& state)
{
    ImageEditorCanvasGestureResets::applyCommonReset(state);
    // The crop rect drawn stays pending; only the handle drag ends.
    state.activeCropHandle.reset();
    state.cropInteractionStartPoint.reset();
    state.cropInteractionOriginalRect.reset();
}

} // namespace

void ImageEditorView::handleCanvasDragEnded(const ImageEditorCanvasDragValue& value, QSizeF viewSize)
{
    // Worked out before anything is cleared, so every branch sees the same tool and points.
    const ImageEditorCanvasDragSample sample = makeCanvasDragSample(*this, value, viewSize);
    // A move of a selected object commits nothing here and resets nothing; only the capture flag
    // below is dropped.
    if (!state().isSelectedObjectMoveGestureActive) {
        if (state().isCanvasPanGestureActive) {
            endPan(*this, sample);
        } else {
            // Recorded stroke samples hold their own pressure and tilt, so clearing the current
            // values doesn't change them.
            updateState([](ImageEditorViewState& s) {
                s.activeBrushPressure.reset();
                s.activeBrushTilt.reset();
            });
            if (state().activeCropHandle) {
                endCropHandleDrag(*this, sample);
            } else if (state().objectSelectionBoxDrag) {
                // This ending and the next take no sample and work from the view alone;
                // resetAfterCommit isn't run after them.
                moveToolBoxSelectionEnded(*this);
            } else if (state().isCanvasSelectionGestureActive) {
                moveToolCanvasSelectionEnded(*this);
            } else {
                commitTool(*this, sample);
                updateState(resetAfterCommit);
            }
        }
    }
    // Stands outside the branches so that the flag drops after every kind of release, pans and
    // object moves included.
    viewModel().canvasPointerCaptureState->isCanvasDragActive = false;
}

} // namespace nilt
