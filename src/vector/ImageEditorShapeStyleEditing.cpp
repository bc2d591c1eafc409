/*
 * Reads the style of the active shape layer for the controls and writes style changes to the
 * selected shapes. The getters fall back to a fixed value when the active layer is missing or is
 * not a shape. Writes end in editSelectedShapeStyles, which tries the change on copies and opens
 * an undoable edit if at least one layer differs. Gradient stop edits take the active shape's
 * gradient as their base and give the whole result to the targets, so selected shapes end up with
 * the same gradient.
 */
#include "vector/ImageEditorShapeStyleEditing.h"

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorShapeContent.h"
#include "document/adjustments/ImageEditorGradientFillStops.h"
#include "document/layers/LayerContentImages.h"
#include "document/vector/ImageEditorShapeOutline.h"
#include "document/vector/ImageEditorShapeStyleComparison.h"
#include "editor/ImageEditorEdit.h"
#include "editor/layers/ImageEditorPathLayerFrames.h"
#include "editor/layers/ImageEditorRotatedLayerCopy.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace nilt {
namespace {

// Least distance between neighbouring stops, on the 0...1 gradient axis, when a stop is inserted
// or moved.
constexpr double shapeStyleEditingMinimumStopGap = 0.01;

// Empty when there is no active layer or it holds no shape. The content is a copy, so changing it
// would not reach the document.
std::optional<ImageEditorShapeContent> primaryShape(const ImageEditorViewModel& viewModel)
{
    const std::optional<ImageEditorLayer> layer = viewModel.document.get().selectedLayer();
    return layer ? layer->shapeContent() : std::nullopt;
}

// Common path of the simple getters: `read` picks a field from the active shape, and `fallback`
// stands in without one. The explicit T fixes the result type whatever the lambda returns.
template <typename T, typename Read>
T readOr(const ImageEditorViewModel& viewModel, T fallback, Read read)
{
    const std::optional<ImageEditorShapeContent> shape = primaryShape(viewModel);
    return shape ? T(read(*shape)) : fallback;
}

std::optional<double> shapeStyleEditingFinite(std::optional<double> value)
{
    return value && std::isfinite(*value) ? value : std::nullopt;
}

// A count of 0 means that nothing was recorded: the change was refused, there was no target, or
// the targets already had that style.
struct StyleEditResult {
    int changedLayers = 0;
};

// The stop list of the primary shape's gradient, changed by `change`, given
// to every target; false from `change` ends the call unrecorded.
StyleEditResult editPrimaryStops(ImageEditorViewModel& viewModel,
                                 const std::function<bool(std::vector<ImageEditorGradientColorStop>&)>& change)
{
    const ImageEditorGradientFillContent base = selectedShapeGradientFill(viewModel);
    std::vector<ImageEditorGradientColorStop> stops = resolvedColorStops(base);
    if (!change(stops))
        return {};
    // Style, angle and the other settings of the base travel with the stops, so a target with a
    // solid fill or another gradient has it replaced as a whole.
    ImageEditorGradientFillContent gradient = base;
    gradient.colorStops = std::move(stops);
    gradient = normalized(gradient);
    return {editSelectedShapeStyles(viewModel, [&](ImageEditorShapeContent& shape) { shape.fillGradient = gradient; })};
}

// Where the new stop went in the list, and how many layers took it.
struct Insertion {
    int index = 0;
    int changedLayers = 0;
};

// Finds the gap that holds the position, keeps the new stop clear of both neighbours and gives it
// the colour the gradient already has there. Empty for a position that is not finite, a full list
// or a gap that is too narrow.
std::optional<Insertion> insertStop(ImageEditorViewModel& viewModel, double position)
{
    if (!std::isfinite(position))
        return std::nullopt;
    const ImageEditorGradientFillContent base = selectedShapeGradientFill(viewModel);
    const std::vector<ImageEditorGradientColorStop> current = resolvedColorStops(base);
    if (current.size() >= std::size_t(ImageEditorGradientColorStop::maximumCount) || current.size() < 2)
        return std::nullopt;
    const double p = std::clamp(position, 0.0, 1.0);
    // Used when no stop lies beyond the position. A position of 1 therefore goes in before the
    // last stop, which remains the end of the gradient.
    std::size_t index = current.size() - 1;
    for (std::size_t i = 0; i < current.size(); ++i) {
        // Strictly greater, so a position equal to a stop falls in the gap after it.
        if (current[i].position > p) {
            index = i;
            break;
        }
    }
    const double lower = current[index - 1].position + shapeStyleEditingMinimumStopGap;
    const double upper = current[index].position - shapeStyleEditingMinimumStopGap;
    if (index == 0 || upper < lower)
        return std::nullopt;
    // With stops at 0, 0.5 and 1, a request for 0.5 gets index 2 and the range 0.51...0.99, so it
    // is placed at 0.51. Gaps narrower than 0.02 were refused above, which keeps the bounds in the
    // order std::clamp requires.
    const double placed = std::clamp(p, lower, upper);
    const ImageEditorGradientColorStop stop =
        ImageEditorGradientColorStop::fromColor(placed, colorAtPosition(base, placed));
    // The index was found in a separate copy of the stops. It still fits here because
    // editPrimaryStops resolves the same gradient again and nothing has changed in between.
    const StyleEditResult result = editPrimaryStops(viewModel, [&](std::vector<ImageEditorGradientColorStop>& stops) {
        stops.insert(stops.begin() + std::ptrdiff_t(index), stop);
        return true;
    });
    return Insertion{int(index), result.changedLayers};
}

} // namespace

double selectedShapeFillOpacity(const ImageEditorViewModel& vm)
{
    return readOr(vm, 0.0, [](const auto& s) { return s.fillOpacity; });
}
RGBAColor selectedShapeStrokeColor(const ImageEditorViewModel& vm)
{
    return readOr(vm, RGBAColor::clear(), [](const auto& s) { return s.strokeColor; });
}
double selectedShapeStrokeOpacity(const ImageEditorViewModel& vm)
{
    return readOr(vm, 0.0, [](const auto& s) { return s.strokeOpacity; });
}
double selectedShapeStrokeWidth(const ImageEditorViewModel& vm)
{
    return readOr(vm, 1.0, [](const auto& s) { return s.strokeWidth; });
}
ImageEditorStrokeCap selectedShapeStrokeCap(const ImageEditorViewModel& vm)
{
    return readOr(vm, ImageEditorStrokeCap::round, [](const auto& s) { return s.strokeCap; });
}
ImageEditorStrokeDecoration selectedShapeStrokeStartDecoration(const ImageEditorViewModel& vm)
{
    return readOr(vm, ImageEditorStrokeDecoration::none, [](const auto& s) { return s.strokeStartDecoration; });
}
ImageEditorStrokeDecoration selectedShapeStrokeEndDecoration(const ImageEditorViewModel& vm)
{
    return readOr(vm, ImageEditorStrokeDecoration::none, [](const auto& s) { return s.strokeEndDecoration; });
}
// False for closed paths and for other kinds of shape, which is also the answer without an active
// shape.
bool isSelectedShapeOpenPath(const ImageEditorViewModel& vm)
{
    return readOr(vm, false, [](const auto& s) { return s.kind == ImageEditorShapeKind::path && !s.isPathClosed; });
}
ImageEditorStrokePosition selectedShapeStrokePosition(const ImageEditorViewModel& vm)
{
    return readOr(vm, ImageEditorStrokePosition::inside, [](const auto& s) { return s.strokePosition; });
}
ImageEditorStrokeJoin selectedShapeStrokeJoin(const ImageEditorViewModel& vm)
{
    return readOr(vm, ImageEditorStrokeJoin::round, [](const auto& s) { return s.strokeJoin; });
}
double selectedShapeStrokeMiterLimit(const ImageEditorViewModel& vm)
{
    return readOr(vm, ImageEditorShapeContent::fallbackStrokeMiterLimit,
                  [](const auto& s) { return s.strokeMiterLimit; });
}
// The preset is not stored; it is recognised from the dash lengths each time.
ImageEditorStrokeDashPreset selectedShapeStrokeDashPreset(const ImageEditorViewModel& vm)
{
    return strokeDashPreset(selectedShapeStrokeDashPattern(vm));
}
double selectedShapeStrokeDashOffset(const ImageEditorViewModel& vm)
{
    return readOr(vm, 0.0, [](const auto& s) { return s.strokeDashOffset; });
}
std::vector<double> selectedShapeStrokeDashPattern(const ImageEditorViewModel& vm)
{
    return readOr(vm, std::vector<double>{}, [](const auto& s) { return s.strokeDashPattern; });
}

// An empty list is solid. Otherwise a preset matches when it has as many lengths and each differs
// by less than 0.001, which absorbs rounding; a list that matches none is custom.
ImageEditorStrokeDashPreset strokeDashPreset(const std::vector<double>& lengths)
{
    using Preset = ImageEditorStrokeDashPreset;
    if (lengths.empty())
        return Preset::solid;
    for (const Preset preset : {Preset::dash, Preset::dot, Preset::longDash}) {
        const std::vector<double> candidate = pattern(preset);
        if (candidate.size() == lengths.size()
            && std::ranges::equal(candidate, lengths, [](double a, double b) { return std::abs(a - b) < 0.001; }))
            return preset;
    }
    return Preset::custom;
}

// The presence of a gradient decides: without one the fill is solid, whatever the fill colour.
ImageEditorShapeFillKind selectedShapeFillKind(const ImageEditorViewModel& vm)
{
    return readOr(vm, ImageEditorShapeFillKind::solid, [](const auto& s) {
        return s.fillGradient ? shapeFillKind(s.fillGradient->style) : ImageEditorShapeFillKind::solid;
    });
}

RGBAColor selectedShapeFillColor(const ImageEditorViewModel& vm)
{
    return readOr(vm, RGBAColor::clear(), [](const auto& s) { return s.fillColor; });
}

// Gives a usable gradient even for a solid fill or no shape, made from the fill colour and the
// background colour. Editing a stop of a solid shape therefore turns its fill into a gradient.
ImageEditorGradientFillContent selectedShapeGradientFill(const ImageEditorViewModel& vm)
{
    const std::optional<ImageEditorShapeContent> shape = primaryShape(vm);
    if (shape && shape->fillGradient)
        return normalized(*shape->fillGradient);
    return twoColorGradient(selectedShapeFillColor(vm), vm.colors.backgroundColor.get(), 0, 1);
}

double selectedShapeGradientAngle(const ImageEditorViewModel& vm) { return selectedShapeGradientFill(vm).angle; }
double selectedShapeGradientScale(const ImageEditorViewModel& vm) { return selectedShapeGradientFill(vm).scale; }
bool selectedShapeGradientDither(const ImageEditorViewModel& vm) { return selectedShapeGradientFill(vm).dither; }

std::vector<ImageEditorGradientColorStop> selectedShapeGradientColorStops(const ImageEditorViewModel& vm)
{
    return resolvedColorStops(selectedShapeGradientFill(vm));
}

// Gives the layer its edited content and, where possible, resizes image and frame by the change in
// stroke outset, so the outline keeps its place and scale on the canvas. `before` must be the
// content the present size was made for, since the growth is a difference and not a total.
ImageEditorLayer layerHoldingStroke(const ImageEditorLayer& layer, const ImageEditorShapeContent& before,
                                    ImageEditorShapeContent edited)
{
    ImageEditorLayer result = layer;
    // Set first, so that the early returns below still carry the edited style and merely leave the
    // size alone.
    result.kind = ImageEditorLayerKind::Shape{edited};
    if (edited.kind == ImageEditorShapeKind::path)
        return pathLayerHoldingPaint(result);
    const QSizeF size = layer.image.size;
    // Layers with a mask, a vector mask or smart filters keep their image size and frame, as do
    // those with an empty image.
    if (layer.mask || layer.vectorMask || !layer.smartFilters.empty() || !(size.width() > 0) || !(size.height() > 0))
        return result;
    // Negative when the stroke gets thinner, in which case the layer shrinks.
    const double outset = strokeOutset(edited) - strokeOutset(before);
    if (outset == 0)
        return result;
    const QSizeF grown(size.width() + 2 * outset, size.height() + 2 * outset);
    // Shrinking can go below one pixel and growing can pass the allowed layer size; either way the
    // present size stays.
    if (!(grown.width() >= 1) || !(grown.height() >= 1) || !isValidLayerPixelSize(grown.width(), grown.height()))
        return result;
    const QRectF frame = layer.frame;
    // Frame units per image unit. If the outset grows by 3 on a 100 × 50 image shown in a 200 × 50
    // frame, the image becomes 106 × 56 and the frame 212 × 56, which keeps the factors at 2 and
    // 1.
    const double sx = frame.width() / size.width();
    const double sy = frame.height() / size.height();
    // A clear image of the new size; the shape is not drawn here.
    result.image = makeClearImage(grown);
    result.frame = frame.adjusted(-outset * sx, -outset * sy, outset * sx, outset * sy);
    result.kind = ImageEditorLayerKind::Shape{edited.sanitized(grown)};
    return result;
}

// Runs `edit` on a copy of each unlocked target shape and returns how many layers changed. The
// callback may run without anything being recorded, so it should do no more than alter the content
// it is given.
int editSelectedShapeStyles(ImageEditorViewModel& viewModel, const std::function<void(ImageEditorShapeContent&)>& edit)
{
    const ImageEditorDocument& document = viewModel.document.get();
    std::set<QUuid> targets = document.selectedLayerIDs;
    // An empty selection set falls back to the active layer.
    if (targets.empty() && document.selectedLayerID)
        targets.insert(*document.selectedLayerID);

    // New layers are prepared before an edit is opened, so a change without effect adds no undo
    // step.
    std::vector<std::pair<std::size_t, ImageEditorLayer>> changes;
    for (const std::size_t i : document.layers.indicesOf(targets)) {
        const ImageEditorLayer& layer = document.layers[i];
        if (!layer.isShapeLayer() || document.arePixelsLockedInHierarchy(layer))
            continue;
        const ImageEditorShapeContent current = *layer.shapeContent();
        ImageEditorShapeContent edited = current;
        edit(edited);
        // Sanitised before the comparison, so a value that is cut back to what the shape already
        // had does not count as a change.
        edited = edited.sanitized(layer.image.pixelSize());
        if (!hasSameStyle(edited, current))
            changes.emplace_back(i, layerHoldingStroke(layer, current.sanitized(layer.image.pixelSize()), edited));
    }
    if (changes.empty())
        return 0;

    ImageEditorEdit styleEdit(viewModel);
    ImageEditorDocumentLayers& layers = styleEdit.document().layers;
    // Layers are replaced at their own index, so the indices gathered above stay valid throughout
    // the loop.
    for (auto& [index, layer] : changes)
        layers.assign(index, std::move(layer));
    styleEdit.commit(L10n::string(QStringLiteral("imageEditor.history.shapeStyle")),
                     L10n::format(QStringLiteral("imageEditor.status.shapeStyle"), int(changes.size())));
    return int(changes.size());
}

// A gradient fill stays in place; this changes the colour kept beside it.
void setShapeFillColor(ImageEditorViewModel& viewModel, const RGBAColor& color)
{
    editSelectedShapeStyles(viewModel, [&](ImageEditorShapeContent& shape) { shape.fillColor = color; });
}

// A kind without a gradient style is solid and removes the gradient. For the others the active
// shape's gradient, or the two-colour fallback, is switched to the new style and given to the
// targets, so its stops and angle carry over.
void setShapeFillKind(ImageEditorViewModel& viewModel, ImageEditorShapeFillKind kind)
{
    const std::optional<ImageEditorGradientFillStyle> style = gradientStyle(kind);
    if (!style) {
        editSelectedShapeStyles(viewModel, [](ImageEditorShapeContent& shape) { shape.fillGradient.reset(); });
        return;
    }
    ImageEditorGradientFillContent gradient = selectedShapeGradientFill(viewModel);
    gradient.style = *style;
    gradient = normalized(gradient);
    editSelectedShapeStyles(viewModel, [&](ImageEditorShapeContent& shape) { shape.fillGradient = gradient; });
}

// An index outside the active shape's stops changes nothing, because the callback returns false
// before anything is recorded.
void setShapeGradientStopColor(ImageEditorViewModel& viewModel, int index, const RGBAColor& color)
{
    editPrimaryStops(viewModel, [&](std::vector<ImageEditorGradientColorStop>& stops) {
        if (index < 0 || std::size_t(index) >= stops.size())
            return false;
        // The stop keeps its own alpha: opacity has a control of its own.
        stops[std::size_t(index)].red = color.red;
        stops[std::size_t(index)].green = color.green;
        stops[std::size_t(index)].blue = color.blue;
        return true;
    });
}

void setShapeGradientStartColor(ImageEditorViewModel& viewModel, const RGBAColor& color)
{
    setShapeGradientStopColor(viewModel, 0, color);
}

void setShapeGradientEndColor(ImageEditorViewModel& viewModel, const RGBAColor& color)
{
    // The number of stops varies, so the last index is looked up on each call.
    const int count = int(selectedShapeGradientColorStops(viewModel).size());
    setShapeGradientStopColor(viewModel, std::max(count - 1, 0), color);
}

void setShapeGradientStopOpacity(ImageEditorViewModel& viewModel, int index, double opacity)
{
    // Normalising would turn a NaN into a value nobody picked.
    if (!std::isfinite(opacity))
        return;
    editPrimaryStops(viewModel, [&](std::vector<ImageEditorGradientColorStop>& stops) {
        if (index < 0 || std::size_t(index) >= stops.size())
            return false;
        stops[std::size_t(index)].alpha = std::clamp(opacity, 0.0, 1.0);
        return true;
    });
}

// Moves an inner stop between its neighbours; the first and last stops are refused. A stop between
// neighbours at 0.2 and 0.6 can reach 0.21...0.59, so stops never swap places here and their
// indices hold during a drag.
void setShapeGradientStopPosition(ImageEditorViewModel& viewModel, int index, double position)
{
    if (!std::isfinite(position))
        return;
    editPrimaryStops(viewModel, [&](std::vector<ImageEditorGradientColorStop>& stops) {
        if (index <= 0 || std::size_t(index) + 1 >= stops.size())
            return false;
        const double lower = stops[std::size_t(index) - 1].position + shapeStyleEditingMinimumStopGap;
        const double upper = stops[std::size_t(index) + 1].position - shapeStyleEditingMinimumStopGap;
        // Neighbours closer than 0.02 leave no valid place, and std::clamp must not be given
        // reversed bounds.
        if (upper < lower)
            return false;
        stops[std::size_t(index)].position = std::clamp(position, lower, upper);
        return true;
    });
}

// The midpoint is stored on the lower stop of a pair, so the last stop, which has no successor, is
// refused.
void setShapeGradientStopMidpoint(ImageEditorViewModel& viewModel, int index, double midpoint)
{
    if (!std::isfinite(midpoint))
        return;
    editPrimaryStops(viewModel, [&](std::vector<ImageEditorGradientColorStop>& stops) {
        if (index < 0 || std::size_t(index) + 1 >= stops.size())
            return false;
        stops[std::size_t(index)].midpoint = std::clamp(midpoint, 0.0, 1.0);
        return true;
    });
}

std::optional<int> insertShapeGradientStopAt(ImageEditorViewModel& viewModel, double position)
{
    const std::optional<Insertion> inserted = insertStop(viewModel, position);
    return inserted ? std::optional<int>(inserted->index) : std::nullopt;
}

// Splits the widest gap in the middle. Stops at 0, 0.2 and 1 give the gap from 0.2 to 1, a new
// stop at 0.6 and the index 2.
std::optional<int> addShapeGradientStopInWidestGap(ImageEditorViewModel& viewModel)
{
    const std::vector<ImageEditorGradientColorStop> stops = selectedShapeGradientColorStops(viewModel);
    if (stops.size() < 2 || stops.size() >= std::size_t(ImageEditorGradientColorStop::maximumCount))
        return std::nullopt;
    std::size_t widest = 0;
    for (std::size_t i = 1; i + 1 < stops.size(); ++i) {
        // Strictly wider, so the first of several equal gaps is taken.
        if (stops[i + 1].position - stops[i].position > stops[widest + 1].position - stops[widest].position)
            widest = i;
    }
    const std::optional<Insertion> inserted =
        insertStop(viewModel, (stops[widest].position + stops[widest + 1].position) / 2);
    // A stop no layer took is nothing to select: the editor would point past
    // the stops it shows.
    if (!inserted || inserted->changedLayers == 0)
        return std::nullopt;
    return inserted->index;
}

// Removes an inner stop and returns the index to select next. The two ends cannot be removed, so
// at least two stops remain.
std::optional<int> removeShapeGradientStop(ImageEditorViewModel& viewModel, int index)
{
    const std::size_t count = selectedShapeGradientColorStops(viewModel).size();
    if (count <= 2 || index <= 0 || std::size_t(index) + 1 >= count)
        return std::nullopt;
    editPrimaryStops(viewModel, [&](std::vector<ImageEditorGradientColorStop>& stops) {
        stops.erase(stops.begin() + index);
        return true;
    });
    // The shortened list ends at count - 2. Removing index 2 of 4 stops returns 2, the stop that
    // followed the removed one and is now the last.
    return std::min(index, int(count) - 2);
}

// Applies the fields that are set in `change` to each target and leaves the rest alone. Numbers
// that are not finite count as unset, and the result is the number of layers changed. Since the
// test for rectangles and open paths is made per shape, a mixed selection takes what fits each
// one.
int applyShapeStyle(ImageEditorViewModel& viewModel, const ImageEditorShapeStyleChange& change)
{
    return editSelectedShapeStyles(viewModel, [&](ImageEditorShapeContent& shape) {
        const bool isRectangle = shape.kind == ImageEditorShapeKind::rectangle;
        const bool isOpenPath = shape.kind == ImageEditorShapeKind::path && !shape.isPathClosed;
        if (change.fillColor)
            shape.fillColor = *change.fillColor;
        // A request to clear the gradient wins over one given in the same change.
        if (change.fillGradient && !change.clearsFillGradient)
            shape.fillGradient = normalized(*change.fillGradient);
        if (change.fillGradientCenter)
            shape.fillGradientCenter = *change.fillGradientCenter;
        if (change.clearsFillGradient)
            shape.fillGradient.reset();
        if (const auto v = shapeStyleEditingFinite(change.fillOpacity))
            shape.fillOpacity = std::clamp(*v, 0.0, 1.0);
        if (change.strokeColor)
            shape.strokeColor = *change.strokeColor;
        if (const auto v = shapeStyleEditingFinite(change.strokeOpacity))
            shape.strokeOpacity = std::clamp(*v, 0.0, 1.0);
        if (const auto v = shapeStyleEditingFinite(change.strokeWidth))
            shape.strokeWidth = std::clamp(*v, ImageEditorShapeContent::minimumStrokeWidth,
                                           ImageEditorShapeContent::maximumStrokeWidth);
        if (change.strokePosition)
            shape.strokePosition = *change.strokePosition;
        if (change.strokeCap)
            shape.strokeCap = *change.strokeCap;
        // Start and end decorations need loose ends, so closed paths, rectangles and ellipses
        // ignore them.
        if (change.strokeStartDecoration && isOpenPath)
            shape.strokeStartDecoration = *change.strokeStartDecoration;
        if (change.strokeEndDecoration && isOpenPath)
            shape.strokeEndDecoration = *change.strokeEndDecoration;
        if (change.strokeJoin)
            shape.strokeJoin = *change.strokeJoin;
        if (const auto v = shapeStyleEditingFinite(change.strokeMiterLimit))
            shape.strokeMiterLimit = std::clamp(*v, ImageEditorShapeContent::minimumStrokeMiterLimit,
                                                ImageEditorShapeContent::maximumStrokeMiterLimit);
        if (change.strokeDashPattern)
            shape.strokeDashPattern = *change.strokeDashPattern;
        if (const auto v = shapeStyleEditingFinite(change.strokeDashOffset))
            shape.strokeDashOffset = std::clamp(*v, ImageEditorShapeContent::minimumStrokeDashOffset,
                                                ImageEditorShapeContent::maximumStrokeDashOffset);
        // As in updateShapeLayers, a single radius wins over separate corner radii and clears
        // them. Separate radii are stored as given and are sanitised with the rest once this
        // callback returns.
        const std::optional<double> radius = isRectangle ? shapeStyleEditingFinite(change.cornerRadius) : std::nullopt;
        if (radius) {
            shape.cornerRadius = std::max(*radius, 0.0);
            shape.cornerRadii.reset();
        } else if (change.cornerRadii && isRectangle) {
            shape.cornerRadii = *change.cornerRadii;
        }
        if (const auto v = shapeStyleEditingFinite(change.cornerSmoothing); v && isRectangle)
            shape.cornerSmoothing = std::clamp(*v, 0.0, 1.0);
    });
}

} // namespace nilt
