// The node plan panel of the Figma link import sheet in an editor window:
// the token lives in memory and the plan comes from a recorded answer,
// never the network or the user's keyring.
#include "figma/FigmaSheetFixture.h"
#include "support/EventLoopSupport.h"
#include "support/ViewModelTestSupport.h"

#include "figma/NiltFigmaAuthorizedMetadataController.h"
#include "figma/NiltFigmaNodeImportController.h"
#include "platform/L10n.h"
#include "ui/figma/NiltFigmaLinkImportSheet.h"
#include "ui/workspace/ImageEditorView.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace nilt {
namespace {

using test::settle;

// Fidelity and source type follow from kind and issues, so a caller cannot build a contradictory
// item. No kind gives a STICKY marked unsupported, whatever the issues; a kind with no issues is
// exact; a kind with issues is partial. In the first test 1:1 comes out exact, 1:3 partial and 1:2
// unsupported.
NiltFigmaNodeImportItem item(const QString& id, int depth, std::optional<NiltFigmaNodeTargetKind> kind,
                             std::vector<NiltFigmaNodeMappingIssue> issues = {})
{
    NiltFigmaNodeImportItem planned;
    planned.sourceID = id;
    planned.sourceName = u"Layer "_qs + id;
    planned.sourceType = kind ? u"FRAME"_qs : u"STICKY"_qs;
    planned.depth = depth;
    planned.targetKind = kind;
    planned.issues = std::move(issues);
    // This reads planned.issues, not the parameter, which has been moved from by now. The move
    // above therefore has to stay ahead of this line.
    planned.fidelity = !kind                    ? NiltFigmaNodeMappingFidelity::unsupported
                       : planned.issues.empty() ? NiltFigmaNodeMappingFidelity::exact
                                                : NiltFigmaNodeMappingFidelity::partial;
    return planned;
}

class FigmaNodePlanPanel : public test::FigmaNodeSheetFixture {};

TEST_F(FigmaNodePlanPanel, ReadsThePlanOfTheLinkedNodeAndListsItsLayers)
{
    // The token has to be in the store before the sheet opens with a usable read button; the next
    // test opens without one and finds the button disabled.
    store->token = *NiltFigmaPersonalAccessToken::validating(u"figd_secret-123"_qs);
    NiltFigmaNodeImportPlan plan;
    plan.items.push_back(item(u"1:1"_qs, 0, NiltFigmaNodeTargetKind::group));
    // Depth 12 lies well past the indent limit, so the geometry check further down sees the capped
    // position and not one that grows with depth.
    plan.items.push_back(item(u"1:2"_qs, 12, std::nullopt, {NiltFigmaNodeMappingIssue::unsupportedNodeType}));
    plan.items.push_back(
        item(u"1:3"_qs, 1, NiltFigmaNodeTargetKind::text,
             {NiltFigmaNodeMappingIssue::autoLayoutFlattened, NiltFigmaNodeMappingIssue::blendModeFlattened}));
    // Ids 4 to 51 add 48 exact rectangles to the three items above, which makes 51: one more than
    // the fifty rows the panel lists.
    for (int i = 4; i <= 51; ++i)
        plan.items.push_back(item(u"1:"_qs + QString::number(i), 1, NiltFigmaNodeTargetKind::rectangle));
    plans->answer = plan;

    // The link spells the node as 1-2, while the reader must be asked for 1:2, so the check after
    // the click also covers that conversion.
    ASSERT_TRUE(open("https://www.figma.com/design/abcDEF123/Poster-Kit?node-id=1-2"));
    ASSERT_TRUE(shown(u"nilt-figma-node-panel"_qs));
    EXPECT_FALSE(shown(u"nilt-figma-node-requirement"_qs));
    // Opening the sheet reads nothing by itself: the plan appears only after the button is
    // pressed.
    EXPECT_FALSE(shown(u"nilt-figma-node-import-plan"_qs));
    auto* read = find<QPushButton>(u"nilt-figma-read-node-plan"_qs);
    ASSERT_TRUE(read->isEnabled());
    QTest::mouseClick(read, Qt::LeftButton);
    settle();

    EXPECT_EQ(plans->askedNodes, std::vector<QString>{u"1:2"_qs});
    ASSERT_TRUE(shown(u"nilt-figma-node-import-plan"_qs));
    // Of the 51 items, 49 are exact (the group and the 48 rectangles), one is partial and one is
    // unsupported. The summary counts the whole plan, not just the fifty listed rows.
    EXPECT_EQ(find<QLabel>(u"nilt-figma-node-summary"_qs)->text(),
              L10n::format(u"nilt.figma.node.summary"_qs, 51, 49, 1, 1));
    // Fifty rows and one line for the rest.
    EXPECT_TRUE(shown(u"nilt-figma-node-item-1:50"_qs));
    // A plain findChild is used because the row must not exist at all; a hidden one would fail
    // here.
    EXPECT_FALSE(dialog()->findChild<QWidget*>(u"nilt-figma-node-item-1:51"_qs));
    EXPECT_EQ(find<QLabel>(u"nilt-figma-node-more-items"_qs)->text(), L10n::format(u"nilt.figma.node.moreItems"_qs, 1));

    auto* unsupported = find<QWidget>(u"nilt-figma-node-item-1:2"_qs);
    // An item without a target kind shows a dash in place of a kind name.
    EXPECT_EQ(unsupported->findChild<QLabel*>(u"nilt-figma-node-item-target"_qs)->text(), u"\u2014"_qs);
    // Deep rows stop indenting at eight levels; the issues start under the name.
    EXPECT_EQ(unsupported->findChild<QLabel*>(u"nilt-figma-node-item-issues"_qs)->geometry().left(), 100);
    // A label's geometry is relative to its parent, so the 10 is an offset inside the row. The
    // fidelity label sits there although this item has depth 1.
    EXPECT_EQ(find<QWidget>(u"nilt-figma-node-item-1:4"_qs)
                  ->findChild<QLabel*>(u"nilt-figma-node-item-fidelity"_qs)
                  ->geometry()
                  .left(),
              10);
    auto* text = find<QWidget>(u"nilt-figma-node-item-1:3"_qs);
    EXPECT_EQ(text->findChild<QLabel*>(u"nilt-figma-node-item-target"_qs)->text(),
              L10n::string(u"nilt.figma.node.target.text"_qs));
    // All issues of an item share one label, joined by a middle dot in the order in which the plan
    // lists them.
    EXPECT_EQ(text->findChild<QLabel*>(u"nilt-figma-node-item-issues"_qs)->text(),
              L10n::string(u"nilt.figma.node.issue.autoLayoutFlattened"_qs) + u" \u00b7 "_qs
                  + L10n::string(u"nilt.figma.node.issue.blendModeFlattened"_qs));
    // A row without issues gets no issues label, not an empty one.
    EXPECT_FALSE(find<QWidget>(u"nilt-figma-node-item-1:1"_qs)->findChild<QLabel*>(u"nilt-figma-node-item-issues"_qs));

    // Editing the link withdraws the plan.
    auto* link = find<QLineEdit>(u"nilt-figma-link-input"_qs);
    // Selecting everything first makes the typed link replace the old one. The new link names the
    // same file but no node.
    link->selectAll();
    QTest::keyClicks(link, u"https://www.figma.com/design/abcDEF123/Poster-Kit"_qs);
    settle();
    EXPECT_FALSE(shown(u"nilt-figma-node-import-plan"_qs));
    EXPECT_TRUE(shown(u"nilt-figma-node-requirement"_qs));
    // The token is still stored, so the missing node is now the only thing the panel asks for.
    EXPECT_EQ(find<QLabel>(u"nilt-figma-node-requirement"_qs)->text(),
              L10n::string(u"nilt.figma.node.selectionRequired"_qs));
    // The pointer was taken before the link changed, so the button has to survive the edit and
    // only change its state.
    EXPECT_FALSE(read->isEnabled());
}

TEST_F(FigmaNodePlanPanel, ExplainsWhatIsMissingAndWhatFailed)
{
    // The store holds no token yet, so a link with a valid node still leaves the credential
    // missing.
    ASSERT_TRUE(open("https://www.figma.com/design/abcDEF123/Poster-Kit?node-id=1-2"));
    EXPECT_EQ(find<QLabel>(u"nilt-figma-node-requirement"_qs)->text(),
              L10n::string(u"nilt.figma.node.credentialRequired"_qs));
    EXPECT_FALSE(find<QPushButton>(u"nilt-figma-read-node-plan"_qs)->isEnabled());
    // The first sheet is closed so that the second one opens with the token already in the store.
    dialog()->reject();
    settle();

    store->token = *NiltFigmaPersonalAccessToken::validating(u"figd_secret-123"_qs);
    // The answer is the error side of the expected value; its nodeNotFound code selects the
    // message checked below.
    plans->answer = std::unexpected(NiltFigmaNodePlanFailure{false, NiltFigmaNodeImportError::nodeNotFound});
    ASSERT_TRUE(open("https://www.figma.com/design/abcDEF123/Poster-Kit?node-id=1-2"));
    QTest::mouseClick(find<QPushButton>(u"nilt-figma-read-node-plan"_qs), Qt::LeftButton);
    settle();
    ASSERT_TRUE(shown(u"nilt-figma-node-status"_qs));
    EXPECT_EQ(find<QLabel>(u"nilt-figma-node-status"_qs)->text(),
              L10n::string(u"nilt.figma.node.error.nodeNotFound"_qs));
    // A failed read leaves the button enabled, so the user can try again without touching the
    // link.
    EXPECT_TRUE(find<QPushButton>(u"nilt-figma-read-node-plan"_qs)->isEnabled());
}

// The node field takes an id or a link. Each accepted or refused entry must leave the plan in step
// with the node the link selects, so the cases run in order on one open sheet.
TEST_F(FigmaNodePlanPanel, PointsTheLinkAtAnotherNode)
{
    store->token = *NiltFigmaPersonalAccessToken::validating(u"figd_secret-123"_qs);
    NiltFigmaNodeImportPlan plan;
    plan.items.push_back(item(u"1:2"_qs, 0, NiltFigmaNodeTargetKind::group));
    plans->answer = plan;
    ASSERT_TRUE(open("https://www.figma.com/design/abcDEF123/Poster-Kit?node-id=1-2"));
    QTest::mouseClick(find<QPushButton>(u"nilt-figma-read-node-plan"_qs), Qt::LeftButton);
    settle();
    ASSERT_TRUE(shown(u"nilt-figma-node-import-plan"_qs));

    auto* field = find<QLineEdit>(u"nilt-figma-node-id-input"_qs);
    auto* use = find<QPushButton>(u"nilt-figma-use-node-id"_qs);
    // Spaces alone count as no input: the button stays disabled, and Return is ignored without
    // even an error message.
    QTest::keyClicks(field, u"   "_qs);
    EXPECT_FALSE(use->isEnabled());
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_FALSE(shown(u"nilt-figma-node-id-message"_qs));

    // The node already selected: the plan stays.
    field->clear();
    QTest::keyClicks(field, u"1:2"_qs);
    QTest::mouseClick(use, Qt::LeftButton);
    settle();
    EXPECT_EQ(find<QLabel>(u"nilt-figma-node-id-message"_qs)->text(),
              L10n::string(u"nilt.figma.node.nodeIDApplied"_qs));
    EXPECT_TRUE(shown(u"nilt-figma-node-import-plan"_qs));

    // A link to another file is refused and keeps its text.
    QTest::keyClicks(field, u"https://www.figma.com/design/otherKEY/X?node-id=3-4"_qs);
    // Return does the same as the button, so both ways of submitting are covered across these
    // cases.
    QTest::keyClick(field, Qt::Key_Return);
    settle();
    EXPECT_EQ(find<QLabel>(u"nilt-figma-node-id-message"_qs)->text(),
              L10n::string(u"nilt.figma.node.nodeIDInvalid"_qs));
    EXPECT_FALSE(field->text().isEmpty());
    EXPECT_TRUE(shown(u"nilt-figma-node-import-plan"_qs));

    // Another node of the file: the link follows and the old plan goes.
    field->clear();
    // The field was cleared first because the refused link was still in it; otherwise 5:6 would be
    // added to its end.
    QTest::keyClicks(field, u"5:6"_qs);
    QTest::keyClick(field, Qt::Key_Return);
    settle();
    EXPECT_TRUE(field->text().isEmpty());
    // The preview shows the new node at once, before any plan has been read for it.
    EXPECT_EQ(find<QLabel>(u"nilt-figma-preview-node-id"_qs)->text(), u"5:6"_qs);
    EXPECT_FALSE(shown(u"nilt-figma-node-import-plan"_qs));
    QTest::mouseClick(find<QPushButton>(u"nilt-figma-read-node-plan"_qs), Qt::LeftButton);
    settle();
    // Only the last entry is compared, since askedNodes also holds the read of 1:2 made at the
    // start.
    EXPECT_EQ(plans->askedNodes.back(), u"5:6"_qs);
}

} // namespace
} // namespace nilt
