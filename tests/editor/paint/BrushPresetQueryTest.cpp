// The preset manager's query language, filters, panel settings and
// selection rules.
#include "editor/paint/ImageEditorBrushPresetPanelSettings.h"
#include "editor/paint/ImageEditorBrushPresetQuery.h"
#include "editor/paint/ImageEditorBrushPresetSelectionState.h"
#include "platform/UserDefaults.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace nilt {
namespace {

using namespace Qt::StringLiterals;
using Preset = ImageEditorBrushPreset;
using Field = ImageEditorBrushPresetSearchField;
using Comparison = ImageEditorBrushPresetSearchComparison;
using Constraint = ImageEditorBrushPresetSearchConstraint;
using Expression = ImageEditorBrushPresetSearchExpression;
using Selection = ImageEditorBrushPresetSelectionState;
using Gesture = ImageEditorBrushPresetSelectionGesture;

// Fields not passed in keep the struct's own defaults, so a test that needs another hardness sets
// it on the returned copy.
Preset preset(const QString& id, const QString& name, bool builtIn = false, double size = 18)
{
    Preset result;
    result.id = id;
    result.name = name;
    result.isBuiltIn = builtIn;
    result.size = size;
    return result;
}

// Keeps the order of the list, so comparing its result checks the sorting as well as which presets
// were let through.
std::vector<QString> ids(const std::vector<Preset>& presets)
{
    std::vector<QString> result;
    for (const Preset& each : presets)
        result.push_back(each.id);
    return result;
}

// Parsing is all or nothing: a token with one bad part gives nullopt, never a constraint with the
// rest of it.
TEST(BrushPresetSearch, TokensBecomeConstraintsOnlyWhenWellFormed)
{
    struct Case {
        QString token;
        std::optional<Constraint> constraint;
    };
    // The accepted tokens show what is lenient: letter case, a unit that does not suit the field
    // (flow:50px is 50), exponents (1e1 is 10) and a space right after the colon. The refused ones
    // show the limits: a space before the field or after the operator, a decimal comma, a second
    // colon, a doubled sign, digits outside ASCII, and inf or nan, which a general number parser
    // could let through.
    const Case cases[] = {
        {u"size:10"_s, Constraint{Field::size, Comparison::equal, 10}},
        {u"size:>=10px"_s, Constraint{Field::size, Comparison::greaterThanOrEqual, 10}},
        {u"Size:>=10PX"_s, Constraint{Field::size, Comparison::greaterThanOrEqual, 10}},
        {u"hardness:<50%"_s, Constraint{Field::hardness, Comparison::lessThan, 50}},
        {u"angle:=-45"_s, Constraint{Field::angle, Comparison::equal, -45}},
        {u"size:1e1"_s, Constraint{Field::size, Comparison::equal, 10}},
        {u"flow:50px"_s, Constraint{Field::flow, Comparison::equal, 50}},
        {u"size: >=10"_s, Constraint{Field::size, Comparison::greaterThanOrEqual, 10}},
        {u"opacity:50"_s, std::nullopt},
        {u"size:"_s, std::nullopt},
        {u"size:abc"_s, std::nullopt},
        {u"size:1,5"_s, std::nullopt},
        {u"size:10:20"_s, std::nullopt},
        {u"size:==5"_s, std::nullopt},
        {u"size:inf"_s, std::nullopt},
        {u"size:nan"_s, std::nullopt},
        {u"size:>= 10"_s, std::nullopt},
        {u" size:10"_s, std::nullopt},
        {u"size:٣"_s, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Constraint::parse(c.token), c.constraint) << c.token.toStdString();
}

TEST(BrushPresetSearch, QuotesJoinWordsAndWhitespaceSplitsThem)
{
    // Quotes may open inside a word, so ab"c d"e is the single term abc de. The space after
    // size:>= is outside quotes and splits it from 10; without a number it is no constraint, and
    // both halves become name terms. The empty pair of quotes adds no term, the no-break space
    // separates like any other, and the last quote, never closed, runs to the end of the text.
    const Expression expression = Expression::parse(u"ab\"c d\"e \t\n size:>= 10 \"\" \u00a0\"soft edge"_s);
    EXPECT_EQ(expression.nameTerms, (std::vector<QString>{u"abc de"_s, u"size:>="_s, u"10"_s, u"soft edge"_s}));
    EXPECT_TRUE(expression.constraints.empty());
    // Blank text must equal a default expression, which has neither terms nor constraints.
    EXPECT_EQ(Expression::parse(u" \n "_s), Expression{});
}

TEST(BrushPresetSearch, NamesMatchIgnoringCaseAndAccentsAndNumbersExactly)
{
    // Two terms, each looked for on its own anywhere in the name: order does not matter, and part
    // of a word is enough, so Softer Edges matches. Soft alone fails for want of edge. In quotes
    // the words are one term and must stand together in that order.
    const Expression softEdge = Expression::parse(u"soft edge"_s);
    EXPECT_TRUE(softEdge.matches(preset(u"a"_s, u"Edge Soft"_s)));
    EXPECT_TRUE(softEdge.matches(preset(u"a"_s, u"Softer Edges"_s)));
    EXPECT_FALSE(softEdge.matches(preset(u"a"_s, u"Soft"_s)));
    EXPECT_FALSE(Expression::parse(u"\"soft edge\""_s).matches(preset(u"a"_s, u"Edge Soft"_s)));
    EXPECT_TRUE(Expression::parse(u"SOFT"_s).matches(preset(u"a"_s, u"soft"_s)));
    EXPECT_TRUE(Expression::parse(u"creme"_s).matches(preset(u"a"_s, u"Crème brush"_s)));

    // Exact means within a tiny tolerance, which absorbs rounding in stored sizes: 10.0000005
    // counts as 10, while 10.5 does not.
    EXPECT_TRUE(Expression::parse(u"size:10"_s).matches(preset(u"a"_s, u"x"_s, false, 10.0000005)));
    EXPECT_FALSE(Expression::parse(u"size:10"_s).matches(preset(u"a"_s, u"x"_s, false, 10.5)));
    // Hardness is stored as a fraction but searched in percent, with or without the sign: 0.49 is
    // 49 and below 50, while 0.5 is 50 and only equal to it.
    Preset half = preset(u"a"_s, u"x"_s);
    half.hardness = 0.49;
    EXPECT_TRUE(Expression::parse(u"hardness:<50%"_s).matches(half));
    half.hardness = 0.5;
    EXPECT_FALSE(Expression::parse(u"hardness:<50"_s).matches(half));
    EXPECT_TRUE(Expression::parse(u"hardness:50"_s).matches(half));
}

TEST(BrushPresetSearch, CollectionsScopesSortsAndGrouping)
{
    // Alpha and alpha tie when case is ignored, beta and Bêta when accents are too, so the
    // expected lists below also show how ties are ordered. The built-in presets come first, and
    // their names are out of alphabetical order.
    const std::vector<Preset> catalogue{preset(u"b1"_s, u"Zeta"_s, true), preset(u"b2"_s, u"beta"_s, true),
                                        preset(u"c1"_s, u"Alpha"_s), preset(u"c2"_s, u"Bêta"_s),
                                        preset(u"c3"_s, u"alpha"_s)};
    ImageEditorBrushPresetQuery query;
    EXPECT_EQ(ids(query.visiblePresets(catalogue)), ids(catalogue));

    // Alpha and alpha tie and stay as c1, c3; beta and Bêta stay as b2, c2; Zeta comes last.
    // Built-in and custom presets are mixed here.
    query.sortOrder = ImageEditorBrushPresetSortOrder::nameAscending;
    EXPECT_EQ(ids(query.filteredPresets(catalogue)),
              (std::vector<QString>{u"c1"_s, u"c3"_s, u"b2"_s, u"c2"_s, u"b1"_s}));
    // In the whole catalogue the built-in presets stay a group of their own.
    EXPECT_EQ(ids(query.visiblePresets(catalogue)),
              (std::vector<QString>{u"b2"_s, u"b1"_s, u"c1"_s, u"c3"_s, u"c2"_s}));
    query.sortOrder = ImageEditorBrushPresetSortOrder::nameDescending;
    // Names equal but for case or accents keep catalogue order either way.
    EXPECT_EQ(ids(query.filteredPresets(catalogue)),
              (std::vector<QString>{u"b1"_s, u"b2"_s, u"c2"_s, u"c1"_s, u"c3"_s}));

    query.sortOrder = ImageEditorBrushPresetSortOrder::nameAscending;
    // With no favourite ids the collection is empty rather than unfiltered. Once filled, it is
    // sorted by name alone: custom Alpha comes before built-in Zeta, without the grouping used for
    // the whole catalogue.
    query.collection = ImageEditorBrushPresetCollection::favorites;
    EXPECT_TRUE(query.visiblePresets(catalogue).empty());
    query.favoriteIDs = {u"c1"_s, u"b1"_s};
    EXPECT_EQ(ids(query.visiblePresets(catalogue)), (std::vector<QString>{u"c1"_s, u"b1"_s}));

    // In catalogue order the recent collection follows recentIDs instead, so c3 comes before b2.
    // An id that no longer has a preset is skipped.
    query.collection = ImageEditorBrushPresetCollection::recent;
    query.sortOrder = ImageEditorBrushPresetSortOrder::catalog;
    query.recentIDs = {u"c3"_s, u"gone"_s, u"b2"_s};
    EXPECT_EQ(ids(query.visiblePresets(catalogue)), (std::vector<QString>{u"c3"_s, u"b2"_s}));

    query.collection = ImageEditorBrushPresetCollection::all;
    query.scope = ImageEditorBrushPresetScope::custom;
    query.searchText = u"a"_s;
    EXPECT_EQ(ids(query.visiblePresets(catalogue)), (std::vector<QString>{u"c1"_s, u"c2"_s, u"c3"_s}));
    // The built-in b1 is dropped although it was passed as selected, since the custom scope hides
    // it; c1 comes before c3, as in the visible list.
    EXPECT_EQ(query.selectedVisibleCustomPresetIDs(catalogue, {u"c3"_s, u"b1"_s, u"c1"_s}),
              (std::vector<QString>{u"c1"_s, u"c3"_s}));
    // A selected id that is hidden gives way to the first visible one, a visible one stays, and an
    // empty list leaves nothing to select.
    EXPECT_EQ(query.visibleSelectionID(catalogue, u"b1"_s), u"c1"_s);
    EXPECT_EQ(query.visibleSelectionID(catalogue, u"c2"_s), u"c2"_s);
    query.searchText = u"nothing"_s;
    EXPECT_EQ(query.visibleSelectionID(catalogue, u"c2"_s), std::nullopt);
}

TEST(BrushPresetPanelSettings, LoadsOnlyExactCaseNamesAndSavesThem)
{
    // The store lives in a folder of its own, away from the user's real settings. The folder is
    // declared first so that it is destroyed last, after the settings that write into it.
    QTemporaryDir folder;
    UserDefaults defaults(std::make_unique<QSettings>(folder.filePath(u"d.ini"_s), QSettings::IniFormat));
    EXPECT_EQ(ImageEditorBrushPresetPanelSettings::load(defaults), ImageEditorBrushPresetPanelSettings{});

    // Each key falls back by itself: Grid differs in case from grid and gives the list layout,
    // name is no sort order and gives catalog, while compact is still read.
    defaults.setString(ImageEditorBrushPresetPanelSettings::layoutDefaultsKey, u"Grid"_s);
    defaults.setString(ImageEditorBrushPresetPanelSettings::gridDensityDefaultsKey, u"compact"_s);
    defaults.setString(ImageEditorBrushPresetPanelSettings::sortOrderDefaultsKey, u"name"_s);
    EXPECT_EQ(ImageEditorBrushPresetPanelSettings::load(defaults),
              (ImageEditorBrushPresetPanelSettings{ImageEditorBrushPresetPanelLayout::list,
                                                   ImageEditorBrushPresetGridDensity::compact,
                                                   ImageEditorBrushPresetSortOrder::catalog}));

    // The type of the value picks the key to write, and the stored text is the exact spelling that
    // load accepts.
    ImageEditorBrushPresetPanelSettings::save(defaults, ImageEditorBrushPresetPanelLayout::grid);
    ImageEditorBrushPresetPanelSettings::save(defaults, ImageEditorBrushPresetSortOrder::nameDescending);
    EXPECT_EQ(defaults.stringValue(ImageEditorBrushPresetPanelSettings::layoutDefaultsKey), u"grid"_s);
    EXPECT_EQ(ImageEditorBrushPresetPanelSettings::load(defaults).sortOrder,
              ImageEditorBrushPresetSortOrder::nameDescending);

    EXPECT_EQ(columnCount(ImageEditorBrushPresetGridDensity::large), 1);
    EXPECT_EQ(thumbnailSize(ImageEditorBrushPresetGridDensity::large), 80);
    EXPECT_EQ(tileMinimumHeight(ImageEditorBrushPresetGridDensity::compact), 72);
    EXPECT_EQ(columnCount(ImageEditorBrushPresetGridDensity::compact), 3);
}

TEST(BrushPresetSelection, ClicksWithModifiers)
{
    // The expected states below list the selected ids, then the primary, then the anchor. The id
    // named hidden is selected but not in the visible list, which tells apart the gestures that
    // keep such ids from those that drop them.
    const std::vector<QString> visible{u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s};
    Selection state = Selection::single(u"b"_s);
    state.selectedIDs.insert(u"hidden"_s);

    // Shift pivots around the anchor and drops everything outside the range.
    Selection range = state.applying(brushPresetSelectionGesture(false, true), u"d"_s, visible);
    EXPECT_EQ(range, (Selection{{u"b"_s, u"c"_s, u"d"_s}, u"d"_s, u"b"_s}));
    // The anchor is still b, so the range now runs backwards from b to a, and c and d are dropped.
    range = range.applying(Gesture::range, u"a"_s, visible);
    EXPECT_EQ(range, (Selection{{u"a"_s, u"b"_s}, u"a"_s, u"b"_s}));
    // Command-Shift adds the range, hidden ids kept.
    EXPECT_EQ(state.applying(brushPresetSelectionGesture(true, true), u"c"_s, visible).selectedIDs,
              (std::set<QString>{u"b"_s, u"c"_s, u"hidden"_s}));

    // Command toggles; removing the primary moves it to the first visible
    // selected id and keeps the anchor.
    Selection toggled = state.applying(Gesture::toggle, u"d"_s, visible);
    EXPECT_EQ(toggled, (Selection{{u"b"_s, u"d"_s, u"hidden"_s}, u"d"_s, u"d"_s}));
    // The anchor stays at d although d is no longer selected, and the primary goes to b because
    // hidden is not in the visible list.
    toggled = toggled.applying(Gesture::toggle, u"d"_s, visible);
    EXPECT_EQ(toggled, (Selection{{u"b"_s, u"hidden"_s}, u"b"_s, u"d"_s}));

    // A click on an id outside the visible list changes nothing, and a range with no anchor to
    // start from acts as a plain click.
    EXPECT_EQ(state.applying(Gesture::replace, u"gone"_s, visible), state);
    EXPECT_EQ(Selection{}.applying(Gesture::range, u"c"_s, visible), Selection::single(u"c"_s));
}

TEST(BrushPresetSelection, RepairWhenTheVisibleListChanges)
{
    // The anchor a is not itself selected, which is a valid state. While a stays visible it is
    // kept, and the primary d, now gone, is replaced by b. When no selected id is left, the first
    // visible one becomes selection, primary and anchor together.
    const Selection state{{u"b"_s, u"d"_s}, u"d"_s, u"a"_s};
    EXPECT_EQ(state.reconciled({u"a"_s, u"b"_s, u"c"_s}), (Selection{{u"b"_s}, u"b"_s, u"a"_s}));
    EXPECT_EQ(state.reconciled({u"c"_s, u"e"_s}), (Selection{{u"c"_s}, u"c"_s, u"c"_s}));
    EXPECT_EQ(state.reconciled({}), Selection::empty());

    const std::vector<QString> visible{u"a"_s, u"b"_s, u"c"_s};
    EXPECT_EQ(state.selectingAll(visible), (Selection{{u"a"_s, u"b"_s, u"c"_s}, u"a"_s, u"a"_s}));
    // Only visible ids are inverted: b goes out, a and c come in, and d, selected but not visible,
    // is dropped. Inverting a full selection leaves it empty, with no fall back to the first
    // preset.
    EXPECT_EQ(state.inverting(visible), (Selection{{u"a"_s, u"c"_s}, u"a"_s, u"a"_s}));
    EXPECT_EQ(Selection{}.selectingAll(visible).inverting(visible), Selection::empty());
}

} // namespace
} // namespace nilt
