// Brush preset library files: what the reader refuses and why, what the
// writer produces, and how read presets are named and counted when they
// join the custom presets.
#include "support/ViewModelTestSupport.h"

#include "editor/ImageEditorViewModel.h"
#include "paint/ImageEditorBrushPresetImportSelection.h"
#include "paint/ImageEditorBrushPresetManager.h"
#include "paint/ImageEditorBrushPresets.h"
#include "platform/L10n.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <deque>

#include <gtest/gtest.h>

namespace nilt {
namespace {

using Error = ImageEditorBrushPresetLibraryError;
using Library = ImageEditorBrushPresetLibrary;

// Fills in only id, name and size and leaves every other field at its default, so two presets
// built here differ only in what a test names. The name is optional because a preset may carry
// none.
ImageEditorBrushPreset preset(const QString& id, const std::optional<QString>& name, double size = 20)
{
    ImageEditorBrushPreset p;
    p.id = id;
    p.name = name;
    p.size = size;
    return p;
}

// Takes the version as a raw JSON value, which lets a test write a number, a fraction, text or
// nothing at all in its place. The result is the text of a whole file, ready for decoding or
// import.
QByteArray libraryText(const QJsonValue& version, const QJsonArray& presets)
{
    QJsonObject object{{QStringLiteral("presets"), presets}};
    // Undefined stands for a file without the key, the "no version" case. A null value would still
    // be written, as null, and would test something else.
    if (!version.isUndefined())
        object.insert(QStringLiteral("formatVersion"), version);
    return QJsonDocument(object).toJson();
}

// Preset i has the id "Pi" and the name "Preset i", so the names left after an import tell which
// positions of the file were taken. All have the default size of 20.
QJsonArray presetList(int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(toJson(preset(QStringLiteral("P%1").arg(i), QStringLiteral("Preset %1").arg(i))));
    return list;
}

// Decoding is all or nothing: one unreadable preset refuses the whole file, while an unknown extra
// member beside the two known ones is ignored.
TEST(BrushPresetLibraryDecoding, RefusesEachKindOfBadFileWithItsOwnError)
{
    QJsonArray oneBad = presetList(3);
    // The broken entry has an id and nothing else. It goes in at position 1, giving good, broken,
    // good, good, so a reader that looked only at the first or last entry would miss it.
    oneBad.insert(1, QJsonObject{{QStringLiteral("id"), QStringLiteral("broken")}});
    QJsonObject extra = QJsonDocument::fromJson(libraryText(1, presetList(1))).object();
    extra.insert(QStringLiteral("comment"), QStringLiteral("ignored"));

    struct Case {
        const char* name;
        QByteArray data;
        std::optional<Error> error;
    };
    // An empty error means the file must decode. The rows also fix which error wins: version 2
    // with readable presets is unsupportedFormatVersion, but version 2 with a broken preset is
    // invalidFile, so the presets are judged before the version is blamed. A version of "1" or 1.5
    // counts as a damaged file, not as an unsupported version.
    const Case cases[] = {
        {"version 1 with presets", libraryText(1, presetList(2)), std::nullopt},
        {"another member beside the two", QJsonDocument(extra).toJson(), std::nullopt},
        {"version 2", libraryText(2, presetList(2)), Error::unsupportedFormatVersion},
        {"version 2 with a broken preset", libraryText(2, oneBad), Error::invalidFile},
        {"no presets", libraryText(1, QJsonArray{}), Error::emptyLibrary},
        {"no version", libraryText(QJsonValue::Undefined, presetList(1)), Error::invalidFile},
        {"version as text", libraryText(QStringLiteral("1"), presetList(1)), Error::invalidFile},
        {"fractional version", libraryText(1.5, presetList(1)), Error::invalidFile},
        {"one broken preset among good ones", libraryText(1, oneBad), Error::invalidFile},
        {"presets not a list", QByteArray(R"({"formatVersion": 1, "presets": {}})"), Error::invalidFile},
        {"top level a list", QByteArray("[1, 2]"), Error::invalidFile},
        {"not JSON", QByteArray("\xff\xfe{"), Error::invalidFile},
        {"empty", QByteArray(), Error::invalidFile},
        {"past the size limit", QByteArray(Library::maximumFileSize + 1, ' '), Error::fileTooLarge},
    };
    for (const Case& c : cases) {
        const auto decoded = Library::decodePresets(c.data);
        if (c.error) {
            // This has to end the test on failure, because the next line reads error(), which is
            // there only when decoding was refused. The case name in the message tells which row
            // it was.
            ASSERT_FALSE(decoded) << c.name;
            EXPECT_EQ(decoded.error(), *c.error) << c.name;
        } else {
            EXPECT_TRUE(decoded) << c.name;
        }
    }
}

// The limit is inclusive: a file of exactly maximumFileSize bytes is read, and one byte more is
// refused.
TEST(BrushPresetLibraryDecoding, ReadsAFileAtTheLimitAndRefusesOneByteMoreUnread)
{
    QTemporaryDir dir;
    const QString atLimit = dir.filePath(QStringLiteral("at.niltbrushes"));
    const QString overLimit = dir.filePath(QStringLiteral("over.niltbrushes"));
    for (const auto& [path, size] :
         {std::pair{atLimit, Library::maximumFileSize}, std::pair{overLimit, Library::maximumFileSize + 1}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Resizing gives the file its length without writing any library text. That is enough
        // here, since readFileData hands back bytes and leaves judging them to decodePresets.
        ASSERT_TRUE(file.resize(size));
    }
    const auto read = Library::readFileData(atLimit);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->size(), Library::maximumFileSize);
    const auto refused = Library::readFileData(overLimit);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), Error::fileTooLarge);
    EXPECT_EQ(statusMessage(refused.error()),
              L10n::string(QStringLiteral("imageEditor.status.brushPresetFileTooLarge")));

    // A path that cannot be read comes back as an error value like any other, and the user sees
    // the same sentence as for a damaged file.
    const auto missing = Library::readFileData(dir.filePath(QStringLiteral("missing")));
    ASSERT_FALSE(missing);
    EXPECT_EQ(statusMessage(missing.error()),
              L10n::string(QStringLiteral("imageEditor.status.brushPresetFileInvalid")));
    EXPECT_FALSE(Library::readFileData(dir.path())) << "a folder is not a file";
}

// Answers the install questions from a list (cancelled when it runs out)
// and keeps what was asked.
class AnsweringPrompts : public ImageEditorBrushPresetLibraryPrompts {
public:
    // Puts itself in place of the shared prompts for as long as it lives, and the destructor puts
    // the earlier one back. Instances must therefore end in the reverse order of their creation,
    // as locals do.
    AnsweringPrompts() : previous_(shared()) { setShared(this); }
    ~AnsweringPrompts() override { setShared(previous_); }

    // One entry is used up per question, from the front. An entry that is an empty list is still
    // an answer, "confirmed with nothing chosen", whereas an empty queue cancels.
    std::deque<std::vector<qint64>> answers;
    // Holds copies, so a question can be examined after the install that asked it has finished.
    // Adding another question may move the earlier ones in memory.
    std::vector<ImageEditorBrushPresetLibraryConfirmation> asked;

    // Records the question first, so cancelled ones are counted too, then answers before
    // returning. install() below depends on getting its result within the same call.
    void confirmInstallation(ImageEditorViewModel&, const ImageEditorBrushPresetLibraryConfirmation& confirmation,
                             std::function<void(std::optional<std::vector<qint64>>)> completion) override
    {
        asked.push_back(confirmation);
        if (answers.empty())
            return completion(std::nullopt);
        // The answer is copied out because pop_front destroys the front element. It is removed
        // before completion runs, so a further question asked from there would get the next answer
        // and not this one again.
        std::vector<qint64> answer = answers.front();
        answers.pop_front();
        completion(answer);
    }

private:
    // Not owned, only remembered so that it can be put back.
    ImageEditorBrushPresetLibraryPrompts* previous_;
};

class BrushPresetLibraryModel : public ::testing::Test {
protected:
    // Must stay declared before model, which is a reference into it: members are initialised in
    // the order of their declaration.
    test::ViewModelFixture fixture{QStringLiteral("Presets"), 8, 8};
    ImageEditorViewModel& model = fixture.model();

    // Turns the callback style of installBrushPresetLibraryFile into a plain return value. The
    // callback writes to a local variable by reference, so it must run before this method returns,
    // which AnsweringPrompts makes possible.
    bool install(const QString& path, ImageEditorBrushPresetLibraryInspectionMode mode)
    {
        // Starts empty so that "never called back" can be told from "called back with false". The
        // first fails the expectation below, the second is a normal result.
        std::optional<bool> installed;
        installBrushPresetLibraryFile(model, path, mode, [&](bool value) { installed = value; });
        EXPECT_TRUE(installed) << "the answer came at once";
        return installed.value_or(false);
    }

    // Sets the list directly, without the renaming, new ids and limit that an import applies.
    void setCustom(std::vector<ImageEditorBrushPreset> presets) { model.brush.customBrushPresets = std::move(presets); }
    // Gives the names in list order. A preset without a name shows up as an empty string, so the
    // positions still match the list.
    std::vector<QString> names() const
    {
        std::vector<QString> result;
        for (const auto& p : model.brush.customBrushPresets.get())
            result.push_back(p.name.value_or(QString()));
        return result;
    }
};

// Covers the writer's choice of presets: a list of ids picks and orders them, no list means all of
// them, and a choice that matches nothing is an error instead of an empty file.
TEST_F(BrushPresetLibraryModel, WritesTheNamedPresetsInTheOrderAskedAndReadsThemBack)
{
    setCustom({preset(QStringLiteral("A"), QStringLiteral("Alpha"), 10),
               preset(QStringLiteral("B"), QStringLiteral("Beta"), 30)});
    // The model holds A then B, and the file must hold B then A. The unknown id "gone" is passed
    // over without an error because the other ids match.
    const auto data = brushPresetLibraryData(
        model, std::vector<QString>{QStringLiteral("B"), QStringLiteral("gone"), QStringLiteral("A")});
    ASSERT_TRUE(data);
    // Compares positions in the raw text, since the order of the keys is lost once the JSON has
    // been parsed.
    EXPECT_LT(data->indexOf("\"formatVersion\""), data->indexOf("\"presets\"")) << "keys sorted";
    const auto read = Library::decodePresets(*data);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 2u);
    // Whole presets are compared, ids included. Decoding keeps the ids found in the file; it is
    // the import that replaces them.
    EXPECT_EQ((*read)[0], model.brush.customBrushPresets.get()[1]);
    EXPECT_EQ((*read)[1], model.brush.customBrushPresets.get()[0]);

    const auto all = brushPresetLibraryData(model, std::nullopt);
    ASSERT_TRUE(all);
    EXPECT_EQ(Library::decodePresets(*all).value(), model.brush.customBrushPresets.get());

    // An empty list of ids asks for nothing and is refused, unlike nullopt above, which asks for
    // everything. Passing one for the other would change the result from all presets to an error.
    for (const std::optional<std::vector<QString>>& ids : {std::optional<std::vector<QString>>{std::vector<QString>{}},
                                                           std::optional{std::vector{QStringLiteral("gone")}}}) {
        const auto none = brushPresetLibraryData(model, ids);
        ASSERT_FALSE(none);
        EXPECT_EQ(none.error(), Error::noMatchingPresets);
    }
    setCustom({});
    // Asking for everything is refused as well when there are no custom presets.
    EXPECT_EQ(brushPresetLibraryData(model, std::nullopt).error(), Error::noMatchingPresets);
}

TEST_F(BrushPresetLibraryModel, ImportNamesClashesWithCopySuffixesAndStopsAtTheLimit)
{
    setCustom({preset(QStringLiteral("S"), QStringLiteral("Soft"))});
    // Four names, each with its own rule. "Soft" clashes with the existing preset and gets the
    // copy suffix. "  Soft \n" is trimmed to "Soft", clashes twice and gets the suffix with number
    // 2. "soft" is left alone because clashes are case-sensitive. The blank name becomes the
    // untitled one.
    const Library library{.presets = {preset(QStringLiteral("S"), QStringLiteral("Soft"), 5),
                                      preset(QStringLiteral("X"), QStringLiteral("  Soft \n"), 6),
                                      preset(QStringLiteral("Y"), QStringLiteral("soft"), 7),
                                      preset(QStringLiteral("Z"), QStringLiteral("   "), 8)}};
    const auto result = importBrushPresetLibraryData(model, library.encoded());
    ASSERT_TRUE(result);
    // The three counts are presets installed, presets replaced and presets skipped for lack of
    // room.
    EXPECT_EQ(*result, (ImageEditorBrushPresetImportResult{4, 0, 0}));
    const QString copy = L10n::string(QStringLiteral("imageEditor.brushPreset.copySuffix"));
    const QString copy2 = L10n::format(QStringLiteral("imageEditor.brushPreset.copySuffixIndexed"), qint64(2));
    EXPECT_EQ(names(), (std::vector<QString>{QStringLiteral("Soft"), QStringLiteral("Soft") + copy,
                                             QStringLiteral("Soft") + copy2, QStringLiteral("soft"),
                                             L10n::string(QStringLiteral("imageEditor.brushPreset.untitled"))}));
    const auto& custom = model.brush.customBrushPresets.get();
    EXPECT_NE(custom[1].id, QStringLiteral("S")) << "ids from a file are replaced";
    // Size 5 comes from the file's "S", whereas the existing "S" has size 20. The settings are
    // taken over even though the id is not.
    EXPECT_EQ(custom[1].size, 5);
    // The last preset installed ends up as the selected one.
    EXPECT_EQ(model.brush.selectedBrushPresetID.get(), custom.back().id);
    EXPECT_EQ(model.workspace.statusText.get(), result->statusMessage(false));

    // A long name keeps its suffix inside the name limit.
    const QString longName(100, QLatin1Char('n'));
    // The two equal names clash with each other inside one file. The second must be exactly as
    // long as the limit and still end with the suffix, so the shortening has to come out of the
    // name and never out of the suffix.
    const auto plan = brushPresetInstallationPlan({longName, longName}, {0, 1}, 2, {});
    ASSERT_EQ(plan.size(), 2u);
    EXPECT_EQ(plan[1].installedTitle.size(), ImageEditorBrushPreset::maximumNameLength);
    EXPECT_TRUE(plan[1].installedTitle.endsWith(copy));
    EXPECT_TRUE(plan[1].isRenamed());

    // 98 presets and a library of 5: two fit, three are skipped.
    std::vector<ImageEditorBrushPreset> many;
    // The ids and names M0 to M97 are all different from "Preset 0" and onwards, so no renaming
    // mixes with the counting here.
    for (int i = 0; i < 98; ++i)
        many.push_back(preset(QStringLiteral("M%1").arg(i), QStringLiteral("M%1").arg(i)));
    setCustom(many);
    const auto full = importBrushPresetLibraryData(model, libraryText(1, presetList(5)));
    ASSERT_TRUE(full);
    EXPECT_EQ(*full, (ImageEditorBrushPresetImportResult{2, 0, 3}));
    EXPECT_EQ(model.brush.customBrushPresets.get().size(), 100u);
    // The room goes to the first presets in the file: 98 + 2 = 100, which leaves "Preset 1" as the
    // last one and skips "Preset 2" to "Preset 4".
    EXPECT_EQ(model.brush.customBrushPresets.get().back().name, QStringLiteral("Preset 1"));
}

TEST_F(BrushPresetLibraryModel, ReplaceInstallsTheSelectionAndForgetsUsageOfRemovedPresets)
{
    setCustom({preset(QStringLiteral("old"), QStringLiteral("Old"))});
    // One id of a preset about to be removed and one that is not a custom preset. Only the first
    // may vanish from the favourites.
    model.brush.favoriteBrushPresetIDs = std::vector<QString>{QStringLiteral("old"), QStringLiteral("built-in-9-px")};
    model.brush.recentBrushPresetIDs = std::vector<QString>{QStringLiteral("old")};
    const double sizeBefore = model.brush.brushSize.get();
    // The selection is given as 2, 0, yet the presets are installed in file order, as the names
    // below show.
    const auto result = replaceBrushPresetLibraryData(model, libraryText(1, presetList(3)), std::vector<qint64>{2, 0});
    ASSERT_TRUE(result);
    // Two installed and one, "Old", replaced. "Preset 1" was left out by choice and does not count
    // as skipped.
    EXPECT_EQ(*result, (ImageEditorBrushPresetImportResult{2, 1, 0}));
    EXPECT_EQ(names(), (std::vector<QString>{QStringLiteral("Preset 0"), QStringLiteral("Preset 2")}));
    EXPECT_EQ(model.brush.favoriteBrushPresetIDs.get(), std::vector<QString>{QStringLiteral("built-in-9-px")});
    EXPECT_TRUE(model.brush.recentBrushPresetIDs.get().empty());
    EXPECT_EQ(model.brush.brushSize.get(), sizeBefore) << "settings are not applied";
    EXPECT_EQ(model.workspace.statusText.get(),
              L10n::format(QStringLiteral("imageEditor.status.brushPresetLibraryReplacedSelection"), qint64(2),
                           qint64(1), qint64(0)));

    // Nothing chosen, one past the last index (valid ones are 0 to 2) and a negative index. A bad
    // index refuses the whole call; it is not quietly dropped as sanitizedSelection does.
    for (const std::vector<qint64>& bad : {std::vector<qint64>{}, std::vector<qint64>{3}, std::vector<qint64>{-1}}) {
        const auto refused = importBrushPresetLibraryData(model, libraryText(1, presetList(3)), bad);
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error(), Error::invalidPresetSelection);
    }
    EXPECT_EQ(model.brush.customBrushPresets.get().size(), 2u) << "a refused selection installs nothing";
}

TEST_F(BrushPresetLibraryModel, FileFlowsReportInTheStatusLine)
{
    QTemporaryDir dir;
    setCustom({preset(QStringLiteral("A"), QStringLiteral("Hard / Round: big\nsoft"))});
    // A single preset lends its name to the file. The slash and the colon become hyphens and the
    // line break becomes a space, which leaves a name that fits on one line and holds no path
    // separator.
    EXPECT_EQ(brushPresetLibraryFileName(model, std::vector{QStringLiteral("A")}),
              QStringLiteral("Hard - Round- big soft.niltbrushes"));
    EXPECT_EQ(brushPresetLibraryFileName(model, std::nullopt),
              L10n::string(QStringLiteral("imageEditor.brushPreset.libraryFilename")) + QStringLiteral(".niltbrushes"));

    const QString path = dir.filePath(QStringLiteral("mine.niltbrushes"));
    // The installs below read this file, so there is no point in going on without it.
    ASSERT_TRUE(exportBrushPresetLibraryFile(model, path, std::nullopt));
    EXPECT_EQ(model.workspace.statusText.get(), L10n::format(QStringLiteral("imageEditor.status.brushPresetExported"),
                                                             QStringLiteral("mine.niltbrushes")));
    // The install asks first; a cancelled question says nothing.
    AnsweringPrompts prompts;
    // Taken after the export, so it holds the export message. Any text written by a cancelled
    // install would replace it and be noticed.
    const QString statusBefore = model.workspace.statusText.get();
    // No answer is queued yet, so the question is cancelled.
    EXPECT_FALSE(install(path, ImageEditorBrushPresetLibraryInspectionMode::append));
    EXPECT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(model.workspace.statusText.get(), statusBefore);
    EXPECT_EQ(model.brush.customBrushPresets.get().size(), 1u);
    // Confirming with nothing chosen ends as quietly as cancelling. The same empty selection given
    // straight to importBrushPresetLibraryData is an invalidPresetSelection error.
    prompts.answers.push_back(std::vector<qint64>{});
    EXPECT_FALSE(install(path, ImageEditorBrushPresetLibraryInspectionMode::append)) << "nothing chosen";
    EXPECT_EQ(model.workspace.statusText.get(), statusBefore);
    prompts.answers.push_back(std::vector<qint64>{0});
    EXPECT_TRUE(install(path, ImageEditorBrushPresetLibraryInspectionMode::append));
    EXPECT_EQ(model.brush.customBrushPresets.get().size(), 2u);
    // A reference into the list of questions, good only until the next install adds one. It is
    // therefore checked before the replacing install below.
    const ImageEditorBrushPresetLibraryConfirmation& asked = prompts.asked.back();
    EXPECT_FALSE(asked.isDestructive);
    EXPECT_EQ(asked.inspection.installableCount, 1);
    EXPECT_EQ(asked.informativeText,
              L10n::format(QStringLiteral("imageEditor.brushPreset.importConfirmation.message"),
                           QStringLiteral("mine.niltbrushes"), qint64(1), qint64(1), qint64(0), qint64(1)));

    // Replacing warns; of three presets two chosen, the status counts the third.
    const QString three = dir.filePath(QStringLiteral("three.niltbrushes"));
    QFile threeFile(three);
    ASSERT_TRUE(threeFile.open(QIODevice::WriteOnly));
    threeFile.write(libraryText(1, presetList(3)));
    // Closing writes out what is still buffered. The install opens the file by its path and could
    // otherwise find it empty.
    threeFile.close();
    prompts.answers.push_back(std::vector<qint64>{0, 2});
    EXPECT_TRUE(install(three, ImageEditorBrushPresetLibraryInspectionMode::replace));
    EXPECT_TRUE(prompts.asked.back().isDestructive);
    EXPECT_EQ(prompts.asked.back().confirmButtonTitle,
              L10n::string(QStringLiteral("imageEditor.action.brushPresetReplaceLibrary")));
    EXPECT_EQ(names(), (std::vector<QString>{QStringLiteral("Preset 0"), QStringLiteral("Preset 2")}));
    // Two presets were replaced here, as against one in the test above, and the message is the
    // same. The middle number is thus the count of presets left unchosen, not of those replaced.
    EXPECT_EQ(model.workspace.statusText.get(),
              L10n::format(QStringLiteral("imageEditor.status.brushPresetLibraryReplacedSelection"), qint64(2),
                           qint64(1), qint64(0)));

    // A file that cannot be read never reaches the question.
    QFile newer(dir.filePath(QStringLiteral("newer.niltbrushes")));
    ASSERT_TRUE(newer.open(QIODevice::WriteOnly));
    // The preset itself is good, so the version alone is the reason for the refusal.
    newer.write(libraryText(2, presetList(1)));
    newer.close();
    // Earlier questions are still in the list, so the test is that the count does not grow.
    const std::size_t questions = prompts.asked.size();
    EXPECT_FALSE(install(newer.fileName(), ImageEditorBrushPresetLibraryInspectionMode::append));
    EXPECT_EQ(prompts.asked.size(), questions);
    EXPECT_EQ(model.workspace.statusText.get(),
              L10n::string(QStringLiteral("imageEditor.status.brushPresetUnsupportedVersion")));
    EXPECT_EQ(model.brush.customBrushPresets.get().size(), 2u);

    EXPECT_FALSE(exportBrushPresetLibraryFile(model, dir.filePath(QStringLiteral("no/such/folder/x.niltbrushes")),
                                              std::nullopt));
    // The file that could not be written and why, not a word about the presets.
    EXPECT_EQ(model.workspace.statusText.get(),
              L10n::format(QStringLiteral("imageEditor.error.fileWriteFailed"), QStringLiteral("x.niltbrushes"),
                           L10n::string(QStringLiteral("imageEditor.error.writeReason.noFolder"))));
}

// The policy works on plain index sets. In most calls the last two numbers are how many presets
// the file has and how many may be chosen; the result never goes beyond either.
TEST(BrushPresetImportSelection, RulesKeepTheSelectionInsideTheFileAndTheRoom)
{
    using namespace ImageEditorBrushPresetImportSelectionPolicy;
    using Set = IndexSet;
    EXPECT_EQ(defaultSelection(5, 3), (Set{0, 1, 2}));
    EXPECT_EQ(defaultSelection(2, 0), Set{});
    // Of 7, 4, 1 and 0 the 7 lies outside a file of five. The remaining 0, 1, 4 are cut to two,
    // and the lowest indexes are the ones kept.
    EXPECT_EQ(sanitizedSelection({7, 4, 1, 0}, 5, 2), (Set{0, 1})) << "outside the file dropped, then cut to the room";
    EXPECT_EQ(toggling(3, {0, 1, 2}, 5, 3), (Set{0, 1, 2})) << "no room: unchanged";
    // Switching an index off works even when the room is used up; only adding needs room.
    EXPECT_EQ(toggling(1, {0, 1, 2}, 5, 3), (Set{0, 2}));
    EXPECT_EQ(toggling(9, {0}, 5, 3), Set{0});
    // Only visible rows are inverted. 0 is hidden and stays, 1 is switched off, then 2 and 3 are
    // added, which makes three, and 4 no longer fits.
    EXPECT_EQ(invertingVisible({1, 2, 3, 4}, {0, 1}, 6, 3), (Set{0, 2, 3}));
    EXPECT_EQ(selectingVisible({1, 3, 4}, {0}, 6, 3), (Set{0, 1, 3})) << "ascending until the room is used";
    EXPECT_EQ(deselectingVisible({1, 3}, {0, 1, 3}, 6, 3), Set{0}) << "hidden selected presets stay";

    const std::vector<QString> titles{QStringLiteral("Bristle"), QStringLiteral("BRISTLE"), QStringLiteral("Café"),
                                      QStringLiteral("Soft")};
    // The search text is trimmed and compared without regard to case or, as the next line shows,
    // accents. A blank search shows every row.
    EXPECT_EQ(visibleIndexes(titles, QStringLiteral("  bristle\n")), (Set{0, 1}));
    EXPECT_EQ(visibleIndexes(titles, QStringLiteral("cafe")), Set{2});
    EXPECT_EQ(visibleIndexes(titles, QStringLiteral(" ")), (Set{0, 1, 2, 3}));

    const std::vector<QString> names{QStringLiteral("b"), QStringLiteral("A"), QStringLiteral("a")};
    EXPECT_EQ(orderedIndexes(names, {0, 1, 2}, ImageEditorBrushPresetSortOrder::nameAscending),
              (std::vector<qint64>{1, 2, 0}));
    // "A" and "a" are equal for sorting, and ties keep file order in both directions. Descending
    // therefore gives 0, 1, 2 and not 0, 2, 1, which simply reversing the ascending list would
    // give.
    EXPECT_EQ(orderedIndexes(names, {0, 1, 2}, ImageEditorBrushPresetSortOrder::nameDescending),
              (std::vector<qint64>{0, 1, 2}));
    EXPECT_EQ(orderedIndexes(names, {2, 0}, ImageEditorBrushPresetSortOrder::catalog), (std::vector<qint64>{0, 2}));
}

TEST(BrushPresetImportSelection, SummariesRoundAndTheThumbnailTipHasAFloor)
{
    ImageEditorBrushPreset p;
    // Both halves round up: the size 12.5 is shown as 13, and the hardness 0.125, a fraction,
    // becomes 12.5 per cent and then 13. Flow and spacing go into the text as they are.
    p.size = 12.5;
    p.hardness = 0.125;
    p.flow = 100;
    p.spacing = 25;
    EXPECT_EQ(brushPresetPrimarySummary(p), L10n::format(QStringLiteral("imageEditor.brushPreset.summaryPrimary"),
                                                         qint64(13), qint64(13), qint64(100), qint64(25)));
    p.tipRoundness = 10;
    const QSizeF tip = ImageEditorBrushPresetLibraryThumbnailRenderer::tipSize(p, QSizeF(36, 36));
    EXPECT_DOUBLE_EQ(tip.width(), 24.48);
    // A tenth of the width would be 2.448, too thin to see well, so the height is held at 4.
    EXPECT_DOUBLE_EQ(tip.height(), 4);
    const QImage image = ImageEditorBrushPresetLibraryThumbnailRenderer::image(p);
    EXPECT_EQ(image.size(), QSize(36, 36));
    // The corner must be fully transparent, while the centre pixel checked next must be bright.
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "the backdrop is inset by a point";
    EXPECT_GT(qRed(image.pixel(18, 18)), 200) << "the tip is drawn at the centre";
}

// The return value is the number of presets removed. Zero is not silent: it has a status message
// of its own.
TEST_F(BrushPresetLibraryModel, ResetReportsWhatItRemovedOrThatThereWasNothing)
{
    setCustom({});
    EXPECT_EQ(resetBrushPresetLibrary(model), 0);
    EXPECT_EQ(model.workspace.statusText.get(),
              L10n::string(QStringLiteral("imageEditor.status.brushPresetLibraryResetUnavailable")));
    setCustom({preset(QStringLiteral("A"), QStringLiteral("One")), preset(QStringLiteral("B"), QStringLiteral("Two"))});
    EXPECT_EQ(resetBrushPresetLibrary(model), 2);
    EXPECT_EQ(model.workspace.statusText.get(),
              L10n::format(QStringLiteral("imageEditor.status.brushPresetLibraryReset"), qint64(2)));
}

} // namespace
} // namespace nilt
