// Downloading a Figma file's fill images: which references are fetched,
// the host guard, the per-image checks and how the fetch ends.
#include "figma/NiltFigmaImageAssetClient.h"

#include <gtest/gtest.h>

#include <QtEndian>

namespace nilt {
namespace {

using Client = NiltFigmaImageAssetAPIClient;
using Error = NiltFigmaNodeImportError;

// The checksum that closes each PNG chunk, computed bit by bit: the register starts as all ones
// and is inverted at the end.
quint32 crc32(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFF;
    for (char byte : bytes) {
        // The cast keeps a byte such as 0x89 from being sign-extended where char is signed, which
        // would flip the upper 24 bits of the register too.
        crc ^= quint8(byte);
        // 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial
        // is applied only for a set bit, without a branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

// A PNG signature, header chunk and empty data chunk claiming `width` × `height`: enough for
// the size to be read without any pixels.
QByteArray pngHeader(quint32 width, quint32 height)
{
    // The chunk begins with its type because the checksum covers type and data, but not the length
    // written before them.
    QByteArray chunk("IHDR");
    const auto be32 = [](quint32 v) {
        QByteArray b(4, 0);
        qToBigEndian(v, b.data());
        return b;
    };
    // The explicit length 5 is needed because these bytes contain zeros, at which a plain C string
    // would end. Width, height and these five make 4 + 4 + 5 = 13 data bytes, the length written
    // below.
    chunk += be32(width) + be32(height) + QByteArray("\x08\x06\x00\x00\x00", 5);
    // The header reader stops at the first data chunk, so an empty one ends it.
    const QByteArray data("IDAT");
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + be32(13) + chunk + be32(crc32(chunk)) + be32(0) + data
           + be32(crc32(data));
}

// Answers by URL; records what was asked.
struct FakeTransport : NiltFigmaHTTPTransport {
    std::map<QString, std::expected<NiltFigmaHTTPResponse, NiltFigmaHTTPFailure>> answers;
    QList<QNetworkRequest> requests;
    QList<qint64> limits;
    // Called with the number of requests so far, the current one included, before that request is
    // answered.
    std::function<void(int)> onRequest;
    // Calls the completion before returning, and Fixture::fetch depends on that. A URL with no
    // entry in answers gets a 404, so a test lists only the URLs it expects to succeed or to fail
    // in a particular way.
    void perform(const QNetworkRequest& request, qint64 bodyLimit, Completion completion) override
    {
        requests << request;
        limits << bodyLimit;
        if (onRequest)
            onRequest(int(requests.size()));
        const auto found = answers.find(request.url().toString());
        completion(found == answers.end()
                       ? std::expected<NiltFigmaHTTPResponse, NiltFigmaHTTPFailure>(NiltFigmaHTTPResponse{404, {}, {}})
                       : found->second);
    }
};

struct Fixture {
    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    // Must stay declared after transport, since members are initialised in declaration order and
    // the client is built from it.
    Client client{QUrl("https://api.figma.com"), transport};
    // Has to equal the URL the client builds for the file key "KEY" that fetch passes; otherwise
    // the transport answers 404.
    const QString manifestURL = QStringLiteral("https://api.figma.com/v1/files/KEY/images");

    void manifest(const QJsonObject& images, int status = 200)
    {
        transport->answers[manifestURL] =
            NiltFigmaHTTPResponse{status, QJsonDocument(QJsonObject{{"images", images}}).toJson(), "application/json"};
    }
    std::expected<NiltFigmaImageAssets, NiltFigmaImageFetchFailure> fetch(const std::set<QString>& refs,
                                                                          std::shared_ptr<NiltFigmaTask> task = {})
    {
        std::optional<std::expected<NiltFigmaImageAssets, NiltFigmaImageFetchFailure>> result;
        client.fetchImageAssets("KEY", refs,
                                NiltFigmaPersonalAccessToken::validating(QStringLiteral("figd_token")).value(), task,
                                [&](auto r) { result = std::move(r); });
        // Holds a value only because the fake transport answers synchronously, so the completion
        // has run by now. A transport that answered later would leave this optional empty.
        return *result;
    }
};

TEST(FigmaImageAssetClient, OnlyAcceptableReferencesAndTheFirst24AreConsidered)
{
    Fixture f;
    // An empty reference, one of 513 characters and two with control characters (tab and DEL) are
    // all dropped. With none left the fetch succeeds empty, without even asking for the images
    // list.
    EXPECT_TRUE(f.fetch({"", QString(513, 'r'), "a\tb", QStringLiteral("a\u007fb")})->empty());
    EXPECT_TRUE(f.transport->requests.isEmpty());

    std::set<QString> refs;
    QJsonObject images;
    for (int i = 0; i < 30; ++i) {
        // Zero-padded so that the set's text order is also the numeric order; otherwise ref10
        // would sort before ref2 and the first 24 would not be ref00 to ref23.
        const QString ref = QStringLiteral("ref%1").arg(i, 2, 10, QLatin1Char('0'));
        refs.insert(ref);
        const QString url = "https://s3.figma.example/" + ref;
        images.insert(ref, url);
        f.transport->answers[url] = NiltFigmaHTTPResponse{200, pngHeader(2, 1), "image/png"};
    }
    // A null URL still uses up one of the 24 places: ref24 does not move up, and 24 - 1 = 23
    // images remain.
    images.insert("ref03", QJsonValue::Null);
    f.manifest(images);
    const auto result = f.fetch(refs);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->size(), 23u);
    EXPECT_FALSE(result->contains("ref03"));
    EXPECT_FALSE(result->contains("ref24"));
    EXPECT_EQ(result->at("ref00").pixelSize, (NiltFigmaPlanSize{2, 1}));
    // One request for the images list and one for each of the 23 URLs; the null entry causes none.
    EXPECT_EQ(f.transport->requests.size(), 1 + 23);
    // The token goes to the API only, never to an image host.
    EXPECT_EQ(f.transport->requests[0].rawHeader("X-Figma-Token"), "figd_token");
    EXPECT_FALSE(f.transport->requests[1].hasRawHeader("X-Figma-Token"));
    EXPECT_EQ(f.transport->requests[1].rawHeader("Accept"), "image/*");
}

TEST(FigmaImageAssetClient, TheHostGuardTakesOnlyPublicHttpsNames)
{
    // Each refused row breaks one rule where it can, the rest of the URL being acceptable. The
    // scheme may be in capitals, but an explicit port is refused even when it is the default 443.
    const struct {
        const char* text;
        bool accepted;
    } rows[] = {
        {"https://s3-alpha.figma.com/img/ab/cd?x=1", true},
        {"HTTPS://s3-alpha.figma.com/img", true},
        {"http://s3-alpha.figma.com/img", false},
        {"https://user:pw@s3-alpha.figma.com/img", false},
        {"https://s3-alpha.figma.com:443/img", false},
        {"https://s3-alpha.figma.com/img#part", false},
        {"https://localhost/img", false},
        {"https://dev.localhost/img", false},
        {"https://printer.local/img", false},
        {"https://127.0.0.1/img", false},
        {"https://[::1]/img", false},
        {"https:///img", false},
        {"not a url at all", false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Client::validatedImageURL(QString::fromLatin1(row.text)).has_value(), row.accepted) << row.text;
    // The host is acceptable here, so only the length can refuse it: 20 characters before the
    // filler and 4080 of it make 4100.
    EXPECT_FALSE(Client::validatedImageURL("https://a.figma.com/" + QString(4080, 'x')));
}

TEST(FigmaImageAssetClient, EachDownloadIsCheckedForStatusTypeAndPixels)
{
    Fixture f;
    // The sizes sit around 64,000,000 pixels: 8000 x 8000 is exactly that and kept, 8000 x 8001 is
    // over. At width 16384, height 3906 gives 63,995,904 and is kept, while 3907 gives 64,012,288
    // and is not. 16385 x 1 has few pixels but too long a side.
    const struct {
        const char* ref;
        NiltFigmaHTTPResponse response;
        bool kept;
    } rows[] = {
        {"png", {200, pngHeader(8000, 8000), "IMAGE/PNG"}, true},
        {"octet", {200, pngHeader(16384, 3906), "application/octet-stream"}, true},
        {"untyped", {200, pngHeader(1, 1), ""}, true},
        {"html", {200, pngHeader(1, 1), "text/html"}, false},
        {"tooMany", {200, pngHeader(8000, 8001), "image/png"}, false},
        {"tooWide", {200, pngHeader(16385, 1), "image/png"}, false},
        {"countEdge", {200, pngHeader(16384, 3907), "image/png"}, false},
        {"garbage", {200, "not an image", "image/png"}, false},
        {"redirect", {302, {}, {}}, false},
    };
    QJsonObject images;
    std::set<QString> refs;
    for (const auto& row : rows) {
        const QString url = QStringLiteral("https://img.figma.example/") + row.ref;
        images.insert(row.ref, url);
        refs.insert(row.ref);
        f.transport->answers[url] = row.response;
    }
    f.manifest(images);
    const auto result = f.fetch(refs);
    // A refused image is merely left out of the result; the fetch as a whole still succeeds.
    ASSERT_TRUE(result);
    for (const auto& row : rows)
        EXPECT_EQ(result->contains(row.ref), row.kept) << row.ref;
    EXPECT_EQ(result->at("png").data, pngHeader(8000, 8000)); // bytes as received
    // The transport stops reading each answer at its own limit.
    ASSERT_EQ(f.transport->limits.size(), qsizetype(std::size(rows)) + 1);
    EXPECT_EQ(f.transport->limits.front(), Client::maximumManifestBytes);
    for (qsizetype i = 1; i < f.transport->limits.size(); ++i)
        EXPECT_EQ(f.transport->limits[i], Client::maximumImageBytes);
}

TEST(FigmaImageAssetClient, TheImagesRequestFailsTheFetchAndSoDoesCancellation)
{
    // Unlike a single bad download, a failed images list ends the whole fetch, with an error
    // chosen by status. A redirect counts as an invalid response here.
    const struct {
        int status;
        Error error;
    } rows[] = {{400, Error::invalidRequest}, {401, Error::authorizationDenied}, {404, Error::fileNotFound},
                {429, Error::rateLimited},    {502, Error::serviceUnavailable},  {302, Error::invalidResponse}};
    for (const auto& row : rows) {
        Fixture f;
        f.manifest({}, row.status);
        EXPECT_EQ(f.fetch({"a"}).error(), (NiltFigmaImageFetchFailure{false, row.error})) << row.status;
    }
    Fixture f;
    // Well-formed JSON with status 200 is still invalid when it has no "images" entry.
    f.transport->answers[f.manifestURL] = NiltFigmaHTTPResponse{200, R"({"other": {}})", "application/json"};
    EXPECT_EQ(f.fetch({"a"}).error().error, Error::invalidResponse);
    f.transport->answers[f.manifestURL] = std::unexpected(NiltFigmaHTTPFailure{});
    EXPECT_EQ(f.fetch({"a"}).error().error, Error::transportFailed);

    // Cancelled while the tenth image downloads: no partial result.
    QJsonObject images;
    std::set<QString> refs;
    for (int i = 0; i < 12; ++i) {
        const QString ref = QStringLiteral("r%1").arg(i, 2, 10, QLatin1Char('0'));
        refs.insert(ref);
        images.insert(ref, "https://img.figma.example/" + ref);
        f.transport->answers["https://img.figma.example/" + ref] =
            NiltFigmaHTTPResponse{200, pngHeader(1, 1), "image/png"};
    }
    f.manifest(images);
    auto task = std::make_shared<NiltFigmaTask>();
    // The two fetches above left their requests recorded; without clearing them the count below
    // would reach 11 two images early.
    f.transport->requests.clear();
    f.transport->onRequest = [&](int count) {
        // Request 1 is the images list, so the eleventh is the tenth image. The nine before it
        // were already answered, and the transport still answers this one with success, so only
        // the cancelled task can make the fetch fail.
        if (count == 11)
            task->cancel();
    };
    EXPECT_TRUE(f.fetch(refs, task).error().isCancellation);
}

} // namespace
} // namespace nilt
