/*
 * Answers each query by finding the id on the active layer and then reading entries by position.
 * The plain readers look at that one entry and do not ask whether it can be edited. The state
 * readers first pass through editableTargets, then take the first target's value as the reference
 * and compare the targets with it; the mask states share maskState, which also demands a mask on
 * each target. Nothing is cached, so an answer describes the document only as it was at the call.
 */
#include "filters/ImageEditorSmartFilterValues.h"

#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorViewModel.h"
#include "filters/ImageEditorSmartFilterTargets.h"

#include <algorithm>
#include <cmath>

namespace nilt {
namespace {

// The targets when the active layer is itself one an edit would change:
// it takes filters, its pixels are unlocked and it has the entry.
std::optional<ImageEditorSmartFilterTargets> editableTargets(const ImageEditorViewModel& viewModel, const QUuid& id,
                                                             bool excludesBackdrop)
{
    std::optional<ImageEditorSmartFilterTargets> targets = smartFilterTargets(viewModel, id);
    if (!targets)
        return std::nullopt;
    // Only the mask states ask for this exclusion, so an entry that applies to the backdrop still
    // has an opacity and a blend mode state. The flag is read from the active layer's entry alone,
    // not from the other targets.
    if (excludesBackdrop && activeSmartFilter(viewModel, *targets).appliesToBackdrop)
        return std::nullopt;
    const ImageEditorDocument& document = viewModel.document.get();
    const ImageEditorLayer& active = document.layers[std::size_t(targets->location.layerIndex)];
    // The targets come from the selected layers and can leave out the active one, hence the last
    // test. It also means that the list is not empty, which the callers rely on when they take
    // front().
    if (active.isGroup() || active.isAdjustmentLayer() || active.isFilterLayer()
        || document.arePixelsLockedInHierarchy(active) || !targets->includesActiveLayer())
        return std::nullopt;
    return targets;
}

// `read` is called only once each target is known to have a mask, so it need not handle an entry
// without one. T needs an equality operator.
template <typename T, typename Read>
ImageEditorSmartFilterValueState<T> maskState(const ImageEditorViewModel& viewModel, const QUuid& id, Read read)
{
    const std::optional<ImageEditorSmartFilterTargets> targets = editableTargets(viewModel, id, true);
    if (!targets)
        return ImageEditorSmartFilterValueState<T>::unavailable();
    const qsizetype position = targets->location.smartFilterIndex;
    const bool allMasked = std::ranges::all_of(targets->layerIndices, [&](qsizetype index) {
        return smartFilterAt(viewModel, index, position).mask.has_value();
    });
    // A missing mask counts as disagreement: with masks on two of three targets the state is
    // mixed, and it is also mixed when none has one.
    if (!allMasked)
        return ImageEditorSmartFilterValueState<T>::mixed();
    const T first = read(smartFilterAt(viewModel, targets->layerIndices.front(), position));
    for (qsizetype index : targets->layerIndices) {
        if (!(read(smartFilterAt(viewModel, index, position)) == first))
            return ImageEditorSmartFilterValueState<T>::mixed();
    }
    return ImageEditorSmartFilterValueState<T>::value(first);
}

} // namespace

std::optional<double> smartFilterOpacity(const ImageEditorViewModel& viewModel, const QUuid& id)
{
    // The location is enough here: a locked layer still shows its opacity, although
    // smartFilterOpacityState is unavailable for it.
    const std::optional<ImageEditorSmartFilterLocation> location = activeLayerSmartFilterLocation(viewModel, id);
    if (!location)
        return std::nullopt;
    return smartFilterAt(viewModel, location->layerIndex, location->smartFilterIndex).clampedOpacity();
}

// `reader` must not be null, since it is called through without a check.
std::optional<double> smartFilterMaskValue(const ImageEditorViewModel& viewModel, const QUuid& id,
                                           ImageEditorSmartFilterMaskReader reader)
{
    const std::optional<ImageEditorSmartFilterLocation> location = activeLayerSmartFilterLocation(viewModel, id);
    if (!location)
        return std::nullopt;
    const ImageEditorSmartFilter& filter = smartFilterAt(viewModel, location->layerIndex, location->smartFilterIndex);
    // No mask gives no value, so a caller can tell it from a mask whose value is 0.
    if (!filter.mask)
        return std::nullopt;
    return (filter.*reader)();
}

std::optional<double> smartFilterMaskDensity(const ImageEditorViewModel& viewModel, const QUuid& id)
{
    return smartFilterMaskValue(viewModel, id, &ImageEditorSmartFilter::clampedMaskDensity);
}

std::optional<double> smartFilterMaskFeather(const ImageEditorViewModel& viewModel, const QUuid& id)
{
    return smartFilterMaskValue(viewModel, id, &ImageEditorSmartFilter::clampedMaskFeather);
}

ImageEditorSmartFilterValueState<double> smartFilterOpacityState(const ImageEditorViewModel& viewModel, const QUuid& id)
{
    const std::optional<ImageEditorSmartFilterTargets> targets = editableTargets(viewModel, id, false);
    if (!targets)
        return ImageEditorSmartFilterValueState<double>::unavailable();
    const qsizetype position = targets->location.smartFilterIndex;
    const double first = smartFilterAt(viewModel, targets->layerIndices.front(), position).clampedOpacity();
    for (qsizetype index : targets->layerIndices) {
        // Each opacity is measured against the first, not its neighbour: 0.5 and 0.5000005 agree
        // and report 0.5, while 0.5 and 0.500002 are mixed. The negated test matters for NaN,
        // which fails every comparison and so ends as mixed; a plain "greater than" would let it
        // through.
        if (!(std::abs(smartFilterAt(viewModel, index, position).clampedOpacity() - first) <= 0.000001))
            return ImageEditorSmartFilterValueState<double>::mixed();
    }
    return ImageEditorSmartFilterValueState<double>::value(first);
}

ImageEditorSmartFilterValueState<double> smartFilterMaskValueState(const ImageEditorViewModel& viewModel,
                                                                   const QUuid& id,
                                                                   ImageEditorSmartFilterMaskReader reader)
{
    return maskState<double>(viewModel, id,
                             [reader](const ImageEditorSmartFilter& filter) { return (filter.*reader)(); });
}

ImageEditorSmartFilterValueState<double> smartFilterMaskDensityState(const ImageEditorViewModel& viewModel,
                                                                     const QUuid& id)
{
    return smartFilterMaskValueState(viewModel, id, &ImageEditorSmartFilter::clampedMaskDensity);
}

ImageEditorSmartFilterValueState<double> smartFilterMaskFeatherState(const ImageEditorViewModel& viewModel,
                                                                     const QUuid& id)
{
    return smartFilterMaskValueState(viewModel, id, &ImageEditorSmartFilter::clampedMaskFeather);
}

// Goes through maskState so that the flag of an entry without a mask is never taken for a value.
ImageEditorSmartFilterValueState<bool> smartFilterMaskInvertedState(const ImageEditorViewModel& viewModel,
                                                                    const QUuid& id)
{
    return maskState<bool>(viewModel, id, [](const ImageEditorSmartFilter& filter) { return filter.isMaskInverted; });
}

std::optional<ImageEditorBlendMode> smartFilterBlendMode(const ImageEditorViewModel& viewModel, const QUuid& id)
{
    const std::optional<ImageEditorSmartFilterLocation> location = activeLayerSmartFilterLocation(viewModel, id);
    if (!location)
        return std::nullopt;
    return smartFilterAt(viewModel, location->layerIndex, location->smartFilterIndex).effectiveBlendMode();
}

ImageEditorSmartFilterValueState<ImageEditorBlendMode> smartFilterBlendModeState(const ImageEditorViewModel& viewModel,
                                                                                 const QUuid& id)
{
    using State = ImageEditorSmartFilterValueState<ImageEditorBlendMode>;
    const std::optional<ImageEditorSmartFilterTargets> targets = editableTargets(viewModel, id, false);
    if (!targets)
        return State::unavailable();
    const qsizetype position = targets->location.smartFilterIndex;
    // Compares the effective modes, the same reading smartFilterBlendMode gives, so the single
    // value and the shared state cannot differ in how they read an entry.
    const ImageEditorBlendMode first =
        smartFilterAt(viewModel, targets->layerIndices.front(), position).effectiveBlendMode();
    for (qsizetype index : targets->layerIndices) {
        if (smartFilterAt(viewModel, index, position).effectiveBlendMode() != first)
            return State::mixed();
    }
    return State::value(first);
}

bool isSmartFilterLoaded(const ImageEditorViewModel& viewModel, const QUuid& id)
{
    // Cheap test first: selectedLayer() below yields a whole layer by value, which is needed only
    // when the ids match.
    if (viewModel.filterControls.loadedSmartFilterID.get() != id)
        return false;
    const std::optional<ImageEditorLayer> layer = viewModel.document.get().selectedLayer();
    // The loaded id alone does not prove that the selected layer holds the filter, so its list is
    // searched too; no selected layer means false.
    return layer
           && std::ranges::find(layer->smartFilters, id, &ImageEditorSmartFilter::id) != layer->smartFilters.end();
}

} // namespace nilt
