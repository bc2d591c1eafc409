// The editor window's workspace through a real window: the switch between
// the loading view and the editor.

#include "support/EventLoopSupport.h"
#include "support/IdleLoopSupport.h"
#include "support/ViewModelTestSupport.h"

#include "app/NiltDocumentLoadingPresentation.h"
#include "app/NiltExternalDocumentOpenCoordinator.h"
#include "editor/ImageEditorViewModel.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/app/NiltEditorWorkspaceView.h"
#include "ui/assembly/ImageEditorRightDockColumn.h"
#include "ui/assembly/ImageEditorRootLayout.h"
#include "ui/inspector/ImageEditorPropertiesInspector.h"
#include "ui/workspace/ImageEditorView.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>

namespace nilt {
namespace {

using test::settle;

// The widgets of `root` owed a move or resize event since they were made
// or last laid out while hidden.
int workspaceOwedGeometry(const QWidget& root)
{
    int owed = 0;
    for (const QWidget* widget : root.findChildren<QWidget*>())
        owed += widget->testAttribute(Qt::WA_PendingMoveEvent) || widget->testAttribute(Qt::WA_PendingResizeEvent);
    return owed;
}

// Widgets made behind the loading view in its last moments, too late for
// it to lay them out, are sent their geometry while the editor fades in,
// before its picture is taken: the frame that takes the picture does not
// send them all in its turn.
TEST(NiltEditorWorkspaceViewWindow, WidgetsStillOwedWhenTheLoadingViewGoesAreSentBeforeTheEditorsPicture)
{
    auto window = std::make_unique<NiltEditorWindow>(test::testDefaults());
    window->show();
    auto& opener = NiltExternalDocumentOpenCoordinator::shared();
    opener.presentation =
        NiltDocumentLoadingPresentation{QStringLiteral("Poster.psd"), NiltDocumentLoadingStage::reading, {}};
    settle();
    auto* editor = window->findChild<ImageEditorView*>();
    ASSERT_NE(editor, nullptr);
    const auto inspector = [&] {
        return window->findChild<ImageEditorPropertiesInspector*>(QStringLiteral("image-editor-properties-inspector"));
    };
    ASSERT_TRUE(test::waitIdleUntil([&] { return inspector() && inspector()->partsToMake() == 0; }));
    ASSERT_TRUE(test::waitIdleUntil([&] { return workspaceOwedGeometry(*editor) == 0; }, 3000));
    // A hidden panel of a hundred and fifty fields, made as the open ends.
    auto* late = new QWidget(editor->rootLayout()->rightDockColumn());
    late->hide();
    auto* column = new QVBoxLayout(late);
    for (int i = 0; i < 150; ++i)
        column->addWidget(new QLabel(QStringLiteral("Field %1").arg(i), late));
    opener.presentation = std::nullopt;
    ASSERT_GT(workspaceOwedGeometry(*editor), 150);

    // The owed count as the cover paints, and as it stood at the cover's
    // paint that took the picture's first part (an editor widget drawn into
    // it).
    struct Watch final : QObject {
        QPointer<QWidget> cover;
        const QWidget* editor = nullptr;
        int owedAtFirstCoverPaint = -1;
        int owedAtCoverPaint = -1;
        int owedWhenPictured = -1;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint && watched == cover.data()) {
                owedAtCoverPaint = workspaceOwedGeometry(*editor);
                if (owedAtFirstCoverPaint < 0)
                    owedAtFirstCoverPaint = owedAtCoverPaint;
            } else if (event->type() == QEvent::Paint && cover && owedWhenPictured < 0 && watched->isWidgetType()
                       && editor->isAncestorOf(static_cast<QWidget*>(watched)))
                owedWhenPictured = owedAtCoverPaint;
            return QObject::eventFilter(watched, event);
        }
    } watch;
    watch.editor = editor;
    // The newest cover: the loading view's own may still be going.
    const QList<QWidget*> covers = window->findChildren<QWidget*>(QStringLiteral("nilt.workspaceFadeCover"));
    ASSERT_FALSE(covers.isEmpty());
    watch.cover = covers.last();
    QCoreApplication::instance()->installEventFilter(&watch);
    ASSERT_TRUE(test::waitIdleUntil([&] { return watch.cover.isNull(); }));
    QCoreApplication::instance()->removeEventFilter(&watch);
    // All of them, unless the frames the picture waits at most ran out
    // first, as on a loaded machine, where a frame comes at every turn:
    // then the sending went on while it waited.
    ASSERT_GT(watch.owedAtFirstCoverPaint, 0);
    EXPECT_TRUE(watch.owedWhenPictured == 0 || watch.owedWhenPictured < watch.owedAtFirstCoverPaint)
        << watch.owedWhenPictured << " of " << watch.owedAtFirstCoverPaint << " still owed";
    window.reset();
    settle();
}

} // namespace
} // namespace nilt
