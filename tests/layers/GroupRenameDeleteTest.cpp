// New group, the selections along the group hierarchy, rename and delete.
#include "StackFixture.h"

#include "document/ImageEditorSelection.h"
#include "document/ImageEditorLayerComp.h"
#include "document/components/NiltComponentThemeTokenSnapshot.h"
#include "formats/project/ImageEditorProjectLayer.h"
#include "layers/ImageEditorLayerAvailability.h"
#include "layers/ImageEditorLayerCompOperations.h"
#include "layers/ImageEditorLayerGroupCommands.h"
#include "layers/ImageEditorLayerHierarchyCommands.h"
#include "layers/ImageEditorLayerRename.h"
#include "platform/TextRules.h"
#include "selection/channels/ImageEditorAlphaChannelOperations.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

using test::StackFixture;

// The fixture's stack is only a plan until install puts it into the document. Installing again
// starts over from that plan, so the second half of the test is not affected by the group made in
// the first.
TEST(NewGroup, CountsNestedGroupsAndOpensTheParentItJoins)
{
    StackFixture f;
    f.stack.add("m", "Outer");
    f.stack.group("Inner", "Outer");
    // Closed before the install, so that the check for an open Outer proves newGroup opened it.
    f.stack.group("Outer").isGroupExpanded = false;
    f.install({"Outer"});
    const size_t undoDepth = f.vm.undoStack.size();
    newGroup(f.vm);
    // Two groups exist, so this is the third; it is Outer's topmost member.
    EXPECT_EQ(f.names(), QStringList({"m", "Inner", "Group 3", "Outer"}));
    EXPECT_EQ(test::LayerStack::parentName(f.layers(), QStringLiteral("Group 3")), QStringLiteral("Outer"));
    EXPECT_TRUE(f.layer("Outer").isGroupExpanded);
    EXPECT_TRUE(f.layer("Group 3").isGroup());
    EXPECT_EQ(f.activeName(), QStringLiteral("Group 3"));
    // Opening the parent and adding the group together make a single undo step.
    EXPECT_EQ(f.vm.undoStack.size(), undoDepth + 1);
    EXPECT_EQ(f.lastHistoryTitle(), StackFixture::text("imageEditor.history.layerGroupNew"));

    // With no active layer: the top of the root level.
    f.install();
    newGroup(f.vm);
    // The reinstalled stack has two groups again, hence the same number 3, this time at the end of
    // the list and without a parent.
    EXPECT_EQ(f.names().back(), QStringLiteral("Group 3"));
    EXPECT_FALSE(f.layers().back().groupID.has_value());
}

TEST(GroupSelection, SelectGroupMembersTakesEveryDepthAndLeavesTheAnchor)
{
    StackFixture f;
    f.stack.add("deep", "Inner");
    f.stack.group("Inner", "G");
    f.stack.add("m", "G");
    f.stack.group("G");
    f.stack.group("Empty");
    // Hollow has no members and is the only member of OnlyGroup, so it tells "has a member" apart
    // from "has a pixel layer".
    f.stack.group("Hollow", "OnlyGroup");
    f.stack.group("OnlyGroup");
    f.install({"G"});
    // An id of no layer at all, so any code that moved the anchor to a real layer would be
    // noticed.
    const QUuid anchor = QUuid::createUuid();
    f.vm.documentLevel.layerSelectionAnchorID = anchor;
    const size_t undoDepth = f.vm.undoStack.size();

    ASSERT_TRUE(canSelectGroupMembers(f.vm));
    selectGroupMembers(f.vm);
    // Names come in stack order. The nested group counts along with its member, which makes the 3
    // in the status, while G itself leaves the selection.
    EXPECT_EQ(f.selectedNames(), QStringList({"deep", "Inner", "m"}));
    EXPECT_EQ(f.activeName(), QStringLiteral("m")); // the topmost member
    EXPECT_EQ(f.status(), L10n::format(QStringLiteral("imageEditor.status.layerGroupMembersSelected"), 3));
    EXPECT_EQ(f.vm.documentLevel.layerSelectionAnchorID, anchor);
    EXPECT_EQ(f.vm.undoStack.size(), undoDepth);

    // A group holding only an empty group selects that group.
    f.install({"OnlyGroup"});
    selectGroupMembers(f.vm);
    EXPECT_EQ(f.selectedNames(), QStringList({"Hollow"}));

    // Refused: an empty group, or two selected layers even with a group active.
    for (const QStringList& selection : {QStringList{"Empty"}, QStringList{"m", "G"}}) {
        // Installing again clears the earlier selection and resets the stack. The pair is written
        // as m, G because it is compared with selectedNames, which follows the stack.
        f.install(selection);
        EXPECT_FALSE(canSelectGroupMembers(f.vm));
        selectGroupMembers(f.vm);
        EXPECT_EQ(f.selectedNames(), selection);
        EXPECT_EQ(f.status(), StackFixture::text("imageEditor.status.layerGroupEmpty"));
    }
}

TEST(GroupSelection, SelectParentGroupTakesTheImmediateParentNamedAsAnArgument)
{
    StackFixture f;
    f.stack.add("deep", "Inner");
    // A name that looks like a format is shown as written.
    f.stack.group("Inner", "G").name = QStringLiteral("50%d %@ off");
    f.stack.group("G");
    f.stack.add("root");
    f.install({"root", "deep"});
    EXPECT_FALSE(canSelectParentGroup(f.vm)) << "two selected layers have no one parent to take";
    f.install({"deep"});
    ASSERT_TRUE(canSelectParentGroup(f.vm));
    selectParentGroup(f.vm);
    // From deep the selection goes up one level to the renamed Inner, not on to G.
    EXPECT_EQ(f.selectedNames(), QStringList({"50%d %@ off"}));
    EXPECT_EQ(f.activeName(), QStringLiteral("50%d %@ off"));
    // The expected text is filled in by argument; running the name through a formatter could read
    // its %d and %@ as placeholders.
    EXPECT_EQ(f.status(), L10n::fill(L10n::string(QStringLiteral("imageEditor.status.layerParentGroupSelected")),
                                     {QStringLiteral("50%d %@ off")}));
    EXPECT_TRUE(f.status().contains(QStringLiteral("50%d %@ off")));

    f.install({"root"});
    EXPECT_FALSE(canSelectParentGroup(f.vm));
    // Called although the query refuses: the command has to check for itself, keep the selection
    // and explain why in the status.
    selectParentGroup(f.vm);
    EXPECT_EQ(f.activeName(), QStringLiteral("root"));
    EXPECT_EQ(f.status(), StackFixture::text("imageEditor.status.layerNotInGroup"));
}

TEST(Rename, TrimsRefusesEmptyAndIgnoresTheSameName)
{
    StackFixture f;
    f.stack.add("A").isLocked = true; // rename asks no lock
    f.install({"A"});
    // Kept from before the rename, since the layer can no longer be found under "A" afterwards.
    const QUuid id = f.stack.id("A");
    const size_t undoDepth = f.vm.undoStack.size();

    EXPECT_TRUE(renameLayer(f.vm, id, QStringLiteral("  Sky\n")));
    EXPECT_EQ(f.layers()[0].name, QStringLiteral("Sky"));
    EXPECT_EQ(f.status(), StackFixture::text("imageEditor.status.layerRenamed"));
    EXPECT_EQ(f.vm.undoStack.size(), undoDepth + 1);

    // A marker text: if it is still there after the next call, that call wrote no status.
    f.vm.workspace.statusText = QStringLiteral("before");
    // Trimmed, this is the current name, so nothing happens and nothing is reported. A name of
    // whitespace only is refused too, but with a message.
    EXPECT_FALSE(renameLayer(f.vm, id, QStringLiteral("Sky ")));
    EXPECT_EQ(f.status(), QStringLiteral("before"));
    EXPECT_FALSE(renameLayer(f.vm, id, QStringLiteral(" \t\n")));
    EXPECT_EQ(f.status(), StackFixture::text("imageEditor.status.layerNameInvalid"));
    EXPECT_FALSE(renameLayer(f.vm, QUuid::createUuid(), QStringLiteral("Other")));
    EXPECT_EQ(f.layers()[0].name, QStringLiteral("Sky"));
    // Of the four calls only the first changed something, so there is still just one more undo
    // step.
    EXPECT_EQ(f.vm.undoStack.size(), undoDepth + 1);
}

TEST(Rename, NamesFromEveryRoadStopAtTheLengthLimit)
{
    // A name of megabytes would freeze every list that lays it out.
    const QString huge(10'000'000, QChar(u'n'));
    // One QChar per character here, so cutting by characters and cutting by code units give the
    // same text; the flag test at the end separates the two.
    const QString limited(TextRules::maximumNameLength, QChar(u'n'));
    StackFixture f;
    f.stack.add("A");
    f.install({"A"});

    ASSERT_TRUE(renameLayer(f.vm, f.stack.id("A"), huge));
    EXPECT_EQ(f.layers()[0].name, limited) << "typed, pasted or from a client";
    newLayerComp(f.vm, huge, ImageEditorLayerCompCaptureOptions::all());
    ASSERT_FALSE(f.vm.document.get().layerComps.empty());
    EXPECT_EQ(f.vm.document.get().layerComps.back().name, limited);
    // The extra x lies beyond the limit, so the cut name equals the one the comp already has.
    renameLayerComp(f.vm, f.vm.document.get().layerComps.back().id, huge + u'x');
    EXPECT_EQ(f.vm.document.get().layerComps.back().name, limited);

    // Opened and imported layers: the stored records and the factories
    // every import builds its layers with.
    ImageEditorProjectLayer stored;
    stored.name = huge;
    // Written to JSON and read back, so the limit has to hold after the whole round trip,
    // whichever side applies it.
    EXPECT_EQ(fromJson<ImageEditorProjectLayer>(toJson(stored)).value().name, limited);
    ImageEditorLayerComp comp = f.vm.document.get().layerComps.back();
    comp.name = huge;
    EXPECT_EQ(fromJson<ImageEditorLayerComp>(toJson(comp)).value().name, limited);
    NiltComponentThemeTokenSnapshot tokens;
    tokens.theme = huge;
    EXPECT_EQ(fromJson<NiltComponentThemeTokenSnapshot>(toJson(tokens)).value().theme, limited) << "a token set";
    tokens.colors = {{huge, QStringLiteral("#000000FF")}};
    // The key runs past the limit by one more letter than the colour's, and both come back as the
    // same limited text.
    tokens.metrics = {{huge + u'm', 1}};
    const NiltComponentThemeTokenSnapshot keys = fromJson<NiltComponentThemeTokenSnapshot>(toJson(tokens)).value();
    // The size is asserted first because begin() of an empty map must not be dereferenced.
    ASSERT_EQ(keys.colors.size(), 1u);
    EXPECT_EQ(keys.colors.begin()->first, limited) << "a token key";
    ASSERT_EQ(keys.metrics.size(), 1u);
    EXPECT_EQ(keys.metrics.begin()->first, limited) << "a token key";

    // Alpha channels: renamed (typed or by a client) and stored in a
    // project (a PSD's names are Pascal strings, 255 bytes at most); a
    // copy's number stays whole within the limit.
    ImageEditorAlphaChannel alpha;
    alpha.id = QUuid::createUuid();
    alpha.name = huge;
    EXPECT_EQ(fromJson<ImageEditorAlphaChannel>(toJson(alpha)).value().name, limited);
    // Puts the overlong name into the document directly, so the rename that follows starts from a
    // name no limit has touched.
    f.vm.document.modify([&](ImageEditorDocument& d) { d.alphaChannels = {alpha}; });
    ImageEditorAlphaChannelOperations::renameAlphaChannel(f.vm, alpha.id, huge + u'x');
    EXPECT_EQ(f.vm.document.get().alphaChannels.front().name, limited);
    const QString copy = ImageEditorAlphaChannelOperations::uniqueAlphaChannelName(f.vm, huge);
    // The limited name is already taken by the channel above, so a number is added. " 2" takes two
    // characters, the base gives up two, and the total stays exactly at the limit; cutting after
    // adding the number would lose it.
    EXPECT_EQ(copy, QString(TextRules::maximumNameLength - 2, QChar(u'n')) + QStringLiteral(" 2"));
    EXPECT_EQ(ImageEditorLayer::make(huge, QSizeF(1, 1)).name, limited);
    EXPECT_EQ(ImageEditorLayer::group(huge, QSizeF(1, 1)).name, limited);

    // A cut keeps whole characters: a flag is two scalars, four code units.
    const QString flag = QString::fromUtf16(u"\U0001F1E9\U0001F1EA");
    // The limit counts characters as a reader sees them. Each flag is four code units, so the
    // result is four times maximumNameLength in QString size; cutting by units could split a flag
    // in half.
    EXPECT_EQ(TextRules::limitedName(flag.repeated(300)), flag.repeated(TextRules::maximumNameLength));
}

// NUL, CR, LF and their kin break rows, menus and peers' files: every road
// a name comes by keeps it on one printable line, a run of them one space.
TEST(Rename, NamesFromEveryRoadKeepPrintableTextOnly)
{
    // Each kind of break occurs once: a lone NUL, CR and LF together, a tab, and a run of three
    // (U+007F, U+0085, U+2028). Each run turns into one space, which gives the four spaces in the
    // kept text.
    const QString broken = QStringLiteral("Sky") + QChar(0) + QStringLiteral("line\r\nnext\tcell") + QChar(0x7F)
                           + QChar(0x85) + QChar(0x2028) + QStringLiteral("end");
    const QString kept = QStringLiteral("Sky line next cell end");
    StackFixture f;
    f.stack.add("A");
    f.install({"A"});

    ASSERT_TRUE(renameLayer(f.vm, f.stack.id("A"), broken));
    EXPECT_EQ(f.layers()[0].name, kept) << "typed, pasted or from a client";
    // NUL and escape leave nothing once they are removed, so the name is refused like an empty
    // one.
    EXPECT_FALSE(renameLayer(f.vm, f.stack.id("A"), QString(QChar(0)) + QChar(0x1B))) << "nothing printable";
    newLayerComp(f.vm, broken, ImageEditorLayerCompCaptureOptions::all());
    ASSERT_FALSE(f.vm.document.get().layerComps.empty());
    EXPECT_EQ(f.vm.document.get().layerComps.back().name, kept);

    ImageEditorProjectLayer stored;
    stored.name = broken;
    EXPECT_EQ(fromJson<ImageEditorProjectLayer>(toJson(stored)).value().name, kept) << "a project or the clipboard";
    ImageEditorAlphaChannel alpha;
    alpha.id = QUuid::createUuid();
    alpha.name = broken;
    EXPECT_EQ(fromJson<ImageEditorAlphaChannel>(toJson(alpha)).value().name, kept);
    EXPECT_EQ(ImageEditorLayer::make(broken, QSizeF(1, 1)).name, kept) << "the factories every import uses";
    EXPECT_EQ(ImageEditorLayer::group(broken, QSizeF(1, 1)).name, kept);

    // Joiners and marks are text: an emoji sequence stays whole.
    const QString family = QString::fromUtf16(u"\U0001F469\u200D\U0001F467 \u0301e");
    // U+200D joins the two figures into one emoji and U+0301 is a combining accent. Neither shows
    // on its own, but a filter that dropped them would change the text.
    EXPECT_EQ(TextRules::limitedName(family), family);
}

// A lock protects a layer only when it is selected itself: the locked member goes down with its
// group G, while the locked layer outside stays although it was selected too.
TEST(Delete, AGroupTakesItsLockedMembersAndLockedLayersOutsideSurvive)
{
    StackFixture f;
    f.stack.add("locked member", "G").isLocked = true;
    f.stack.group("G");
    f.stack.add("locked").isLocked = true;
    f.stack.add("keep");
    f.install({"G", "locked"});
    // Switched on beforehand to show that the deletion ends mask editing, whose layer may be gone.
    f.vm.readouts.isEditingLayerMask = true;
    ASSERT_TRUE(deleteSelectedLayers(f.vm));
    EXPECT_EQ(f.names(), QStringList({"locked", "keep"}));
    EXPECT_FALSE(f.vm.readouts.isEditingLayerMask.get());
    // The anchor for range selection moves to the layer that is active after the deletion, so it
    // does not keep pointing at a deleted one.
    EXPECT_EQ(f.vm.documentLevel.layerSelectionAnchorID, f.vm.document.get().selectedLayerID);

    // Only locked layers selected: nothing to delete, nothing recorded.
    f.install({"locked"});
    // Measured after the new install, so the deletion above does not enter into the comparison.
    const size_t undoDepth = f.vm.undoStack.size();
    EXPECT_FALSE(canDeleteSelectedLayers(f.vm));
    EXPECT_FALSE(deleteSelectedLayers(f.vm));
    EXPECT_EQ(f.vm.undoStack.size(), undoDepth);
}

TEST(Delete, APixelSelectionKeepsTheDeleteKeyOffTheLayersButNotTheCommand)
{
    StackFixture f;
    f.stack.add("A");
    f.stack.add("B");
    f.install({"B"});
    ImageEditorDocument document = f.vm.document.get();
    // With pixels selected, deleteSelectedLayers has to leave the layers alone, and its false
    // result tells the caller that no layer was removed.
    document.selection = ImageEditorSelection::fromRect(QRectF(0, 0, 2, 2));
    f.vm.document = std::move(document);
    EXPECT_FALSE(deleteSelectedLayers(f.vm));
    EXPECT_EQ(f.names(), QStringList({"A", "B"}));
    // The explicit command disregards the pixel selection and removes B in the same document that
    // just refused.
    deleteLayersCommand(f.vm);
    EXPECT_EQ(f.names(), QStringList({"A"}));
    EXPECT_EQ(f.lastHistoryTitle(), StackFixture::text("imageEditor.history.layerDelete"));
}

TEST(Duplicate, TheContextTestLooksAtTheSelectionOnlyFromInsideIt)
{
    StackFixture f;
    f.stack.add("locked").isLocked = true;
    f.stack.add("A");
    f.install();
    EXPECT_FALSE(canDuplicateSelectedLayers(f.vm));
    // With nothing selected, A lies outside the selection and is judged by itself. An unknown id
    // finds no layer and is refused.
    EXPECT_TRUE(canDuplicateContextLayers(f.vm, f.stack.id("A")));
    EXPECT_FALSE(canDuplicateContextLayers(f.vm, QUuid::createUuid()));
    f.install({"locked", "A"});
    // The clicked row is locked, but it belongs to the selection, so the selection as a whole is
    // asked, and that also holds the unlocked A.
    EXPECT_TRUE(canDuplicateContextLayers(f.vm, f.stack.id("locked")));
}

} // namespace
} // namespace nilt
