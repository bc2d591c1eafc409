#pragma once

#include "automation/NiltAutomationWireRecords.h"

#include <QByteArray>
#include <QString>

#include <expected>

class QIODevice;

namespace nilt::NiltAutomationRequestFraming {

// One read never takes more than this; a connection that has sent this much
// without a line feed is dropped unanswered.
inline constexpr qsizetype maximumReadSize = qsizetype(1) << 20;
inline constexpr qsizetype maximumBufferedSize = qsizetype(1) << 27;

// What the server holds for clients that have not yet sent their line (and
// so have not shown the token).
struct Limits {
    // Open at once, answered or not: far more than the clients a person runs
    // side by side, and few enough that silent sockets cannot pile up. A
    // client beyond it is answered that there are too many connections, up
    // to as many again; only past those is one dropped unanswered.
    int connections = 64;
    // Buffered across every connection still without its line: two
    // requests of the largest size.
    qsizetype pendingBytes = 2 * maximumBufferedSize;
    // From the connection to its complete first line: a request of the
    // largest size crosses the loopback in well under a second.
    int firstLineMilliseconds = 30'000;
    // How long a connection may have sent nothing at all before a newcomer
    // at the bound takes its place. A client writes its line as it
    // connects; one whose bytes are merely not read yet (the window's thread
    // was busy) is not silent, and was the one closed when room was made at
    // once.
    int quietMilliseconds = 2'000;
};

// Where a connection stands after a read appended to its buffer: the request
// line (the bytes before the first line feed), more bytes wanted, or a
// buffer too large to keep.
struct Framing {
    enum class Step { line, readMore, refuse };
    Step step = Step::readMore;
    QByteArray line;
};

// What `device` holds now, at most `most` bytes, in an array no larger than
// what it read: a read of the largest size asked of a socket holding a short
// line made a buffer of twice that size, mapped and unmapped on the window's
// thread for every connection.
QByteArray readAvailable(QIODevice& device, qsizetype most);

// `searchFrom` lets a caller that already searched the front of the buffer
// skip it. The line feed test comes before the size test, so a line that
// completes an oversized buffer is still answered.
Framing frame(const QByteArray& buffer, qsizetype searchFrom = 0);

// The line sent for `response`, line feed included. A result JSON cannot
// carry (a number beyond its range) is answered with an error instead: a
// client is always answered.
QByteArray replyLine(const NiltAutomationWireResponse& response);

// Equality whose time depends only on the length of `expected`, so that a
// client cannot find the token a character at a time.
bool tokensMatch(const QString& given, const QString& expected);

// The request of one line when it decodes and carries `token`; otherwise the
// error text the client is sent. The token is checked before anything else
// looks at the request, and no error text repeats it.
std::expected<NiltAutomationWireRequest, QString> authenticatedRequest(const QByteArray& line, const QString& token);

} // namespace nilt::NiltAutomationRequestFraming
