/*
 * Runs small fixed lists of presets through ImageEditorBrushPresetQuery::filteredPresets and
 * compares the ids that come back, in order. The first test varies only the search text; the
 * second varies scope, collection and sort order with no search text. Both go through idsFor, so a
 * failure shows the ids kept rather than whole presets.
 */
#include "editor/paint/ImageEditorBrushPresetQuery.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

using namespace Qt::StringLiterals;

ImageEditorBrushPreset searchPreset(const QString& id, const QString& name, double size, double hardness = 0.8,
                                    bool builtIn = false)
{
    ImageEditorBrushPreset p;
    p.id = id;
    p.name = name;
    p.size = size;
    p.hardness = hardness;
    p.isBuiltIn = builtIn;
    return p;
}

// Asks for filteredPresets, not visiblePresets, so built-in presets are not held together as a
// group when sorted by name.
std::vector<QString> idsFor(const ImageEditorBrushPresetQuery& query,
                            const std::vector<ImageEditorBrushPreset>& presets)
{
    std::vector<QString> ids;
    for (const ImageEditorBrushPreset& p : query.filteredPresets(presets))
        ids.push_back(p.id);
    return ids;
}

// The values sit on the edges that the searches probe: 10.5 must not pass for size 10, hardness
// 0.5 must not pass for below 50%, and c has soft in its name but not edge.
const std::vector<ImageEditorBrushPreset> presets{
    searchPreset(u"a"_s, u"Edge Soft"_s, 10, 0.4, true),
    searchPreset(u"b"_s, u"Softer Edges"_s, 10.5, 0.5, true),
    searchPreset(u"c"_s, u"Soft"_s, 24, 0.9),
    searchPreset(u"d"_s, u"Crème soft edge"_s, 12.4, 0.2),
};

TEST(BrushPresetSearch, NameWordsAndConstraintsFilterTogether)
{
    struct Case {
        QString search;
        std::vector<QString> ids;
    };
    // Words and constraints must all hold. Quotes keep a space inside a token: after the colon it
    // is allowed, so "size: >=24" finds the 24 px preset, but before the field name it makes the
    // token a plain word.
    const Case cases[] = {
        {u"  \n "_s, {u"a"_s, u"b"_s, u"c"_s, u"d"_s}},
        {u"soft edge"_s, {u"a"_s, u"b"_s, u"d"_s}},
        {u"\"soft edge\""_s, {u"d"_s}},
        {u"CREME"_s, {u"d"_s}},
        {u"size:10"_s, {u"a"_s}},
        {u"size:1e1"_s, {u"a"_s}},
        {u"Size:>=10PX soft"_s, {u"a"_s, u"b"_s, u"c"_s, u"d"_s}},
        {u"hardness:<50%"_s, {u"a"_s, u"d"_s}},
        {u"hardness:50"_s, {u"b"_s}},
        {u"\"size: >=24\""_s, {u"c"_s}},
        // Malformed constraints are name words, which no name holds.
        {u"size:>= 24"_s, {}},
        {u"size:==5"_s, {}},
        {u"size:1,5"_s, {}},
        {u"size:inf"_s, {}},
        {u"\" size:10\""_s, {}},
    };
    for (const Case& c : cases) {
        ImageEditorBrushPresetQuery query;
        query.searchText = c.search;
        EXPECT_EQ(idsFor(query, presets), c.ids) << qPrintable(c.search);
    }
}

TEST(BrushPresetSearch, ScopeCollectionAndSortOrder)
{
    ImageEditorBrushPresetQuery query;
    query.scope = ImageEditorBrushPresetScope::custom;
    EXPECT_EQ(idsFor(query, presets), (std::vector<QString>{u"c"_s, u"d"_s}));

    // Starting afresh matters: the custom scope left from above would hide the built-in a, which
    // is expected below.
    query = {};
    query.collection = ImageEditorBrushPresetCollection::favorites;
    EXPECT_TRUE(idsFor(query, presets).empty());
    query.favoriteIDs = {u"d"_s, u"a"_s};
    EXPECT_EQ(idsFor(query, presets), (std::vector<QString>{u"a"_s, u"d"_s})); // list order

    query = {};
    query.collection = ImageEditorBrushPresetCollection::recent;
    query.recentIDs = {u"c"_s, u"gone"_s, u"a"_s};
    EXPECT_EQ(idsFor(query, presets), (std::vector<QString>{u"c"_s, u"a"_s}));
    // A name order overrides the order of recentIDs: Edge Soft now comes before Soft.
    query.sortOrder = ImageEditorBrushPresetSortOrder::nameAscending;
    EXPECT_EQ(idsFor(query, presets), (std::vector<QString>{u"a"_s, u"c"_s}));

    // Names equal but for case and accents keep their order either way.
    const std::vector<ImageEditorBrushPreset> twins{
        searchPreset(u"1"_s, u"creme"_s, 1), searchPreset(u"2"_s, u"Crème"_s, 1), searchPreset(u"3"_s, u"Zeta"_s, 1)};
    // Descending is not ascending read backwards, which would give 3, 2, 1: creme and Crème tie
    // and stay as 1, 2.
    query = {};
    query.sortOrder = ImageEditorBrushPresetSortOrder::nameDescending;
    EXPECT_EQ(idsFor(query, twins), (std::vector<QString>{u"3"_s, u"1"_s, u"2"_s}));
}

} // namespace
} // namespace nilt
