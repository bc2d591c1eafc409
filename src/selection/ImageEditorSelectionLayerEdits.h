#pragma once

#include "document/ImageEditorLayer.h"
#include "document/ImageEditorSelection.h"
#include "platform/PlatformImage.h"

#include <QImage>
#include <QRect>
#include <QSizeF>

#include <functional>
#include <optional>
#include <utility>

namespace nilt {

class ImageEditorViewModel;

// The run the fills and Edit > Stroke of the selection share: each target
// layer's new pixels are made from what the command read as it began, and
// the layers that changed are stored under one step. On a canvas past a
// frame's pixels they are made on a worker, the document held still, and
// land as the command's step; whatever needs the document next lands them
// first.

// What an edit of the selected pixels reads of the editor besides its
// layers, copied as it begins.
struct ImageEditorSelectionEditScope {
    ImageEditorSelection selection;
    QSizeF canvasSize;
    double feather = 0;
    // Made on a worker: see handsOverWholeLayer.
    bool worksOffThread = false;
};

// One target layer as it was when the edit began.
struct ImageEditorSelectionEditLayer {
    qsizetype index = 0;
    ImageEditorLayer layer;
    // Asked of its hierarchy as the edit began.
    bool isTransparencyLocked = false;
};

// A layer's edited image; `writtenOnlyIn`, when not empty, says it is a copy
// of the layer's own bitmap written there alone, for the check for a change
// to look there only.
struct ImageEditorSelectionLayerEdit {
    // NOLINTNEXTLINE(google-explicit-constructor): an edit is most often a whole new image
    ImageEditorSelectionLayerEdit(PlatformImage edited, QRect box = {}) : image(std::move(edited)), writtenOnlyIn(box)
    {}
    // The box's pixels alone, for a layer that is its own working bitmap to
    // be written there.
    ImageEditorSelectionLayerEdit(QRect box, QImage pixels) : writtenOnlyIn(box), boxPixels(std::move(pixels)) {}
    PlatformImage image;
    QRect writtenOnlyIn;
    std::optional<QImage> boxPixels;
};

// Whether an edit of `box` (a layer's pixels) is best handed over in a copy
// of the whole layer, made where the edit runs, rather than as the box alone
// written into the layer in place as it lands: on a worker, for a box whose
// copies would cost the window's thread.
[[nodiscard]] bool handsOverWholeLayer(const ImageEditorSelectionEditScope& scope, const QRect& box);

// A target's edit, nothing when it leaves the layer alone. It reads only
// its arguments and what it holds, on whichever thread runs it.
using ImageEditorSelectionLayerEditor = std::function<std::optional<ImageEditorSelectionLayerEdit>(
    const ImageEditorSelectionEditScope&, const ImageEditorSelectionEditLayer&)>;

// String-table keys: the history entry and the status for one layer changed
// and for several (formatted with the count), the status while the pixels
// are made on a worker, and the status when no pixel changed.
struct ImageEditorSelectionEditTexts {
    const char* historyOne = nullptr;
    const char* historyMany = nullptr;
    const char* statusOne = nullptr;
    const char* statusMany = nullptr;
    const char* running = nullptr;
    const char* unchanged = "imageEditor.status.selectionEmpty";
};

// The checks every fill and stroke makes (a selection, targets, one of them
// met by the selection grown by `margin`, each failing with its status),
// then `editor` over every target and the changed layers committed. A
// change to no pixel records nothing and says so (texts.unchanged).
void runSelectionLayerEdits(ImageEditorViewModel& viewModel, double margin, ImageEditorSelectionLayerEditor editor,
                            const ImageEditorSelectionEditTexts& texts);

} // namespace nilt
