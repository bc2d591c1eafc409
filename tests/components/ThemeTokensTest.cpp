// The theme tables, the stored token form and the editor's theme state:
// selecting, copying, exporting, importing and clearing tokens.
#include "ComponentTestSupport.h"

#include "components/NiltComponentInsertion.h"
#include "components/NiltComponentThemeBuiltInTokens.h"
#include "components/NiltComponentThemeSnapshots.h"
#include "components/NiltThemeTokenOperations.h"
#include "platform/L10n.h"
#include "support/FifoFile.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace nilt {
namespace {

using test::ComponentDocument;

// Returns the path for the import calls. The file closes when this function ends, so its bytes are
// flushed before a test reads them. An existing file of that name is overwritten.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

// Goes through the stored JSON form without validating, which lets the tests write files for
// snapshots that an import must refuse.
QByteArray snapshotBytes(const NiltComponentThemeTokenSnapshot& snapshot)
{
    return QJsonDocument(toJson(snapshot)).toJson();
}

TEST(ComponentThemeSnapshots, BuiltInColoursWriteAsTheirHexTexts)
{
    const NiltComponentThemeTokenSnapshot glass = builtInTokenSnapshot(NiltComponentTheme::glassmorphism);
    // Translucent surfaces: 0.72, 0.56 and 0.5 (127.5 rounds up) of alpha.
    EXPECT_EQ(glass.colors.at("surface"), "#1A264AB8");
    // 0.56 of 255 is 142.8, which rounds to 143, or 8F.
    EXPECT_EQ(glass.colors.at("subtleSurface"), "#384D7D8F");
    EXPECT_EQ(glass.colors.at("border"), "#BADEFF80");
    // An opaque colour still carries its alpha, so the text has eight digits here too.
    EXPECT_EQ(glass.colors.at("onAccent"), "#0A1C33FF");
    const NiltComponentThemeTokenSnapshot native = builtInTokenSnapshot(NiltComponentTheme::native);
    EXPECT_EQ(native.colors.at("accent"), "#337AF2FF");
    EXPECT_EQ(native.colors.at("surface"), "#FAFAFAFF");
    EXPECT_EQ(native.colors.size(), 8u);
    EXPECT_EQ(native.metrics, (std::map<QString, double>{{"cornerRadius", 8}, {"spacing", 8}}));
    EXPECT_EQ(builtInTokenSnapshot(NiltComponentTheme::chakraUI).librarySource, "chakraUI");
    // The source is not always the theme's own name: this theme is filed under a shared one.
    EXPECT_EQ(builtInTokenSnapshot(NiltComponentTheme::softMobile).librarySource, "niltOriginal");

    // Rebuilt tokens are the stored texts, not the table's decimals.
    const NiltComponentThemeTokens rebuilt = *makeTokens(native);
    // The stored green of the accent is 7A, which is 122, so it comes back as 122/255, about
    // 0.4784. A table value that is not a whole number of 255ths would differ slightly, hence the
    // comparison with the stored fraction.
    EXPECT_DOUBLE_EQ(rebuilt.accent.green, 122.0 / 255.0);
}

// The keys are listed in the order a sorted writer gives them, with the members of an object
// straight after the object's own key. The quotes belong to the search text: without them "accent"
// would also match inside "accentBorder".
TEST(ComponentThemeSnapshots, JsonTextIsIndentedWithSortedKeysAndReadsBack)
{
    const NiltComponentThemeTokenSnapshot snapshot = builtInTokenSnapshot(NiltComponentTheme::radixThemes);
    const QString text = *tokenSnapshotJsonString(snapshot);
    const QStringList order{"\"colors\"",   "\"accent\"",        "\"accentBorder\"",  "\"border\"",
                            "\"onAccent\"", "\"primaryText\"",   "\"secondaryText\"", "\"subtleSurface\"",
                            "\"surface\"",  "\"librarySource\"", "\"metrics\"",       "\"cornerRadius\"",
                            "\"spacing\"",  "\"schemaVersion\"", "\"theme\""};
    // Starts below any valid index so that a first key at position 0 would pass. A key that is
    // missing gives -1, which is never greater than the position before it, so absence fails as
    // well as wrong order.
    qsizetype at = -1;
    for (const QString& key : order) {
        const qsizetype next = text.indexOf(key);
        EXPECT_GT(next, at) << key.toStdString();
        at = next;
    }
    EXPECT_TRUE(text.contains("\n    "));
    // Comparing whole snapshots covers the fields the key search cannot check, such as the colour
    // texts and metric values.
    EXPECT_EQ(*fromJson<NiltComponentThemeTokenSnapshot>(QJsonDocument::fromJson(text.toUtf8()).object()), snapshot);
}

TEST(ComponentThemeSnapshots, ThemesNameTheirLibrarySourceInTheirPickerTitle)
{
    EXPECT_EQ(librarySource(NiltComponentTheme::radixThemes), NiltComponentLibrarySource::radixThemes);
    EXPECT_EQ(libraryTitle(NiltComponentTheme::chakraUI),
              L10n::format(QStringLiteral("nilt.theme.libraryTitle"), L10n::string("nilt.librarySource.chakraUI"),
                           L10n::string("nilt.theme.chakraUI")));
    // A missing text shows as its own key, and these keys start with "nilt.", so that prefix
    // reveals an attribution without a translation.
    for (NiltComponentLibrarySource source : allCases<NiltComponentLibrarySource>())
        EXPECT_FALSE(attribution(source).startsWith("nilt.")) << toString(source).toStdString();
    EXPECT_EQ(defaultTokenFileName(NiltComponentTheme::native), "native.nilttokens.json");
}

// The document starts in the native theme, which makes the first selection a repeat of the current
// state. Choosing the same theme still counts as a change when local tokens are set, because it
// removes them.
TEST(ThemeTokenOperations, SelectingTheCurrentThemeRecordsNothingUnlessItDropsLocalTokens)
{
    ComponentDocument d;
    const std::size_t depth = d.undoDepth();
    selectNiltComponentTheme(d.vm, NiltComponentTheme::native);
    EXPECT_EQ(d.undoDepth(), depth);

    // Assigned straight to the workspace, which adds no undo step: the selection below must
    // account for the single step counted from the same starting depth.
    d.vm.workspace.niltLocalThemeTokenSnapshot = builtInTokenSnapshot(NiltComponentTheme::chakraUI);
    selectNiltComponentTheme(d.vm, NiltComponentTheme::native);
    EXPECT_EQ(d.undoDepth(), depth + 1);
    EXPECT_FALSE(hasLocalNiltThemeTokens(d.vm));

    // A new theme is one undo step; undo brings theme and tokens back together.
    const test::ComponentDocument::Component button = d.addComponent(NiltComponentKind::button);
    // Taken before the theme changes, as the reference for the placed button.
    const RGBAColor fill = d.fill(button.shape);
    selectNiltComponentTheme(d.vm, NiltComponentTheme::denseAdmin);
    EXPECT_EQ(d.vm.workspace.niltComponentTheme.get(), NiltComponentTheme::denseAdmin);
    EXPECT_EQ(d.fill(button.shape), fill); // placed components keep their look
    EXPECT_EQ(d.vm.document.get().history.back().title,
              L10n::format(QStringLiteral("nilt.theme.history.selected"), title(NiltComponentTheme::denseAdmin)));
    // The selection of the new theme was one step, so a single undo has to return to native.
    d.vm.undo();
    EXPECT_EQ(d.vm.workspace.niltComponentTheme.get(), NiltComponentTheme::native);
}

// Import changes the local token set, not the chosen theme. The workspace stays native while its
// effective colours become those of the file, and the status names the file's theme by its raw
// text.
TEST(ThemeTokenOperations, ImportTakesAValidFileAsLocalTokensAndKeepsTheTheme)
{
    ComponentDocument d;
    QTemporaryDir dir;
    const NiltComponentThemeTokenSnapshot chakra = builtInTokenSnapshot(NiltComponentTheme::chakraUI);
    const QString path = writeFile(dir, "chakra.nilttokens.json", snapshotBytes(chakra));

    ASSERT_TRUE(importNiltThemeTokens(d.vm, path));
    EXPECT_EQ(d.vm.workspace.niltComponentTheme.get(), NiltComponentTheme::native);
    EXPECT_EQ(d.vm.workspace.niltLocalThemeTokenSnapshot.get(), chakra);
    // The local set takes precedence over the native theme's built-in table when it validates.
    EXPECT_EQ(currentNiltThemeTokens(d.vm), *makeTokens(chakra));
    EXPECT_EQ(d.status(), L10n::format(QStringLiteral("nilt.theme.status.tokensImported"), QStringLiteral("chakraUI")));

    // The same file again changes nothing, the status included.
    const std::size_t depth = d.undoDepth();
    // A marker text: if the repeated import reported anything, the marker would be gone.
    d.vm.workspace.statusText = QStringLiteral("unchanged");
    ASSERT_TRUE(importNiltThemeTokens(d.vm, path));
    EXPECT_EQ(d.undoDepth(), depth);
    EXPECT_EQ(d.status(), "unchanged");

    // Insertions now record the local set; clearing is one undo step.
    insertComponent(d.vm, NiltComponentKind::badge);
    EXPECT_EQ(d.vm.document.get().selectedLayer()->niltComponentInstance->tokenSnapshot, chakra);
    clearLocalNiltThemeTokens(d.vm);
    EXPECT_FALSE(hasLocalNiltThemeTokens(d.vm));
    EXPECT_EQ(d.status(), L10n::string(QStringLiteral("nilt.theme.status.tokensCleared")));
    d.vm.workspace.statusText = QStringLiteral("unchanged");
    // Nothing is left to clear the second time, so the marker set above must survive.
    clearLocalNiltThemeTokens(d.vm);
    EXPECT_EQ(d.status(), "unchanged");
}

// Each refused file has one defect, so the expected error can be traced to it. The local set in
// place beforehand differs from the native and broken sets in the files, so a partly applied
// import would show.
TEST(ThemeTokenOperations, ImportRefusesBadFilesAndLeavesTheStateAlone)
{
    ComponentDocument d;
    QTemporaryDir dir;
    const NiltComponentThemeTokenSnapshot local = builtInTokenSnapshot(NiltComponentTheme::softMobile);
    d.vm.workspace.niltLocalThemeTokenSnapshot = local;

    NiltComponentThemeTokenSnapshot schema2 = builtInTokenSnapshot(NiltComponentTheme::native);
    schema2.schemaVersion = 2;
    NiltComponentThemeTokenSnapshot noHash = schema2;
    // The copies start from the snapshot with schema 2, so the version goes back to 1 before
    // another defect is added. Otherwise the version alone would explain the refusal.
    noHash.schemaVersion = 1;
    noHash.colors["accent"] = "337AF2FF";
    NiltComponentThemeTokenSnapshot bigMetric = schema2;
    bigMetric.schemaVersion = 1;
    bigMetric.metrics["spacing"] = 1001;
    // Valid JSON of a valid snapshot, padded past the size limit.
    QByteArray padded = snapshotBytes(builtInTokenSnapshot(NiltComponentTheme::native));
    // Trailing spaces are legal JSON whitespace, so the content still parses and the length is the
    // sole defect. The count brings the array to exactly one byte over the limit; it relies on the
    // unpadded text being shorter than that.
    padded.append(QByteArray(maximumTokenFileBytes + 1 - padded.size(), ' '));

    using Case = NiltThemeTokenFileError::Case;
    struct Row {
        const char* name;
        QByteArray bytes;
        // Text that cannot be turned into a snapshot, being cut short or lacking keys, is a
        // decoding error. One that decodes but breaks a token rule is invalid tokens, and so is a
        // file over the size limit.
        Case expected;
    };
    const Row rows[] = {
        {"schema2", snapshotBytes(schema2), Case::invalidTokens},
        {"noHash", snapshotBytes(noHash), Case::invalidTokens},
        {"bigMetric", snapshotBytes(bigMetric), Case::invalidTokens},
        {"tooLarge", padded, Case::invalidTokens},
        {"notJson", "{\"colors\": ", Case::decoding},
        {"missingKey", "{\"schemaVersion\": 1, \"theme\": \"x\"}", Case::decoding},
    };
    const std::size_t depth = d.undoDepth();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto result = importNiltThemeTokens(d.vm, writeFile(dir, row.name, row.bytes));
        // Stops here on an unexpected success, since an error may be read only from a failed
        // result.
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().kind, row.expected);
        EXPECT_EQ(d.vm.workspace.niltLocalThemeTokenSnapshot.get(), local);
    }
    EXPECT_EQ(d.undoDepth(), depth);
    // Reuses the file the loop wrote under this row's name.
    const auto tooLarge = importNiltThemeTokens(d.vm, dir.filePath("tooLarge"));
    // The size refusal uses the same error form as a bad token, with a key that names the file
    // size in place of a token.
    EXPECT_EQ(tooLarge.error().tokenError->key, "fileSize");
    EXPECT_FALSE(importNiltThemeTokens(d.vm, dir.filePath("missing.json")));
    // Opening a pipe for reading waits for a writer, and there is none here. An import that opened
    // the path first would hang the test, so the kind of file has to be checked beforehand.
    const test::FifoFile fifo(dir.filePath("pipe.json"));
    ASSERT_TRUE(fifo.isValid());
    EXPECT_EQ(importNiltThemeTokens(d.vm, fifo.path()).error().kind, Case::read) << "refused unopened";

    // A file of exactly the limit is read on.
    padded.chop(1);
    EXPECT_TRUE(importNiltThemeTokens(d.vm, writeFile(dir, "atLimit", padded)));
}

// Clipboard and file receive the stored local snapshot as it is, even where the editor cannot draw
// with it. The chosen theme supplies the fallback colours and the name in the copy status, not the
// exported content.
TEST(ThemeTokenOperations, CopyAndExportWriteTheStoredLocalSetUnchanged)
{
    ComponentDocument d;
    QTemporaryDir dir;
    // A stored set that does not validate: drawing falls back, copying does not.
    NiltComponentThemeTokenSnapshot broken = builtInTokenSnapshot(NiltComponentTheme::chakraUI);
    // Has the hash and the nine characters of a proper colour text, so its letters have to be
    // checked, not just its length.
    broken.colors["accent"] = "#nothex!!";
    setNiltThemeState(d.vm, NiltComponentTheme::denseAdmin, broken);
    EXPECT_EQ(currentNiltThemeTokens(d.vm), builtInTokens(NiltComponentTheme::denseAdmin));

    copyNiltThemeTokens(d.vm);
    const QString copied = QGuiApplication::clipboard()->text();
    // The copied text must contain the broken accent, not the fallback colours just compared.
    EXPECT_EQ(copied, *tokenSnapshotJsonString(broken));
    EXPECT_EQ(d.status(),
              L10n::format(QStringLiteral("nilt.theme.status.tokensCopied"), title(NiltComponentTheme::denseAdmin)));

    const QString path = dir.filePath("denseAdmin.nilttokens.json");
    ASSERT_TRUE(exportNiltThemeTokens(d.vm, path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), copied);
    // The status shows the file name without its folder.
    EXPECT_EQ(d.status(), L10n::format(QStringLiteral("nilt.theme.status.tokensExported"),
                                       QStringLiteral("denseAdmin.nilttokens.json")));
    // Missing folders are not created, so the export fails.
    EXPECT_FALSE(exportNiltThemeTokens(d.vm, dir.filePath("no/such/folder/x.json")));
}

} // namespace
} // namespace nilt
