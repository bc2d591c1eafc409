#pragma once

#include "figma/ImageEditorFigmaImageFillOperations.h"
#include "ui/inspector/ImageEditorInspectorSectionBody.h"

#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class QVBoxLayout;

namespace nilt {

class EditorButtonSurface;
class ImageEditorFigmaComponentPropertyRow;
class ImageEditorInspectorElidedLabel;
class ImageEditorInspectorReadGate;
class ImageEditorInspectorValueStepper;
class ImageEditorView;

// The image fill a Figma import left on the selected layer: its image
// reference, and its placement (scale mode, scaling, rotation, the image
// transform) and filters, each written through the view model, which
// decides what is stored. Shown only while the layer carries a fill.
class ImageEditorInspectorFigmaImageFillSection : public QWidget, public ImageEditorInspectorSectionBody {
    Q_OBJECT
public:
    explicit ImageEditorInspectorFigmaImageFillSection(ImageEditorView& view, QWidget* parent = nullptr);

    [[nodiscard]] bool isShownInInspector() const override;
    void refreshFromViewModel() override;

    [[nodiscard]] QComboBox* scaleModePicker() const { return scaleMode_; }
    [[nodiscard]] ImageEditorInspectorValueStepper* scalingFactorStepper() const { return scalingFactor_; }
    [[nodiscard]] ImageEditorInspectorValueStepper* rotationStepper() const { return rotation_; }
    [[nodiscard]] ImageEditorInspectorValueStepper*
    transformStepper(NiltFigmaImageFillTransformComponent component) const
    {
        return transform_[std::size_t(component)];
    }

private:
    ImageEditorView& view_;
    // The rows read the selected layer and the groups holding it (their
    // locks) alone: a write elsewhere, or of its pixels, leaves them as
    // they are.
    ImageEditorInspectorReadGate* gate_ = nullptr;
    std::function<bool()> layerReadsChanged_;
    ImageEditorInspectorElidedLabel* reference_;
    QComboBox* scaleMode_;
    ImageEditorInspectorValueStepper* scalingFactor_;
    ImageEditorInspectorValueStepper* rotation_;
    std::array<ImageEditorInspectorValueStepper*, 6> transform_{};
    std::array<QWidget*, 2> matrixRows_{};
    QCheckBox* filters_;
};

// The selected layer's Figma component properties: the override and health
// counts with their filters, a search, and one row per listed property.
// The filters and search live in the window's view state, so they outlast a
// change of the selected layer.
class ImageEditorInspectorFigmaComponentPropertiesSection : public QWidget, public ImageEditorInspectorSectionBody {
    Q_OBJECT
public:
    explicit ImageEditorInspectorFigmaComponentPropertiesSection(ImageEditorView& view, QWidget* parent = nullptr);

    [[nodiscard]] bool isShownInInspector() const override;
    void refreshFromViewModel() override;
    // The names of the rows shown, in order.
    [[nodiscard]] std::vector<QString> shownNames() const { return shownNames_; }

private:
    // What the rows read of the window's view state: the filters, the
    // search and the text fields' drafts.
    struct ViewStateReads {
        bool overridesOnly = false;
        bool diagnosticsOnly = false;
        QString query;
        std::map<QString, QString> drafts;

        friend bool operator==(const ViewStateReads&, const ViewStateReads&) = default;
    };

    void rebuildRows(const std::vector<QString>& names);

    ImageEditorView& view_;
    // Besides the view state, the rows read the selected layer and the
    // groups holding it alone, as the image fill section's do.
    ImageEditorInspectorReadGate* gate_ = nullptr;
    std::function<bool()> layerReadsChanged_;
    std::optional<ViewStateReads> shownViewState_;
    EditorButtonSurface* paste_;
    QLabel* overrideCount_;
    EditorButtonSurface* copyOverrides_;
    EditorButtonSurface* resetAll_;
    QCheckBox* overridesOnly_;
    QLabel* health_;
    QCheckBox* diagnosticsOnly_;
    QLineEdit* search_;
    QToolButton* searchClear_;
    QWidget* filterSummaryLine_;
    QLabel* filterSummary_;
    QLabel* empty_;
    QWidget* rows_;
    QVBoxLayout* rowsLayout_;
    std::vector<QString> shownNames_;
    std::map<QString, ImageEditorFigmaComponentPropertyRow*> rowWidgets_;
};

} // namespace nilt
