// The Fill sheet through a whole editor window: Edit > Fill opens it, its
// contents follow quick mask mode, its fields store what the user types
// within their ranges, and Fill fills the selection as one undo step.
#include "support/EditorWindowFixture.h"
#include "support/EventLoopSupport.h"
#include "support/ViewModelTestSupport.h"

#include "document/ImageEditorSelection.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"
#include "selection/ImageEditorQuickMask.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/app/NiltEditorWorkspaceView.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

namespace nilt {
namespace {

using test::settle;

// A window whose selected pixel layer is white over the whole canvas, with a
// rectangular selection at (10, 10, 30, 20).
struct FillWindow : test::EditorWindowFixture {
    // Builds the document by writing to it directly rather than through commands. The new layer
    // goes to the end of the list, which is where pixel() looks for it.
    FillWindow() : EditorWindowFixture(docked())
    {
        const QSizeF canvas = model().document.get().canvasSize;
        QImage bitmap(canvas.toSize(), workingFormat);
        bitmap.fill(Qt::white);
        ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Paint"), canvas);
        layer.image = PlatformImage(canvas, bitmap);
        model().document.modify([&](ImageEditorDocument& document) {
            document.layers.push_back(layer);
            document.selectedLayerID = layer.id;
            document.selectedLayerIDs = {layer.id};
            document.selection = ImageEditorSelection::fromRect(QRectF(10, 10, 30, 20));
        });
        // Starts the history empty, so a test can expect exactly one step after its fill.
        model().undoStack.clear();
        settle();
    }
    // The window is closed and destroyed before events are run a last time. A sheet left over
    // would be found by shownSheet() in the next test, because that searches the top-level widgets
    // of the whole application.
    ~FillWindow()
    {
        window->close();
        window.reset();
        settle();
    }
    QColor pixel(int x, int y) const { return model().document.get().layers.back().image.bitmap.pixelColor(x, y); }
    static QDialog* shownSheet()
    {
        // The sheet is known by its object name, and the cast relies on that name belonging to a
        // QDialog. A closed sheet may still exist for a while, hence the test for visibility.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == QLatin1String("image-editor-selection-fill-sheet") && widget->isVisible())
                return static_cast<QDialog*>(widget);
        return nullptr;
    }
    QDialog* open() const
    {
        QAction* item = window->findChild<QAction*>(QStringLiteral("imageEditor.action.fillDialog"));
        // ASSERT_TRUE cannot be used in a function that returns a value, so the missing action is
        // reported here and handled by the return below.
        EXPECT_TRUE(item && item->isEnabled());
        if (!item)
            return nullptr;
        item->trigger();
        // The sheet may appear some time after the action is triggered. If it does not appear in
        // time the function returns null, which the callers assert on.
        test::waitUntil([] { return shownSheet() != nullptr; });
        return shownSheet();
    }
    template <typename Widget>
    static Widget* find(QDialog* sheet, const char* name)
    {
        // Gives null when the sheet has no such child of that type.
        return sheet->findChild<Widget*>(QString::fromLatin1(name));
    }
};

TEST(FillSheetWindow, TheContentsFollowQuickMaskModeAndTheFieldsKeepTheirRanges)
{
    FillWindow w;
    QDialog* sheet = w.open();
    ASSERT_TRUE(sheet);
    QComboBox* contents = FillWindow::find<QComboBox>(sheet, "image-editor-fill-contents");
    QCheckBox* preserve = FillWindow::find<QCheckBox>(sheet, "image-editor-fill-preserve-transparency");
    ASSERT_TRUE(contents && preserve);
    EXPECT_EQ(contents->count(), 9);
    EXPECT_TRUE(preserve->isEnabled());

    // The percentage is the nearest whole number.
    w.model().selectionSettings.selectionFillOpacity = 0.456;
    settle();
    const QList<QLabel*> labels = sheet->findChildren<QLabel*>();
    const QString shown = L10n::format(QStringLiteral("imageEditor.selectionFill.opacityValue"), qint64(46));
    EXPECT_TRUE(std::ranges::any_of(labels, [&](QLabel* label) { return label->text() == shown; }));

    // An offset typed past its range is stored at the range's end.
    w.model().selectionSettings.selectionFillContents = ImageEditorSelectionFillContents::pattern;
    settle();
    QWidget* pattern = FillWindow::find<QWidget>(sheet, "image-editor-fill-pattern-controls");
    ASSERT_TRUE(pattern && pattern->isVisible());
    // The first of the two fields is taken to be the horizontal offset, which the check of offsetX
    // below confirms.
    const QList<QDoubleSpinBox*> offsets = pattern->findChildren<QDoubleSpinBox*>();
    ASSERT_EQ(offsets.size(), 2);
    // Focus and typed keys need an active window, so the sheet is activated and waited for first.
    sheet->activateWindow();
    EXPECT_TRUE(test::waitUntil([sheet] { return QApplication::activeWindow() == sheet; }));
    offsets.front()->setFocus();
    // Selecting the old text makes the typed digits replace it instead of being added to it.
    offsets.front()->selectAll();
    QTest::keyClicks(offsets.front(), QStringLiteral("500"));
    // Leaving the field ends the entry.
    offsets.back()->setFocus();
    settle();
    // The range ends at 128, so 500 must become 128 in the stored settings and in the field alike.
    EXPECT_EQ(w.model().selectionSettings.selectionFillPatternContent.get().offsetX, 128);
    EXPECT_EQ(offsets.front()->value(), 128);

    // Cancel keeps what was chosen; in quick mask mode the history and
    // content-aware contents and the transparency toggle are not offered.
    QTest::mouseClick(FillWindow::find<QToolButton>(sheet, "image-editor-fill-close"), Qt::LeftButton);
    settle();
    EXPECT_TRUE(test::waitUntil([] { return !FillWindow::shownSheet(); }));
    toggleQuickMask(w.model());
    settle();
    // This is a newly opened sheet, so its widgets are looked up again; the earlier pointers
    // belong to the one that was closed.
    sheet = w.open();
    ASSERT_TRUE(sheet);
    contents = FillWindow::find<QComboBox>(sheet, "image-editor-fill-contents");
    preserve = FillWindow::find<QCheckBox>(sheet, "image-editor-fill-preserve-transparency");
    EXPECT_EQ(contents->count(), 7);
    EXPECT_EQ(w.model().selectionSettings.selectionFillPatternContent.get().offsetX, 128) << "the pattern is kept";
    EXPECT_FALSE(preserve->isEnabled());
    EXPECT_EQ(preserve->toolTip(), L10n::string(QStringLiteral("imageEditor.selectionFill.quickMaskTransparencyHelp")));
}

TEST(FillSheetWindow, FillPutsTheChosenColourIntoTheSelectionAsOneStep)
{
    FillWindow w;
    QDialog* sheet = w.open();
    ASSERT_TRUE(sheet);
    // Opening resets the custom colour to the foreground; the colour well
    // writes the property it is bound to.
    w.model().selectionSettings.selectionFillCustomColor = RGBAColor{0, 0.5, 0, 1};
    QComboBox* contents = FillWindow::find<QComboBox>(sheet, "image-editor-fill-contents");
    ASSERT_TRUE(contents);
    // findData gives -1 when the entry is absent, which the next check catches before the index is
    // used.
    const int colorIndex = contents->findData(int(ImageEditorSelectionFillContents::color));
    ASSERT_GE(colorIndex, 0);
    contents->setCurrentIndex(colorIndex);
    // Qt emits activated() when a user picks an entry but not for setCurrentIndex(), so the signal
    // is sent by hand to have the choice take effect.
    emit contents->activated(colorIndex);
    settle();
    EXPECT_TRUE(FillWindow::find<QWidget>(sheet, "image-editor-fill-custom-color")->isVisible());

    QTest::mouseClick(FillWindow::find<QPushButton>(sheet, "image-editor-fill-apply"), Qt::LeftButton);
    settle();
    EXPECT_TRUE(test::waitUntil([] { return !FillWindow::shownSheet(); }));
    EXPECT_EQ(w.model().undoStack.size(), 1u);
    // A green of 0.5 is 127.5 in bytes and must round up to 128.
    EXPECT_EQ(w.pixel(20, 20), QColor(0, 128, 0));
    // The selection covers x 10 to 39 and y 10 to 29. These two points lie before its corner and
    // past its right edge, and must stay white.
    EXPECT_EQ(w.pixel(5, 5), QColor(Qt::white));
    EXPECT_EQ(w.pixel(45, 20), QColor(Qt::white));
}

TEST(FillSheetWindow, ContentAwareFillsTheSelectionFromItsSurroundings)
{
    FillWindow w;
    // A red patch under the selection on white: the surroundings are all
    // white, so the fill must wipe the patch out.
    w.model().document.modify([](ImageEditorDocument& document) {
        // This QImage shares its pixels with the layer until the painter writes, which makes it a
        // copy of its own. The painter is a temporary and ends with its statement, so the bitmap
        // is finished when the layer receives it.
        QImage bitmap = document.layers.back().image.bitmap;
        QPainter(&bitmap).fillRect(QRect(10, 10, 30, 20), Qt::red);
        document.layers.editBack().image = PlatformImage(document.canvasSize, bitmap);
    });
    settle();
    QDialog* sheet = w.open();
    ASSERT_TRUE(sheet);
    QComboBox* contents = FillWindow::find<QComboBox>(sheet, "image-editor-fill-contents");
    ASSERT_TRUE(contents);
    const int index = contents->findData(int(ImageEditorSelectionFillContents::contentAware));
    ASSERT_GE(index, 0);
    contents->setCurrentIndex(index);
    emit contents->activated(index);
    settle();
    QTest::mouseClick(FillWindow::find<QPushButton>(sheet, "image-editor-fill-apply"), Qt::LeftButton);
    settle();
    EXPECT_TRUE(test::waitUntil([] { return !FillWindow::shownSheet(); }));
    // The patch was painted straight into the document, so the fill is the one step in the
    // history.
    EXPECT_EQ(w.model().undoStack.size(), 1u);
    EXPECT_EQ(w.pixel(20, 20), QColor(Qt::white));
    // The last pixel inside the selection, 10 + 30 - 1 and 10 + 20 - 1, shows that the fill
    // reaches the far corner.
    EXPECT_EQ(w.pixel(39, 29), QColor(Qt::white));
}

} // namespace
} // namespace nilt
