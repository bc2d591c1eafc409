// The export sheet and the preview through a real editor window.
#include "ExportTestSupport.h"

#include "support/EditorAppearance.h"
#include "support/EditorWindowFixture.h"
#include "support/ExportPanelsStandIn.h"
#include "support/EventLoopSupport.h"
#include "support/SegmentContrast.h"

#include "editor/work/ImageEditorBackgroundWork.h"
#include "export/ImageEditorExportPanelPresenter.h"
#include "platform/ImageCodecs.h"
#include "platform/L10n.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/app/NiltEditorWorkspaceView.h"
#include "ui/export/ImageEditorExportPreviewPanel.h"
#include "ui/workspace/ImageEditorView.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

namespace nilt {
namespace {

struct WindowFixture : test::EditorWindowFixture {
    // Built after the window in the base class and destroyed before it, as C++ orders members and
    // bases.
    test::ExportPanelsStandIn presenter;

    WindowFixture() : EditorWindowFixture({.size = QSize(1200, 800), .focus = Focus::nothing}) {}
    QAction* action(const char* id) const { return window->findChild<QAction*>(QString::fromLatin1(id)); }
    // Matches the type as well as the name, so a widget of another class under the same name also
    // gives null. The search goes through the whole tree below the window.
    template <typename T>
    T* find(const char* name) const
    {
        return window->findChild<T*>(QString::fromLatin1(name));
    }
};

TEST(ExportWindow, FileExportOpensTheSheetAndSaveAsWritesAPNG)
{
    WindowFixture f;
    test::fillSelectedLayers(f.model(), QColor(10, 200, 30));
    QTemporaryDir dir;
    // Set before the click, because the save takes its target from here. The same path is decoded
    // at the end.
    f.presenter.url = QUrl::fromLocalFile(dir.filePath(QStringLiteral("shot.png")));
    QAction* exportAction = f.action("imageEditor.action.export");
    ASSERT_NE(exportAction, nullptr);
    exportAction->trigger();
    test::settle();
    // The dialog may be made on a later turn of the event loop, so one settle is not relied on.
    // ASSERT stops the test here, since the lookups below need the sheet.
    ASSERT_TRUE(test::waitUntil([&] { return f.find<QDialog>("image-editor-export-sheet") != nullptr; }));
    auto* format = f.find<QComboBox>("image-editor-export-format");
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->currentText(), QStringLiteral("PNG"));
    auto* size = f.find<QLabel>("image-editor-export-output-size");
    ASSERT_NE(size, nullptr);
    const QSizeF canvas = f.model().document.get().canvasSize;
    // The cast to qint64 drops any fraction and keeps arg from writing a large double with an
    // exponent: a 640 x 480 canvas reads "640 x 480 px".
    EXPECT_EQ(size->text(), QStringLiteral("%1 x %2 px").arg(qint64(canvas.width())).arg(qint64(canvas.height())));
    // The quality row shows for JPEG only.
    auto* quality = f.find<QWidget>("image-editor-export-quality");
    // isVisibleTo asks whether the row itself is hidden below the window, so the answer does not
    // depend on the window being on screen.
    EXPECT_FALSE(quality->isVisibleTo(format->window()));

    // Pictures are saved just when NILT_EXPORT_SHOTS names a folder. Their success is not checked,
    // so they have no say in the result.
    if (const QString shots = qEnvironmentVariable("NILT_EXPORT_SHOTS"); !shots.isEmpty())
        format->window()->grab().save(shots + QStringLiteral("/export-sheet.png"));
    auto* saveAs = f.find<QPushButton>("image-editor-export-save-as");
    ASSERT_NE(saveAs, nullptr);
    QTest::mouseClick(saveAs, Qt::LeftButton);
    // Encoded and written off the main thread; it lands through the event
    // loop, so it is still under way here however fast it is.
    ASSERT_TRUE(ImageEditorBackgroundWork::isRunning(f.model()));
    // Has to be read before the event loop runs again: a settle between the click and this line
    // could let the job finish and put the "exported" text here.
    EXPECT_EQ(f.model().workspace.statusText.get(),
              L10n::format(QStringLiteral("imageEditor.status.exporting"), QStringLiteral("shot.png")));
    ASSERT_TRUE(test::waitUntil([&] { return !ImageEditorBackgroundWork::isRunning(f.model()); }));
    EXPECT_EQ(f.model().workspace.statusText.get(),
              L10n::format(QStringLiteral("imageEditor.status.exported"), QStringLiteral("shot.png")));
    // Read after the job has ended, since before that the file may be absent or half written.
    const auto image = ImageCodecs::decodeFile(dir.filePath(QStringLiteral("shot.png")));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), canvas.toSize());
    // PNG is lossless, so the fill colour must come back exactly and no tolerance is given.
    EXPECT_EQ(image->pixelColor(1, 1), QColor(10, 200, 30));
    EXPECT_FALSE(f.model().documentLevel.isExportSheetPresented.get());
}

TEST(ExportWindow, TheSheetsControlsWriteTheSettingsAndShowTheirRows)
{
    WindowFixture f;
    test::fillSelectedLayers(f.model(), QColor(10, 200, 30));
    f.action("imageEditor.action.export")->trigger();
    ASSERT_TRUE(test::waitUntil([&] { return f.find<QComboBox>("image-editor-export-format") != nullptr; }));
    auto* format = f.find<QComboBox>("image-editor-export-format");
    auto* quality = f.find<QWidget>("image-editor-export-quality");
    auto* scale = f.find<QWidget>("image-editor-export-scale");
    // SVG is offered disabled: painted pixels cannot be written as vectors.
    auto* model = qobject_cast<QStandardItemModel*>(format->model());
    ASSERT_NE(model, nullptr);
    // SVG must be in the list even though it cannot be chosen: findText returns -1 for a missing
    // name, and the model has no item there.
    EXPECT_FALSE(model->item(format->findText(QStringLiteral("SVG")))->isEnabled());
    // Rows come and go with the format; the dialog and its buttons stay put.
    auto* saveAs = f.find<QPushButton>("image-editor-export-save-as");
    // Pairs the button's place inside the window with the window's size, so either a shifted
    // button or a resized dialog makes the comparison fail.
    const auto buttonsAt = [&] {
        return std::pair{saveAs->mapTo(saveAs->window(), QPoint(0, 0)), saveAs->window()->size()};
    };
    const auto placed = buttonsAt();
    // Qt sends activated for a user's choice and not for setCurrentIndex, so the signal is emitted
    // by hand to stand for a real pick. After settling, the layout is compared with the one noted
    // before the first pick, and the format's name goes into the failure text.
    const auto pick = [&](const QString& name) {
        format->setCurrentIndex(format->findText(name));
        emit format->activated(format->currentIndex());
        test::settle();
        EXPECT_EQ(buttonsAt(), placed) << name.toStdString();
    };
    pick(QStringLiteral("JPEG"));
    EXPECT_EQ(f.model().documentLevel.exportSettings.get().format, ImageEditorExportFormat::jpeg);
    EXPECT_TRUE(quality->isVisibleTo(format->window()));
    pick(QStringLiteral("PDF"));
    EXPECT_FALSE(quality->isVisibleTo(format->window()));
    EXPECT_FALSE(scale->isVisibleTo(format->window()));
    // These two picks assert nothing beyond the placement check inside pick.
    pick(QStringLiteral("PSD"));
    pick(QStringLiteral("PNG"));
    // The slice scope needs slices.
    EXPECT_FALSE(f.find<QPushButton>("image-editor-export-scope-slice")->isEnabled());
    QTest::mouseClick(f.find<QWidget>("image-editor-export-close"), Qt::LeftButton);
    test::settle();
    EXPECT_FALSE(f.model().documentLevel.isExportSheetPresented.get());
}

TEST(ExportWindow, TheChosenSourceShowsAtAGlanceInTheDarkAndTheLightLook)
{
    // Declared ahead of the window, so it is in place before the widgets are built and goes away
    // after they are gone.
    const test::EditorAppearance appearance;
    WindowFixture f;
    f.action("imageEditor.action.export")->trigger();
    ASSERT_TRUE(test::waitUntil([&] { return f.find<QDialog>("image-editor-export-sheet") != nullptr; }));
    auto* image = f.find<QPushButton>("image-editor-export-scope-composited");
    auto* layer = f.find<QPushButton>("image-editor-export-scope-selectedLayer");
    auto* layers = f.find<QPushButton>("image-editor-export-scope-selectedLayers");
    ASSERT_TRUE(image && layer && layers);
    // Checking the middle button leaves two unchecked ones: the checked one must stand out from
    // both, while those two must look alike.
    QTest::mouseClick(layer, Qt::LeftButton);
    ASSERT_TRUE(layer->isChecked());
    // Copied before the loop, because the loop replaces the application's palette.
    const QPalette dark = QApplication::palette();
    for (const auto& [look, palette] :
         {std::pair{"dark", dark}, std::pair{"light", QApplication::style()->standardPalette()}}) {
        QApplication::setPalette(palette);
        // Widgets learn of a new palette through events, so the loop has to run before the
        // contrast is measured.
        test::settle();
        EXPECT_GE(test::segmentContrast(*layer, *image), test::glanceContrast) << look;
        EXPECT_GE(test::segmentContrast(*layer, *layers), test::glanceContrast) << look;
        EXPECT_LT(test::segmentContrast(*image, *layers), test::glanceContrast) << look << ": the others look alike";
    }
}

TEST(ExportWindow, ThePreviewOpensAndAClickPinsASample)
{
    WindowFixture f;
    test::fillSelectedLayers(f.model(), QColor(200, 20, 20));
    // Opens the sheet through its flag in the model instead of the menu action.
    f.model().documentLevel.isExportSheetPresented = true;
    test::settle();
    ASSERT_TRUE(test::waitUntil([&] { return f.find<QDialog>("image-editor-export-sheet") != nullptr; }));
    // The top bar's Preview closes the export sheet and opens the preview.
    auto* previewButton = f.find<QAbstractButton>("image-editor-action-preview");
    ASSERT_NE(previewButton, nullptr);
    previewButton->click();
    ASSERT_TRUE(test::waitUntil(
        [&] { return f.find<ImageEditorExportPreviewPanel>("image-editor-preview-sheet-content") != nullptr; }));
    auto* panel = f.find<ImageEditorExportPreviewPanel>("image-editor-preview-sheet-content");
    EXPECT_FALSE(f.model().documentLevel.isExportSheetPresented.get());
    // A panel that exists may still be hidden, and the click below needs a stage that is shown and
    // laid out.
    ASSERT_TRUE(test::waitUntil([&] { return panel->isVisible(); }));
    test::settle();
    QWidget* stage = f.find<QWidget>("image-editor-preview-image-stage");
    ASSERT_NE(stage, nullptr);
    // The layer is filled with a single colour, so the sample does not depend on which pixel the
    // centre falls on.
    QTest::mouseClick(stage, Qt::LeftButton, {}, stage->rect().center());
    test::settle();
    ASSERT_EQ(panel->interaction().pinnedPixelSamples.entries.size(), 1u);
    // The 8-bit 200 becomes 200 / 255 on the sample's 0...1 scale. The readout below shows the
    // same colour in hex: 200 is C8, 20 is 14, and full alpha is FF.
    EXPECT_EQ(panel->interaction().pinnedPixelSamples.entries[0].sample.color.red, 200 / 255.0);
    auto* readout = f.find<QLabel>("image-editor-preview-pixel-sample");
    EXPECT_TRUE(readout->text().contains(QStringLiteral("#C81414FF"))) << readout->text().toStdString();
    EXPECT_NE(f.find<QWidget>("image-editor-preview-pinned-sample-1"), nullptr);
    if (const QString shots = qEnvironmentVariable("NILT_EXPORT_SHOTS"); !shots.isEmpty()) {
        // A second pin just for the picture. It comes after the checks, which expect exactly one
        // entry.
        QTest::mouseClick(stage, Qt::LeftButton, {}, stage->rect().center() + QPoint(120, 60));
        test::settle();
        panel->window()->grab().save(shots + QStringLiteral("/preview-sheet.png"));
    }
}

} // namespace
} // namespace nilt
