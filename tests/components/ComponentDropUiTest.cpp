// A component kind's name dropped on the real canvas inserts that component
// centred on the drop point; other text inserts nothing.
#include "support/EventLoopSupport.h"
#include "support/RightDockBuilt.h"
#include "support/ViewModelTestSupport.h"

#include "canvas/ImageEditorCanvasMapping.h"
#include "components/NiltComponentInsertion.h"
#include "document/components/NiltComponentKindTitle.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"
#include "ui/assembly/ImageEditorRootLayout.h"
#include "ui/canvas/ImageEditorCanvasView.h"
#include "ui/workspace/ImageEditorView.h"

#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace nilt {
namespace {

TEST(ComponentDropUi, AKindNameDroppedOnTheCanvasInsertsThatComponentThere)
{
    auto viewModel = test::makeViewModel(QSizeF(1000, 800));
    auto view = std::make_unique<ImageEditorView>(viewModel, test::testDefaults());
    view->resize(1400, 900);
    view->show();
    test::settle();
    ASSERT_TRUE(test::waitUntil([&] { return test::isRightDockBuilt(view); }));
    test::settle();
    ImageEditorCanvasView& canvas = *view->rootLayout()->canvasView();
    const auto at = [&](double x, double y) {
        return mapPointThroughCanvasRect(*viewModel, ImageEditorCanvasGeometry::viewPoint, {x, y}, canvas.viewSize());
    };
    const auto drop = [&](const QString& text, QPointF point) {
        QMimeData data;
        data.setText(text);
        // Drops are delivered only from a running drag, so the event goes to
        // the canvas surface as that delivery would hand it.
        QDropEvent event(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        event.ignore();
        static_cast<QObject*>(canvas.surface())->event(&event);
        test::settle();
        return event.isAccepted();
    };

    const std::size_t layers = viewModel->document.get().layers.size();
    EXPECT_FALSE(drop(QStringLiteral("Avatar"), at(300, 200))) << "kind names match exactly";
    EXPECT_FALSE(drop(QStringLiteral("avatar"), QPointF(2, 2))) << "off the canvas";
    EXPECT_EQ(viewModel->document.get().layers.size(), layers);

    ASSERT_TRUE(drop(QStringLiteral("avatar"), at(300, 200)));
    const ImageEditorDocument& document = viewModel->document.get();
    ASSERT_EQ(document.layers.size(), layers + 3);
    const auto group = document.selectedLayer();
    ASSERT_TRUE(group && group->niltComponentInstance);
    EXPECT_EQ(group->niltComponentInstance->kind, NiltComponentKind::avatar);
    EXPECT_EQ(group->name, localizedTitle(NiltComponentKind::avatar));
    const ImageEditorLayer& background = document.layers[document.layers.size() - 3];
    EXPECT_NEAR(background.frame.center().x(), 300, 0.5);
    EXPECT_NEAR(background.frame.center().y(), 200, 0.5);
    EXPECT_EQ(background.frame.size(), QSizeF(96, 96));

    // Delete on the canvas takes the dropped component away whole, as one
    // step, and names what went.
    const std::size_t steps = viewModel->undoStack.size();
    EXPECT_TRUE(view->canDeleteSelectedObject());
    canvas.setFocus();
    QTest::keyClick(&canvas, Qt::Key_Delete);
    test::settle();
    EXPECT_EQ(viewModel->document.get().layers.size(), layers);
    EXPECT_EQ(viewModel->undoStack.size(), steps + 1);
    EXPECT_EQ(viewModel->workspace.statusText.get(),
              L10n::format(QStringLiteral("nilt.object.status.deleted"), localizedTitle(NiltComponentKind::avatar)));
}

} // namespace
} // namespace nilt
