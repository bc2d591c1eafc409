/*
 * Narrows a preset list by search text, origin and usage, and picks the selection that fits the
 * result. Names and search text both go through searchKey, so they are compared in the same folded
 * form. resolvedSelection runs the same filter as the list, which keeps the selected id among the
 * presets shown. Nothing is cached between calls.
 */
#include "editor/styles/ImageEditorLayerStylePresetQuery.h"

#include "platform/TextRules.h"

#include <algorithm>
#include <map>

namespace nilt {

using namespace Qt::StringLiterals;
using Preset = ImageEditorLayerStylePreset;

namespace {

// Compatibility decomposition turns wide forms into plain ones and splits
// accented letters; dropping the marks and folding case leaves what a
// user means by "the same letters".
QString searchKey(const QString& text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString key;
    key.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        // Spacing combining marks are kept. "Étoile" decomposes to "E", an acute accent and
        // "toile"; the accent is dropped here and folding gives "etoile", so typing "ETO" finds
        // it.
        if (c.category() != QChar::Mark_NonSpacing && c.category() != QChar::Mark_Enclosing)
            key.append(c);
    }
    return key.toCaseFolded();
}

bool passesScope(const Preset& preset, ImageEditorLayerStylePresetScope scope)
{
    switch (scope) {
    case ImageEditorLayerStylePresetScope::all:
        return true;
    case ImageEditorLayerStylePresetScope::builtIn:
        return preset.isBuiltIn();
    case ImageEditorLayerStylePresetScope::custom:
        return !preset.isBuiltIn();
    }
    // Reached only by a value outside the enum, which then filters nothing out.
    return true;
}

} // namespace

bool layerStylePresetNameContains(const QString& name, const QString& text)
{
    const QString needle = searchKey(TextRules::trimmedWhitespaceAndNewlines(text));
    // Text made only of whitespace or of dropped marks leaves an empty needle, and so matches
    // every name.
    return needle.isEmpty() || searchKey(name).contains(needle);
}

std::vector<Preset> ImageEditorLayerStylePresetQuery::filteredPresets(const std::vector<Preset>& presets) const
{
    // Folded once for the whole list; calling layerStylePresetNameContains for each preset would
    // fold the search text again each time.
    const QString needle = searchKey(TextRules::trimmedWhitespaceAndNewlines(searchText));
    const auto passes = [&](const Preset& preset) {
        return passesScope(preset, scope) && (needle.isEmpty() || searchKey(preset.name).contains(needle));
    };
    std::vector<Preset> result;
    switch (collection) {
    case ImageEditorLayerStylePresetCollection::all:
        std::ranges::copy_if(presets, std::back_inserter(result), passes);
        break;
    case ImageEditorLayerStylePresetCollection::favorites:
        std::ranges::copy_if(presets, std::back_inserter(result),
                             [&](const Preset& preset) { return favoriteIDs.contains(preset.id) && passes(preset); });
        break;
    case ImageEditorLayerStylePresetCollection::recent: {
        // Holds pointers into the caller's list, which stays untouched during the call. For a
        // repeated id the first preset is the one found.
        std::map<QString, const Preset*> byID;
        for (const Preset& preset : presets)
            byID.try_emplace(preset.id, &preset);
        // Walking the recents rather than the presets gives the recents order: presets a, b, c
        // with recents c, x, a give c, a. An id without a preset, such as x, is skipped.
        for (const QString& id : recentIDs) {
            if (const auto found = byID.find(id); found != byID.end() && passes(*found->second))
                result.push_back(*found->second);
        }
        break;
    }
    }
    return result;
}

std::optional<QString> ImageEditorLayerStylePresetQuery::resolvedSelection(const std::optional<QString>& preferredID,
                                                                           const std::vector<Preset>& presets) const
{
    const std::vector<Preset> visible = filteredPresets(presets);
    // Looked up among the filtered presets only, so a preset that the search text now hides loses
    // the selection to the first visible one.
    if (preferredID && std::ranges::any_of(visible, [&](const Preset& p) { return p.id == *preferredID; }))
        return preferredID;
    if (!visible.empty())
        return visible.front().id;
    return std::nullopt;
}

} // namespace nilt
