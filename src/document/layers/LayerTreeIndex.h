#pragma once

#include <QHash>
#include <QUuid>

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace nilt {

struct ImageEditorDocument;
struct ImageEditorLayer;

// The document's walks up the layer tree with each step a table look-up
// instead of a search of the stack: the same answers as
// ImageEditorDocument::enclosingGroupIndices and isLayerVisibleInHierarchy,
// for callers that ask them of many layers. The tables are made once enough
// questions need them (a layer outside any group needs none, and a few walks
// go up through the list's id table). Valid while the document's layers do
// not change.
class LayerTreeIndex {
public:
    explicit LayerTreeIndex(const ImageEditorDocument& document) : m_document(document) {}

    [[nodiscard]] std::vector<qsizetype> enclosingGroupIndices(const ImageEditorLayer& layer,
                                                               const std::optional<QUuid>& stopGroupID = {}) const;
    // Known once per layer of the document.
    [[nodiscard]] bool isVisibleInHierarchy(const ImageEditorLayer& layer) const;
    // As ImageEditorDocument::nestingDepth and isLayerLockedInHierarchy.
    [[nodiscard]] qsizetype nestingDepth(const ImageEditorLayer& layer) const;
    [[nodiscard]] bool isLockedInHierarchy(const ImageEditorLayer& layer) const;
    // Whether every group around the layer is expanded (the layers panel
    // lists it).
    [[nodiscard]] bool areEnclosingGroupsExpanded(const ImageEditorLayer& layer) const;

    [[nodiscard]] const ImageEditorDocument& document() const { return m_document; }
    // Layers the indices' tables were made of, in the process.
    [[nodiscard]] static std::int64_t layersTabled();
    // The index of a layer of the document itself; -1 for another one (a
    // copy handed in by a caller).
    [[nodiscard]] qsizetype indexOf(const ImageEditorLayer& layer) const;

private:
    void build() const;
    qsizetype parentOf(const ImageEditorLayer& layer) const;
    bool isVisibleAlongChain(const ImageEditorLayer& layer) const;

    // Walks answered before the tables are made.
    static constexpr unsigned walksBeforeTables = 32;

    const ImageEditorDocument& m_document;
    mutable bool m_built = false;
    mutable unsigned m_walksWithoutTables = 0;
    mutable QHash<QUuid, qsizetype> m_groupIndex;
    // Layers sit apart in memory: which of them a reference is, by address,
    // made for the first layer its id does not find.
    // A standard map: a QHash that runs short of memory ends the program,
    // and an import must be able to fail cleanly here.
    mutable std::unordered_map<const ImageEditorLayer*, qsizetype> m_indexByAddress;
    mutable std::vector<qsizetype> m_parent;
    // Which walk last met each group (walks are numbered), so a loop of
    // group ids ends where the document's walk ends it.
    mutable std::vector<unsigned> m_metOnWalk;
    mutable unsigned m_walk = 0;
    // Each layer's visibility in the hierarchy once known; -1 before.
    mutable std::vector<signed char> m_visible;
};

} // namespace nilt
