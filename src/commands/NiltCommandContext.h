#pragma once

#include "commands/NiltClipboardSnapshot.h"
#include "input/ImageEditorCommandDispatchGates.h"
#include "selection/ImageEditorLayerPanelTab.h"

#include <QString>

#include <vector>

class QUuid;

namespace nilt {

class ImageEditorViewModel;

enum class NiltHistoryCommand { undo, redo };

// What a window's menus reach of the window around them. Menu items call
// view-model operations directly; everything that needs the window (its
// gated key handlers, panels, the recent list, the clipboard cache, closing)
// goes through this, which the widget side fills. A command the window
// cannot run yet does nothing by default.
class NiltCommandContext {
public:
    virtual ~NiltCommandContext() = default;

    // The window's editor; nullptr while its document is still loading.
    [[nodiscard]] virtual ImageEditorViewModel* viewModel() const = 0;

    // --- gated handlers: each runs its command once per key event --------
    virtual void performHistoryCommand(NiltHistoryCommand) {}
    virtual void performFileCommand(ImageEditorFileCommandAction) {}
    virtual void performClipboardCommand(ImageEditorClipboardCommandAction) {}
    virtual void performSelectionFillCommand(ImageEditorSelectionFillCommandAction) {}
    virtual void performImageGeometryCommand(ImageEditorImageGeometryCommandAction) {}
    virtual void performPixelCorrectionCommand(ImageEditorPixelCorrectionCommandAction) {}
    virtual void performTransformControlsCommand() {}
    virtual void performLayerCutCommand() {}
    virtual void performNewLayerCommand() {}
    virtual void performLayerDuplicateCommand() {}
    virtual void performLayerGroupingCommand(ImageEditorLayerGroupingCommandAction) {}
    virtual void performLayerMergeCommand(ImageEditorLayerMergeCommandAction) {}
    virtual void performLayerOrderCommand(ImageEditorLayerOrderCommandAction) {}
    virtual void performSelectionCommand(ImageEditorSelectionCommandAction) {}
    virtual void performQuickMaskCommand() {}
    virtual void performLastFilterCommand() {}
    virtual void performCanvasAidCommand(ImageEditorCanvasAidCommandAction) {}
    virtual void performZoomCommand(ImageEditorZoomCommandAction) {}

    // --- Delete: whatever the Delete key deletes in the window now --------
    [[nodiscard]] virtual bool canDeleteSelectedObject() const { return false; }
    virtual void deleteSelectedObject() {}

    // --- the window and the application around the editor ----------------
    [[nodiscard]] virtual std::vector<QString> recentDocumentPaths() const { return {}; }
    virtual void openRecentDocument(const QString&) {}
    virtual void clearRecentDocuments() {}
    virtual void createCanvasFromClipboard() {}
    virtual void saveProjectAs() {}
    virtual void saveProjectCopy() {}
    virtual void revertProject() {}
    virtual void revealProject() {}
    virtual void presentFigmaLinkImport(const QString&) {}
    virtual void presentFileImportPanel() {}
    virtual void presentPlaceEmbeddedSmartObjectPanel() {}
    // The file panels of the selected smart objects' commands.
    virtual void presentSmartObjectReplacementPanel() {}
    virtual void exportSmartObjectSourcePNG() {}
    virtual void performContentAwareFill() {}
    virtual void pasteAsSmartObject() {}
    // Asks the window to close through its close guard.
    virtual void closeWindow() {}
    // Hands the rendered document to the embedding caller, then closes.
    virtual void applyAndClose() {}
    // --- view state of the window that the Window menu sets ---------------
    // Brings a tab of the layers panel forward; whether the panel shows is
    // the view model's.
    virtual void showLayersPanelTab(ImageEditorLayerPanelTab) {}
    // Starts the paths panel's name field of a saved path the menu just
    // made with the name it was given.
    virtual void enterSavedPathNameDraft(const QUuid&, const QString&) {}
    // Opens the rename prompt of the selected custom brush preset.
    virtual void renameSelectedBrushPreset() {}

    // The clipboard as last read when it changed.
    [[nodiscard]] virtual NiltClipboardSnapshot clipboard() const { return {}; }
};

} // namespace nilt
