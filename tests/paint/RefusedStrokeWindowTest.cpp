// The painting and retouch tools driven on a real window's canvas, where
// they cannot do what the user asked.
#include "support/PictureLayerWindow.h"
#include "support/SelectedLayerEdits.h"
#include "support/StatusSaidBy.h"

#include "document/ImageEditorDocument.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "layers/ImageEditorLayerLockCommands.h"
#include "layers/masks/ImageEditorLayerMaskCommands.h"
#include "layers/masks/ImageEditorLayerMaskOperations.h"
#include "platform/ImageLimits.h"
#include "platform/L10n.h"

#include <functional>

namespace nilt {
namespace {

using Window = test::EditorWindowFixture;

using test::addSelectedLayer;
using test::editSelectedLayer;

// A pixel layer too large for its pixels ever to be made: what a layer
// short of memory meets.
void addLayerPastTheLimits(Window& w)
{
    const double side = double(ImageLimits::maximumSide) + 1;
    addSelectedLayer(w, ImageEditorPixelCase{}, {side, side});
}

// Picks `tool` as the user does: its group's key, then Shift with it until
// the tool comes round.
void chooseTool(Window& w, Qt::Key key, ImageEditorTool tool)
{
    w.type(key);
    for (int i = 0; i < 4 && w.model().tool.selectedTool.get() != tool; ++i)
        w.type(key, Qt::ShiftModifier);
}

// Every way a stroke, click or drag of a painting or retouch tool, or a drag
// of a gradient overlay's handle, is turned down, on the starter document (a
// locked background under the selected, empty edit layer): the status says
// why in the user's words, never the generic failure or the transform tools'
// lock text, and nothing is recorded. A pixel layer without a bitmap is
// transparent and takes paint.
TEST(RefusedStrokeWindow, EveryRefusedStrokeSaysWhyInTheUsersWords)
{
    struct Case {
        const char* name;
        Qt::Key key;
        ImageEditorTool tool;
        std::function<void(Window&)> setup;
        const char* statusKey; // nothing: the stroke lands as one step
        bool click = false;
        // Where the press goes; a point inside the layer when not given.
        std::function<QPointF(Window&)> pressAt = {};
    };
    const auto lockedBackground = [](Window& w) {
        w.model().document.modify([](ImageEditorDocument& d) {
            d.selectedLayerID = d.layers[0].id;
            d.selectedLayerIDs = {d.layers[0].id};
        });
    };
    const auto noLayer = [](Window& w) {
        w.model().document.modify([](ImageEditorDocument& d) {
            d.selectedLayerID.reset();
            d.selectedLayerIDs = {};
        });
    };
    const auto textLayer = [](Window& w) { addSelectedLayer(w, ImageEditorLayerKind::Text{}); };
    const auto onLayerMask = [](Window& w) { ImageEditorLayerMaskOperations::addHideAllLayerMasks(w.model()); };
    // The whole layer locked, which leaves its mask; then the mask chosen
    // as the paint target again, as a click on its thumbnail does.
    const auto onLockedLayersMask = [onLayerMask](Window& w) {
        onLayerMask(w);
        setLockOfSelectedLayers(w.model(), ImageEditorLayerLockKind::full, true);
        editLayerMask(w.model());
    };
    const char* maskLocked = "imageEditor.status.layerMaskPaintLocked";
    // A gradient overlay on the whole edit layer, then the layer locked:
    // its handles stay on the canvas, faded.
    const auto lockedOverlay = [](Window& w) {
        editSelectedLayer(w, [](ImageEditorLayer& l) {
            l.style.edit().effectsEnabled = true;
            l.style.edit().gradientOverlayEnabled = true;
        });
        setLockOfSelectedLayers(w.model(), ImageEditorLayerLockKind::full, true);
    };
    const auto overlayCentre = [](Window& w) {
        const QSizeF canvas = w.model().document.get().canvasSize;
        return w.at(canvas.width() / 2, canvas.height() / 2);
    };
    const char* retouchShort = "imageEditor.status.retouchOutOfMemory";
    using T = ImageEditorTool;
    const Case cases[] = {
        {"brush on a pixel layer without a bitmap", Qt::Key_B, T::brush,
         [](Window& w) { editSelectedLayer(w, [](ImageEditorLayer& l) { l.image.bitmap = QImage(); }); }, nullptr},
        {"brush on the locked background", Qt::Key_B, T::brush, lockedBackground,
         "imageEditor.status.layerPixelsLocked"},
        {"brush on a layer short of memory", Qt::Key_B, T::brush, addLayerPastTheLimits,
         "imageEditor.status.paintOutOfMemory"},
        {"dodge on a layer short of memory", Qt::Key_O, T::dodge, addLayerPastTheLimits, retouchShort},
        {"blur on a layer short of memory", Qt::Key_R, T::blur, addLayerPastTheLimits, retouchShort},
        {"smudge on a layer short of memory", Qt::Key_R, T::smudge, addLayerPastTheLimits, retouchShort},
        {"red eye on a layer short of memory", Qt::Key_J, T::redEye, addLayerPastTheLimits, retouchShort, true},
        {"red eye on a text layer", Qt::Key_J, T::redEye, textLayer, "imageEditor.status.paintOnTextLayer", true},
        {"clone stamp on a layer mask", Qt::Key_S, T::cloneStamp, onLayerMask,
         "imageEditor.status.retouchOnLayerMask"},
        {"clone stamp on a layer short of memory", Qt::Key_S, T::cloneStamp,
         [](Window& w) {
             // The source is set as the user sets it: an Alt-click.
             const QPointF source = w.at(20, 20);
             w.mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, source, Qt::AltModifier);
             w.mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, source, Qt::AltModifier);
             addLayerPastTheLimits(w);
         },
         retouchShort},
        {"history brush with no layer selected", Qt::Key_Y, T::historyBrush, noLayer,
         "imageEditor.status.paintNeedsPixelLayer"},
        {"history brush on a text layer", Qt::Key_Y, T::historyBrush, textLayer,
         "imageEditor.status.paintOnTextLayer"},
        {"gradient on two layers", Qt::Key_G, T::gradient,
         [](Window& w) {
             w.model().document.modify(
                 [](ImageEditorDocument& d) { d.selectedLayerIDs = {d.layers[0].id, d.layers[1].id}; });
         },
         "imageEditor.status.gradientNeedsOneLayer"},
        {"gradient with no layer selected", Qt::Key_G, T::gradient, noLayer,
         "imageEditor.status.paintNeedsPixelLayer"},
        {"gradient on the locked background", Qt::Key_G, T::gradient, lockedBackground,
         "imageEditor.status.layerPixelsLocked"},
        {"gradient on a text layer", Qt::Key_G, T::gradient, textLayer, "imageEditor.status.paintOnTextLayer"},
        {"brush on a locked layer's mask", Qt::Key_B, T::brush, onLockedLayersMask, maskLocked},
        {"pencil on a locked layer's mask", Qt::Key_B, T::pencil, onLockedLayersMask, maskLocked},
        {"eraser on a locked layer's mask", Qt::Key_E, T::eraser, onLockedLayersMask, maskLocked},
        {"gradient on a locked layer's mask", Qt::Key_G, T::gradient, onLockedLayersMask, maskLocked},
        // These take no mask, locked or not: that is what stops them first.
        {"bucket on a locked layer's mask", Qt::Key_G, T::paintBucket, onLockedLayersMask,
         "imageEditor.status.paintBucketOnLayerMask", true},
        {"history brush on a locked layer's mask", Qt::Key_Y, T::historyBrush, onLockedLayersMask,
         "imageEditor.status.historyBrushUnavailable"},
        {"clone stamp on a locked layer's mask", Qt::Key_S, T::cloneStamp, onLockedLayersMask,
         "imageEditor.status.retouchOnLayerMask"},
        // Not the move the drag would otherwise be: the overlay's own lock.
        {"gradient overlay's centre dragged on a locked layer", Qt::Key_V, T::move, lockedOverlay,
         "imageEditor.status.gradientOverlayLayerLocked", false, overlayCentre},
    };
    const QString generic = L10n::string(QStringLiteral("imageEditor.status.operationFailed"));
    const QString transformLock = L10n::string(QStringLiteral("imageEditor.status.layerLocked"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window w(Window::docked());
        chooseTool(w, c.key, c.tool);
        ASSERT_EQ(w.model().tool.selectedTool.get(), c.tool);
        c.setup(w);
        test::settle();
        const std::size_t steps = w.model().undoStack.size();
        EXPECT_EQ(int(w.model().tool.selectedTool.get()), int(c.tool));
        const QPointF from = c.pressAt ? c.pressAt(w) : w.at(120, 90);
        const QPointF to = c.click ? from : from + (w.at(260, 180) - w.at(120, 90));
        const std::optional<QString> said = test::statusSaidBy(w.model(), [&] {
            w.mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, from);
            for (int i = 1; i <= 4 && !c.click; ++i)
                w.mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, from + (to - from) * (i / 4.0));
            w.mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, to);
        });
        ASSERT_TRUE(said);
        const QString status = *said;
        EXPECT_NE(status.toStdString(), generic.toStdString());
        EXPECT_NE(status.toStdString(), transformLock.toStdString());
        if (c.statusKey) {
            EXPECT_EQ(status.toStdString(), L10n::string(QString::fromLatin1(c.statusKey)).toStdString());
            EXPECT_EQ(w.model().undoStack.size(), steps);
        } else {
            EXPECT_EQ(w.model().undoStack.size(), steps + 1);
            EXPECT_FALSE(w.model().document.get().selectedLayer()->image.bitmap.isNull());
        }
    }
}

} // namespace
} // namespace nilt
