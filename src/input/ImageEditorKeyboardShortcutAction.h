#pragma once

#include "document/ImageEditorTool.h"
#include "document/layers/ImageEditorLayerSelectionNavigation.h"
#include "editor/paint/ImageEditorSpongeMode.h"
#include "editor/paint/ImageEditorToneRange.h"

#include <QString>
#include <QtGlobal>
#include <Qt>

#include <optional>
#include <variant>

namespace nilt {

// The commands the keyboard can reach, as the key table resolves them. The
// first three carry a value.
enum class ImageEditorKeyboardShortcutActionCase {
    toneRange,
    spongeMode,
    navigateLayerSelection,
    newCanvas,
    openProject,
    saveProject,
    exportDocument, // "export" is a keyword here
    openFigmaLinkImport,
    cutSelectionClipboard,
    copySelectionClipboard,
    copyMergedClipboard,
    copySelectedLayersClipboard,
    pasteClipboardLayer,
    pasteClipboardIntoSelection,
    pasteClipboardInPlaceLayer,
    toggleTransformControls,
    openSelectionFill,
    fillSelection,
    fillSelectionPreservingTransparency,
    fillSelectionBackground,
    fillSelectionBackgroundPreservingTransparency,
    fillSelectionHistory,
    fillSelectionHistoryPreservingTransparency,
    clearSelectionPixels,
    resizeImage,
    resizeCanvas,
    levels,
    curves,
    colorBalance,
    hueSaturation,
    desaturate,
    invertPixels,
    autoLevels,
    autoContrast,
    autoColor,
    newLayer,
    duplicateSelectionOrLayer,
    cutSelectionToLayer,
    groupSelectedLayer,
    ungroupSelectedLayers,
    mergeDown,
    stampVisible,
    mergeVisible,
    layerTop,
    layerUp,
    layerDown,
    layerBottom,
    selectAllLayers,
    selectAll,
    clearSelection,
    reselectSelection,
    invertSelection,
    featherSelection,
    toggleQuickMask,
    toggleQuickMaskGrayscalePreview,
    toggleLayerMaskRubylith,
    applyLastFilter,
    toggleRulers,
    toggleGuides,
    toggleGuideSnapping,
    toggleGuidesLocked,
    toggleGrid,
    toggleCroppedAreaVisibility,
    swapCropOrientation,
    cycleCropGuide,
    zoomIn,
    zoomOut,
    actualPixels,
    fitOnScreen,
    toggleWorkspaceChrome,
    toggleRightDock,
    showInfoSummary,
    showColorSummary,
    showBrushesPanel,
    showLayersPanel,
    undo,
    redo,
};

// Keys the table names by their place on the keyboard rather than by what
// they type, so that a layout whose key there types something else still
// reaches the row.
enum class ImageEditorPhysicalKey { slash, grave, backslash };

// The key of one key event as the table reads it: Qt's key code, and the
// physical key when it is one of those above.
struct ImageEditorShortcutKeyCode {
    int key = 0;
    std::optional<ImageEditorPhysicalKey> physicalKey;
    friend bool operator==(const ImageEditorShortcutKeyCode&, const ImageEditorShortcutKeyCode&) = default;
};

// Which of the table's physical keys an X11 (XKB) key code names: the
// keys left of Right Shift, left of 1, and above Return on a US keyboard.
[[nodiscard]] std::optional<ImageEditorPhysicalKey> physicalKeyFromNativeScanCode(quint32 nativeScanCode);

struct ImageEditorKeyboardShortcutAction {
    using Case = ImageEditorKeyboardShortcutActionCase;
    using Payload =
        std::variant<std::monostate, ImageEditorToneRange, ImageEditorSpongeMode, ImageEditorLayerSelectionNavigation>;

    Case kind = Case::undo;
    Payload payload;

    friend bool operator==(const ImageEditorKeyboardShortcutAction&,
                           const ImageEditorKeyboardShortcutAction&) = default;

    // The key binding table for one key-down event. `characters` is what the
    // key types without modifiers; `modifiers` are Qt's, read with Command as
    // Ctrl, Option as Alt and Control as Meta, and a row matches only its
    // exact set of those four. The flags say what the window can do right
    // now. An unbound key gives nothing. Three stages decide in turn: the
    // retouch tools' Option-Shift modes, the keys named by code (Tab, Delete,
    // F5 to F8), then the keys named by their text.
    [[nodiscard]] static std::optional<ImageEditorKeyboardShortcutAction>
    resolve(const QString& characters, Qt::KeyboardModifiers modifiers, std::optional<ImageEditorShortcutKeyCode> key,
            std::optional<ImageEditorTool> activeTool, bool hasPendingCrop, bool canCycleCropGuide,
            bool canToggleQuickMaskGrayscalePreview, bool canToggleLayerMaskRubylith);

    // Whether a focused text field or text view gets the key instead.
    [[nodiscard]] bool yieldsToTextInput() const;
    // Whether the command is one edit of the document, taken back whole
    // when it is refused memory, so that it may run again: a toggle, a
    // step of the history, a sheet or a file command would not run as it
    // first did (a toggle refused after its flip would flip back).
    [[nodiscard]] bool isEditTakenBackWhole() const;
};

// What a key types when its modifiers are ignored, lower-cased: the
// character of a printable key, else nothing.
[[nodiscard]] QString charactersIgnoringModifiers(int qtKey);
// The exact set the key table compares: Shift, Command (Ctrl), Option (Alt)
// and Control (Meta); keypad and group bits are dropped.
[[nodiscard]] Qt::KeyboardModifiers shortcutModifierSet(Qt::KeyboardModifiers modifiers);

} // namespace nilt
