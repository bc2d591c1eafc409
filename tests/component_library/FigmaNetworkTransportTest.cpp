// The Figma transport against a local server: a redirect comes back as the
// final answer, and an oversized body is cut off rather than read whole.
#include "support/EventLoopSupport.h"

#include "figma/NiltFigmaMetadataAPIClient.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

namespace nilt {
namespace {

// Answers every connection with `response` once the request has arrived.
struct OneAnswerServer {
    // Declared first because url() and the connection handlers both read it; the handlers capture
    // `this`, so the object must stay where it was built.
    QTcpServer server;
    QByteArray response;
    QList<QByteArray> requests;

    explicit OneAnswerServer(QByteArray answer) : response(std::move(answer))
    {
        // No port is given, so the system picks a free one. url() reads it back through
        // serverPort() and therefore needs this call to have run.
        server.listen(QHostAddress::LocalHost);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            QTcpSocket* socket = server.nextPendingConnection();
            // The socket is also the context object, so the connection goes away with it. Each
            // readyRead adds one entry to `requests` and sends the whole answer.
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                requests << socket->readAll();
                socket->write(response);
                socket->disconnectFromHost();
            });
        });
    }
    QUrl url(const char* path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server.serverPort()).arg(QLatin1String(path)));
    }
};

std::optional<std::expected<NiltFigmaHTTPResponse, NiltFigmaHTTPFailure>> fetch(NiltFigmaNetworkTransport& transport,
                                                                                 const QUrl& url)
{
    std::optional<std::expected<NiltFigmaHTTPResponse, NiltFigmaHTTPFailure>> result;
    transport.perform(QNetworkRequest(url), [&](auto outcome) { result = std::move(outcome); });
    // The callback writes to a local by reference, so the function waits here before returning. If
    // no outcome comes, the optional stays empty and the callers' first check fails.
    test::waitUntil([&] { return result.has_value(); });
    return result;
}

TEST(FigmaNetworkTransport, ARedirectIsTheFinalAnswer)
{
    OneAnswerServer server("HTTP/1.1 302 Found\r\nLocation: http://example.invalid/steal\r\nContent-Length: 0\r\n"
                           "Connection: close\r\n\r\n");
    NiltFigmaNetworkTransport transport(1000);
    const auto result = fetch(transport, server.url("/v1/files/k/meta"));
    // The outer optional says an outcome arrived, the inner expected says it was a response and
    // not a failure.
    ASSERT_TRUE(result && *result);
    EXPECT_EQ((*result)->statusCode, 302);
    EXPECT_EQ(server.requests.size(), 1);
}

TEST(FigmaNetworkTransport, ABodyPastTheLimitIsRefused)
{
    const QByteArray body(5000, 'x');
    OneAnswerServer server("HTTP/1.1 200 OK\r\nContent-Length: 5000\r\nConnection: close\r\n\r\n" + body);
    NiltFigmaNetworkTransport transport(1000);
    const auto result = fetch(transport, server.url("/"));
    ASSERT_TRUE(result && !*result);
    EXPECT_EQ(result->error().error, NiltFigmaAuthorizedMetadataError::responseTooLarge);

    // The same 5000 bytes pass under a limit of 10,000, so the refusal above comes from the limit
    // of 1000 and not from the answer itself.
    NiltFigmaNetworkTransport roomy(10'000);
    const auto whole = fetch(roomy, server.url("/"));
    ASSERT_TRUE(whole && *whole);
    EXPECT_EQ((*whole)->body, body);
}

} // namespace
} // namespace nilt
