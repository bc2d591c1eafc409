#include "render/ImageEditorCompositorEngine.h"

#include "document/layers/LayerContentImages.h"
#include "pixels/ImageEditorBitmapMaskHelpers.h"
#include "pixels/ImageEditorMaskImageHelpers.h"
#include "render/ImageEditorLayerRendering.h"

#include <algorithm>

namespace nilt::compositing {

PlatformImage maskIntersection(const PlatformImage& image, const PlatformImage& mask)
{
    // The painter's bytes by our own helpers, in bands a lent reading's stop
    // is heard between, where its two draws over the whole canvas would
    // fill on Qt's pool.
    std::optional<PlatformImage> result = imageKeptByMaskAlpha(image, mask);
    if (!result)
        result = imageApplyingMask(image, mask);
    return result ? std::move(*result) : image;
}

std::vector<qsizetype> Compositor::enclosing(const ImageEditorLayer& layer, const std::optional<QUuid>& stop) const
{
    return m_tree.enclosingGroupIndices(layer, stop);
}

bool Compositor::isIncluded(const ImageEditorLayer& layer, const IDs& ids) const
{
    if (ids.contains(layer.id))
        return true;
    return std::ranges::any_of(enclosing(layer), [&](qsizetype g) { return ids.contains(this->layer(g).id); });
}

bool Compositor::rendersLayer(const ImageEditorLayer& layer) const
{
    if (layer.isGroup() || !isVisibleInHierarchy(layer))
        return false;
    return !m_ids || isIncluded(layer, *m_ids);
}

bool Compositor::hasAsEnclosingGroup(const ImageEditorLayer& layer, const QUuid& groupID) const
{
    return std::ranges::any_of(enclosing(layer), [&](qsizetype g) { return this->layer(g).id == groupID; });
}

bool Compositor::rendersGroupInIsolation(const ImageEditorLayer& layer) const
{
    if (!layer.isGroup() || layer.blendMode == ImageEditorBlendMode::passThrough || !isVisibleInHierarchy(layer))
        return false;
    if (!m_ids || m_ids->contains(layer.id))
        return true;
    return std::ranges::any_of(m_document.layers, [&](const ImageEditorLayer& other) {
        return hasAsEnclosingGroup(other, layer.id) && isIncluded(other, *m_ids);
    });
}

std::optional<qsizetype> Compositor::isolatingGroup(const ImageEditorLayer& layer,
                                                    const std::optional<QUuid>& stop) const
{
    for (const qsizetype g : enclosing(layer, stop)) {
        const ImageEditorLayer& group = this->layer(g);
        if (group.blendMode != ImageEditorBlendMode::passThrough && isVisibleInHierarchy(group))
            return g;
    }
    return std::nullopt;
}

double Compositor::groupsOpacity(const ImageEditorLayer& layer, const std::optional<QUuid>& stop) const
{
    double opacity = 1;
    for (const qsizetype g : enclosing(layer, stop))
        opacity *= this->layer(g).opacity;
    return opacity;
}

void Compositor::keepMasksOfChain(const ImageEditorLayer& layer, std::optional<qsizetype> self)
{
    // A mask over the whole canvas is a canvas's bytes: kept for every group
    // of a call, a file of many clipping frames held hundreds at once. The
    // layers of a group lie together, so what the walk has left behind is
    // not asked for again; were one asked again, it is made again.
    const std::vector<qsizetype> chain = m_tree.enclosingGroupIndices(layer, std::nullopt);
    const auto onChain = [&](qsizetype g) { return g == self || std::ranges::find(chain, g) != chain.end(); };
    std::erase_if(m_chainMasks, [&](const auto& entry) { return !onChain(entry.first.first); });
}

std::optional<PlatformImage> Compositor::groupOwnMask(qsizetype group) const { return combinedMaskImage(layer(group)); }

std::optional<PlatformImage> Compositor::enclosingGroupMask(const ImageEditorLayer& layer,
                                                            const std::optional<QUuid>& stop)
{
    const std::vector<qsizetype> groups = enclosing(layer, stop);
    if (groups.empty())
        return std::nullopt;
    // Siblings share the chain, so its mask is made once for them.
    const auto key = std::pair(groups.front(), stop.value_or(QUuid()));
    if (const auto found = m_chainMasks.find(key); found != m_chainMasks.end())
        return found->second;
    // One chain's mask is kept, the latest: one for each level of a deep
    // chain, with each group's own mask beside it, held a canvas a clipping
    // frame (40 nested frames over a 4000 x 3000 import held 2 GB). Each own
    // mask is made as its turn comes and let go once it is in the running
    // mask, so a chain of any depth holds three canvases while it is made;
    // a chain asked for again (a layer above a nested group) is made again,
    // with the same bytes.
    m_chainMasks.clear();
    std::optional<PlatformImage> result;
    for (const qsizetype g : groups) {
        const std::optional<PlatformImage> mask = groupOwnMask(g);
        if (!mask)
            continue;
        if (!result) {
            // The first over white, made without a white canvas first.
            if (std::optional<PlatformImage> first = whiteKeptByMaskAlpha(m_document.canvasSize, *mask)) {
                result = std::move(first);
                continue;
            }
            result = makeWhiteImage(m_document.canvasSize);
        }
        result = maskIntersection(*result, *mask);
    }
    m_chainMasks.emplace(key, result);
    return result;
}

} // namespace nilt::compositing
