/*
 * Checks the PSD compatibility report at two levels: the texts derived from a report, which need
 * no window, and the sheet that shows it in a real editor window. The sheet tests put a report
 * straight into the view model's documentLevel, ask for it with showPSDCompatibilityReport, and
 * wait until the dialog turns up among the window's children. They then read its labels by object
 * name and close it by key or button. Changing an object name in the sheet therefore breaks these
 * tests.
 */
#include "support/EventLoopSupport.h"
#include "support/ViewModelTestSupport.h"

#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"
#include "project/ImageEditorPSDCompatibilityReportActions.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/psd/ImageEditorPSDCompatibilityReportView.h"

#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <gtest/gtest.h>

namespace nilt {
namespace {

using Kind = ImageEditorPSDCompatibilityIssueKind;
using View = ImageEditorPSDCompatibilityReportView;

ImageEditorPSDCompatibilityReport reportWithIssues()
{
    ImageEditorPSDCompatibilityReport report;
    report.width = 1200;
    report.height = 800;
    report.bitDepth = 8;
    report.colorMode = 3;
    report.layerCount = 7;
    report.groupCount = 2;
    report.maskCount = 1;
    // The compressions are listed out of code order, and the issue counts are 1 and 5, so that
    // both the sorting and the special case for a single issue show in the texts.
    report.compressions = {ImageEditorPSDCompression::zip, ImageEditorPSDCompression::raw};
    report.issues = {{Kind::textRasterized, 1}, {Kind::unknownLayerData, 5}};
    return report;
}

TEST(PSDCompatibilityReportModel, TitleKeysAndNoticeFollowTheReport)
{
    // Both a gap in the numbering, 5, and a negative value must fall back to the unknown title.
    const std::pair<qint64, const char*> modes[] = {
        {0, "bitmap"},       {1, "grayscale"}, {2, "indexed"}, {3, "rgb"},     {4, "cmyk"},
        {7, "multichannel"}, {8, "duotone"},   {9, "lab"},     {5, "unknown"}, {-1, "unknown"},
    };
    for (const auto& [mode, name] : modes) {
        ImageEditorPSDCompatibilityReport report;
        report.colorMode = mode;
        EXPECT_EQ(report.colorModeTitleKey(), QStringLiteral("imageEditor.psd.compatibility.colorMode.") + name);
    }
    ImageEditorPSDCompatibilityReport report;
    // A report left at its defaults has no notice; only the metadata source set next brings one.
    EXPECT_FALSE(report.flattenedMetadataNoticeKey());
    report.metadataSource = ImageEditorPSDCompatibilityMetadataSource::flattenedWorkingCopy;
    EXPECT_EQ(report.flattenedMetadataNoticeKey(),
              QStringLiteral("imageEditor.psd.compatibility.flattenedMetadataNotice"));
    EXPECT_EQ(titleKey(Kind::colorProfileIgnored),
              QStringLiteral("imageEditor.psd.compatibility.issue.colorProfileIgnored"));
    EXPECT_EQ(titleKey(ImageEditorPSDCompression::zipPrediction),
              QStringLiteral("imageEditor.psd.compatibility.compression.zipPrediction"));
}

TEST(PSDCompatibilityReportModel, SheetTextsShowCountsAboveOneAndCompressionsInCodeOrder)
{
    const ImageEditorPSDCompatibilityReport report = reportWithIssues();
    const QString textTitle = L10n::string(titleKey(Kind::textRasterized));
    EXPECT_EQ(View::issueMessage(report.issues[0]), textTitle) << "a count of 1 is the title alone";
    EXPECT_EQ(View::issueMessage(report.issues[1]),
              L10n::format(QStringLiteral("imageEditor.psd.compatibility.issueCount"),
                           L10n::string(titleKey(Kind::unknownLayerData)), qint64(5)));
    // The escapes are the multiplication sign and the middle dot. Colour mode 3 appears as RGB.
    EXPECT_EQ(View::documentSummary(report), QStringLiteral("1200 \u00d7 800 \u00b7 8-bit \u00b7 RGB"));
    EXPECT_EQ(View::compressionSummary(report), QStringLiteral("Raw, ZIP"));
    EXPECT_EQ(View::compressionSummary(ImageEditorPSDCompatibilityReport{}), QString());
    // A text equal to its own key counts as a missing translation, so a kind added to the
    // enumeration without a title fails here.
    for (const Kind kind : allCases<Kind>())
        EXPECT_NE(L10n::string(titleKey(kind)), titleKey(kind)) << "every kind has an English title";
}

// Gives each test a visible editor window of its own. Events are settled after showing and after
// deleting it, so that one test's pending work does not run into the next.
class PSDCompatibilityReportSheetTest : public ::testing::Test {
protected:
    PSDCompatibilityReportSheetTest()
    {
        window = new NiltEditorWindow(test::testDefaults());
        window->resize(1200, 800);
        window->show();
        test::settle();
    }
    ~PSDCompatibilityReportSheetTest() override
    {
        // If the window is already gone, the QPointer yields null and the delete does nothing.
        delete window.data();
        test::settle();
    }

    ImageEditorViewModel& viewModel() const { return window->viewModel(); }

    // A closed dialog may still exist as a child of the window, so finding it by name is not
    // enough: it must also be visible and hold the report view. Null means that no sheet is on
    // screen.
    QDialog* presentedSheet() const
    {
        auto* dialog = window->findChild<QDialog*>(QStringLiteral("image-editor-psd-compatibility-sheet"));
        return dialog && dialog->isVisible() && dialog->findChild<View*>() ? dialog : nullptr;
    }

    QPointer<NiltEditorWindow> window;
};

TEST_F(PSDCompatibilityReportSheetTest, TheFileMenuActionShowsTheHeldReportAgainAndReturnClosesIt)
{
    EXPECT_FALSE(canShowPSDCompatibilityReport(viewModel())) << "no report held";
    // Asking for the sheet with no report held must do nothing. Events are settled first, because
    // a sheet that opens a little later would otherwise be missed.
    showPSDCompatibilityReport(viewModel());
    test::settle();
    EXPECT_EQ(presentedSheet(), nullptr);

    ImageEditorPSDCompatibilityReport report = reportWithIssues();
    report.metadataSource = ImageEditorPSDCompatibilityMetadataSource::flattenedWorkingCopy;
    // The report and file name are set directly, so no PSD file has to be read.
    viewModel().documentLevel.psdCompatibilityReport = report;
    viewModel().documentLevel.psdCompatibilityFileName = QStringLiteral("poster.psd");
    ASSERT_TRUE(canShowPSDCompatibilityReport(viewModel()));
    showPSDCompatibilityReport(viewModel());
    // A guarded pointer, since the sheet may be deleted once it closes; the wait after the key
    // press accepts a deleted sheet as well as a hidden one.
    QPointer<QDialog> sheet;
    ASSERT_TRUE(test::waitUntil([&] { return (sheet = presentedSheet()) != nullptr; }));

    QStringList messages;
    for (const QLabel* label : sheet->findChildren<QLabel*>(QStringLiteral("image-editor-psd-compatibility-issue")))
        messages.append(label->text());
    // The lists are compared as wholes, so there must be one label for each issue, in the report's
    // order.
    EXPECT_EQ(messages, (QStringList{View::issueMessage(report.issues[0]), View::issueMessage(report.issues[1])}));
    // The notice is there because the metadata source was set to the flattened working copy; the
    // all-clear line must stay away while there are issues.
    EXPECT_NE(sheet->findChild<QLabel*>(QStringLiteral("image-editor-psd-compatibility-notice")), nullptr);
    EXPECT_EQ(sheet->findChild<QLabel*>(QStringLiteral("image-editor-psd-compatibility-all-clear")), nullptr);
    const QList<QLabel*> labels = sheet->findChildren<QLabel*>();
    EXPECT_TRUE(std::ranges::any_of(labels, [](const QLabel* label) { return label->text() == "poster.psd"; }));
    // Saves a picture of the sheet only when the environment variable names a file; otherwise
    // nothing is written.
    if (const QByteArray path = qgetenv("NILT_PSD_SHEET_SHOT"); !path.isEmpty())
        sheet->grab().save(QString::fromLocal8Bit(path));

    QTest::keyClick(sheet, Qt::Key_Return);
    ASSERT_TRUE(test::waitUntil([&] { return sheet.isNull() || !sheet->isVisible(); }));
    // Closing by key has to clear the flag in the view model too, not just hide the dialog. The
    // report itself stays, which is what allows the second showing below.
    EXPECT_FALSE(viewModel().documentLevel.isPSDCompatibilityReportPresented.get());
    EXPECT_TRUE(viewModel().documentLevel.psdCompatibilityReport.get().has_value()) << "closing keeps the report";

    showPSDCompatibilityReport(viewModel());
    EXPECT_TRUE(test::waitUntil([&] { return presentedSheet() != nullptr; })) << "shown again on demand";
}

TEST_F(PSDCompatibilityReportSheetTest, AReportWithoutIssuesShowsTheAllClearLineAndNoList)
{
    // Only the issues are removed. The metadata source was never set, so the notice must be
    // missing too.
    ImageEditorPSDCompatibilityReport report = reportWithIssues();
    report.issues.clear();
    viewModel().documentLevel.psdCompatibilityReport = report;
    showPSDCompatibilityReport(viewModel());
    // A plain pointer is enough here: it is not used after the click, as the final wait looks the
    // sheet up again.
    QDialog* sheet = nullptr;
    ASSERT_TRUE(test::waitUntil([&] { return (sheet = presentedSheet()) != nullptr; }));
    EXPECT_NE(sheet->findChild<QLabel*>(QStringLiteral("image-editor-psd-compatibility-all-clear")), nullptr);
    EXPECT_EQ(sheet->findChild<QScrollArea*>(QStringLiteral("image-editor-psd-compatibility-issues")), nullptr);
    EXPECT_EQ(sheet->findChild<QLabel*>(QStringLiteral("image-editor-psd-compatibility-notice")), nullptr);
    QTest::mouseClick(sheet->findChild<QPushButton*>(QStringLiteral("image-editor-psd-compatibility-done")),
                      Qt::LeftButton);
    EXPECT_TRUE(test::waitUntil([&] { return presentedSheet() == nullptr; }));
}

} // namespace
} // namespace nilt
