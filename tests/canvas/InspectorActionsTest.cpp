// The inspector's rename and Figma variable copy buttons, as the editor
// view runs them.
#include "CanvasHandlesTestSupport.h"

#include "figma/ImageEditorFigmaVariableCopy.h"
#include "platform/L10n.h"

#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace nilt {
namespace {

// Drives the editor view's rename and variable copy calls directly and reads the results back from
// the document, the view state, the status text and the system clipboard. The constructor puts two
// layers with overlapping variable bindings into the document, and the tests tell them apart by
// the ids it keeps. A rename passes through the view state: the draft is set there first, then the
// view applies it to the selected layer and writes back the name that layer ends up with.
class InspectorActionsTest : public ::testing::Test {
protected:
    InspectorActionsTest()
    {
        ImageEditorLayer first = ImageEditorLayer::make(QStringLiteral("First"), QSizeF(10, 10));
        first.niltFigma.edit().niltFigmaVariableBindings = {{QStringLiteral("fill"), QStringLiteral("VariableID:1")},
                                                            {QStringLiteral("stroke"), QString()}};
        ImageEditorLayer second = ImageEditorLayer::make(QStringLiteral("Second"), QSizeF(10, 10));
        second.niltFigma.edit().niltFigmaVariableBindings = {
            {QStringLiteral("fill"), QStringLiteral("VariableID:1")},
            {QStringLiteral("radius"), QStringLiteral("VariableID:2")}};
        firstID = first.id;
        f.fixture.addSelectedLayer(first);
        // Added last, the second layer is the one selected when a test starts, so the renames are
        // checked on it.
        secondID = f.fixture.addSelectedLayer(second);
    }

    ImageEditorViewModel& vm() { return f.viewModel(); }
    ImageEditorView& view() { return f.harness.editorView; }
    void setDraft(const QString& draft)
    {
        view().updateState([&](ImageEditorViewState& s) { s.layerNameDraft = draft; });
    }

    test::CanvasHandlesFixture f;
    QUuid firstID;
    QUuid secondID;
};

TEST_F(InspectorActionsTest, RenameTakesTheTrimmedDraftAsOneStepAndShowsTheNameTheLayerHas)
{
    // Counted after the setup, so entries made by adding the layers don't matter.
    const std::size_t entries = vm().document.get().history.size();
    setDraft(QStringLiteral("  Title \n"));
    view().renameSelectedLayerFromDraft();
    EXPECT_EQ(f.layer(secondID).name, QStringLiteral("Title"));
    EXPECT_EQ(f.state().layerNameDraft, QStringLiteral("Title"));
    EXPECT_EQ(vm().document.get().history.size(), entries + 1);

    // Blank or unchanged names change nothing; the draft shows the name kept.
    for (const QString& draft : {QStringLiteral("   "), QStringLiteral("Title")}) {
        // "Title" counts as unchanged only because the rename above has already landed.
        setDraft(draft);
        view().renameSelectedLayerFromDraft();
        EXPECT_EQ(f.layer(secondID).name, QStringLiteral("Title"));
        EXPECT_EQ(f.state().layerNameDraft, QStringLiteral("Title"));
        EXPECT_EQ(vm().document.get().history.size(), entries + 1) << draft.toStdString();
    }
    // A single undo must reach "Second": a step recorded by either draft in the loop would leave
    // "Title" here.
    vm().undo();
    EXPECT_EQ(f.layer(secondID).name, QStringLiteral("Second"));
}

TEST_F(InspectorActionsTest, CopiesTrimmedVariableIdsAndLeavesTheClipboardForABlankOne)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Known text to begin with, so that a blank id clearing or overwriting the clipboard would
    // show.
    clipboard->setText(QStringLiteral("kept"));
    view().copyFigmaVariable(QStringLiteral("fill"), QStringLiteral("  \n "));
    EXPECT_EQ(clipboard->text(), QStringLiteral("kept"));

    view().copyFigmaVariable(QStringLiteral("fill"), QStringLiteral(" VariableID:7\n"));
    EXPECT_EQ(clipboard->text(), QStringLiteral("VariableID:7"));
    EXPECT_EQ(vm().workspace.statusText.get(),
              L10n::format(QStringLiteral("imageEditor.status.figmaVariableCopied"), QStringLiteral("fill")));

    // Both layers selected: each binding once, blank ids dropped, in
    // document order.
    f.fixture.editDocument([&](ImageEditorDocument& d) { d.selectedLayerIDs = {firstID, secondID}; });
    // The selected layers hold four bindings, with ids 1, blank, 1 and 2; two lines come out.
    view().copyFigmaVariables();
    EXPECT_EQ(clipboard->text(), QStringLiteral("VariableID:1\nVariableID:2"));
    EXPECT_EQ(vm().workspace.statusText.get(), L10n::string(QStringLiteral("imageEditor.status.figmaVariablesCopied")));
}

} // namespace
} // namespace nilt
