// The component library tools as a client reaches them: tokens, insertion
// and the master/instance actions.
#include "automation/selection/AutomationSelectionSupport.h"

#include "components/NiltComponentThemeSnapshots.h"
#include "components/NiltThemeTokenOperations.h"
#include "document/components/NiltComponentInstance.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace nilt {
namespace {

using namespace Qt::StringLiterals;
using test::AutomationFixture;
using test::member;

// Parses the snapshot text so that tests compare JSON values and not their formatting. Both
// dereferences rely on a built-in theme always encoding and decoding.
NiltJSONValue snapshotValue(NiltComponentTheme theme)
{
    return *decodeJSONText(tokenSnapshotJsonString(builtInTokenSnapshot(theme))->toUtf8());
}

// What a client reads for a refused argument.
QString invalid(const QString& message) { return u"Invalid argument: "_s + message; }

// A file that cannot be opened gives empty bytes, the same as an empty file.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opening for writing replaces earlier content, and the file is closed when the function returns,
// so a tool called next reads all the bytes. The function returns void because ASSERT_TRUE needs
// that; a failure leaves only this function, not the test that called it.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Adds short forms of the component tools and a temporary folder that is deleted together with the
// fixture, along with the files tests put in it.
struct ComponentFixture : AutomationFixture {
    ComponentFixture() : AutomationFixture(400, 300) {}

    // Dereferences the result, so it is for calls that must succeed; refused calls go through
    // `tokensError`.
    NiltJSONValue tokens(const NiltJSONObject& arguments = {}) { return *call(u"nilt.component.tokens"_s, arguments); }
    QString tokensError(const NiltJSONObject& arguments) { return error(u"nilt.component.tokens"_s, arguments); }
    // Sets a local token set taken from `theme` through a token file.
    void importLocal(NiltComponentTheme theme)
    {
        const QString path = dir.filePath(u"local.nilttokens.json"_s);
        writeFile(path, tokenSnapshotJsonString(builtInTokenSnapshot(theme))->toUtf8());
        ASSERT_TRUE(call(u"nilt.component.tokens"_s, {{u"action"_s, u"import"_s}, {u"path"_s, path}}));
    }
    // Relies on the tool selecting what it inserted: the id returned is that of the layer selected
    // after the call. EXPECT_TRUE is used because the fatal ASSERT forms cannot stand in a
    // function that returns a value.
    QUuid insert(const QString& kind)
    {
        EXPECT_TRUE(call(u"nilt.component.insert"_s, {{u"component"_s, kind}}));
        return *model.document.get().selectedLayerID;
    }
    NiltAutomationResult<NiltJSONValue> instance(const QString& action)
    {
        return call(u"nilt.component.instance"_s, {{u"action"_s, action}});
    }
    // The id must belong to a layer of the document, as the search result is dereferenced
    // directly.
    const ImageEditorLayer& layer(const QUuid& id) const
    {
        return *std::ranges::find(model.document.get().layers, id, &ImageEditorLayer::id);
    }

    QTemporaryDir dir;
};

TEST(ComponentTokensTool, GetAnswersTheTokensInForceOrTheNamedThemesOwn)
{
    ComponentFixture f;
    EXPECT_EQ(f.tokens(), snapshotValue(NiltComponentTheme::native));
    // A non-string action is "get".
    EXPECT_EQ(f.tokens({{u"action"_s, 3.0}}), snapshotValue(NiltComponentTheme::native));

    f.importLocal(NiltComponentTheme::chakraUI);
    // Three themes are now in play and each gives a different snapshot: chakraUI as the local set,
    // denseAdmin as the active theme, and native when named in the call. The answer therefore
    // shows which source was used.
    f.model.workspace.niltComponentTheme = NiltComponentTheme::denseAdmin;
    EXPECT_EQ(f.tokens(), snapshotValue(NiltComponentTheme::chakraUI)) << "the local set wins";
    EXPECT_EQ(f.tokens({{u"theme"_s, u"native"_s}}), snapshotValue(NiltComponentTheme::native));
    // Naming a theme with a non-string passes the local set over as well.
    EXPECT_EQ(f.tokens({{u"theme"_s, 2.0}}), snapshotValue(NiltComponentTheme::denseAdmin));
    // The snapshot carries the theme it was taken from, so it names chakraUI while the workspace
    // is set to denseAdmin.
    EXPECT_EQ(member(f.tokens(), u"theme"_s), NiltJSONValue(u"chakraUI"_s));
}

TEST(ComponentTokensTool, RefusesUnknownActionsThemesAndMissingPaths)
{
    ComponentFixture f;
    // Action and theme names are case-sensitive, and an empty path counts as a missing one. The
    // last three rows are valid requests that find nothing to work on, since the new document has
    // neither a component nor a local token set; their texts come without the "Invalid argument: "
    // prefix.
    const std::pair<NiltJSONObject, QString> cases[] = {
        {{{u"action"_s, u"Get"_s}}, invalid(u"Unknown component token action"_s)},
        {{{u"theme"_s, u"Native"_s}}, invalid(u"Unknown theme: Native"_s)},
        // The theme is checked before the path is looked for.
        {{{u"action"_s, u"export"_s}, {u"theme"_s, u"nope"_s}}, invalid(u"Unknown theme: nope"_s)},
        {{{u"action"_s, u"export"_s}}, invalid(u"Missing string argument: path"_s)},
        {{{u"action"_s, u"import"_s}, {u"path"_s, u""_s}}, invalid(u"Missing string argument: path"_s)},
        {{{u"action"_s, u"apply"_s}}, u"No applicable UI component is selected"_s},
        {{{u"action"_s, u"clear"_s}}, u"No local component token mapping is active"_s},
        {{{u"action"_s, u"refresh"_s}}, u"No mapped component uses local component tokens"_s},
    };
    for (const auto& [arguments, message] : cases)
        EXPECT_EQ(f.tokensError(arguments), message);
    // The rows share one fixture, so this single check covers them all: none of the refusals
    // recorded an entry.
    EXPECT_EQ(f.newHistory(), 0u);
}

TEST(ComponentTokensTool, ExportWritesWhatGetAnswersAndImportTakesItBack)
{
    ComponentFixture f;
    const QString path = f.dir.filePath(u"out/soft.nilttokens.json"_s);
    // The folder has to exist beforehand, because an export into a missing folder fails.
    ASSERT_TRUE(QDir().mkpath(f.dir.filePath(u"out"_s)));
    const NiltJSONValue result =
        f.tokens({{u"action"_s, u"export"_s}, {u"theme"_s, u"softMobile"_s}, {u"path"_s, path}});
    EXPECT_EQ(member(result, u"path"_s), NiltJSONValue(path));
    EXPECT_EQ(member(result, u"filename"_s), NiltJSONValue(u"soft.nilttokens.json"_s));
    EXPECT_EQ(member(result, u"snapshot"_s), snapshotValue(NiltComponentTheme::softMobile));
    // The file holds exactly the snapshot's JSON text, and `bytes` in the answer is the size of
    // that file.
    EXPECT_EQ(fileBytes(path), tokenSnapshotJsonString(builtInTokenSnapshot(NiltComponentTheme::softMobile))->toUtf8());
    EXPECT_EQ(member(result, u"bytes"_s), NiltJSONValue(fileBytes(path).size()));

    const NiltJSONValue imported = f.tokens({{u"action"_s, u"import"_s}, {u"path"_s, path}});
    EXPECT_EQ(member(imported, u"filename"_s), NiltJSONValue(u"soft.nilttokens.json"_s));
    EXPECT_EQ(member(imported, u"snapshot"_s), snapshotValue(NiltComponentTheme::softMobile));
    EXPECT_TRUE(hasLocalNiltThemeTokens(f.model));
    // Taken after the first import, so that the comparison below measures only the second one.
    const std::size_t history = f.historyCount();
    // The same file again changes nothing.
    ASSERT_TRUE(f.call(u"nilt.component.tokens"_s, {{u"action"_s, u"import"_s}, {u"path"_s, path}}));
    EXPECT_EQ(f.historyCount(), history);
}

TEST(ComponentTokensTool, FailedFilesChangeNothing)
{
    ComponentFixture f;
    const QString bad = f.dir.filePath(u"bad.nilttokens.json"_s);
    // The closing brace is missing, so parsing fails. Only the start of the message is compared,
    // which leaves the wording of the detail open.
    writeFile(bad, "{\"schemaVersion\": 1");
    EXPECT_TRUE(
        f.tokensError({{u"action"_s, u"import"_s}, {u"path"_s, bad}}).startsWith(u"Theme token import failed: "_s));
    const QString huge = f.dir.filePath(u"huge.nilttokens.json"_s);
    // 70000 bytes is over the limit of 65536. Spaces alone are not valid JSON either, so getting
    // the size message shows that the size is checked before the content is parsed.
    writeFile(huge, QByteArray(70000, ' '));
    EXPECT_EQ(f.tokensError({{u"action"_s, u"import"_s}, {u"path"_s, huge}}),
              u"Theme token import failed: Token file is larger than 65536 bytes"_s);
    EXPECT_TRUE(f.tokensError({{u"action"_s, u"import"_s}, {u"path"_s, f.dir.filePath(u"missing"_s)}})
                    .startsWith(u"Theme token import failed: "_s));
    // After three failed imports of different kinds, no local token set is in place.
    EXPECT_FALSE(hasLocalNiltThemeTokens(f.model));

    // An export into a folder that does not exist leaves no file behind.
    const QString nowhere = f.dir.filePath(u"no/such/dir/x.nilttokens.json"_s);
    EXPECT_TRUE(
        f.tokensError({{u"action"_s, u"export"_s}, {u"path"_s, nowhere}}).startsWith(u"Theme token export failed: "_s));
    EXPECT_FALSE(QFile::exists(nowhere));
    EXPECT_EQ(f.newHistory(), 0u);
}

// A client names the file, but an export writes only a token file, only
// where it was told in full, and never through what stands in the way.
TEST(ComponentTokensTool, ExportWritesOnlyTokenFilesAtAbsolutePaths)
{
    ComponentFixture f;
    // Sets up the destinations that must be refused: an existing file of another kind, a link
    // whose name and target both end in .json, and a folder with a .json name. The last two pass a
    // check on the name alone, so they are caught only by looking at what is on disk.
    const QString script = f.dir.filePath(u"run.sh"_s);
    writeFile(script, "#!/bin/sh\n");
    const QString elsewhere = f.dir.filePath(u"elsewhere.json"_s);
    writeFile(elsewhere, "{}");
    const QString link = f.dir.filePath(u"link.json"_s);
    ASSERT_TRUE(QFile::link(elsewhere, link));
    ASSERT_TRUE(QDir().mkpath(f.dir.filePath(u"folder.json"_s)));
    // Only the last extension counts, so "tokens.json.sh" is refused as a .sh file. A path
    // starting with "./" is still relative.
    const struct {
        QString path;
        QString error;
    } refusals[] = {
        {u"relative.nilttokens.json"_s, u"Theme token export needs an absolute path"_s},
        {u"./x.json"_s, u"Theme token export needs an absolute path"_s},
        {script, u"Theme token export writes only .json files"_s},
        {f.dir.filePath(u"tokens.json.sh"_s), u"Theme token export writes only .json files"_s},
        {link, u"Theme token export destination must be a regular file"_s},
        {f.dir.filePath(u"folder.json"_s), u"Theme token export destination must be a regular file"_s},
    };
    for (const auto& refusal : refusals)
        EXPECT_EQ(f.tokensError({{u"action"_s, u"export"_s}, {u"path"_s, refusal.path}}), invalid(refusal.error))
            << refusal.path.toStdString();
    // Reads the files back to show that a refusal comes before anything is written, either to the
    // script or through the link to its target.
    EXPECT_EQ(fileBytes(script), "#!/bin/sh\n");
    EXPECT_EQ(fileBytes(elsewhere), "{}");
    EXPECT_FALSE(QFile::exists(QDir::current().filePath(u"relative.nilttokens.json"_s)));
    // Reading is held to the same: the working folder is never asked.
    EXPECT_EQ(f.tokensError({{u"action"_s, u"import"_s}, {u"path"_s, u"relative.nilttokens.json"_s}}),
              invalid(u"Theme token import needs an absolute path"_s));

    // Upper-case extensions are the kind too; the answer names the file written.
    const QString upper = f.dir.filePath(u"sub/../Tokens.JSON"_s);
    // No "sub" folder was made in this test, so the path works only once "sub/.." has been
    // resolved. The answer gives the resolved path, with the upper-case extension kept.
    const NiltJSONValue written = f.tokens({{u"action"_s, u"export"_s}, {u"path"_s, upper}});
    EXPECT_EQ(member(written, u"path"_s), NiltJSONValue(f.dir.filePath(u"Tokens.JSON"_s)));
}

TEST(ComponentTokensTool, ApplyClearAndRefreshWorkOnTheComponents)
{
    ComponentFixture f;
    // Inserting the button also selects it, and apply needs a selected component.
    f.insert(u"button"_s);
    f.importLocal(NiltComponentTheme::glassmorphism);
    const NiltJSONValue applied = f.tokens({{u"action"_s, u"apply"_s}, {u"theme"_s, u"radixThemes"_s}});
    EXPECT_EQ(member(applied, u"action"_s), NiltJSONValue(u"apply"_s));
    // The import left the workspace theme at native, so `theme` answers native while the snapshot
    // holds the imported glassmorphism tokens. The radixThemes sent with the call appears in
    // neither.
    EXPECT_EQ(member(applied, u"theme"_s), NiltJSONValue(u"native"_s)) << "apply ignores the theme argument";
    EXPECT_EQ(member(applied, u"snapshot"_s), snapshotValue(NiltComponentTheme::glassmorphism));

    const NiltJSONValue refreshed = f.tokens({{u"action"_s, u"refresh"_s}});
    // The count is the number of components mapped to the local tokens, here the one button.
    EXPECT_EQ(member(refreshed, u"count"_s), NiltJSONValue(1.0));

    const NiltJSONValue cleared = f.tokens({{u"action"_s, u"clear"_s}});
    // With the local set gone the active theme's tokens are in force again. Clearing also ends the
    // button's use of local tokens, so a second clear and a refresh are both refused.
    EXPECT_EQ(member(cleared, u"snapshot"_s), snapshotValue(NiltComponentTheme::native));
    EXPECT_EQ(f.tokensError({{u"action"_s, u"clear"_s}}), u"No local component token mapping is active"_s);
    EXPECT_EQ(f.tokensError({{u"action"_s, u"refresh"_s}}), u"No mapped component uses local component tokens"_s);
}

TEST(ComponentInsertTool, ChecksKindThenThemeAndPlacesAtTheOrigin)
{
    ComponentFixture f;
    // The second row has an unknown component and an unknown theme, and the component is the one
    // reported. Only with a valid component, as in the third row, does the theme error appear.
    const std::pair<NiltJSONObject, QString> cases[] = {
        {{}, invalid(u"Missing string argument: component"_s)},
        {{{u"component"_s, u"Button"_s}, {u"theme"_s, u"bad"_s}}, invalid(u"Unknown component: Button"_s)},
        {{{u"component"_s, u"button"_s}, {u"theme"_s, u"bad"_s}}, invalid(u"Unknown theme: bad"_s)},
    };
    const std::size_t layers = f.layerCount();
    for (const auto& [arguments, message] : cases)
        EXPECT_EQ(f.error(u"nilt.component.insert"_s, arguments), message);
    EXPECT_EQ(f.layerCount(), layers);

    // The active theme again adds only the insertion; another theme adds its
    // own entry first.
    ASSERT_TRUE(f.call(u"nilt.component.insert"_s, {{u"component"_s, u"card"_s}, {u"theme"_s, u"native"_s}}));
    EXPECT_EQ(f.newHistory(), 1u);
    const NiltJSONValue summary =
        *f.call(u"nilt.component.insert"_s, {{u"component"_s, u"card"_s}, {u"theme"_s, u"denseAdmin"_s}});
    // One entry from the first card, then two from this call: the theme change and the insertion,
    // 1 + 2 = 3.
    EXPECT_EQ(f.newHistory(), 3u);
    EXPECT_EQ(f.model.workspace.niltComponentTheme.get(), NiltComponentTheme::denseAdmin);
    EXPECT_EQ(member(summary, u"selectedLayerId"_s),
              NiltJSONValue(automationUUIDText(*f.model.document.get().selectedLayerID)));

    // One coordinate alone is no origin: the component is centred.
    const QUuid centred = f.insert(u"badge"_s);
    ASSERT_TRUE(f.call(u"nilt.component.insert"_s, {{u"component"_s, u"badge"_s}, {u"x"_s, 3.0}}));
    const QUuid xOnly = *f.model.document.get().selectedLayerID;
    ASSERT_TRUE(f.call(u"nilt.component.insert"_s, {{u"component"_s, u"badge"_s}, {u"x"_s, 3.0}, {u"y"_s, 4.0}}));
    const QUuid placed = *f.model.document.get().selectedLayerID;
    // Returns the frame of the first layer whose parent is the given group, which stands for the
    // component's position. `groupID` is optional, so the id is wrapped in an optional to be
    // compared with it. The group must have at least one child.
    const auto childFrame = [&](const QUuid& group) {
        return std::ranges::find(f.model.document.get().layers, std::optional(group), &ImageEditorLayer::groupID)
            ->frame;
    };
    // With only x = 3 sent, the badge lands exactly where one without coordinates does. With both
    // x and y it lands elsewhere.
    EXPECT_EQ(childFrame(xOnly), childFrame(centred));
    EXPECT_NE(childFrame(placed), childFrame(centred));
}

TEST(ComponentInstanceTool, ListsEveryComponentGroupWithItsMaster)
{
    ComponentFixture f;
    const QUuid master = f.insert(u"button"_s);
    // The button just inserted is still selected, so it becomes the master, and its own group id
    // is reported as the active one.
    const NiltJSONValue made = *f.instance(u"makeMaster"_s);
    EXPECT_EQ(member(made, u"action"_s), NiltJSONValue(u"makeMaster"_s));
    EXPECT_EQ(member(made, u"activeMasterId"_s), NiltJSONValue(automationUUIDText(master)));

    const QUuid linked = f.insert(u"button"_s);
    const QUuid plain = f.insert(u"input"_s);
    // A component nested in a plain group is listed as well.
    f.edit([&](ImageEditorDocument& document) {
        // The plain component gets the new group's id before the group is moved into the document,
        // since `outer` should not be read after the move.
        ImageEditorLayer outer = ImageEditorLayer::group(u"Outer"_s, document.canvasSize);
        for (ImageEditorLayer& layer : document.layers.editAll())
            if (layer.id == plain)
                layer.groupID = outer.id;
        document.layers.push_back(std::move(outer));
        // Inserting the input left it selected, but link works on the selection. Both selection
        // fields are set to the second button so that they agree.
        document.selectedLayerIDs = {linked};
        document.selectedLayerID = linked;
    });
    const NiltJSONValue result = *f.instance(u"link"_s);
    const NiltJSONArray& components = *member(result, u"components"_s).arrayValue();
    // Three components are listed although the document also holds the group "Outer": it carries
    // no component instance and so is left out, while the input inside it is found.
    ASSERT_EQ(components.size(), 3u);
    // Builds the expected entry from the document itself. A component counts as master when its
    // master id is its own id, and one without a master id gives a null `masterId` and false.
    const auto entry = [&](const QUuid& id) {
        return NiltJSONValue(
            NiltJSONObject{{u"id"_s, automationUUIDText(id)},
                           {u"kind"_s, toString(f.layer(id).niltComponentInstance->kind)},
                           {u"masterId"_s, automationUUIDValue(f.layer(id).niltComponentInstance->masterID)},
                           {u"isMaster"_s, f.layer(id).niltComponentInstance->masterID == id}});
    };
    EXPECT_EQ(components[0], entry(master));
    EXPECT_EQ(member(components[0], u"isMaster"_s), NiltJSONValue(true));
    EXPECT_EQ(member(components[1], u"masterId"_s), NiltJSONValue(automationUUIDText(master)));
    EXPECT_EQ(member(components[1], u"isMaster"_s), NiltJSONValue(false));
    EXPECT_EQ(member(components[2], u"id"_s), NiltJSONValue(automationUUIDText(plain)));
    EXPECT_EQ(member(components[2], u"masterId"_s), NiltJSONValue());

    EXPECT_TRUE(f.instance(u"sync"_s));
    EXPECT_TRUE(f.instance(u"detach"_s));
    // The first detach removed the only link, so repeating it finds no linked instance among the
    // selection.
    EXPECT_EQ(f.error(u"nilt.component.instance"_s, {{u"action"_s, u"detach"_s}}),
              u"No linked component instances are selected"_s);
}

TEST(ComponentInstanceTool, RefusesBeforeChangingAnything)
{
    ComponentFixture f;
    // The document has no components, so each of the four valid actions is refused with its own
    // text. "MakeMaster" fails because action names are case-sensitive, and an empty action is
    // treated as a missing one; only these two carry the "Invalid argument: " prefix.
    const std::pair<QString, QString> cases[] = {
        {u"makeMaster"_s, u"No applicable UI component is selected"_s},
        {u"link"_s, u"No matching component master or link target is selected"_s},
        {u"sync"_s, u"No linked component instances are available to synchronize"_s},
        {u"detach"_s, u"No linked component instances are selected"_s},
        {u"MakeMaster"_s, invalid(u"Unknown component instance action"_s)},
        {u""_s, invalid(u"Missing string argument: action"_s)},
    };
    for (const auto& [action, message] : cases)
        EXPECT_EQ(f.error(u"nilt.component.instance"_s, {{u"action"_s, action}}), message) << action.toStdString();
    EXPECT_EQ(f.newHistory(), 0u);
}

} // namespace
} // namespace nilt
