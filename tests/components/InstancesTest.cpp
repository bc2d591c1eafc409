// Masters and linked instances: make master, link, sync and detach.
#include "ComponentTestSupport.h"
#include "support/DocumentWrites.h"

#include "components/NiltComponentInstances.h"
#include "components/NiltComponentThemeBuiltInTokens.h"
#include "components/NiltComponentThemeSnapshots.h"
#include "components/NiltComponentTheming.h"
#include "platform/L10n.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

using test::ComponentDocument;
using Kind = NiltComponentKind;

// Writes the record straight into the document and leaves the children's colours alone, so a group
// can claim a theme that its shapes do not show yet. It does not touch the workspace's active
// master either.
void setRecord(ComponentDocument& d, const QUuid& group, NiltComponentInstance record)
{
    d.vm.document.modify([&](ImageEditorDocument& doc) {
        for (ImageEditorLayer& l : doc.layers.editAll())
            if (l.id == group)
                l.niltComponentInstance = record;
    });
}

TEST(ComponentInstances, MakeMasterGivesANamedGroupARecordAndBecomesActive)
{
    ComponentDocument d;
    // No record here, so the group can be known as a badge by its title alone.
    const auto badge = d.addComponent(Kind::badge, false);
    // Selecting the child is enough: the action finds the component group around it.
    d.select(badge.shape);
    ASSERT_TRUE(canMakeComponentMaster(d.vm));
    // Differs from the native theme that addComponent would record, so the expected record proves
    // that a group without one takes the workspace's theme.
    d.vm.workspace.niltComponentTheme = NiltComponentTheme::chakraUI;
    makeSelectedComponentMaster(d.vm);
    // A master is a record whose masterID is its own group's id.
    EXPECT_EQ(d.record(badge.group),
              (NiltComponentInstance{Kind::badge, NiltComponentTheme::chakraUI, badge.group, {}}));
    EXPECT_EQ(d.vm.workspace.niltActiveMasterID.get(), badge.group);
    EXPECT_EQ(d.fill(badge.shape), (RGBAColor{1, 0, 0, 1})); // nothing restyled
    EXPECT_EQ(d.status(), L10n::format(QStringLiteral("nilt.instance.status.masterSet"), localizedTitle(Kind::badge)));

    // A shape outside any group has no component to offer. The action is still called although the
    // check says no, because it must then report why through the status text.
    d.select(d.add(ComponentDocument::redShape()));
    EXPECT_FALSE(canMakeComponentMaster(d.vm));
    makeSelectedComponentMaster(d.vm);
    EXPECT_EQ(d.status(), L10n::string(QStringLiteral("nilt.instance.status.noApplicableComponent")));
}

TEST(ComponentInstances, LinkPassesTheMastersLookToTheOtherTargets)
{
    ComponentDocument d;
    const auto master = d.addComponent(Kind::card);
    const auto a = d.addComponent(Kind::card);
    const auto b = d.addComponent(Kind::card);
    const auto input = d.addComponent(Kind::input);
    const NiltComponentThemeTokenSnapshot snapshot = builtInTokenSnapshot(NiltComponentTheme::softMobile);
    // The theme and the token snapshot disagree on purpose: denseAdmin is the name, softMobile
    // supplies the values. The surface colour checked below comes from the snapshot, which shows
    // that the recorded tokens win over the named theme.
    setRecord(d, master.group, {Kind::card, NiltComponentTheme::denseAdmin, std::nullopt, snapshot});
    d.select(master.group);
    // This group already has a record, so its theme and snapshot are kept and it gains its own id
    // as masterID. The records expected on the targets below rely on that.
    makeSelectedComponentMaster(d.vm);

    // Only the master selected: nothing to link.
    EXPECT_FALSE(canLinkComponentInstances(d.vm));
    // The master is not a target for itself, so a selection of it alone leaves nothing to link.
    linkSelectedComponentsToMaster(d.vm);
    EXPECT_EQ(d.status(), L10n::string(QStringLiteral("nilt.instance.status.noLinkTarget")));
    // Targets of two kinds have no common master.
    d.select({a.group, input.shape}, a.group);
    // The active master is a card, which cannot serve the input group, so the whole link is
    // refused instead of linking the card alone.
    linkSelectedComponentsToMaster(d.vm);
    EXPECT_EQ(d.status(), L10n::string(QStringLiteral("nilt.instance.status.noMaster")));

    // A child selected makes its group a target.
    d.select({master.group, a.group, b.text}, a.group);
    ASSERT_TRUE(canLinkComponentInstances(d.vm));
    // Copied before linking, to show afterwards that the master, though part of the selection, was
    // not changed by it.
    const NiltComponentInstance masterRecord = d.record(master.group);
    // The targets land together: one document write, with the history entry.
    EXPECT_EQ(test::documentWritesDuring(d.vm, [&] { linkSelectedComponentsToMaster(d.vm); }), 1);
    // Three components are selected but two are linked, which is also the count in the status
    // text. b takes part although just its text child was selected.
    for (const auto& target : {a, b}) {
        EXPECT_EQ(d.record(target.group),
                  (NiltComponentInstance{Kind::card, NiltComponentTheme::denseAdmin, master.group, snapshot}));
        EXPECT_EQ(d.fill(target.shape), makeTokens(snapshot)->surface);
    }
    EXPECT_EQ(d.record(master.group), masterRecord);
    EXPECT_EQ(d.status(), L10n::format(QStringLiteral("nilt.instance.status.linked"), 2, localizedTitle(Kind::card)));

    // Undo restores the records; the active master stays.
    d.vm.undo();
    // Both targets were linked in one history step, so a single undo returns a to the record
    // addComponent gave it, which has no masterID.
    EXPECT_FALSE(d.record(a.group).masterID);
    EXPECT_EQ(d.vm.workspace.niltActiveMasterID.get(), master.group);
}

TEST(ComponentInstances, LinkUsesTheActiveMasterElseTheBottomMostOne)
{
    ComponentDocument d;
    const auto lower = d.addComponent(Kind::card);
    const auto upper = d.addComponent(Kind::card);
    const auto target = d.addComponent(Kind::card);
    // Records written by hand mark two masters without making either active, so the first link has
    // to look for one in the document. lower was added first and so lies nearer the bottom.
    setRecord(d, lower.group, {Kind::card, NiltComponentTheme::native, lower.group, {}});
    setRecord(d, upper.group, {Kind::card, NiltComponentTheme::glassmorphism, upper.group, {}});
    d.select(target.group);
    linkSelectedComponentsToMaster(d.vm);
    EXPECT_EQ(d.record(target.group).masterID, lower.group);

    d.select(upper.group);
    // From here an active master exists and takes precedence over lower, which would still win by
    // position. upper keeps its recorded glassmorphism, and the target's theme below shows where
    // the look came from.
    makeSelectedComponentMaster(d.vm);
    d.select(target.group);
    linkSelectedComponentsToMaster(d.vm);
    EXPECT_EQ(d.record(target.group).masterID, upper.group);
    EXPECT_EQ(d.record(target.group).theme, NiltComponentTheme::glassmorphism);

    // Another master selected while one is active is linked and stops being one.
    d.select(lower.group);
    linkSelectedComponentsToMaster(d.vm);
    // lower's masterID no longer equals its own id, so it is an instance of upper now.
    EXPECT_EQ(d.record(lower.group).masterID, upper.group);
}

TEST(ComponentInstances, SyncReachesEveryInstanceOfTheMasterAndKeepsKeptChildren)
{
    ComponentDocument d;
    const auto master = d.addComponent(Kind::button);
    const auto a = d.addComponent(Kind::button);
    const auto b = d.addComponent(Kind::button);
    // The three records form a linked set without a link action, and the shapes stay red. Any
    // other colour seen later was put there by the sync.
    setRecord(d, master.group, {Kind::button, NiltComponentTheme::native, master.group, {}});
    setRecord(d, a.group, {Kind::button, NiltComponentTheme::native, master.group, {}});
    setRecord(d, b.group, {Kind::button, NiltComponentTheme::native, master.group, {}});
    // Marks b's shape as kept. The flag belongs to that one child, so b's texts must still follow
    // the theme.
    d.vm.document.modify([&](ImageEditorDocument& doc) {
        for (ImageEditorLayer& l : doc.layers.editAll())
            if (l.id == b.shape)
                l.isNiltThemeOverride = true;
    });
    // The master takes a new theme; an instance's sync spreads it.
    d.vm.workspace.niltComponentTheme = NiltComponentTheme::socialContent;
    // The theme is applied with just the master selected; the instances get it from the sync
    // below.
    d.select(master.group);
    applyThemeToSelectedComponent(d.vm);
    // The sync starts from a child of one instance, yet it has to reach b too, which is not
    // selected. It goes by masterID and not by the selection.
    d.select(a.text);
    ASSERT_TRUE(canSyncComponentInstances(d.vm));
    syncComponentInstances(d.vm);
    const NiltComponentThemeTokens t = builtInTokens(NiltComponentTheme::socialContent);
    EXPECT_EQ(d.fill(a.shape), t.accent);
    // Still the red from redShape, while the text in the same group was recoloured.
    EXPECT_EQ(d.fill(b.shape), (RGBAColor{1, 0, 0, 1}));
    EXPECT_EQ(d.textColor(b.text), t.onAccent);
    EXPECT_EQ(d.record(b.group).theme, NiltComponentTheme::socialContent);
    // Two instances are counted; the master is the source and is left out.
    EXPECT_EQ(d.status(), L10n::format(QStringLiteral("nilt.instance.status.synced"), 2, localizedTitle(Kind::button)));
}

TEST(ComponentInstances, AnInstanceOfADeletedMasterCannotSyncButDetaches)
{
    ComponentDocument d;
    const auto master = d.addComponent(Kind::tag);
    const auto instance = d.addComponent(Kind::tag);
    setRecord(d, master.group, {Kind::tag, NiltComponentTheme::native, master.group, {}});
    setRecord(d, instance.group, {Kind::tag, NiltComponentTheme::native, master.group, {}});

    // Master and instance selected: only the instance is detached.
    d.select({master.group, instance.group}, master.group);
    // The selected master also has a masterID, but it is its own id, so it is not counted as an
    // instance and the status says 1.
    detachSelectedComponentInstances(d.vm);
    EXPECT_EQ(d.status(), L10n::format(QStringLiteral("nilt.instance.status.detached"), 1));
    EXPECT_EQ(d.record(master.group).masterID, master.group);
    // Brings the instance's link back, so that the next part starts with an instance that has a
    // masterID.
    d.vm.undo();

    // Removes the master's group together with its children. The instance's record is not touched,
    // so its masterID now names a layer that no longer exists.
    d.vm.document.modify([&](ImageEditorDocument& doc) {
        doc.layers.eraseIf(
            [&](const ImageEditorLayer& l) { return l.id == master.group || l.groupID == master.group; });
    });
    d.select(instance.group);
    EXPECT_FALSE(canSyncComponentInstances(d.vm));
    // Sync needs the master as its source and reports that there is none.
    syncComponentInstances(d.vm);
    EXPECT_EQ(d.status(), L10n::string(QStringLiteral("nilt.instance.status.noMaster")));
    ASSERT_TRUE(canDetachComponentInstances(d.vm));
    // Detaching needs nothing from the master, so it works on a dangling link. It clears masterID
    // but keeps the record itself, which d.record dereferences on the next line.
    detachSelectedComponentInstances(d.vm);
    EXPECT_FALSE(d.record(instance.group).masterID);
    EXPECT_FALSE(canDetachComponentInstances(d.vm));
    // A second detach finds no link left and reports that, instead of counting zero.
    detachSelectedComponentInstances(d.vm);
    EXPECT_EQ(d.status(), L10n::string(QStringLiteral("nilt.instance.status.noDetachTarget")));
}

} // namespace
} // namespace nilt
