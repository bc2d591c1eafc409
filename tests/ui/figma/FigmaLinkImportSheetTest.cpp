// The Figma link import sheet in an editor window: a link is read at once,
// a token is kept (here in memory, never the user's keyring) and the file's
// metadata comes from a recorded answer, never the network.
#include "figma/FigmaSheetFixture.h"
#include "support/EventLoopSupport.h"
#include "support/ViewModelTestSupport.h"

#include "figma/NiltFigmaAuthorizedMetadataController.h"
#include "platform/L10n.h"
#include "ui/figma/NiltFigmaLinkImportSheet.h"
#include "ui/workspace/ImageEditorView.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QDialog>
#include <QLabel>
#include <QMimeData>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace nilt {
namespace {

using test::settle;
using E = NiltFigmaAuthorizedMetadataError;

// Answers each fetch with `answer`, or holds it back while asked to.
struct RecordedFetcher : NiltFigmaMetadataFetching {
    // The default answer is a success that names a file and sets nothing else, so the sheet has to
    // cope with details such as the folder being absent.
    std::expected<NiltFigmaOfficialFileMetadata, E> answer =
        NiltFigmaOfficialFileMetadata{QStringLiteral("Poster Kit")};
    bool holdReplies = false;
    std::vector<NiltFigmaMetadataCompletion> held;
    std::vector<QString> sentTokens;

    // Without holdReplies the completion runs before this call returns, so the sheet gets its
    // answer inside the click that asked for it. With holdReplies the completion is moved into
    // held, and the request stays pending until a test passes it to reply().
    void fetchMetadata(const NiltFigmaLinkPreview&, const NiltFigmaPersonalAccessToken& token,
                       NiltFigmaMetadataCompletion done) override
    {
        // The token is recorded before the reply is held or given, so a pending request already
        // counts as sent.
        sentTokens.push_back(token.rawValue());
        if (holdReplies)
            held.push_back(std::move(done));
        else
            reply(done);
    }
    // The answer is read when the reply is delivered and not when the fetch was made. A success
    // passes the metadata on; an error is wrapped as a failure of kind metadata, the form the
    // completion takes.
    void reply(const NiltFigmaMetadataCompletion& done) const
    {
        if (answer)
            done(*answer);
        else
            done(std::unexpected(NiltFigmaFetchFailure{NiltFigmaFetchFailure::Kind::metadata, answer.error()}));
    }
};

class FigmaLinkImportSheet : public ::testing::Test, public test::FigmaSheetFixture {
protected:
    // Must stay declared above the four references below: members are initialised in declaration
    // order, and each reference binds to a field of this object. The fixture shares ownership, so
    // the references hold for the whole test.
    std::shared_ptr<RecordedFetcher> fetcher = std::make_shared<RecordedFetcher>();
    std::expected<NiltFigmaOfficialFileMetadata, E>& answer = fetcher->answer;
    bool& holdReplies = fetcher->holdReplies;
    std::vector<NiltFigmaMetadataCompletion>& held = fetcher->held;
    std::vector<QString>& sentTokens = fetcher->sentTokens;

    // Runs once the members exist and before a test body opens the sheet, so the first fetch
    // already reaches the recorded fetcher.
    FigmaLinkImportSheet() { useMetadata(fetcher); }
};

TEST_F(FigmaLinkImportSheet, ConnectingKeepsTheTokenOutOfTheFieldAndShowsTheFilesMetadata)
{
    ASSERT_TRUE(open("https://www.figma.com/design/abcDEF123/Poster-Kit?node-id=1-2"));
    EXPECT_EQ(find<QLabel>("nilt-figma-preview-file-name")->text(), QStringLiteral("Poster Kit"));
    // The link writes the node as 1-2, while the preview shows it with a colon, as 1:2.
    EXPECT_EQ(find<QLabel>("nilt-figma-preview-node-id")->text(), QStringLiteral("1:2"));
    // The link names no version, so the preview falls back to the text for the latest one.
    EXPECT_EQ(find<QLabel>("nilt-figma-preview-version")->text(),
              L10n::string(QStringLiteral("nilt.figma.value.latest")));
    ASSERT_TRUE(shown("nilt-figma-metadata-panel"));
    ASSERT_TRUE(shown("nilt-figma-personal-token"));
    auto* token = find<QLineEdit>("nilt-figma-personal-token");
    EXPECT_EQ(token->echoMode(), QLineEdit::Password);

    // A token that is no token is refused before anything is kept or sent.
    token->setFocus();
    // An empty field keeps the button disabled. Spaces do enable it, which is why the refusal
    // checked below comes from validation after the click and not from the button's state.
    EXPECT_FALSE(find<QPushButton>("nilt-figma-connect-and-read")->isEnabled());
    QTest::keyClicks(token, QStringLiteral("   "));
    QTest::mouseClick(find<QPushButton>("nilt-figma-connect-and-read"), Qt::LeftButton);
    settle();
    EXPECT_EQ(find<QLabel>("nilt-figma-metadata-status")->text(), title(E::invalidCredential));
    EXPECT_FALSE(store->token);
    EXPECT_TRUE(sentTokens.empty());

    token->clear();
    // Two spaces lead and one trails the token; the store and the fetcher must both receive it
    // trimmed.
    QTest::keyClicks(token, QStringLiteral("  figd_secret-123 "));
    QTest::mouseClick(find<QPushButton>("nilt-figma-connect-and-read"), Qt::LeftButton);
    settle();
    // An assertion that stops the test, because the next line dereferences the optional token.
    ASSERT_TRUE(store->token);
    EXPECT_EQ(store->token->rawValue(), QStringLiteral("figd_secret-123"));
    EXPECT_EQ(sentTokens, std::vector<QString>{QStringLiteral("figd_secret-123")});
    EXPECT_TRUE(token->text().isEmpty()) << "the secret leaves the field once kept";
    EXPECT_TRUE(shown("nilt-figma-disconnect"));
    EXPECT_EQ(find<QLabel>("nilt-figma-metadata-name")->text(), QStringLiteral("Poster Kit"));
    EXPECT_EQ(find<QLabel>("nilt-figma-metadata-folder")->text(),
              L10n::string(QStringLiteral("nilt.figma.value.none")));

    // Disconnecting has to undo three things together: the kept token goes, the entry field
    // returns and the metadata that was read disappears.
    QTest::mouseClick(find<QPushButton>("nilt-figma-disconnect"), Qt::LeftButton);
    settle();
    EXPECT_FALSE(store->token);
    EXPECT_TRUE(shown("nilt-figma-personal-token"));
    EXPECT_FALSE(shown("nilt-figma-metadata-name"));
}

TEST_F(FigmaLinkImportSheet, ALateReplyForAnEarlierLinkChangesNothingAndPreviewOnlyLinksOfferNoConnection)
{
    // The token is put in the store before the sheet opens, since the sheet is expected to start
    // out connected. Dereferencing the result relies on this text passing validation.
    store->token = *NiltFigmaPersonalAccessToken::validating(QStringLiteral("figd_secret-123"));
    // Set before the click; otherwise the reply would arrive within it and the loading text could
    // not be observed.
    holdReplies = true;
    ASSERT_TRUE(open("https://www.figma.com/design/abcDEF123/Poster-Kit"));
    EXPECT_TRUE(shown("nilt-figma-read-metadata")) << "a kept token opens the connected state";
    QTest::mouseClick(find<QPushButton>("nilt-figma-read-metadata"), Qt::LeftButton);
    settle();
    EXPECT_EQ(find<QLabel>("nilt-figma-metadata-status")->text(),
              L10n::string(QStringLiteral("nilt.figma.metadata.loading")));

    // Another link is typed while the answer is on its way.
    auto* link = find<QLineEdit>("nilt-figma-link-input");
    link->setFocus();
    // Selecting everything makes the typed link replace the old one instead of being inserted into
    // it.
    link->selectAll();
    QTest::keyClicks(link, QStringLiteral("https://www.figma.com/slides/abcDEF123/Deck"));
    settle();
    // One held completion shows that typing the second link sent no request of its own, and it
    // makes front() valid.
    ASSERT_EQ(held.size(), 1u);
    // The late reply is a success, and both links carry the key abcDEF123, so the key alone would
    // not mark the reply as belonging to the earlier link.
    fetcher->reply(held.front());
    settle();
    EXPECT_FALSE(shown("nilt-figma-metadata-name"));
    EXPECT_TRUE(shown("nilt-figma-preview-only"));
    EXPECT_FALSE(shown("nilt-figma-metadata-panel"));

    // Closing must remove the dialog and also clear the flag in the view state; a flag left set
    // would still claim that the sheet is presented.
    QTest::mouseClick(find<QPushButton>("nilt-figma-close"), Qt::LeftButton);
    settle();
    EXPECT_FALSE(dialog());
    EXPECT_FALSE(view->state().isFigmaLinkImportPresented);
}

TEST_F(FigmaLinkImportSheet, TheActionBarOpensAndCopiesTheCanonicalLinkAndSaysHowItWent)
{
    // Captured by reference, so changing it between two clicks turns the opener's reported failure
    // into a success without installing another opener.
    bool opens = false;
    std::vector<QUrl> opened;
    NiltFigmaLinkImportSheet::setURLOpener([&](const QUrl& url) {
        opened.push_back(url);
        return opens;
    });
    ASSERT_TRUE(open("https://www.figma.com/design/abcDEF123/Poster-Kit?node-id=1-2&t=tracking"));
    auto* openButton = find<QPushButton>("nilt-figma-open-canonical-link");
    auto* copyButton = find<QPushButton>("nilt-figma-copy-canonical-link");
    auto* message = find<QLabel>("nilt-figma-transient-message");

    QTest::mouseClick(openButton, Qt::LeftButton);
    settle();
    // Guards front() and shows that one click makes one attempt, even when the opener reports
    // failure.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_FALSE(opened.front().toString().contains(QStringLiteral("tracking"))) << "only the canonical link leaves";
    EXPECT_EQ(message->text(), L10n::string(QStringLiteral("nilt.figma.message.openFailed")));
    opens = true;
    QTest::mouseClick(openButton, Qt::LeftButton);
    settle();
    EXPECT_FALSE(message->isVisible()) << "a successful open clears the failure";

    QTest::mouseClick(copyButton, Qt::LeftButton);
    settle();
    // Copy and open must hand out the same text, so the clipboard is compared with the URL the
    // opener last received.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), opened.back().toString());
    EXPECT_EQ(message->text(), L10n::string(QStringLiteral("nilt.figma.clipboard.copied")));

    // Editing the link clears the message; a link that is none disables both.
    auto* link = find<QLineEdit>("nilt-figma-link-input");
    link->setFocus();
    link->selectAll();
    QTest::keyClicks(link, QStringLiteral("not a link"));
    settle();
    EXPECT_FALSE(message->isVisible());
    EXPECT_FALSE(openButton->isEnabled());
    EXPECT_FALSE(copyButton->isEnabled());
    EXPECT_TRUE(find<QPushButton>("nilt-figma-cancel")->isEnabled());
}

TEST_F(FigmaLinkImportSheet, PasteTakesOnlyOneTrustedLinkAndTheCanonicalFormReplacesASentence)
{
    ASSERT_TRUE(open("see https://www.figma.com/design/abcDEF123/Poster-Kit?t=x please"));
    auto* link = find<QLineEdit>("nilt-figma-link-input");
    auto* message = find<QLabel>("nilt-figma-transient-message");
    auto* useCanonical = find<QPushButton>("nilt-figma-use-canonical-link");
    ASSERT_TRUE(useCanonical->isEnabled()) << "a sentence holding one link validates to it";
    QTest::mouseClick(useCanonical, Qt::LeftButton);
    settle();
    EXPECT_EQ(link->text(), find<QLabel>("nilt-figma-canonical-link")->text());
    EXPECT_EQ(message->text(), L10n::string(QStringLiteral("nilt.figma.message.canonicalURLApplied")));
    // Once the field equals the canonical link there is nothing left to apply, so the button turns
    // itself off.
    EXPECT_FALSE(useCanonical->isEnabled());
    // The count is for the text now in the field. The t parameter went when the canonical form was
    // applied, so reading that form again cleans zero parameters.
    EXPECT_EQ(find<QLabel>("nilt-figma-preview-cleaned-parameters")->text(),
              L10n::format(QStringLiteral("nilt.figma.preview.cleanedParametersValue"), qint64(0)));

    // The cases share one sheet and run in order. The first three are refused and must leave this
    // text alone; the fourth overwrites it, so a new refusal case belongs before that one.
    const QString before = link->text();
    struct Case {
        const char* name;
        // A function and not an object, because the clipboard takes ownership of the data it is
        // given; each case builds its own when its turn comes.
        std::function<QMimeData*()> data;
        // No value means that the message label must be hidden after the paste.
        std::optional<const char*> message;
        std::optional<QString> field;
    };
    const Case cases[] = {
        {"empty", [] { return new QMimeData; }, "nilt.figma.clipboard.empty", before},
        {"foreign URL entry",
         [] {
             // The host merely begins with the expected name and belongs to another domain. The
             // harmless plain text beside it must not be used as a fallback.
             auto* data = new QMimeData;
             data->setUrls({QUrl(QStringLiteral("https://www.figma.com.example.net/design/abcDEF123/X"))});
             data->setText(QStringLiteral("Poster"));
             return data;
         },
         "nilt.figma.clipboard.untrusted", before},
        {"rich links that disagree",
         [] {
             // Two links with different keys, abcDEF123 and zzzZZZ999, leave no single file to
             // choose. One href uses double quotes and the other single quotes, so both forms have
             // to be read for the conflict to be noticed.
             auto* data = new QMimeData;
             data->setHtml(QStringLiteral(R"(<a href="https://www.figma.com/design/abcDEF123/A">A</a>)"
                                          R"(<a href='https://www.figma.com/design/zzzZZZ999/B'>B</a>)"));
             return data;
         },
         "nilt.figma.clipboard.untrusted", before},
        {"plain text replaces the field",
         [] {
             auto* data = new QMimeData;
             data->setText(QStringLiteral("not a link"));
             return data;
         },
         std::nullopt, QStringLiteral("not a link")},
        {"a rich link with a matching title",
         [] {
             // The link in the HTML wins over the plain title. Its &amp; must be decoded to &
             // first, so that node-id=1-2 is kept and t=x is dropped as a separate parameter.
             auto* data = new QMimeData;
             data->setHtml(
                 QStringLiteral(R"(<a href="https://www.figma.com/design/abcDEF123/A?node-id=1-2&amp;t=x">A</a>)"));
             data->setText(QStringLiteral("Poster"));
             return data;
         },
         std::nullopt, QStringLiteral("https://www.figma.com/design/abcDEF123/A?node-id=1-2")},
    };
    for (const Case& c : cases) {
        QGuiApplication::clipboard()->setMimeData(c.data());
        QTest::mouseClick(find<QPushButton>("nilt-figma-paste-link"), Qt::LeftButton);
        settle();
        // A hidden label counts as empty text, so a message left over in it from an earlier case
        // is not mistaken for a new one.
        EXPECT_EQ(message->isVisible() ? message->text() : QString(),
                  c.message ? L10n::string(QString::fromLatin1(*c.message)) : QString())
            << c.name;
        if (c.field) {
            EXPECT_EQ(link->text(), *c.field) << c.name;
        }
    }
}

} // namespace
} // namespace nilt
