// The Figma REST transport and the file metadata client, against recorded
// answers and a local stand-in server: no test reaches the network.
#include "support/EventLoopSupport.h"

#include "figma/NiltFigmaMetadataAPI.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace nilt {
namespace {

using E = NiltFigmaAuthorizedMetadataError;
using Result = std::expected<NiltFigmaOfficialFileMetadata, E>;

// Supplies the token for the request tests below, which compare its exact text with the header
// sent.
NiltFigmaPersonalAccessToken token()
{
    // Dereferenced without a check, so the literal must stay a valid token: 8 to 4096 visible
    // ASCII characters.
    return *NiltFigmaPersonalAccessToken::validating(QStringLiteral("figd_secret-123"));
}

// The client words every failure as a metadata one.
Result asResult(std::expected<NiltFigmaOfficialFileMetadata, NiltFigmaFetchFailure> fetched)
{
    // Moves the metadata out; the parameter was taken by value, so no caller sees it emptied.
    if (fetched)
        return std::move(*fetched);
    // Records a failure and goes on, because a fatal assertion can only be used in a function
    // returning void.
    EXPECT_EQ(fetched.error().kind, NiltFigmaFetchFailure::Kind::metadata);
    // Keeps the reason and drops the kind, which lets the tables compare against a bare error
    // value.
    return std::unexpected(fetched.error().error);
}

// Sets a node and a version besides the key, although the expected request path is built from the
// key alone.
NiltFigmaLinkPreview figmaMetadataClientLink(const char* fileKey)
{
    NiltFigmaLinkPreview preview;
    preview.fileKey = QString::fromLatin1(fileKey);
    preview.nodeID = QStringLiteral("1:2");
    preview.versionID = QStringLiteral("99");
    return preview;
}

TEST(FigmaPersonalAccessToken, AcceptsTrimmedVisibleAsciiOfEightTo4096Characters)
{
    // One text to validate and what should come of it.
    struct Case {
        const char* name;
        QString text;
        // The token text after trimming, or empty when the text should be refused as
        // invalidCredential.
        std::optional<QString> raw;
    };
    // Pairs of rows stand on each side of a limit: 7 and 8 characters, 4096 and 4097. Whitespace
    // is removed at the ends only; a space or tab inside the token refuses it.
    const Case cases[] = {
        {"trimmed", QStringLiteral(" \t figd_abcdef\n"), QStringLiteral("figd_abcdef")},
        {"eight", QStringLiteral("12345678"), QStringLiteral("12345678")},
        {"4096", QString(4096, u'x'), QString(4096, u'x')},
        {"seven", QStringLiteral("1234567"), std::nullopt},
        {"4097", QString(4097, u'x'), std::nullopt},
        {"inner space", QStringLiteral("figd abcdef"), std::nullopt},
        {"inner tab", QStringLiteral("figd\tabcdef"), std::nullopt},
        {"not ASCII", QStringLiteral("figd_\u00E9abcdef"), std::nullopt},
        {"whitespace only", QStringLiteral("   \n\t   "), std::nullopt},
        {"empty", QString(), std::nullopt},
        {"control character", QStringLiteral("figd_ab\u007fcd"), std::nullopt},
    };
    for (const Case& c : cases) {
        const auto validated = NiltFigmaPersonalAccessToken::validating(c.text);
        // For an expected token, a refusal is turned into an empty string. That differs from the
        // wanted text and fails the check, where reading the missing value would be undefined.
        if (c.raw)
            EXPECT_EQ(validated ? validated->rawValue() : QString(), *c.raw) << c.name;
        else
            EXPECT_EQ(validated, std::unexpected(E::invalidCredential)) << c.name;
    }
}

// Builds a request without sending it, and checks its address, headers, timeout and redirect
// policy.
TEST(FigmaMetadataClient, RequestsTheFilesMetaWithTheTokenAndNothingElse)
{
    // No transport is needed, since only makeRequest is called.
    const NiltFigmaMetadataAPIClient client(QUrl(QStringLiteral("https://api.example.test")), nullptr);
    // The key contains /, ? and #, which would each change the structure of the address if left
    // unencoded.
    const QNetworkRequest request = client.makeRequest(QStringLiteral("abc/DEF?x#y"), token());
    // Read fully encoded, so the three characters show as %2F, %3F and %23. A raw ? would have
    // turned the rest, /meta included, into a query.
    EXPECT_EQ(request.url().toString(QUrl::FullyEncoded),
              QStringLiteral("https://api.example.test/v1/files/abc%2FDEF%3Fx%23y/meta"))
        << "the file key is one path component";
    // Compares the whole list, so an added header fails the test as well as a missing one. The
    // extra brackets keep the macro from splitting at the comma.
    EXPECT_EQ(request.rawHeaderList(), (QList<QByteArray>{"Accept", "X-Figma-Token"}));
    EXPECT_EQ(request.rawHeader("Accept"), QByteArray("application/json"));
    EXPECT_EQ(request.rawHeader("X-Figma-Token"), QByteArray("figd_secret-123"));
    // In milliseconds, so 20 seconds.
    EXPECT_EQ(request.transferTimeout(), 20000);
    // With the manual policy Qt hands the 3xx answer back instead of following it, so the token
    // header is not repeated to the address in Location.
    EXPECT_EQ(request.attribute(QNetworkRequest::RedirectPolicyAttribute).toInt(),
              int(QNetworkRequest::ManualRedirectPolicy));
}

// Answers every request with one recorded response.
class RecordedTransport : public NiltFigmaHTTPTransport {
public:
    explicit RecordedTransport(std::expected<NiltFigmaHTTPResponse, NiltFigmaHTTPFailure> figmaMetadataClientAnswer)
        : answer_(std::move(figmaMetadataClientAnswer))
    {}
    // Calls back before returning, so a test has its result as soon as fetchMetadata returns and
    // needs no event loop. The byte limit passed in is ignored, which leaves the size check to the
    // client.
    void perform(const QNetworkRequest& request, qint64, Completion done) override
    {
        lastURL = request.url();
        done(answer_);
    }
    // Address of the latest request; stays empty until one is performed.
    QUrl lastURL;

private:
    std::expected<NiltFigmaHTTPResponse, NiltFigmaHTTPFailure> answer_;
};

// Runs one fetch against a recorded answer and returns what the client made of it.
Result fetchRecorded(std::expected<NiltFigmaHTTPResponse, NiltFigmaHTTPFailure> figmaMetadataClientAnswer)
{
    // Held here as well as by the client, so the address can be read after the fetch.
    auto transport = std::make_shared<RecordedTransport>(std::move(figmaMetadataClientAnswer));
    NiltFigmaMetadataAPIClient client(QUrl(QStringLiteral("https://api.example.test")), transport);
    std::optional<Result> result;
    // Capturing the local by reference works because the transport answers within this call.
    client.fetchMetadata(figmaMetadataClientLink("abc"), token(), [&](auto r) { result = asResult(std::move(r)); });
    EXPECT_TRUE(result.has_value());
    EXPECT_EQ(transport->lastURL.path(), QStringLiteral("/v1/files/abc/meta")) << "node and version are not sent";
    // The fallback only avoids reading an empty optional. It looks like a transport error, but the
    // check above has already failed the test by then.
    return result.value_or(std::unexpected(E::transportFailed));
}

NiltFigmaHTTPResponse figmaMetadataClientAnswer(int status, QByteArray body) { return {status, std::move(body)}; }

// Covers the path from a finished transport call to a result: first the transport's outcome, then
// the status, the size and the JSON body.
TEST(FigmaMetadataClient, MapsStatusesSizesAndBodiesToErrors)
{
    // A null folder_name counts as absent and the unknown x is ignored.
    const QByteArray ok = R"({"file": {"name": "Poster", "folder_name": null, "editorType": "figma", "x": 1}})";
    struct Case {
        const char* name;
        std::expected<NiltFigmaHTTPResponse, NiltFigmaHTTPFailure> response;
        Result expected;
    };
    // The fields left unset matter too, since the comparison covers the whole struct.
    NiltFigmaOfficialFileMetadata poster;
    poster.name = QStringLiteral("Poster");
    poster.editorType = QStringLiteral("figma");
    // A transport failure keeps its own reason if it has one, and otherwise becomes
    // transportFailed, cancelled or not. The status is judged before the body: a 302 with a
    // readable body is still invalidResponse. Statuses without a meaning of their own, such as
    // 402, 418 and 600, end there too. A field of the wrong type refuses the whole answer instead
    // of being skipped.
    const Case cases[] = {
        {"ok", figmaMetadataClientAnswer(200, ok), poster},
        {"transport", std::unexpected(NiltFigmaHTTPFailure{}), std::unexpected(E::transportFailed)},
        {"cancelled", std::unexpected(NiltFigmaHTTPFailure{true, std::nullopt}), std::unexpected(E::transportFailed)},
        {"transport's own reason", std::unexpected(NiltFigmaHTTPFailure{false, E::responseTooLarge}),
         std::unexpected(E::responseTooLarge)},
        {"no HTTP answer", NiltFigmaHTTPResponse{std::nullopt, ok}, std::unexpected(E::invalidResponse)},
        {"302 not followed", figmaMetadataClientAnswer(302, ok), std::unexpected(E::invalidResponse)},
        {"401", figmaMetadataClientAnswer(401, {}), std::unexpected(E::authorizationDenied)},
        {"403", figmaMetadataClientAnswer(403, {}), std::unexpected(E::authorizationDenied)},
        {"402", figmaMetadataClientAnswer(402, {}), std::unexpected(E::invalidResponse)},
        {"404", figmaMetadataClientAnswer(404, {}), std::unexpected(E::fileNotFound)},
        {"418", figmaMetadataClientAnswer(418, {}), std::unexpected(E::invalidResponse)},
        {"429", figmaMetadataClientAnswer(429, {}), std::unexpected(E::rateLimited)},
        {"503", figmaMetadataClientAnswer(503, {}), std::unexpected(E::serviceUnavailable)},
        {"600", figmaMetadataClientAnswer(600, {}), std::unexpected(E::invalidResponse)},
        {"empty body", figmaMetadataClientAnswer(200, {}), std::unexpected(E::invalidResponse)},
        {"no file", figmaMetadataClientAnswer(200, R"({"name": "Poster"})"), std::unexpected(E::invalidResponse)},
        {"numeric version", figmaMetadataClientAnswer(200, R"({"file": {"name": "P", "version": 3}})"),
         std::unexpected(E::invalidResponse)},
        {"camel folder key ignored", figmaMetadataClientAnswer(200, R"({"file": {"name": "P", "folderName": "F"}})"),
         NiltFigmaOfficialFileMetadata{QStringLiteral("P")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fetchRecorded(c.response), c.expected) << c.name;

    // A body of exactly the limit goes on to decoding; one byte more does not.
    QByteArray padded = R"({"file": {"name": "P"}})";
    // The JSON takes 23 bytes and spaces fill the rest. Whitespace after a JSON document is
    // allowed, so the body still decodes.
    padded.append(QByteArray(NiltFigmaMetadataAPIClient::maximumResponseBytes - padded.size(), ' '));
    EXPECT_TRUE(fetchRecorded(figmaMetadataClientAnswer(200, padded)).has_value());
    // The text would still be valid JSON, so only its size can cause this error.
    EXPECT_EQ(fetchRecorded(figmaMetadataClientAnswer(200, padded + ' ')), std::unexpected(E::responseTooLarge));
}

// A one-shot HTTP server on the loopback interface: it answers each
// connection with `reply` and keeps the request it read.
class StandInServer {
public:
    explicit StandInServer(QByteArray reply) : reply_(std::move(reply))
    {
        // No port is given, so the system picks a free one and servers in the same test do not
        // collide.
        server_.listen(QHostAddress::LocalHost);
        // The lambda holds this, so the object must stay where it is; the QTcpServer member
        // already rules out copying and moving.
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            QTcpSocket* socket = server_.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                // A request may arrive in several pieces, so they are collected. Later connections
                // add to the same text.
                request += socket->readAll();
                // A blank line ends the headers, and a GET has no body to wait for.
                if (!request.contains("\r\n\r\n"))
                    return;
                socket->write(reply_);
                // Closes only once the pending reply has been written, so the answer is not cut
                // off.
                socket->disconnectFromHost();
            });
        });
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort())); }
    // Still empty if nothing ever sent data to this server, which is how the redirect check uses
    // it.
    QByteArray request;

private:
    QTcpServer server_;
    QByteArray reply_;
};

// Each entry in extraHeaders must end in a line break of its own, since the Connection line
// follows directly. A cookie is always set, for the test that looks for it in later requests.
QByteArray httpReply(const char* status, const QByteArray& body, const QByteArray& extraHeaders = {})
{
    // Starts from a QByteArray because two C strings cannot be joined with +.
    return QByteArray("HTTP/1.1 ") + status
           + "\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size())
           + "\r\nSet-Cookie: session=1\r\n" + extraHeaders + "Connection: close\r\n\r\n" + body;
}

// Like fetchRecorded, but through the real transport, so the answer comes later and the client has
// to live until then.
Result fetchOverNetwork(StandInServer& server)
{
    NiltFigmaMetadataAPIClient client(server.url(), std::make_shared<NiltFigmaNetworkTransport>());
    std::optional<Result> result;
    client.fetchMetadata(figmaMetadataClientLink("abc"), token(), [&](auto r) { result = asResult(std::move(r)); });
    // Client and server share this thread, so the exchange needs a running event loop while the
    // test waits.
    EXPECT_TRUE(test::waitUntil([&] { return result.has_value(); }));
    return result.value_or(std::unexpected(E::transportFailed));
}

TEST(FigmaMetadataClient, OverTheNetworkSendsNoCookieFollowsNoRedirectAndStopsAtTheLimit)
{
    StandInServer ok(httpReply("200 OK", R"({"file": {"name": "Poster", "role": "owner"}})"));
    const Result read = fetchOverNetwork(ok);
    // Fatal, because the next line reads through the result.
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->role, QStringLiteral("owner"));
    EXPECT_TRUE(ok.request.startsWith("GET /v1/files/abc/meta HTTP/1.1\r\n"));
    EXPECT_TRUE(ok.request.contains("X-Figma-Token: figd_secret-123\r\n"));
    // The cookie set above is not sent back.
    const Result again = fetchOverNetwork(ok);
    EXPECT_TRUE(again.has_value());
    // Lowered first, as header names may come in any case. The text holds both requests.
    EXPECT_FALSE(ok.request.toLower().contains("cookie"));

    // Created before the redirecting server, whose Location header needs this one's port.
    StandInServer elsewhere(httpReply("200 OK", R"({"file": {"name": "Elsewhere"}})"));
    StandInServer redirect(httpReply("302 Found", {}, "Location: " + elsewhere.url().toEncoded() + "/\r\n"));
    EXPECT_EQ(fetchOverNetwork(redirect), std::unexpected(E::invalidResponse));
    // No byte arrived, so the redirect was reported but not followed.
    EXPECT_TRUE(elsewhere.request.isEmpty());

    // Only spaces, which is not JSON: getting responseTooLarge and not invalidResponse shows that
    // the size decided.
    StandInServer huge(httpReply("200 OK", QByteArray(NiltFigmaMetadataAPIClient::maximumResponseBytes + 10, ' ')));
    EXPECT_EQ(fetchOverNetwork(huge), std::unexpected(E::responseTooLarge));

    StandInServer denied(httpReply("403 Forbidden", R"({"status": 403})"));
    EXPECT_EQ(fetchOverNetwork(denied), std::unexpected(E::authorizationDenied));
}

} // namespace
} // namespace nilt
