#pragma once

// One editor window whose selected layer is a 400 × 300 white picture at the
// canvas origin, driven with mouse events on the canvas surface.
#include "support/EditorWindowFixture.h"
#include "support/EventLoopSupport.h"
#include "support/ViewModelTestSupport.h"

#include "canvas/ImageEditorCanvasMapping.h"
#include "document/ImageEditorLayer.h"
#include "editor/paint/ImageEditorBrushPresetPreferences.h"
#include "editor/paint/ImageEditorBrushPresetUsagePreferences.h"
#include "editor/ImageEditorViewModel.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/app/NiltEditorWorkspaceView.h"
#include "ui/canvas/ImageEditorCanvasView.h"
#include "ui/assembly/ImageEditorRootLayout.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace nilt::test {

// Clears the custom brush presets and their recents from the shared test
// preferences when made and when gone, so that a test that makes presets
// leaves none to the later tests of the run. Made before the window, which
// reads them when it opens.
struct StoredBrushPresetsCleared {
    StoredBrushPresetsCleared() { clear(); }
    ~StoredBrushPresetsCleared() { clear(); }
    StoredBrushPresetsCleared(const StoredBrushPresetsCleared&) = delete;
    StoredBrushPresetsCleared& operator=(const StoredBrushPresetsCleared&) = delete;
    static void clear()
    {
        testDefaults().remove(QString(ImageEditorBrushPresetPreferences::defaultsKey));
        testDefaults().remove(QString(ImageEditorBrushPresetUsagePreferences::defaultsKey));
    }
};

struct PictureLayerWindow : EditorWindowFixture {
    explicit PictureLayerWindow(QColor ground = Qt::white) : EditorWindowFixture(docked())
    {
        QImage bitmap(400, 300, workingFormat);
        bitmap.fill(ground);
        ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Picture"), QSizeF(400, 300));
        layer.image = PlatformImage(QSizeF(400, 300), bitmap);
        model().document.modify([&](ImageEditorDocument& document) {
            document.layers.push_back(layer);
            document.selectedLayerID = layer.id;
            document.selectedLayerIDs = {layer.id};
        });
        model().undoStack.clear();
        settle();
        surface()->setFocus();
        settle();
    }
    const QImage& pixels() const { return model().document.get().layers.back().image.bitmap; }
    QColor pixel(int x, int y) const { return pixels().pixelColor(x, y); }
    void drag(QPointF from, QPointF to) const
    {
        mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, from);
        for (int i = 1; i <= 4; ++i)
            mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, from + (to - from) * (i / 4.0));
        mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, to);
    }
    void undoKey() const { keyZ(Qt::ControlModifier); }
    void redoKey() const { keyZ(Qt::ControlModifier | Qt::ShiftModifier); }
    void keyZ(Qt::KeyboardModifiers modifiers) const
    {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.get(), Qt::Key_Z, modifiers);
        settle();
    }
};

} // namespace nilt::test
