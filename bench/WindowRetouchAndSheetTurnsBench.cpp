// What a user feels of the retouch tools, the layer style's steppers, the
// History panel, Quick Mask and the Fill and Stroke commands on a large
// document in a real editor window, past the everyday tools' and dialogs'
// benchmarks: for each, the longest turn of the event loop on the action and
// over the turns after it until the window is idle (work left to a worker
// counted until it lands), with its undo and its redo where a user takes them
// (`<action>_undo`, `<action>_redo`). The actions: a 40-step drag 200 pixels
// wide of the clone stamp (its source Alt-clicked first), the healing brush
// (likewise), the spot healing brush, smudge, blur, sharpen, dodge, burn,
// sponge and the history brush; ten clicks of the drop shadow's blur stepper
// in the properties; in the History panel a click on the entry ten steps
// back, one on the newest to come forward through the panel and one back
// again, its restore, and Undo to come forward again; Quick Mask on and off
// over an elliptical selection, then on again, a brush drag across the
// ellipse's edge painting the mask (and, taken back, one of the pencil
// auto-erasing), the grey view with the pointer moving over it, and off;
// Edit > Fill's sheet and its Fill button; Edit > Stroke. Its fills reading
// more than the selection, in a benchmark of their own
// (BM_WindowSourceFillTurns): in Quick Mask over the ellipse the sheet's
// Fill with the foreground and with a pattern; Content-Aware Fill from the
// Edit menu over a square of 300 pixels and over a quarter of the canvas;
// Fill from History over that quarter, after a plain fill of it. A 4096 × 4096
// document of `layers` full-canvas layers (a white background,
// half-transparent flat colours above it, the top one striped so the tools
// have edges to work on), the top one selected. One frame at 60 Hz is
// 16.7 ms: a turn longer than that is a lost frame.

#include "LargeCanvasActions.h"

#include "document/ImageEditorSelection.h"
#include "editor/selection/ImageEditorSelectionFillContents.h"
#include "editor/paint/ImageEditorHealingBrushMode.h"
#include "editor/paint/ImageEditorSpongeMode.h"
#include "selection/ImageEditorHistoryFill.h"
#include "selection/ImageEditorQuickMask.h"
#include "workspace/panels/ImageEditorPanelListDrop.h"

#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPainter>

#include <string>
#include <utility>

namespace nilt {
namespace {

constexpr int retouchSide = bench::LargeCanvasWindow::side;

struct RetouchAndSheetWindow : bench::LargeCanvasActions<RetouchAndSheetWindow> {
    explicit RetouchAndSheetWindow(int layers) : LargeCanvasActions(layers)
    {
        model.document.modify([](ImageEditorDocument& document) {
            document.isGuideSnappingEnabled = false;
            QImage pixels = document.layers.back().image.bitmap;
            QPainter painter(&pixels);
            for (int i = 0; i < 16; ++i)
                painter.fillRect(QRect(i * retouchSide / 16, 0, retouchSide / 32, retouchSide),
                                 QColor::fromHsv(i * 22, 220, 160));
            painter.end();
            document.layers.edit(document.layers.size() - 1).image = PlatformImage(std::move(pixels));
        });
        // A state of the history the history brush paints back from.
        model.appendHistoryEntry(QStringLiteral("Striped"));
        opened = document().history.back().id;
        longestTurnFor(300);
    }

    QUuid opened;

    void triggered(const char* id)
    {
        QAction* action = window.findChild<QAction*>(QString::fromLatin1(id));
        if (!action) {
            expect(false, std::string("no action ") + id);
            return;
        }
        // As a user opens its menu: the item asks again whether it runs.
        for (QObject* holder : action->associatedObjects())
            if (auto* menu = qobject_cast<QMenu*>(holder))
                emit menu->aboutToShow();
        action->trigger();
    }
    void undo(int times = 1)
    {
        for (int i = 0; i < times; ++i)
            triggered("imageEditor.action.undo");
        settle(300);
    }
    template <typename Widget>
    Widget* shown(const QString& objectName) const
    {
        const QList<Widget*> found = window.findChildren<Widget*>(objectName);
        for (Widget* widget : found)
            if (widget->isVisible())
                return widget;
        return found.empty() ? nullptr : found.front();
    }
    QAbstractButton* button(const QString& objectName)
    {
        QAbstractButton* found = shown<QAbstractButton>(objectName);
        expect(found != nullptr, "no button " + objectName.toStdString());
        return found;
    }
    // The top-level sheet named `objectName` while it shows.
    static QWidget* shownSheet(const char* objectName)
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == QLatin1String(objectName) && widget->isVisible())
                return widget;
        return nullptr;
    }
    void altClick(QPointF canvasPoint) const
    {
        const QPointF at = viewAt(canvasPoint);
        for (const auto& [type, buttons] : {std::pair{QEvent::MouseButtonPress, Qt::MouseButtons(Qt::LeftButton)},
                                            std::pair{QEvent::MouseButtonRelease, Qt::MouseButtons(Qt::NoButton)}}) {
            QMouseEvent event(type, at, surface->mapToGlobal(at), Qt::LeftButton, buttons, Qt::AltModifier);
            QApplication::sendEvent(surface, &event);
        }
    }

    void round()
    {
        const std::size_t steps = undoSteps();
        retouch();
        layerStyle();
        history();
        undo(int(undoSteps() - steps));
        expect(undoSteps() == steps, "the retouch tools left undo steps behind");
        selectionCommands();
        expect(undoSteps() == steps, "the round left undo steps behind");
    }

    // Each tool's drag is left in place: the History panel's section steps
    // back over them.
    void retouch()
    {
        model.brush.brushSize = 200;
        model.brush.hardness = 0.5;
        model.brush.spongeMode = ImageEditorSpongeMode::desaturate;
        struct Tool {
            const char* name;
            ImageEditorTool tool;
            ImageEditorHealingBrushMode healing = ImageEditorHealingBrushMode::source;
            bool needsSource = false;
        };
        const Tool tools[] = {
            {"clone_stamp", ImageEditorTool::cloneStamp, ImageEditorHealingBrushMode::source, true},
            {"healing_brush", ImageEditorTool::healingBrush, ImageEditorHealingBrushMode::source, true},
            {"spot_healing", ImageEditorTool::healingBrush, ImageEditorHealingBrushMode::spot},
            {"smudge", ImageEditorTool::smudge},
            {"blur", ImageEditorTool::blur},
            {"sharpen", ImageEditorTool::sharpen},
            {"dodge", ImageEditorTool::dodge},
            {"burn", ImageEditorTool::burn},
            {"sponge", ImageEditorTool::sponge},
            // Over the clone stamp's path, to paint some of it back.
            {"history_brush", ImageEditorTool::historyBrush},
        };
        for (int i = 0; const Tool& tool : tools) {
            model.colors.healingBrushMode = tool.healing;
            useTool(tool.tool);
            if (tool.needsSource) {
                altClick(QPointF(retouchSide * 0.15, retouchSide * 0.2));
                settle();
            }
            if (tool.tool == ImageEditorTool::historyBrush)
                setHistoryFillSourceEntry(model, opened);
            const std::size_t before = undoSteps();
            const double y =
                tool.tool == ImageEditorTool::historyBrush ? retouchSide * 0.1 : retouchSide * (0.1 + 0.08 * i++);
            drag(tool.name, QPointF(retouchSide * 0.3, y), QPointF(retouchSide * 0.7, y + retouchSide * 0.05), 40,
                 true);
            expect(undoSteps() == before + 1,
                   std::string(tool.name) + " left no undo step: " + model.workspace.statusText.get().toStdString());
        }
        model.brush.brushSize = 18;
        model.brush.hardness = 0.8;
        useTool(ImageEditorTool::move);
    }

    void layerStyle()
    {
        const std::size_t before = undoSteps();
        for (int i = 0; i < 10; ++i) {
            QAbstractButton* up = button(QStringLiteral("image-editor-layer-style-shadow-blur-up"));
            if (!up)
                return;
            act("shadow_blur_step", [&] { up->click(); });
        }
        expect(document().layers.back().style->shadowEnabled, "the shadow's stepper left the shadow off");
        act("shadow_blur_step_undo", [&] { triggered("imageEditor.action.undo"); });
        act("shadow_blur_step_redo", [&] { triggered("imageEditor.action.redo"); });
        undo(int(undoSteps() - before));
    }

    void history()
    {
        window.workspace().editorView()->updateState(
            [](ImageEditorViewState& state) { state.isHistoryDockExpanded = true; });
        settle(500);
        const auto& entries = document().history;
        expect(entries.size() > 10, "fewer than ten steps to go back over");
        if (entries.size() > 10) {
            const QString back = ImageEditorPanelListDrop::payload(entries[entries.size() - 11].id);
            const std::size_t layers = document().layers.size();
            if (QAbstractButton* entry = button(QStringLiteral("image-editor-history-entry-") + back)) {
                act("history_entry_click", [&] { entry->click(); });
                // Forward again through the panel, to the newest step, and
                // back to the one the restore takes up.
                const QString newest = ImageEditorPanelListDrop::payload(entries.back().id);
                if (QAbstractButton* last = button(QStringLiteral("image-editor-history-entry-") + newest))
                    act("history_entry_forward", [&] { last->click(); });
                act("history_entry_back", [&] { entry->click(); });
            }
            if (QAbstractButton* restore = button(QStringLiteral("image-editor-history-restore-") + back))
                act("history_restore", [&] { restore->click(); });
            expect(document().layers.size() == layers, "the history's restore changed the layers");
            act("history_forward", [&] { triggered("imageEditor.action.undo"); });
            expect(document().history.size() == entries.size(), "Undo did not come forward again");
        }
        window.workspace().editorView()->updateState(
            [](ImageEditorViewState& state) { state.isHistoryDockExpanded = false; });
        settle(500);
    }

    void selectionCommands()
    {
        const std::size_t steps = undoSteps();
        model.document.modify([](ImageEditorDocument& document) {
            document.selection = ImageEditorSelection::ellipse(
                QRectF(retouchSide * 0.2, retouchSide * 0.25, retouchSide * 0.5, retouchSide * 0.4));
        });
        settle();

        act("quick_mask_on", [&] { triggered("imageEditor.action.quickMask"); });
        expect(model.selectionSettings.isQuickMaskMode.get(), "Quick Mask did not turn on");
        act("quick_mask_off", [&] { triggered("imageEditor.action.quickMask"); });
        expect(!model.selectionSettings.isQuickMaskMode.get(), "Quick Mask did not turn off");
        expect(document().selection.has_value(), "Quick Mask lost the selection");
        // Painted in Quick Mask: each step's overlay drawn again where the
        // mask changed, and leaving with a painted mask.
        triggered("imageEditor.action.quickMask");
        settle();
        // The auto-erasing pencil over the ellipse's mask, which asks what
        // the mask holds where it is pressed; taken back, so the brush below
        // paints the ellipse as before.
        const std::size_t beforePencil = undoSteps();
        model.brush.pencilAutoEraseEnabled = true;
        useTool(ImageEditorTool::pencil);
        drag("quick_mask_pencil_auto_erase", QPointF(retouchSide * 0.1, retouchSide * 0.3),
             QPointF(retouchSide * 0.3, retouchSide * 0.3), 10, false);
        model.brush.pencilAutoEraseEnabled = false;
        expect(undoSteps() == beforePencil + 1, "the pencil left no undo step in Quick Mask");
        undo(int(undoSteps() - beforePencil));
        model.brush.brushSize = 200;
        useTool(ImageEditorTool::brush);
        drag("quick_mask_stroke", QPointF(retouchSide * 0.1, retouchSide * 0.5),
             QPointF(retouchSide * 0.5, retouchSide * 0.55), 40, false);
        useTool(ImageEditorTool::move);
        model.brush.brushSize = 18;
        // The grey view, with the pointer moving over it (the brush's ring
        // drawn again at each move).
        act("quick_mask_grayscale", [&] { toggleQuickMaskGrayscalePreview(model); });
        useTool(ImageEditorTool::brush);
        for (int i = 0; i < 10; ++i)
            act(
                "quick_mask_grayscale_hover",
                [&] {
                    send(QEvent::MouseMove, Qt::NoButton, Qt::NoButton,
                         QPointF(retouchSide * (0.3 + 0.02 * i), retouchSide * 0.3));
                },
                0);
        useTool(ImageEditorTool::move);
        act("quick_mask_grayscale_off", [&] { toggleQuickMaskGrayscalePreview(model); });
        act("quick_mask_off_painted", [&] { triggered("imageEditor.action.quickMask"); });
        expect(!model.selectionSettings.isQuickMaskMode.get(), "Quick Mask did not turn off after a stroke");
        undo(int(undoSteps() - steps));

        act("fill_sheet_open", [&] { triggered("imageEditor.action.fillDialog"); });
        QWidget* sheet = shownSheet("image-editor-selection-fill-sheet");
        expect(sheet != nullptr, "Edit > Fill showed no sheet");
        if (sheet) {
            auto* fill = sheet->findChild<QAbstractButton*>(QStringLiteral("image-editor-fill-apply"));
            expect(fill != nullptr, "the Fill sheet has no Fill button");
            if (fill)
                actUndoRedo("fill_sheet_ok", [&] { fill->click(); });
            expect(undoSteps() == steps + 1, "the Fill sheet left no undo step");
            undo();
        }

        actUndoRedo("stroke", [&] { triggered("imageEditor.action.strokeSelection"); });
        expect(undoSteps() == steps + 1, "Edit > Stroke left no undo step");
        undo();
        model.document.modify([](ImageEditorDocument& document) { document.selection.reset(); });
        settle();
    }

    void select(const QRectF& rect)
    {
        model.document.modify(
            [&](ImageEditorDocument& document) { document.selection = ImageEditorSelection::fromRect(rect); });
        settle();
    }
    // Edit > Fill's sheet with `contents` chosen in it, and its Fill button
    // as the action `name`.
    void fillSheet(const std::string& name, ImageEditorSelectionFillContents contents)
    {
        triggered("imageEditor.action.fillDialog");
        settle();
        QWidget* sheet = shownSheet("image-editor-selection-fill-sheet");
        expect(sheet != nullptr, "Edit > Fill showed no sheet");
        if (!sheet)
            return;
        auto* use = sheet->findChild<QComboBox*>(QStringLiteral("image-editor-fill-contents"));
        const int index = use ? use->findData(int(contents)) : -1;
        expect(index >= 0, "the Fill sheet does not offer " + name);
        auto* fill = sheet->findChild<QAbstractButton*>(QStringLiteral("image-editor-fill-apply"));
        expect(fill != nullptr, "the Fill sheet has no Fill button");
        if (index < 0 || !fill)
            return;
        use->setCurrentIndex(index);
        emit use->activated(index);
        settle(100);
        const std::size_t before = undoSteps();
        actUndoRedo(name, [&] { fill->click(); });
        expect(undoSteps() == before + 1, name + " left no undo step");
    }

    void sourceFills()
    {
        const std::size_t steps = undoSteps();
        model.document.modify([](ImageEditorDocument& document) {
            document.selection = ImageEditorSelection::ellipse(
                QRectF(retouchSide * 0.2, retouchSide * 0.25, retouchSide * 0.5, retouchSide * 0.4));
        });
        settle();
        triggered("imageEditor.action.quickMask");
        settle();
        fillSheet("quick_mask_fill_color", ImageEditorSelectionFillContents::foreground);
        fillSheet("quick_mask_fill_pattern", ImageEditorSelectionFillContents::pattern);
        triggered("imageEditor.action.quickMask");
        settle();
        expect(!model.selectionSettings.isQuickMaskMode.get(), "Quick Mask did not turn off after its fills");
        undo(int(undoSteps() - steps));

        // Over the stripes' edges, so that the fill has samples of
        // several colours about it.
        const struct {
            const char* name;
            QRectF rect;
        } areas[] = {
            {"content_aware_fill_300", QRectF(retouchSide * 0.3, retouchSide * 0.3, 300, 300)},
            {"content_aware_fill_quarter",
             QRectF(retouchSide * 0.25, retouchSide * 0.25, retouchSide / 2.0, retouchSide / 2.0)},
        };
        for (const auto& area : areas) {
            select(area.rect);
            actUndoRedo(area.name, [&] { triggered("imageEditor.action.contentAwareFillSelection"); });
            expect(undoSteps() == steps + 1, std::string(area.name) + " left no undo step");
            undo();
        }

        // The quarter filled plainly, then put back from the history.
        triggered("imageEditor.action.fillSelection");
        settle();
        setHistoryFillSourceEntry(model, opened);
        actUndoRedo("history_fill", [&] { triggered("imageEditor.action.fillSelectionHistory"); });
        expect(undoSteps() == steps + 2, "Fill from History left no undo step");
        undo(int(undoSteps() - steps));
        model.document.modify([](ImageEditorDocument& document) { document.selection.reset(); });
        settle();
    }
};

void BM_WindowRetouchAndSheetTurns(benchmark::State& state)
{
    RetouchAndSheetWindow editor(int(state.range(0)));
    bench::runRoundsAndReport(state, editor, [&] { editor.round(); });
}
BENCHMARK(BM_WindowRetouchAndSheetTurns)->ArgNames({"layers"})->Arg(10)->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_WindowSourceFillTurns(benchmark::State& state)
{
    RetouchAndSheetWindow editor(int(state.range(0)));
    bench::runRoundsAndReport(state, editor, [&] { editor.sourceFills(); });
}
BENCHMARK(BM_WindowSourceFillTurns)->ArgNames({"layers"})->Arg(10)->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace nilt
