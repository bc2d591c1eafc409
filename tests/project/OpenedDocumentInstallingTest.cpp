/*
 * Opens documents of several kinds into a view model that already holds one, and checks what of
 * the earlier session is dropped, what is kept and what counts as unsaved afterwards. Each test
 * builds a fixture, hands a document to one of the install functions and reads the view model
 * back. Most documents are made in memory; the last test writes real PSD bytes and parses them.
 * The install comes before the questions about unsaved changes, since the state it leaves is the
 * one they are judged against.
 */
#include "ProjectFilesTestSupport.h"

#include "formats/psd/ImageEditorPSDWriter.h"
#include "formats/psd/PSDDocumentBuilder.h"
#include "layers/ImageEditorLayerHierarchyCommands.h"
#include "platform/L10n.h"
#include "project/ImageEditorOpenedDocumentInstalling.h"
#include "project/ImageEditorProjectUnsavedChanges.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

// The source name matters to callers: the status text and the report's file name are expected to
// repeat it.
ImageEditorDocument openedDocument(const QString& sourceName)
{
    ImageEditorDocument document = ImageEditorDocument::make(sourceName, test::solidImage(5, 3, Qt::blue));
    return document;
}

// The size matches the 5 by 3 canvas of openedDocument. The issue arrives in the returned report,
// so the result has to be assigned back.
ImageEditorPSDCompatibilityReport reportWithIssues(bool issues)
{
    ImageEditorPSDCompatibilityReport report;
    report.width = 5;
    report.height = 3;
    if (issues)
        report = report.addingFlattenedFallbackIssue();
    return report;
}

TEST(OpenedDocumentInstalling, EachKindNotesItsEntryAndStatusAndOpensUnchanged)
{
    struct Case {
        const char* name;
        // Takes the document by value, so a case can move it onward while the test keeps its own
        // copy to compare with.
        std::function<void(ImageEditorViewModel&, ImageEditorDocument)> install;
        QString historyKey;
        QString statusKey;
    };
    const std::vector<Case> cases{
        {"psd",
         [](ImageEditorViewModel& vm, ImageEditorDocument d) {
             installOpenedPSDDocument(vm, std::move(d), false, reportWithIssues(false));
         },
         QStringLiteral("imageEditor.history.psdOpen"), QStringLiteral("imageEditor.status.psdOpened")},
        {"flattened psd",
         [](ImageEditorViewModel& vm, ImageEditorDocument d) {
             // With no report at all, the flattened flag alone has to select the flattened title
             // and status.
             installOpenedPSDDocument(vm, std::move(d), true, std::nullopt);
         },
         QStringLiteral("imageEditor.history.psdOpenFlattened"),
         QStringLiteral("imageEditor.status.psdOpenedFlattened")},
        {"image", [](ImageEditorViewModel& vm, ImageEditorDocument d) { installOpenedImageDocument(vm, std::move(d)); },
         QStringLiteral("imageEditor.history.imageOpen"), QStringLiteral("imageEditor.status.imageOpened")},
        {"svg",
         [](ImageEditorViewModel& vm, ImageEditorDocument d) { installOpenedEditableSVGDocument(vm, std::move(d)); },
         QStringLiteral("imageEditor.history.editableSVGOpen"), QStringLiteral("imageEditor.status.editableSVGOpened")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ProjectFixture fixture;
        // Leaves an undo step and a history entry behind, so the checks for empty stacks and
        // matching snapshots have something to catch.
        fixture.renameSelectedLayer(QStringLiteral("edited"));
        // The URL, tool and mask mode are set away from the values expected later; otherwise those
        // checks could pass with an install that resets nothing.
        fixture.viewModel.documentLevel.setCurrentProjectURL(fixture.fileURL(QStringLiteral("old.niltproject")));
        fixture.viewModel.tool.selectedTool = ImageEditorTool::brush;
        fixture.viewModel.readouts.isEditingLayerMask = true;
        const ImageEditorDocument opened = openedDocument(QStringLiteral("file.ext"));

        c.install(fixture.viewModel, opened);
        const ImageEditorDocument& document = fixture.doc();
        // The install adds exactly one entry to those the document came with. The assertion also
        // stops the test before back() could read an empty history.
        ASSERT_EQ(document.history.size(), opened.history.size() + 1);
        EXPECT_EQ(document.history.back().title, L10n::string(c.historyKey));
        EXPECT_EQ(fixture.status(), L10n::format(c.statusKey, QStringLiteral("file.ext")));
        EXPECT_FALSE(fixture.viewModel.documentLevel.currentProjectURL.get());
        EXPECT_TRUE(fixture.viewModel.undoStack.empty());
        EXPECT_TRUE(fixture.viewModel.redoStack.empty());
        // The equal count catches snapshots left over from the replaced document, which the lookup
        // of each id below would not notice.
        EXPECT_EQ(fixture.viewModel.historySnapshots.size(), document.history.size());
        for (const ImageEditorHistoryEntry& entry : document.history)
            EXPECT_TRUE(fixture.viewModel.historySnapshots.contains(entry.id));
        EXPECT_EQ(fixture.viewModel.tool.selectedTool.get(), ImageEditorTool::move);
        EXPECT_FALSE(fixture.viewModel.readouts.isEditingLayerMask.get());
        // The entry the install itself adds must not count as a change by the user.
        EXPECT_FALSE(hasUnsavedChanges(fixture.viewModel));
    }
}

// The three installs share one fixture and their order matters: the second raises the report, so
// the third has something to clear.
TEST(OpenedDocumentInstalling, TheReportOpensByItselfOnlyWithIssuesAndLaterKindsClearIt)
{
    test::ProjectFixture fixture;
    installOpenedPSDDocument(fixture.viewModel, openedDocument(QStringLiteral("clean.psd")), false,
                             reportWithIssues(false));
    EXPECT_FALSE(fixture.viewModel.documentLevel.isPSDCompatibilityReportPresented.get());
    // A report without issues is still kept with its file name; it is just not presented.
    EXPECT_TRUE(fixture.viewModel.documentLevel.psdCompatibilityReport.get().has_value());
    EXPECT_EQ(fixture.viewModel.documentLevel.psdCompatibilityFileName.get(), QStringLiteral("clean.psd"));

    installOpenedPSDDocument(fixture.viewModel, openedDocument(QStringLiteral("odd.psd")), true,
                             reportWithIssues(true));
    EXPECT_TRUE(fixture.viewModel.documentLevel.isPSDCompatibilityReportPresented.get());

    installOpenedImageDocument(fixture.viewModel, openedDocument(QStringLiteral("pic.png")));
    EXPECT_FALSE(fixture.viewModel.documentLevel.psdCompatibilityReport.get().has_value());
    EXPECT_TRUE(fixture.viewModel.documentLevel.psdCompatibilityFileName.get().isEmpty());
    EXPECT_FALSE(fixture.viewModel.documentLevel.isPSDCompatibilityReportPresented.get());
}

TEST(OpenedDocumentInstalling, TheTitlesOfAnOpenedDocumentShareOneRetainedCopy)
{
    test::ProjectFixture fixture;
    ImageEditorDocument opened = openedDocument(QStringLiteral("titled.psd"));
    // Three titles more, so with the entry added by the install the history has at least four,
    // whatever the document started with.
    for (int i = 0; i < 3; ++i)
        opened.history.emplace_back(QStringLiteral("Step %1").arg(i));
    installOpenedPSDDocument(fixture.viewModel, std::move(opened), false, std::nullopt);

    const std::vector<ImageEditorHistoryEntry>& history = fixture.doc().history;
    ASSERT_GE(history.size(), 4u);
    // The first title's document is the reference the others are measured against.
    const ImageEditorDocument& first = fixture.viewModel.historySnapshots.at(history[0].id).withoutPixels();
    ASSERT_FALSE(first.layers.empty());
    // Stops before the last entry, the one the install adds. With four entries, i takes 1 and 2.
    // Writing i + 1 on the left avoids subtracting from an unsigned size.
    for (std::size_t i = 1; i + 1 < history.size(); ++i) {
        const ImageEditorDocument& other = fixture.viewModel.historySnapshots.at(history[i].id).withoutPixels();
        // Compares addresses, not values: separate but equal copies of the layer would pass a
        // comparison by value.
        EXPECT_EQ(&other.layers[0], &first.layers[0]) << "title " << i << " holds a layer record of its own";
    }
    // A title made after the open retains the document as it then is.
    EXPECT_EQ(fixture.viewModel.historySnapshots.at(history.back().id).document(), fixture.doc());
}

TEST(OpenedDocumentInstalling, KeepsTheThemeAndSamplerSettings)
{
    test::ProjectFixture fixture;
    fixture.viewModel.readouts.selectedColorSamplerReadoutMode = ImageEditorColorSamplerReadoutMode::hsb;
    // Copied by value, so the install cannot alter what the later comparison expects.
    const NiltComponentTheme theme = fixture.viewModel.workspace.niltComponentTheme.get();
    installOpenedEditableSVGDocument(fixture.viewModel, openedDocument(QStringLiteral("v.svg")));
    EXPECT_EQ(fixture.viewModel.readouts.selectedColorSamplerReadoutMode.get(),
              ImageEditorColorSamplerReadoutMode::hsb);
    EXPECT_EQ(fixture.viewModel.workspace.niltComponentTheme.get(), theme);
}

// A group made in an opened PSD and undone gives back the opened state, so
// the window does not ask to save it; the layers selected for the group stay
// selected after the undo, and the layer selection is part of what a project
// file holds, so a selection other than the opened one is a change of its own.
TEST(OpenedDocumentInstalling, AGroupUndoneIsUnchangedUnlessTheSelectionMadeForItDiffers)
{
    QImage background(16, 16, workingFormat);
    background.fill(Qt::white);
    ImageEditorDocument source = ImageEditorDocument::make(QStringLiteral("Layers"), PlatformImage(background));
    // Gives each layer its own name, place and hue (0, 60, 120 and 180), so no two are alike.
    for (int i = 0; i < 4; ++i) {
        ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Layer %1").arg(i), QSizeF(1, 1));
        QImage pixel(1, 1, workingFormat);
        pixel.fill(QColor::fromHsv(i * 60, 200, 220));
        layer.image = PlatformImage(pixel);
        layer.frame = QRectF(i, i, 1, 1);
        source.layers.push_back(std::move(layer));
    }
    // Written once and parsed anew for each pass. If the write fails, value() throws and the test
    // fails here.
    const QByteArray bytes = ImageEditorPSDCodec::write(source).value();
    for (const bool selectsTwo : {false, true}) {
        SCOPED_TRACE(selectsTwo ? "two layers selected first" : "the opened selection");
        std::expected<ImageEditorDocument, ImageEditorPSDCodecError> opened =
            PSDDocumentBuilder::openDocument(bytes, QStringLiteral("file.psd"));
        // Guards the dereference of the parsed document when it is moved into the install.
        ASSERT_TRUE(opened);
        test::ProjectFixture fixture;
        ImageEditorViewModel& vm = fixture.viewModel;
        installOpenedPSDDocument(vm, std::move(*opened), false, reportWithIssues(false));
        // Selects after the install has set the baseline, and without recording an undo step, so
        // the one undo below takes back the group but not this selection.
        if (selectsTwo) {
            vm.document.modify([](ImageEditorDocument& d) {
                d.selectedLayerIDs = {d.layers[1].id, d.layers[2].id};
                d.selectedLayerID = d.layers[2].id;
            });
        }
        ASSERT_TRUE(groupSelectedLayers(vm));
        // Shows that the group is seen as a change; without this, the answer after the undo could
        // be right for a check that notices nothing.
        EXPECT_TRUE(hasUnsavedChanges(vm));
        vm.undo();
        // The expected answer is the case itself: false when the opened selection was kept, true
        // when two other layers were selected.
        EXPECT_EQ(hasUnsavedChanges(vm), selectsTwo);
    }
}

} // namespace
} // namespace nilt
