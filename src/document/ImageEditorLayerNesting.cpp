#include "document/ImageEditorLayerNesting.h"

#include "document/ImageEditorLayer.h"

#include <QHash>

#include <algorithm>

namespace nilt::ImageEditorLayerNesting {

qsizetype deepest(const std::vector<ImageEditorLayer>& layers)
{
    std::vector<Link> links;
    links.reserve(layers.size());
    for (const ImageEditorLayer& layer : layers)
        links.push_back({layer.id, layer.groupID, layer.isGroup()});
    return deepest(links);
}

qsizetype deepest(const std::vector<Link>& layers)
{
    const auto count = qsizetype(layers.size());
    // A group id resolves to the first group that has it, as every lookup
    // of the document does.
    QHash<QUuid, qsizetype> groups;
    for (qsizetype i = 0; i < count; ++i) {
        const Link& layer = layers[std::size_t(i)];
        if (layer.isGroup && !groups.contains(layer.id))
            groups.insert(layer.id, i);
    }
    std::vector<qsizetype> parent(std::size_t(count), -1);
    for (qsizetype i = 0; i < count; ++i) {
        if (const auto& groupID = layers[std::size_t(i)].groupID)
            parent[std::size_t(i)] = groups.value(*groupID, -1);
    }

    // reach[i]: the distinct groups a walk up from layer i meets, i included
    // (what a member of i counts as enclosing it). Each layer is walked once:
    // a walk stops at a layer already known and fills in what it passed.
    constexpr qsizetype unknown = -1;
    constexpr qsizetype onThisWalk = -2;
    std::vector<qsizetype> reach(std::size_t(count), unknown);
    std::vector<qsizetype> chain;
    for (qsizetype i = 0; i < count; ++i) {
        chain.clear();
        qsizetype at = i;
        while (at >= 0 && reach[std::size_t(at)] == unknown) {
            reach[std::size_t(at)] = onThisWalk;
            chain.push_back(at);
            at = parent[std::size_t(at)];
        }
        qsizetype above = at < 0 ? 0 : reach[std::size_t(at)];
        auto end = chain.size();
        if (at >= 0 && above == onThisWalk) {
            // A loop: every group on it meets all of them before a repeat.
            const auto start = std::size_t(std::ranges::find(chain, at) - chain.begin());
            above = qsizetype(end - start);
            for (std::size_t k = start; k < end; ++k)
                reach[std::size_t(chain[k])] = above;
            end = start;
        }
        while (end > 0)
            reach[std::size_t(chain[--end])] = ++above;
    }

    qsizetype result = 0;
    for (qsizetype i = 0; i < count; ++i) {
        if (const qsizetype p = parent[std::size_t(i)]; p >= 0)
            result = std::max(result, reach[std::size_t(p)]);
    }
    return result;
}

} // namespace nilt::ImageEditorLayerNesting
