#pragma once

#include "input/ImageEditorKeyboardShortcutEventSignature.h"

#include <optional>
#include <utility>

namespace nilt {

// The commands of each gated family. A menu item, the key monitor and a
// hidden key can reach the same command for one key press; the family's
// gate lets it run once per key event.
enum class ImageEditorFileCommandAction { createCanvas, openProject, saveProject, exportDocument, importFigmaLink };
enum class ImageEditorClipboardCommandAction {
    cutSelection,
    copySelection,
    copyMerged,
    copySelectedLayers,
    pasteAsLayer,
    pasteIntoSelection,
    pasteInPlace,
};
enum class ImageEditorSelectionCommandAction { selectAll, clear, reselect, invert, feather };
enum class ImageEditorSelectionFillCommandAction {
    dialog,
    foreground,
    foregroundPreservingTransparency,
    background,
    backgroundPreservingTransparency,
    history,
    historyPreservingTransparency,
};
enum class ImageEditorImageGeometryCommandAction { resizeImage, resizeCanvas };
enum class ImageEditorPixelCorrectionCommandAction { desaturate, invert, autoLevels, autoContrast, autoColor };
enum class ImageEditorLayerGroupingCommandAction { group, ungroup };
enum class ImageEditorLayerMergeCommandAction { mergeDown, stampVisible, mergeVisible };
enum class ImageEditorLayerOrderCommandAction { top, up, down, bottom };
enum class ImageEditorZoomCommandAction { zoomIn, zoomOut, actualPixels, fitOnScreen };
enum class ImageEditorCanvasAidCommandAction { rulers, guides, guideSnapping, guidesLocked, grid };
enum class ImageEditorPanelToggleAction { workspaceChrome, rightDock };

// A gate over one family of commands: it remembers the last command it let
// through and that command's key event, and refuses the same pair again.
// A request without a key event (a menu chosen with the pointer) always
// passes and leaves the memory alone. The memory is process-wide, shared
// by every window; the window in the signature keeps windows apart.
template <typename Action>
struct ImageEditorActionDispatchGate {
    static bool shouldDispatch(Action action, const std::optional<ImageEditorKeyboardShortcutEventSignature>& signature)
    {
        if (!signature)
            return true;
        if (lastDispatch && lastDispatch->first == action && lastDispatch->second == *signature)
            return false;
        lastDispatch = std::pair(action, *signature);
        return true;
    }
    static void reset() { lastDispatch.reset(); }

private:
    static inline std::optional<std::pair<Action, ImageEditorKeyboardShortcutEventSignature>> lastDispatch;
};

// The same for a family of one command (or of two that exclude each other
// per key press, as undo and redo do): only the key event is compared.
template <typename Family>
struct ImageEditorEventDispatchGate {
    static bool shouldDispatch(const std::optional<ImageEditorKeyboardShortcutEventSignature>& signature)
    {
        if (!signature)
            return true;
        if (lastDispatch == signature)
            return false;
        lastDispatch = signature;
        return true;
    }
    static void reset() { lastDispatch.reset(); }

private:
    static inline std::optional<ImageEditorKeyboardShortcutEventSignature> lastDispatch;
};

namespace gate_family {
struct History;
struct TransformControls;
struct NewLayer;
struct LayerDuplicate;
struct LayerCut;
struct QuickMask;
struct LastFilter;
} // namespace gate_family

using ImageEditorFileCommandDispatchGate = ImageEditorActionDispatchGate<ImageEditorFileCommandAction>;
using ImageEditorClipboardCommandDispatchGate = ImageEditorActionDispatchGate<ImageEditorClipboardCommandAction>;
using ImageEditorSelectionCommandDispatchGate = ImageEditorActionDispatchGate<ImageEditorSelectionCommandAction>;
using ImageEditorSelectionFillCommandDispatchGate =
    ImageEditorActionDispatchGate<ImageEditorSelectionFillCommandAction>;
using ImageEditorImageGeometryCommandDispatchGate =
    ImageEditorActionDispatchGate<ImageEditorImageGeometryCommandAction>;
using ImageEditorPixelCorrectionCommandDispatchGate =
    ImageEditorActionDispatchGate<ImageEditorPixelCorrectionCommandAction>;
using ImageEditorLayerGroupingCommandDispatchGate =
    ImageEditorActionDispatchGate<ImageEditorLayerGroupingCommandAction>;
using ImageEditorLayerMergeCommandDispatchGate = ImageEditorActionDispatchGate<ImageEditorLayerMergeCommandAction>;
using ImageEditorLayerOrderCommandDispatchGate = ImageEditorActionDispatchGate<ImageEditorLayerOrderCommandAction>;
using ImageEditorZoomCommandDispatchGate = ImageEditorActionDispatchGate<ImageEditorZoomCommandAction>;
using ImageEditorCanvasAidCommandDispatchGate = ImageEditorActionDispatchGate<ImageEditorCanvasAidCommandAction>;
using ImageEditorPanelToggleDispatchGate = ImageEditorActionDispatchGate<ImageEditorPanelToggleAction>;

using ImageEditorHistoryCommandDispatchGate = ImageEditorEventDispatchGate<gate_family::History>;
using ImageEditorTransformControlsCommandDispatchGate = ImageEditorEventDispatchGate<gate_family::TransformControls>;
using ImageEditorNewLayerCommandDispatchGate = ImageEditorEventDispatchGate<gate_family::NewLayer>;
using ImageEditorLayerDuplicateCommandDispatchGate = ImageEditorEventDispatchGate<gate_family::LayerDuplicate>;
using ImageEditorLayerCutCommandDispatchGate = ImageEditorEventDispatchGate<gate_family::LayerCut>;
using ImageEditorQuickMaskCommandDispatchGate = ImageEditorEventDispatchGate<gate_family::QuickMask>;
using ImageEditorLastFilterCommandDispatchGate = ImageEditorEventDispatchGate<gate_family::LastFilter>;

// The arrow nudge: refuses the same offset for the same key event, so an
// arrow seen by two routes moves once while one key event may still move
// by two different offsets.
struct ImageEditorNudgeCommandDispatchGate {
    static bool shouldDispatch(const std::optional<ImageEditorKeyboardShortcutEventSignature>& signature, double dx,
                               double dy);
    static void reset();
};

// The Delete command remembers the last key event whose Delete it handled;
// the same event asking again is answered as handled without acting. A
// Delete that found nothing is not remembered.
struct ImageEditorDeleteCommandDispatchGate {
    [[nodiscard]] static bool isRepeat(const std::optional<ImageEditorKeyboardShortcutEventSignature>& signature);
    static void rememberHandled(const std::optional<ImageEditorKeyboardShortcutEventSignature>& signature);
    static void reset();
};

} // namespace nilt
