// The Figma transport against a local server: a redirect comes back as the
// final answer, and an oversized body is cut off rather than read whole.
#include "support/EventLoopSupport.h"

#include "figma/NiltFigmaRestTransport.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

namespace nilt {
namespace {

// Answers every connection with `response` once the request has arrived.
struct OneAnswerServer {
    // Each readyRead appends one entry to requests, so its size counts reads and not connections;
    // a request arriving in two pieces would count twice.
    QTcpServer server;
    QByteArray response;
    QList<QByteArray> requests;

    explicit OneAnswerServer(QByteArray answer) : response(std::move(answer))
    {
        // Listening without a port number lets the system pick a free one, which url() reads back,
        // so parallel runs do not collide.
        server.listen(QHostAddress::LocalHost);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            QTcpSocket* socket = server.nextPendingConnection();
            // The socket is also the context object, so this connection ends with the socket it
            // captures.
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                requests << socket->readAll();
                socket->write(response);
                // Qt holds the disconnect back until the written bytes have gone out, so the
                // answer is not cut short on this side.
                socket->disconnectFromHost();
            });
        });
    }
    QUrl url(const char* path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server.serverPort()).arg(QLatin1String(path)));
    }
};

// A bare request: the transport itself refuses cookies, cache and redirects.
std::optional<std::expected<NiltFigmaHTTPResponse, NiltFigmaHTTPFailure>>
figmaNetworkTransportFetch(NiltFigmaNetworkTransport& transport, const QUrl& url, qint64 limit)
{
    // The outer optional says whether an answer came; the inner expected says whether it was a
    // response or a failure.
    std::optional<std::expected<NiltFigmaHTTPResponse, NiltFigmaHTTPFailure>> result;
    // The completion writes to a local through a reference, which is why the function waits before
    // returning.
    transport.perform(QNetworkRequest(url), limit, [&](auto outcome) { result = std::move(outcome); });
    test::waitUntil([&] { return result.has_value(); });
    return result;
}

TEST(FigmaNetworkTransport, ARedirectIsTheFinalAnswer)
{
    OneAnswerServer server("HTTP/1.1 302 Found\r\nLocation: http://example.invalid/steal\r\nContent-Length: 0\r\n"
                           "Connection: close\r\n\r\n");
    NiltFigmaNetworkTransport transport;
    const auto result = figmaNetworkTransportFetch(transport, server.url("/v1/files/k/meta"), 1000);
    ASSERT_TRUE(result && *result);
    EXPECT_EQ((*result)->statusCode, 302);
    // The Location names another host, so the 302 status shows the redirect was not followed; the
    // count shows this server was asked once.
    EXPECT_EQ(server.requests.size(), 1);
}

TEST(FigmaNetworkTransport, ABodyPastTheLimitIsCutOffAndRefused)
{
    const QByteArray body(5000, 'x');
    OneAnswerServer server("HTTP/1.1 200 OK\r\nContent-Type: image/png; q=1\r\nContent-Length: 5000\r\n"
                           "Connection: close\r\n\r\n"
                           + body);
    NiltFigmaNetworkTransport transport;
    const auto result = figmaNetworkTransportFetch(transport, server.url("/"), 1000);
    ASSERT_TRUE(result && *result);
    EXPECT_EQ((*result)->body.size(), 1001) << "read one byte past the limit, then stopped";
    // The transport hands an oversized body over as a success. The extra byte is what lets this
    // check tell 1001 from a body of exactly 1000.
    EXPECT_EQ(checkedNiltFigmaResponse(*result, 1000),
              std::unexpected(NiltFigmaAuthorizedMetadataError::responseTooLarge));

    const auto whole = figmaNetworkTransportFetch(transport, server.url("/"), 10'000);
    ASSERT_TRUE(whole && *whole);
    EXPECT_EQ((*whole)->body, body);
    // The "; q=1" parameter of the header is dropped from the type.
    EXPECT_EQ((*whole)->mimeType, QStringLiteral("image/png"));
}

} // namespace
} // namespace nilt
