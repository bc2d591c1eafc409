#pragma once

#include "editor/styles/ImageEditorLayerStylePresetQuery.h"
#include "styles/ImageEditorLayerStylePresetLibrary.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace nilt {

class ImageEditorView;
class ImageEditorViewModel;

// The sheet in which the user browses, filters, applies and edits layer
// style presets. It holds no presets of its own: every change goes through
// the view model's preset operations, which set the statuses and persist.
class ImageEditorLayerStylePresetManager : public QWidget {
    Q_OBJECT
public:
    ImageEditorLayerStylePresetManager(ImageEditorView& view, QWidget* parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;

    [[nodiscard]] ImageEditorLayerStylePresetQuery presetQuery() const;
    [[nodiscard]] std::vector<ImageEditorLayerStylePreset> visibleBuiltInPresets() const;
    [[nodiscard]] std::vector<ImageEditorLayerStylePreset> visibleCustomPresets() const;
    // The text shown when the filters leave nothing.
    [[nodiscard]] QString emptyListMessageKey() const;
    [[nodiscard]] const std::optional<QString>& selectedPresetID() const { return selectedPresetID_; }
    [[nodiscard]] QDialog* importPreviewSheet() const { return importPreview_; }

    // The enabled effects' titles in their fixed order, joined with " · ";
    // the master switch is not consulted.
    [[nodiscard]] static QString effectSummary(const ImageEditorLayerStylePreset& preset);
    // The effect scale in percent, halves rounded away from zero.
    [[nodiscard]] static int effectScalePercent(const ImageEditorLayerStylePreset& preset);

    void selectPreset(const std::optional<QString>& id);
    void renameSelectedPreset();
    void moveSelectedPreset(ImageEditorLayerStylePresetMoveDirection direction);
    void toggleFavorite(const ImageEditorLayerStylePreset& preset);
    // Stores the request, which shows the import preview over the manager.
    void presentImportPreview(ImageEditorLayerStylePresetImportRequest request);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reconcileSelection();
    void syncNameDraft();
    void rebuild();
    void rebuildList();
    void rebuildDetail();
    void refreshRenameButton();
    QWidget* makeRow(const ImageEditorLayerStylePreset& preset, const std::optional<QString>& matchingID);

    ImageEditorView& view_;
    ImageEditorViewModel& viewModel_;
    std::optional<QString> selectedPresetID_;
    QString searchText_;
    ImageEditorLayerStylePresetScope scope_ = ImageEditorLayerStylePresetScope::all;
    ImageEditorLayerStylePresetCollection collection_ = ImageEditorLayerStylePresetCollection::all;
    std::optional<ImageEditorLayerStylePresetImportRequest> pendingImport_;
    QPointer<QDialog> importPreview_;

    QLabel* countLabel_ = nullptr;
    QLabel* showingLabel_ = nullptr;
    QScrollArea* listArea_ = nullptr;
    QVBoxLayout* detailColumn_ = nullptr;
    QPointer<QWidget> detail_;
    QPointer<QLineEdit> nameField_;
    QPointer<QPushButton> renameButton_;
    QPushButton* createButton_ = nullptr;
    QPushButton* exportAllButton_ = nullptr;
};

// The save panel for these presets (every custom one without a list).
void presentLayerStylePresetExportPanel(ImageEditorView& view, QWidget* parent,
                                        const std::optional<std::vector<QString>>& presetIDs);
// The open panel; a file that reads and plans is handed to `onRequest`.
void presentLayerStylePresetImportPanel(ImageEditorView& view, QWidget* parent,
                                        std::function<void(ImageEditorLayerStylePresetImportRequest)> onRequest);

// Lets the window's sheets show the manager.
void registerLayerStylePresetManagerSheetContent();

} // namespace nilt
