#pragma once

#include "workspace/options/ImageEditorStylusReadoutModel.h"

#include <QWidget>

namespace nilt {

class ImageEditorView;

// The live stylus readout of the painting and retouch tools: the device
// icon (which end is near, the tilt arrow) and the pressure meter. It
// follows the view state itself, so a stylus sample repaints only it.
class ImageEditorStylusReadout : public QWidget {
    Q_OBJECT
public:
    explicit ImageEditorStylusReadout(ImageEditorView& editorView, QWidget* parent = nullptr);

    [[nodiscard]] const ImageEditorStylusReadoutModel& model() const { return model_; }
    void refresh();

    [[nodiscard]] QSize sizeHint() const override { return {48, 28}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ImageEditorView& editorView_;
    ImageEditorStylusReadoutModel model_;
};

} // namespace nilt
