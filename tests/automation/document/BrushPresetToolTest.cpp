/*
 * Drives the nilt.brush.preset tool through the shared registry and checks both its JSON answers
 * and the custom presets it leaves in the view model. The fixture supplies a small document and a
 * temporary folder, and a call runs against that model unless a test passes another. Presets on
 * either side are reduced to id lists, so one comparison covers both membership and order.
 * Refusals are compared by their full text, and the library is usually compared before and after,
 * since a refused call must leave it as it was. Library files written by an export are the input
 * of the later inspect, import and replace calls.
 */
#include "automation/document/DocumentToolCalls.h"

#include "editor/paint/ImageEditorBrushPresetPreferences.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace nilt {
namespace {

using namespace Qt::StringLiterals;
using test::errorText;

// gtest builds a new fixture for every test, so presets, recent entries and files made by one test
// don't reach the next through this object.
class BrushPresetTool : public ::testing::Test {
protected:
    // A null target means the fixture's own model. Passing a pointer lets one test run the same
    // call against a second, separate library.
    NiltAutomationResult<NiltJSONValue> call(NiltJSONObject arguments = {}, ImageEditorViewModel* target = nullptr)
    {
        return NiltAutomationRegistry::shared().callTool(u"nilt.brush.preset"_s, arguments, target ? *target : model());
    }
    ImageEditorViewModel& model() { return fixture.model(); }
    // This is a reference to the live list, not a copy. A test that needs the earlier state has to
    // copy it, or its ids, before the next call that edits.
    const std::vector<ImageEditorBrushPreset>& custom() { return model().brush.customBrushPresets.get(); }
    // Every item must be a JSON object, because the result of objectValue() is dereferenced
    // without a check. A list of plain strings would break here rather than fail an expectation.
    static std::vector<QString> ids(const NiltJSONArray& list)
    {
        std::vector<QString> result;
        for (const NiltJSONValue& item : list)
            result.push_back(test::stringAt(*item.objectValue(), u"id"_s));
        return result;
    }
    static std::vector<QString> ids(const std::vector<ImageEditorBrushPreset>& presets)
    {
        std::vector<QString> result;
        for (const ImageEditorBrushPreset& preset : presets)
            result.push_back(preset.id);
        return result;
    }
    // ASSERT_TRUE in a void helper leaves just the helper, not the calling test. A failed create
    // is still recorded as a failure, but the test goes on with fewer presets than it asked for.
    void createCustom(int count)
    {
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(call({{u"action"_s, u"create"_s}}));
    }
    // The folder and its files go away with the fixture, so file names need to be unique within a
    // single test only.
    QString path(const char16_t* name) const { return folder.filePath(QString::fromUtf16(name)); }

    test::ViewModelFixture fixture{u"Doc"_s, 8, 8};
    QTemporaryDir folder;
};

TEST_F(BrushPresetTool, ListsInCatalogueOrderAndChecksScopeAndSortOrder)
{
    createCustom(1);
    // Built-in presets come first and custom ones follow in their stored order. The expected list
    // is built from the sources themselves, so adding a built-in preset needs no change here.
    const std::vector<QString> catalogue = ids([&] {
        std::vector<ImageEditorBrushPreset> all = ImageEditorBrushPreset::builtInPresets();
        all.insert(all.end(), custom().begin(), custom().end());
        return all;
    }());
    // With no arguments the tool lists, takes the scope "all" and keeps catalogue order.
    EXPECT_EQ(ids(test::arrayOf(call())), catalogue);
    // Numbers in place of strings count as absent, so this call gets the same defaults. An unknown
    // string is refused instead, as the error cases below show.
    EXPECT_EQ(ids(test::arrayOf(call({{u"action"_s, 3}, {u"scope"_s, 7}}))), catalogue);
    EXPECT_EQ(ids(test::arrayOf(call({{u"scope"_s, u"custom"_s}}))), ids(custom()));
    // The search text reaches the query, constraints and all.
    EXPECT_TRUE(test::arrayOf(call({{u"query"_s, u"size:>100000px"_s}})).empty());

    // The object is copied out because the array it comes from is a temporary that ends with this
    // statement.
    const NiltJSONObject first = *test::arrayOf(call({{u"scope"_s, u"custom"_s}})).front().objectValue();
    // The exact count catches a key that is added or dropped without a matching change here, which
    // the single lookups below would not notice.
    EXPECT_EQ(first.size(), 21U);
    EXPECT_EQ(first.at(u"builtIn"_s), NiltJSONValue(false));
    EXPECT_EQ(first.at(u"active"_s), NiltJSONValue(true)); // made from the current settings
    // The brush settings under their script keys, each with its own value.
    EXPECT_EQ(first.at(u"pressureSize"_s), NiltJSONValue(true));
    EXPECT_EQ(first.at(u"pressureOpacity"_s), NiltJSONValue(false));
    EXPECT_EQ(first.at(u"pressureSensitivity"_s), NiltJSONValue(50.0));
    EXPECT_EQ(first.at(u"roundness"_s), NiltJSONValue(100.0));
    EXPECT_EQ(first.at(u"minimumDiameter"_s), NiltJSONValue(0.0));

    struct Case {
        NiltJSONObject arguments;
        QString error;
    };
    // Names match by exact case, so "Custom" and "List" are refused. The second case shows that
    // "recent" checks sortOrder as well, and that a bare "name" without a direction is not
    // accepted.
    const Case errors[] = {
        {{{u"scope"_s, u"Custom"_s}}, u"Invalid argument: Brush preset scope must be all, builtIn, or custom"_s},
        {{{u"action"_s, u"recent"_s}, {u"sortOrder"_s, u"name"_s}},
         u"Invalid argument: Brush preset sortOrder must be catalog, nameAscending, or nameDescending"_s},
        {{{u"action"_s, u"List"_s}}, u"Invalid argument: Unknown brush preset action: List"_s},
    };
    for (const Case& c : errors)
        EXPECT_EQ(errorText(call(c.arguments)), c.error);
}

TEST_F(BrushPresetTool, RecentAndFavoritesFollowUseAndSortByName)
{
    const std::vector<ImageEditorBrushPreset>& builtIn = ImageEditorBrushPreset::builtInPresets();
    ASSERT_GE(builtIn.size(), 3U);
    // Applying a preset is what puts it among the recent ones. Index 2 goes before index 0, so the
    // order of use differs from the catalogue order.
    for (const std::size_t index : {std::size_t(2), std::size_t(0)})
        ASSERT_TRUE(call({{u"action"_s, u"apply"_s}, {u"id"_s, builtIn[index].id}}));
    // The expected order comes from the same locale-aware comparison of display names, so the test
    // holds whatever the names are in the running language.
    std::vector<ImageEditorBrushPreset> used{builtIn[2], builtIn[0]};
    std::ranges::sort(used, [](const auto& a, const auto& b) {
        return QString::localeAwareCompare(a.displayName(), b.displayName()) < 0;
    });
    EXPECT_EQ(ids(test::arrayOf(call({{u"action"_s, u"recent"_s}, {u"sortOrder"_s, u"nameAscending"_s}}))), ids(used));

    // Marking a favorite answers with the list of favorites, not with the preset or a state
    // summary.
    const NiltJSONArray favorites =
        test::arrayOf(call({{u"action"_s, u"favorite"_s}, {u"id"_s, builtIn[1].id}, {u"favorite"_s, true}}));
    EXPECT_EQ(ids(favorites), std::vector<QString>{builtIn[1].id});
    // Asking again for what is so already is no error.
    EXPECT_TRUE(call({{u"action"_s, u"favorite"_s}, {u"id"_s, builtIn[1].id}, {u"favorite"_s, true}}));
    EXPECT_EQ(ids(test::arrayOf(call({{u"action"_s, u"favorites"_s}}))), std::vector<QString>{builtIn[1].id});
    EXPECT_EQ(errorText(call({{u"action"_s, u"favorite"_s}, {u"id"_s, u"nope"_s}, {u"favorite"_s, true}})),
              u"Not found: Brush preset nope"_s);
    EXPECT_EQ(errorText(call({{u"action"_s, u"apply"_s}, {u"id"_s, u"nope"_s}})), u"Not found: Brush preset nope"_s);
}

TEST_F(BrushPresetTool, EditsOnlyCustomPresetsAndChecksTheirArguments)
{
    // Three presets are the fewest with which a move from the end to the front also shows the two
    // others keeping their relative order.
    createCustom(3);
    const std::vector<QString> before = ids(custom());
    const QString builtIn = ImageEditorBrushPreset::builtInPresets().front().id;
    struct Case {
        NiltJSONObject arguments;
        QString error;
    };
    // A built-in id counts as not found here, since these actions look among custom presets. With
    // three presets the valid indexes are 0 to 2, so 3 is one past the end, and 1.5 is refused
    // rather than cut to 1. A name of blanks is empty once trimmed.
    const Case errors[] = {
        {{{u"action"_s, u"duplicate"_s}, {u"id"_s, builtIn}}, u"Not found: Custom brush preset "_s + builtIn},
        // The lookup comes before the index is read.
        {{{u"action"_s, u"moveToIndex"_s}, {u"id"_s, u"nope"_s}}, u"Not found: Custom brush preset nope"_s},
        {{{u"action"_s, u"moveToIndex"_s}, {u"id"_s, before[2]}, {u"index"_s, 1.5}},
         u"Invalid argument: Brush preset index must be a zero-based integer within the custom preset list"_s},
        {{{u"action"_s, u"moveToIndex"_s}, {u"id"_s, before[2]}, {u"index"_s, 3}},
         u"Invalid argument: Brush preset index must be a zero-based integer within the custom preset list"_s},
        {{{u"action"_s, u"rename"_s}, {u"id"_s, before[0]}, {u"name"_s, u"   "_s}},
         u"Invalid argument: Brush preset name cannot be empty"_s},
        {{{u"action"_s, u"delete"_s}}, u"Invalid argument: Missing string argument: id"_s},
    };
    for (const Case& c : errors)
        EXPECT_EQ(errorText(call(c.arguments)), c.error);
    EXPECT_EQ(ids(custom()), before);

    // Moving the last preset to index 0 shifts the others up by one: 0, 1, 2 becomes 2, 0, 1. The
    // following checks rely on that order.
    ASSERT_TRUE(call({{u"action"_s, u"moveToIndex"_s}, {u"id"_s, before[2]}, {u"index"_s, 0}}));
    EXPECT_EQ(ids(custom()), (std::vector<QString>{before[2], before[0], before[1]}));
    // After the move this preset sits at index 2, which is where its trimmed name is read back.
    ASSERT_TRUE(call({{u"action"_s, u"rename"_s}, {u"id"_s, before[1]}, {u"name"_s, u"  Ink "_s}}));
    EXPECT_EQ(custom()[2].name, u"Ink"_s);
    ASSERT_TRUE(call({{u"action"_s, u"duplicate"_s}, {u"id"_s, before[1]}}));
    ASSERT_EQ(custom().size(), 4U);
    ASSERT_TRUE(call({{u"action"_s, u"delete"_s}, {u"id"_s, before[0]}}));
    EXPECT_EQ(custom().size(), 3U);

    // Update stores the current brush settings in the named preset, so the size must be changed
    // first. The preset is still at index 0 from the move.
    model().brush.brushSize = 77;
    ASSERT_TRUE(call({{u"action"_s, u"update"_s}, {u"id"_s, before[2]}}));
    EXPECT_EQ(custom()[0].size, 77);

    // Three presets, plus one duplicate, minus one deletion leaves three to remove.
    const NiltJSONObject reset = test::objectOf(call({{u"action"_s, u"resetLibrary"_s}}));
    EXPECT_EQ(reset.at(u"removedCount"_s), NiltJSONValue(3));
    EXPECT_TRUE(custom().empty());
}

TEST_F(BrushPresetTool, StopsAtTheCustomPresetLimit)
{
    std::vector<ImageEditorBrushPreset> full;
    // The list is filled in the model directly, not by repeated create calls. Ids are the counter
    // as text, so the id "3" used below exists and the duplicate meets the limit instead of a
    // failed lookup.
    for (std::size_t i = 0; i < ImageEditorBrushPresetPreferences::customPresetLimit; ++i)
        full.push_back(ImageEditorBrushPreset().customCopy(QString::number(i), u"P"_s + QString::number(i)));
    model().brush.customBrushPresets = full;
    EXPECT_EQ(errorText(call({{u"action"_s, u"create"_s}})), u"Invalid argument: Custom brush preset limit reached"_s);
    EXPECT_EQ(errorText(call({{u"action"_s, u"duplicate"_s}, {u"id"_s, u"3"_s}})),
              u"Invalid argument: Custom brush preset limit reached"_s);
    EXPECT_EQ(custom().size(), ImageEditorBrushPresetPreferences::customPresetLimit);
}

TEST_F(BrushPresetTool, ExportsInspectsAndImportsLibraryFiles)
{
    // An empty library is refused, so this call has to come before the first preset is made.
    EXPECT_EQ(errorText(call({{u"action"_s, u"export"_s}, {u"path"_s, path(u"none.niltbrushes")}})),
              u"Invalid argument: No custom brush presets are available to export"_s);
    createCustom(2);
    ASSERT_TRUE(call({{u"action"_s, u"rename"_s}, {u"id"_s, custom()[1].id}, {u"name"_s, u"Soft"_s}}));
    const QString file = path(u"mine.niltbrushes");
    // The reported byte count is compared with the size of the file on disk, so the export must be
    // finished by the time the call returns.
    const NiltJSONObject exported = test::objectOf(call({{u"action"_s, u"export"_s}, {u"path"_s, file}}));
    EXPECT_EQ(exported, (NiltJSONObject{{u"path"_s, file},
                                        {u"filename"_s, u"mine.niltbrushes"_s},
                                        {u"presetCount"_s, 2},
                                        {u"bytes"_s, QFileInfo(file).size()}}));
    EXPECT_GT(QFileInfo(file).size(), 0);

    // Appending to a library that holds the same names renames the copies.
    const NiltJSONObject inspected = test::objectOf(call({{u"action"_s, u"inspectLibrary"_s},
                                                          {u"path"_s, file},
                                                          {u"inspectionMode"_s, u"append"_s},
                                                          {u"presetIndexes"_s, NiltJSONArray{1}}}));
    // The file holds two presets and index 1 selects the one named "Soft". The first two counts
    // describe the whole file, while the planned ones cover the selection alone. "Soft" is already
    // in this library, so that one copy is planned under another name.
    EXPECT_EQ(inspected.at(u"presetCount"_s), NiltJSONValue(2));
    EXPECT_EQ(inspected.at(u"installableCount"_s), NiltJSONValue(2));
    EXPECT_EQ(inspected.at(u"plannedCount"_s), NiltJSONValue(1));
    EXPECT_EQ(inspected.at(u"renamedCount"_s), NiltJSONValue(1));
    // Titles and previews also cover both presets of the file, whatever the selection.
    EXPECT_EQ(inspected.at(u"titles"_s).arrayValue()->size(), 2U);
    EXPECT_EQ(inspected.at(u"previews"_s).arrayValue()->at(1).objectValue()->size(), 9U);
    const NiltJSONObject& planned = *inspected.at(u"plannedPresets"_s).arrayValue()->front().objectValue();
    EXPECT_EQ(planned.at(u"sourceTitle"_s), NiltJSONValue(u"Soft"_s));
    EXPECT_EQ(planned.at(u"renamed"_s), NiltJSONValue(true));
    // Inspection plans an append but installs nothing, so the library still has its two presets.
    EXPECT_EQ(custom().size(), 2U);

    // Into an empty library everything fits and only the new ones are listed.
    test::ViewModelFixture other(u"Other"_s, 8, 8);
    const NiltJSONObject imported =
        test::objectOf(call({{u"action"_s, u"import"_s}, {u"path"_s, file}}, &other.model()));
    EXPECT_EQ(imported.at(u"importedCount"_s), NiltJSONValue(2));
    EXPECT_EQ(imported.at(u"skippedCount"_s), NiltJSONValue(0));
    EXPECT_EQ(ids(*imported.at(u"presets"_s).arrayValue()), ids(other.model().brush.customBrushPresets.get()));
    // The other library holds the two imported presets by now. Replacing with index 0 drops both
    // and installs one, and the preset at index 1 is counted as unselected.
    const NiltJSONObject replaced = test::objectOf(
        call({{u"action"_s, u"replace"_s}, {u"path"_s, file}, {u"presetIndexes"_s, NiltJSONArray{0}}}, &other.model()));
    EXPECT_EQ(replaced.at(u"unselectedCount"_s), NiltJSONValue(1));
    EXPECT_EQ(other.model().brush.customBrushPresets.get().size(), 1U);
}

TEST_F(BrushPresetTool, RefusesBadIndexesAndBadFilesWithoutChangingAnything)
{
    createCustom(1);
    const QString file = path(u"one.niltbrushes");
    ASSERT_TRUE(call({{u"action"_s, u"export"_s}, {u"path"_s, file}}));
    // Both files are closed before the calls, since written data may sit in QFile's buffer until
    // then and the tool would read less than was written.
    QFile junk(path(u"junk.niltbrushes"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a library");
    junk.close();
    // Six MiB of blanks is above the limit and is no archive either. The size message expected for
    // it shows that the size refusal takes precedence.
    QFile big(path(u"big.niltbrushes"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write(QByteArray(6 * 1024 * 1024, ' '));
    big.close();

    struct Case {
        NiltJSONObject arguments;
        QString error;
    };
    // The exported library has a single preset, so 0 is its one valid index. The large number is 2
    // to the power 63, one more than a signed 64-bit integer can hold, so it has to be refused
    // before any conversion.
    const Case errors[] = {
        {{{u"presetIndexes"_s, 0}}, u"Invalid argument: Brush preset indexes must be a nonempty array"_s},
        {{{u"presetIndexes"_s, NiltJSONArray{}}}, u"Invalid argument: Brush preset indexes must be a nonempty array"_s},
        {{{u"presetIndexes"_s, NiltJSONArray{0.5}}},
         u"Invalid argument: Brush preset indexes must contain zero-based integers"_s},
        {{{u"presetIndexes"_s, NiltJSONArray{-1}}},
         u"Invalid argument: Brush preset indexes must contain zero-based integers"_s},
        {{{u"presetIndexes"_s, NiltJSONArray{9223372036854775808.0}}},
         u"Invalid argument: Brush preset indexes must contain zero-based integers"_s},
        {{{u"presetIndexes"_s, NiltJSONArray{0, 0}}},
         u"Invalid argument: Brush preset indexes must not contain duplicates"_s},
        {{{u"presetIndexes"_s, NiltJSONArray{1}}},
         u"Invalid argument: Brush preset indexes must select existing entries from the source library"_s},
        {{{u"inspectionMode"_s, u"merge"_s}},
         u"Invalid argument: Brush preset inspectionMode must be append or replace"_s},
        {{{u"path"_s, path(u"big.niltbrushes")}}, u"Invalid argument: Brush preset library exceeds the 5 MB limit"_s},
        {{{u"path"_s, path(u"junk.niltbrushes")}}, u"Invalid argument: File is not a valid .niltbrushes archive"_s},
    };
    // A copy, not a reference, so the comparison at the end is against the state before the calls.
    const std::vector<ImageEditorBrushPreset> before = custom();
    for (const char16_t* action : {u"inspectLibrary", u"import", u"replace"}) {
        for (const Case& c : errors) {
            NiltJSONObject arguments = c.arguments;
            arguments[u"action"_s] = QString::fromUtf16(action);
            // try_emplace keeps a path the case brings itself, as the oversized and junk files do,
            // and fills in the valid library for the others.
            arguments.try_emplace(u"path"_s, file);
            if (QString::fromUtf16(action) != u"inspectLibrary"_s && c.arguments.contains(u"inspectionMode"_s))
                continue; // only the inspection reads a mode
            EXPECT_EQ(errorText(call(arguments)), c.error) << qPrintable(QString::fromUtf16(action));
        }
    }
    // A file that cannot be read at all is the action's own failure.
    const QString missing = errorText(call({{u"action"_s, u"import"_s}, {u"path"_s, path(u"gone.niltbrushes")}}));
    // Just the start of the message is fixed, which tells this failure apart from the "Invalid
    // argument" refusals above.
    EXPECT_TRUE(missing.startsWith(u"Brush preset import failed: "_s)) << qPrintable(missing);
    EXPECT_EQ(custom(), before);
}

} // namespace
} // namespace nilt
