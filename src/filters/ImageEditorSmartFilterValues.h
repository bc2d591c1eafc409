#pragma once

#include "document/filters/ImageEditorSmartFilter.h"
#include "document/styles/ImageEditorBlendMode.h"
#include "editor/filters/ImageEditorSmartFilterValueState.h"

#include <QUuid>

#include <optional>

namespace nilt {

class ImageEditorViewModel;

// What the smart filter rows read: the active layer's entry alone, and the
// value across the layers an edit would change (mixed when they disagree,
// unavailable when no edit could apply). Nothing here changes anything.

using ImageEditorSmartFilterMaskReader = double (ImageEditorSmartFilter::*)() const;

[[nodiscard]] std::optional<double> smartFilterOpacity(const ImageEditorViewModel& viewModel, const QUuid& id);
[[nodiscard]] std::optional<double> smartFilterMaskValue(const ImageEditorViewModel& viewModel, const QUuid& id,
                                                         ImageEditorSmartFilterMaskReader reader);
[[nodiscard]] std::optional<double> smartFilterMaskDensity(const ImageEditorViewModel& viewModel, const QUuid& id);
[[nodiscard]] std::optional<double> smartFilterMaskFeather(const ImageEditorViewModel& viewModel, const QUuid& id);

// Opacities within 0.000001 of the first target's agree; mask values must
// be equal.
[[nodiscard]] ImageEditorSmartFilterValueState<double> smartFilterOpacityState(const ImageEditorViewModel& viewModel,
                                                                               const QUuid& id);
[[nodiscard]] ImageEditorSmartFilterValueState<double>
smartFilterMaskValueState(const ImageEditorViewModel& viewModel, const QUuid& id,
                          ImageEditorSmartFilterMaskReader reader);
[[nodiscard]] ImageEditorSmartFilterValueState<double>
smartFilterMaskDensityState(const ImageEditorViewModel& viewModel, const QUuid& id);
[[nodiscard]] ImageEditorSmartFilterValueState<double>
smartFilterMaskFeatherState(const ImageEditorViewModel& viewModel, const QUuid& id);
[[nodiscard]] ImageEditorSmartFilterValueState<bool> smartFilterMaskInvertedState(const ImageEditorViewModel& viewModel,
                                                                                  const QUuid& id);

// The active entry's effective blend mode, and the mode across the targets.
[[nodiscard]] std::optional<ImageEditorBlendMode> smartFilterBlendMode(const ImageEditorViewModel& viewModel,
                                                                       const QUuid& id);
[[nodiscard]] ImageEditorSmartFilterValueState<ImageEditorBlendMode>
smartFilterBlendModeState(const ImageEditorViewModel& viewModel, const QUuid& id);
// `id` is the loaded filter and sits on the selected layer.
[[nodiscard]] bool isSmartFilterLoaded(const ImageEditorViewModel& viewModel, const QUuid& id);

} // namespace nilt
