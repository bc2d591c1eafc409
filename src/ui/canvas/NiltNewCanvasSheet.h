#pragma once

#include "document/NiltCanvasDraft.h"

#include <QAbstractButton>
#include <QDialog>
#include <QPointer>

#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace nilt {

class ImageEditorViewModel;

// One preset of the grid: its title, size and export scale on a rounded
// tile, highlighted while it is the draft's chosen preset.
class NiltNewCanvasPresetTile : public QAbstractButton {
    Q_OBJECT
public:
    NiltNewCanvasPresetTile(NiltCanvasPreset preset, QWidget* parent = nullptr);

    [[nodiscard]] NiltCanvasPreset preset() const { return preset_; }
    [[nodiscard]] bool isSelectedTile() const { return isSelectedTile_; }
    void setSelectedTile(bool selected);

    // "%lld × %lld" with the preset's width and height.
    [[nodiscard]] static QString sizeText(NiltCanvasPreset preset);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    NiltCanvasPreset preset_;
    bool isSelectedTile_ = false;
};

// The sheet that starts a new design canvas in the current window. It edits
// only a draft; Create hands the draft to the view model, after the same
// Save / Don't Save / Cancel question as opening a file when the window holds
// unsaved work, and closes once the new canvas is in place. Cancel changes
// nothing. Each sheet starts from the Desktop Wide preset on white.
class NiltNewCanvasSheet : public QDialog {
    Q_OBJECT
public:
    static constexpr QSize contentSize{650, 680};

    NiltNewCanvasSheet(ImageEditorViewModel& viewModel, QWidget* parent = nullptr);
    ~NiltNewCanvasSheet() override;

    [[nodiscard]] const NiltCanvasDraft& draft() const { return draft_; }

    // Create: the replacement question when needed, then the new canvas, then
    // the sheet closes. A sheet cancelled while the question is up creates
    // nothing.
    void create();
    void cancel();

    // Shows the sheet over `host`'s window whenever the view model's
    // new-canvas flag becomes true, and clears the flag when the sheet
    // closes. The returned object (owned by `host`) holds the binding.
    static QObject* bindToFlag(QWidget* host, ImageEditorViewModel& viewModel);
    // Shows a sheet for `viewModel`, window-modal over `parent`; it deletes
    // itself once closed.
    static NiltNewCanvasSheet* present(QWidget* parent, ImageEditorViewModel& viewModel);

    [[nodiscard]] NiltNewCanvasPresetTile* tile(NiltCanvasPreset preset) const;
    [[nodiscard]] QLineEdit* widthField() const { return widthField_; }
    [[nodiscard]] QLineEdit* heightField() const { return heightField_; }
    [[nodiscard]] QComboBox* backgroundPicker() const { return backgroundPicker_; }
    [[nodiscard]] QLabel* exportScaleLabel() const { return exportScaleLabel_; }
    [[nodiscard]] QToolButton* exportScaleIncrement() const { return increment_; }
    [[nodiscard]] QToolButton* exportScaleDecrement() const { return decrement_; }
    [[nodiscard]] QLabel* gridSummaryLabel() const { return gridSummary_; }
    [[nodiscard]] QPushButton* createButton() const { return create_; }
    [[nodiscard]] QPushButton* cancelButton() const { return cancel_; }

    void reject() override;

private:
    QWidget* makePresetGrid();
    QWidget* makeSettingsRow();
    QWidget* makeFooter();
    QLineEdit* makeDimensionField(const QString& titleKey, double NiltCanvasDraft::*value, QWidget* row);
    // Ends an edit of a size field: text that is no number leaves the draft
    // as it was, and the field shows the draft's value formatted again.
    void commitDimensionField(QLineEdit* field, double NiltCanvasDraft::*value);
    void refresh();
    void refreshSummary();

    QPointer<ImageEditorViewModel> viewModel_;
    NiltCanvasDraft draft_;
    std::vector<NiltNewCanvasPresetTile*> tiles_;
    QLineEdit* widthField_ = nullptr;
    QLineEdit* heightField_ = nullptr;
    QComboBox* backgroundPicker_ = nullptr;
    QLabel* exportScaleLabel_ = nullptr;
    QToolButton* increment_ = nullptr;
    QToolButton* decrement_ = nullptr;
    QLabel* gridSummary_ = nullptr;
    QPushButton* create_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

} // namespace nilt
