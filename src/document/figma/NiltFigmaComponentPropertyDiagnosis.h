#pragma once

#include "document/figma/NiltFigmaComponentProperty.h"
#include "platform/EnumNames.h"

#include <QString>

#include <array>
#include <optional>
#include <string_view>

namespace nilt {

// How the inspector edits a component property's value.
enum class NiltFigmaComponentPropertyEditorKind { text, boolean, picker, readOnly };

// What is wrong with a property as imported. The stored names are the
// codes the automation tools report as well.
enum class NiltFigmaComponentPropertyDiagnosticCode {
    preferredValuesMissing,
    preferredValueKeyEmpty,
    preferredValueNameEmpty,
    preferredValueKeyDuplicate,
    variantNameDuplicate,
    preferredValueNamespaceCollision,
    booleanValueNonCanonical,
    currentValueOrphan,
    currentValueAmbiguous,
    unknownType,
};

template <>
struct EnumNames<NiltFigmaComponentPropertyDiagnosticCode> {
    static constexpr std::array<std::string_view, 10> names{
        "preferred_values_missing",    "preferred_value_key_empty",
        "preferred_value_name_empty",  "preferred_value_key_duplicate",
        "variant_name_duplicate",      "preferred_value_namespace_collision",
        "boolean_value_non_canonical", "current_value_orphan",
        "current_value_ambiguous",     "unknown_type"};
    static constexpr std::string_view titlePrefix = "imageEditor.properties.figmaComponentPropertyDiagnostic.";
};

struct NiltFigmaComponentPropertyDiagnosis {
    NiltFigmaComponentPropertyEditorKind editor = NiltFigmaComponentPropertyEditorKind::readOnly;
    bool writable = false;
    std::optional<NiltFigmaComponentPropertyDiagnosticCode> diagnostic;
    // The key of the preferred value the current value selects.
    std::optional<QString> selectionKey;

    friend bool operator==(const NiltFigmaComponentPropertyDiagnosis&,
                           const NiltFigmaComponentPropertyDiagnosis&) = default;
};

// Which editor a property gets, whether it may be written, and what is
// wrong with it. Never fails: an imported property can be anything.
[[nodiscard]] NiltFigmaComponentPropertyDiagnosis diagnose(const NiltFigmaComponentProperty& property);

// A requested value the property accepts: the text to store, and whether
// storing it would change nothing.
struct NiltFigmaComponentPropertyAcceptedWrite {
    QString value;
    bool semanticallyUnchanged = false;

    friend bool operator==(const NiltFigmaComponentPropertyAcceptedWrite&,
                           const NiltFigmaComponentPropertyAcceptedWrite&) = default;
};

// Nothing when the property refuses the text. TEXT takes it verbatim;
// BOOLEAN takes a trimmed "true" or "false"; VARIANT and INSTANCE_SWAP take
// a preferred value's key or unique name (a VARIANT stores the name, an
// INSTANCE_SWAP the key), or any trimmed text when they have no preferred
// values.
[[nodiscard]] std::optional<NiltFigmaComponentPropertyAcceptedWrite>
writeResolution(const NiltFigmaComponentProperty& property, const QString& requested);

// The type badge: a localised key for the four known types and for a blank
// type, the type text itself for any other.
struct NiltFigmaComponentPropertyTypePresentation {
    bool localized = false;
    // The key when localised, else the raw type.
    QString text;
    QString rawType;

    [[nodiscard]] QString shownText() const;
};

[[nodiscard]] NiltFigmaComponentPropertyTypePresentation typePresentation(const NiltFigmaComponentProperty& property);

// A preferred value's title in a picker: its name, with its key when an
// INSTANCE_SWAP property holds that name more than once.
[[nodiscard]] QString preferredValueTitle(const QString& key, const QString& name,
                                          const NiltFigmaComponentProperty& property);

struct NiltFigmaComponentPropertyHealthSummary {
    int diagnosticCount = 0;
    int blockedCount = 0;

    [[nodiscard]] static NiltFigmaComponentPropertyHealthSummary
    summarize(const NiltFigmaComponentProperties& properties);
};

} // namespace nilt
