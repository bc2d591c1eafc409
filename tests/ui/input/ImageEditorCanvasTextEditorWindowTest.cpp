// The canvas text field and the bar's text controls in an editor window,
// driven through their widgets.
#include "support/EventLoopSupport.h"
#include "support/ViewModelTestSupport.h"

#include "canvas/ImageEditorCanvasMapping.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"
#include "ui/canvas/ImageEditorCanvasView.h"
#include "ui/input/ImageEditorCanvasTextEditor.h"
#include "ui/panels/options-bar/ImageEditorToolOptionsContent.h"
#include "ui/panels/sidebar/ImageEditorLeftSidebarContent.h"
#include "ui/panels/sidebar/ImageEditorToolRail.h"
#include "ui/assembly/ImageEditorRootLayout.h"
#include "ui/workspace/ImageEditorView.h"
#include "vector/ImageEditorTextLayerEdits.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace nilt {
namespace {

using test::settle;
using T = ImageEditorTool;

struct Window {
    std::shared_ptr<ImageEditorViewModel> viewModel = test::makeViewModel(QSizeF(300, 200));
    std::unique_ptr<ImageEditorView> view = std::make_unique<ImageEditorView>(viewModel, test::testDefaults());

    Window()
    {
        view->resize(1400, 900);
        view->show();
        settle();
    }
    ImageEditorRootLayout& layout() const { return *view->rootLayout(); }
    template <typename W = QWidget>
    W* inBar(const QString& name) const
    {
        return layout().toolOptions()->findChild<W*>(name);
    }
    void clickRail(T tool) const
    {
        ImageEditorToolRail& rail = *layout().leftSidebarContent()->toolRail();
        QTest::mouseClick(rail.clickSurface(), Qt::LeftButton, Qt::NoModifier, rail.tileCenter(tool));
        settle();
    }
    void click(QAbstractButton* button) const
    {
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
    }
};

// A size set in the bar while a text layer is edited belongs to that edit:
// cancelled, the bar shows the layer's own size again, so what it steps is
// what the layer has; so after an undo and a redo.
TEST(CanvasTextEditorWindow, TheBarShowsTheLayersSizeAgainAfterACancelledEditAnUndoAndARedo)
{
    Window w;
    ImageEditorViewModel& model = *w.viewModel;
    model.textTool.textValue = QStringLiteral("Title");
    model.textTool.textSize = 110;
    ASSERT_TRUE(addTextLayer(model, QPointF(10, 10)));
    w.clickRail(T::text);
    const auto layerSize = [&] { return model.document.get().selectedLayer()->textContent()->fontSize; };
    auto* field = w.inBar<QLineEdit>(QStringLiteral("image-editor-text-size-value"));
    ASSERT_NE(field, nullptr);
    // "110 pt", or "110" as the draft of a field that holds the keys.
    const auto showsSize = [&](int size) {
        return field->text() == L10n::format(QStringLiteral("imageEditor.properties.textSizeValue"), size)
               || (field->hasFocus() && field->text() == QString::number(size));
    };
    const auto typeSize = [&](const QString& size) {
        field->setFocus(Qt::MouseFocusReason);
        settle();
        field->selectAll();
        QTest::keyClicks(field, size);
        QTest::keyClick(field, Qt::Key_Return);
        settle();
    };

    ASSERT_TRUE(beginEditingSelectedTextLayer(*w.view));
    settle();
    auto* editor = w.layout().canvasView()->surface()->findChild<ImageEditorCanvasTextEditor*>();
    ASSERT_NE(editor, nullptr);
    typeSize(QStringLiteral("200"));
    ASSERT_TRUE(editor->isVisible());
    QTest::mouseClick(editor->cancelButton(), Qt::LeftButton);
    settle();
    ASSERT_FALSE(w.view->state().canvasTextEditingOrigin.has_value());
    EXPECT_EQ(layerSize(), 110.0);
    EXPECT_EQ(model.textTool.textSize.get(), 110.0);
    EXPECT_TRUE(showsSize(110)) << field->text().toStdString();
    w.click(w.inBar<QAbstractButton>(QStringLiteral("image-editor-text-size-increment")));
    EXPECT_EQ(layerSize(), 111.0);

    // Escape cancels the same way.
    ASSERT_TRUE(beginEditingSelectedTextLayer(*w.view));
    settle();
    typeSize(QStringLiteral("150"));
    editor->textField()->setFocus();
    QTest::keyClick(editor->textField(), Qt::Key_Escape);
    settle();
    EXPECT_TRUE(showsSize(111)) << field->text().toStdString();

    model.undo();
    settle();
    EXPECT_EQ(layerSize(), 110.0);
    EXPECT_TRUE(showsSize(110)) << field->text().toStdString();
    model.redo();
    settle();
    EXPECT_TRUE(showsSize(111)) << field->text().toStdString();
}

// The field fits its text at every size the text takes, without a scroll
// bar.
TEST(CanvasTextEditorWindow, TheTextFieldFitsItsTextAtEverySizeWithoutScrollBars)
{
    Window w;
    ImageEditorViewModel& model = *w.viewModel;
    w.clickRail(T::text);
    auto* field = w.inBar<QLineEdit>(QStringLiteral("image-editor-text-size-value"));
    ASSERT_NE(field, nullptr);
    for (const double size : {6.0, 48.0, 110.0, 150.0, 200.0, 240.0}) {
        SCOPED_TRACE(size);
        model.textTool.textValue = QStringLiteral("Big Title");
        model.textTool.textSize = size;
        ASSERT_TRUE(addTextLayer(model, QPointF(4, 4)));
        settle();
        ASSERT_TRUE(beginEditingSelectedTextLayer(*w.view));
        settle();
        auto* editor = w.layout().canvasView()->surface()->findChild<ImageEditorCanvasTextEditor*>();
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(test::waitUntil([&] { return editor->isVisible(); }));
        QPlainTextEdit* text = editor->textField();
        EXPECT_FALSE(text->verticalScrollBar()->isVisible());
        EXPECT_FALSE(text->horizontalScrollBar()->isVisible());
        EXPECT_EQ(text->verticalScrollBar()->maximum(), 0) << "nothing scrolled out of sight";
        EXPECT_EQ(text->horizontalScrollBar()->maximum(), 0);
        // Larger in the bar while it is edited: it grows with the text.
        if (size < 240) {
            field->setFocus(Qt::MouseFocusReason);
            settle();
            field->selectAll();
            QTest::keyClicks(field, QString::number(int(std::min(size * 2, 240.0))));
            QTest::keyClick(field, Qt::Key_Return);
            settle();
            EXPECT_EQ(text->verticalScrollBar()->maximum(), 0);
            EXPECT_EQ(text->horizontalScrollBar()->maximum(), 0);
        }
        QTest::mouseClick(editor->cancelButton(), Qt::LeftButton);
        settle();
    }
}

// While a text layer is edited its drawing at the size it had does not show
// around or through the field, which shows the text at the size it will
// have.
TEST(CanvasTextEditorWindow, TheEditedTextLayersOwnDrawingIsHiddenWhileItIsEdited)
{
    Window w;
    ImageEditorViewModel& model = *w.viewModel;
    test::fillSelectedLayers(model, Qt::white);
    model.textTool.textValue = QStringLiteral("Title");
    model.textTool.textSize = 110;
    ASSERT_TRUE(addTextLayer(model, QPointF(10, 10)));
    w.clickRail(T::text);
    settle();
    QWidget* surface = w.layout().canvasView()->surface();
    // The text's dark pixels inside the layer's place, outside `field`. The
    // place is read with each shot: the surface may still be taking its size.
    const auto darkPixels = [&](QRect field) {
        const QImage shot = surface->grab().toImage();
        const double ratio = shot.devicePixelRatio();
        const QRect layerRect =
            mapRectThroughCanvasRect(model, model.document.get().selectedLayer()->frame, QSizeF(surface->size()))
                .toAlignedRect()
                .intersected(QRect(QPoint(), (QSizeF(shot.size()) / ratio).toSize()));
        int dark = 0;
        for (int y = layerRect.top(); y <= layerRect.bottom(); ++y)
            for (int x = layerRect.left(); x <= layerRect.right(); ++x)
                if (!field.contains(x, y) && qGray(shot.pixel(int(x * ratio), int(y * ratio))) < 90)
                    ++dark;
        return dark;
    };
    ASSERT_GT(darkPixels(QRect()), 50) << "the committed title shows";

    ASSERT_TRUE(beginEditingSelectedTextLayer(*w.view));
    settle();
    auto* editor = surface->findChild<ImageEditorCanvasTextEditor*>();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(test::waitUntil([&] { return editor->isVisible(); }));
    auto* field = w.inBar<QLineEdit>(QStringLiteral("image-editor-text-size-value"));
    field->setFocus(Qt::MouseFocusReason);
    settle();
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("12"));
    QTest::keyClick(field, Qt::Key_Return);
    settle();
    // The canvas draws the document without the layer once that picture is
    // made, which may land a few turns after the edit began.
    EXPECT_TRUE(test::waitUntil([&] { return darkPixels(editor->geometry()) == 0; })) << "around the field";
    // Through the field's tinted ground: what the canvas draws beneath it.
    editor->hide();
    EXPECT_TRUE(test::waitUntil([&] { return darkPixels(QRect()) == 0; })) << "under the field";
    editor->show();
    settle();
    QTest::mouseClick(editor->cancelButton(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(test::waitUntil([&] { return darkPixels(QRect()) > 50; })) << "and shows again once the edit closes";
}

} // namespace
} // namespace nilt
