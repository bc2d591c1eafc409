// Path commands given through a real window where they cannot do what the
// user asked: the status says why in the user's words, and nothing is
// recorded.
#include "support/EditorWindowFixture.h"
#include "support/EventLoopSupport.h"
#include "support/StatusSaidBy.h"

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorShapeContent.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"
#include "ui/app/NiltEditorWindow.h"

#include <QAbstractButton>
#include <QTest>
#include <gtest/gtest.h>

namespace nilt {
namespace {

using Window = test::EditorWindowFixture;
using test::settle;

// An open path of three corners, on top and selected.
QUuid addOpenPath(Window& w)
{
    ImageEditorShapeContent content;
    content.kind = ImageEditorShapeKind::path;
    content.strokeWidth = 2;
    // The last corner, (300, 300), is the open end that the test clicks with the pen.
    content.pathAnchors = {{QPointF(100, 100), std::nullopt, std::nullopt},
                           {QPointF(300, 100), std::nullopt, std::nullopt},
                           {QPointF(300, 300), std::nullopt, std::nullopt}};
    // The frame covers the whole canvas from its origin, so the anchors above are canvas positions
    // and a click at the same numbers hits them.
    const ImageEditorLayer layer = ImageEditorLayer::shape(QStringLiteral("Path"), content,
                                                           QRectF(QPointF(), w.model().document.get().canvasSize));
    w.model().document.modify([&](ImageEditorDocument& d) {
        d.layers.push_back(layer);
        d.selectedLayerID = layer.id;
        d.selectedLayerIDs = {layer.id};
    });
    settle();
    return layer.id;
}

void click(const Window& w, QPointF canvasPoint)
{
    // Press and release go to the same spot with no move between them, so the pen sees a click and
    // not a drag. Callers settle themselves where they need to.
    const QPointF at = w.at(canvasPoint.x(), canvasPoint.y());
    w.mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at);
    w.mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at);
}

TEST(RefusedPathCommandWindow, FinishingAContinuedPathDeletedMeanwhileSaysSoAndKeepsTheNewPoints)
{
    Window w(Window::docked());
    const QUuid path = addOpenPath(w);
    w.model().tool.selectedTool = ImageEditorTool::pen;
    settle();
    // A pen click on the open end continues the path.
    click(w, {300, 300});
    // The pending path remembers which layer it will be written back to. That link is what the
    // deletion below leaves without a target.
    ASSERT_EQ(w.model().readouts.pendingPenContinuationLayerID, path);
    // The Layers panel still deletes the layer under the pen.
    QAbstractButton* remove = nullptr;
    // More than one button may carry this object name, so a visible one is taken, as the mouse
    // click needs it on screen.
    for (QAbstractButton* button : w.window->findChildren<QAbstractButton*>()) {
        if (button->objectName() == QLatin1String("imageEditor.action.layerDelete") && button->isVisible())
            remove = button;
    }
    ASSERT_NE(remove, nullptr);
    QTest::mouseClick(remove, Qt::LeftButton);
    settle();
    // Confirms that the layer is gone while the pen still has its points; otherwise finishing
    // would simply succeed.
    ASSERT_FALSE(w.model().document.get().layers.indexOf(path));
    click(w, {500, 300});
    // A copy, so the points can be compared after the Return key has been handled.
    const std::vector<ImageEditorPathAnchor> drawn = w.model().readouts.pendingPenPathAnchors.get();
    ASSERT_EQ(drawn.size(), 4u) << "the continued path's three and the new point";

    // The undo count and the layers are taken just before the key press, so the deletion's own
    // changes are already in them.
    const std::size_t steps = w.model().undoStack.size();
    const ImageEditorDocumentLayers before = w.model().document.get().layers;
    // The key is pressed inside the callback, so the status returned is the one given in answer to
    // it. An empty result means nothing was said.
    const std::optional<QString> said = test::statusSaidBy(w.model(), [&] { w.type(Qt::Key_Return); });
    ASSERT_TRUE(said);
    EXPECT_EQ(said->toStdString(),
              L10n::string(QStringLiteral("imageEditor.status.penContinuedPathGone")).toStdString());
    // An equal count shows that the refused command left no undo step, and the next check that it
    // left the layers as they were.
    EXPECT_EQ(w.model().undoStack.size(), steps);
    EXPECT_EQ(w.model().document.get().layers, before);
    EXPECT_EQ(w.model().readouts.pendingPenPathAnchors.get(), drawn) << "no click of the user's is lost";
}

} // namespace
} // namespace nilt
