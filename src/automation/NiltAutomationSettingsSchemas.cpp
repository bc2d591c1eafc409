/*
 * Builds the JSON schemas that describe the settings arguments of the adjustment and filter
 * configure tools. Both builders walk a field list with a visitor and choose the schema kind at
 * compile time from the C++ type of the member, so a field added to a list needs no edit here. The
 * finished schema is kept in a function-local static and handed out by value on later calls.
 */
#include "automation/NiltAutomationSettingsSchemas.h"

#include "automation/NiltAutomationConversions.h"
#include "automation/NiltAutomationSchema.h"
#include "automation/NiltAutomationSchemaFragments.h"
#include "document/adjustments/ImageEditorAdjustmentSettingFields.h"
#include "document/filters/ImageEditorFilterSettingFields.h"

#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace nilt::NiltAutomationSchema {

namespace {

// "0 to 1000" from a declared range, as the descriptions used to spell it.
QString rangeEnds(NumberRange range) { return QString::number(range.lower) + u" to "_s + QString::number(range.upper); }

// The unit is joined without a space: "Radius", 0 to 100 and "px" give "Radius from 0 to 100px".
QString ranged(const QString& name, NumberRange range, const QString& unit = {})
{
    return name + u" from "_s + rangeEnds(range) + unit;
}

// A settings field's value type, an optional one's inner type.
template <typename T>
struct SchemaFieldValue {
    using type = T;
};
// Without this unwrapping an optional enum or bool would miss the type tests in
// filterSettingsObject and be described as a number.
template <typename T>
struct SchemaFieldValue<std::optional<T>> {
    using type = T;
};

} // namespace

NiltJSONValue adjustmentSettingsObject()
{
    static const NiltJSONValue schema = [] {
        NiltJSONObject properties;
        properties.emplace(u"amount"_s, number(u"Generic adjustment amount"_s));
        forEachAdjustmentSettingField([&](auto member, const ImageEditorAdjustmentSettingField& field) {
            const QString key(field.scriptKey());
            // A field with no script key is left out of the schema.
            if (key.isEmpty())
                return;
            using T = std::remove_cvref_t<decltype(std::declval<const ImageEditorAdjustmentSettings&>().*member)>;
            const QString description = QString::fromLatin1(field.script.description);
            if constexpr (std::is_same_v<T, std::vector<ImageEditorCurveControlPoint>>)
                properties.emplace(key, customCurvePointsArray());
            else if constexpr (std::is_same_v<T, bool>)
                properties.emplace(key, boolean(description));
            else
                properties.emplace(key, number(description));
        });
        return object(std::move(properties));
    }();
    return schema;
}

NiltJSONValue filterSettingsObject()
{
    static const NiltJSONValue schema = [] {
        NiltJSONObject properties;
        properties.emplace(u"intensity"_s, number(u"Filter intensity"_s));
        forEachFilterSettingField([&](auto member, const ImageEditorFilterSettingField& field) {
            using T = typename SchemaFieldValue<
                std::remove_cvref_t<decltype(std::declval<const ImageEditorFilterSettings&>().*member)>>::type;
            QString text = QString::fromLatin1(field.description.text);
            // A null unit leaves the description alone; a non-null one adds the stored range, and
            // the edited range only if asked for, as in "from 0 to 1; the UI uses 0 to 100".
            if (field.description.unit) {
                text = ranged(text, field.number.stored, QString::fromLatin1(field.description.unit));
                if (field.description.withEditedRange)
                    text += u"; the UI uses "_s + rangeEnds(field.number.edited);
            }
            const QString key(field.automationKey());
            if constexpr (std::is_same_v<T, bool>)
                properties.emplace(key, boolean(text));
            else if constexpr (std::is_enum_v<T>)
                properties.emplace(key, string(text, caseNames<T>()));
            else
                properties.emplace(key, number(text));
        });
        return object(std::move(properties));
    }();
    return schema;
}

} // namespace nilt::NiltAutomationSchema
