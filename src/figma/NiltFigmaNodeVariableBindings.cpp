/*
 * Flattens what is bound to a node's fills, strokes and characters into one list of field and
 * variable id pairs, by unpacking each present value to a vector and dropping references that are
 * no alias.
 */
#include "figma/NiltFigmaNodeVariableBindings.h"

namespace nilt {

std::vector<NiltFigmaVariableReference> references(const NiltFigmaBoundVariableValue& value)
{
    if (const auto* single = std::get_if<NiltFigmaVariableReference>(&value.value))
        return {*single};
    return std::get<std::vector<NiltFigmaVariableReference>>(value.value);
}

bool isVariableAlias(const NiltFigmaVariableReference& reference)
{
    return reference.type == QLatin1String("VARIABLE_ALIAS") && !reference.id.isEmpty();
}

std::vector<NiltFigmaVariableBinding> variableBindings(const NiltFigmaBoundVariables& bound)
{
    std::vector<NiltFigmaVariableBinding> bindings;
    // Pointers to the optionals avoid copying them; the table's order is the order of the result.
    const std::pair<const char*, const std::optional<NiltFigmaBoundVariableValue>*> fields[] = {
        {"fills", &bound.fills}, {"strokes", &bound.strokes}, {"characters", &bound.characters}};
    for (const auto& [field, value] : fields) {
        if (!*value)
            continue;
        for (const NiltFigmaVariableReference& reference : references(**value)) {
            if (isVariableAlias(reference))
                bindings.push_back({QString::fromLatin1(field), reference.id});
        }
    }
    return bindings;
}

} // namespace nilt
