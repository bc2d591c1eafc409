#pragma once

#include "editor/paint/ImageEditorBrushPreset.h"
#include "editor/paint/ImageEditorBrushPresetPanelSettings.h"
#include "editor/paint/ImageEditorBrushPresetQuery.h"
#include "editor/paint/ImageEditorBrushPresetSelectionState.h"

#include <QTimer>
#include <QWidget>

#include <optional>
#include <vector>

class QLabel;
class QMenu;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QButtonGroup;
class QDragEnterEvent;
class QDragLeaveEvent;
class QDropEvent;

namespace nilt {

class ImageEditorViewModel;

// The brush preset manager sheet: a searchable, filterable list of every
// preset with a multiple selection of its own (not the editor's selected
// preset), and a pane for the one or several presets selected. Every change
// to presets or favourites goes through the view model.
class ImageEditorBrushPresetManagerView : public QWidget {
public:
    ImageEditorBrushPresetManagerView(ImageEditorViewModel& viewModel, QWidget* parent = nullptr);

    [[nodiscard]] ImageEditorBrushPresetQuery presetQuery() const;
    [[nodiscard]] std::vector<ImageEditorBrushPreset> visiblePresets() const;
    [[nodiscard]] const ImageEditorBrushPresetSelectionState& selection() const { return selection_; }
    [[nodiscard]] ImageEditorBrushPresetSortOrder sortOrder() const { return sortOrder_; }
    [[nodiscard]] ImageEditorBrushPresetPanelLayout layout() const { return layout_; }
    // The text shown in place of the list when nothing is visible.
    [[nodiscard]] QString emptyStateKey() const;
    // The custom preset a reorder drag is over, drawn outlined.
    [[nodiscard]] const std::optional<QString>& reorderDropTargetID() const { return reorderDropTargetID_; }

    // A click on a preset with the given modifiers (Control stands for
    // Command).
    void clickPreset(const QString& id, Qt::KeyboardModifiers modifiers);
    // The context menu of one preset: apply, favourite, and for a custom
    // preset its order, export and delete.
    void fillContextMenu(QMenu& menu, const QString& id);

    // A manager made ahead of its opening follows the view model only in a
    // quiet moment or as it opens: made up to date here, as one made now
    // would show, where what it shows from has moved.
    void catchUp();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // What a manager made now starts from.
    struct Seen {
        ImageEditorBrushPresetPanelSettings settings;
        std::vector<ImageEditorBrushPreset> custom;
        std::vector<QString> favorites;
        std::vector<QString> recents;
        std::optional<QString> selectedID;
        std::optional<QString> matchingID;
        qreal devicePixelRatio = 1;
        friend bool operator==(const Seen&, const Seen&) = default;
    };
    [[nodiscard]] Seen seenNow() const;

    void setImportDropTargeted(bool targeted);
    QWidget* makeHeader();
    QWidget* makeBrowserColumn();
    QWidget* makeDetailPane();
    QWidget* makeActionBar();
    QWidget* makeSegments(QButtonGroup*& group, const QString& identifier, const QStringList& titles, int current);

    void storeSelection(ImageEditorBrushPresetSelectionState state);
    void selectOnly(const std::optional<QString>& id);
    void reconcileSelection();
    void restoreInitialSelection();
    void setSortOrder(ImageEditorBrushPresetSortOrder order);
    void modelChanged();
    void refresh();
    void refreshList(const std::vector<ImageEditorBrushPreset>& visible);
    void refreshDetail(const std::vector<ImageEditorBrushPreset>& visible);
    void fillSelectionMenu();
    void fillSortMenu();
    void fillDensityMenu();
    void applyLayout();
    void applyLayoutMode();
    void showContextMenu(const QPoint& position);
    void setFavorite(const std::vector<QString>& ids, bool favorite);
    void commitRename();
    // Reordering custom presets by dragging one onto another in the list.
    [[nodiscard]] bool canDragPreset(const QString& id) const;
    bool handleReorderEvent(QEvent* event);
    void startReorderDrag(const QString& id);
    void updateReorderDropTarget(const std::optional<QString>& id);
    void beginRename(const QString& id);
    // Duplicates without selecting the copy in the editor, and makes the copy
    // the manager's one selected preset.
    void duplicatePresetAndSelect(const QString& id);

    ImageEditorViewModel& viewModel_;
    ImageEditorBrushPresetSelectionState selection_;
    ImageEditorBrushPresetScope scope_ = ImageEditorBrushPresetScope::all;
    ImageEditorBrushPresetCollection collection_ = ImageEditorBrushPresetCollection::all;
    ImageEditorBrushPresetSortOrder sortOrder_ = ImageEditorBrushPresetSortOrder::catalog;
    ImageEditorBrushPresetPanelLayout layout_ = ImageEditorBrushPresetPanelLayout::list;
    ImageEditorBrushPresetGridDensity gridDensity_ = ImageEditorBrushPresetGridDensity::regular;
    // What the selection was last reconciled against.
    std::vector<ImageEditorBrushPreset> lastCustom_;
    std::vector<QString> lastFavorites_;
    std::vector<QString> lastRecents_;
    std::optional<QString> reorderDropTargetID_;
    QPoint pressPosition_;
    QString pressedID_;
    Seen seen_;
    // Changes of the view model while hidden, caught up with once they
    // stop.
    QTimer catchUpTimer_;

    QLabel* countLabel_ = nullptr;
    QLabel* dropHighlight_ = nullptr;
    QLineEdit* searchField_ = nullptr;
    QButtonGroup* scopeGroup_ = nullptr;
    QButtonGroup* collectionGroup_ = nullptr;
    QListWidget* list_ = nullptr;
    QLabel* showingLabel_ = nullptr;
    QToolButton* selectionMenuButton_ = nullptr;
    QToolButton* sortMenuButton_ = nullptr;
    QToolButton* densityMenuButton_ = nullptr;
    QButtonGroup* layoutGroup_ = nullptr;
    QStackedWidget* detail_ = nullptr;
    QLabel* detailThumbnail_ = nullptr;
    QLabel* detailName_ = nullptr;
    QLabel* detailBadge_ = nullptr;
    QLabel* detailSummary_ = nullptr;
    QWidget* nameBlock_ = nullptr;
    QLineEdit* nameField_ = nullptr;
    QPushButton* renameButton_ = nullptr;
    // The preset the name field was last filled from: a typed name is kept
    // until the primary selection moves.
    std::optional<QString> nameDraftPresetID_;
    QPushButton* moveUpButton_ = nullptr;
    QPushButton* moveDownButton_ = nullptr;
    QPushButton* updateButton_ = nullptr;
    QPushButton* exportButton_ = nullptr;
    QPushButton* duplicateButton_ = nullptr;
    QPushButton* deleteButton_ = nullptr;
    QPushButton* applyButton_ = nullptr;
    QPushButton* favoriteButton_ = nullptr;
    QLabel* multiTitle_ = nullptr;
    QLabel* multiSummary_ = nullptr;
    QLabel* multiFavoriteSummary_ = nullptr;
    QPushButton* favoriteSelectedButton_ = nullptr;
    QPushButton* unfavoriteSelectedButton_ = nullptr;
    QPushButton* exportSelectedButton_ = nullptr;
};

// Makes the manager the content of the window's brush preset manager sheet.
void registerBrushPresetManagerSheetContent();

} // namespace nilt
