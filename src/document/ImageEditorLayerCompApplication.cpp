#include "document/ImageEditorLayerCompApplication.h"

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayerComp.h"
#include "document/ImageEditorLayerNesting.h"
#include "document/import/ImagePNGData.h"
#include "document/layers/BitmapBackedCopy.h"
#include "document/project/ImageEditorProjectRasterData.h"
#include "document/project/ImageEditorProjectShapeContent.h"
#include "document/project/ImageEditorProjectLayerKind.h"
#include "document/project/ImageEditorProjectLayerStyle.h"
#include "document/styles/ImageEditorLayerStyle.h"
#include "pixels/ImageEditorMaskSampling.h"

#include <cmath>

#include <algorithm>
#include <map>
#include <set>

namespace nilt::ImageEditorLayerCompApplication {
namespace {

// Upper bound first, then lower.
double clamped(double value, double lower, double upper) { return std::max(std::min(value, upper), lower); }

constexpr double maximumMaskFeather = 80;

// Positions in the order, first occurrence winning when an id repeats.
std::map<QUuid, std::size_t> orderPositions(const std::vector<QUuid>& layerOrder)
{
    std::map<QUuid, std::size_t> positions;
    for (std::size_t i = 0; i < layerOrder.size(); ++i)
        positions.emplace(layerOrder[i], i);
    return positions;
}

// The permutation of `layers` that the order gives, as indices.
std::vector<std::size_t> orderedIndices(const std::vector<QUuid>& layerOrder, const ImageEditorDocument& document)
{
    const std::size_t count = document.layers.size();
    std::vector<std::size_t> indices(count);
    for (std::size_t i = 0; i < count; ++i)
        indices[i] = i;
    if (layerOrder.empty())
        return indices;
    const std::map<QUuid, std::size_t> positions = orderPositions(layerOrder);
    const auto position = [&](std::size_t index) -> std::optional<std::size_t> {
        const auto it = positions.find(document.layers[index].id);
        return it == positions.end() ? std::nullopt : std::optional(it->second);
    };
    // Listed layers by position, then the rest; stable keeps the relative
    // order of the rest and of duplicate ids.
    std::ranges::stable_sort(indices, [&](std::size_t a, std::size_t b) {
        const auto pa = position(a);
        const auto pb = position(b);
        if (pa && pb)
            return *pa < *pb;
        return pa.has_value() && !pb.has_value();
    });
    return indices;
}

// A difference of exactly the tolerance still counts as equal.
bool nearlyEqual(double a, double b) { return std::abs(a - b) <= 0.000001; }

bool snapshotMatches(const std::optional<PlatformImage>& image, bool hasSnapshot, const std::optional<QByteArray>& data)
{
    if (!hasSnapshot)
        return true;
    if (!data)
        return !image.has_value();
    if (!image)
        return false;
    const std::optional<QByteArray> encoded = pngData(*image);
    return encoded && *encoded == *data;
}

std::set<QUuid> filteredLinks(const ImageEditorLayer& layer, const ImageEditorLayerCompLayerState& state,
                              const std::set<QUuid>& layerIDs)
{
    std::set<QUuid> links;
    for (const QUuid& id : state.linkedLayerIDs) {
        if (id != layer.id && layerIDs.contains(id))
            links.insert(id);
    }
    return links;
}

std::optional<QUuid> validatedGroup(const ImageEditorLayer& layer, const ImageEditorLayerCompLayerState& state,
                                    const std::set<QUuid>& groupIDs)
{
    if (state.groupID && *state.groupID != layer.id && groupIDs.contains(*state.groupID))
        return state.groupID;
    return std::nullopt;
}

void documentIDs(const ImageEditorDocument& document, std::set<QUuid>& layerIDs, std::set<QUuid>& groupIDs)
{
    for (const ImageEditorLayer& layer : document.layers) {
        layerIDs.insert(layer.id);
        if (layer.isGroup())
            groupIDs.insert(layer.id);
    }
}

// What applying writes of a state's style and settings, made once for every
// state that shares them, and shared by the layers it is written to: a comp
// of 10,000 unstyled layers writes one style, not 10,000 copies of it.
class AppliedSections {
public:
    const ImageEditorSharedSection<ImageEditorLayerStyle>&
    style(const ImageEditorSharedSection<ImageEditorProjectLayerStyle>& stored)
    {
        return madeOnce(m_styles, &stored.get(), [&stored] { return ImageEditorSharedSection(layerStyle(stored)); });
    }

    // Settings at the default are held as nothing, as a layer read from a
    // file holds them.
    const ImageEditorSharedSection<ImageEditorAdjustmentSettings>& settings(const ImageEditorAdjustmentSettings& stored)
    {
        return normalizedOnce(m_adjustmentSettings, stored);
    }
    const ImageEditorSharedSection<ImageEditorFilterSettings>& settings(const ImageEditorFilterSettings& stored)
    {
        return normalizedOnce(m_filterSettings, stored);
    }

private:
    template <typename Shared, typename Make>
    static const Shared& madeOnce(std::map<const void*, Shared>& made, const void* key, const Make& make)
    {
        auto it = made.find(key);
        if (it == made.end())
            it = made.emplace(key, make()).first;
        return it->second;
    }

    template <typename Settings>
    static const ImageEditorSharedSection<Settings>&
    normalizedOnce(std::map<const void*, ImageEditorSharedSection<Settings>>& made, const Settings& stored)
    {
        return madeOnce(made, &stored, [&stored] {
            return ImageEditorSharedSection<Settings>::sharedUnlessDefault(normalized(stored));
        });
    }

    std::map<const void*, ImageEditorSharedSection<ImageEditorLayerStyle>> m_styles;
    std::map<const void*, ImageEditorSharedSection<ImageEditorAdjustmentSettings>> m_adjustmentSettings;
    std::map<const void*, ImageEditorSharedSection<ImageEditorFilterSettings>> m_filterSettings;
};

// A layer whose settings already equal what is written keeps its own: the
// documents before and after the application share them.
template <typename Settings>
void writeAppliedSettings(ImageEditorSharedSection<Settings>& layerSettings,
                          const ImageEditorSharedSection<Settings>& applied)
{
    if (!(layerSettings == applied))
        layerSettings = applied;
}

void restoreLayer(ImageEditorLayer& layer, const ImageEditorLayerCompLayerState& state,
                  const ImageEditorLayerComp& comp, const std::set<QUuid>& layerIDs, const std::set<QUuid>& groupIDs,
                  AppliedSections& applied)
{
    if (comp.capturesVisibility)
        layer.isVisible = state.isVisible;
    if (comp.capturesPosition)
        layer.frame = state.frame;

    layer.opacity = clamped(state.opacity, 0, 1);
    layer.fillOpacity = clamped(state.fillOpacity, 0, 1);
    layer.isMaskLinked = state.isMaskLinked;
    layer.blendIfSourceBlack = clamped(state.blendIfSourceBlack, 0, 1);
    layer.blendIfSourceWhite = std::max(layer.blendIfSourceBlack, std::min(state.blendIfSourceWhite, 1.0));
    layer.blendIfUnderlyingBlack = clamped(state.blendIfUnderlyingBlack, 0, 1);
    layer.blendIfUnderlyingWhite = std::max(layer.blendIfUnderlyingBlack, std::min(state.blendIfUnderlyingWhite, 1.0));
    layer.isMaskEnabled = state.isMaskEnabled;
    layer.maskDensity = clamped(state.maskDensity, 0, 1);
    layer.maskFeather = clamped(state.maskFeather, 0, maximumMaskFeather);
    // As stored: the mask sampling caps the scale where it is used.
    layer.maskFeatherSamplingScale = state.maskFeatherSamplingScale;

    // A stored mask that cannot be read is no reason to lose the layer's
    // own: only a snapshot of "no mask" removes it.
    if (state.hasMaskSnapshot) {
        if (!state.maskData) {
            layer.setMask(std::nullopt);
        } else if (const auto decoded = ImageEditorProjectRasterData::image(*state.maskData)) {
            layer.setMask(bitmapBackedCopy(*decoded));
        }
    }
    // The cut-out mask follows the same rule.
    if (state.hasPostFilterCutoutMaskSnapshot) {
        if (!state.postFilterCutoutMaskData) {
            layer.postFilterCutoutMask.reset();
        } else if (auto decoded = ImageEditorProjectRasterData::image(*state.postFilterCutoutMaskData)) {
            layer.postFilterCutoutMask = std::move(*decoded);
        }
    }

    layer.isVectorMaskEnabled = state.isVectorMaskEnabled;
    layer.isVectorMaskInverted = state.isVectorMaskInverted;

    if (comp.capturesAppearance) {
        layer.style = applied.style(state.style);
        layer.blendMode = state.blendMode;
    }
    if (state.kind)
        layer.kind = layerKind(*state.kind);
    if (state.smartFilters)
        layer.smartFilters = *state.smartFilters;
    if (state.adjustmentSettings)
        writeAppliedSettings(layer.adjustmentSettings, applied.settings(*state.adjustmentSettings));
    if (state.filterSettings)
        writeAppliedSettings(layer.filterSettings, applied.settings(*state.filterSettings));
    if (state.hasVectorMaskSnapshot) {
        if (state.vectorMask)
            layer.vectorMask = shapeContent(*state.vectorMask);
        else
            layer.vectorMask.reset();
    }

    layer.linkedLayerIDs = filteredLinks(layer, state, layerIDs);
    // Only membership in a layer that was a group before this application
    // is kept; a comp that makes no tree even so is undone by `apply`.
    layer.groupID = validatedGroup(layer, state, groupIDs);

    layer.isLocked = state.isLocked;
    layer.locksPixels = state.locksPixels;
    layer.locksPosition = state.locksPosition;
    layer.locksTransparentPixels = state.locksTransparentPixels;
    layer.isGroupExpanded = state.isGroupExpanded;
    layer.isClippingMask = state.isClippingMask;
    layer.labelColor = state.labelColor;
}

struct LayerSelection {
    std::optional<QUuid> primary;
    std::set<QUuid> selected;
};

LayerSelection compSelection(const ImageEditorLayerComp& comp, const ImageEditorDocument& document)
{
    std::set<QUuid> ids;
    for (const ImageEditorLayer& layer : document.layers)
        ids.insert(layer.id);

    std::optional<QUuid> primary;
    if (comp.selectedLayerID && ids.contains(*comp.selectedLayerID))
        primary = comp.selectedLayerID;
    else if (document.selectedLayerID && ids.contains(*document.selectedLayerID))
        primary = document.selectedLayerID;
    else if (!document.layers.empty())
        primary = document.layers.back().id;

    std::set<QUuid> selected;
    for (const QUuid& id : comp.selectedLayerIDs) {
        if (ids.contains(id))
            selected.insert(id);
    }
    if (primary)
        selected.insert(*primary);
    return {primary, std::move(selected)};
}

void restoreSelection(const ImageEditorLayerComp& comp, ImageEditorDocument& document)
{
    LayerSelection selection = compSelection(comp, document);
    document.selectedLayerID = selection.primary;
    document.selectedLayerIDs = std::move(selection.selected);
}

} // namespace

std::vector<QUuid> expectedLayerOrder(const std::vector<QUuid>& layerOrder, const ImageEditorDocument& document)
{
    std::vector<QUuid> ids;
    ids.reserve(document.layers.size());
    for (const std::size_t index : orderedIndices(layerOrder, document))
        ids.push_back(document.layers[index].id);
    return ids;
}

void applyLayerOrder(const std::vector<QUuid>& layerOrder, ImageEditorDocument& document)
{
    if (layerOrder.empty())
        return;
    document.layers.reorder(orderedIndices(layerOrder, document));
}

void apply(const ImageEditorLayerComp& comp, ImageEditorDocument& document,
           const std::optional<QUuid>& selectedLayerCompID)
{
    // The first state of an id wins.
    std::map<QUuid, const ImageEditorLayerCompLayerState*> states;
    for (const ImageEditorLayerCompLayerState& state : comp.layerStates)
        states.emplace(state.layerID, &state);

    // Taken before any layer changes, so a kind restored on one layer does
    // not decide the groups of the others.
    std::set<QUuid> layerIDs;
    std::set<QUuid> groupIDs;
    for (const ImageEditorLayer& layer : document.layers) {
        layerIDs.insert(layer.id);
        if (layer.isGroup())
            groupIDs.insert(layer.id);
    }

    // The tree before, to fall back to: a comp stored in a file may put
    // groups inside each other, or turn a group that still holds layers
    // into another kind.
    struct Place {
        std::optional<QUuid> groupID;
        std::optional<ImageEditorLayerKind> groupKind;
    };
    std::vector<Place> places;
    places.reserve(document.layers.size());
    for (const ImageEditorLayer& layer : document.layers)
        places.push_back({layer.groupID, layer.isGroup() ? std::optional(layer.kind) : std::nullopt});

    AppliedSections applied;
    for (ImageEditorLayer& layer : document.layers.editAll()) {
        const auto it = states.find(layer.id);
        if (it != states.end())
            restoreLayer(layer, *it->second, comp, layerIDs, groupIDs, applied);
    }
    if (ImageEditorLayerNesting::treeFault(document.layers)) {
        for (std::size_t i = 0; i < places.size(); ++i) {
            document.layers.edit(i).groupID = places[i].groupID;
            if (places[i].groupKind)
                document.layers.edit(i).kind = *places[i].groupKind;
        }
    }
    applyLayerOrder(comp.layerOrder, document);
    restoreSelection(comp, document);
    document.selectedLayerCompID = selectedLayerCompID;
}

bool maskMatchesSnapshot(const std::optional<PlatformImage>& mask, const ImageEditorLayerCompLayerState& state)
{
    return snapshotMatches(mask, state.hasMaskSnapshot, state.maskData);
}

bool cutoutMaskMatchesSnapshot(const std::optional<PlatformImage>& mask, const ImageEditorLayerCompLayerState& state)
{
    return snapshotMatches(mask, state.hasPostFilterCutoutMaskSnapshot, state.postFilterCutoutMaskData);
}

bool layerMatchesState(const ImageEditorLayer& layer, const ImageEditorLayerCompLayerState& state,
                       const ImageEditorLayerComp& comp, const std::set<QUuid>& layerIDs,
                       const std::set<QUuid>& groupIDs)
{
    if (comp.capturesVisibility && layer.isVisible != state.isVisible)
        return false;
    if (comp.capturesPosition
        && !(nearlyEqual(layer.frame.x(), state.frame.x()) && nearlyEqual(layer.frame.y(), state.frame.y())
             && nearlyEqual(layer.frame.width(), state.frame.width())
             && nearlyEqual(layer.frame.height(), state.frame.height())))
        return false;
    if (!nearlyEqual(layer.opacity, clamped(state.opacity, 0, 1))
        || !nearlyEqual(layer.fillOpacity, clamped(state.fillOpacity, 0, 1)))
        return false;
    // The whites as applying writes them: never below the black.
    if (!nearlyEqual(layer.blendIfSourceBlack, clamped(state.blendIfSourceBlack, 0, 1))
        || !nearlyEqual(layer.blendIfSourceWhite,
                        std::max(layer.blendIfSourceBlack, std::min(state.blendIfSourceWhite, 1.0)))
        || !nearlyEqual(layer.blendIfUnderlyingBlack, clamped(state.blendIfUnderlyingBlack, 0, 1))
        || !nearlyEqual(layer.blendIfUnderlyingWhite,
                        std::max(layer.blendIfUnderlyingBlack, std::min(state.blendIfUnderlyingWhite, 1.0))))
        return false;
    if (!nearlyEqual(layer.maskDensity, clamped(state.maskDensity, 0, 1))
        || !nearlyEqual(layer.maskFeather, clamped(state.maskFeather, 0, maximumMaskFeather)))
        return false;
    if (!nearlyEqual(ImageEditorMaskSampling::samplingScale(layer.maskFeatherSamplingScale),
                     ImageEditorMaskSampling::samplingScale(state.maskFeatherSamplingScale)))
        return false;
    if (layer.isMaskLinked != state.isMaskLinked || layer.isMaskEnabled != state.isMaskEnabled
        || layer.isVectorMaskEnabled != state.isVectorMaskEnabled
        || layer.isVectorMaskInverted != state.isVectorMaskInverted)
        return false;
    if (comp.capturesAppearance
        && (!(ImageEditorProjectLayerStyle::make(layer.style) == state.style) || layer.blendMode != state.blendMode))
        return false;
    if (state.kind && !(ImageEditorProjectLayerKind::make(layer.kind) == *state.kind))
        return false;
    if (state.smartFilters && layer.smartFilters != *state.smartFilters)
        return false;
    if (state.adjustmentSettings && !(layer.adjustmentSettings == normalized(*state.adjustmentSettings)))
        return false;
    if (state.filterSettings && !(layer.filterSettings == normalized(*state.filterSettings)))
        return false;
    if (state.hasVectorMaskSnapshot) {
        if (layer.vectorMask.has_value() != state.vectorMask.has_value())
            return false;
        if (layer.vectorMask && !(ImageEditorProjectShapeContent::make(*layer.vectorMask) == *state.vectorMask))
            return false;
    }
    if (layer.linkedLayerIDs != filteredLinks(layer, state, layerIDs)
        || layer.groupID != validatedGroup(layer, state, groupIDs))
        return false;
    if (layer.isLocked != state.isLocked || layer.locksPixels != state.locksPixels
        || layer.locksPosition != state.locksPosition || layer.locksTransparentPixels != state.locksTransparentPixels
        || layer.isGroupExpanded != state.isGroupExpanded || layer.isClippingMask != state.isClippingMask
        || layer.labelColor != state.labelColor)
        return false;
    // Masks last: they cost a PNG encoding each.
    return maskMatchesSnapshot(layer.mask, state) && cutoutMaskMatchesSnapshot(layer.postFilterCutoutMask, state);
}

bool isApplied(const ImageEditorLayerComp& comp, const ImageEditorDocument& document)
{
    if (!document.selectedLayerCompID || *document.selectedLayerCompID != comp.id)
        return false;
    std::map<QUuid, const ImageEditorLayer*> layers;
    for (const ImageEditorLayer& layer : document.layers)
        layers.emplace(layer.id, &layer);
    std::set<QUuid> layerIDs;
    std::set<QUuid> groupIDs;
    documentIDs(document, layerIDs, groupIDs);
    for (const ImageEditorLayerCompLayerState& state : comp.layerStates) {
        const auto it = layers.find(state.layerID);
        if (it == layers.end() || !layerMatchesState(*it->second, state, comp, layerIDs, groupIDs))
            return false;
    }
    const std::vector<QUuid> expected = expectedLayerOrder(comp.layerOrder, document);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (document.layers[i].id != expected[i])
            return false;
    }
    const LayerSelection selection = compSelection(comp, document);
    return document.selectedLayerID == selection.primary && document.selectedLayerIDs == selection.selected;
}

bool hasMatchingLayers(const ImageEditorLayerComp& comp, const ImageEditorDocument& document)
{
    std::set<QUuid> stateIDs;
    for (const ImageEditorLayerCompLayerState& state : comp.layerStates)
        stateIDs.insert(state.layerID);
    return std::ranges::any_of(document.layers,
                               [&](const ImageEditorLayer& layer) { return stateIDs.contains(layer.id); });
}

} // namespace nilt::ImageEditorLayerCompApplication
