#include "app/NiltSingleInstance.h"

#include "app/NiltOpenRequestArguments.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QVariant>

#include <unistd.h>

#include <algorithm>

namespace nilt {
namespace {

// The message is a header line, one encoded URL a line, and an empty line
// that ends it; the receiver answers "ok" once it has taken the list.
constexpr QByteArrayView header = "nilt-open 1\n";
constexpr QByteArrayView terminator = "\n\n";
constexpr QByteArrayView acknowledgement = "ok\n";

} // namespace

NiltSingleInstance::NiltSingleInstance(QString socketPath, QObject* parent)
    : QObject(parent),
      socketPath_(std::move(socketPath))
{}

NiltSingleInstance::~NiltSingleInstance()
{
    if (!server_)
        return;
    try {
        server_->close();
    } catch (...) {
        // Refused memory as a start short of it unwinds: the server's own
        // destructor would close again and throw out of it, which ends the
        // program. It is left to the process's end instead, and its socket
        // taken away without allocating.
        server_->setParent(nullptr);
        ::unlink(socketFile_.constData());
    }
}

QString NiltSingleInstance::defaultSocketPath()
{
    // Qt makes the runtime folder (or checks it is) owned by the user, mode 0700.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return QDir(folder).filePath(QStringLiteral("nilt.socket"));
}

QByteArray NiltSingleInstance::encodeMessage(const QList<QUrl>& urls)
{
    QByteArray message(header.data(), header.size());
    for (const QUrl& url : urls) {
        // Encoded URLs never hold a line break.
        message += url.toEncoded(QUrl::FullyEncoded);
        message += '\n';
    }
    message += '\n';
    return message;
}

std::optional<QList<QUrl>> NiltSingleInstance::decodeMessage(const QByteArray& message)
{
    if (message.size() > maximumMessageBytes || !message.startsWith(header) || !message.endsWith(terminator))
        return std::nullopt;
    const QByteArrayView body = QByteArrayView(message).sliced(header.size(), message.size() - header.size() - 1);
    QList<QUrl> urls;
    qsizetype start = 0;
    while (start < body.size()) {
        const qsizetype end = body.indexOf('\n', start);
        if (end < 0)
            return std::nullopt;
        const QByteArrayView line = body.sliced(start, end - start);
        start = end + 1;
        if (line.isEmpty())
            return std::nullopt;
        if (urls.size() >= maximumURLCount)
            return std::nullopt;
        const QUrl url = QUrl::fromEncoded(line.toByteArray(), QUrl::StrictMode);
        if (NiltOpenRequestArguments::isAcceptableFileURL(url))
            urls.push_back(url);
    }
    return urls;
}

bool NiltSingleInstance::forwardToRunningInstance(const QList<QUrl>& urls, int timeoutMs) const
{
    QLocalSocket socket;
    socket.connectToServer(socketPath_);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(encodeMessage(urls));
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    QByteArray answer;
    while (answer.size() < acknowledgement.size()) {
        if (!socket.waitForReadyRead(timeoutMs))
            break;
        answer += socket.read(acknowledgement.size() - answer.size());
    }
    socket.disconnectFromServer();
    return answer == acknowledgement;
}

bool NiltSingleInstance::listen()
{
    if (isListening())
        return true;
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(socketPath_)) {
        // A socket nobody answers on was left by a crashed instance; one that
        // answers belongs to a live (if slow) instance and is left alone.
        QLocalSocket probe;
        probe.connectToServer(socketPath_);
        if (probe.waitForConnected(200)) {
            delete server;
            return false;
        }
        QLocalServer::removeServer(socketPath_);
        if (!server->listen(socketPath_)) {
            delete server;
            return false;
        }
    }
    server_ = server;
    socketFile_ = QFile::encodeName(socketPath_);
    connect(server, &QLocalServer::newConnection, this, &NiltSingleInstance::acceptConnections);
    return true;
}

bool NiltSingleInstance::isListening() const { return server_ && server_->isListening(); }

void NiltSingleInstance::acceptConnections()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        if (socket->bytesAvailable() > 0)
            readFrom(socket);
    }
}

void NiltSingleInstance::readFrom(QLocalSocket* socket)
{
    QByteArray buffer = socket->property("niltBuffer").toByteArray();
    // No more than arrived: a read of the largest message's size makes a
    // buffer of twice that whatever came.
    buffer += socket->read(std::min(socket->bytesAvailable(), maximumMessageBytes + 1 - buffer.size()));
    if (buffer.size() > maximumMessageBytes) {
        socket->abort();
        return;
    }
    if (!buffer.endsWith(terminator)) {
        socket->setProperty("niltBuffer", buffer);
        return;
    }
    socket->setProperty("niltBuffer", QVariant());
    const std::optional<QList<QUrl>> urls = decodeMessage(buffer);
    if (!urls) {
        socket->abort();
        return;
    }
    socket->write(acknowledgement.data(), acknowledgement.size());
    socket->flush();
    socket->disconnectFromServer();
    emit openRequested(*urls);
}

} // namespace nilt
