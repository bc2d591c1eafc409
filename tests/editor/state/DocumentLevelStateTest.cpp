/*
 * Checks the state kept for a whole editor window: what a new one holds, how the project URL is
 * normalised before it is stored, and how the clone stamp offset is read and written through the
 * active slot. Each state object is built on an ObservableObject declared before it, so the owner
 * outlives it. Counting the owner's objectWillChange signals shows whether an operation made one
 * write or none.
 */
#include "editor/state/ImageEditorCloneStampAlignedCanvasOffset.h"
#include "editor/state/ImageEditorDocumentLevelState.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

TEST(DocumentLevelState, ANewWindowHasDefaultExportSettingsClosedSheetsAndNoProject)
{
    ObservableObject owner;
    ImageEditorDocumentLevelState s{&owner};
    EXPECT_EQ(s.exportSettings.get(), ImageEditorExportSettings{});
    EXPECT_EQ(s.previewBackdrop.get(), ImageEditorPreviewBackdrop::checkerboard);
    EXPECT_EQ(s.previewZoomMode.get(), ImageEditorPreviewZoomMode::fit);
    // Pointers to the published flags let one loop check the six sheets without copying them.
    for (const Published<bool>* sheet : {&s.isPreviewSheetPresented, &s.isExportSheetPresented,
                                         &s.isNewCanvasSheetPresented, &s.isBrushPresetManagerPresented,
                                         &s.isLayerStylePresetManagerPresented, &s.isPSDCompatibilityReportPresented})
        EXPECT_FALSE(sheet->get());
    EXPECT_FALSE(s.psdCompatibilityReport.get());
    EXPECT_TRUE(s.psdCompatibilityFileName.get().isEmpty());
    EXPECT_FALSE(s.currentProjectURL.get() || s.lastDocumentLayerCompState.get() || s.selectedHistorySnapshotID.get()
                 || s.selectedHistoryEntryID.get() || s.historyFillSource.get());
    EXPECT_TRUE(s.namedHistorySnapshots.get().empty());
    EXPECT_FALSE(s.copiedLayerStyle || s.copiedLayerStyleSourceID || s.healingBrushAlignedCanvasOffset
                 || s.layerSelectionAnchorID || s.selectionEdgeGeometrySource);
    EXPECT_FALSE(s.isBrushWorkspacePersistenceEnabled);
    EXPECT_EQ(s.selectionEdgeGeometryCanvasSize, QSizeF(0, 0));
    EXPECT_FALSE(s.projectSaveState.dataDigest || s.projectSaveState.metadata || s.projectSaveState.contentCheckpoint);
    // Calling the apply callback before one is given does nothing.
    s.onApply(PlatformImage{});
}

TEST(DocumentLevelState, TheProjectURLIsStoredStandardisedInOneWrite)
{
    struct Case {
        const char* given;
        const char* stored;
    };
    // Dot segments go, even percent-encoded ones, one above the root is dropped, and a doubled
    // slash collapses. An escaped space and a trailing slash stay, and the https address keeps its
    // dot segment.
    const Case cases[] = {
        {"file:///Users/me/Art/./poster.niltproject", "file:///Users/me/Art/poster.niltproject"},
        {"file:///Users/me/Art/draft/../poster.niltproject", "file:///Users/me/Art/poster.niltproject"},
        {"file:///Users//me/poster.niltproject", "file:///Users/me/poster.niltproject"},
        {"file:///../../poster.niltproject", "file:///poster.niltproject"},
        {"file:///Users/me/sub/%2E%2E/poster.niltproject", "file:///Users/me/poster.niltproject"},
        {"file:///Users/me/my%20art/poster.niltproject", "file:///Users/me/my%20art/poster.niltproject"},
        {"file:///Users/me/Art/", "file:///Users/me/Art/"},
        {"https://example.com/a/../b", "https://example.com/a/../b"},
    };
    for (const Case& c : cases) {
        ObservableObject owner;
        ImageEditorDocumentLevelState s{&owner};
        int announcements = 0;
        QObject::connect(&owner, &ObservableObject::objectWillChange, [&](int) { ++announcements; });
        s.setCurrentProjectURL(QUrl(QString::fromUtf8(c.given)));
        // Stops the test if nothing was stored, since the next check dereferences the optional.
        ASSERT_TRUE(s.currentProjectURL.get()) << c.given;
        // Full encoding keeps %20 as written; a decoded form would not match the expected text.
        EXPECT_EQ(s.currentProjectURL.get()->toString(QUrl::FullyEncoded).toStdString(), c.stored) << c.given;
        // Storing the raw URL first and the cleaned one afterwards would count 2.
        EXPECT_EQ(announcements, 1) << c.given;
        s.setCurrentProjectURL(std::nullopt);
        EXPECT_FALSE(s.currentProjectURL.get()) << c.given;
    }

    ObservableObject owner;
    ImageEditorDocumentLevelState a{&owner}, b{&owner};
    // /tmp/work/../art/./ resolves to /tmp/art/, so two spellings of one path must compare equal
    // once stored.
    a.setCurrentProjectURL(QUrl::fromLocalFile(QStringLiteral("/tmp/work/../art/./poster.niltproject")));
    b.setCurrentProjectURL(QUrl::fromLocalFile(QStringLiteral("/tmp/art/poster.niltproject")));
    EXPECT_EQ(a.currentProjectURL.get(), b.currentProjectURL.get());
}

TEST(DocumentLevelState, TheCloneStampAlignedOffsetIsTheActiveSlots)
{
    ObservableObject owner;
    ImageEditorColorState colors{&owner};
    int announcements = 0;
    QObject::connect(&owner, &ObservableObject::objectWillChange, [&](int) { ++announcements; });
    colors.activeCloneSourceSlotIndex = 2;
    const std::vector<ImageEditorCloneSourceSlotState> before = colors.cloneSourceSlots.get();
    // Choosing the slot is setup, so the count restarts here and covers the offset's write alone.
    announcements = 0;

    setCloneStampAlignedCanvasOffset(colors, QSizeF(12, -3));
    EXPECT_EQ(announcements, 1);
    EXPECT_EQ(cloneStampAlignedCanvasOffset(colors), QSizeF(12, -3));
    // Only slot 2 of the copy changes, so a setter that touched another slot or field would fail
    // the comparison.
    std::vector<ImageEditorCloneSourceSlotState> expected = before;
    expected[2].alignedCanvasOffset = QSizeF(12, -3);
    EXPECT_EQ(colors.cloneSourceSlots.get(), expected);

    colors.activeCloneSourceSlotIndex = 0;
    // Slot 0 has no offset of its own; the one written to slot 2 must not show through.
    EXPECT_FALSE(cloneStampAlignedCanvasOffset(colors));

    // An index outside the slots reads none and writes nothing.
    for (const qint64 outside : {qint64(-1), qint64(ImageEditorCloneSourceSlotState::slotCount)}) {
        // The two values lie just outside the valid indices: -1 below the first and slotCount one
        // past the last.
        colors.activeCloneSourceSlotIndex = outside;
        announcements = 0;
        setCloneStampAlignedCanvasOffset(colors, QSizeF(1, 1));
        EXPECT_EQ(announcements, 0);
        EXPECT_FALSE(cloneStampAlignedCanvasOffset(colors));
        EXPECT_EQ(colors.cloneSourceSlots.get(), expected);
    }
}

} // namespace
} // namespace nilt
