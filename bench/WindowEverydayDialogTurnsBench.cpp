// What a user feels of the filters, adjustments, crops, sizes, text, shapes
// and merges on a large document in a real editor window, past the everyday
// tools' benchmark: for each, the longest turn of the event loop on the
// action and over the turns after it until the window is idle (work left to
// a worker counted until it lands), with its undo and its redo where a user
// takes them (`<action>_undo`, `<action>_redo`). The actions: Filter > Blur >
// Gaussian Blur and Filter > Sharpen > Unsharp Mask picked, a drag of the
// radius or amount slider in the properties, the filter applied; a Levels and
// a Hue/Saturation adjustment layer added, its amount slider dragged and the
// layer updated; Image > Crop (centre), the crop tool's drag and commit;
// Image > Canvas Size and Image Size; a click of the type tool, 30 characters
// typed and committed; a rectangle and an ellipse dragged; a gradient on a
// new layer mask; Merge Visible and Merge Layers of the top three. A 4096 ×
// 4096 document of `layers` full-canvas layers (a white background,
// half-transparent flat colours above it), the top one selected. One frame at
// 60 Hz is 16.7 ms: a turn longer than that is a lost frame.

#include "LargeCanvasActions.h"

#include "adjustments/ImageEditorAdjustmentSelection.h"
#include "platform/EnumNames.h"
#include "ui/input/ImageEditorCanvasTextEditor.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QAbstractButton>
#include <QSlider>
#include <QPlainTextEdit>

#include <map>
#include <set>
#include <string>

namespace nilt {
namespace {

constexpr int dialogSide = bench::LargeCanvasWindow::side;

struct EverydayDialogWindow : bench::LargeCanvasActions<EverydayDialogWindow> {
    explicit EverydayDialogWindow(int layers) : LargeCanvasActions(layers)
    {
        model.document.modify([](ImageEditorDocument& document) {
            document.isGuideSnappingEnabled = false;
            // Edges for the filters to change: a flat colour blurs or
            // sharpens into itself.
            QImage pixels = document.layers.back().image.bitmap;
            QPainter painter(&pixels);
            for (int i = 0; i < 8; ++i)
                painter.fillRect(QRect(i * dialogSide / 8, i * dialogSide / 16, dialogSide / 16, dialogSide / 2),
                                 QColor::fromHsv(i * 45, 220, 160));
            painter.end();
            document.layers.edit(document.layers.size() - 1).image = PlatformImage(std::move(pixels));
        });
        longestTurnFor(300);
    }

    void triggered(const QString& id)
    {
        QAction* action = window.findChild<QAction*>(id);
        if (!action) {
            if (failure.empty())
                failure = "no action " + id.toStdString();
            return;
        }
        // As a user opens its menu: the item asks again whether it runs.
        for (QObject* holder : action->associatedObjects())
            if (auto* menu = qobject_cast<QMenu*>(holder))
                emit menu->aboutToShow();
        action->trigger();
    }
    void triggered(const char* id) { triggered(QString::fromLatin1(id)); }
    void undo(int times = 1)
    {
        for (int i = 0; i < times; ++i)
            triggered("imageEditor.action.undo");
        settle(300);
    }

    // The widget named `objectName` a user sees, or the first of that name
    // when none shows (the properties keep some sections folded offscreen).
    template <typename Widget>
    Widget* shown(const char* objectName) const
    {
        const QList<Widget*> found = window.findChildren<Widget*>(QString::fromLatin1(objectName));
        for (Widget* widget : found) {
            if (widget->isVisible())
                return widget;
        }
        return found.empty() ? nullptr : found.front();
    }
    void clickShown(const char* objectName)
    {
        QAbstractButton* button = shown<QAbstractButton>(objectName);
        expect(button != nullptr, "no button shown");
        if (button)
            button->click();
    }

    // A drag of the properties slider named `objectName` over `steps`
    // positions, each a turn of its own with a frame after it.
    void slide(const std::string& name, const char* objectName, int steps)
    {
        QSlider* slider = shown<QSlider>(objectName);
        expect(slider != nullptr, "no properties slider");
        if (!slider)
            return;
        const int from = slider->value();
        const int span = std::max(1, (slider->maximum() - slider->minimum()) / 4);
        act(
            name, [&] { slider->setSliderDown(true); }, 0);
        for (int i = 1; i <= steps; ++i)
            act(
                name, [&] { slider->setSliderPosition(std::min(slider->maximum(), from + span * i / steps)); }, 16);
        act(name, [&] { slider->setSliderDown(false); });
    }

    void round()
    {
        filters();
        adjustments();
        sizes();
        textAndShapes();
        merges();
    }

    void filters()
    {
        const std::size_t steps = undoSteps();
        act("gaussian_blur_open", [&] { triggered(titleKey(ImageEditorFilter::gaussianBlur)); });
        expect(model.filterControls.selectedFilter.get() == ImageEditorFilter::gaussianBlur,
               "Gaussian Blur was not picked");
        slide("gaussian_blur_radius", "image-editor-filter-quick-gaussian-blur-radius", 12);
        actUndoRedo("gaussian_blur", [&] { clickShown("image-editor-filter-apply"); });
        expect(undoSteps() == steps + 1, "Gaussian Blur left no undo step");
        undo();

        act("unsharp_mask_open", [&] { triggered(titleKey(ImageEditorFilter::unsharpMask)); });
        slide("unsharp_mask_amount", "image-editor-filter-quick-unsharp-amount", 12);
        actUndoRedo("unsharp_mask", [&] { clickShown("image-editor-filter-apply"); });
        undo();
        expect(undoSteps() == steps, "the filters left undo steps behind");
    }

    void adjustments()
    {
        const std::size_t steps = undoSteps();
        const std::size_t count = document().layers.size();
        for (const auto& [adjustment, name] :
             {std::pair{ImageEditorAdjustment::levels, std::string("levels")},
              std::pair{ImageEditorAdjustment::hueSaturation, std::string("hue_saturation")}}) {
            act(name + "_open", [&] { triggered(adjustmentTitleKey(adjustment)); });
            actUndoRedo(name + "_layer", [&] { triggered("imageEditor.menu.filter.layerAdjustmentNew"); });
            expect(document().layers.size() == count + 1, "the adjustment layer was not added");
            slide(name + "_amount", "image-editor-inspector-adjustment-amount", 12);
            actUndoRedo(name + "_update", [&] { triggered("imageEditor.menu.filter.layerAdjustmentUpdate"); });
            undo(2);
        }
        expect(document().layers.size() == count, "the adjustments left layers behind");
        expect(undoSteps() == steps, "the adjustments left undo steps behind");
    }

    void sizes()
    {
        const std::size_t steps = undoSteps();
        actUndoRedo("crop_centre", [&] { triggered("imageEditor.action.cropCenter"); });
        expect(document().canvasSize.width() < dialogSide, "Crop left the canvas");
        undo();

        useTool(ImageEditorTool::crop);
        drag("crop_tool", QPointF(dialogSide * 0.1, dialogSide * 0.1), QPointF(dialogSide * 0.8, dialogSide * 0.7), 20,
             false);
        actUndoRedo("crop_tool_commit", [&] { clickShown("image-editor-crop-confirm"); });
        expect(document().canvasSize.width() < dialogSide, "the crop tool left the canvas");
        undo();
        useTool(ImageEditorTool::move);

        model.readouts.targetCanvasWidth = dialogSide + 512.0;
        model.readouts.targetCanvasHeight = dialogSide + 512.0;
        actUndoRedo("canvas_size", [&] { triggered("imageEditor.action.canvasResize"); });
        expect(document().canvasSize.width() > dialogSide, "Canvas Size left the canvas");
        undo();

        model.readouts.targetImageWidth = dialogSide / 2.0;
        model.readouts.targetImageHeight = dialogSide / 2.0;
        actUndoRedo("image_size", [&] { triggered("imageEditor.action.imageResize"); });
        expect(document().canvasSize.width() < dialogSide, "Image Size left the canvas");
        undo();
        expect(document().canvasSize == QSizeF(dialogSide, dialogSide), "the sizes left the canvas changed");
        expect(undoSteps() == steps, "the sizes left undo steps behind");
    }

    void textAndShapes()
    {
        const std::size_t steps = undoSteps();
        const std::size_t count = document().layers.size();
        useTool(ImageEditorTool::text);
        const QPointF at(dialogSide * 0.3, dialogSide * 0.3);
        act(
            "text_click", [&] { send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at); }, 0);
        act("text_click", [&] { send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at); });
        auto* editor = window.findChild<ImageEditorCanvasTextEditor*>();
        QPlainTextEdit* field = editor ? editor->findChild<QPlainTextEdit*>() : nullptr;
        expect(field != nullptr, "the type tool opened no text field");
        if (field) {
            const QString typed = QStringLiteral("Thirty characters typed, as so");
            for (const QChar character : typed) {
                act(
                    "text_typing",
                    [&] {
                        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(character));
                        QApplication::sendEvent(field, &press);
                        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(character));
                        QApplication::sendEvent(field, &release);
                    },
                    16);
            }
            actUndoRedo("text_commit", [&] { commitCanvasTextEditing(*window.workspace().editorView()); });
            expect(document().layers.size() == count + 1, "the text was not committed as a layer");
            undo();
        }

        for (const auto& [tool, name] : {std::pair{ImageEditorTool::rectangle, std::string("rectangle")},
                                         std::pair{ImageEditorTool::ellipse, std::string("ellipse")}}) {
            useTool(tool);
            drag(name, QPointF(dialogSide * 0.2, dialogSide * 0.25), QPointF(dialogSide * 0.6, dialogSide * 0.7), 20,
                 true);
            expect(document().layers.size() == count + 1, "the shape tool drew no layer");
            undo();
        }
        useTool(ImageEditorTool::move);

        actUndoRedo("mask_add", [&] { triggered("imageEditor.action.layerMaskAdd"); });
        // Its undo ends the mask's editing, which its redo leaves off: the
        // mask is picked again, as a click on its thumbnail picks it.
        model.readouts.isEditingLayerMask = true;
        useTool(ImageEditorTool::gradient);
        drag("mask_gradient", QPointF(dialogSide * 0.1, dialogSide * 0.5), QPointF(dialogSide * 0.9, dialogSide * 0.5),
             20, true);
        // Past the drag's end the gradient hides.
        expect(document().layers.back().mask
                   && qAlpha(document().layers.back().mask->bitmap.pixel(dialogSide * 19 / 20, dialogSide / 2)) == 0,
               "the gradient left the mask");
        undo(2);
        useTool(ImageEditorTool::move);
        expect(document().layers.size() == count, "the text and shapes left layers behind");
        expect(undoSteps() == steps, "the text and shapes left undo steps behind");
    }

    void merges()
    {
        const std::size_t steps = undoSteps();
        const std::size_t count = document().layers.size();
        actUndoRedo("merge_visible", [&] { triggered("imageEditor.action.layerMergeVisible"); });
        expect(document().layers.size() == 1, "Merge Visible left layers");
        undo();

        model.document.modify([](ImageEditorDocument& document) {
            std::set<QUuid> top;
            for (std::size_t i = document.layers.size() - 3; i < document.layers.size(); ++i)
                top.insert(document.layers[i].id);
            document.selectedLayerIDs = top;
        });
        settle();
        actUndoRedo("merge_layers", [&] { triggered("imageEditor.action.layerMergeSelected"); });
        expect(document().layers.size() == count - 2, "Merge Layers left the layers");
        // The undo of a redone merge, as a user takes it back again.
        act("merge_layers_redo_undo", [&] { triggered("imageEditor.action.undo"); });
        act("merge_layers_select_top", [&] {
            model.document.modify([](ImageEditorDocument& document) {
                document.selectedLayerIDs = {document.layers.back().id};
                document.selectedLayerID = document.layers.back().id;
            });
        });
        expect(undoSteps() == steps, "the merges left undo steps behind");
    }
};

void BM_WindowEverydayDialogTurns(benchmark::State& state)
{
    EverydayDialogWindow editor(int(state.range(0)));
    bench::runRoundsAndReport(state, editor, [&] { editor.round(); });
}
BENCHMARK(BM_WindowEverydayDialogTurns)->ArgNames({"layers"})->Arg(10)->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace nilt
