#pragma once

#include "editor/ImageEditorDocumentRevision.h"
#include "selection/ImageEditorColorRangeCommands.h"

#include <QWidget>

#include <optional>

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QSlider;
class QToolButton;

namespace nilt {

class ImageEditorColorWellControl;
class ImageEditorViewModel;

// The Color Range sheet: the composite to sample from, the selection it
// would make, the include and exclude colours, fuzziness and inversion.
// Every control reads and writes the view model; the panel keeps only what
// its previews were made from.
class ImageEditorColorRangePanel : public QWidget {
public:
    ImageEditorColorRangePanel(ImageEditorViewModel& viewModel, QWidget* parent = nullptr);

    // Redraws from the view model's colour range state.
    void refresh();

private:
    // The previews of the current composite and settings: made here, or on
    // a worker where the canvas is large, the ones shown standing until then.
    void refreshPreviews();

    ImageEditorViewModel& viewModel_;
    QLabel* sourcePreview_;
    QLabel* selectionPreview_;
    ImageEditorColorWellControl* colorWell_;
    std::vector<QToolButton*> modeButtons_;
    QLabel* sampleCount_;
    QHBoxLayout* swatches_;
    QSlider* fuzziness_;
    QLabel* fuzzinessValue_;
    QCheckBox* invert_;
    // What the previews shown, or those under way, are made from.
    struct Previewed {
        ImageEditorDocumentStamp document;
        ImageEditorColorRangePreviewSettings settings;

        friend bool operator==(const Previewed&, const Previewed&) = default;
    };
    std::optional<Previewed> previewed_;
};

// Makes the Color Range and Fill sheets show their panels.
void registerSelectionSheetContents();

} // namespace nilt
