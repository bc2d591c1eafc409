/*
 * Applies theme tokens to the components of a document and answers which layers count as
 * components or as their children. A component's direct children are the layers whose groupID
 * names it, and componentKind decides whether that group is a component. The commands at the end
 * check their preconditions on the view model's document, open an ImageEditorEdit, change its
 * document and commit with a history title and a status text; when nothing applies they just set a
 * status. Indices found before the edit are used inside it, so layers must not be added, removed
 * or reordered in between.
 */
#include "components/NiltComponentTheming.h"

#include "components/NiltComponentThemeBuiltInTokens.h"
#include "components/NiltThemeTokenOperations.h"
#include "document/components/NiltComponentKindTitle.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorSelectedLayerIndices.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"

#include <QHash>

#include <algorithm>

namespace nilt {
namespace {

// The colours one component kind gives its children, picked by what a child is: shapes take fill
// and stroke, texts take text or boldText.
struct ChildColors {
    RGBAColor fill;
    RGBAColor stroke;
    RGBAColor text;
    RGBAColor boldText;
};

ChildColors childColors(const NiltComponentThemeTokens& tokens, NiltComponentKind kind)
{
    using Kind = NiltComponentKind;
    switch (kind) {
    case Kind::button:
    case Kind::iconButton:
        return {tokens.accent, tokens.accentBorder, tokens.onAccent, tokens.onAccent};
    // Drawn as an outline: the accent moves from the fill to the stroke and the texts.
    case Kind::secondaryButton:
        return {tokens.surface, tokens.accent, tokens.accent, tokens.accent};
    case Kind::ghostButton:
        return {RGBAColor::clear(), tokens.accent, tokens.accent, tokens.accent};
    case Kind::input:
    case Kind::searchInput:
    case Kind::textArea:
    case Kind::selectInput:
        return {tokens.surface, tokens.border, tokens.secondaryText, tokens.secondaryText};
    case Kind::card:
        return {tokens.surface, tokens.border, tokens.secondaryText, tokens.primaryText};
    // Differs from a card just in the subtler fill; in both, bold text stands out in primaryText
    // against secondaryText.
    default:
        return {tokens.subtleSurface, tokens.border, tokens.secondaryText, tokens.primaryText};
    }
}

// Turns the list's unsigned index into the signed type the functions below pass around, keeping an
// unknown id as no value.
std::optional<qsizetype> componentThemingFirstIndex(const ImageEditorDocument& document, const QUuid& id)
{
    const std::optional<std::size_t> index = document.layers.indexOf(id);
    return index ? std::optional<qsizetype>(qsizetype(*index)) : std::nullopt;
}

bool resolves(const ImageEditorLayer& layer) { return componentKind(layer).has_value(); }

// The direct children of `groupID` that take a theme, restyled in place.
// Only a child's kind takes the theme, so each is themed on a scratch layer
// first: a child the theme leaves as it was keeps its record shared.
void restyleChildren(ImageEditorDocument& document, const QUuid& groupID, const NiltComponentThemeTokens& tokens,
                     NiltComponentKind kind)
{
    for (std::size_t i = 0; i < document.layers.size(); ++i) {
        const ImageEditorLayer& child = document.layers[i];
        // The match is on the direct parent, so members of a nested group stay as they are. A
        // child marked as an override keeps its look.
        if (child.groupID != groupID || child.isNiltThemeOverride)
            continue;
        ImageEditorLayer scratch;
        scratch.kind = child.kind;
        applyComponentThemeTokens(scratch, tokens, kind);
        // A child that is neither a shape nor a text comes out equal, as does one that already has
        // these colours.
        if (scratch.kind != child.kind)
            document.layers.edit(i).kind = std::move(scratch.kind);
    }
}

} // namespace

std::optional<NiltComponentKind> componentKind(const ImageEditorLayer& layer)
{
    // The record wins over the name, so a component that has one keeps its kind after a rename or
    // a change of language.
    if (layer.niltComponentInstance)
        return layer.niltComponentInstance->kind;
    for (NiltComponentKind kind : allCases<NiltComponentKind>())
        if (localizedTitle(kind) == layer.name)
            return kind;
    return std::nullopt;
}

void applyComponentThemeTokens(ImageEditorLayer& layer, const NiltComponentThemeTokens& tokens, NiltComponentKind kind)
{
    const ChildColors colors = childColors(tokens, kind);
    // The content is held in a separate optional, so the changed value has to be stored back in
    // `layer.kind` to take effect.
    if (std::optional<ImageEditorShapeContent> shape = layer.shapeContent()) {
        shape->fillColor = colors.fill;
        shape->strokeColor = colors.stroke;
        layer.kind = ImageEditorLayerKind::Shape{std::move(*shape)};
    } else if (std::optional<ImageEditorTextContent> text = layer.textContent()) {
        text->color = text->isBold ? colors.boldText : colors.text;
        layer.kind = ImageEditorLayerKind::Text{std::move(*text)};
    }
}

NiltComponentThemeTokens resolvedComponentTokens(NiltComponentTheme theme,
                                                 const std::optional<NiltComponentThemeTokenSnapshot>& snapshot)
{
    // A snapshot that makeTokens rejects is passed over without a report. The built-in tokens then
    // replace the whole set, not just the entry that failed.
    if (snapshot)
        if (const auto tokens = makeTokens(*snapshot))
            return *tokens;
    return builtInTokens(theme);
}

std::optional<qsizetype> selectedComponentGroupIndex(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    if (!document.selectedLayerID)
        return std::nullopt;
    const std::optional<qsizetype> index = componentThemingFirstIndex(document, *document.selectedLayerID);
    if (!index)
        return std::nullopt;
    const ImageEditorLayer& layer = document.layers[std::size_t(*index)];
    // A selected group answers for itself alone: if it does not resolve, its own parent group is
    // not tried.
    if (layer.isGroup())
        return resolves(layer) ? index : std::nullopt;
    if (!layer.groupID)
        return std::nullopt;
    for (const std::size_t i : document.layers.indicesOf({*layer.groupID}))
        if (resolves(document.layers[i]))
            return qsizetype(i);
    return std::nullopt;
}

bool canApplyThemeToSelectedComponent(const ImageEditorViewModel& viewModel)
{
    return selectedComponentGroupIndex(viewModel).has_value();
}

// Needs a record that holds a token set, so a group recognised by its name alone does not count.
// An index out of range gives false.
bool isLocalTokenComponent(const ImageEditorViewModel& viewModel, qsizetype index)
{
    const auto& layers = viewModel.document.get().layers;
    if (index < 0 || index >= qsizetype(layers.size()))
        return false;
    const ImageEditorLayer& layer = layers[std::size_t(index)];
    return layer.isGroup() && layer.niltComponentInstance && layer.niltComponentInstance->tokenSnapshot
           && resolves(layer);
}

int localTokenComponentCount(const ImageEditorViewModel& viewModel)
{
    int count = 0;
    for (qsizetype i = 0; i < qsizetype(viewModel.document.get().layers.size()); ++i)
        count += isLocalTokenComponent(viewModel, i) ? 1 : 0;
    return count;
}

bool canRefreshComponentTokens(const ImageEditorViewModel& viewModel)
{
    return hasLocalNiltThemeTokens(viewModel) && localTokenComponentCount(viewModel) > 0;
}

bool isComponentChildLayer(const ImageEditorViewModel& viewModel, qsizetype index)
{
    const ImageEditorDocument& document = viewModel.document.get();
    if (index < 0 || index >= qsizetype(document.layers.size()))
        return false;
    const ImageEditorLayer& layer = document.layers[std::size_t(index)];
    // A group nested in a component is not treated as a child, even though it has a groupID.
    if (layer.isGroup() || !layer.groupID)
        return false;
    // The parent is looked up by id, and one that is missing or does not resolve makes the answer
    // false.
    const std::optional<qsizetype> parent = componentThemingFirstIndex(document, *layer.groupID);
    return parent && resolves(document.layers[std::size_t(*parent)]);
}

bool isComponentChildLayerID(const ImageEditorViewModel& viewModel, const QUuid& id)
{
    const std::optional<qsizetype> index = componentThemingFirstIndex(viewModel.document.get(), id);
    return index && isComponentChildLayer(viewModel, *index);
}

bool hasSelectedComponentChildLayer(const ImageEditorViewModel& viewModel)
{
    // From the selection's kept places: a layer in no group, as most are,
    // is answered without a search by id, and each group is asked once
    // whether it is a component, which compares its name with every kind's
    // title, however many of its members are selected.
    const ImageEditorDocument& document = viewModel.document.get();
    QHash<QUuid, bool> groupResolves;
    return std::ranges::any_of(*keptSelectedLayerIndices(viewModel), [&](std::size_t i) {
        const ImageEditorLayer& layer = document.layers[i];
        if (layer.isGroup() || !layer.groupID)
            return false;
        // Finding the entry first tells a group not yet asked from one already known not to be a
        // component, which a plain lookup defaulting to false could not.
        if (const auto known = groupResolves.constFind(*layer.groupID); known != groupResolves.cend())
            return *known;
        const bool resolved = isComponentChildLayer(viewModel, qsizetype(i));
        groupResolves.insert(*layer.groupID, resolved);
        return resolved;
    });
}

void restyleComponent(ImageEditorDocument& document, qsizetype index, NiltComponentKind kind, NiltComponentTheme theme,
                      const std::optional<NiltComponentThemeTokenSnapshot>& snapshot)
{
    if (index < 0 || index >= qsizetype(document.layers.size()))
        return;
    ImageEditorLayer& group = document.layers.edit(std::size_t(index));
    restyleChildren(document, group.id, resolvedComponentTokens(theme, snapshot), kind);
    // The record is replaced as a whole below, so the master link has to be taken out first.
    const std::optional<QUuid> masterID =
        group.niltComponentInstance ? group.niltComponentInstance->masterID : std::nullopt;
    group.niltComponentInstance = NiltComponentInstance{kind, theme, masterID, snapshot};
}

void applyThemeToSelectedComponent(ImageEditorViewModel& viewModel)
{
    const std::optional<qsizetype> index = selectedComponentGroupIndex(viewModel);
    // No selected component and an unresolved kind end in the same empty value, so one test covers
    // both before an edit is opened.
    const std::optional<NiltComponentKind> kind =
        index ? componentKind(viewModel.document.get().layers[std::size_t(*index)]) : std::nullopt;
    if (!kind) {
        setStatus(viewModel, "nilt.theme.status.noApplicableComponent");
        return;
    }
    const NiltComponentTheme theme = viewModel.workspace.niltComponentTheme.get();
    const std::optional<NiltComponentThemeTokenSnapshot> snapshot =
        viewModel.workspace.niltLocalThemeTokenSnapshot.get();
    const NiltComponentThemeTokens tokens = currentNiltThemeTokens(viewModel);
    ImageEditorEdit edit(viewModel);
    ImageEditorDocument& document = edit.document();
    ImageEditorLayer& group = document.layers.edit(std::size_t(*index));
    restyleChildren(document, group.id, tokens, *kind);
    const std::optional<QUuid> masterID =
        group.niltComponentInstance ? group.niltComponentInstance->masterID : std::nullopt;
    // With no local token set the record is written without a snapshot, and refreshComponentTokens
    // then passes this component over. A group known by name alone gains a record here and no
    // longer depends on its title.
    group.niltComponentInstance = NiltComponentInstance{*kind, theme, masterID, snapshot};
    edit.commit(L10n::string(QStringLiteral("nilt.theme.history.apply")),
                L10n::format(QStringLiteral("nilt.theme.status.applied"), localizedTitle(*kind), title(theme)));
}

void refreshComponentTokens(ImageEditorViewModel& viewModel)
{
    const std::optional<NiltComponentThemeTokenSnapshot> snapshot =
        viewModel.workspace.niltLocalThemeTokenSnapshot.get();
    if (!snapshot) {
        setStatus(viewModel, "nilt.theme.status.noLocalTokens");
        return;
    }
    // Collected before the edit is opened, so that finding no match ends in a status without an
    // edit.
    std::vector<qsizetype> indices;
    for (qsizetype i = 0; i < qsizetype(viewModel.document.get().layers.size()); ++i)
        if (isLocalTokenComponent(viewModel, i))
            indices.push_back(i);
    if (indices.empty()) {
        setStatus(viewModel, "nilt.theme.status.noMappedComponents");
        return;
    }
    ImageEditorEdit edit(viewModel);
    ImageEditorDocument& document = edit.document();
    for (qsizetype index : indices) {
        const ImageEditorLayer& group = document.layers[std::size_t(index)];
        // The component's theme is recorded again in either case, but supplies the colours only if
        // the local set proves invalid.
        const NiltComponentTheme theme = group.niltComponentInstance ? group.niltComponentInstance->theme
                                                                     : viewModel.workspace.niltComponentTheme.get();
        // The kind can be dereferenced because isLocalTokenComponent has already required one for
        // each collected index.
        restyleComponent(document, index, *componentKind(group), theme, snapshot);
    }
    const int count = int(indices.size());
    edit.commit(L10n::format(QStringLiteral("nilt.theme.history.tokensRefreshed"), count),
                L10n::format(QStringLiteral("nilt.theme.status.tokensRefreshed"), count));
}

void toggleThemeOverrideOfSelectedLayers(ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& current = viewModel.document.get();
    std::vector<qsizetype> indices;
    // Selected layers that are not component children are dropped here and play no part in the
    // decision below.
    for (const std::size_t i : current.layers.indicesOf(current.selectedLayerIDs))
        if (isComponentChildLayer(viewModel, qsizetype(i)))
            indices.push_back(qsizetype(i));
    if (indices.empty()) {
        setStatus(viewModel, "nilt.theme.status.noOverrideLayer");
        return;
    }
    bool allKept = true;
    for (qsizetype index : indices)
        allKept = allKept && current.layers[std::size_t(index)].isNiltThemeOverride;
    // A mixed selection is marked as a whole: with one of three children marked, allKept is false
    // and all three end up marked. The next call finds allKept true and clears them.
    const bool keep = !allKept;
    ImageEditorEdit edit(viewModel);
    for (qsizetype index : indices)
        edit.document().layers.edit(std::size_t(index)).isNiltThemeOverride = keep;
    // Counts the children acted on, including those whose mark did not change, so that example
    // reports three.
    const int count = int(indices.size());
    edit.commit(L10n::string(keep ? QStringLiteral("nilt.theme.history.overrideKeep")
                                  : QStringLiteral("nilt.theme.history.overrideClear")),
                L10n::format(keep ? QStringLiteral("nilt.theme.status.overrideKept")
                                  : QStringLiteral("nilt.theme.status.overrideCleared"),
                             count));
}

} // namespace nilt
