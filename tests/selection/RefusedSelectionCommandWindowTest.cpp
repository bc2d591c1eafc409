// The commands on selected pixels, typed on a real window's canvas where
// they cannot do what the user asked.
#include "support/PictureLayerWindow.h"
#include "support/SelectedLayerEdits.h"
#include "support/StatusSaidBy.h"

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorSelection.h"
#include "editor/ImageEditorEdit.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "layers/masks/ImageEditorLayerMaskOperations.h"
#include "platform/L10n.h"
#include "selection/ImageEditorSelectedPixelLayers.h"
#include "selection/ImageEditorSelectionClipboard.h"

#include <QGuiApplication>

#include <functional>

namespace nilt {
namespace {

using Window = test::EditorWindowFixture;

using test::addSelectedLayer;
using test::editSelectedLayer;

// Writes the selection straight into the document, not by a drag. The tests count undo steps after
// this call, so the way the selection came about has no bearing on what they check.
void select(Window& w, QRectF rect)
{
    w.model().document.modify([&](ImageEditorDocument& d) { d.selection = ImageEditorSelection::fromRect(rect); });
}

// Picks `tool` as the user does: its group's key, then Shift with it until
// the tool comes round.
void chooseTool(Window& w, Qt::Key key, ImageEditorTool tool)
{
    // The first key press may land on a different tool of the group, so the loop looks before each
    // Shift press. It gives up silently after six, so a caller that depends on the tool must check
    // it, as patchDrag does.
    w.type(key);
    for (int i = 0; i < 6 && w.model().tool.selectedTool.get() != tool; ++i)
        w.type(key, Qt::ShiftModifier);
}

// Sent as a key press, so the refusal has to come through the window's own shortcut handling.
void historyFill(Window& w) { w.type(Qt::Key_Backspace, Qt::ControlModifier | Qt::AltModifier); }

// A drag of the selection with the patch tool, from inside it.
void patchDrag(Window& w)
{
    chooseTool(w, Qt::Key_J, ImageEditorTool::patchTool);
    // In a helper, ASSERT returns from the helper alone: without the patch tool the drag is
    // skipped, but the calling test goes on to its own checks.
    ASSERT_EQ(w.model().tool.selectedTool.get(), ImageEditorTool::patchTool);
    // The test's selection spans x 100 to 220 and y 80 to 170, so the drag starts inside it and
    // ends outside.
    const QPointF from = w.at(150, 120);
    const QPointF to = w.at(300, 200);
    w.mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, from);
    // The moves land at a quarter, half, three quarters and the whole of the way, so the release
    // comes where the pointer already is. Dividing by 4.0 matters: with integers the first three
    // steps would stay at the start.
    for (int i = 1; i <= 4; ++i)
        w.mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, from + (to - from) * (i / 4.0));
    w.mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, to);
}

// Every way a command on the selected pixels that the canvas hears is
// turned down, on the starter document (a locked background under the
// selected, empty edit layer) with a selection in the middle: the status
// says why in the user's words, never the generic failure, and nothing is
// recorded.
TEST(RefusedSelectionCommandWindow, EveryRefusedCommandSaysWhyInTheUsersWords)
{
    // For each row, setup runs on a fresh window after the selection is made, then command must be
    // refused with the text behind statusKey. Comparing localized strings keeps the test
    // independent of the language.
    struct Case {
        const char* name;
        std::function<void(Window&)> setup;
        std::function<void(Window&)> command;
        const char* statusKey;
    };
    // Sets the single selected layer and the set of selected layers together, so the two agree on
    // the background.
    const auto lockedBackground = [](Window& w) {
        w.model().document.modify([](ImageEditorDocument& d) {
            d.selectedLayerID = d.layers[0].id;
            d.selectedLayerIDs = {d.layers[0].id};
        });
    };
    const auto textLayer = [](Window& w) { addSelectedLayer(w, ImageEditorLayerKind::Text{}); };
    const Case cases[] = {
        {"history fill in quick mask mode",
         [](Window& w) {
             // Proves the mode is on before the fill; otherwise the fill would be tried on the
             // layer and a wrong status would be hard to trace.
             w.type(Qt::Key_Q);
             ASSERT_TRUE(w.model().selectionSettings.isQuickMaskMode.get());
         },
         historyFill, "imageEditor.status.quickMaskFillNeedsColor"},
        {"history fill on the locked background", lockedBackground, historyFill,
         "imageEditor.status.selectedPixelsLocked"},
        {"history fill on a text layer", textLayer, historyFill, "imageEditor.status.selectedPixelsOnTextLayer"},
        {"history fill on a group", [](Window& w) { addSelectedLayer(w, ImageEditorLayerKind::Group{}); }, historyFill,
         "imageEditor.status.selectedPixelsOnGroup"},
        {"history fill while the layer mask is edited",
         [](Window& w) { ImageEditorLayerMaskOperations::addHideAllLayerMasks(w.model()); }, historyFill,
         "imageEditor.status.selectedPixelsOnLayerMask"},
        {"history fill with no layer selected",
         [](Window& w) {
             // Clears both records of the selected layer; one left behind could still name a
             // target for the fill.
             w.model().document.modify([](ImageEditorDocument& d) {
                 d.selectedLayerID.reset();
                 d.selectedLayerIDs = {};
             });
         },
         historyFill, "imageEditor.status.selectedPixelsNeedLayer"},
        {"patch on the locked background", lockedBackground, patchDrag, "imageEditor.status.selectedPixelsLocked"},
        {"patch on a text layer", textLayer, patchDrag, "imageEditor.status.selectedPixelsOnTextLayer"},
        {"patch on a layer with nothing under the selection", [](Window&) {}, patchDrag,
         "imageEditor.status.selectionPatchNoChange"},
    };
    const QString generic = L10n::string(QStringLiteral("imageEditor.status.operationFailed"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new window for each case keeps layers, tool, mask mode and undo steps from leaking
        // into the next.
        Window w(Window::docked());
        {
            // A state to fill back from, as any edit leaves.
            ImageEditorEdit edit(w.model());
            // Index 1 is the layer above the background. The edit ends with the enclosing block,
            // before the selection and the setup change the document.
            edit.document().layers.edit(1).opacity = 0.9;
            edit.commit(QStringLiteral("Opacity"));
        }
        select(w, QRectF(100, 80, 120, 90));
        c.setup(w);
        test::settle();
        // Counted after setup has settled, since adding a layer or a mask may record steps of its
        // own. What is added from here on is the command's doing.
        const std::size_t steps = w.model().undoStack.size();
        const std::optional<QString> said = test::statusSaidBy(w.model(), [&] { c.command(w); });
        ASSERT_TRUE(said);
        const QString status = *said;
        // Kept apart from the exact comparison: if a reason's text were ever the same as the
        // generic one, the next check would pass and this one would fail.
        EXPECT_NE(status.toStdString(), generic.toStdString());
        EXPECT_EQ(status.toStdString(), L10n::string(QString::fromLatin1(c.statusKey)).toStdString());
        EXPECT_EQ(w.model().undoStack.size(), steps);
    }
}

// The copies and cuts, which the Edit and Layer menus offer only where
// they can run, say why too when a key or a script reaches them anyway.
TEST(RefusedSelectionCommandWindow, ARefusedCopyOrCutSaysWhy)
{
    // Unlike the typed cases above, command takes the model, because these functions are called
    // directly and bypass any menu or key handling.
    struct Case {
        const char* name;
        std::function<void(Window&)> setup;
        std::function<void(ImageEditorViewModel&)> command;
        const char* statusKey;
    };
    // The wrappers supply the application's clipboard so that copy and cut fit the table's
    // signature; cutSelectionToLayer needs none and is listed as it is.
    const auto copy = [](ImageEditorViewModel& m) { copySelectionToClipboard(m, QGuiApplication::clipboard()); };
    const auto cut = [](ImageEditorViewModel& m) { cutSelectionToClipboard(m, QGuiApplication::clipboard()); };
    const Case cases[] = {
        {"copy from a group", [](Window& w) { addSelectedLayer(w, ImageEditorLayerKind::Group{}); }, copy,
         "imageEditor.status.selectedPixelsOnGroup"},
        {"copy from two layers",
         [](Window& w) {
             // Changes just the set and leaves selectedLayerID alone, so the refusal has to come
             // from the number of layers in the set.
             w.model().document.modify([](ImageEditorDocument& d) {
                 d.selectedLayerIDs = {d.layers[0].id, d.layers[1].id};
             });
         },
         copy, "imageEditor.status.selectedPixelsNeedOneLayer"},
        {"copy beside the layer",
         [](Window& w) {
             // The layer covers 0 to 40 both ways while the selection begins at (100, 80), so the
             // two share no pixel.
             addSelectedLayer(w, ImageEditorPixelCase{}, {40, 40});
             editSelectedLayer(w, [](ImageEditorLayer& l) { l.frame = QRectF(0, 0, 40, 40); });
         },
         copy, "imageEditor.status.selectionMissesLayer"},
        {"copy while the layer mask is edited",
         [](Window& w) { ImageEditorLayerMaskOperations::addHideAllLayerMasks(w.model()); }, copy,
         "imageEditor.status.selectedPixelsOnLayerMask"},
        {"cut from the locked background",
         [](Window& w) {
             w.model().document.modify([](ImageEditorDocument& d) {
                 d.selectedLayerID = d.layers[0].id;
                 d.selectedLayerIDs = {d.layers[0].id};
             });
         },
         cut, "imageEditor.status.selectedPixelsLocked"},
        {"cut from a text layer", [](Window& w) { addSelectedLayer(w, ImageEditorLayerKind::Text{}); }, cut,
         "imageEditor.status.selectedPixelsOnTextLayer"},
        {"layer via cut with the transparency locked",
         [](Window& w) { editSelectedLayer(w, [](ImageEditorLayer& l) { l.locksTransparentPixels = true; }); },
         cutSelectionToLayer, "imageEditor.status.selectedPixelsTransparencyLocked"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window w(Window::docked());
        select(w, QRectF(100, 80, 120, 90));
        c.setup(w);
        test::settle();
        const std::size_t steps = w.model().undoStack.size();
        // The status is read as soon as the call returns, so the refusal must be reported before
        // that and not from later work.
        c.command(w.model());
        EXPECT_EQ(w.model().workspace.statusText.get().toStdString(),
                  L10n::string(QString::fromLatin1(c.statusKey)).toStdString());
        EXPECT_EQ(w.model().undoStack.size(), steps);
    }
}

} // namespace
} // namespace nilt
