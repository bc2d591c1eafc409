/*
 * Turns buffered bytes into one authenticated request and a response into one line, keeping no
 * state between calls. The caller appends what readAvailable returns, asks frame whether a line is
 * complete, and hands that line to authenticatedRequest.
 */
#include "app/NiltAutomationRequestFraming.h"

#include <QIODevice>

#include <algorithm>

namespace nilt::NiltAutomationRequestFraming {

QByteArray readAvailable(QIODevice& device, qsizetype most)
{
    return device.read(std::min<qint64>(device.bytesAvailable(), most));
}

Framing frame(const QByteArray& buffer, qsizetype searchFrom)
{
    // Given the size before the last append, only new bytes are searched: with 10 bytes searched
    // and 5 added, the search starts at 10. The clamp keeps an offset outside the buffer from
    // being used.
    const qsizetype lineFeed = buffer.indexOf('\n', std::clamp<qsizetype>(searchFrom, 0, buffer.size()));
    if (lineFeed >= 0)
        return {Framing::Step::line, buffer.left(lineFeed)};
    if (buffer.size() >= maximumBufferedSize)
        return {Framing::Step::refuse, {}};
    return {Framing::Step::readMore, {}};
}

QByteArray replyLine(const NiltAutomationWireResponse& response)
{
    std::optional<QByteArray> bytes = response.encode();
    if (!bytes)
        bytes = NiltAutomationWireResponse::failure(
                    QStringLiteral("The result holds a number that cannot be written (infinite or not a number)"))
                    .encode();
    // Should even the failure fail to encode, a bare line feed still goes out.
    return bytes.value_or(QByteArray()) + '\n';
}

bool tokensMatch(const QString& given, const QString& expected)
{
    const QByteArray a = given.toUtf8();
    const QByteArray b = expected.toUtf8();
    // Every byte of `expected` is visited whatever matched before, and a
    // length difference only sets a bit.
    unsigned difference = a.size() == b.size() ? 0u : 1u;
    for (qsizetype i = 0; i < b.size(); ++i) {
        const unsigned char left = i < a.size() ? static_cast<unsigned char>(a[i]) : 0u;
        // The OR keeps an earlier mismatch, so later equal bytes cannot hide it.
        difference |= left ^ static_cast<unsigned char>(b[i]);
    }
    return difference == 0;
}

std::expected<NiltAutomationWireRequest, QString> authenticatedRequest(const QByteArray& line, const QString& token)
{
    auto request = NiltAutomationWireRequest::decode(line);
    if (!request)
        return std::unexpected(QStringLiteral("Invalid automation request: ") + request.error());
    if (!tokensMatch(request->token, token))
        return std::unexpected(QStringLiteral("Authentication failed"));
    return request;
}

} // namespace nilt::NiltAutomationRequestFraming
