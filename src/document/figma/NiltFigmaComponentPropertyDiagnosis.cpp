/*
 * Judges imported component properties and decides what may be written to them. The diagnosis
 * comes first: it picks an editor, says whether writing is allowed and names at most one defect.
 * Resolving a requested write starts from that verdict, then maps the text to the form to store.
 * Both lean on the same list checks, which ensure that a key, or a name tried after it, leads to
 * no more than one preferred value. The badge, title and summary helpers only read the property,
 * and nothing here changes it.
 */
#include "document/figma/NiltFigmaComponentPropertyDiagnosis.h"

#include <algorithm>
#include <set>

namespace nilt {
namespace {

using Code = NiltFigmaComponentPropertyDiagnosticCode;
using Editor = NiltFigmaComponentPropertyEditorKind;

// The comparison is exact, so "variant" in lower case is not a choice type and ends up as an
// unknown type.
bool isChoiceType(const QString& type)
{
    return type == QLatin1String("VARIANT") || type == QLatin1String("INSTANCE_SWAP");
}

bool isBlank(const QString& text) { return text.trimmed().isEmpty(); }

// The first defect of a preferred-value list, checked one kind at a time
// over the whole list.
std::optional<Code> listDefect(const NiltFigmaComponentProperty& property)
{
    const auto& values = property.preferredValues;
    if (std::ranges::any_of(values, [](const auto& v) { return isBlank(v.key); }))
        return Code::preferredValueKeyEmpty;
    if (std::ranges::any_of(values, [](const auto& v) { return isBlank(v.name); }))
        return Code::preferredValueNameEmpty;
    std::set<QString> keys;
    for (const auto& v : values) {
        if (!keys.insert(v.key).second)
            return Code::preferredValueKeyDuplicate;
    }
    // A VARIANT stores the chosen name, so its names must be unique. An INSTANCE_SWAP stores the
    // key and may repeat names.
    if (property.type == QLatin1String("VARIANT")) {
        std::set<QString> names;
        for (const auto& v : values) {
            if (!names.insert(v.name).second)
                return Code::variantNameDuplicate;
        }
    }
    // A name that is another value's key would make a requested text mean
    // two different values.
    for (std::size_t i = 0; i < values.size(); ++i) {
        // A value whose name equals its own key is fine, hence i != j. With values (key a, name b)
        // and (key b, name c), the text "b" would fit both, so the list is rejected.
        for (std::size_t j = 0; j < values.size(); ++j) {
            if (i != j && values[i].name == values[j].key)
                return Code::preferredValueNamespaceCollision;
        }
    }
    return std::nullopt;
}

// Scans the whole list and returns null both for no match and for a second one, so callers never
// get an arbitrary pick. The pointer refers into property.preferredValues and lasts only as long
// as that list is left alone.
const NiltFigmaComponentPreferredValue* onlyMatch(const NiltFigmaComponentProperty& property, const QString& text,
                                                  QString NiltFigmaComponentPreferredValue::*field)
{
    const NiltFigmaComponentPreferredValue* found = nullptr;
    for (const auto& v : property.preferredValues) {
        if (v.*field != text)
            continue;
        if (found)
            return nullptr;
        found = &v;
    }
    return found;
}

qsizetype nameCount(const NiltFigmaComponentProperty& property, const QString& name)
{
    return std::ranges::count(property.preferredValues, name, &NiltFigmaComponentPreferredValue::name);
}

} // namespace

NiltFigmaComponentPropertyDiagnosis diagnose(const NiltFigmaComponentProperty& property)
{
    const QString& type = property.type;
    if (type == QLatin1String("TEXT"))
        return {Editor::text, true, std::nullopt, std::nullopt};
    if (type == QLatin1String("BOOLEAN")) {
        if (property.value == QLatin1String("true") || property.value == QLatin1String("false"))
            return {Editor::boolean, true, std::nullopt, std::nullopt};
        // Read-only in the inspector yet still writable: for a stored "yes", writeResolution
        // accepts "true" or "false" and so can repair the value.
        return {Editor::readOnly, true, Code::booleanValueNonCanonical, std::nullopt};
    }
    if (!isChoiceType(type))
        return {Editor::readOnly, false, Code::unknownType, std::nullopt};
    if (property.preferredValues.empty())
        return {Editor::text, true, Code::preferredValuesMissing, std::nullopt};
    // This must precede the lookups below, which rely on keys being unique and never doubling as
    // another value's name.
    if (const std::optional<Code> defect = listDefect(property))
        return {Editor::readOnly, false, defect, std::nullopt};
    // Keys are tried before names. The value may hold either, but the selection is reported as a
    // key in both cases.
    for (const auto& v : property.preferredValues) {
        if (v.key == property.value)
            return {Editor::picker, true, std::nullopt, v.key};
    }
    const qsizetype named = nameCount(property, property.value);
    if (named == 1) {
        // Not null, because the count of 1 used the same comparison on the same field.
        const auto* match = onlyMatch(property, property.value, &NiltFigmaComponentPreferredValue::name);
        return {Editor::picker, true, std::nullopt, match->key};
    }
    // Still writable, so that picking a value can mend it. Ambiguity arises only for
    // INSTANCE_SWAP, since repeated VARIANT names were already rejected as a list defect.
    return {Editor::picker, true, named == 0 ? Code::currentValueOrphan : Code::currentValueAmbiguous, std::nullopt};
}

std::optional<NiltFigmaComponentPropertyAcceptedWrite> writeResolution(const NiltFigmaComponentProperty& property,
                                                                       const QString& requested)
{
    // Stops unknown types and choice types with a defective list, so the matching below works on a
    // sound list.
    if (!diagnose(property).writable)
        return std::nullopt;
    const QString& type = property.type;
    if (type == QLatin1String("TEXT"))
        return NiltFigmaComponentPropertyAcceptedWrite{requested, requested == property.value};
    // Trimming starts only after TEXT has returned, as spaces are part of a text value.
    const QString trimmed = requested.trimmed();
    if (type == QLatin1String("BOOLEAN")) {
        if (trimmed != QLatin1String("true") && trimmed != QLatin1String("false"))
            return std::nullopt;
        return NiltFigmaComponentPropertyAcceptedWrite{trimmed, trimmed == property.value};
    }
    if (!isChoiceType(type) || trimmed.isEmpty())
        return std::nullopt;
    // With no list to match against, the text is stored as given; the blank check above is the
    // only filter.
    if (property.preferredValues.empty())
        return NiltFigmaComponentPropertyAcceptedWrite{trimmed, trimmed == property.value};
    const NiltFigmaComponentPreferredValue* chosen =
        onlyMatch(property, trimmed, &NiltFigmaComponentPreferredValue::key);
    // Null here can also mean a name shared by several values; such a request is refused and has
    // to be made by key.
    if (!chosen)
        chosen = onlyMatch(property, trimmed, &NiltFigmaComponentPreferredValue::name);
    if (!chosen)
        return std::nullopt;
    const QString stored = type == QLatin1String("VARIANT") ? chosen->name : chosen->key;
    // Compares meaning, not text. For a VARIANT value with key "k1" and name "Large", a property
    // holding "k1" that is asked for "Large" gets "Large" to store but counts as unchanged. A
    // current value that is a shared name points to no single value, so choosing one of them is a
    // change.
    const bool unchanged =
        property.value == chosen->key || (property.value == chosen->name && nameCount(property, chosen->name) == 1);
    return NiltFigmaComponentPropertyAcceptedWrite{stored, unchanged};
}

QString NiltFigmaComponentPropertyTypePresentation::shownText() const { return localized ? L10n::string(text) : text; }

NiltFigmaComponentPropertyTypePresentation typePresentation(const NiltFigmaComponentProperty& property)
{
    static constexpr std::pair<const char*, const char*> known[] = {
        {"TEXT", "text"}, {"BOOLEAN", "boolean"}, {"VARIANT", "variant"}, {"INSTANCE_SWAP", "instanceSwap"}};
    const QString prefix = QStringLiteral("imageEditor.properties.figmaComponentPropertyType.");
    for (const auto& [type, suffix] : known) {
        if (property.type == QLatin1String(type))
            return {true, prefix + QLatin1String(suffix), property.type};
    }
    if (isBlank(property.type))
        return {true, prefix + QStringLiteral("unknown"), property.type};
    return {false, property.type, property.type};
}

QString preferredValueTitle(const QString& key, const QString& name, const NiltFigmaComponentProperty& property)
{
    if (property.type == QLatin1String("INSTANCE_SWAP") && nameCount(property, name) >= 2)
        return L10n::format(QStringLiteral("imageEditor.properties.figmaComponentPropertyCandidateWithKey"), name, key);
    return name;
}

// The two counts overlap: a BOOLEAN holding "yes" adds a diagnostic only, while an unknown type
// adds to both. Each blocked property carries a diagnostic, so blockedCount never exceeds
// diagnosticCount.
NiltFigmaComponentPropertyHealthSummary
NiltFigmaComponentPropertyHealthSummary::summarize(const NiltFigmaComponentProperties& properties)
{
    NiltFigmaComponentPropertyHealthSummary summary;
    for (const auto& [name, property] : properties) {
        const NiltFigmaComponentPropertyDiagnosis diagnosis = diagnose(property);
        summary.diagnosticCount += diagnosis.diagnostic ? 1 : 0;
        summary.blockedCount += diagnosis.writable ? 0 : 1;
    }
    return summary;
}

} // namespace nilt
