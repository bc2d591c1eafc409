/*
 * Checks the logic of layer comps without a panel: comps or small documents are built in memory,
 * passed to free functions, and the results compared. Search text is split into terms, the terms
 * decide which comps the filter keeps, and navigation steps through what is kept. Dragging is
 * covered by the text form of its payload and by index arithmetic on plain integers. The last
 * tests take a comp from a document, alter the document, and ask whether the comp still counts as
 * applied. That answer depends on the document's selected comp id as well as on the layer values,
 * so the id is set before the layers are compared.
 */
#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayerComp.h"
#include "document/ImageEditorLayerCompApplication.h"
#include "layers/ImageEditorLayerCompDrag.h"
#include "layers/ImageEditorLayerCompSearch.h"
#include "platform/UserDefaults.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace nilt {
namespace {

using Scope = ImageEditorLayerCompSearchScope;
using Direction = ImageEditorLayerCompNavigationDirection;
using Placement = ImageEditorLayerCompDropPlacement;
namespace Search = ImageEditorLayerCompSearch;
namespace Application = ImageEditorLayerCompApplication;

// Leaves the id as the default constructor sets it. The navigation test needs those ids to differ
// from comp to comp, as it finds its results by id alone.
ImageEditorLayerComp named(const QString& name, const QString& comment = {}, bool favorite = false)
{
    ImageEditorLayerComp comp;
    comp.name = name;
    comp.comment = comment;
    comp.isFavorite = favorite;
    return comp;
}

// Keeps the order of the pointers, so comparing with an expected list checks the order of the
// results as well as which comps are in them.
QStringList layerCompModelNames(const std::vector<const ImageEditorLayerComp*>& comps)
{
    QStringList result;
    for (const ImageEditorLayerComp* comp : comps)
        result << comp->name;
    return result;
}

TEST(LayerCompSearch, TermsFollowQuotesEscapesExclusionAndPrefixes)
{
    using Term = Search::Term;
    // Expected terms read as text, then whether the term excludes, then the field it searches.
    struct Case {
        QString text;
        std::vector<Term> expected;
    };
    // A space outside quotes ends a term, so in name:hero shot the prefix covers hero, and shot
    // falls back to the default scope. Quotes inside a word join it: ab"cd"ef is abcdef. Neither a
    // backslash nor quotes stop a leading minus from excluding, but a space before it within the
    // quotes does, and that space is then trimmed. After a prefix the minus is ordinary text, as
    // in name:-draft. A trailing backslash stays, and terms with no text left are dropped.
    const std::vector<Case> cases{
        {QStringLiteral("  \n "), {}},
        {QStringLiteral("sky -draft"), {{"sky", false, Scope::all}, {"draft", true, Scope::all}}},
        {QStringLiteral("name:\"hero shot\""), {{"hero shot", false, Scope::name}}},
        {QStringLiteral("name:hero shot"), {{"hero", false, Scope::name}, {"shot", false, Scope::all}}},
        {QStringLiteral("ab\"cd\"ef"), {{"abcdef", false, Scope::all}}},
        {QStringLiteral("-name:draft"), {{"draft", true, Scope::name}}},
        {QStringLiteral("name:-draft"), {{"-draft", false, Scope::name}}},
        {QStringLiteral("COMMENT:Todo"), {{"Todo", false, Scope::comment}}},
        {QStringLiteral("\\-draft \"-x\""), {{"draft", true, Scope::all}, {"x", true, Scope::all}}},
        {QStringLiteral("\" -draft\""), {{"-draft", false, Scope::all}}},
        {QStringLiteral("- -- name: -name: \"\""), {}},
        {QStringLiteral("draft\\"), {{"draft\\", false, Scope::all}}},
        {QStringLiteral("hero\\ shot"), {{"hero shot", false, Scope::all}}},
    };
    // The default scope passed here is all, so a different scope in an expected term can come only
    // from a prefix in the text.
    for (const Case& c : cases)
        EXPECT_EQ(Search::terms(c.text, Scope::all), c.expected) << c.text.toStdString();
    // A lone minus, empty quotes and a bare prefix leave no term, so such text counts as no search
    // even though it is not blank.
    EXPECT_FALSE(Search::hasTerms(QStringLiteral("- \"\" name:")));
}

TEST(LayerCompSearch, FilterMatchesEveryTermIgnoringCaseDiacriticsAndWidth)
{
    // The word sky is in two names and, for plain, in the comment alone, which tells the scopes
    // apart. Café and CAFE differ in accent and case, and the two favorites are Café and plain.
    const std::vector<ImageEditorLayerComp> comps{
        named(QStringLiteral("Sky hero"), QStringLiteral("todo")), named(QStringLiteral("Sky draft")),
        named(QStringLiteral("Café"), {}, true), named(QStringLiteral("CAFE")),
        named(QStringLiteral("plain"), QStringLiteral("sky"), true)};
    struct Case {
        QString text;
        Scope scope;
        bool favoritesOnly;
        QStringList expected;
    };
    const std::vector<Case> cases{
        {QStringLiteral("sky -draft"), Scope::all, false, {"Sky hero", "plain"}},
        {QStringLiteral("name:hero comment:todo"), Scope::all, false, {"Sky hero"}},
        {QStringLiteral("sky"), Scope::name, false, {"Sky hero", "Sky draft"}},
        {QStringLiteral("todo"), Scope::comment, false, {"Sky hero"}},
        {QStringLiteral("name:todo"), Scope::comment, false, {}},
        {QStringLiteral("cafe"), Scope::all, false, {"Café", "CAFE"}},
        {QStringLiteral("ｃａｆｅ"), Scope::all, false, {"Café", "CAFE"}},
        {QStringLiteral("\"hero\ntodo\""), Scope::all, false, {"Sky hero"}},
        {QString(), Scope::all, true, {"Café", "plain"}},
        {QStringLiteral(" - "), Scope::all, false, {"Sky hero", "Sky draft", "Café", "CAFE", "plain"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(layerCompModelNames(Search::filter(comps, c.text, c.scope, c.favoritesOnly)), c.expected)
            << c.text.toStdString();
}

TEST(LayerCompSearch, PreferredResultAndNavigation)
{
    // A and C are favorites, so filtering by favorites hides B, which sits between them.
    const std::vector<ImageEditorLayerComp> comps{named("A", {}, true), named("B"), named("C", {}, true)};
    const QUuid a = comps[0].id, b = comps[1].id, c = comps[2].id;

    // Without text or the favorites filter there is no preferred result, whichever comp is
    // current.
    EXPECT_EQ(Search::preferredResultID(comps, {}, Scope::all, false, b), std::nullopt);
    // B is current but does not match c, so the first match takes its place.
    EXPECT_EQ(Search::preferredResultID(comps, QStringLiteral("c"), Scope::all, false, b), c);
    // The favorites are A and C. C is already among them and is kept, although A comes first.
    EXPECT_EQ(Search::preferredResultID(comps, QString(), Scope::all, true, c), c);
    EXPECT_EQ(Search::preferredResultID(comps, QStringLiteral("zzz"), Scope::all, false, b), std::nullopt);

    // Search text stays empty in these steps, so the favorites flag is the one filter that can
    // hide a comp.
    const auto step = [&](std::optional<QUuid> current, Direction direction, bool favorites = false) {
        return Search::adjacentLayerCompID(comps, {}, Scope::all, favorites, current, direction);
    };
    EXPECT_EQ(step(b, Direction::next), c);
    EXPECT_EQ(step(b, Direction::previous), a);
    // Stepping stops at both ends of the list and does not wrap round.
    EXPECT_EQ(step(c, Direction::next), std::nullopt);
    EXPECT_EQ(step(a, Direction::previous), std::nullopt);
    // B is hidden by the filter, so its own position does not count: next starts at the first
    // favorite, A, and previous at the last, C.
    EXPECT_EQ(step(b, Direction::next, true), a);
    EXPECT_EQ(step(b, Direction::previous, true), c);
    // No current comp means no step, whereas an id that is not in the list acts like a hidden
    // comp, and previous starts from the last one.
    EXPECT_EQ(step(std::nullopt, Direction::next), std::nullopt);
    EXPECT_EQ(step(QUuid::createUuid(), Direction::previous), c);

    // The filtered rule starts at an end with nothing selected, and stays
    // put while no filter is active.
    EXPECT_EQ(Search::filteredAdjacentLayerCompID(comps, {}, Scope::all, true, std::nullopt, Direction::next), a);
    // Plain stepping would go from A to B here. This rule returns nothing, because neither text
    // nor favorites narrows the list.
    EXPECT_EQ(Search::filteredAdjacentLayerCompID(comps, {}, Scope::all, false, a, Direction::next), std::nullopt);
}

TEST(LayerCompDrag, PayloadTextRoundTripsAndRefusesAnythingElse)
{
    const ImageEditorLayerCompDragPayload payload{QUuid::createUuid(), ImageEditorLayerCompDragOperation::copy};
    const QString text = payload.text();
    EXPECT_TRUE(text.startsWith(QStringLiteral("nilt-layer-comp:copy:")));
    // Two colons in all means that the id brings none of its own, so the text splits into exactly
    // three parts.
    EXPECT_EQ(text.count(u':'), 2);
    // The prefix nilt-layer-comp:copy: is 21 characters long, so mid(21) is the id alone, which
    // has to be in upper case.
    EXPECT_EQ(text.mid(21), text.mid(21).toUpper());
    EXPECT_EQ(ImageEditorLayerCompDragPayload::fromText(text), payload);

    // The bad texts depart from the accepted form in one place apiece: letter case in the prefix
    // or operation, a doubled colon, a trailing line break or space, a missing id, a missing last
    // colon, and braces. QUuid can parse an id in braces, so refusing that form takes a check
    // beyond parsing.
    const QString id = payload.layerCompID.toString(QUuid::WithoutBraces).toUpper();
    for (const QString& bad :
         {QStringLiteral("NILT-layer-comp:move:") + id, QStringLiteral("nilt-layer-comp:Move:") + id,
          QStringLiteral("nilt-layer-comp:move::") + id, QStringLiteral("nilt-layer-comp:move:") + id + u'\n',
          QStringLiteral("nilt-layer-comp:move:") + id + u' ', QStringLiteral("nilt-layer-comp:move:"),
          QStringLiteral("nilt-layer-comp:move"), QStringLiteral("nilt-layer-comp:move:{") + id + u'}'})
        EXPECT_FALSE(ImageEditorLayerCompDragPayload::fromText(bad).has_value()) << bad.toStdString();
}

TEST(LayerCompDrag, DropIndexesOverFourComps)
{
    namespace Geometry = ImageEditorLayerCompDropGeometry;
    struct Move {
        int source;
        int target;
        Placement placement;
        std::optional<int> expected;
    };
    // The expected index is the one after the source has been taken out. Dropping 0 below 2 aims
    // at gap 3, and removing the source shifts that to 2; dropping it above 2 gives 1. A result
    // equal to the source is no move: 1 above 2 aims at gap 2, which becomes 1 again. A source of
    // -1 or a target of 4 lies outside the four comps and gives nothing.
    const std::vector<Move> moves{
        {0, 2, Placement::below, 2},
        {3, 1, Placement::above, 1},
        {2, 3, Placement::below, 3},
        {1, 2, Placement::above, std::nullopt},
        {1, 0, Placement::below, std::nullopt},
        {3, 3, Placement::above, std::nullopt},
        {3, 3, Placement::below, std::nullopt},
        {0, 1, Placement::below, 1},
        {0, 2, Placement::above, 1},
        {-1, 2, Placement::above, std::nullopt},
        {0, 4, Placement::above, std::nullopt},
    };
    for (const Move& m : moves)
        EXPECT_EQ(Geometry::moveDestinationIndex(m.source, m.target, m.placement, 4), m.expected)
            << m.source << " to " << m.target;
    EXPECT_EQ(Geometry::moveDestinationIndex(0, 0, Placement::below, 1), std::nullopt);

    // A copy leaves its source in place, so nothing shifts: below 2 is simply 3. An index equal to
    // the count is valid and appends.
    EXPECT_EQ(Geometry::copyInsertionIndex(2, Placement::below, 4), 3);
    EXPECT_EQ(Geometry::copyInsertionIndex(3, Placement::below, 4), 4);
    EXPECT_EQ(Geometry::copyInsertionIndex(0, Placement::above, 4), 0);
    EXPECT_EQ(Geometry::copyInsertionIndex(0, Placement::below, 1), 1);
    // Index 4 may be an insertion point, but it is no comp to drop on, so it is refused as a
    // target. An empty list has no target at all.
    EXPECT_EQ(Geometry::copyInsertionIndex(4, Placement::above, 4), std::nullopt);
    EXPECT_EQ(Geometry::copyInsertionIndex(0, Placement::above, 0), std::nullopt);
}

TEST(LayerCompCaptureDefaults, AbsentKeysReadAsOn)
{
    // Declared before the settings, so the folder is destroyed after them and still exists if
    // QSettings writes its file on destruction.
    QTemporaryDir dir;
    UserDefaults defaults(std::make_unique<QSettings>(dir.filePath(QStringLiteral("d.ini")), QSettings::IniFormat));
    EXPECT_EQ(ImageEditorLayerCompCaptureDefaults::options(defaults), ImageEditorLayerCompCaptureOptions::all());
    // One key is stored as off while the other two remain absent, so just the middle option
    // changes.
    defaults.setBool(QStringLiteral("nilt.imageEditor.layerComp.defaultCapturesPosition"), false);
    EXPECT_EQ(ImageEditorLayerCompCaptureDefaults::options(defaults),
              (ImageEditorLayerCompCaptureOptions{true, false, true}));
}

// --- the already-applied test ----------------------------------------------

ImageEditorDocument documentOf(int count)
{
    ImageEditorDocument document;
    document.canvasSize = QSizeF(8, 8);
    for (int i = 0; i < count; ++i)
        document.layers.push_back(ImageEditorLayer::make(QStringLiteral("L%1").arg(i), QSizeF(8, 8)));
    // Selects the last layer, so count must be at least one for back() to have a layer to return.
    document.selectedLayerID = document.layers.back().id;
    document.selectedLayerIDs = {document.layers.back().id};
    return document;
}

TEST(LayerCompApplied, HoldsAfterApplyingAndBreaksOnAnyRestoredDifference)
{
    ImageEditorDocument document = documentOf(3);
    // The comp records the three layers as they are now, so any later mismatch comes from an edit
    // made in this test.
    ImageEditorLayerComp comp = ImageEditorLayerComp::make(QStringLiteral("A"), document);
    document.layerComps = {comp};
    EXPECT_FALSE(Application::isApplied(comp, document)) << "not the selected comp";
    document.selectedLayerCompID = comp.id;
    EXPECT_TRUE(Application::isApplied(comp, document));

    // Changes the comp restores make it unapplied; ones it ignores do not.
    ImageEditorDocument changed = document;
    changed.layers.edit(1).opacity = 0.5;
    EXPECT_FALSE(Application::isApplied(comp, changed));
    // Differs from the recorded opacity by 0.0000005, so the comparison cannot be exact equality.
    changed.layers.edit(1).opacity = 1.0000005;
    EXPECT_TRUE(Application::isApplied(comp, changed)) << "within the tolerance";

    // Edits the local comp, not the copy in the document's list, so the result shows that the comp
    // passed in is the one consulted. Opacity is back within tolerance, which leaves visibility as
    // the one difference under test.
    comp.capturesVisibility = false;
    changed.layers.edit(0).isVisible = false;
    EXPECT_TRUE(Application::isApplied(comp, changed));
    comp.capturesVisibility = true;
    EXPECT_FALSE(Application::isApplied(comp, changed));

    // A mask the comp did not have.
    changed = document;
    QImage mask(8, 8, QImage::Format_Grayscale8);
    mask.fill(128);
    changed.layers.edit(2).setMask(PlatformImage(mask));
    EXPECT_FALSE(Application::isApplied(comp, changed));
    // Applying removes the mask, because having no mask is part of the state the comp recorded.
    Application::apply(comp, changed, comp.id);
    EXPECT_FALSE(changed.layers[2].mask.has_value());
    EXPECT_TRUE(Application::isApplied(comp, changed));
}

TEST(LayerCompApplied, AddedAndDeletedLayersAndClampedValues)
{
    ImageEditorDocument document = documentOf(2);
    ImageEditorLayerComp comp = ImageEditorLayerComp::make(QStringLiteral("A"), document);
    document.selectedLayerCompID = comp.id;

    // Two layers added in the middle: unapplied until applying moves them on top.
    ImageEditorDocument grown = document;
    // The order becomes L0, n1, n2, L1. The comp knows L0 and L1, so applying puts those first and
    // moves the unknown layers above them, with n1 still before n2.
    grown.layers.insert(grown.layers.begin() + 1, ImageEditorLayer::make(QStringLiteral("n1"), QSizeF(8, 8)));
    grown.layers.insert(grown.layers.begin() + 2, ImageEditorLayer::make(QStringLiteral("n2"), QSizeF(8, 8)));
    EXPECT_FALSE(Application::isApplied(comp, grown));
    Application::apply(comp, grown, comp.id);
    EXPECT_EQ(grown.layers[2].name, QStringLiteral("n1"));
    EXPECT_EQ(grown.layers[3].name, QStringLiteral("n2"));
    EXPECT_TRUE(Application::isApplied(comp, grown));

    // A deleted layer keeps the comp unapplied, though it still matches.
    ImageEditorDocument shrunk = document;
    // Only L1 is left, so the recorded state of L0 has no layer to go to. Being applied needs a
    // layer for each state, while matching needs just one, which is why it fails once the list is
    // empty.
    shrunk.layers.erase(shrunk.layers.begin());
    Application::apply(comp, shrunk, comp.id);
    EXPECT_FALSE(Application::isApplied(comp, shrunk));
    EXPECT_TRUE(Application::hasMatchingLayers(comp, shrunk));
    shrunk.layers.clear();
    EXPECT_FALSE(Application::hasMatchingLayers(comp, shrunk));

    // Out-of-range values are applied clamped and then count as applied.
    comp.layerStates[0].maskFeather = 120;
    comp.layerStates[0].opacity = -0.2;
    comp.layerStates[0].blendIfSourceBlack = 0.8;
    comp.layerStates[0].blendIfSourceWhite = 0.5;
    Application::apply(comp, document, comp.id);
    EXPECT_EQ(document.layers[0].maskFeather, 80);
    EXPECT_EQ(document.layers[0].opacity, 0);
    EXPECT_EQ(document.layers[0].blendIfSourceWhite, 0.8);
    EXPECT_TRUE(Application::isApplied(comp, document));
}

} // namespace
} // namespace nilt
