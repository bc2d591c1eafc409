#pragma once

#include "document/components/ImageEditorStackLayout.h"
#include "document/figma/NiltFigmaSizeConstraints.h"

#include <QUuid>

#include <optional>
#include <utility>

namespace nilt {

class ImageEditorViewModel;
struct ImageEditorDocument;
struct ImageEditorLayer;

// The stack whose layout a layer's minimum and maximum sizes act on: its
// parent's when the parent is a stack group, else its own when it is one.
[[nodiscard]] std::optional<std::pair<QUuid, ImageEditorStackLayout>>
sizeConstraintStackTarget(const ImageEditorDocument& document, const ImageEditorLayer& layer);

// The selected layer's constraints as imported; nothing without.
[[nodiscard]] std::optional<NiltFigmaSizeConstraints>
selectedLayerNiltFigmaSizeConstraintDefaults(const ImageEditorViewModel& viewModel);

// Every change below acts on the selected layer alone: one undo step with
// its history entry and status, then a relayout of its stack target. A
// target that may not be relaid out gives the locked status and changes
// nothing. The first local change of a layer without defaults records its
// constraints as they were as the defaults.

// Sets (clamped to 1...12000) or clears (no value) one field; a non-finite
// value, or one equal to the stored one, changes nothing.
void setFigmaSizeConstraint(ImageEditorViewModel& viewModel, NiltFigmaSizeConstraintField field,
                            std::optional<double> value);
// One field, or all four, back to the defaults; nothing without defaults.
void resetFigmaSizeConstraint(ImageEditorViewModel& viewModel, NiltFigmaSizeConstraintField field);
void resetFigmaSizeConstraints(ImageEditorViewModel& viewModel);
// Raises the axis's maximum to its minimum.
void resolveFigmaSizeConstraintConflict(ImageEditorViewModel& viewModel, NiltFigmaSizeConstraintConflict conflict);
void resolveFigmaSizeConstraintConflicts(ImageEditorViewModel& viewModel);

// Whether the field differs from the default; false without defaults.
[[nodiscard]] bool isFigmaSizeConstraintOverridden(const ImageEditorViewModel& viewModel,
                                                   NiltFigmaSizeConstraintField field);
[[nodiscard]] bool hasOverriddenFigmaSizeConstraints(const ImageEditorViewModel& viewModel);

// Where a field's value comes from, as its badge tells.
enum class NiltFigmaSizeConstraintSourcePresentation { importedDefault, overridden, localOnly, unset };

template <>
struct EnumNames<NiltFigmaSizeConstraintSourcePresentation> {
    static constexpr std::array<std::string_view, 4> names{"importedDefault", "overridden", "localOnly", "unset"};
    static constexpr std::string_view titlePrefix = "imageEditor.properties.figmaSizeConstraintSource.";
};

[[nodiscard]] NiltFigmaSizeConstraintSourcePresentation
niltFigmaSizeConstraintSourcePresentation(const ImageEditorViewModel& viewModel, NiltFigmaSizeConstraintField field);

} // namespace nilt
