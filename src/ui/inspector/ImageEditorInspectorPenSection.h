#pragma once

#include "ui/inspector/ImageEditorInspectorSectionBody.h"

#include <QWidget>

#include <cstddef>
#include <functional>

namespace nilt {

class EditorButtonSurface;
class ImageEditorInspectorReadGate;
class ImageEditorView;

// The pen row (finish open, finish closed, cancel: while the pen is the
// tool or its path is pending) and the layer content row (new text, update
// text or shape, gradient).
class ImageEditorInspectorPenSection : public QWidget, public ImageEditorInspectorSectionBody {
    Q_OBJECT
public:
    explicit ImageEditorInspectorPenSection(ImageEditorView& view, QWidget* parent = nullptr);

    void refreshFromViewModel() override;

private:
    ImageEditorView& view_;
    QWidget* penRow_;
    EditorButtonSurface* finishOpen_;
    EditorButtonSurface* finishClosed_;
    EditorButtonSurface* cancel_;
    EditorButtonSurface* updateText_;
    EditorButtonSurface* updateShape_;
    // The rows read the tool, the selected layers and the pending path's
    // anchors alone.
    ImageEditorInspectorReadGate* gate_;
    std::function<bool()> layerReadsChanged_;
    std::size_t shownAnchors_ = 0;
    bool showsPendingPath_ = false;
};

// The scale and rotate rows of the layer value summary: fixed steps, one
// edit each.
[[nodiscard]] QWidget* makeInspectorLayerScaleRow(ImageEditorView& view, QWidget* parent);
[[nodiscard]] QWidget* makeInspectorLayerRotateRow(ImageEditorView& view, QWidget* parent);

} // namespace nilt
