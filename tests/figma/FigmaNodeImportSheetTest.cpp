// Importing a read plan from the Figma link import sheet into the window's
// document, through the sheet's own buttons: the token lives in memory and
// the plan is a recorded answer, never the network or the user's keyring.
#include "figma/FigmaSheetFixture.h"
#include "support/EventLoopSupport.h"
#include "support/ViewModelTestSupport.h"

#include "import/ImageEditorFigmaNodeImport.h"
#include "figma/NiltFigmaAuthorizedMetadataController.h"
#include "figma/NiltFigmaNodeImportController.h"
#include "platform/L10n.h"
#include "ui/figma/NiltFigmaLinkImportSheet.h"
#include "ui/workspace/ImageEditorView.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace nilt {
namespace {

using test::settle;

// The kind alone decides type and fidelity: without one the item becomes an unsupported STICKY.
// Depth is 1 for any item with a parent, so this helper suits trees of at most two levels.
NiltFigmaNodeImportItem planned(const QString& id, std::optional<NiltFigmaNodeTargetKind> kind,
                                std::optional<QString> parent, NiltFigmaPlanRect frame)
{
    NiltFigmaNodeImportItem item;
    item.sourceID = id;
    item.sourceName = u"Layer "_qs + id;
    item.sourceType = kind ? u"FRAME"_qs : u"STICKY"_qs;
    item.parentSourceID = parent;
    item.depth = parent ? 1 : 0;
    item.targetKind = kind;
    item.frame = frame;
    item.fidelity = kind ? NiltFigmaNodeMappingFidelity::exact : NiltFigmaNodeMappingFidelity::unsupported;
    return item;
}

class FigmaNodeImportSheet : public test::FigmaNodeSheetFixture {};

TEST_F(FigmaNodeImportSheet, ImportsTheReadPlanIntoTheDocumentOnce)
{
    // The result is dereferenced unchecked, so this text has to stay one that validating accepts.
    store->token = *NiltFigmaPersonalAccessToken::validating(u"figd_secret-123"_qs);
    NiltFigmaNodeImportPlan plan;
    plan.rootSourceID = u"1:2"_qs;
    // The rectangle names the group's source ID as its parent, which is what ties the two
    // together. With the drop at (150, 120), the 200 × 100 root lands at 150 − 100 = 50 and 120 −
    // 50 = 70.
    plan.items = {planned(u"1:2"_qs, NiltFigmaNodeTargetKind::group, std::nullopt, {0, 0, 200, 100}),
                  planned(u"1:3"_qs, NiltFigmaNodeTargetKind::rectangle, u"1:2"_qs, {20, 20, 60, 40})};
    plan.items[1].solidFill = NiltFigmaPlanColor{0.2, 0.4, 0.9, 1};
    plans->answer = plan;
    // The fixture's document may already hold layers, so the import is measured as a difference
    // and not as an absolute count.
    const std::size_t layersBefore = viewModel->document.get().layers.size();

    // Opened for a drop at (150, 120) of the canvas.
    ASSERT_TRUE(open("https://www.figma.com/design/abcDEF123/Poster-Kit?node-id=1-2", QPointF(150, 120)));
    // Opening the sheet is not enough to get a plan: it takes this click, and settling before the
    // import button is looked up.
    QTest::mouseClick(find<QPushButton>(u"nilt-figma-read-node-plan"_qs), Qt::LeftButton);
    settle();
    auto* import = find<QPushButton>(u"nilt-figma-import-node-plan"_qs);
    ASSERT_TRUE(import);
    EXPECT_TRUE(import->isEnabled());
    // Neither note may show yet. The imported note belongs to a finished import and the busy note
    // to an edit in progress.
    EXPECT_FALSE(shown(u"nilt-figma-node-imported"_qs));
    EXPECT_FALSE(shown(u"nilt-figma-node-import-busy"_qs));

    QTest::mouseClick(import, Qt::LeftButton);
    settle();
    const ImageEditorDocument& document = viewModel->document.get();
    // Two plan items give two layers, one for the group and one for the rectangle.
    ASSERT_EQ(document.layers.size(), layersBefore + 2);
    // Children are placed below their group, so the group made from the root is the last, topmost
    // layer. The checks that follow rely on this when they use back().
    EXPECT_EQ(document.layers.back().name, u"Layer 1:2"_qs);
    EXPECT_EQ(document.selectedLayerID, document.layers.back().id);
    // The 200 × 100 design is centred on the drop point.
    EXPECT_EQ(document.layers.back().frame, QRectF(50, 70, 200, 100));
    // Both items were used, hence 2 imported and 0 left out.
    EXPECT_EQ(viewModel->workspace.statusText.get(), L10n::format(u"imageEditor.status.figmaNodeImported"_qs, 2, 0));
    // The sheet stays open, says so, and does not import twice.
    ASSERT_TRUE(dialog());
    EXPECT_TRUE(shown(u"nilt-figma-node-imported"_qs));
    // The plan is still there after the import, so it is the finished import that disables the
    // button.
    EXPECT_FALSE(find<QPushButton>(u"nilt-figma-import-node-plan"_qs)->isEnabled());

    // Reading the plan again allows another import.
    QTest::mouseClick(find<QPushButton>(u"nilt-figma-read-node-plan"_qs), Qt::LeftButton);
    settle();
    // The recorded answer has not changed. A new read by itself clears the imported state, even
    // when it brings back the same plan.
    EXPECT_TRUE(find<QPushButton>(u"nilt-figma-import-node-plan"_qs)->isEnabled());
    EXPECT_FALSE(shown(u"nilt-figma-node-imported"_qs));
}

// Two openings of the sheet, each with its own reason to keep the button disabled: first a plan
// with nothing to import, then an importable plan while an edit is running.
TEST_F(FigmaNodeImportSheet, OffersNoImportForNothingImportableOrDuringAnEdit)
{
    store->token = *NiltFigmaPersonalAccessToken::validating(u"figd_secret-123"_qs);
    NiltFigmaNodeImportPlan plan;
    plan.rootSourceID = u"1:2"_qs;
    // The only item has no target kind, so the read succeeds but yields nothing that could become
    // a layer.
    plan.items = {planned(u"1:2"_qs, std::nullopt, std::nullopt, {0, 0, 10, 10})};
    plans->answer = plan;
    ASSERT_TRUE(open("https://www.figma.com/design/abcDEF123/Poster-Kit?node-id=1-2"));
    QTest::mouseClick(find<QPushButton>(u"nilt-figma-read-node-plan"_qs), Qt::LeftButton);
    settle();
    EXPECT_FALSE(find<QPushButton>(u"nilt-figma-import-node-plan"_qs)->isEnabled());
    // The first sheet is closed and settled before the second open, so the later lookups cannot
    // find its widgets.
    dialog()->reject();
    settle();

    // Kind and fidelity change together because planned() derived both from the missing kind. The
    // source type stays STICKY.
    plan.items[0].targetKind = NiltFigmaNodeTargetKind::rectangle;
    plan.items[0].fidelity = NiltFigmaNodeMappingFidelity::exact;
    plans->answer = plan;
    // A guide being moved counts as a live edit. It is set before the sheet opens, so the sheet
    // meets the edit already in progress.
    viewModel->liveEdit.movingGuideID = QUuid::createUuid();
    ASSERT_TRUE(open("https://www.figma.com/design/abcDEF123/Poster-Kit?node-id=1-2"));
    QTest::mouseClick(find<QPushButton>(u"nilt-figma-read-node-plan"_qs), Qt::LeftButton);
    settle();
    EXPECT_FALSE(find<QPushButton>(u"nilt-figma-import-node-plan"_qs)->isEnabled());
    // A disabled button alone would not tell this case from the first one; the busy note does.
    // Asserting it first also stops the test before the label is dereferenced.
    ASSERT_TRUE(shown(u"nilt-figma-node-import-busy"_qs));
    EXPECT_EQ(find<QLabel>(u"nilt-figma-node-import-busy"_qs)->text(), figmaImportBusyText());
    // The edit is ended by hand, so the fixture is not torn down with a guide still marked as
    // moving.
    viewModel->liveEdit.movingGuideID.reset();
}

} // namespace
} // namespace nilt
