#pragma once

#include "editor/paint/ImageEditorBrushPresetPanelSettings.h"
#include "paint/ImageEditorBrushPresetImportSelection.h"

#include <QWidget>

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace nilt {

struct ImageEditorBrushPresetLibraryInspection;

// The part of the import question in which the user picks presets of a
// library: one row per preset with its thumbnail and summary, a search, a
// sort, and select all, none or the inverse of the shown rows. It never
// selects more than fit, and names the title a preset will be installed
// under when that differs from its own. It knows only the inspection it was
// made from.
class ImageEditorBrushPresetImportSelectionView : public QWidget {
public:
    using IndexSet = ImageEditorBrushPresetImportSelectionPolicy::IndexSet;

    explicit ImageEditorBrushPresetImportSelectionView(const ImageEditorBrushPresetLibraryInspection& inspection,
                                                       QWidget* parent = nullptr);

    [[nodiscard]] const IndexSet& selectedIndexes() const { return selectedIndexes_; }
    // Called after each change the user makes to the selection (not for a
    // search or a sort).
    void setOnSelectionChange(std::function<void(const IndexSet&)> callback)
    {
        onSelectionChange_ = std::move(callback);
    }

private:
    void buildRows();
    [[nodiscard]] IndexSet visibleIndexes() const;
    void changeSelection(IndexSet selection);
    void refresh(bool notify);

    std::vector<ImageEditorBrushPreset> previews_; // sanitised, file order
    std::vector<QString> titles_;
    QSet<QString> reservedTitles_;
    qint64 presetCount_ = 0;
    qint64 capacity_ = 0;
    ImageEditorBrushPresetSortOrder sortOrder_ = ImageEditorBrushPresetSortOrder::catalog;
    IndexSet selectedIndexes_;
    std::function<void(const IndexSet&)> onSelectionChange_;

    QLabel* summaryLabel_ = nullptr;
    QLineEdit* searchField_ = nullptr;
    QPushButton* selectAllButton_ = nullptr;
    QPushButton* selectNoneButton_ = nullptr;
    QPushButton* invertSelectionButton_ = nullptr;
    QComboBox* sortOrderPopUpButton_ = nullptr;
    QWidget* presetStack_ = nullptr;
    QVBoxLayout* presetStackLayout_ = nullptr;
    std::vector<QCheckBox*> presetButtons_;
    std::vector<QWidget*> presetRows_;
};

} // namespace nilt
