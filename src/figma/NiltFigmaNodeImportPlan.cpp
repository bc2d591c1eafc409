/*
 * Answers questions about an import plan and refines it as colours and images arrive. Both
 * refining methods work on a copy and leave the original plan as it was. For each item they
 * change, they first adjust the issue list and then normalize it, which derives the fidelity
 * again. The item counts read that stored fidelity, so code that edits issues or the target kind
 * must normalize afterwards.
 */
#include "figma/NiltFigmaNodeImportPlan.h"

#include "figma/NiltFigmaVariableStore.h"

#include <algorithm>

namespace nilt {

std::vector<NiltFigmaNodeMappingIssue> sortedDistinctIssues(std::vector<NiltFigmaNodeMappingIssue> issues)
{
    // Names are ASCII, so comparing the UTF-16 texts orders them by scalar value.
    std::ranges::sort(issues, [](NiltFigmaNodeMappingIssue a, NiltFigmaNodeMappingIssue b) {
        // Ordering by name differs from ordering by enum value: componentLinkDropped is declared
        // last but comes before missingBounds.
        return QString::compare(toString(a), toString(b), Qt::CaseSensitive) < 0;
    });
    // unique removes only neighbouring duplicates, so it depends on the sort above.
    const auto [first, last] = std::ranges::unique(issues);
    issues.erase(first, last);
    return issues;
}

bool NiltFigmaNodeImportItem::hasIssue(NiltFigmaNodeMappingIssue issue) const
{
    return std::ranges::find(issues, issue) != issues.end();
}

namespace {

int countFidelity(const std::vector<NiltFigmaNodeImportItem>& items, NiltFigmaNodeMappingFidelity fidelity)
{
    return int(std::ranges::count(items, fidelity, &NiltFigmaNodeImportItem::fidelity));
}

// Placeholders count as well, so a plan whose images were unavailable can be given assets again
// and have its placeholders turned into images.
bool takesImage(const NiltFigmaNodeImportItem& item)
{
    return item.targetKind == NiltFigmaNodeTargetKind::image
           || item.targetKind == NiltFigmaNodeTargetKind::imagePlaceholder;
}

NiltFigmaPlanColor planColor(const NiltFigmaVariableColor& color)
{
    return {color.red, color.green, color.blue, color.alpha};
}

void removeIssues(NiltFigmaNodeImportItem& item, std::initializer_list<NiltFigmaNodeMappingIssue> removed)
{
    std::erase_if(item.issues,
                  [&](NiltFigmaNodeMappingIssue issue) { return std::ranges::find(removed, issue) != removed.end(); });
}

// Fidelity follows from the other fields: no target kind means unsupported, even without issues.
// Otherwise an empty issue list means exact and anything in it means partial.
void normalize(NiltFigmaNodeImportItem& item)
{
    item.issues = sortedDistinctIssues(std::move(item.issues));
    if (!item.targetKind)
        item.fidelity = NiltFigmaNodeMappingFidelity::unsupported;
    else
        item.fidelity =
            item.issues.empty() ? NiltFigmaNodeMappingFidelity::exact : NiltFigmaNodeMappingFidelity::partial;
}

} // namespace

int NiltFigmaNodeImportPlan::exactItemCount() const
{
    return countFidelity(items, NiltFigmaNodeMappingFidelity::exact);
}

int NiltFigmaNodeImportPlan::partialItemCount() const
{
    return countFidelity(items, NiltFigmaNodeMappingFidelity::partial);
}

int NiltFigmaNodeImportPlan::unsupportedItemCount() const
{
    return countFidelity(items, NiltFigmaNodeMappingFidelity::unsupported);
}

std::set<QString> NiltFigmaNodeImportPlan::variableIDs() const
{
    std::set<QString> ids;
    for (const NiltFigmaNodeImportItem& item : items)
        for (const NiltFigmaVariableBinding& binding : item.variableBindings)
            ids.insert(binding.variableID);
    return ids;
}

std::set<QString> NiltFigmaNodeImportPlan::imageReferences() const
{
    std::set<QString> references;
    for (const NiltFigmaNodeImportItem& item : items)
        if (takesImage(item) && item.imageReference)
            references.insert(*item.imageReference);
    return references;
}

// Resolved colours are applied even if another binding of the same item fails, but a single
// failure keeps the preserved issue. If two bindings name the same field, the later one wins.
NiltFigmaNodeImportPlan NiltFigmaNodeImportPlan::resolvingVariableBindings(const NiltFigmaVariableStore& store) const
{
    NiltFigmaNodeImportPlan plan = *this;
    for (NiltFigmaNodeImportItem& item : plan.items) {
        bool allResolved = true;
        for (const NiltFigmaVariableBinding& binding : item.variableBindings) {
            const std::optional<NiltFigmaVariableColor> color = store.resolvedColor(binding.variableID);
            if (!color) {
                allResolved = false;
                continue;
            }
            // A binding to any other field changes no colour, yet it still has to resolve before
            // the issue can go.
            if (binding.field == QLatin1String("fills"))
                item.solidFill = planColor(*color);
            else if (binding.field == QLatin1String("strokes"))
                item.solidStroke = planColor(*color);
        }
        if (allResolved)
            removeIssues(item, {NiltFigmaNodeMappingIssue::variableBindingPreserved});
        normalize(item);
    }
    return plan;
}

NiltFigmaNodeImportPlan
NiltFigmaNodeImportPlan::attachingImageAssets(const std::map<QString, NiltFigmaImageAsset>& assets) const
{
    NiltFigmaNodeImportPlan plan = *this;
    // Assets from an earlier call are dropped, so only the given table decides which images are
    // present.
    plan.imageAssets.clear();
    for (const QString& reference : imageReferences())
        if (const auto found = assets.find(reference); found != assets.end())
            plan.imageAssets.insert(*found);
    for (NiltFigmaNodeImportItem& item : plan.items) {
        if (!takesImage(item) || !item.imageReference)
            continue;
        // Both earlier outcomes are cleared before the new one is added. Otherwise an item could
        // still be pending or unavailable after its image arrived.
        removeIssues(item,
                     {NiltFigmaNodeMappingIssue::imageAssetPending, NiltFigmaNodeMappingIssue::imageAssetUnavailable});
        if (plan.imageAssets.contains(*item.imageReference)) {
            item.targetKind = NiltFigmaNodeTargetKind::image;
            // An attached image always carries this issue, so normalize rates it partial and never
            // exact. If the issue was there already, normalize removes the duplicate.
            item.issues.push_back(NiltFigmaNodeMappingIssue::imageFillTransformPreserved);
        } else {
            item.targetKind = NiltFigmaNodeTargetKind::imagePlaceholder;
            item.issues.push_back(NiltFigmaNodeMappingIssue::imageAssetUnavailable);
        }
        normalize(item);
    }
    return plan;
}

} // namespace nilt
