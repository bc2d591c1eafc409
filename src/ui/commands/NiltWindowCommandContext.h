#pragma once

#include "commands/NiltCommandContext.h"

#include <functional>

class QWidget;

namespace nilt {

class ImageEditorView;

// The commands of one editor window, for its menus and its top bar: they
// reach the window's own editor view (none while the window still loads
// its document), never whichever window Qt reports active.
class NiltWindowCommandContext : public NiltCommandContext {
public:
    using EditorViewProvider = std::function<ImageEditorView*()>;

    // Without a window, the editor view's own window is the one closed.
    NiltWindowCommandContext(QWidget* window, EditorViewProvider editorView);

    [[nodiscard]] ImageEditorViewModel* viewModel() const override;

    void performHistoryCommand(NiltHistoryCommand command) override;
    void performFileCommand(ImageEditorFileCommandAction action) override;
    void performClipboardCommand(ImageEditorClipboardCommandAction action) override;
    void performSelectionFillCommand(ImageEditorSelectionFillCommandAction action) override;
    void performTransformControlsCommand() override;
    void performLayerCutCommand() override;
    void performNewLayerCommand() override;
    void performLayerDuplicateCommand() override;
    void performLayerGroupingCommand(ImageEditorLayerGroupingCommandAction action) override;
    void performZoomCommand(ImageEditorZoomCommandAction action) override;

    [[nodiscard]] bool canDeleteSelectedObject() const override;
    void deleteSelectedObject() override;

    [[nodiscard]] std::vector<QString> recentDocumentPaths() const override;
    void openRecentDocument(const QString& path) override;
    void clearRecentDocuments() override;
    void createCanvasFromClipboard() override;
    void saveProjectAs() override;
    void saveProjectCopy() override;
    void revertProject() override;
    void revealProject() override;
    void presentFigmaLinkImport(const QString& linkText) override;
    void presentFileImportPanel() override;
    void presentPlaceEmbeddedSmartObjectPanel() override;
    void presentSmartObjectReplacementPanel() override;
    void exportSmartObjectSourcePNG() override;
    void performContentAwareFill() override;
    void pasteAsSmartObject() override;
    void closeWindow() override;
    void applyAndClose() override;
    [[nodiscard]] NiltClipboardSnapshot clipboard() const override;
    // The Window menu's panel items (NiltWindowCommandContextPanels.cpp).
    void showLayersPanelTab(ImageEditorLayerPanelTab tab) override;
    void enterSavedPathNameDraft(const QUuid& id, const QString& name) override;
    void renameSelectedBrushPreset() override;

private:
    [[nodiscard]] ImageEditorView* editorView() const;
    [[nodiscard]] QWidget* window() const;

    QWidget* window_;
    EditorViewProvider editorView_;
};

} // namespace nilt
