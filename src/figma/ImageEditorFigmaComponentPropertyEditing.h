#pragma once

#include "document/figma/NiltFigmaComponentProperty.h"
#include "platform/EnumNames.h"

#include <QString>

#include <array>
#include <string_view>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

// Where a component property's current value comes from, as its badge says.
enum class NiltFigmaComponentPropertySourcePresentation { importedDefault, overridden, localOnly };

template <>
struct EnumNames<NiltFigmaComponentPropertySourcePresentation> {
    static constexpr std::array<std::string_view, 3> names{"importedDefault", "overridden", "localOnly"};
    static constexpr std::string_view titlePrefix = "imageEditor.properties.figmaComponentPropertySource.";
};

enum class NiltFigmaComponentPropertyUpdateResult { changed, unchanged, invalid, locked, notFound };

// The selected layer has component properties and its pixels are not
// locked, itself or through an enclosing group.
[[nodiscard]] bool canEditSelectedLayerNiltFigmaComponentProperties(const ImageEditorViewModel& viewModel);
// The selected layer has an imported default of that name that differs
// from `property`.
[[nodiscard]] bool isNiltFigmaComponentPropertyOverridden(const ImageEditorViewModel& viewModel, const QString& name,
                                                          const NiltFigmaComponentProperty& property);
// Names of the selected layer's overridden properties, in code-point order.
[[nodiscard]] std::vector<QString> overriddenNiltFigmaComponentPropertyKeys(const ImageEditorViewModel& viewModel);
[[nodiscard]] NiltFigmaComponentPropertySourcePresentation
niltFigmaComponentPropertySourcePresentation(const ImageEditorViewModel& viewModel, const QString& name,
                                             const NiltFigmaComponentProperty& property);

// The names a filtered list of the selected layer's properties shows, in
// code-point order, out of how many; active when a flag is on or the
// trimmed query is not empty. The query matches a name first, then a value,
// folding case and accents.
struct NiltFigmaComponentPropertyFilterResult {
    std::vector<QString> visibleKeys;
    int totalCount = 0;
    bool isActive = false;
};

[[nodiscard]] NiltFigmaComponentPropertyFilterResult
filterNiltFigmaComponentProperties(const ImageEditorViewModel& viewModel, bool overridesOnly, bool diagnosticsOnly,
                                   const QString& query);
// Trimmed, accents dropped and case folded, the same in every locale.
[[nodiscard]] QString foldedNiltFigmaSearchText(const QString& text);

// Each write below acts on the selected layer: one undo step, history entry
// and status when it changes something; a refusal changes nothing and says
// why in the status (lock before value). A changed TEXT property rewrites the
// unlocked text layers of the instance that still show the old text.

// The first edit of a property without an imported default records it, as
// it was, as its default, so it can be reset.
NiltFigmaComponentPropertyUpdateResult setNiltFigmaComponentPropertyValue(ImageEditorViewModel& viewModel,
                                                                          const QString& name, const QString& value);
NiltFigmaComponentPropertyUpdateResult setNiltFigmaComponentPropertyBoolean(ImageEditorViewModel& viewModel,
                                                                            const QString& name, bool value);
// Back to the imported default, the whole record.
void resetNiltFigmaComponentProperty(ImageEditorViewModel& viewModel, const QString& name);
void resetAllNiltFigmaComponentPropertyOverrides(ImageEditorViewModel& viewModel);

} // namespace nilt
