#include "document/layers/LayerTreeIndex.h"

#include "document/ImageEditorDocument.h"

#include <algorithm>
#include <atomic>

namespace nilt {
namespace {

std::atomic<std::int64_t> layersTabledCount{0};

} // namespace

std::int64_t LayerTreeIndex::layersTabled() { return layersTabledCount.load(); }

void LayerTreeIndex::build() const
{
    if (m_built)
        return;
    m_built = true;
    const ImageEditorDocumentLayers& layers = m_document.layers;
    layersTabledCount.fetch_add(std::int64_t(layers.size()), std::memory_order_relaxed);
    // An id resolves to the first group that has it, as the document's own
    // look-up does.
    for (std::size_t i = 0; i < layers.size(); ++i) {
        if (layers[i].isGroup() && !m_groupIndex.contains(layers[i].id))
            m_groupIndex.insert(layers[i].id, qsizetype(i));
    }
    m_parent.assign(layers.size(), -1);
    for (std::size_t i = 0; i < layers.size(); ++i) {
        if (layers[i].groupID)
            m_parent[i] = m_groupIndex.value(*layers[i].groupID, -1);
    }
    m_metOnWalk.assign(layers.size(), 0);
    m_visible.assign(layers.size(), -1);
}

qsizetype LayerTreeIndex::indexOf(const ImageEditorLayer& layer) const
{
    // The list's own table finds a layer of the document by its id; only a
    // duplicate id or a copy from elsewhere needs the addresses.
    const ImageEditorDocumentLayers& layers = m_document.layers;
    if (const std::optional<std::size_t> index = layers.indexOf(layer.id); index && &layers[*index] == &layer)
        return qsizetype(*index);
    if (m_indexByAddress.empty()) {
        m_indexByAddress.reserve(layers.size());
        for (std::size_t i = 0; i < layers.size(); ++i)
            m_indexByAddress.emplace(&layers[i], qsizetype(i));
    }
    const auto found = m_indexByAddress.find(&layer);
    return found == m_indexByAddress.end() ? -1 : found->second;
}

qsizetype LayerTreeIndex::parentOf(const ImageEditorLayer& layer) const
{
    build();
    const qsizetype index = indexOf(layer);
    if (index >= 0)
        return m_parent[std::size_t(index)];
    return m_groupIndex.value(*layer.groupID, -1);
}

std::vector<qsizetype> LayerTreeIndex::enclosingGroupIndices(const ImageEditorLayer& layer,
                                                             const std::optional<QUuid>& stopGroupID) const
{
    std::vector<qsizetype> result;
    if (!layer.groupID)
        return result;
    // An edit asks of the few layers it changed: the document's own walk,
    // each step a look-up in the list's id table, answers those without
    // tables of every layer (two whole trees made for each group edit of a
    // long stack). Many questions pay for the tables once.
    if (!m_built && m_walksWithoutTables < walksBeforeTables) {
        ++m_walksWithoutTables;
        return m_document.enclosingGroupIndices(layer, stopGroupID);
    }
    ++m_walk;
    for (qsizetype g = parentOf(layer); g >= 0; g = m_parent[std::size_t(g)]) {
        const ImageEditorLayer& group = m_document.layers[std::size_t(g)];
        if (m_metOnWalk[std::size_t(g)] == m_walk || (stopGroupID && group.id == *stopGroupID))
            break;
        m_metOnWalk[std::size_t(g)] = m_walk;
        result.push_back(g);
    }
    return result;
}

bool LayerTreeIndex::isVisibleAlongChain(const ImageEditorLayer& layer) const
{
    return layer.isVisible && std::ranges::all_of(enclosingGroupIndices(layer), [&](qsizetype g) {
               return m_document.layers[std::size_t(g)].isVisible;
           });
}

qsizetype LayerTreeIndex::nestingDepth(const ImageEditorLayer& layer) const
{
    return qsizetype(enclosingGroupIndices(layer).size());
}

bool LayerTreeIndex::isLockedInHierarchy(const ImageEditorLayer& layer) const
{
    return layer.isLocked || std::ranges::any_of(enclosingGroupIndices(layer), [&](qsizetype g) {
               return m_document.layers[std::size_t(g)].isLocked;
           });
}

bool LayerTreeIndex::areEnclosingGroupsExpanded(const ImageEditorLayer& layer) const
{
    return std::ranges::all_of(enclosingGroupIndices(layer),
                               [&](qsizetype g) { return m_document.layers[std::size_t(g)].isGroupExpanded; });
}

bool LayerTreeIndex::isVisibleInHierarchy(const ImageEditorLayer& layer) const
{
    if (!layer.groupID)
        return layer.isVisible;
    build();
    const qsizetype index = indexOf(layer);
    if (index < 0)
        return isVisibleAlongChain(layer);
    signed char& known = m_visible[std::size_t(index)];
    if (known < 0)
        known = isVisibleAlongChain(layer) ? 1 : 0;
    return known == 1;
}

} // namespace nilt
