#include "document/ImageEditorLayerCompApplication.h"

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayerComp.h"
#include "document/ImageEditorLayerNesting.h"
#include "document/ImageEditorRetainedDocument.h"
#include "document/import/ImagePNGData.h"
#include "document/layers/BitmapBackedCopy.h"
#include "document/project/ImageEditorProjectRasterData.h"
#include "document/project/ImageEditorProjectShapeContent.h"
#include "document/project/ImageEditorProjectLayerKind.h"
#include "document/project/ImageEditorProjectLayerStyle.h"
#include "document/styles/ImageEditorLayerStyle.h"
#include "pixels/ImageEditorMaskSampling.h"

#include <QHash>
#include <QSet>

#include <cmath>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <map>
#include <utility>
#include <set>

namespace nilt::ImageEditorLayerCompApplication {
namespace {

// Upper bound first, then lower.
double clamped(double value, double lower, double upper) { return std::max(std::min(value, upper), lower); }

constexpr double maximumMaskFeather = 80;

// Looked up by hash: QUuid's own order asks for the variant of both sides at
// every step, which made the ordered maps of a 10,000-layer comp most of
// what an application and its checks cost.
using IDPositions = QHash<QUuid, std::size_t>;

// Positions in the order, first occurrence winning when an id repeats.
IDPositions orderPositions(const std::vector<QUuid>& layerOrder)
{
    IDPositions positions;
    positions.reserve(qsizetype(layerOrder.size()));
    for (std::size_t i = layerOrder.size(); i-- > 0;)
        positions.insert(layerOrder[i], i);
    return positions;
}

// The permutation of `layers` that the order gives, as indices: the listed
// layers by position (those of one id in their current order), then the
// rest in theirs.
std::vector<std::size_t> orderedIndices(const std::vector<QUuid>& layerOrder, const ImageEditorDocument& document)
{
    const std::size_t count = document.layers.size();
    std::vector<std::size_t> indices(count);
    for (std::size_t i = 0; i < count; ++i)
        indices[i] = i;
    if (layerOrder.empty())
        return indices;
    const IDPositions positions = orderPositions(layerOrder);
    std::vector<std::pair<std::size_t, std::size_t>> listed; // position, index
    listed.reserve(count);
    std::vector<std::size_t> rest;
    for (std::size_t i = 0; i < count; ++i) {
        const auto it = positions.constFind(document.layers[i].id);
        if (it == positions.cend())
            rest.push_back(i);
        else
            listed.emplace_back(*it, i);
    }
    // A comp mostly lists the layers in the order they stand already.
    const auto byPosition = [](const auto& a, const auto& b) { return a.first < b.first; };
    if (!std::ranges::is_sorted(listed, byPosition))
        std::ranges::stable_sort(listed, byPosition);
    std::size_t at = 0;
    for (const auto& [position, index] : listed)
        indices[at++] = index;
    for (const std::size_t index : rest)
        indices[at++] = index;
    return indices;
}

// Whether `layerOrder` names the layers of `document`, none of which shares
// its id with another, in the order they stand: the order then moves
// nothing, known without a table of positions.
bool listsTheLayersInOrder(const std::vector<QUuid>& layerOrder, const ImageEditorDocument& document, bool idsUnique)
{
    if (!idsUnique || layerOrder.size() != document.layers.size())
        return false;
    for (std::size_t i = 0; i < layerOrder.size(); ++i) {
        if (layerOrder[i] != document.layers[i].id)
            return false;
    }
    return true;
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

using IDSet = QSet<QUuid>;

std::set<QUuid> filteredLinks(const ImageEditorLayer& layer, const ImageEditorLayerCompLayerState& state,
                              const IDSet& layerIDs)
{
    std::set<QUuid> links;
    for (const QUuid& id : state.linkedLayerIDs) {
        if (id != layer.id && layerIDs.contains(id))
            links.insert(id);
    }
    return links;
}

std::optional<QUuid> validatedGroup(const ImageEditorLayer& layer, const ImageEditorLayerCompLayerState& state,
                                    const IDSet& groupIDs)
{
    if (state.groupID && *state.groupID != layer.id && groupIDs.contains(*state.groupID))
        return state.groupID;
    return std::nullopt;
}

void documentIDs(const ImageEditorDocument& document, IDSet& layerIDs, IDSet& groupIDs)
{
    layerIDs.reserve(qsizetype(document.layers.size()));
    for (const ImageEditorLayer& layer : document.layers) {
        layerIDs.insert(layer.id);
        if (layer.isGroup())
            groupIDs.insert(layer.id);
    }
}

// What applying writes of a state's records, made once for every state that
// shares them, and shared by the layers it is written to: a comp of 10,000
// unstyled layers writes one style, not 10,000 copies of it.
class AppliedSections {
public:
    const ImageEditorSharedSection<ImageEditorLayerStyle>&
    style(const ImageEditorSharedSection<ImageEditorProjectLayerStyle>& stored)
    {
        return madeOnce(m_styles, &stored.get(), [&stored] { return ImageEditorSharedSection(layerStyle(stored)); });
    }

    // Whether `held`, a layer's style, is `made`, one this application made:
    // asked once for every pair. Each application makes its own style of
    // what a state stores, and the layers an earlier one wrote hold another
    // equal to it: compared field by field at every layer, the styles were
    // a tenth of what a comp of 10,000 layers cost to apply.
    bool holds(const ImageEditorSharedSection<ImageEditorLayerStyle>& held,
               const ImageEditorSharedSection<ImageEditorLayerStyle>& made)
    {
        const std::pair<const void*, const void*> key{&held.get(), &made.get()};
        if (key.first == key.second)
            return true;
        auto it = m_heldStyles.find(key);
        // The held style is kept with the answer, so that no other style
        // made meanwhile comes to stand at its address.
        if (it == m_heldStyles.end())
            it = m_heldStyles.emplace(key, std::pair(held, held.get() == made.get())).first;
        return it->second.second;
    }

    const ImageEditorLayerKind& kind(const ImageEditorProjectLayerKind& stored)
    {
        return madeOnce(m_kinds, &stored, [&stored] { return layerKind(stored); });
    }

    const ImageEditorSharedOptional<ImageEditorShapeContent>& vectorMask(const ImageEditorProjectShapeContent& stored)
    {
        return madeOnce(m_vectorMasks, &stored,
                        [&stored] { return ImageEditorSharedOptional<ImageEditorShapeContent>(shapeContent(stored)); });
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
    template <typename Made, typename Make>
    static const Made& madeOnce(std::map<const void*, Made>& made, const void* key, const Make& make)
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
    std::map<std::pair<const void*, const void*>, std::pair<ImageEditorSharedSection<ImageEditorLayerStyle>, bool>>
        m_heldStyles;
    std::map<const void*, ImageEditorLayerKind> m_kinds;
    std::map<const void*, ImageEditorSharedOptional<ImageEditorShapeContent>> m_vectorMasks;
    std::map<const void*, ImageEditorSharedSection<ImageEditorAdjustmentSettings>> m_adjustmentSettings;
    std::map<const void*, ImageEditorSharedSection<ImageEditorFilterSettings>> m_filterSettings;
};

// Numbers count as the same only to the bit: a zero's sign is kept by the
// stored form, and NaN is never equal to itself.
bool identical(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }
bool identical(const std::optional<double>& a, const std::optional<double>& b)
{
    return a.has_value() == b.has_value() && (!a || identical(*a, *b));
}
bool identical(const QRectF& a, const QRectF& b)
{
    return identical(a.x(), b.x()) && identical(a.y(), b.y()) && identical(a.width(), b.width())
           && identical(a.height(), b.height());
}
template <typename T, typename U>
bool identical(const T& a, const U& b)
{
    return a == b;
}

// One layer of the list written field by field, each only where it differs:
// a layer the comp leaves as it stands keeps its record, shared with the
// document before the application and with the history's copy of it, and
// one it changes is copied once, at its first difference.
class LayerWrite {
public:
    // Where the layer stood in the tree before its first write there.
    struct Place {
        std::optional<QUuid> groupID;
        std::optional<ImageEditorLayerKind> groupKind;
    };

    LayerWrite(ImageEditorDocumentLayers& layers, std::size_t index) : m_layers(layers), m_index(index) {}

    [[nodiscard]] const ImageEditorLayer& layer() const { return m_layers[m_index]; }
    ImageEditorLayer& edit()
    {
        m_written = true;
        return m_layers.edit(m_index);
    }

    template <typename Field, typename Value>
    void set(Field ImageEditorLayer::*field, const Value& value)
    {
        if (!identical(layer().*field, value))
            edit().*field = value;
    }
    // The same for a field that places the layer in the tree (its group, or
    // its kind, which says whether it is one).
    template <typename Field, typename Value>
    void setPlace(Field ImageEditorLayer::*field, const Value& value)
    {
        if (identical(layer().*field, value))
            return;
        if (!m_placeBefore)
            m_placeBefore = Place{layer().groupID, layer().isGroup() ? std::optional(layer().kind) : std::nullopt};
        edit().*field = value;
    }
    // Where the layer lies and whether it shows, written by finish(): a
    // layer only moved, shown or hidden keeps the rest of its record as the
    // history retained it.
    void setPlacement(const QRectF& frame, bool isVisible)
    {
        m_placement = {frame, isVisible};
        m_placementDiffers = !identical(layer().frame, frame) || layer().isVisible != isVisible;
    }
    // A style that replaces the layer's, written by finish() with the
    // placement: a layer moved and restyled alone keeps the rest of its
    // record as the history retained it too. `style` outlives finish().
    void setStyle(const ImageEditorSharedSection<ImageEditorLayerStyle>& style) { m_style = &style; }
    void finish()
    {
        if (!m_placementDiffers && !m_style)
            return;
        m_placementDiffers = false;
        const ImageEditorSharedSection<ImageEditorLayerStyle>* style = std::exchange(m_style, nullptr);
        if (m_written) {
            ImageEditorLayer& written = edit();
            written.frame = m_placement.frame;
            written.isVisible = m_placement.isVisible;
            if (style)
                written.style = *style;
            return;
        }
        if (style)
            placeLayer(m_layers, m_index, m_placement.frame, m_placement.isVisible, *style);
        else
            placeLayer(m_layers, m_index, m_placement.frame, m_placement.isVisible);
        m_written = true;
    }
    [[nodiscard]] const std::optional<Place>& placeBefore() const { return m_placeBefore; }
    [[nodiscard]] bool written() const { return m_written; }

private:
    ImageEditorDocumentLayers& m_layers;
    std::size_t m_index;
    struct {
        QRectF frame;
        bool isVisible = true;
    } m_placement;
    bool m_placementDiffers = false;
    const ImageEditorSharedSection<ImageEditorLayerStyle>* m_style = nullptr;
    std::optional<Place> m_placeBefore;
    bool m_written = false;
};

// A mask decoded from a state is a bitmap of its own however it reads: one
// with the layer's pixels leaves the layer its own, shared with the history.
bool samePixels(const std::optional<PlatformImage>& held, const PlatformImage& decoded)
{
    return held && held->size == decoded.size && held->bitmap == decoded.bitmap;
}

void restoreLayer(LayerWrite& out, const ImageEditorLayerCompLayerState& state, const ImageEditorLayerComp& comp,
                  const IDSet& layerIDs, const IDSet& groupIDs, AppliedSections& applied)
{
    using L = ImageEditorLayer;
    out.setPlacement(comp.capturesPosition ? state.frame : out.layer().frame,
                     comp.capturesVisibility ? state.isVisible : out.layer().isVisible);

    out.set(&L::opacity, clamped(state.opacity, 0, 1));
    out.set(&L::fillOpacity, clamped(state.fillOpacity, 0, 1));
    out.set(&L::isMaskLinked, state.isMaskLinked);
    const double sourceBlack = clamped(state.blendIfSourceBlack, 0, 1);
    out.set(&L::blendIfSourceBlack, sourceBlack);
    out.set(&L::blendIfSourceWhite, std::max(sourceBlack, std::min(state.blendIfSourceWhite, 1.0)));
    const double underlyingBlack = clamped(state.blendIfUnderlyingBlack, 0, 1);
    out.set(&L::blendIfUnderlyingBlack, underlyingBlack);
    out.set(&L::blendIfUnderlyingWhite, std::max(underlyingBlack, std::min(state.blendIfUnderlyingWhite, 1.0)));
    out.set(&L::isMaskEnabled, state.isMaskEnabled);
    out.set(&L::maskDensity, clamped(state.maskDensity, 0, 1));
    out.set(&L::maskFeather, clamped(state.maskFeather, 0, maximumMaskFeather));
    // As stored: the mask sampling caps the scale where it is used.
    out.set(&L::maskFeatherSamplingScale, state.maskFeatherSamplingScale);

    // A stored mask that cannot be read is no reason to lose the layer's
    // own: only a snapshot of "no mask" removes it (and its sampling scale).
    if (state.hasMaskSnapshot) {
        if (!state.maskData) {
            if (out.layer().mask || out.layer().maskFeatherSamplingScale)
                out.edit().setMask(std::nullopt);
        } else if (const auto decoded = ImageEditorProjectRasterData::image(*state.maskData)) {
            PlatformImage mask = bitmapBackedCopy(*decoded);
            if (!samePixels(out.layer().mask, mask))
                out.edit().setMask(std::move(mask));
        }
    }
    // The cut-out mask follows the same rule.
    if (state.hasPostFilterCutoutMaskSnapshot) {
        if (!state.postFilterCutoutMaskData) {
            if (out.layer().postFilterCutoutMask)
                out.edit().postFilterCutoutMask.reset();
        } else if (auto decoded = ImageEditorProjectRasterData::image(*state.postFilterCutoutMaskData)) {
            if (!samePixels(out.layer().postFilterCutoutMask, *decoded))
                out.edit().postFilterCutoutMask = std::move(*decoded);
        }
    }

    out.set(&L::isVectorMaskEnabled, state.isVectorMaskEnabled);
    out.set(&L::isVectorMaskInverted, state.isVectorMaskInverted);

    if (comp.capturesAppearance) {
        const ImageEditorSharedSection<ImageEditorLayerStyle>& style = applied.style(state.style);
        if (!applied.holds(out.layer().style, style))
            out.setStyle(style);
        out.set(&L::blendMode, state.blendMode);
    }
    if (state.kind)
        out.setPlace(&L::kind, applied.kind(*state.kind));
    if (state.smartFilters)
        out.set(&L::smartFilters, *state.smartFilters);
    // Settings that equal what is written stay the layer's own: the
    // documents before and after the application share them.
    if (state.adjustmentSettings)
        out.set(&L::adjustmentSettings, applied.settings(*state.adjustmentSettings));
    if (state.filterSettings)
        out.set(&L::filterSettings, applied.settings(*state.filterSettings));
    if (state.hasVectorMaskSnapshot) {
        if (state.vectorMask)
            out.set(&L::vectorMask, applied.vectorMask(*state.vectorMask));
        else if (out.layer().vectorMask)
            out.edit().vectorMask.reset();
    }

    out.set(&L::linkedLayerIDs, filteredLinks(out.layer(), state, layerIDs));
    // Only membership in a layer that was a group before this application
    // is kept; a comp that makes no tree even so is undone by `apply`.
    out.setPlace(&L::groupID, validatedGroup(out.layer(), state, groupIDs));

    out.set(&L::isLocked, state.isLocked);
    out.set(&L::locksPixels, state.locksPixels);
    out.set(&L::locksPosition, state.locksPosition);
    out.set(&L::locksTransparentPixels, state.locksTransparentPixels);
    out.set(&L::isGroupExpanded, state.isGroupExpanded);
    out.set(&L::isClippingMask, state.isClippingMask);
    out.set(&L::labelColor, state.labelColor);
    out.finish();
}

struct LayerSelection {
    std::optional<QUuid> primary;
    std::set<QUuid> selected;
};

LayerSelection compSelection(const ImageEditorLayerComp& comp, const ImageEditorDocument& document, const IDSet& ids)
{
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

void restoreSelection(const ImageEditorLayerComp& comp, ImageEditorDocument& document, const IDSet& ids)
{
    LayerSelection selection = compSelection(comp, document, ids);
    document.selectedLayerID = selection.primary;
    if (document.selectedLayerIDs != selection.selected)
        document.selectedLayerIDs = std::move(selection.selected);
}

// Whether a layer's settings are a state's stored settings as applying
// writes them (normalized): compared once for every pair, which the layers
// and the states share (mostly the default). Normalizing every state's
// settings, and then comparing every layer's field by field, was most of
// what asking whether a comp of a large document is applied cost.
template <typename Settings>
class SettingsMatches {
public:
    bool of(const ImageEditorSharedSection<Settings>& held, const Settings& stored)
    {
        const std::pair<const void*, const void*> key{&held.get(), &stored};
        auto it = m_matches.find(key);
        if (it == m_matches.end())
            it = m_matches.emplace(key, held == normalized(stored)).first;
        return it->second;
    }

private:
    std::map<std::pair<const void*, const void*>, bool> m_matches;
};

// The forms a check compares the layers in: the file form of each style the
// document's layers hold, made once for every layer that shares it, and the
// states' settings normalized.
class StyleForms {
public:
    const ImageEditorProjectLayerStyle& of(const ImageEditorSharedSection<ImageEditorLayerStyle>& style)
    {
        auto it = m_forms.find(&style.get());
        if (it == m_forms.end())
            it = m_forms.emplace(&style.get(), ImageEditorProjectLayerStyle::make(style)).first;
        return it->second;
    }
    // Whether `style` in the file form is `stored`: compared once for every
    // pair of styles, which the layers and the states mostly share (a
    // comparison at every layer was most of asking whether a comp of
    // 10,000 layers is applied).
    bool matches(const ImageEditorSharedSection<ImageEditorLayerStyle>& style,
                 const ImageEditorSharedSection<ImageEditorProjectLayerStyle>& stored)
    {
        const std::pair<const void*, const void*> key{&style.get(), &stored.get()};
        auto it = m_matches.find(key);
        if (it == m_matches.end())
            it = m_matches.emplace(key, of(style) == stored).first;
        return it->second;
    }
    SettingsMatches<ImageEditorAdjustmentSettings> adjustmentSettings;
    SettingsMatches<ImageEditorFilterSettings> filterSettings;

private:
    std::map<const void*, ImageEditorProjectLayerStyle> m_forms;
    std::map<std::pair<const void*, const void*>, bool> m_matches;
};

} // namespace

std::vector<QUuid> expectedLayerOrder(const std::vector<QUuid>& layerOrder, const ImageEditorDocument& document)
{
    std::vector<QUuid> ids;
    ids.reserve(document.layers.size());
    for (const std::size_t index : orderedIndices(layerOrder, document))
        ids.push_back(document.layers[index].id);
    return ids;
}

bool applyLayerOrder(const std::vector<QUuid>& layerOrder, ImageEditorDocument& document)
{
    if (layerOrder.empty())
        return false;
    std::vector<std::size_t> indices = orderedIndices(layerOrder, document);
    // An order that moves nothing leaves the list as it is.
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (indices[i] != i) {
            document.layers.reorder(std::move(indices));
            return true;
        }
    }
    return false;
}

std::optional<std::vector<std::size_t>> apply(const ImageEditorLayerComp& comp, ImageEditorDocument& document,
                                              const std::optional<QUuid>& selectedLayerCompID)
{
    // Taken before any layer changes, so a kind restored on one layer does
    // not decide the groups of the others.
    IDSet layerIDs;
    IDSet groupIDs;
    documentIDs(document, layerIDs, groupIDs);

    // The first state of an id wins. A comp mostly holds a state of each
    // layer in the layers' order, each its first when no two layers share an
    // id: the states are then read beside the layers, without a table.
    const std::vector<ImageEditorLayerCompLayerState>& all = comp.layerStates;
    const bool statesInOrder =
        std::size_t(layerIDs.size()) == document.layers.size() && all.size() >= document.layers.size() && [&] {
            for (std::size_t i = 0; i < document.layers.size(); ++i) {
                if (all[i].layerID != document.layers[i].id)
                    return false;
            }
            return true;
        }();
    QHash<QUuid, const ImageEditorLayerCompLayerState*> states;
    if (!statesInOrder) {
        states.reserve(qsizetype(all.size()));
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            states.insert(it->layerID, &*it);
    }

    // The tree before where a layer's place in it was written, to fall
    // back to: a comp stored in a file may put groups inside each other, or
    // turn a group that still holds layers into another kind. Noted as each
    // is written, not of every layer beforehand.
    std::vector<std::pair<std::size_t, LayerWrite::Place>> placesBefore;

    // Noted as each layer is written, so that what the application changed
    // is known without comparing the documents after it.
    std::vector<std::size_t> written;
    AppliedSections applied;
    for (std::size_t i = 0; i < document.layers.size(); ++i) {
        const ImageEditorLayerCompLayerState* state = nullptr;
        if (statesInOrder) {
            state = &all[i];
        } else if (const auto it = states.constFind(document.layers[i].id); it != states.cend()) {
            state = *it;
        }
        if (!state)
            continue;
        LayerWrite out(document.layers, i);
        restoreLayer(out, *state, comp, layerIDs, groupIDs, applied);
        if (out.placeBefore())
            placesBefore.emplace_back(i, *out.placeBefore());
        if (out.written())
            written.push_back(i);
    }
    // A tree no layer moved in is the one before, which falling back to
    // would leave as it is: a comp that shows, hides or moves layers does
    // not walk the whole stack again for it.
    if (!placesBefore.empty() && ImageEditorLayerNesting::treeFault(document.layers)) {
        for (const auto& [i, place] : placesBefore) {
            LayerWrite out(document.layers, i);
            out.set(&ImageEditorLayer::groupID, place.groupID);
            if (place.groupKind)
                out.set(&ImageEditorLayer::kind, *place.groupKind);
            if (out.written() && !std::ranges::binary_search(written, i))
                written.insert(std::ranges::upper_bound(written, i), i);
        }
    }
    const bool moved =
        !listsTheLayersInOrder(comp.layerOrder, document, std::size_t(layerIDs.size()) == document.layers.size())
        && applyLayerOrder(comp.layerOrder, document);
    restoreSelection(comp, document, layerIDs);
    document.selectedLayerCompID = selectedLayerCompID;
    if (moved)
        return std::nullopt;
    return written;
}

bool maskMatchesSnapshot(const std::optional<PlatformImage>& mask, const ImageEditorLayerCompLayerState& state)
{
    return snapshotMatches(mask, state.hasMaskSnapshot, state.maskData);
}

bool cutoutMaskMatchesSnapshot(const std::optional<PlatformImage>& mask, const ImageEditorLayerCompLayerState& state)
{
    return snapshotMatches(mask, state.hasPostFilterCutoutMaskSnapshot, state.postFilterCutoutMaskData);
}

namespace {

bool layerMatches(const ImageEditorLayer& layer, const ImageEditorLayerCompLayerState& state,
                  const ImageEditorLayerComp& comp, const IDSet& layerIDs, const IDSet& groupIDs, StyleForms& styles)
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
    if (comp.capturesAppearance && (!styles.matches(layer.style, state.style) || layer.blendMode != state.blendMode))
        return false;
    if (state.kind && !(ImageEditorProjectLayerKind::make(layer.kind) == *state.kind))
        return false;
    if (state.smartFilters && layer.smartFilters != *state.smartFilters)
        return false;
    if (state.adjustmentSettings && !styles.adjustmentSettings.of(layer.adjustmentSettings, *state.adjustmentSettings))
        return false;
    if (state.filterSettings && !styles.filterSettings.of(layer.filterSettings, *state.filterSettings))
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

} // namespace

bool layerMatchesState(const ImageEditorLayer& layer, const ImageEditorLayerCompLayerState& state,
                       const ImageEditorLayerComp& comp, const std::set<QUuid>& layerIDs,
                       const std::set<QUuid>& groupIDs)
{
    StyleForms styles;
    return layerMatches(layer, state, comp, IDSet(layerIDs.begin(), layerIDs.end()),
                        IDSet(groupIDs.begin(), groupIDs.end()), styles);
}

bool isApplied(const ImageEditorLayerComp& comp, const ImageEditorDocument& document)
{
    if (!document.selectedLayerCompID || *document.selectedLayerCompID != comp.id)
        return false;
    IDSet layerIDs;
    IDSet groupIDs;
    documentIDs(document, layerIDs, groupIDs);
    const bool idsUnique = std::size_t(layerIDs.size()) == document.layers.size();
    // The first layer of an id answers for it: the one beside its state
    // when no two share an id (a comp mostly holds the layers' order), any
    // other found in a table made once needed.
    QHash<QUuid, const ImageEditorLayer*> layers;
    const auto layerOf = [&](std::size_t k, const QUuid& id) -> const ImageEditorLayer* {
        if (idsUnique && k < document.layers.size() && document.layers[k].id == id)
            return &document.layers[k];
        if (layers.isEmpty()) {
            layers.reserve(qsizetype(document.layers.size()));
            for (auto it = document.layers.rbegin(); it != document.layers.rend(); ++it)
                layers.insert(it->id, &*it);
        }
        const auto it = layers.constFind(id);
        return it == layers.cend() ? nullptr : *it;
    };
    StyleForms styles;
    for (std::size_t k = 0; k < comp.layerStates.size(); ++k) {
        const ImageEditorLayerCompLayerState& state = comp.layerStates[k];
        const ImageEditorLayer* layer = layerOf(k, state.layerID);
        if (!layer || !layerMatches(*layer, state, comp, layerIDs, groupIDs, styles))
            return false;
    }
    if (!listsTheLayersInOrder(comp.layerOrder, document, idsUnique)) {
        const std::vector<std::size_t> expected = orderedIndices(comp.layerOrder, document);
        for (std::size_t i = 0; i < expected.size(); ++i) {
            if (document.layers[i].id != document.layers[expected[i]].id)
                return false;
        }
    }
    const LayerSelection selection = compSelection(comp, document, layerIDs);
    return document.selectedLayerID == selection.primary && document.selectedLayerIDs == selection.selected;
}

bool hasMatchingLayers(const ImageEditorLayerComp& comp, const ImageEditorDocument& document)
{
    // Mostly the comp's first state is of the document's first layer.
    const std::size_t besides = std::min(comp.layerStates.size(), document.layers.size());
    for (std::size_t i = 0; i < std::min<std::size_t>(besides, 8); ++i) {
        if (comp.layerStates[i].layerID == document.layers[i].id)
            return true;
    }
    IDSet stateIDs;
    stateIDs.reserve(qsizetype(comp.layerStates.size()));
    for (const ImageEditorLayerCompLayerState& state : comp.layerStates)
        stateIDs.insert(state.layerID);
    return std::ranges::any_of(document.layers,
                               [&](const ImageEditorLayer& layer) { return stateIDs.contains(layer.id); });
}

} // namespace nilt::ImageEditorLayerCompApplication
