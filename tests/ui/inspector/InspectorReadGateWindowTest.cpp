// The shape, selection and text sections of a whole editor window's
// Properties panel as actions go by: which refresh, and what they show
// after each edit that changes what they read.
#include "support/EditorViewFixture.h"
#include "support/EventLoopSupport.h"
#include "support/ViewModelTestSupport.h"

#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorLayerSelection.h"
#include "panels/ImageEditorWorkspaceCommands.h"
#include "platform/L10n.h"
#include "selection/ImageEditorSelectionOperations.h"
#include "selection/ImageEditorWholeSelectionCommands.h"
#include "ui/inspector/ImageEditorInspectorReadGate.h"
#include "ui/inspector/ImageEditorInspectorValueStepper.h"
#include "ui/workspace/EditorButtonSurface.h"

#include <QLineEdit>
#include <gtest/gtest.h>

#include <functional>

namespace nilt {
namespace {

class InspectorReadGateWindow : public ::testing::Test, public test::EditorViewFixture {
protected:
    InspectorReadGateWindow()
    {
        ImageEditorLayer paint = ImageEditorLayer::make(QStringLiteral("Paint"), QSizeF(400, 300));
        paint.image = test::ViewModelFixture::image(400, 300, Qt::red);
        pixelID = addLayer(paint);
        ImageEditorShapeContent box;
        box.kind = ImageEditorShapeKind::rectangle;
        box.cornerRadius = 6;
        shapeID = addLayer(ImageEditorLayer::shape(QStringLiteral("Box"), box, QRectF(20, 20, 120, 80)));
        ImageEditorTextContent words;
        words.text = QStringLiteral("Hello");
        words.fontSize = 20;
        textID = addLayer(ImageEditorLayer::text(QStringLiteral("Words"), words, 10, 200));
        open();
        settle();
    }

    void edit(const std::function<void(ImageEditorDocument&)>& change) const
    {
        ImageEditorEdit step(*viewModel);
        change(step.document());
        step.commit(QStringLiteral("Edit"));
    }
    static ImageEditorLayer& layerIn(ImageEditorDocument& document, const QUuid& id)
    {
        return document.layers.edit(*document.layers.indexOf(id));
    }
    EditorButtonSurface* selectionButton(const char* key) const
    {
        for (auto* b :
             find<QWidget>("image-editor-inspector-selection-and-fill")->findChildren<EditorButtonSurface*>()) {
            if (b->property("titleKey").toString() == QLatin1String(key))
                return b;
        }
        return nullptr;
    }
    static void settle()
    {
        test::settlePublishedChanges();
        test::settlePublishedChanges();
    }

    QUuid pixelID;
    QUuid shapeID;
    QUuid textID;
};

TEST_F(InspectorReadGateWindow, ActionsThatChangeNothingTheSectionsReadRefreshNoneOfThem)
{
    // Each of the three sections shows for each of these layers.
    const struct {
        const char* name;
        QUuid layer;
        std::function<void()> action;
        // Select All changes what the selection section reads, alone.
        std::uint64_t refreshes = 0;
    } actions[] = {
        {"a tool change on a pixel layer", pixelID, [&] { selectTool(*viewModel, ImageEditorTool::brush); }},
        {"a brush stroke", pixelID,
         [&] {
             drag(QPointF(40, 40), {QPointF(120, 80), QPointF(200, 120)});
         }},
        {"a pixel edit", pixelID,
         [&] { edit([&](ImageEditorDocument& d) { layerIn(d, pixelID).image.bitmap.fill(Qt::blue); }); }},
        {"its undo", pixelID, [&] { viewModel->undo(); }},
        {"a tool change on a shape", shapeID, [&] { selectTool(*viewModel, ImageEditorTool::move); }},
        {"a move of a layer not selected", shapeID,
         [&] { edit([&](ImageEditorDocument& d) { layerIn(d, pixelID).frame.translate(7, 3); }); }},
        {"Select All on a shape", shapeID, [&] { selectAll(*viewModel); }, 1},
        {"a tool change on a text layer", textID, [&] { selectTool(*viewModel, ImageEditorTool::brush); }},
        {"Deselect on a text layer", textID, [&] { clearSelection(*viewModel); }, 1},
    };
    for (const auto& a : actions) {
        selectLayer(*viewModel, a.layer);
        settle();
        const std::uint64_t refreshes = ImageEditorInspectorReadGate::sectionRefreshesRun();
        a.action();
        settle();
        EXPECT_EQ(ImageEditorInspectorReadGate::sectionRefreshesRun() - refreshes, a.refreshes) << a.name;
    }
}

TEST_F(InspectorReadGateWindow, EachRowShowsItsValueAfterTheEditsThatChangeIt)
{
    const auto radius = [&] {
        auto* stepper = find<ImageEditorInspectorValueStepper>("image-editor-shape-corner-radius");
        return stepper->isVisible() ? QString::number(stepper->shownValue()) : QStringLiteral("hidden");
    };
    const auto text = [&] { return find<QLineEdit>("image-editor-inspector-text-value")->text(); };
    const auto shown = [&](const char* key) {
        return [this, key] {
            EditorButtonSurface* b = selectionButton(key);
            return !b->isVisible()  ? QStringLiteral("hidden")
                   : b->isEnabled() ? QStringLiteral("enabled")
                                    : QStringLiteral("disabled");
        };
    };
    const auto fromLayer = shown("imageEditor.action.selectionFromLayer");
    const auto invert = shown("imageEditor.action.invertSelection");
    const struct {
        const char* name;
        std::function<void()> edit;
        std::function<QString()> shown;
        QString expected;
    } cases[] = {
        {"the shape selected", [&] { selectLayer(*viewModel, shapeID); }, radius, QStringLiteral("6")},
        {"its radius",
         [&] {
             edit([&](ImageEditorDocument& d) {
                 ImageEditorLayer& l = layerIn(d, shapeID);
                 ImageEditorLayerKind::Shape shape = *l.kind.get<ImageEditorLayerKind::Shape>();
                 shape.content.cornerRadius = 11;
                 l.kind = std::move(shape);
             });
         },
         radius, QStringLiteral("11")},
        {"its undo", [&] { viewModel->undo(); }, radius, QStringLiteral("6")},
        {"its redo", [&] { viewModel->redo(); }, radius, QStringLiteral("11")},
        {"the text layer selected", [&] { selectLayer(*viewModel, textID); }, text, QStringLiteral("Hello")},
        {"the text setting written", [&] { viewModel->textTool.textValue = QStringLiteral("New"); }, text,
         QStringLiteral("New")},
        {"a shape selected again", [&] { selectLayer(*viewModel, shapeID); }, radius, QStringLiteral("11")},
        {"the pixel layer selected", [&] { selectLayer(*viewModel, pixelID); }, radius, QStringLiteral("hidden")},
        {"its transparency read", [] {}, fromLayer, QStringLiteral("enabled")},
        {"its pixels cleared",
         [&] { edit([&](ImageEditorDocument& d) { layerIn(d, pixelID).image.bitmap.fill(Qt::transparent); }); },
         fromLayer, QStringLiteral("disabled")},
        {"painted again",
         [&] { edit([&](ImageEditorDocument& d) { layerIn(d, pixelID).image.bitmap.fill(Qt::green); }); }, fromLayer,
         QStringLiteral("enabled")},
        {"no selection", [] {}, invert, QStringLiteral("hidden")},
        {"Select All", [&] { selectAll(*viewModel); }, invert, QStringLiteral("enabled")},
        {"Deselect", [&] { clearSelection(*viewModel); }, invert, QStringLiteral("hidden")},
        {"the layer locked", [&] { edit([&](ImageEditorDocument& d) { layerIn(d, shapeID).isLocked = true; }); },
         radius, QStringLiteral("hidden")},
    };
    for (const auto& c : cases) {
        c.edit();
        settle();
        EXPECT_EQ(c.shown().toStdString(), c.expected.toStdString()) << c.name;
    }
}

} // namespace
} // namespace nilt
