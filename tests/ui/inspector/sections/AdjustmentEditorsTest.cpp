/*
 * Builds the adjustment and fill editors over a view model and checks that their widgets and the
 * pending controls agree in both directions. Input is sent through fields, sliders, check boxes
 * and pickers and read back from the control state, while values set on the state are expected in
 * the widgets once published changes are settled. The value formatting and slider tick arithmetic
 * that the rows show are checked first, without widgets. Several tests also require that the undo
 * stack or the history does not grow, since these edits stay pending. The default locale is shared
 * by the whole process, so the tests that depend on it set it themselves.
 */
#include "editor/ImageEditorViewModel.h"
#include "editor/state/ImageEditorFillControlsState.h"
#include "import/ImageEditorColorLookupCubeImport.h"
#include "platform/L10n.h"
#include "support/EventLoopSupport.h"
#include "support/ViewModelTestSupport.h"
#include "ui/inspector/sections/ImageEditorAdjustmentEditors.h"
#include "ui/inspector/sections/ImageEditorAdjustmentRows.h"
#include "document/ImageEditorPhotoFilterPreset.h"
#include "workspace/sections/ImageEditorAdjustmentRowRules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <utility>

namespace nilt {
namespace {

using namespace ImageEditorAdjustmentRowRules;
using namespace Qt::StringLiterals;

// Halves round away from zero here: 0.125 is 12.5 percent and shows as 13%, and 2.5 shows as 3.
// Hundredths scale by 100 like percent but carry no sign for the unit, so -0.35 gives -35.
TEST(AdjustmentRowRules, ValueTextsFollowTheirKindInEveryLocale)
{
    struct Case {
        double value;
        ValueText kind;
        const char* text;
    };
    const Case cases[] = {
        {0.125, ValueText::percent, "13%"},  {-1, ValueText::percent, "-100%"},  {-0.35, ValueText::hundredths, "-35"},
        {-180, ValueText::degrees, "-180°"}, {0.5, ValueText::signed2, "+0.50"}, {-0.25, ValueText::signed2, "-0.25"},
        {1, ValueText::fixed2, "1.00"},      {2.5, ValueText::integer, "3"},
    };
    // A default-constructed QLocale copies the current default, which is put back after the loop.
    const QLocale saved;
    // German writes a decimal comma, so a formatter that followed the locale would give +0,50 and
    // fail the signed2 cases.
    QLocale::setDefault(QLocale(QLocale::German));
    for (const Case& c : cases)
        EXPECT_EQ(valueText(c.value, c.kind), QString::fromUtf8(c.text)) << c.value;
    QLocale::setDefault(saved);
}

TEST(AdjustmentRowRules, SliderTicksCountStepsFromTheLowerEnd)
{
    // The span of 2 divided by the step of 0.05 gives 40, which is the highest tick, so the slider
    // has 41 positions from 0 to 40.
    const SliderRange range{-1, 1, 0.05};
    EXPECT_EQ(tickCount(range), 40);
    EXPECT_EQ(tickForValue(-1, range), 0);
    // (0.33 + 1) / 0.05 is 26.6, and the nearest tick is 27.
    EXPECT_EQ(tickForValue(0.33, range), 27); // nearest tick, not written back
    // -1 + 27 × 0.05 is 0.35. The comparison is exact, so the result has to be the same double as
    // the literal, without leftover floating-point error from the sum.
    EXPECT_EQ(valueForTick(27, range), 0.35);
    // Tick 99 lies past the last tick, 40, and is held at the upper end.
    EXPECT_EQ(valueForTick(99, range), 1);
    // NaN has to be caught before the conversion, because turning it into an integer is undefined
    // in C++. It lands on the lower end.
    EXPECT_EQ(tickForValue(std::numeric_limits<double>::quiet_NaN(), range), 0);
}

// Googletest makes a new object of this class for each test, so control values set in one test do
// not reach the next through the fixture.
class AdjustmentEditors : public ::testing::Test {
protected:
    ImageEditorViewModel& model() { return fixture.model(); }
    ImageEditorAdjustmentControlsState& controls() { return model().adjustmentControls; }
    QString status() { return model().workspace.statusText.get(); }

    // Takes ownership of the editor at once, so it must be passed without a parent that would
    // delete it too. Showing it matters: isVisible() is false for every child of a hidden window,
    // and the visibility checks rely on it. Widgets found inside the editor die with the returned
    // pointer.
    std::unique_ptr<QWidget> show(QWidget* editor)
    {
        std::unique_ptr<QWidget> owned(editor);
        owned->resize(300, 900);
        owned->show();
        return owned;
    }
    // Replaces the whole text as a user would. Return commits the entry, and the settling
    // afterwards lets the field show the value that was actually stored, which may differ from the
    // typed one.
    void type(QLineEdit* field, const QString& text)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
        test::settlePublishedChanges();
    }

    test::ViewModelFixture fixture{QStringLiteral("Adjust"), 8, 8};
};

TEST_F(AdjustmentEditors, TypedLevelsFieldsStoreClampedValuesAndRefuseWhatIsNotANumber)
{
    // The fields parse with the default locale, so the decimal points typed below need one that
    // uses a point.
    QLocale::setDefault(QLocale::c());
    const size_t historyBefore = model().document.get().history.size();
    std::unique_ptr<QWidget> editor = show(buildAdjustmentEditor(model(), ImageEditorAdjustment::levels));
    auto* black = editor->findChild<QLineEdit*>(QStringLiteral("image-editor-levels-black-point-input"));
    auto* white = editor->findChild<QLineEdit*>(QStringLiteral("image-editor-levels-white-point-input"));
    auto* gamma = editor->findChild<QLineEdit*>(QStringLiteral("image-editor-levels-gamma-input"));
    ASSERT_TRUE(black && white && gamma);

    // The black and white fields work on a 0 to 255 scale while the controls store fractions. 255
    // would be 1.0, is clamped to 0.98, and 0.98 × 255 = 249.9 shows as 250.
    type(black, QStringLiteral("255"));
    EXPECT_DOUBLE_EQ(controls().levelsBlackPoint.get(), 0.98);
    EXPECT_EQ(black->text(), QStringLiteral("250"));
    // The opposite end: 0 is raised to 0.02, and 0.02 × 255 = 5.1 shows as 5.
    type(white, QStringLiteral("0"));
    EXPECT_DOUBLE_EQ(controls().levelsWhitePoint.get(), 0.02);
    EXPECT_EQ(white->text(), QStringLiteral("5"));
    // Gamma is not scaled, so 0.05 is simply raised to its lower limit of 0.1.
    type(gamma, QStringLiteral("0.05"));
    EXPECT_DOUBLE_EQ(controls().levelsGamma.get(), 0.1);
    EXPECT_EQ(gamma->accessibleDescription(), QStringLiteral("0.10"));

    // Infinity reads as a number but is refused; letters are not read.
    type(gamma, QStringLiteral("inf"));
    // Clamping infinity would have stored the upper limit; the unchanged 0.1 shows that the entry
    // was refused instead.
    EXPECT_DOUBLE_EQ(controls().levelsGamma.get(), 0.1);
    EXPECT_EQ(status(), L10n::string(QStringLiteral("imageEditor.status.valueNotFinite")));
    type(gamma, QStringLiteral("abc"));
    EXPECT_DOUBLE_EQ(controls().levelsGamma.get(), 0.1);
    // The refused letters do not stay in the field, which returns to the text of the stored value.
    EXPECT_EQ(gamma->text(), QStringLiteral("0.10"));

    // Each channel keeps its own values.
    controls().levelsChannel = ImageEditorLevelsChannel::red;
    test::settlePublishedChanges();
    // The same field now shows the red channel's black point, still at its starting value of 0.
    EXPECT_EQ(black->text(), QStringLiteral("0"));
    // 51 / 255 is 0.2, stored for red while the 0.98 from the first channel stays in place.
    type(black, QStringLiteral("51"));
    EXPECT_DOUBLE_EQ(controls().levelsRedBlackPoint.get(), 0.2);
    EXPECT_DOUBLE_EQ(controls().levelsBlackPoint.get(), 0.98);
    // None of the typed values may have added a history entry.
    EXPECT_EQ(model().document.get().history.size(), historyBefore);
}

TEST_F(AdjustmentEditors, LevelsFieldsReadTheCurrentLocale)
{
    QLocale::setDefault(QLocale(QLocale::German));
    std::unique_ptr<QWidget> editor = show(buildAdjustmentEditor(model(), ImageEditorAdjustment::levels));
    auto* gamma = editor->findChild<QLineEdit*>(QStringLiteral("image-editor-levels-gamma-input"));
    // With a German default the comma is the decimal separator, so this must read as one and a
    // half.
    type(gamma, QStringLiteral("1,5"));
    EXPECT_DOUBLE_EQ(controls().levelsGamma.get(), 1.5);
    EXPECT_EQ(gamma->text(), QStringLiteral("1,50"));
    // The accessible description keeps the point while the visible text follows the locale, so the
    // two differ here.
    EXPECT_EQ(gamma->accessibleDescription(), QStringLiteral("1.50"));
    // Without this the German default would carry over into tests that run later in the same
    // process.
    QLocale::setDefault(QLocale::c());
}

TEST_F(AdjustmentEditors, SlidersWritePendingControlsOnlyAndRefreshesNeverWriteBack)
{
    std::unique_ptr<QWidget> editor = show(buildAdjustmentEditor(model(), ImageEditorAdjustment::hueSaturation));
    const QList<ImageEditorAdjustmentSliderRow*> rows = editor->findChildren<ImageEditorAdjustmentSliderRow*>();
    // The rows come in the order hue, saturation, lightness, and the indexes below depend on it.
    ASSERT_EQ(rows.size(), 3);
    rows[1]->slider()->setValue(30); // saturation: -1 + 30 × 0.05
    EXPECT_DOUBLE_EQ(controls().hueSaturationSaturation.get(), 0.5);
    EXPECT_EQ(rows[1]->valueText(), QStringLiteral("50%"));

    // An off-grid value from a layer shows rounded and stays as it is.
    controls().hueSaturationLightness = 0.33;
    // The refresh moves the slider to the nearest tick, 27, which stands for 0.35. If that
    // movement were taken for user input, the control would change from 0.33 to 0.35.
    test::settlePublishedChanges();
    // The text comes from the control and not from the tick, which would read 35%.
    EXPECT_EQ(rows[2]->valueText(), QStringLiteral("33%"));
    EXPECT_DOUBLE_EQ(controls().hueSaturationLightness.get(), 0.33);
    EXPECT_TRUE(model().undoStack.empty());
}

TEST_F(AdjustmentEditors, ThePosterizeRowStoresWholeLevelCounts)
{
    std::unique_ptr<QWidget> row = show(buildPosterizeRow(model()));
    auto* slider = row->findChild<ImageEditorAdjustmentSliderRow*>();
    ASSERT_NE(slider, nullptr);
    // A fractional count can be set from outside the row; it is shown rounded, as 3.
    controls().adjustmentValue = 2.5;
    test::settlePublishedChanges();
    EXPECT_EQ(slider->valueText(), QStringLiteral("3"));
    // The range starts at 2 and moves in steps of 1, so a tick position is two less than its level
    // count.
    slider->slider()->setValue(30); // 2 + 30
    EXPECT_EQ(controls().adjustmentValue.get(), 32);
    controls().adjustmentValue = std::numeric_limits<double>::quiet_NaN();
    test::settlePublishedChanges();
    // NaN falls back to 4, neither the lower end of 2 nor the previous 32.
    EXPECT_EQ(slider->valueText(), QStringLiteral("4"));
}

// Each editor's rows in the order it shows them: a slider as "title value
// /ticks", a check box and a picker by their title; captions in brackets.
TEST_F(AdjustmentEditors, EachEditorShowsItsRowsInOrderOverTheirControls)
{
    // Builds one editor and flattens it into a single line, so one comparison covers the order,
    // titles, values and tick ranges of its rows. The editor is destroyed on return.
    const auto rowsOf = [this](ImageEditorAdjustment kind) {
        std::unique_ptr<QWidget> editor = show(buildAdjustmentEditor(model(), kind));
        QStringList rows;
        // The search visits a parent before its children, so a row is met ahead of the labels
        // inside it. Those inner labels are then skipped by their parent's type, and labels with
        // an object name are skipped as well; what remains counts as a caption.
        for (QObject* child : editor->findChildren<QObject*>()) {
            if (auto* slider = qobject_cast<ImageEditorAdjustmentSliderRow*>(child))
                rows << slider->findChild<QLabel*>()->text() + u' ' + slider->valueText() + u" /"_s
                            + QString::number(slider->slider()->maximum());
            else if (auto* box = qobject_cast<ImageEditorAdjustmentCheckBoxRow*>(child))
                rows << box->checkBox()->text();
            else if (auto* picker = qobject_cast<ImageEditorAdjustmentPickerRow*>(child))
                rows << picker->findChild<QLabel*>()->text();
            else if (auto* label = qobject_cast<QLabel*>(child);
                     label && label->parent() != nullptr
                     && !qobject_cast<ImageEditorAdjustmentSliderRow*>(label->parent())
                     && !qobject_cast<ImageEditorAdjustmentPickerRow*>(label->parent())
                     && label->objectName().isEmpty())
                rows << u'[' + label->text() + u']';
        }
        return rows.join(u" | "_s);
    };
    const auto t = [](const char* key) { return L10n::string(QLatin1String(key)); };
    using A = ImageEditorAdjustment;
    // The multi-argument arg() fills all places in one pass, and a number used more than once gets
    // the same text each time. That is how the three colour balance groups share %2, %3 and %4
    // under different captions.
    const std::pair<A, QString> cases[] = {
        {A::colorBalance,
         u"[%1] | %2 0% /40 | %3 0% /40 | %4 0% /40 | [%5] | %2 0% /40 | %3 0% /40 | %4 0% /40 | [%6] | %2 0% /40 | "
         u"%3 0% /40 | %4 0% /40"_s.arg(
             t("imageEditor.colorBalance.shadows"), t("imageEditor.colorBalance.cyanRed"),
             t("imageEditor.colorBalance.magentaGreen"), t("imageEditor.colorBalance.yellowBlue"),
             t("imageEditor.colorBalance.midtones"), t("imageEditor.colorBalance.highlights"))},
        {A::blackWhite, u"%1 40% /40 | %2 60% /40 | %3 40% /40 | %4 60% /40 | %5 20% /40 | %6 80% /40"_s.arg(
                            t("imageEditor.blackWhite.reds"), t("imageEditor.blackWhite.yellows"),
                            t("imageEditor.blackWhite.greens"), t("imageEditor.blackWhite.cyans"),
                            t("imageEditor.blackWhite.blues"), t("imageEditor.blackWhite.magentas"))},
        {A::hueSaturation, u"%1 | %2 0° /360 | %3 0% /40 | %4 0% /40"_s.arg(
                               t("imageEditor.hueSaturation.colorize"), t("imageEditor.hueSaturation.hue"),
                               t("imageEditor.hueSaturation.saturation"), t("imageEditor.hueSaturation.lightness"))},
        {A::channelMixer, u"%1 | %2 | %3 100% /80 | %4 0% /80 | %5 0% /80 | %6 0% /40"_s.arg(
                              t("imageEditor.channelMixer.monochrome"), t("imageEditor.channelMixer.output"),
                              t("imageEditor.channelMixer.red"), t("imageEditor.channelMixer.green"),
                              t("imageEditor.channelMixer.blue"), t("imageEditor.channelMixer.constant"))},
        {A::photoFilter, u"%1 | %2 25% /20 | %3 | %4 100% /20 | %5 65% /20 | %6 30% /20"_s.arg(
                             t("imageEditor.photoFilter.preset"), t("imageEditor.photoFilter.density"),
                             t("imageEditor.photoFilter.preserveLuminosity"), t("imageEditor.photoFilter.customRed"),
                             t("imageEditor.photoFilter.customGreen"), t("imageEditor.photoFilter.customBlue"))},
        {A::shadowsHighlights, u"%1 0% /20 | %2 0% /20"_s.arg(t("imageEditor.shadowsHighlights.shadows"),
                                                              t("imageEditor.shadowsHighlights.highlights"))},
        {A::vibrance,
         u"%1 0 /40 | %2 0 /40"_s.arg(t("imageEditor.vibrance.vibrance"), t("imageEditor.vibrance.saturation"))},
        {A::exposure, u"%1 +0.00 /200 | %2 +0.00 /100 | %3 1.00 /989"_s.arg(t("imageEditor.exposure.exposure"),
                                                                            t("imageEditor.exposure.offset"),
                                                                            t("imageEditor.exposure.gamma"))},
        {A::brightnessContrast, u"%1 0 /40 | %2 0 /40"_s.arg(t("imageEditor.brightnessContrast.brightness"),
                                                             t("imageEditor.brightnessContrast.contrast"))},
        {A::gradientMap,
         u"%1 | %2 | %3 | [%4] | %5 0% /20 | %6 0% /20 | %7 0% /20 | [%8] | %5 100% /20 | %6 100% /20 | %7 100% /20"_s
             .arg(t("imageEditor.gradientMap.preset"), t("imageEditor.gradientMap.reverse"),
                  t("imageEditor.gradientMap.dither"), t("imageEditor.gradientMap.shadows"),
                  t("imageEditor.gradientMap.red"), t("imageEditor.gradientMap.green"),
                  t("imageEditor.gradientMap.blue"), t("imageEditor.gradientMap.highlights"))},
    };
    // The expected values are those the controls start with, so this loop has to run before the
    // writes below.
    for (const auto& [kind, expected] : cases)
        EXPECT_EQ(rowsOf(kind), expected) << toString(kind).toStdString();

    // A row writes the control of its own field.
    std::unique_ptr<QWidget> tones = show(buildAdjustmentEditor(model(), A::vibrance));
    // Row 1 is saturation, and amount, the row above it, must stay at 0 to show that each row is
    // bound to its own control.
    tones->findChildren<ImageEditorAdjustmentSliderRow*>()[1]->slider()->setValue(30); // -1 + 30 × 0.05
    EXPECT_DOUBLE_EQ(controls().vibranceSaturation.get(), 0.5);
    EXPECT_DOUBLE_EQ(controls().vibranceAmount.get(), 0);
    std::unique_ptr<QWidget> selective = show(buildAdjustmentEditor(model(), A::selectiveColor));
    // Qt emits activated() for a user's choice but not for setCurrentIndex(), so the signal is
    // raised directly with the index of the second entry.
    emit selective->findChildren<ImageEditorAdjustmentPickerRow*>()[1]->comboBox()->activated(1);
    EXPECT_EQ(controls().selectiveColorMethod.get(), ImageEditorSelectiveColorMethod::absolute);
}

TEST_F(AdjustmentEditors, ChannelMixerAndGradientMapShowTheRowsOfTheirChoice)
{
    std::unique_ptr<QWidget> mixer = show(buildAdjustmentEditor(model(), ImageEditorAdjustment::channelMixer));
    auto* monochrome = mixer->findChild<QCheckBox*>();
    auto* output = mixer->findChild<QComboBox*>();
    ASSERT_TRUE(monochrome && output);
    // The picker offers the three colour outputs; monochrome is reached through the check box.
    EXPECT_EQ(output->count(), 3);
    monochrome->click();
    test::settlePublishedChanges();
    // The check box has no separate flag to test here: ticking it selects the monochrome output,
    // and the picker then hides.
    EXPECT_EQ(controls().selectedChannelMixerOutput.get(), ImageEditorChannelMixerOutput::monochrome);
    EXPECT_FALSE(output->isVisible());
    // The first row follows the chosen output, so it now writes the monochrome red amount.
    mixer->findChildren<ImageEditorAdjustmentSliderRow*>()[0]->slider()->setValue(50); // -2 + 50 × 0.05
    EXPECT_DOUBLE_EQ(controls().channelMixerMonoRed.get(), 0.5);
    monochrome->click();
    test::settlePublishedChanges();
    // Clearing the box has to choose a colour output again, and that is red.
    EXPECT_EQ(controls().selectedChannelMixerOutput.get(), ImageEditorChannelMixerOutput::red);

    std::unique_ptr<QWidget> map = show(buildAdjustmentEditor(model(), ImageEditorAdjustment::gradientMap));
    // The colour rows exist from the start and are merely hidden, so the check is on visibility
    // and not on whether they can be found.
    EXPECT_EQ(map->findChildren<ImageEditorAdjustmentSliderRow*>()[0]->isVisible(), false);
    controls().gradientMapPreset = ImageEditorGradientMapPreset::custom;
    test::settlePublishedChanges();
    EXPECT_TRUE(map->findChildren<ImageEditorAdjustmentSliderRow*>()[0]->isVisible());

    // The photo filter's colour rows likewise show for its custom preset only.
    std::unique_ptr<QWidget> filter = show(buildAdjustmentEditor(model(), ImageEditorAdjustment::photoFilter));
    // Searches again on each call, so the count reflects the rows visible at that moment.
    const auto shownRows = [&filter] {
        return std::ranges::count_if(filter->findChildren<ImageEditorAdjustmentSliderRow*>(),
                                     [](const QWidget* row) { return row->isVisible(); });
    };
    // The counts below mean something only if the starting preset is not already the custom one.
    ASSERT_NE(controls().photoFilterPreset.get(), ImageEditorPhotoFilterPreset::custom);
    EXPECT_EQ(shownRows(), 1) << "the density alone";
    controls().photoFilterPreset = ImageEditorPhotoFilterPreset::custom;
    test::settlePublishedChanges();
    // The density row plus the red, green and blue rows.
    EXPECT_EQ(shownRows(), 4);
}

TEST_F(AdjustmentEditors, ACubeFileImportsIntoTheControlsAndABadOneOnlyReports)
{
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("Film.cube"));
    {
        // The enclosing block closes the file, which flushes its buffered rows before the table is
        // read.
        QFile file(good);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A size of 2 needs 2 × 2 × 2 = 8 rows. The loop writes the bits of i from the lowest up,
        // so the first column changes fastest: i = 1 gives 1 0 0 and i = 6 gives 0 1 1. This maps
        // each corner to itself.
        file.write("# tiny\nLUT_3D_SIZE 2\n");
        for (int i = 0; i < 8; ++i)
            file.write(QByteArray::number(i & 1) + ' ' + QByteArray::number((i >> 1) & 1) + ' '
                       + QByteArray::number((i >> 2) & 1) + '\n');
    }
    std::unique_ptr<QWidget> editor = show(buildAdjustmentEditor(model(), ImageEditorAdjustment::colorLookup));
    auto* table = editor->findChild<QLabel*>(QStringLiteral("image-editor-color-lookup-table"));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->text(), L10n::string(QStringLiteral("imageEditor.colorLookup.cubeMissing")));
    // The label shows a name taken from a file name, and plain text keeps any markup in such a
    // name from being interpreted.
    EXPECT_EQ(table->textFormat(), Qt::PlainText);

    // Reading and applying are separate steps: the first parses the file, the second takes that
    // result, updates the controls or the status, and returns whether the import succeeded.
    EXPECT_TRUE(finishColorLookupCubeImport(model(), readColorLookupCube(good)));
    test::settlePublishedChanges();
    EXPECT_EQ(controls().colorLookupPreset.get(), ImageEditorColorLookupPreset::customCube);
    // The file holds no title line, so the name is the file name without its extension.
    EXPECT_EQ(controls().colorLookupCube.get().name, QStringLiteral("Film"));
    EXPECT_EQ(table->text(),
              L10n::format(QStringLiteral("imageEditor.colorLookup.cubeLoaded"), QStringLiteral("Film"), qint64(2)));
    // The picker has to follow the import and move to the custom cube entry, at index 5.
    EXPECT_EQ(editor->findChild<QComboBox*>()->currentIndex(), 5);

    // A folder, a missing file and a broken table leave the controls alone.
    const ImageEditorColorLookupCube before = controls().colorLookupCube.get();
    const QString broken = dir.filePath(QStringLiteral("Broken.cube"));
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The header promises 8 rows and one follows, so the table is incomplete.
        file.write("LUT_3D_SIZE 2\n0 0 0\n");
    }
    // These fail at different points: a folder and a missing file give no table text to parse,
    // while the last one opens but holds too few rows. All three must end in the same status.
    for (const QString& path : {dir.path(), dir.filePath(QStringLiteral("none.cube")), broken}) {
        EXPECT_FALSE(finishColorLookupCubeImport(model(), readColorLookupCube(path))) << path.toStdString();
        EXPECT_EQ(status(), L10n::string(QStringLiteral("imageEditor.status.colorLookupCubeImportFailed")));
        EXPECT_EQ(controls().colorLookupCube.get(), before);
    }
}

// The cube panel opens window-modal and returns at once, like every other
// file panel; choosing a file in it imports the table.
TEST_F(AdjustmentEditors, TheCubeButtonOpensAWindowModalPanelThatImportsTheChosenFile)
{
    // Declared before the editor and so destroyed after it, which keeps the folder in place while
    // the panel still exists.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Dusk.cube"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("LUT_3D_SIZE 2\n");
        for (int i = 0; i < 8; ++i)
            file.write(QByteArray::number(i & 1) + ' ' + QByteArray::number((i >> 1) & 1) + ' '
                       + QByteArray::number((i >> 2) & 1) + '\n');
    }
    std::unique_ptr<QWidget> editor = show(buildAdjustmentEditor(model(), ImageEditorAdjustment::colorLookup));
    auto* button = editor->findChild<QPushButton*>(QStringLiteral("image-editor-color-lookup-import"));
    ASSERT_NE(button, nullptr);
    // The click has to return with the panel still open. A panel run with exec() would block here,
    // and the lines that operate it would not be reached.
    button->click();
    auto* panel = editor->findChild<QFileDialog*>(QStringLiteral("image-editor-color-lookup-panel"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->windowModality(), Qt::WindowModal);
    ASSERT_TRUE(test::waitUntil([panel] { return panel->isVisible(); }));
    // Qt's own panel, as a user drives it: the name typed, then accept.
    panel->setDirectory(dir.path());
    // This is the object name of the name field in Qt's own dialog; a native system panel has no
    // such child.
    auto* name = panel->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setText(QStringLiteral("Dusk.cube"));
    // accept() is protected in QFileDialog, so it is called by name through the meta-object
    // system.
    QMetaObject::invokeMethod(panel, "accept");
    // The import may finish after accept() returns, so the test waits for the name to arrive
    // before checking the preset.
    ASSERT_TRUE(test::waitUntil([this] { return controls().colorLookupCube.get().name == QStringLiteral("Dusk"); }));
    EXPECT_EQ(controls().colorLookupPreset.get(), ImageEditorColorLookupPreset::customCube);
}

TEST_F(AdjustmentEditors, CurvesAnchorRowsEditTheChosenChannelOnly)
{
    std::unique_ptr<QWidget> editor = show(buildAdjustmentEditor(model(), ImageEditorAdjustment::curves));
    auto* channel = editor->findChild<QComboBox*>(QStringLiteral("image-editor-curves-channel-picker"));
    ASSERT_NE(channel, nullptr);
    channel->activated(1); // red
    test::settlePublishedChanges();
    EXPECT_EQ(controls().curvesChannel.get(), ImageEditorLevelsChannel::red);
    // The three anchors are shadows, midtones and highlights, and the same rows serve whichever
    // channel is chosen.
    const QList<ImageEditorAdjustmentSliderRow*> anchors = editor->findChildren<ImageEditorAdjustmentSliderRow*>();
    ASSERT_EQ(anchors.size(), 3);
    anchors[0]->slider()->setValue(10); // -1 + 10 × 0.05
    EXPECT_DOUBLE_EQ(controls().curvesRedShadows.get(), -0.5);
    // The curve for the channel that was chosen at the start has its own shadows value, which must
    // stay at 0.
    EXPECT_DOUBLE_EQ(controls().curvesShadows.get(), 0);
    // Half a percent lies between two ticks and shows rounded up as 1%.
    controls().curvesRedMidtones = 0.005;
    test::settlePublishedChanges();
    EXPECT_EQ(anchors[1]->valueText(), QStringLiteral("1%"));
    EXPECT_TRUE(model().undoStack.empty());
}

TEST_F(AdjustmentEditors, FillEditorsShowPendingFillControlsInTheirFormats)
{
    ImageEditorFillControlsState& fill = model().fillControls;
    // Set before the editor is built, so its rows must pick up the current controls on creation,
    // without a later change to prompt them.
    fill.patternFillOpacity = 0.05;
    fill.patternFillScale = 6.4;
    std::unique_ptr<QWidget> pattern = show(buildPatternFillEditor(model()));
    const QList<ImageEditorAdjustmentSliderRow*> rows = pattern->findChildren<ImageEditorAdjustmentSliderRow*>();
    ASSERT_EQ(rows.size(), 7);
    EXPECT_EQ(rows[0]->valueText(), QStringLiteral("10%")); // red 0.1
    // The fraction 0.05 is turned into the whole number 5 before it goes into the localized text.
    EXPECT_EQ(rows[3]->valueText(), L10n::format(QStringLiteral("imageEditor.patternFill.opacityValue"), qint64(5)));
    // The scale is rounded for display without being multiplied, so 6.4 shows as 6.
    EXPECT_EQ(rows[4]->valueText(), L10n::format(QStringLiteral("imageEditor.patternFill.scaleValue"), qint64(6)));
    EXPECT_DOUBLE_EQ(fill.patternFillScale.get(), 6.4); // shown, not written back
    auto* offsetX =
        pattern->findChild<ImageEditorAdjustmentSliderRow*>(QStringLiteral("image-editor-pattern-fill-offset-x"));
    ASSERT_NE(offsetX, nullptr);
    // The offset range starts at -128 with a step of 1, so tick 128 is zero and tick 130 is 2.
    offsetX->slider()->setValue(130); // -128 + 130
    EXPECT_DOUBLE_EQ(fill.patternFillOffsetX.get(), 2);

    std::unique_ptr<QWidget> solid = show(buildSolidColorFillEditor(model()));
    EXPECT_EQ(solid->findChildren<ImageEditorAdjustmentSliderRow*>().size(), 3);
    std::unique_ptr<QWidget> gradient = show(buildGradientFillEditor(model()));
    ASSERT_NE(gradient->findChild<QCheckBox*>(QStringLiteral("image-editor-gradient-fill-dither")), nullptr);
    // Neither building the three editors nor moving a slider may leave an undo step behind.
    EXPECT_TRUE(model().undoStack.empty());
}

} // namespace
} // namespace nilt
