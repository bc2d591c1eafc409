// Restyling placed components from theme tokens: which group is the
// selected component, apply, refresh and the keep-local mark.
#include "ComponentTestSupport.h"

#include "components/NiltComponentThemeBuiltInTokens.h"
#include "components/NiltComponentThemeSnapshots.h"
#include "components/NiltComponentTheming.h"
#include "platform/L10n.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

using test::ComponentDocument;
using Kind = NiltComponentKind;

// A component is found from its own group or from a layer directly inside it, and the search goes
// no further up. The rows cover both, the cases one level too deep, and a group recognised by its
// name alone.
TEST(ComponentTheming, SelectedComponentIsTheGroupOrTheDirectParentOnly)
{
    ComponentDocument d;
    const auto outer = d.addComponent(Kind::card);
    const QUuid plainGroup = d.add(ImageEditorLayer::group("Plain", QSizeF(1000, 800)), outer.group);
    const QUuid nested = d.add(ComponentDocument::redShape(), plainGroup);
    const QUuid loose = d.add(ComponentDocument::redShape());
    // The false leaves out the component record, so the group's title is all that identifies it as
    // a card.
    const auto byName = d.addComponent(Kind::card, false);
    // A record wins over a name that titles another kind.
    ImageEditorLayer mislabelled = ImageEditorLayer::group(localizedTitle(Kind::badge), QSizeF(1000, 800));
    mislabelled.niltComponentInstance = NiltComponentInstance{Kind::tag, NiltComponentTheme::native, {}, {}};
    const QUuid mislabelledID = d.add(mislabelled);

    // The function under test returns a position in the layer list, while the rows hold ids.
    // Positions are looked up at comparison time, after all layers have been added. Both returns
    // spell out the optional type because a lambda needs one return type.
    const auto indexOf = [&](const QUuid& id) {
        const auto& layers = d.vm.document.get().layers;
        for (std::size_t i = 0; i < layers.size(); ++i)
            if (layers[i].id == id)
                return std::optional<qsizetype>(qsizetype(i));
        return std::optional<qsizetype>();
    };
    struct Row {
        const char* name;
        QUuid selected;
        std::optional<QUuid> component;
    };
    // The plain group is a direct child of the card and still resolves to nothing: being a group
    // does not make it a component, and its parent is not used in its place. The shape inside it
    // has that plain group as its parent, so it resolves to nothing too.
    const Row rows[] = {
        {"group", outer.group, outer.group},
        {"child", outer.shape, outer.group},
        {"plain group inside", plainGroup, std::nullopt},
        {"grandchild", nested, std::nullopt},
        {"loose layer", loose, std::nullopt},
        {"named group", byName.group, byName.group},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        d.select(row.selected);
        EXPECT_EQ(selectedComponentGroupIndex(d.vm), row.component ? indexOf(*row.component) : std::nullopt);
        // Applying is offered exactly when a component was found, so the two answers must agree
        // for each row.
        EXPECT_EQ(canApplyThemeToSelectedComponent(d.vm), row.component.has_value());
    }
    EXPECT_EQ(componentKind(d.layer(mislabelledID)), Kind::tag);
    EXPECT_EQ(componentKind(d.layer(byName.group)), Kind::card);
    EXPECT_EQ(componentKind(d.layer(loose)), std::nullopt);
}

// The layers start out red, which makes an untouched colour easy to tell from a token colour. The
// card holds one case of each rule: a kept text, a locked shape, and a shape one level down in a
// subgroup.
TEST(ComponentTheming, ApplyRecolorsDirectChildrenByKindAndKeepsKeptAndNestedLayers)
{
    ComponentDocument d;
    const auto ghost = d.addComponent(Kind::ghostButton);
    const auto card = d.addComponent(Kind::card, false);
    const QUuid sub = d.add(ImageEditorLayer::group("Sub", QSizeF(1000, 800)), card.group);
    const QUuid deep = d.add(ComponentDocument::redShape(), sub);
    d.vm.document.modify([&](ImageEditorDocument& doc) {
        for (ImageEditorLayer& l : doc.layers.editAll())
            if (l.id == card.text)
                l.isNiltThemeOverride = true;
            else if (l.id == card.shape)
                l.isLocked = true; // locks are not consulted
    });
    // Set directly on the workspace, where applying looks up the theme; no undo step comes from
    // this line.
    d.vm.workspace.niltComponentTheme = NiltComponentTheme::socialContent;
    const NiltComponentThemeTokens t = builtInTokens(NiltComponentTheme::socialContent);

    // Selecting a child is enough: the whole component is restyled, including the text beside it
    // and the group's record.
    d.select(ghost.shape);
    const std::size_t depth = d.undoDepth();
    applyThemeToSelectedComponent(d.vm);
    // A ghost button has no fill of its own. Its fill becomes clear, and the accent goes to the
    // outline and the label.
    EXPECT_EQ(d.fill(ghost.shape), RGBAColor::clear());
    EXPECT_EQ(d.stroke(ghost.shape), t.accent);
    EXPECT_EQ(d.textColor(ghost.boldText), t.accent);
    EXPECT_EQ(d.record(ghost.group).theme, NiltComponentTheme::socialContent);
    // Fill, stroke, text and record change together in one undo step.
    EXPECT_EQ(d.undoDepth(), depth + 1);
    EXPECT_EQ(d.status(), L10n::format(QStringLiteral("nilt.theme.status.applied"), localizedTitle(Kind::ghostButton),
                                       title(NiltComponentTheme::socialContent)));

    d.select(card.group);
    applyThemeToSelectedComponent(d.vm);
    // This shape was locked above and takes the surface colour all the same.
    EXPECT_EQ(d.fill(card.shape), t.surface);
    EXPECT_EQ(d.textColor(card.boldText), t.primaryText);
    // The mark to keep local styling leaves this text red while its sibling is restyled.
    EXPECT_EQ(d.textColor(card.text), (RGBAColor{1, 0, 0, 1}));
    // Its parent is the subgroup, not the card, so applying does not reach it.
    EXPECT_EQ(d.fill(deep), (RGBAColor{1, 0, 0, 1}));
    // A group known only by its name gets a record, without a master.
    EXPECT_EQ(d.record(card.group), (NiltComponentInstance{Kind::card, NiltComponentTheme::socialContent, {}, {}}));

    d.vm.undo();
    // The record was created by the apply step, so undoing that step removes it along with the
    // colours.
    EXPECT_FALSE(d.layer(card.group).niltComponentInstance);
    EXPECT_EQ(d.fill(card.shape), (RGBAColor{1, 0, 0, 1}));

    // A loose shape belongs to no component. Applying then changes nothing and records no undo
    // step, but it does report why.
    d.select(d.add(ComponentDocument::redShape()));
    const std::size_t before = d.undoDepth();
    applyThemeToSelectedComponent(d.vm);
    EXPECT_EQ(d.undoDepth(), before);
    EXPECT_EQ(d.status(), L10n::string(QStringLiteral("nilt.theme.status.noApplicableComponent")));
}

// Refreshing needs a local token set in the workspace and works on components whose record already
// carries a snapshot. It replaces the snapshot and the colours but leaves each record's theme as
// it was.
TEST(ComponentTheming, RefreshRestylesOnlyComponentsCarryingTokensEachInItsOwnTheme)
{
    ComponentDocument d;
    EXPECT_FALSE(canRefreshComponentTokens(d.vm));
    refreshComponentTokens(d.vm);
    EXPECT_EQ(d.status(), L10n::string(QStringLiteral("nilt.theme.status.noLocalTokens")));

    // Stays without a snapshot, as the control that refreshing must pass over.
    const auto plain = d.addComponent(Kind::button);
    const auto carrying = d.addComponent(Kind::tag);
    const auto dense = d.addComponent(Kind::tag);
    NiltComponentThemeTokenSnapshot stored = builtInTokenSnapshot(NiltComponentTheme::native);
    d.vm.document.modify([&](ImageEditorDocument& doc) {
        for (ImageEditorLayer& l : doc.layers.editAll()) {
            if (l.id == carrying.group)
                l.niltComponentInstance.edit().tokenSnapshot = stored;
            // The whole record is replaced here, to give this tag a theme that differs from the
            // workspace's.
            if (l.id == dense.group)
                l.niltComponentInstance = NiltComponentInstance{Kind::tag, NiltComponentTheme::denseAdmin, {}, stored};
        }
    });
    d.vm.workspace.niltLocalThemeTokenSnapshot = builtInTokenSnapshot(NiltComponentTheme::radixThemes);
    // The two tags count; the button carries no snapshot.
    EXPECT_EQ(localTokenComponentCount(d.vm), 2);
    ASSERT_TRUE(canRefreshComponentTokens(d.vm));

    refreshComponentTokens(d.vm);
    const NiltComponentThemeTokens radix = *makeTokens(builtInTokenSnapshot(NiltComponentTheme::radixThemes));
    // Both tags take the same colour although their records name different themes, because a valid
    // local set overrides the theme's own table.
    EXPECT_EQ(d.fill(carrying.shape), radix.subtleSurface);
    EXPECT_EQ(d.fill(dense.shape), radix.subtleSurface);
    EXPECT_EQ(d.record(dense.group).theme, NiltComponentTheme::denseAdmin);
    EXPECT_EQ(d.record(dense.group).tokenSnapshot, builtInTokenSnapshot(NiltComponentTheme::radixThemes));
    // Still the red it was created with.
    EXPECT_EQ(d.fill(plain.shape), (RGBAColor{1, 0, 0, 1}));
    EXPECT_EQ(d.status(), L10n::format(QStringLiteral("nilt.theme.status.tokensRefreshed"), 2));

    // A local set that does not validate falls back to each one's own theme.
    NiltComponentThemeTokenSnapshot broken = builtInTokenSnapshot(NiltComponentTheme::radixThemes);
    // A negative spacing makes the set invalid as a whole, so its colours are not used either,
    // although they are well formed.
    broken.metrics["spacing"] = -1;
    d.vm.workspace.niltLocalThemeTokenSnapshot = broken;
    refreshComponentTokens(d.vm);
    EXPECT_EQ(d.fill(dense.shape), builtInTokens(NiltComponentTheme::denseAdmin).subtleSurface);
    // The record takes the broken set even though the colours came from the fallback. Stored
    // tokens and drawn colours can therefore differ after a refresh.
    EXPECT_EQ(d.record(dense.group).tokenSnapshot, broken);
}

// The toggle looks at the selection as a whole: if one selected child lacks the mark, all of them
// get it, and once all have it the next toggle clears it.
TEST(ComponentTheming, KeepLocalMarksSelectedChildrenUntilAllCarryIt)
{
    ComponentDocument d;
    const auto c = d.addComponent(Kind::card);
    // The group itself is not a child layer, so there is nothing to mark and the toggle just
    // reports that.
    d.select(c.group);
    EXPECT_FALSE(hasSelectedComponentChildLayer(d.vm));
    toggleThemeOverrideOfSelectedLayers(d.vm);
    EXPECT_EQ(d.status(), L10n::string(QStringLiteral("nilt.theme.status.noOverrideLayer")));

    // Marks the text alone, so that the selection below is mixed. Flipping each layer by itself
    // would clear the text here.
    d.vm.document.modify([&](ImageEditorDocument& doc) {
        for (ImageEditorLayer& l : doc.layers.editAll())
            if (l.id == c.text)
                l.isNiltThemeOverride = true;
    });
    d.select({c.text, c.shape}, c.shape);
    EXPECT_TRUE(hasSelectedComponentChildLayer(d.vm));
    toggleThemeOverrideOfSelectedLayers(d.vm);
    EXPECT_TRUE(d.layer(c.text).isNiltThemeOverride);
    EXPECT_TRUE(d.layer(c.shape).isNiltThemeOverride);
    // The count is of both selected children, including the text that already had its mark.
    EXPECT_EQ(d.status(), L10n::format(QStringLiteral("nilt.theme.status.overrideKept"), 2));
    toggleThemeOverrideOfSelectedLayers(d.vm);
    EXPECT_FALSE(d.layer(c.text).isNiltThemeOverride);
    EXPECT_FALSE(d.layer(c.shape).isNiltThemeOverride);
    EXPECT_EQ(d.status(), L10n::format(QStringLiteral("nilt.theme.status.overrideCleared"), 2));
}

} // namespace
} // namespace nilt
