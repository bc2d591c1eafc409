/*
 * Checks the decisions made when a document is opened from outside the editor: which kind a URL
 * counts as, whether the loading view appears at once, what that view says and which preview it
 * shows. Each test passes fixed inputs to a policy function or a small value type and compares the
 * answer; the paths are only names, and no test creates a file. The tests keep no state between
 * them, so their order does not matter.
 */
#include "app/NiltDocumentLoadingPresentation.h"
#include "app/NiltExternalDocumentOpen.h"
#include "platform/L10n.h"

#include <gtest/gtest.h>

#include <optional>

namespace nilt {
namespace {

using Kind = NiltExternalDocumentKind;

// fromLocalFile keeps a trailing slash, which the "/d/a.png/" row below depends on: without it
// that path would count as an image.
QUrl documentOpenPolicyFile(const char* path) { return QUrl::fromLocalFile(QString::fromUtf8(path)); }

TEST(ExternalDocumentOpenPolicy, KindComesFromTheLowerCasedExtension)
{
    // Only the text after the last dot of the file name counts, so "poster.final.svg" is an SVG. A
    // name without a dot, with only a leading dot or with nothing after its dot has no kind, nor
    // has a path ending in a slash.
    const struct {
        const char* path;
        std::optional<Kind> kind;
    } cases[] = {
        {"/d/a.niltproject", Kind::nativeProject},
        {"/d/a.weskproject", Kind::nativeProject},
        {"/d/notes.JSON", Kind::nativeProject},
        {"/d/a.psd", Kind::photoshop},
        {"/d/A.PNG", Kind::image},
        {"/d/a.jpg", Kind::image},
        {"/d/a.Jpeg", Kind::image},
        {"/d/a.tif", Kind::image},
        {"/d/a.TIFF", Kind::image},
        {"/d/a.heic", Kind::image},
        {"/d/a.webp", Kind::image},
        {"/d/a.svg", Kind::editableSVG},
        {"/d/poster.final.svg", Kind::editableSVG},
        {"/d/a.txt", std::nullopt},
        {"/d/a.gif", std::nullopt},
        {"/d/png", std::nullopt},
        {"/d/a.png/", std::nullopt},
        {"/d/.png", std::nullopt},
        {"/d/a.", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NiltExternalDocumentOpenPolicy::kind(documentOpenPolicyFile(c.path)), c.kind) << c.path;
        // supports() has to agree with kind(): it is true exactly where a kind was found.
        EXPECT_EQ(NiltExternalDocumentOpenPolicy::supports(documentOpenPolicyFile(c.path)), c.kind.has_value())
            << c.path;
    }
}

TEST(ExternalDocumentOpenPolicy, WebLocationFilesAreLocalWeblocFilesInAnyCase)
{
    EXPECT_TRUE(NiltExternalDocumentOpenPolicy::isWebLocationFile(documentOpenPolicyFile("/d/Link.webloc")));
    EXPECT_TRUE(NiltExternalDocumentOpenPolicy::isWebLocationFile(documentOpenPolicyFile("/d/Link.WEBLOC")));
    // The extension alone is not enough: a remote address ending in .webloc is refused because it
    // is not a local file.
    EXPECT_FALSE(NiltExternalDocumentOpenPolicy::isWebLocationFile(QUrl(QStringLiteral("https://x.test/a.webloc"))));
    EXPECT_FALSE(NiltExternalDocumentOpenPolicy::isWebLocationFile(documentOpenPolicyFile("/d/a.png")));
    // A web location is not a document kind, so supports() does not cover it and a caller has to
    // ask isWebLocationFile() separately.
    EXPECT_FALSE(NiltExternalDocumentOpenPolicy::supports(documentOpenPolicyFile("/d/Link.webloc")));
}

TEST(ExternalDocumentOpenPolicy, LargeFilesPresentTheLoadingViewAtOnce)
{
    // The limit is inclusive: 12 × 1024 × 1024 = 12,582,912 already counts as large, one less does
    // not.
    EXPECT_TRUE(NiltExternalDocumentOpenPolicy::presentsLoadingImmediately(12'582'912));
    EXPECT_TRUE(NiltExternalDocumentOpenPolicy::presentsLoadingImmediately(qint64(1) << 40));
    EXPECT_FALSE(NiltExternalDocumentOpenPolicy::presentsLoadingImmediately(12'582'911));
    // An unknown size counts as not large.
    EXPECT_FALSE(NiltExternalDocumentOpenPolicy::presentsLoadingImmediately(std::nullopt));
}

TEST(DocumentLoadingPresentation, MessageNamesTheFileWhereTheStageDoes)
{
    using Stage = NiltDocumentLoadingStage;
    const QString name = QStringLiteral("Poster.psd");
    const struct {
        Stage stage;
        const char* key;
        bool namesFile;
    } cases[] = {
        {Stage::preparing, "startup.loading.preparing", true},
        {Stage::reading, "startup.loading.reading", true},
        {Stage::decoding, "startup.loading.decodingPSD", false},
        {Stage::decodingImage, "startup.loading.decodingImage", false},
        {Stage::decodingVector, "startup.loading.decodingSVG", false},
        {Stage::rendering, "startup.loading.rendering", false},
        {Stage::finishing, "startup.loading.finishing", true},
    };
    for (const auto& c : cases) {
        const QString key = QString::fromLatin1(c.key);
        const QString message = NiltDocumentLoadingPresentation{name, c.stage, {}}.message();
        const QString expected = c.namesFile ? L10n::format(key, name) : L10n::string(key);
        EXPECT_EQ(message, expected) << c.key;
        // Both sides of the comparison above go through the same lookup, so a key without a text
        // is caught only by comparing with the key itself.
        EXPECT_NE(message, key) << "missing text for " << c.key;
        // This catches a text that has lost its placeholder: format() would then give the same
        // nameless result on both sides above.
        EXPECT_EQ(message.contains(name), c.namesFile) << c.key;
    }
    // Equality takes in the stage as well as the name. The extra parentheses keep the commas
    // inside the braces from splitting the macro's arguments.
    EXPECT_EQ((NiltDocumentLoadingPresentation{name, Stage::reading, {}}),
              (NiltDocumentLoadingPresentation{name, Stage::reading, {}}));
    EXPECT_NE((NiltDocumentLoadingPresentation{name, Stage::reading, {}}),
              (NiltDocumentLoadingPresentation{name, Stage::finishing, {}}));
}

TEST(ExternalDocumentOpenPolicy, TheLoadingPreviewIsTheImageItselfUpToItsLimitThenFits)
{
    // The longer side is limited to 2048 and the other follows in proportion, rounded down: 1000 ×
    // 2048 / 3000 = 682.67 gives 682. A side never drops below 1, as 3 × 2048 / 30000 = 0.2 would
    // otherwise leave an empty image.
    const struct {
        QSize size;
        QSize shown;
    } cases[] = {
        {{2048, 100}, {2048, 100}},
        {{4096, 1024}, {2048, 512}},
        {{1000, 3000}, {682, 2048}},
        {{30000, 3}, {2048, 1}},
    };
    for (const auto& c : cases) {
        QImage image(c.size, QImage::Format_RGBA8888_Premultiplied);
        image.fill(Qt::red);
        const QImage preview = NiltExternalDocumentOpenPolicy::loadingPreview(image);
        EXPECT_EQ(preview.size(), c.shown) << c.size.width() << "x" << c.size.height();
        // Small enough: shared, not copied.
        EXPECT_EQ(preview.cacheKey() == image.cacheKey(), c.size == c.shown);
    }
}

TEST(ExternalDocumentOpenError, UnsupportedSVGIsDescribedByTheImportFailureText)
{
    // The expected text is looked up by key, so rewording the translation does not break this
    // test.
    EXPECT_EQ(localizedDescription(NiltExternalDocumentOpenError::unsupportedEditableSVG),
              L10n::string(QStringLiteral("imageEditor.status.editableSVGImportFailed")));
}

} // namespace
} // namespace nilt
