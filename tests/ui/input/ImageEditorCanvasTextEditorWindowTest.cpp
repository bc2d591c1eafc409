// The canvas text field and the bar's text controls in an editor window,
// driven through their widgets.
#include "support/EventLoopSupport.h"
#include "support/RightDockBuilt.h"
#include "support/ViewModelTestSupport.h"

#include "canvas/ImageEditorCanvasMapping.h"
#include "app/NiltExternalDocumentOpenCoordinator.h"
#include "editor/ImageEditorViewModel.h"
#include "formats/psd/ImageEditorPSDWriter.h"
#include "platform/L10n.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/app/NiltEditorWorkspaceView.h"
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
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>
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
// bar and without wrapping its line.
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
        EXPECT_EQ(text->document()->begin().layout()->lineCount(), 1) << "a point text's line is not wrapped";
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
            EXPECT_EQ(text->document()->begin().layout()->lineCount(), 1);
        }
        QTest::mouseClick(editor->cancelButton(), Qt::LeftButton);
        settle();
    }
}

// 110 pt titles saved as PSD by our writer and opened again in a window of
// the size a designer works in, a portrait poster fitted to it: each edited
// inline fits its field, on its own lines, without a scroll bar, as a title
// set in the editor does.
TEST(CanvasTextEditorWindow, AReopenedPSDsTitlesFitTheirFieldWithoutScrollBars)
{
    struct Title {
        const char* text;
        const char* family; // empty: the default face
        bool bold = false;
        bool italic = false;
    };
    const Title titles[] = {
        {"Summer Poster", ""},
        {"Summer Nights", "DejaVu Serif", true},
        {"WWW Festival 2026", "DejaVu Sans Mono", false, true},
        {"Open Air\nCinema", "", true},
    };
    QByteArray bytes;
    {
        const std::shared_ptr<ImageEditorViewModel> maker = test::makeViewModel(QSizeF(1200, 1600));
        double y = 80;
        for (const Title& title : titles) {
            maker->textTool.textValue = QString::fromUtf8(title.text);
            maker->textTool.textSize = 110;
            if (*title.family)
                maker->textTool.selectedFontFamilyName = QString::fromLatin1(title.family);
            maker->textTool.textBold = title.bold;
            maker->textTool.textItalic = title.italic;
            ASSERT_TRUE(addTextLayer(*maker, QPointF(60, y)));
            y += 360;
        }
        const auto written = ImageEditorPSDCodec::write(maker->document.get());
        ASSERT_TRUE(written);
        bytes = *written;
    }
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Poster.psd"));
    {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    auto window = std::make_unique<NiltEditorWindow>(test::testDefaults());
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->resize(1280, 800);
    window->show();
    ImageEditorView& view = *window->workspace().editorView();
    ImageEditorViewModel& model = window->viewModel();
    ASSERT_TRUE(test::waitUntil([&] { return test::isRightDockBuilt(view); }));
    auto& opener = NiltExternalDocumentOpenCoordinator::shared();
    ASSERT_EQ(opener.attachedViewModel(), &model);
    opener.open(QUrl::fromLocalFile(path));
    ASSERT_TRUE(test::waitUntil([&] { return model.document.get().sourceName == QStringLiteral("Poster.psd"); }));
    settle();
    model.tool.selectedTool = T::text;
    std::vector<QUuid> ids;
    for (const ImageEditorLayer& layer : model.document.get().layers)
        if (layer.textContent())
            ids.push_back(layer.id);
    ASSERT_EQ(ids.size(), std::size(titles));
    for (const QUuid& id : ids) {
        model.document.modify([&](ImageEditorDocument& d) {
            d.selectedLayerID = id;
            d.selectedLayerIDs = {id};
        });
        settle();
        const ImageEditorTextContent content = *model.document.get().selectedLayer()->textContent();
        SCOPED_TRACE(content.text.toStdString());
        EXPECT_EQ(content.fontSize, 110.0);
        ASSERT_TRUE(beginEditingSelectedTextLayer(view));
        // The field comes, or takes this title, once the canvas has drawn
        // the open edit.
        ImageEditorCanvasTextEditor* editor = nullptr;
        ASSERT_TRUE(test::waitUntil([&] {
            editor = view.rootLayout()->canvasView()->surface()->findChild<ImageEditorCanvasTextEditor*>();
            return editor && editor->isVisible() && editor->textField()->toPlainText() == content.text;
        }));
        settle();
        QPlainTextEdit* text = editor->textField();
        EXPECT_FALSE(text->horizontalScrollBar()->isVisible());
        EXPECT_FALSE(text->verticalScrollBar()->isVisible());
        EXPECT_EQ(text->horizontalScrollBar()->maximum(), 0) << "nothing scrolled out of sight";
        EXPECT_EQ(text->verticalScrollBar()->maximum(), 0);
        // A point text's lines are not wrapped to fit the field.
        for (QTextBlock block = text->document()->begin(); block.isValid(); block = block.next())
            EXPECT_EQ(block.layout()->lineCount(), 1) << block.text().toStdString();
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
