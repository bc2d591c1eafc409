/*
 * Drives a real editor window through a quit and through a close while an edit is still open in a
 * text field, and checks that the edit reaches the document before the unsaved-changes question is
 * answered. Each test shows a window, proves it starts without unsaved changes, types into the
 * focused field and leaves it uncommitted. The quit or close must then commit the text and raise
 * the question, whose answer decides what follows. Work is spread over turns of the event loop, so
 * steps are separated by settling or by waiting on a condition.
 */
#include "support/EventLoopSupport.h"
#include "support/UnsavedQuestion.h"
#include "support/ViewModelTestSupport.h"

#include "app/NiltUnsavedDocumentActions.h"
#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorViewModel.h"
#include "formats/project/ImageEditorDecodedProject.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/app/NiltEditorWorkspaceView.h"
#include "ui/app/NiltUnsavedDocumentCloseAlert.h"
#include "ui/app/glentorApp.h"
#include "ui/input/ImageEditorCanvasTextEditor.h"
#include "ui/workspace/ImageEditorView.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace nilt {
namespace {

using test::settle;

// Text typed on the canvas and not yet committed is work: a quit commits it
// as clicking away would, so the document counts as changed and the question
// is asked. Save writes a file holding the text; Don't Save quits without it.
TEST(ShellOpenEdits, TextTypedOnTheCanvasIsWorkThatAQuitAsksAbout)
{
    for (const QString& answer :
         {NiltUnsavedDocumentCloseAlert::saveButtonName, NiltUnsavedDocumentCloseAlert::discardButtonName}) {
        SCOPED_TRACE(answer.toStdString());
        QTemporaryDir dir;
        int terminations = 0;
        glentorApp app([&] { ++terminations; });
        QPointer<NiltEditorWindow> window = new NiltEditorWindow(test::testDefaults());
        // A close now only hides the window, leaving its deletion to cleanUp.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        // A shared_ptr runs its deleter even for a null pointer, so this deletes the window on
        // every way out of the iteration, a failed ASSERT included. It is declared after app and
        // window, so it runs while both still exist.
        const std::shared_ptr<void> cleanUp(nullptr, [&window](void*) { delete window.data(); });
        window->show();
        settle();
        ImageEditorViewModel& model = window->viewModel();
        const QString path = dir.filePath(QStringLiteral("typed.niltproject"));
        // No file exists at this path yet. It gives Save a destination, and the check below shows
        // that setting it does not count as a change.
        model.documentLevel.setCurrentProjectURL(QUrl::fromLocalFile(path));
        settle();
        ASSERT_FALSE(NiltUnsavedDocumentActions::shared().hasUnsavedChanges(model));
        const std::size_t layersBefore = model.document.get().layers.size();

        ImageEditorView& view = *window->workspace().editorView();
        beginCanvasPointText(view, QPointF(40, 40), QSizeF(view.size()));
        QPlainTextEdit* field = nullptr;
        // The condition also stores the field it finds. Typing waits until the field is visible
        // and holds the focus.
        ASSERT_TRUE(test::waitUntil([&] {
            field = window->findChild<QPlainTextEdit*>(QStringLiteral("image-editor-canvas-text-editor"));
            return field && field->isVisible() && field->hasFocus();
        }));
        QTest::keyClicks(field, QStringLiteral("Hello"));
        settle();

        app.requestQuit();
        ASSERT_TRUE(test::waitUntil([&] { return test::unsavedQuestionOn(window) != nullptr; }))
            << "the typed text was lost without a question";
        EXPECT_EQ(terminations, 0);
        // The commit must have happened while the question is still open. With 3 layers before,
        // there must now be 4, the text at index 3; the ASSERT keeps the next line from indexing
        // past the end.
        ASSERT_EQ(model.document.get().layers.size(), layersBefore + 1);
        EXPECT_EQ(model.document.get().layers[layersBefore].textContent()->text, QStringLiteral("Hello"));
        test::answerUnsavedQuestion(test::unsavedQuestionOn(window), answer);
        ASSERT_TRUE(test::waitUntil([&] { return terminations == 1; }));

        if (answer == NiltUnsavedDocumentCloseAlert::discardButtonName) {
            EXPECT_FALSE(QFile::exists(path));
            continue;
        }
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Reading the file back shows that the text was written, not merely held by the model.
        const auto decoded = decodeProject(file.readAll());
        ASSERT_TRUE(decoded.has_value());
        const auto& layers = decoded->document.layers;
        EXPECT_TRUE(std::any_of(layers.begin(), layers.end(), [](const ImageEditorLayer& layer) {
            const auto content = layer.textContent();
            return content && content->text == QStringLiteral("Hello");
        }));
    }
}

// A name being typed in the Layers panel is work as well; closing the
// window takes it, as clicking away would, and asks.
TEST(ShellOpenEdits, ANameBeingTypedIsTakenByAWindowCloseWhichAsks)
{
    glentorApp app([] {});
    QPointer<NiltEditorWindow> window = new NiltEditorWindow(test::testDefaults());
    const std::shared_ptr<void> cleanUp(nullptr, [&window](void*) { delete window.data(); });
    window->show();
    settle();
    ImageEditorViewModel& model = window->viewModel();
    ASSERT_FALSE(NiltUnsavedDocumentActions::shared().hasUnsavedChanges(model));
    ImageEditorView& view = *window->workspace().editorView();
    const std::optional<QUuid> selected = model.document.get().selectedLayerID;
    ASSERT_TRUE(selected.has_value());
    const QUuid layerID = *selected;
    view.beginInlineLayerRename(layerID);
    QLineEdit* field = nullptr;
    ASSERT_TRUE(test::waitUntil([&] {
        // The rename field is found by focus; the cast yields null while something else, or
        // nothing, has it.
        field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        return field != nullptr;
    }));
    // Typing replaces the selection, so the name becomes exactly "Sky" instead of being mixed with
    // the old one.
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("Sky"));
    settle();

    window->close();
    settle();
    ASSERT_NE(test::unsavedQuestionOn(window), nullptr) << "the typed name was dropped without a question";
    EXPECT_FALSE(view.state().renamingLayerID.has_value());
    const auto& layers = model.document.get().layers;
    EXPECT_EQ(std::ranges::find(layers, layerID, &ImageEditorLayer::id)->name, QStringLiteral("Sky"));
    // Cancel refuses the close, so the window stays visible and cleanUp deletes it.
    test::answerUnsavedQuestion(test::unsavedQuestionOn(window), NiltUnsavedDocumentCloseAlert::cancelButtonName);
    EXPECT_TRUE(window->isVisible());
}

} // namespace
} // namespace nilt
