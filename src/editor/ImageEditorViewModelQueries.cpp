// Read-only queries over the document: the selected layer's readouts, the
// layers a panel control edits, and sets of layers widened or narrowed
// through the group hierarchy.

#include "editor/ImageEditorViewModel.h"

#include "editor/figma/ImageEditorLayerDescendants.h"
#include "editor/layers/ImageEditorGroupQueries.h"
#include "editor/layers/ImageEditorLayerSelection.h"
#include "editor/layers/ImageEditorSelectedLayerIndices.h"
#include "platform/EnumNames.h"
#include "platform/RectMath.h"
#include "render/ImageEditorLayerRendering.h"

#include <algorithm>
#include <cmath>

namespace nilt {
namespace {

// The selected layer, or a new layer's values when there is none, so the
// controls show neutral values.
template <typename Field>
auto selectedLayerValue(const ImageEditorViewModel& viewModel, Field field)
{
    // One default-constructed layer, built on the first call and kept for the whole run, supplies
    // the fallback values. It is const, so the readouts below can share it.
    static const ImageEditorLayer neutral;
    // The optional holds its own copy of the layer, so each readout pays for copying a whole layer
    // to read one field.
    const std::optional<ImageEditorLayer> selected = viewModel.document.get().selectedLayer();
    // The plain `auto` return type copies the field out, so the result stays valid after
    // `selected` is destroyed. Returning a reference here would dangle.
    return selected ? (*selected).*field : neutral.*field;
}

// Defined by exclusion: a layer that is no group, adjustment or filter passes, fill layers
// included. Content edits accept that, while contentBounds has to rule the fills out itself.
bool carriesPixels(const ImageEditorLayer& layer)
{
    return !layer.isGroup() && !layer.isAdjustmentLayer() && !layer.isFilterLayer();
}

// The selected layers `keep` holds for that are not locked in their hierarchy.
std::vector<qsizetype> selectedIndicesWhere(const ImageEditorViewModel& viewModel,
                                            const ImageEditorLayerPredicate& keep)
{
    // The lock test applied here is the one for the layer as a whole. The smart object queries at
    // the end of the file test pixel or position locks instead.
    return selectedLayerIndicesWhere(viewModel, keep, &ImageEditorDocument::isLayerLockedInHierarchy);
}

// Written as a negated `<=` so that a NaN difference counts as differing. With a plain `>` a NaN
// would pass for equal.
bool differsBeyond(double a, double b, double tolerance) { return !(std::abs(a - b) <= tolerance); }

} // namespace

// --- selected layer readouts ---------------------------------------------------

double ImageEditorViewModel::selectedLayerOpacity() const
{
    return selectedLayerValue(*this, &ImageEditorLayer::opacity);
}

double ImageEditorViewModel::selectedLayerFillOpacity() const
{
    return selectedLayerValue(*this, &ImageEditorLayer::fillOpacity);
}

double ImageEditorViewModel::selectedLayerBlendIfSourceBlack() const
{
    return selectedLayerValue(*this, &ImageEditorLayer::blendIfSourceBlack);
}

double ImageEditorViewModel::selectedLayerBlendIfSourceWhite() const
{
    return selectedLayerValue(*this, &ImageEditorLayer::blendIfSourceWhite);
}

double ImageEditorViewModel::selectedLayerBlendIfUnderlyingBlack() const
{
    return selectedLayerValue(*this, &ImageEditorLayer::blendIfUnderlyingBlack);
}

double ImageEditorViewModel::selectedLayerBlendIfUnderlyingWhite() const
{
    return selectedLayerValue(*this, &ImageEditorLayer::blendIfUnderlyingWhite);
}

double ImageEditorViewModel::selectedLayerMaskDensity() const
{
    return selectedLayerValue(*this, &ImageEditorLayer::maskDensity);
}

double ImageEditorViewModel::selectedLayerMaskFeather() const
{
    return selectedLayerValue(*this, &ImageEditorLayer::maskFeather);
}

ImageEditorBlendMode ImageEditorViewModel::selectedLayerBlendMode() const
{
    return selectedLayerValue(*this, &ImageEditorLayer::blendMode);
}

QString ImageEditorViewModel::selectedLayerName() const { return selectedLayerValue(*this, &ImageEditorLayer::name); }

// --- selected layers and edit targets --------------------------------------------

std::vector<qsizetype> ImageEditorViewModel::selectedLayerIndices() const
{
    const auto selected = keptSelectedLayerIndices(*this);
    // Copied into a vector the caller owns, so a later change of selection does not alter a list
    // already handed out.
    return {selected->begin(), selected->end()};
}

// One eligible layer is enough: a mixed selection stays editable, and the edit list simply leaves
// out the layers that do not qualify.
bool ImageEditorViewModel::canEditSelectedLayerBlendIf() const { return !contentEditTargetIndices().empty(); }

bool ImageEditorViewModel::canEditSelectedLayerMask() const { return !maskEditTargetIndices().empty(); }

std::vector<ImageEditorBlendMode> ImageEditorViewModel::availableBlendModes() const
{
    const std::vector<qsizetype> selected = selectedLayerIndices();
    // This return has to come before the `all_of` below, which is true for an empty range and
    // would offer pass-through with nothing selected.
    if (selected.empty())
        return {ImageEditorBlendMode::normal};
    const auto& layers = document.get().layers;
    const bool allGroups =
        std::ranges::all_of(selected, [&](qsizetype index) { return layers[std::size_t(index)].isGroup(); });
    std::vector<ImageEditorBlendMode> modes;
    for (ImageEditorBlendMode mode : allCases<ImageEditorBlendMode>()) {
        // Pass-through is offered only when the whole selection consists of groups; a single other
        // layer among them removes it from the list.
        if (mode != ImageEditorBlendMode::passThrough || allGroups)
            modes.push_back(mode);
    }
    return modes;
}

std::vector<qsizetype> ImageEditorViewModel::opacityEditTargetIndices() const
{
    // The predicate accepts every kind of layer, groups and adjustments included, so only the lock
    // test narrows the selection.
    return selectedIndicesWhere(*this, [](const ImageEditorLayer&) { return true; });
}

std::vector<qsizetype> ImageEditorViewModel::contentEditTargetIndices() const
{
    return selectedIndicesWhere(*this, carriesPixels);
}

std::vector<qsizetype> ImageEditorViewModel::maskEditTargetIndices() const
{
    return selectedIndicesWhere(*this, [](const ImageEditorLayer& layer) { return layer.mask.has_value(); });
}

std::vector<qsizetype> ImageEditorViewModel::blendModeEditTargetIndices(ImageEditorBlendMode mode) const
{
    // With a group and a pixel layer selected, both unlocked, pass-through yields just the group,
    // while any other mode yields both.
    return selectedIndicesWhere(*this, [mode](const ImageEditorLayer& layer) {
        if (layer.isAdjustmentLayer() || layer.isFilterLayer())
            return false;
        return layer.isGroup() || mode != ImageEditorBlendMode::passThrough;
    });
}

// --- layer set queries -------------------------------------------------------------

std::vector<qsizetype> ImageEditorViewModel::outermostLayerIndices(const std::set<QUuid>& ids) const
{
    const auto& layers = document.get().layers;
    std::vector<qsizetype> inSet;
    std::set<QUuid> nested;
    for (const std::size_t index : layers.indicesOf(ids)) {
        inSet.push_back(qsizetype(index));
        if (layers[index].isGroup())
            nested.merge(layerAndDescendantIDs(*this, layers[index].id));
    }
    std::erase_if(inSet, [&](qsizetype index) { return nested.contains(layers[std::size_t(index)].id); });
    return inSet;
}

// The descendants are looked up by ID through this view model, not in the `layers` passed in. The
// argument only decides which layers the search starts from.
std::set<QUuid> ImageEditorViewModel::layerIDsIncludingDescendants(const ImageEditorDocumentLayers& layers) const
{
    std::set<QUuid> ids;
    for (const ImageEditorLayer& layer : layers) {
        ids.insert(layer.id);
        // The sets may overlap when a group and its child are both listed; `merge` leaves
        // duplicates behind, so that is harmless.
        if (layer.isGroup())
            ids.merge(layerAndDescendantIDs(*this, layer.id));
    }
    return ids;
}

std::set<QUuid> ImageEditorViewModel::layerIDsExpandingGroups(const std::set<QUuid>& ids) const
{
    // Starting from a copy keeps every ID passed in, even one that matches no layer.
    std::set<QUuid> expanded = ids;
    const ImageEditorDocumentLayers& layers = document.get().layers;
    for (const std::size_t index : layers.indicesOf(ids)) {
        if (layers[index].isGroup())
            expanded.merge(layerAndDescendantIDs(*this, layers[index].id));
    }
    return expanded;
}

std::set<QUuid> ImageEditorViewModel::groupIDsWithNestedGroups(const std::set<QUuid>& ids) const
{
    std::set<QUuid> groups;
    const ImageEditorDocumentLayers& layers = document.get().layers;
    for (const std::size_t index : layers.indicesOf(ids)) {
        // Layers that are not groups add nothing, so a set without groups gives an empty result.
        if (layers[index].isGroup())
            groups.merge(groupAndNestedGroupIDs(*this, layers[index]));
    }
    return groups;
}

QRectF ImageEditorViewModel::contentBounds(const std::set<QUuid>& ids) const
{
    const ImageEditorDocument& current = document.get();
    // Empty until the first layer counts. Starting from a default rectangle instead could pull the
    // origin into the union.
    std::optional<QRectF> bounds;
    for (const std::size_t index : current.layers.indicesOf(ids)) {
        const ImageEditorLayer& layer = current.layers[index];
        if (!carriesPixels(layer) || layer.isSolidColorFillLayer() || layer.isPatternFillLayer()
            || layer.isGradientFillLayer())
            continue;
        // The same function places a layer's picture in drawLayer, so the bounds follow what is
        // drawn rather than the bare frame.
        const QRectF rendered = renderedBounds(layer, current.globalLightAngle);
        // For example, (10, 10, 20, 20) united with (50, 0, 10, 10) gives (10, 0, 50, 30).
        bounds = bounds ? RectMath::united(*bounds, rendered) : rendered;
    }
    // When no layer counts, the answer is the whole canvas, so a caller cannot tell that case from
    // content filling the canvas.
    return bounds.value_or(QRectF(QPointF(0, 0), current.canvasSize));
}

std::vector<qsizetype> ImageEditorViewModel::makeUniqueCandidateIndices(const std::set<QUuid>& ids) const
{
    const ImageEditorDocument& current = document.get();
    std::vector<qsizetype> indices;
    for (const std::size_t index : current.layers.indicesOf(ids)) {
        const ImageEditorLayer& layer = current.layers[index];
        const std::optional<ImageEditorSmartObjectContent> content = layer.smartObjectContent();
        if (!content || current.arePixelsLockedInHierarchy(layer))
            continue;
        // The search covers the whole document, not just `ids`: a layer qualifies even if the one
        // sharing its source is not in the set. If both are in the set and unlocked, both are
        // returned.
        const bool shared = std::ranges::any_of(current.layers, [&](const ImageEditorLayer& other) {
            const std::optional<ImageEditorSmartObjectContent> otherContent = other.smartObjectContent();
            return other.id != layer.id && otherContent && otherContent->sourceID == content->sourceID;
        });
        if (shared)
            indices.push_back(qsizetype(index));
    }
    return indices;
}

std::set<QUuid> ImageEditorViewModel::smartObjectSourceIDs(const std::set<QUuid>& ids) const
{
    const ImageEditorDocument& current = document.get();
    // Being a set, it lists a source once however many of the layers use it.
    std::set<QUuid> sources;
    for (const std::size_t index : current.layers.indicesOf(ids)) {
        const ImageEditorLayer& layer = current.layers[index];
        const std::optional<ImageEditorSmartObjectContent> content = layer.smartObjectContent();
        if (content && !current.arePixelsLockedInHierarchy(layer))
            sources.insert(content->sourceID);
    }
    return sources;
}

std::vector<ImageEditorViewModel::SmartObjectTransformReset>
ImageEditorViewModel::smartObjectTransformResets(const std::set<QUuid>& ids) const
{
    // Absorbs the rounding left by computing the target from the centre, so a layer already at its
    // original size is not reported.
    constexpr double tolerance = 0.000001;
    const ImageEditorDocument& current = document.get();
    std::vector<SmartObjectTransformReset> resets;
    for (const std::size_t index : current.layers.indicesOf(ids)) {
        const ImageEditorLayer& layer = current.layers[index];
        const std::optional<ImageEditorSmartObjectContent> content = layer.smartObjectContent();
        // A reset moves and resizes the frame, so the position lock decides here, not the pixel
        // lock used by the two queries above.
        if (!content || current.isPositionLockedInHierarchy(layer))
            continue;
        // A frame with negative width or height is turned into its positive equivalent first, so
        // the size comparison below is not upset by the sign.
        const QRectF frame = RectMath::standardized(layer.frame);
        // Each side is at least 1, so a missing or zero original size cannot produce an empty
        // target.
        const QSizeF size(std::max(content->originalSize.width(), 1.0), std::max(content->originalSize.height(), 1.0));
        const QPointF center = frame.center();
        // The centre stays put while the size returns to the original. A frame (100, 50, 300, 200)
        // with an original of 600 x 400 has its centre at (250, 150), giving (-50, -50, 600, 400).
        const QRectF target(center.x() - size.width() / 2, center.y() - size.height() / 2, size.width(), size.height());
        if (differsBeyond(frame.x(), target.x(), tolerance) || differsBeyond(frame.y(), target.y(), tolerance)
            || differsBeyond(frame.width(), target.width(), tolerance)
            || differsBeyond(frame.height(), target.height(), tolerance))
            resets.push_back({qsizetype(index), target});
    }
    return resets;
}

} // namespace nilt
