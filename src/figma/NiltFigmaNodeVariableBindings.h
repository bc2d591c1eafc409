#pragma once

#include "document/figma/NiltFigmaVariableBinding.h"
#include "figma/NiltFigmaNodeModel.h"

#include <vector>

namespace nilt {

// The references of one bound value, in order.
[[nodiscard]] std::vector<NiltFigmaVariableReference> references(const NiltFigmaBoundVariableValue& value);
// A reference of type "VARIABLE_ALIAS" (exactly) with an id.
[[nodiscard]] bool isVariableAlias(const NiltFigmaVariableReference& reference);
// A node's bindings to keep on the layer it becomes: the alias references
// of its fills, then its strokes, then its characters, each under that
// field, nothing merged.
[[nodiscard]] std::vector<NiltFigmaVariableBinding> variableBindings(const NiltFigmaBoundVariables& bound);

} // namespace nilt
