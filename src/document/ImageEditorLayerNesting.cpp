#include "document/ImageEditorLayerNesting.h"

#include "document/ImageEditorDocumentLayers.h"
#include "platform/L10n.h"

#include <QHash>

#include <algorithm>
#include <atomic>
#include <unordered_map>

namespace nilt::ImageEditorLayerNesting {
namespace {

// Without their names, which the walk for faults does not read: copying
// each cost a count on every layer's name.
std::vector<Link> linksOfLayers(const ImageEditorDocumentLayers& layers)
{
    std::vector<Link> links;
    links.reserve(layers.size());
    for (const ImageEditorLayer& layer : layers)
        links.push_back({layer.id, layer.groupID, layer.isGroup(), {}});
    return links;
}

// Layer ids by index in a standard map: a QHash insert that runs short of
// memory ends the program (it allocates where nothing may throw), and a file
// or an import must be able to fail cleanly there.
struct LayerIDHash {
    std::size_t operator()(const QUuid& id) const noexcept { return qHash(id); }
};
using IndexByLayerID = std::unordered_map<QUuid, qsizetype, LayerIDHash>;

// What the depth walk reads of one layer, pointing into the layer.
struct NestingLinkOfLayer {
    const QUuid* id;
    const std::optional<QUuid>* groupID;
    bool isGroup;
};

std::atomic<std::int64_t> depthWalkCount{0};

// The most groups around any one layer, of `count` layers that `linkAt(i)`
// reads. Only groups have members, so the chains are walked over the groups
// alone: each layer is read once, and a flat stack of thousands asks no
// table of them.
template <typename LinkAt>
qsizetype deepestOfLayers(std::size_t count, LinkAt&& linkAt)
{
    ++depthWalkCount;
    // A group id resolves to the first group that has it, as every lookup
    // of the document does. groupAt: each group's layer, by its place among
    // the groups; grouped: the group id of each layer in a group.
    IndexByLayerID groups;
    std::vector<std::size_t> groupAt;
    std::vector<const QUuid*> grouped;
    for (std::size_t i = 0; i < count; ++i) {
        const NestingLinkOfLayer link = linkAt(i);
        if (link.isGroup && groups.emplace(*link.id, qsizetype(groupAt.size())).second)
            groupAt.push_back(i);
        if (*link.groupID)
            grouped.push_back(&**link.groupID);
    }
    if (groupAt.empty() || grouped.empty())
        return 0;
    const auto groupOf = [&](const std::optional<QUuid>& id) -> qsizetype {
        if (!id)
            return -1;
        const auto at = groups.find(*id);
        return at == groups.end() ? -1 : at->second;
    };
    std::vector<qsizetype> parent(groupAt.size(), -1);
    for (std::size_t g = 0; g < groupAt.size(); ++g)
        parent[g] = groupOf(*linkAt(groupAt[g]).groupID);

    // reach[g]: the distinct groups a walk up from group g meets, g included
    // (what a member of g counts as enclosing it). Each group is walked
    // once: a walk stops at a group already known and fills in what it
    // passed.
    constexpr qsizetype unknown = -1;
    constexpr qsizetype onThisWalk = -2;
    std::vector<qsizetype> reach(groupAt.size(), unknown);
    std::vector<qsizetype> chain;
    for (qsizetype g = 0; g < qsizetype(groupAt.size()); ++g) {
        chain.clear();
        qsizetype at = g;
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
    for (const QUuid* groupID : grouped) {
        if (const auto at = groups.find(*groupID); at != groups.end())
            result = std::max(result, reach[std::size_t(at->second)]);
    }
    return result;
}

} // namespace

qsizetype deepest(const ImageEditorDocumentLayers& layers)
{
    return deepestOfLayers(layers.size(), [&](std::size_t i) {
        const ImageEditorLayer& layer = layers[i];
        return NestingLinkOfLayer{&layer.id, &layer.groupID, layer.isGroup()};
    });
}

std::int64_t depthWalks() { return depthWalkCount.load(); }

std::optional<TreeFault> treeFault(const ImageEditorDocumentLayers& layers) { return treeFault(linksOfLayers(layers)); }

std::optional<TreeFault> treeFault(const std::vector<Link>& links)
{
    using Kind = TreeFault::Kind;
    const auto count = qsizetype(links.size());
    IndexByLayerID indexByID;
    indexByID.reserve(std::size_t(count));
    for (qsizetype i = 0; i < count; ++i) {
        const QUuid& id = links[std::size_t(i)].id;
        if (!id.isNull() && !indexByID.emplace(id, i).second)
            return TreeFault{Kind::repeatedID, i};
    }
    std::vector<qsizetype> parent(std::size_t(count), -1);
    for (qsizetype i = 0; i < count; ++i) {
        const Link& link = links[std::size_t(i)];
        if (!link.groupID)
            continue;
        if (*link.groupID == link.id)
            return TreeFault{Kind::insideItself, i};
        const auto at = indexByID.find(*link.groupID);
        if (at == indexByID.end())
            return TreeFault{Kind::missingGroup, i};
        const qsizetype found = at->second;
        if (!links[std::size_t(found)].isGroup)
            return TreeFault{Kind::notAGroup, i};
        parent[std::size_t(i)] = found;
    }

    // enclosing[i]: the groups around layer i. Each layer is walked once: a
    // walk stops at a layer already known and fills in what it passed.
    constexpr qsizetype unknown = -1;
    constexpr qsizetype onThisWalk = -2;
    std::vector<qsizetype> enclosing(std::size_t(count), unknown);
    std::vector<qsizetype> chain;
    for (qsizetype i = 0; i < count; ++i) {
        chain.clear();
        qsizetype at = i;
        while (at >= 0 && enclosing[std::size_t(at)] == unknown) {
            enclosing[std::size_t(at)] = onThisWalk;
            chain.push_back(at);
            at = parent[std::size_t(at)];
        }
        if (at >= 0 && enclosing[std::size_t(at)] == onThisWalk)
            return TreeFault{Kind::loop, at};
        qsizetype depth = at < 0 ? -1 : enclosing[std::size_t(at)];
        for (auto k = chain.size(); k > 0; --k) {
            const qsizetype layer = chain[k - 1];
            enclosing[std::size_t(layer)] = ++depth;
            if (depth > maximumDepth)
                return TreeFault{Kind::tooDeep, layer};
        }
    }
    return std::nullopt;
}

QString faultDescription(const TreeFault& fault, const QString& layerName)
{
    switch (fault.kind) {
    case TreeFault::Kind::repeatedID:
        return L10n::format(QStringLiteral("imageEditor.layerTree.error.repeatedID"), layerName);
    case TreeFault::Kind::insideItself:
        return L10n::format(QStringLiteral("imageEditor.layerTree.error.insideItself"), layerName);
    case TreeFault::Kind::missingGroup:
        return L10n::format(QStringLiteral("imageEditor.layerTree.error.missingGroup"), layerName);
    case TreeFault::Kind::notAGroup:
        return L10n::format(QStringLiteral("imageEditor.layerTree.error.notAGroup"), layerName);
    case TreeFault::Kind::loop:
        return L10n::format(QStringLiteral("imageEditor.layerTree.error.loop"), layerName);
    case TreeFault::Kind::tooDeep:
        return L10n::format(QStringLiteral("imageEditor.layerTree.error.tooDeep"), layerName, qint64(maximumDepth));
    }
    return {};
}

qsizetype deepest(const std::vector<Link>& links)
{
    return deepestOfLayers(links.size(), [&](std::size_t i) {
        const Link& link = links[i];
        return NestingLinkOfLayer{&link.id, &link.groupID, link.isGroup};
    });
}

} // namespace nilt::ImageEditorLayerNesting
