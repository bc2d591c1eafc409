#pragma once

#include "ui/inspector/ImageEditorInspectorSectionBody.h"

#include <QWidget>

#include <array>
#include <functional>

class QCheckBox;

namespace nilt {

class ImageEditorInspectorReadGate;
class ImageEditorInspectorValueStepper;
class ImageEditorShapeStyleSection;
class ImageEditorStackChildLayoutControls;
class ImageEditorStackLayoutControls;
class ImageEditorView;

// The shape and layout section: the shape style of an active shape layer,
// the corner radii and smoothing of one selected rectangle shape, and the
// auto layout of a stack group and of a stack child; each block shows by
// itself. Every click is one committed edit; the section holds nothing but
// its widgets.
class ImageEditorInspectorShapeSection : public QWidget, public ImageEditorInspectorSectionBody {
    Q_OBJECT
public:
    explicit ImageEditorInspectorShapeSection(ImageEditorView& view, QWidget* parent = nullptr);

    void refreshFromViewModel() override;
    // Makes the shape style block, the larger half of the section, unless it
    // is made: the block it filled, or nothing. Made apart from the rest, so
    // that neither half holds an idle moment long.
    QWidget* makeStyleBlock();

private:
    void refreshCornerGroup();
    // Shows or hides a block, and has the frames around it laid out again at
    // once when it goes.
    void showBlock(QWidget* block, bool shown);

    ImageEditorView& view_;
    QWidget* styleBlock_;
    ImageEditorShapeStyleSection* style_ = nullptr;
    QWidget* cornerGroup_;
    QWidget* stackBlock_;
    ImageEditorStackLayoutControls* stack_;
    QWidget* stackChildBlock_;
    ImageEditorStackChildLayoutControls* stackChild_;
    QCheckBox* independent_;
    ImageEditorInspectorValueStepper* smoothing_;
    ImageEditorInspectorValueStepper* radius_;
    std::array<ImageEditorInspectorValueStepper*, 4> corners_{};
    // The section reads the selected layers alone: other writes leave it.
    ImageEditorInspectorReadGate* gate_;
    std::function<bool()> layerReadsChanged_;
    // The gradient stop the window's view selects, which the style block's
    // stop rows show.
    int shownStopIndex_ = 0;
};

} // namespace nilt
