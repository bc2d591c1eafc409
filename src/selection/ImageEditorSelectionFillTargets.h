#pragma once

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorRetainedDocument.h"
#include "document/adjustments/ImageEditorPatternFillContent.h"
#include "document/styles/ImageEditorBlendMode.h"
#include "editor/selection/ImageEditorHistoryFillSource.h"
#include "editor/selection/ImageEditorSelectionFillContents.h"
#include "platform/RGBAColor.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

// One fill request.
struct ImageEditorSelectionFillOptions {
    ImageEditorSelectionFillContents contents = ImageEditorSelectionFillContents::foreground;
    RGBAColor customColor = RGBAColor::black();
    ImageEditorBlendMode blendMode = ImageEditorBlendMode::normal;
    double opacity = 1;
    bool preservesTransparency = false;
    ImageEditorPatternFillContent patternContent;
    bool alignsPatternWithCanvas = true;
    bool adaptsContentAwareColor = true;

    friend bool operator==(const ImageEditorSelectionFillOptions&, const ImageEditorSelectionFillOptions&) = default;
};

// All contents, or in quick mask mode those a mask can take (no
// content-aware, no history).
[[nodiscard]] std::vector<ImageEditorSelectionFillContents> availableCases(bool isQuickMaskMode);
// The colour of the six colour contents; nothing for pattern, content-aware
// and history.
[[nodiscard]] std::optional<RGBAColor> fillColor(ImageEditorSelectionFillContents contents, const RGBAColor& foreground,
                                                 const RGBAColor& background, const RGBAColor& custom);

// The layers a selection edit changes, bottom first: the selected unlocked
// pixel layers; none without a selection or while a layer mask is edited.
[[nodiscard]] std::vector<qsizetype> selectionEditTargetLayerIndices(const ImageEditorViewModel& viewModel);
// The same without the layers whose transparency is locked.
[[nodiscard]] std::vector<qsizetype> selectionClearTargetLayerIndices(const ImageEditorViewModel& viewModel);
// A selection that meets the canvas, and targets from `targets` (asked
// only then).
[[nodiscard]] bool
selectionOverlapsTargets(const ImageEditorViewModel& viewModel,
                         const std::function<std::vector<qsizetype>(const ImageEditorViewModel&)>& targets);
[[nodiscard]] bool canFillSelection(const ImageEditorViewModel& viewModel);
// In quick mask mode any selection can be filled, whatever layer is chosen.
[[nodiscard]] bool canOpenSelectionFill(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canClearSelectionPixels(const ImageEditorViewModel& viewModel);
// Copying works from any one selected layer with pixels that the selection
// (grown by the feather) meets; cutting also needs it among the clear
// targets.
[[nodiscard]] bool canCopySelection(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canCutSelection(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canCopyToNewLayer(const ImageEditorViewModel& viewModel);

// What a command on the selected pixels needs of the layers it works on.
enum class ImageEditorSelectedPixelUse {
    copy, // one selected layer with pixels the selection meets
    edit, // selected unlocked pixel layers and a selection on the canvas
    clear, // as edit, the transparency unlocked as well
    cut, // as copy and clear together
};
// Why the command has nothing it may work on, as the key of the status text
// that tells the user (no selection, a mask being edited, the layer's kind
// or lock, a selection beside the layer); nothing when it has. A command
// that writes into the active layer alone (the patches) asks `activeOnly`.
[[nodiscard]] const char* selectedPixelsRefusalKey(const ImageEditorViewModel& viewModel,
                                                   ImageEditorSelectedPixelUse use, bool activeOnly = false);
// Sets that status; the selection beside the layer when no other reason is
// found.
void reportSelectedPixelsRefusal(ImageEditorViewModel& viewModel, ImageEditorSelectedPixelUse use,
                                 bool activeOnly = false);

// The history source in use: the chosen one while it can be found, else the
// oldest history entry with a stored document.
[[nodiscard]] std::optional<ImageEditorHistoryFillSource>
resolvedHistoryFillSource(const ImageEditorViewModel& viewModel);
// The retained document of the source, valid while the history keeps it;
// nullptr when there is none.
[[nodiscard]] const ImageEditorRetainedDocument* historyFillDocument(const ImageEditorViewModel& viewModel,
                                                                     const ImageEditorHistoryFillSource& source);
[[nodiscard]] QString historyFillSourceTitle(const ImageEditorViewModel& viewModel);

} // namespace nilt
