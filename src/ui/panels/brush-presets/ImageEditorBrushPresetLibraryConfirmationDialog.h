#pragma once

#include "paint/ImageEditorBrushPresetManager.h"

#include <QDialog>

class QPushButton;

namespace nilt {

class ImageEditorBrushPresetImportSelectionView;

// The question before a library is imported or replaces the custom presets:
// the counts, the presets to pick, and a confirming button that is enabled
// only while something is picked.
class ImageEditorBrushPresetLibraryConfirmationDialog : public QDialog {
public:
    ImageEditorBrushPresetLibraryConfirmationDialog(const ImageEditorBrushPresetLibraryConfirmation& confirmation,
                                                    QWidget* parent = nullptr);

    [[nodiscard]] ImageEditorBrushPresetImportSelectionView& selectionView() const { return *selectionView_; }
    [[nodiscard]] QPushButton* confirmButton() const { return confirmButton_; }

private:
    ImageEditorBrushPresetImportSelectionView* selectionView_ = nullptr;
    QPushButton* confirmButton_ = nullptr;
};

// Lets the library flows ask through these dialogs, window-modal over the
// editor window (or over the sheet the user is in).
void installBrushPresetLibraryPrompts();

} // namespace nilt
