/*
 * Turns values typed for the selection's transform bounds into one committed document edit, and
 * builds the readout text for the same bounds. The getters and the edit both start from the
 * standardised result of selectedLayersTransformBounds or selectedTransformState. An edit without
 * a width or height goes to a plain translation, while one with a size maps each target's frame
 * from the old bounds to the new ones. Everything that can be refused in the size path is checked
 * before the edit is opened, so an early return leaves the document as it was.
 */
#include "layers/ImageEditorTransformInspector.h"

#include "document/layers/ImageEditorLayerLookup.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorMemoryShortage.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorTransformTargets.h"
#include "layers/ImageEditorLayerMove.h"
#include "layers/ImageEditorLayerScaling.h"
#include "platform/ImageLimits.h"
#include "platform/L10n.h"
#include "platform/RectMath.h"

#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <vector>

namespace nilt {
namespace {

// Whether a rectangle of this size in points, computed from typed input,
// could be drawn; compared as doubles, so nothing overflows on the way.
bool transformWithinImageLimits(double width, double height)
{
    // Rounded up because a partly covered pixel still needs a whole one: a width of 100.2 counts
    // as 101.
    const double w = std::ceil(std::abs(width));
    const double h = std::ceil(std::abs(height));
    return w <= double(ImageLimits::maximumSide) && h <= double(ImageLimits::maximumSide)
           && w * h <= double(ImageLimits::maximumPixelCount);
}

// An absent value passes, since a field that was not typed has nothing to check.
bool isFinite(const std::optional<double>& value) { return !value || std::isfinite(*value); }

bool isGestureRunning(const ImageEditorViewModel& viewModel)
{
    const ImageEditorLiveEditState& live = viewModel.liveEdit;
    return !live.movingLayerIDs.empty() || !live.resizingLayerIDs.empty() || !live.rotatingLayerIDs.empty();
}

void refuseTooLarge(ImageEditorViewModel& viewModel) { setStatus(viewModel, "imageEditor.status.layerFitTooLarge"); }

// Two frames differ when any side moved by more than this.
constexpr double frameTolerance = 0.01;

// Compares position and size separately, so 0.01 is allowed on each of the four numbers, not on
// their sum.
bool sameFrame(const QRectF& a, const QRectF& b)
{
    return std::abs(a.x() - b.x()) <= frameTolerance && std::abs(a.y() - b.y()) <= frameTolerance
           && std::abs(a.width() - b.width()) <= frameTolerance && std::abs(a.height() - b.height()) <= frameTolerance;
}

} // namespace

// Standardised like the bounds an edit starts from, so the number shown is the one a typed value
// is measured against.
std::optional<double> transformInspectorX(const ImageEditorViewModel& viewModel)
{
    const std::optional<QRectF> bounds = selectedLayersTransformBounds(viewModel);
    return bounds ? std::optional(RectMath::standardized(*bounds).left()) : std::nullopt;
}

std::optional<double> transformInspectorY(const ImageEditorViewModel& viewModel)
{
    const std::optional<QRectF> bounds = selectedLayersTransformBounds(viewModel);
    return bounds ? std::optional(RectMath::standardized(*bounds).top()) : std::nullopt;
}

std::optional<double> transformInspectorWidth(const ImageEditorViewModel& viewModel)
{
    const std::optional<QRectF> bounds = selectedLayersTransformBounds(viewModel);
    return bounds ? std::optional(RectMath::standardized(*bounds).width()) : std::nullopt;
}

std::optional<double> transformInspectorHeight(const ImageEditorViewModel& viewModel)
{
    const std::optional<QRectF> bounds = selectedLayersTransformBounds(viewModel);
    return bounds ? std::optional(RectMath::standardized(*bounds).height()) : std::nullopt;
}

namespace {

// One attempt at the edit. It keeps nothing between calls and reads the selection and its bounds
// afresh, so it can be run again after a failed attempt.
void transformInspectorOnce(ImageEditorViewModel& viewModel, std::optional<double> x, std::optional<double> y,
                            std::optional<double> width, std::optional<double> height, bool aspectLocked)
{
    if (isGestureRunning(viewModel) || !isFinite(x) || !isFinite(y) || !isFinite(width) || !isFinite(height))
        return;
    const bool positionOnly = !width && !height;
    const ImageEditorSelectedTransformState state = selectedTransformState(viewModel);
    // Moving and resizing have separate permissions: a selection that may only move still accepts
    // X and Y, but a width or height is ignored.
    if (!(positionOnly ? state.canMove : state.canTransform) || !state.bounds)
        return;
    const QRectF from = RectMath::standardized(*state.bounds);
    if (positionOnly) {
        applyTransformInspectorPosition(viewModel, x, y, from);
        return;
    }

    double w = width.value_or(from.width());
    double h = height.value_or(from.height());
    // Only a side sent alone pulls the other along. With bounds of 200 by 100, a typed width of
    // 300 gives a height of 100 * 300 / 200 = 150. When both sides are given, both are used as
    // typed.
    if (aspectLocked) {
        // The floor of 0.1 keeps the ratio from dividing by zero for flat bounds.
        const double bw = std::max(from.width(), 0.1);
        const double bh = std::max(from.height(), 0.1);
        if (height && !width)
            w = bw * *height / bh;
        else if (width && !height)
            h = bh * *width / bw;
    }
    // Applied after the ratio, so a typed 0, a negative number or a tiny derived side all end as
    // 1.
    w = std::max(w, 1.0);
    h = std::max(h, 1.0);
    // The typed values were finite, but the ratio's multiplication can still overflow to infinity.
    if (!std::isfinite(w) || !std::isfinite(h) || !transformWithinImageLimits(w, h)) {
        refuseTooLarge(viewModel);
        return;
    }
    const QRectF to(x.value_or(from.left()), y.value_or(from.top()), w, h);

    const std::map<QUuid, QRectF> starts =
        translationOriginalFrames(viewModel, selectedMovableTargetIndices(viewModel));
    // Bounds of zero width or height make the factor infinite; the finite check in the loop then
    // ends the edit.
    const double sx = to.width() / from.width();
    const double sy = to.height() / from.height();
    std::map<QUuid, QRectF> frames;
    bool changes = false;
    for (const auto& [id, f] : starts) {
        // Offsets from the old origin are scaled and laid from the new one. With bounds at (10,
        // 20) growing from 200 by 100 to 300 by 150, a 50 by 50 layer at (60, 45) lands at (85,
        // 57.5) and becomes 75 by 75.
        const QRectF mapped(to.left() + (f.left() - from.left()) * sx, to.top() + (f.top() - from.top()) * sy,
                            std::max(f.width() * sx, 1.0), std::max(f.height() * sy, 1.0));
        if (!RectMath::isFinite(mapped))
            return;
        // A group's frame may reach beyond the content bounds: its side is
        // checked on its own.
        if (!transformWithinImageLimits(mapped.width(), mapped.height())) {
            refuseTooLarge(viewModel);
            return;
        }
        // One frame that differs is enough, but unchanged frames are kept in the map too.
        changes = changes || !sameFrame(mapped, f);
        frames.emplace(id, mapped);
    }
    if (!changes)
        return;
    // No value means memory was refused, and an empty map means there is nothing to replace. Made
    // before the edit opens, so neither case needs undoing.
    std::optional<std::map<QUuid, ImageEditorLayer>> layers =
        layersWithFrames(viewModel, frames, viewModel.document.get().layers, from, to);
    if (!layers) {
        setStatus(viewModel, "imageEditor.status.layerTransformOutOfMemory");
        return;
    }
    if (layers->empty())
        return;

    ImageEditorEdit edit(viewModel);
    ImageEditorDocumentLayers& edited = edit.document().layers;
    for (const std::size_t index : indicesOfKeys(edited, *layers))
        edited.assign(index, layers->at(edited[index].id));
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.layerTransformInspector")));
}

} // namespace

// Refused memory for the layers' pixels at their new frames, they are made
// again once the history's oldest steps have gone.
void applyTransformInspector(ImageEditorViewModel& viewModel, std::optional<double> x, std::optional<double> y,
                             std::optional<double> width, std::optional<double> height, bool aspectLocked)
{
    // The lambda captures by reference, as it may be called more than once before this returns.
    ImageEditorMemoryShortage::triedAsRoomIsMade(
        viewModel, [&] { transformInspectorOnce(viewModel, x, y, width, height, aspectLocked); });
}

// Checks neither a running gesture nor canMove; transformInspectorOnce does both before calling.
void applyTransformInspectorPosition(ImageEditorViewModel& viewModel, std::optional<double> x, std::optional<double> y,
                                     const QRectF& bounds)
{
    const double dx = x.value_or(bounds.left()) - bounds.left();
    const double dy = y.value_or(bounds.top()) - bounds.top();
    // Compared with exact zero, so even a tiny typed offset moves the layers, unlike the tolerance
    // used for sizes.
    if (!std::isfinite(dx) || !std::isfinite(dy) || (dx == 0 && dy == 0))
        return;
    const std::set<QUuid> ids = layerIDsToTranslate(viewModel, selectedMovableTargetIndices(viewModel));
    if (ids.empty())
        return;
    // The step goes first so the document it keeps is the one before the
    // move; a move that fails takes it back.
    ImageEditorEdit edit(viewModel);
    std::optional<ImageEditorDocumentLayers> moved =
        translatedLayers(viewModel, viewModel.document.get().layers, ids, dx, dy);
    if (!moved)
        return;
    edit.document().layers = std::move(*moved);
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.layerTransformInspector")));
}

QString transformInfoText(const ImageEditorViewModel& viewModel)
{
    const ImageEditorLiveEditState& live = viewModel.liveEdit;
    // A live move's preview frame wins over the selection's bounds, so the text follows the drag.
    const std::optional<QRectF> box = live.movingObjectPreviewFrame.get() ? live.movingObjectPreviewFrame.get()
                                                                          : selectedLayersTransformBounds(viewModel);
    const QRectF rect = box ? RectMath::standardized(*box) : QRectF();
    if (!box || rect.isEmpty())
        return L10n::string(QStringLiteral("imageEditor.info.object.empty"));

    // The order is fixed by the format strings: position, size, then the mode's extra values.
    std::vector<L10n::Argument> arguments{transformInfoNumberText(rect.left()), transformInfoNumberText(rect.top()),
                                          transformInfoNumberText(rect.width()),
                                          transformInfoNumberText(rect.height())};
    QString mode;
    const std::optional<QRectF>& start = live.movingOriginalTransformFrame;
    // One mode at most is reported, with a move checked before a resize and a rotation. A start at
    // x 10 and a preview at x 25 add an offset of 15.
    if (start && live.movingObjectPreviewFrame.get()) {
        const QRectF from = RectMath::standardized(*start);
        mode = QStringLiteral(".preview");
        arguments.emplace_back(transformInfoNumberText(rect.left() - from.left()));
        arguments.emplace_back(transformInfoNumberText(rect.top() - from.top()));
    } else if (const std::optional<QSizeF> delta = liveResizeSizeDelta(viewModel)) {
        mode = QStringLiteral(".resize");
        arguments.emplace_back(transformInfoNumberText(delta->width()));
        arguments.emplace_back(transformInfoNumberText(delta->height()));
    } else if (const std::optional<double> degrees = live.rotatingPreviewDegrees.get()) {
        mode = QStringLiteral(".rotation");
        arguments.emplace_back(transformInfoNumberText(*degrees));
    }
    const std::size_t count = viewModel.document.get().selectedLayerIDs.size();
    if (count < 2)
        return L10n::formatList(QStringLiteral("imageEditor.info.object.bounds") + mode, arguments);
    // The count goes in front, shifting the other arguments by one, which is why several objects
    // use their own key.
    arguments.insert(arguments.begin(), qint64(count));
    return L10n::formatList(QStringLiteral("imageEditor.info.objects.bounds") + mode, arguments);
}

QString transformInfoNumberText(double value)
{
    const double rounded = std::round(value);
    // Beyond 2^63 there is no integer to print: such values keep the
    // decimal form.
    constexpr double integerLimit = 9.2e18;
    // 12.004 prints as "12", while 12.02 is too far off and takes the decimal form. Going through
    // an integer also turns -0.004 into "0" rather than "-0".
    if (std::abs(value - rounded) < 0.005 && std::abs(rounded) < integerLimit)
        return QString::number(qint64(rounded));
    return L10n::fill(QStringLiteral("%.1f"), {value});
}

} // namespace nilt
