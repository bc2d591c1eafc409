#pragma once

#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QToolButton;

namespace nilt {

class ImageEditorColorWellControl;
class ImageEditorInspectorValueStepper;
class ImageEditorShapeGradientStopsEditor;
class ImageEditorStrokeDashPatternField;
class ImageEditorView;
class ImageEditorViewModel;

// How the active shape layer is painted: the fill kind segments, the fill
// colour or the gradient's dither, angle and scale, the fill opacity, and
// the gradient's colour stops, the stroke's colour, opacity, width, position, cap, end decorations (open
// paths), join, miter limit (miter joins) and dash. Every control shows the
// active shape's value and every change is one shape-style edit of all
// selected shapes.
class ImageEditorShapeStyleSection : public QWidget {
    Q_OBJECT
public:
    // The window's view keeps the selected gradient stop.
    explicit ImageEditorShapeStyleSection(ImageEditorView& view, QWidget* parent = nullptr);
    void refreshFromViewModel();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ImageEditorViewModel& viewModel_;
    std::array<QToolButton*, 6> fillKinds_{};
    QWidget* fillColorRow_;
    ImageEditorColorWellControl* fillColor_;
    QWidget* gradientRows_;
    ImageEditorShapeGradientStopsEditor* stops_;
    QCheckBox* dither_;
    ImageEditorInspectorValueStepper* angle_;
    ImageEditorInspectorValueStepper* scale_;
    ImageEditorInspectorValueStepper* radius_;
    ImageEditorInspectorValueStepper* fillOpacity_;
    ImageEditorColorWellControl* strokeColor_;
    ImageEditorInspectorValueStepper* strokeOpacity_;
    ImageEditorInspectorValueStepper* strokeWidth_;
    QComboBox* strokePosition_;
    QComboBox* strokeCap_;
    QWidget* decorationRows_;
    QComboBox* startDecoration_;
    QComboBox* endDecoration_;
    QComboBox* strokeJoin_;
    ImageEditorInspectorValueStepper* miterLimit_;
    QComboBox* dash_;
    QWidget* dashRows_;
    ImageEditorStrokeDashPatternField* dashPattern_;
    ImageEditorInspectorValueStepper* dashOffset_;
};

} // namespace nilt
