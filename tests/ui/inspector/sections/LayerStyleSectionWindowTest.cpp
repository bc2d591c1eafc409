// The layer style rows of a whole editor window's Properties panel as
// actions go by: what they refresh, and what they show after each edit.
#include "document/ImageEditorDocument.h"
#include "document/project/ImageEditorProjectLayerStyle.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/styles/ImageEditorLayerStylePreset.h"
#include "panels/ImageEditorWorkspaceCommands.h"
#include "platform/L10n.h"
#include "selection/ImageEditorWholeSelectionCommands.h"
#include "support/EditorViewFixture.h"
#include "support/EventLoopSupport.h"
#include "support/ViewModelTestSupport.h"
#include "ui/inspector/sections/ImageEditorLayerStyleSection.h"
#include "ui/inspector/sections/ImageEditorStyleRowWidgets.h"
#include "ui/workspace/ImageEditorView.h"

#include <QToolButton>
#include <QUuid>

#include <gtest/gtest.h>

#include <functional>

namespace nilt {
namespace {

// Drives a whole editor window and checks the layer style rows two ways: how many refresh steps an
// action costs them, and what text they show afterwards. The constructor puts two layers in the
// document before open() and keeps their ids in order, so index 0 is A and index 1 is B, the
// active one. Changes go in through edit() and layerIn(), settle() lets them reach the rows, and
// stepperText() reads a row back. Both tests walk a table on one window without resetting it, so
// each entry starts from the state the previous one left.
class LayerStyleSectionWindow : public ::testing::Test, public test::EditorViewFixture {
protected:
    LayerStyleSectionWindow()
    {
        ImageEditorDocument document = viewModel->document.get();
        for (const char* name : {"A", "B"}) {
            ImageEditorLayer layer = ImageEditorLayer::make(QString::fromLatin1(name), QSizeF(400, 300));
            layer.image = test::ViewModelFixture::image(400, 300, Qt::red);
            // The widths differ so that a row's text tells which layer it reads: 3 for A, 5 for B,
            // and the multiple-values text when both are selected.
            layer.style.edit().strokeWidth = name[0] == 'A' ? 3 : 5;
            ids.push_back(layer.id);
            document.layers.push_back(layer);
        }
        document.selectedLayerIDs = {ids.back()};
        document.selectedLayerID = ids.back();
        viewModel->document = std::move(document);
        open();
    }

    void edit(const std::function<void(ImageEditorDocument&)>& change) const
    {
        // The change is made on the step's own document and takes effect with commit(), as a step
        // that undo() and redo() can go back and forth over; the undo and redo entries in the
        // tables rely on that.
        ImageEditorEdit step(*viewModel);
        change(step.document());
        step.commit(QStringLiteral("Edit"));
    }
    ImageEditorLayer& layerIn(ImageEditorDocument& document, std::size_t which) const
    {
        // Looks the layer up by id, so it works on whichever document is passed in. The index is
        // dereferenced unchecked, so the layer must still be in that document.
        return document.layers.edit(*document.layers.indexOf(ids[which]));
    }
    QString stepperText(const char* identifier) const
    {
        // A row that isn't found gives an empty string, so the comparison fails with readable text
        // instead of dereferencing null.
        auto* row = find<ImageEditorStyleStepperRow>(QString::fromLatin1(identifier));
        return row ? row->valueText() : QString();
    }
    static void settle()
    {
        // The second pass picks up changes that are published while the first is being handled.
        test::settlePublishedChanges();
        test::settlePublishedChanges();
    }

    std::vector<QUuid> ids;
};

TEST_F(LayerStyleSectionWindow, ActionsThatChangeNothingTheRowsReadLeaveEveryRowAsItIs)
{
    // Shown, so a change of their inputs would refresh them.
    auto* shadow = find<QWidget>(QStringLiteral("image-editor-layer-style-shadow-rows"));
    ASSERT_NE(shadow, nullptr);
    ASSERT_TRUE(shadow->isVisible());
    // The order matters: the stroke is drawn with the brush picked by the first entry, and the
    // undo takes back the move just before it.
    const struct {
        const char* name;
        std::function<void()> action;
    } actions[] = {
        {"a tool change", [&] { selectTool(*viewModel, ImageEditorTool::brush); }},
        {"a brush stroke",
         [&] {
             drag(QPointF(40, 40), {QPointF(120, 80), QPointF(200, 120)});
         }},
        {"Select All", [&] { selectAll(*viewModel); }},
        {"a pixel edit", [&] { edit([&](ImageEditorDocument& d) { layerIn(d, 1).image.bitmap.fill(Qt::blue); }); }},
        {"a move", [&] { edit([&](ImageEditorDocument& d) { layerIn(d, 1).frame.translate(7, 3); }); }},
        {"an undo", [&] { viewModel->undo(); }},
    };
    for (const auto& a : actions) {
        // Settling before the count is read keeps refreshes left over from the previous action
        // from being charged to this one.
        settle();
        // The counter is static and keeps running, so only its difference across the action means
        // anything.
        const std::uint64_t steps = ImageEditorStyleRowGroup::refreshStepsRun();
        a.action();
        settle();
        EXPECT_EQ(ImageEditorStyleRowGroup::refreshStepsRun() - steps, 0U) << a.name;
    }
    // A change they read still refreshes them, once for the turn.
    const std::uint64_t steps = ImageEditorStyleRowGroup::refreshStepsRun();
    edit([&](ImageEditorDocument& d) { layerIn(d, 1).style.edit().shadowOpacity = 0.6; });
    settle();
    EXPECT_GT(ImageEditorStyleRowGroup::refreshStepsRun(), steps);
    EXPECT_EQ(stepperText("image-editor-layer-style-shadow-opacity").toStdString(), "Shadow opacity 60%");
}

TEST_F(LayerStyleSectionWindow, EachRowShowsItsValueAfterTheEditsThatChangeIt)
{
    const auto presetButton = [&] {
        auto* button = find<QToolButton>(QStringLiteral("image-editor-layer-style-preset-menu"));
        return button ? button->text() : QString();
    };
    const auto strokeWidth = [&] { return stepperText("image-editor-layer-style-stroke-width"); };
    const auto globalLight = [&] { return stepperText("image-editor-layer-style-global-light-angle"); };
    const auto shadowOpacity = [&] { return stepperText("image-editor-layer-style-shadow-opacity"); };
    // Read before any custom preset is added, as this is the text that clearing the presets must
    // bring back.
    const QString untitledPreset = presetButton();
    const QString multiple = L10n::string(QStringLiteral("imageEditor.properties.multipleValues"));
    // Inside the lambdas, edit() is the fixture's method and not this struct's field. The cases
    // build on each other: B's width goes 5, 9, 5, 9 through edit, undo and redo, and that last 9
    // is still there in the final case.
    const struct {
        const char* name;
        std::function<void()> edit;
        std::function<QString()> shown;
        QString expected;
    } cases[] = {
        {"the stroke width of the selected layer",
         [&] { edit([&](ImageEditorDocument& d) { layerIn(d, 1).style.edit().strokeWidth = 9; }); }, strokeWidth,
         QStringLiteral("Stroke width 9")},
        {"its undo", [&] { viewModel->undo(); }, strokeWidth, QStringLiteral("Stroke width 5")},
        {"its redo", [&] { viewModel->redo(); }, strokeWidth, QStringLiteral("Stroke width 9")},
        {"another layer selected",
         [&] {
             // The active layer and the selection set move together here. A still shows 3, because
             // the edits so far touched B alone.
             viewModel->document.modify([&](ImageEditorDocument& d) {
                 d.selectedLayerIDs = {ids[0]};
                 d.selectedLayerID = ids[0];
             });
         },
         strokeWidth, QStringLiteral("Stroke width 3")},
        {"both layers selected",
         [&] { viewModel->document.modify([&](ImageEditorDocument& d) {
                   // Only the set grows, so A stays the active layer for the cases below. With
                   // widths 3 and 9 there is no single value to show.
                   d.selectedLayerIDs = {ids[0], ids[1]};
               }); },
         strokeWidth, multiple},
        {"the shadow opacity of one of them",
         [&] { edit([&](ImageEditorDocument& d) { layerIn(d, 0).style.edit().shadowOpacity = 0.8; }); }, shadowOpacity,
         multiple},
        {"of both", [&] { edit([&](ImageEditorDocument& d) { layerIn(d, 1).style.edit().shadowOpacity = 0.8; }); },
         shadowOpacity, QStringLiteral("Shadow opacity 80%")},
        {"the global light", [&] { edit([](ImageEditorDocument& d) { d.globalLightAngle = 30; }); }, globalLight,
         QStringLiteral("Global Light 30°")},
        {"a custom preset of the active layer's style",
         [&] {
             // The preset is made from A's own style, so it matches the active layer and the
             // button shows its name. A layer must be active here, as the pointer is not checked.
             const ImageEditorLayer active = *viewModel->document.get().selectedLayer();
             viewModel->brush.customLayerStylePresets = {{QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(),
                                                          QStringLiteral("Mine"),
                                                          ImageEditorProjectLayerStyle::make(active.style)}};
         },
         presetButton, QStringLiteral("Mine")},
        {"the presets cleared", [&] { viewModel->brush.customLayerStylePresets = {}; }, presetButton, untitledPreset},
        {"the active layer locked", [&] { edit([&](ImageEditorDocument& d) { layerIn(d, 0).isLocked = true; }); },
         strokeWidth, QStringLiteral("Stroke width 9")},
    };
    // In the last case both layers are still selected, with widths 3 and 9. Locking A takes it out
    // of the reading, so the row goes from the multiple-values text to 9.
    for (const auto& c : cases) {
        c.edit();
        settle();
        EXPECT_EQ(c.shown().toStdString(), c.expected.toStdString()) << c.name;
    }
}

} // namespace
} // namespace nilt
