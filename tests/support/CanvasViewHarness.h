#pragma once

#include "support/EventLoopSupport.h"
#include "support/ViewModelTestSupport.h"

#include "ui/canvas/ImageEditorCanvasView.h"
#include "ui/canvas/ImageEditorZoomBar.h"
#include "ui/workspace/ImageEditorView.h"

#include <QImage>
#include <QWidget>

namespace nilt::test {

// An editor view over a fixture's view model and its canvas column, shown
// with a 1000 × 700 point surface under the zoom bar.
class CanvasViewHarness {
public:
    // The selected layer's transform box covers the pixels and presses
    // many tests look at.
    enum class TransformControls { shown, hidden };

    CanvasViewHarness(ViewModelFixture& fixture, TransformControls transformControls)
        : editorView(fixture.viewModel, fixture.defaults()),
          canvas(editorView)
    {
        if (transformControls == TransformControls::hidden)
            fixture.model().document.modify([](ImageEditorDocument& d) { d.areTransformControlsVisible = false; });
        canvas.resize(1000, 700 + ImageEditorZoomBar::height);
        canvas.show();
        settlePublishedChanges();
    }

    QWidget* surface() { return canvas.surface(); }
    // The surface as drawn once pending changes are in.
    QImage frame()
    {
        settlePublishedChanges();
        return surface()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    }

    ImageEditorView editorView;
    ImageEditorCanvasView canvas;
};

} // namespace nilt::test
