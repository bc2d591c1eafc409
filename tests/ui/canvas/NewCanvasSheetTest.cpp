// The new-canvas sheet, driven with the mouse and keyboard.
#include "support/EventLoopSupport.h"
#include "support/UnsavedDocumentsStandIn.h"
#include "support/ViewModelTestSupport.h"

#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/app/NiltUnsavedDocumentCloseAlert.h"
#include "ui/app/glentorApp.h"
#include "ui/canvas/NiltNewCanvasSheet.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace nilt {
namespace {

using test::settle;
using test::waitUntil;

QSizeF canvasSize(const ImageEditorViewModel& viewModel) { return viewModel.document.get().canvasSize; }

// Selecting first makes the typed text replace the old value instead of adding to it. Real key
// events also raise textEdited, which setText does not.
void typeInto(QLineEdit* field, const QString& text)
{
    field->selectAll();
    QTest::keyClicks(field, text);
}

// The first number is 8 for every canvas these tests look at; only the margin varies. Both are
// passed as qint64 to suit the format call.
QString summary(qint64 margin) { return L10n::format(QStringLiteral("nilt.newCanvas.gridSummary"), qint64(8), margin); }

class NewCanvasSheetTest : public ::testing::Test {
protected:
    test::UnsavedDocumentsStandIn documents;
    std::shared_ptr<ImageEditorViewModel> viewModel = test::makeViewModel();
};

TEST_F(NewCanvasSheetTest, StartsFromDesktopWideAndAPresetReplacesSizeAndScaleButNotTheBackground)
{
    NiltNewCanvasSheet sheet(*viewModel);
    EXPECT_EQ(sheet.objectName(), QStringLiteral("nilt-new-canvas-sheet"));
    // The expected text goes through QLocale as well, since some locales put a group separator
    // into 1440.
    EXPECT_EQ(sheet.widthField()->text(), QLocale().toString(1440.0, 'f', 0));
    EXPECT_EQ(sheet.heightField()->text(), QLocale().toString(900.0, 'f', 0));
    EXPECT_EQ(sheet.backgroundPicker()->currentText(), title(NiltCanvasBackground::white));
    EXPECT_EQ(sheet.exportScaleLabel()->text(), L10n::format(QStringLiteral("nilt.newCanvas.exportScale"), qint64(1)));
    EXPECT_EQ(sheet.gridSummaryLabel()->text(), summary(48));
    for (NiltCanvasPreset preset : allCases<NiltCanvasPreset>())
        EXPECT_EQ(sheet.tile(preset)->isSelectedTile(), preset == NiltCanvasPreset::desktopWide)
            << toString(preset).toStdString();

    sheet.backgroundPicker()->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which QComboBox keeps for a choice made by the
    // user, so the test emits it by hand.
    emit sheet.backgroundPicker()->activated(1);
    QTest::mouseClick(sheet.tile(NiltCanvasPreset::phonePortrait), Qt::LeftButton);
    EXPECT_EQ(sheet.draft().width, 390);
    EXPECT_EQ(sheet.draft().height, 844);
    EXPECT_EQ(sheet.draft().exportScale, 3);
    // The tile replaced width, height and scale, but the transparent background picked just before
    // has to survive.
    EXPECT_EQ(sheet.draft().background, NiltCanvasBackground::transparent);
    EXPECT_EQ(sheet.widthField()->text(), QLocale().toString(390.0, 'f', 0));
    EXPECT_EQ(sheet.gridSummaryLabel()->text(), summary(20));
    EXPECT_FALSE(sheet.exportScaleIncrement()->isEnabled()) << "3 is the largest scale";
    QTest::mouseClick(sheet.exportScaleDecrement(), Qt::LeftButton);
    EXPECT_EQ(sheet.draft().exportScale, 2);
}

// The draft keeps the raw number, and the limits apply only when the canvas is made: 0 is raised
// to 16, 10000 is lowered to 8192 and 99.5 is rounded to 100. The height is never typed, so it
// stays at the starting 900.
TEST_F(NewCanvasSheetTest, TypedSizesAreCorrectedOnlyByTheNewCanvas)
{
    const struct {
        const char* typed;
        double draftWidth;
        double canvasWidth;
    } cases[] = {{"0", 0, 16}, {"10000", 10000, 8192}, {"99.5", 99.5, 100}};
    // Each case opens its own sheet on the same view model, so each Create replaces the canvas of
    // the case before.
    for (const auto& c : cases) {
        NiltNewCanvasSheet sheet(*viewModel);
        sheet.show();
        typeInto(sheet.widthField(), QString::fromLatin1(c.typed));
        EXPECT_EQ(sheet.draft().width, c.draftWidth) << c.typed << ": the sheet keeps what was typed";
        QTest::mouseClick(sheet.createButton(), Qt::LeftButton);
        EXPECT_EQ(canvasSize(*viewModel), QSizeF(c.canvasWidth, 900)) << c.typed;
    }
}

// The selected tile records what was clicked, not which preset has the current size. That is why
// two presets of equal size are not both marked, and why typing 801 leaves the tile selected. The
// canvas is stricter: its size no longer matches the preset, so its metadata names none but keeps
// the margin of 48.
TEST_F(NewCanvasSheetTest, ATypedSizeKeepsTheChosenTileButDropsThePresetFromTheCanvas)
{
    NiltNewCanvasSheet sheet(*viewModel);
    sheet.show();
    QTest::mouseClick(sheet.tile(NiltCanvasPreset::webLaptop), Qt::LeftButton);
    EXPECT_TRUE(sheet.tile(NiltCanvasPreset::webLaptop)->isSelectedTile());
    EXPECT_FALSE(sheet.tile(NiltCanvasPreset::desktopStandard)->isSelectedTile()) << "same size, another tile";
    typeInto(sheet.heightField(), QStringLiteral("801"));
    EXPECT_TRUE(sheet.tile(NiltCanvasPreset::webLaptop)->isSelectedTile());
    EXPECT_EQ(sheet.gridSummaryLabel()->text(), summary(48));

    // The key goes to the dialog rather than to a field, and QDialog passes Return on to its
    // default button.
    QTest::keyClick(&sheet, Qt::Key_Return); // the default action
    EXPECT_EQ(canvasSize(*viewModel), QSizeF(1280, 801));
    const auto metadata = viewModel->document.get().designCanvasMetadata;
    ASSERT_TRUE(metadata.has_value());
    EXPECT_FALSE(metadata->preset.has_value());
    EXPECT_EQ(metadata->suggestedMargin, 48);
}

TEST_F(NewCanvasSheetTest, EscapeCancelsAndChangesNothing)
{
    // A full copy, not a reference, so the comparison at the end covers the whole document and not
    // just its size.
    const ImageEditorDocument before = viewModel->document.get();
    NiltNewCanvasSheet sheet(*viewModel);
    sheet.show();
    // Choosing a tile first gives Escape something to discard; the choice may live only in the
    // sheet's draft.
    QTest::mouseClick(sheet.tile(NiltCanvasPreset::socialBanner), Qt::LeftButton);
    QTest::keyClick(&sheet, Qt::Key_Escape);
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(sheet.result(), QDialog::Rejected);
    EXPECT_EQ(viewModel->document.get(), before);
}

TEST_F(NewCanvasSheetTest, TheScaleArrowsSitBesideTheirLabelAndTheListOpensAtItsTop)
{
    NiltNewCanvasSheet sheet(*viewModel);
    sheet.show();
    // Positions mean nothing until the layout has run, so pending events are handled before
    // anything is measured.
    settle();
    const QLabel* label = sheet.exportScaleLabel();
    const auto* up = sheet.findChild<QToolButton*>(QStringLiteral("nilt-new-canvas-export-scale-increment"));
    ASSERT_NE(up, nullptr);
    // The label and the arrows may have different parents, so both edges are mapped to the sheet
    // before they are compared. The gap must lie between 0 and 8 pixels.
    const int labelRight = label->mapTo(&sheet, QPoint(label->width(), 0)).x();
    const int arrowsLeft = up->mapTo(&sheet, QPoint(0, 0)).x();
    EXPECT_GE(arrowsLeft, labelRight);
    EXPECT_LE(arrowsLeft - labelRight, 8) << "the arrows belong to the label, not to the far edge";

    const auto* presets = sheet.findChild<QScrollArea*>(QStringLiteral("nilt-new-canvas-presets"));
    ASSERT_NE(presets, nullptr);
    QScrollBar* bar = presets->verticalScrollBar();
    // Without a real scroll range, the check that the bar is at its minimum would pass trivially.
    EXPECT_GT(bar->maximum(), bar->minimum()) << "twelve presets do not fit without scrolling";
    EXPECT_EQ(bar->value(), bar->minimum());
    // Checks the content itself as well as the bar: its top edge must sit exactly at the top of
    // the viewport.
    EXPECT_EQ(presets->widget()->mapTo(presets->viewport(), QPoint(0, 0)).y(), 0);
    // And it looks so: the thumb, at the top, stands out from the track left
    // below it.
    const QImage drawn = bar->grab().toImage();
    // Samples the middle column of the drawn bar at a fraction of its height. Multiplying by
    // height - 1 keeps y = 1 on the last row.
    const auto lightness = [&](double y) {
        return QColor(drawn.pixel(drawn.width() / 2, int(y * (drawn.height() - 1)))).lightnessF();
    };
    // At 5% of the height the sample falls on the thumb and at 98% on the track. The thumb must be
    // lighter by more than 0.1 on a scale of 0 to 1.
    EXPECT_GT(lightness(0.05), lightness(0.98) + 0.1);
}

// A canvas created from a preset through the sheet the window shows for its
// view model's flag.
TEST_F(NewCanvasSheetTest, TheFlagShowsTheSheetAndAPresetBecomesTheNewCanvas)
{
    QWidget window;
    window.resize(800, 700);
    // Bound while the flag is still clear, so the sheet appears in response to the change made
    // below.
    NiltNewCanvasSheet::bindToFlag(&window, *viewModel);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    viewModel->documentLevel.isNewCanvasSheetPresented = true;
    // QPointer turns null when the sheet is deleted, which lets the waits below tell a destroyed
    // sheet from one that is merely hidden.
    QPointer<NiltNewCanvasSheet> sheet;
    ASSERT_TRUE(waitUntil([&] {
        sheet = window.findChild<NiltNewCanvasSheet*>();
        return sheet && sheet->isVisible();
    }));
    QTest::mouseClick(sheet->tile(NiltCanvasPreset::phoneLandscape), Qt::LeftButton);
    QTest::mouseClick(sheet->createButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return sheet.isNull(); })) << "the sheet closes once the canvas is in place";
    EXPECT_EQ(canvasSize(*viewModel), QSizeF(844, 390));
    EXPECT_EQ(viewModel->document.get().sourceName, L10n::string(QStringLiteral("nilt.newCanvas.untitledName")));
    // Create must clear the flag itself, or setting it to true again below would not be a change.
    EXPECT_FALSE(viewModel->documentLevel.isNewCanvasSheetPresented.get());
    // The preset's scale of 3 has to reach the export settings as well as the canvas size.
    EXPECT_EQ(viewModel->documentLevel.exportSettings.get().scale, 3);

    // Shown again, it starts from the default once more.
    viewModel->documentLevel.isNewCanvasSheetPresented = true;
    ASSERT_TRUE(waitUntil([&] {
        sheet = window.findChild<NiltNewCanvasSheet*>();
        return sheet && sheet->isVisible();
    }));
    // The previous sheet ended on phoneLandscape, so finding desktopWide selected shows that the
    // choice is not carried over.
    EXPECT_TRUE(sheet->tile(NiltCanvasPreset::desktopWide)->isSelectedTile());
    viewModel->documentLevel.isNewCanvasSheetPresented = false;
    EXPECT_TRUE(waitUntil([&] { return sheet.isNull(); })) << "clearing the flag closes the sheet";
}

// The sheet replaces the window's document, so unsaved work gets the same
// Save / Don't Save / Cancel question as opening a file.
class NewCanvasOverUnsavedWorkTest : public ::testing::Test {
protected:
    // The window is made in the body, once documents and app exist. Its view model is marked as
    // unsaved only after start-up has settled.
    NewCanvasOverUnsavedWorkTest()
    {
        window = new NiltEditorWindow(test::testDefaults());
        window->show();
        settle();
        documents.dirty.insert(&window->viewModel());
    }
    // Deletes the window while app and documents are still alive, then handles leftover events
    // before those members go. If the window is already gone, the pointer is null and the delete
    // does nothing.
    ~NewCanvasOverUnsavedWorkTest() override
    {
        delete window.data();
        settle();
    }

    QMessageBox* question() const { return window->findChild<QMessageBox*>(NiltUnsavedDocumentCloseAlert::objectName); }
    // A failed ASSERT here leaves only this helper, not the test that called it, so the test goes
    // on to its next check.
    void answer(const QString& buttonName)
    {
        QMessageBox* box = question();
        ASSERT_NE(box, nullptr);
        QTest::mouseClick(box->findChild<QPushButton*>(buttonName), Qt::LeftButton);
        settle();
    }

    test::UnsavedDocumentsStandIn documents;
    glentorApp app{[] {}};
    QPointer<NiltEditorWindow> window;
};

// Ctrl+N asks about unsaved work once, before the sheet; Create then makes
// the canvas without asking again, whatever the answer was.
TEST_F(NewCanvasOverUnsavedWorkTest, CtrlNAsksOnceBeforeTheSheetAndCreateDoesNotAskAgain)
{
    const ImageEditorDocument before = window->viewModel().document.get();
    auto* canvas = window->findChild<QWidget*>(QStringLiteral("image-editor-canvas"));
    ASSERT_NE(canvas, nullptr);
    const auto sheet = [&] { return window->findChild<NiltNewCanvasSheet*>(); };
    // The box must also be visible, because one that has been answered may remain a child of the
    // window until it is deleted.
    const auto asking = [&] { return question() && question()->isVisible(); };

    QTest::keyClick(canvas, Qt::Key_N, Qt::ControlModifier);
    settle();
    ASSERT_TRUE(asking()) << "asked before the sheet shows";
    EXPECT_EQ(sheet(), nullptr);
    answer(NiltUnsavedDocumentCloseAlert::cancelButtonName);
    EXPECT_EQ(sheet(), nullptr) << "Cancel leaves the document and shows no sheet";
    // Compared after Cancel, to show that merely asking does not touch the document.
    EXPECT_EQ(window->viewModel().document.get(), before);

    struct Case {
        QString answer;
        QSizeF created;
        NiltCanvasPreset preset;
    };
    const Case cases[] = {
        {NiltUnsavedDocumentCloseAlert::discardButtonName, QSizeF(1080, 1080), NiltCanvasPreset::socialSquare},
        {NiltUnsavedDocumentCloseAlert::saveButtonName, QSizeF(844, 390), NiltCanvasPreset::phoneLandscape},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.toStdString());
        // Each round has to start from unsaved work, whatever the previous answer left in the set.
        documents.dirty.insert(&window->viewModel());
        QTest::keyClick(canvas, Qt::Key_N, Qt::ControlModifier);
        settle();
        answer(c.answer);
        QPointer<NiltNewCanvasSheet> shown;
        // The assignment inside the condition is intended: each poll looks the sheet up again and
        // keeps it for the clicks that follow.
        ASSERT_TRUE(waitUntil([&] { return (shown = sheet()) && shown->isVisible(); }));
        QTest::mouseClick(shown->tile(c.preset), Qt::LeftButton);
        QTest::mouseClick(shown->createButton(), Qt::LeftButton);
        // Gives a second question time to appear, so that the check for its absence means
        // something.
        settle();
        EXPECT_FALSE(asking()) << "Create asks no second time";
        EXPECT_EQ(canvasSize(window->viewModel()), c.created);
        EXPECT_TRUE(waitUntil([&] { return shown.isNull(); }));
        EXPECT_FALSE(window->viewModel().documentLevel.isNewCanvasSheetPresented.get());
    }
    // Only the Save round may write anything; Cancel and Don't Save must not add to the list.
    EXPECT_EQ(documents.saved.size(), 1u);
}

TEST_F(NewCanvasOverUnsavedWorkTest, AFailedSaveShowsNoSheet)
{
    const ImageEditorDocument before = window->viewModel().document.get();
    // Set before the question is answered, since the save runs as a result of that click. A failed
    // save must then end like Cancel, with no sheet and the document unchanged.
    documents.saveSucceeds = false;
    auto* canvas = window->findChild<QWidget*>(QStringLiteral("image-editor-canvas"));
    ASSERT_NE(canvas, nullptr);
    QTest::keyClick(canvas, Qt::Key_N, Qt::ControlModifier);
    settle();
    answer(NiltUnsavedDocumentCloseAlert::saveButtonName);
    EXPECT_EQ(window->findChild<NiltNewCanvasSheet*>(), nullptr);
    EXPECT_EQ(window->viewModel().document.get(), before);
}

} // namespace
} // namespace nilt
