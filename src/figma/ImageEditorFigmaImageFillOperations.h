#pragma once

#include "document/figma/NiltFigmaImageFillMetadata.h"

#include <QString>
#include <QStringList>

#include <optional>

class QClipboard;

namespace nilt {

class ImageEditorViewModel;

// Which value of the fill's image transform a setter changes.
enum class NiltFigmaImageFillTransformComponent { offsetX, offsetY, m11, m12, m21, m22 };

// Figma's scale modes, the only ones a fill accepts.
[[nodiscard]] const QStringList& niltFigmaImageScaleModes();

// The selected layer's image fill and its values; a missing layer, fill or
// field reads as the fill would be drawn: "FILL", a factor of 1, no
// rotation, the identity transform.
[[nodiscard]] std::optional<NiltFigmaImageFillMetadata>
selectedLayerNiltFigmaImageFill(const ImageEditorViewModel& viewModel);
[[nodiscard]] QString selectedLayerNiltFigmaImageFillScaleMode(const ImageEditorViewModel& viewModel);
[[nodiscard]] double selectedLayerNiltFigmaImageFillScalingFactor(const ImageEditorViewModel& viewModel);
[[nodiscard]] double selectedLayerNiltFigmaImageFillRotation(const ImageEditorViewModel& viewModel);
[[nodiscard]] double selectedLayerNiltFigmaImageFillTransformValue(const ImageEditorViewModel& viewModel,
                                                                   NiltFigmaImageFillTransformComponent component);
[[nodiscard]] bool selectedLayerNiltFigmaImageFillFiltersEnabled(const ImageEditorViewModel& viewModel);

// The selected layer has a fill, the fill's source image, and pixels that
// are not locked, itself or through an enclosing group.
[[nodiscard]] bool canEditSelectedLayerNiltFigmaImageFill(const ImageEditorViewModel& viewModel);

// The setters change the selected layer's fill as one undo step with its
// history entry and status. They refuse silently (a fill that may not be
// edited, a mode outside the list, no change) and keep every stored number
// finite and in range: factor 0.01...100, transform values -10...10,
// rotation unbounded.
void setNiltFigmaImageFillScaleMode(ImageEditorViewModel& viewModel, const QString& mode);
void setNiltFigmaImageFillScalingFactor(ImageEditorViewModel& viewModel, double factor);
void setNiltFigmaImageFillRotation(ImageEditorViewModel& viewModel, double degrees);
void setNiltFigmaImageFillTransformValue(ImageEditorViewModel& viewModel,
                                         NiltFigmaImageFillTransformComponent component, double value);
void setNiltFigmaImageFillFiltersEnabled(ImageEditorViewModel& viewModel, bool enabled);

// The selected layer's fill as pretty-printed JSON text; a locked layer's
// fill can be copied too. `clipboard` defaults to the application's.
void copyNiltFigmaImageFill(ImageEditorViewModel& viewModel, QClipboard* clipboard = nullptr);
// The selected layer's source reference, "<node type>:<id>" (or the bare id
// without a node type), as plain text. Nothing without a non-blank id.
void copyNiltFigmaSource(ImageEditorViewModel& viewModel, QClipboard* clipboard = nullptr);

} // namespace nilt
