#include "app/NiltAutomationServer.h"

#include "app/NiltAutomationRequestFraming.h"
#include "automation/NiltAutomationRegistry.h"
#include "platform/AppDataFolder.h"
#include "platform/AppVersion.h"
#include "platform/L10n.h"
#include "platform/LettingGo.h"
#include "platform/OutOfMemory.h"
#include "platform/PoolThreads.h"
#include "platform/WorkerPriority.h"

#include <QCoreApplication>
#include <QFile>
#include <QHostAddress>
#include <QSaveFile>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QUuid>

#include <sys/socket.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>

namespace nilt {

using namespace NiltAutomationRequestFraming;

namespace {

QThreadPool& endpointFileWrites()
{
    static QThreadPool& pool = [] -> QThreadPool& {
        static QThreadPool writes;
        writes.setMaxThreadCount(1);
        return writes;
    }();
    return pool;
}

// Replies made into their lines, one at a time, in the order they come. Its
// thread is made as the server starts and kept: one made later, memory
// short, may fail to start, and the pool would count it busy for ever and
// hold every reply after it unsent.
QThreadPool& replyEncodings()
{
    static QThreadPool& pool = [] -> QThreadPool& {
        static QThreadPool encodings;
        encodings.setMaxThreadCount(1);
        startEveryPoolThreadNow(encodings);
        return encodings;
    }();
    return pool;
}

} // namespace

// Told by the write as it ends, whether it wrote the file or not: a wait on
// its future would take a write the pool has not begun and run it on the
// waiting thread.
struct NiltAutomationServer::EndpointWriteEnd {
    void tell()
    {
        {
            const std::lock_guard lock(mutex);
            ended = true;
        }
        told.notify_all();
    }
    void wait()
    {
        std::unique_lock lock(mutex);
        told.wait(lock, [this] { return ended; });
    }

    std::mutex mutex;
    std::condition_variable told;
    bool ended = false;
};

NiltAutomationServer& NiltAutomationServer::shared()
{
    // Never destroyed: the application object it hangs its sockets on may
    // already be gone when static destructors run.
    static NiltAutomationServer* server = new NiltAutomationServer;
    return *server;
}

NiltAutomationServer::NiltAutomationServer() : token_(makeToken())
{
    // Every way out of the program takes the endpoint file along, not only
    // the quit command.
    if (QCoreApplication* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &NiltAutomationServer::stop);
}

QString NiltAutomationServer::makeToken()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).remove(QLatin1Char('-')).toLower();
}

bool NiltAutomationServer::isLoopbackAddress(const QHostAddress& address)
{
    // Exact addresses, not the loopback range: the listener is bound to
    // 127.0.0.1, and a peer elsewhere in 127/8 is not a client we invited.
    return address == QHostAddress(QHostAddress::LocalHost) || address == QHostAddress(QHostAddress::LocalHostIPv6);
}

NiltAutomationWireResponse NiltAutomationServer::answer(const QByteArray& line) const
{
    auto request = NiltAutomationRequestFraming::authenticatedRequest(line, token_);
    if (!request)
        return NiltAutomationWireResponse::failure(request.error());
    return NiltAutomationRegistry::shared().handle(*request);
}

void NiltAutomationServer::answer(const QByteArray& line, std::function<void(NiltAutomationWireResponse)> reply,
                                  NiltAutomationClientGone clientGone) const
{
    // Short of memory before the request reached a tool (its text read, the
    // status made), it is answered so: the registry answers for a tool.
    std::expected<NiltAutomationWireRequest, QString> request = std::unexpected(QString());
    try {
        request = NiltAutomationRequestFraming::authenticatedRequest(line, token_);
        if (request && (request->operation != QLatin1String("call") || !request->name)) {
            reply(NiltAutomationRegistry::shared().handle(*request));
            return;
        }
    } catch (const std::bad_alloc&) {
        reply(NiltAutomationWireResponse::failure(L10n::string(QStringLiteral("imageEditor.status.workOutOfMemory"))));
        return;
    }
    if (!request) {
        reply(NiltAutomationWireResponse::failure(request.error()));
        return;
    }
    NiltAutomationRegistry::shared().handle(*request, std::move(reply), std::move(clientGone));
}

QString NiltAutomationServer::endpointFilePath()
{
    const QString folder = AppDataFolder::location();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/automation-endpoint.json");
}

bool NiltAutomationServer::isListening() const { return listener_ && listener_->isListening(); }

std::uint16_t NiltAutomationServer::port() const { return isListening() ? listener_->serverPort() : 0; }

void NiltAutomationServer::start()
{
    if (listener_)
        return;
    // A file left by an earlier run names a port nobody listens on now.
    removeEndpointFile();
    auto* listener = new QTcpServer(this);
    if (!listener->listen(QHostAddress(QHostAddress::LocalHost), 0)) {
        delete listener;
        return;
    }
    listener_ = listener;
    (void)replyEncodings();
    connect(listener, &QTcpServer::newConnection, this, &NiltAutomationServer::acceptConnections);
    writeEndpointFile(listener->serverPort());
}

void NiltAutomationServer::stop()
{
    if (listener_) {
        listener_->close();
        delete listener_.data();
    }
    // A write not yet begun is called off, never run here (the wait would
    // take it from the pool and flush the file on the window's thread, only
    // to remove it); one under way would put the file back once it is
    // removed, so it is waited for.
    endpointWrite_.cancel();
    endpointWrite_.waitForFinished();
    endpointWriteEnd_.reset();
    removeEndpointFile();
}

void NiltAutomationServer::waitForEndpointFile()
{
    if (endpointWriteEnd_)
        endpointWriteEnd_->wait();
}

void NiltAutomationServer::writeEndpointFile(std::uint16_t port)
{
    const auto folder = AppDataFolder::ensureExists();
    if (!folder)
        return;
    const NiltAutomationEndpoint endpoint{.host = QStringLiteral("127.0.0.1"),
                                          .port = port,
                                          .token = token_,
                                          .pid = std::int32_t(QCoreApplication::applicationPid()),
                                          .version = AppVersion::current()};
    const std::optional<QByteArray> bytes = endpoint.encode();
    if (!bytes)
        return;
    // On a thread of its own, so that no open's work queues ahead of it:
    // the file is whole or absent (QSaveFile), and clients wait for it.
    auto end = std::make_shared<EndpointWriteEnd>();
    endpointWrite_ = OutOfMemory::run(endpointFileWrites(),
                                      WorkerPriority::lowering([this, path = endpointFilePath(), bytes = *bytes, end] {
                                          const auto ended = qScopeGuard([&end] { end->tell(); });
                                          endpointFileWriter_ = QThread::currentThread();
                                          // Short of memory the file stays absent,
                                          // as when it cannot be written.
                                          try {
                                              QSaveFile file(path);
                                              if (!file.open(QIODevice::WriteOnly))
                                                  return;
                                              // Private before the token is in it, whatever the umask.
                                              ::fchmod(file.handle(), 0600);
                                              if (file.write(bytes) != bytes.size()) {
                                                  file.cancelWriting();
                                                  return;
                                              }
                                              if (!file.commit())
                                                  return;
                                              ::chmod(QFile::encodeName(path).constData(), 0600);
                                          } catch (const std::bad_alloc&) {}
                                      }));
    endpointWriteEnd_ = std::move(end);
}

void NiltAutomationServer::removeEndpointFile()
{
    const QString path = endpointFilePath();
    if (!path.isEmpty())
        QFile::remove(path);
}

void NiltAutomationServer::acceptConnections()
{
    while (listener_ && listener_->hasPendingConnections())
        accept(listener_->nextPendingConnection());
}

void NiltAutomationServer::accept(QTcpSocket* socket)
{
    if (!socket)
        return;
    // The connection outlives a stop of the listener that accepted it.
    socket->setParent(this);
    if (!isLoopbackAddress(socket->peerAddress())) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    // Past the bound a client is told why once its line is in, not cut off
    // unanswered: a reset tells it nothing, and closing before its request
    // was read would reset the connection under the answer too.
    bool refused = false;
    if (openConnections_ >= limits_.connections && !makeRoom()) {
        if (openConnections_ >= 2 * limits_.connections) {
            socket->abort();
            socket->deleteLater();
            return;
        }
        refused = true;
    }
    ++openConnections_;
    pending_.emplace(socket, Pending{QByteArray(), ++arrivals_, std::chrono::steady_clock::now(), refused});
    // Every way a connection ends passes here, answered or not.
    connect(socket, &QObject::destroyed, this, [this, socket] {
        --openConnections_;
        forget(socket);
    });
    // Qt's own buffer stays within one read; the request buffer is ours.
    socket->setReadBufferSize(maximumReadSize);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { receive(socket); });
    // End of stream or an error before a line feed: dropped unanswered.
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QTcpSocket::errorOccurred, socket, [socket](QAbstractSocket::SocketError error) {
        if (error != QAbstractSocket::RemoteHostClosedError)
            socket->abort();
        socket->deleteLater();
    });
    // A client that holds its line back past the deadline is let go; what
    // arrived while a long tool ran is read first.
    QTimer::singleShot(limits_.firstLineMilliseconds, socket, [this, socket] {
        receive(socket);
        if (pending_.contains(socket))
            drop(socket);
    });
    receive(socket);
}

bool NiltAutomationServer::makeRoom()
{
    const auto now = std::chrono::steady_clock::now();
    const auto quiet = std::chrono::milliseconds(limits_.quietMilliseconds);
    // Nothing in our buffer, nothing in Qt's, nothing waiting in the kernel
    // for a read the window's thread has not come to yet.
    const auto silent = [&](const auto& entry) {
        if (!entry.second.bytes.isEmpty() || now - entry.second.since < quiet || entry.first->bytesAvailable() > 0)
            return false;
        char byte = 0;
        return ::recv(int(entry.first->socketDescriptor()), &byte, 1, MSG_PEEK | MSG_DONTWAIT) <= 0;
    };
    QTcpSocket* socket = nullptr;
    std::uint64_t arrival = 0;
    for (const auto& entry : pending_)
        if ((!socket || entry.second.arrival < arrival) && silent(entry)) {
            socket = entry.first;
            arrival = entry.second.arrival;
        }
    if (!socket)
        return false;
    // Deleted now, not later, so that its place is free for this one.
    forget(socket);
    socket->abort();
    delete socket;
    return true;
}

void NiltAutomationServer::receive(QTcpSocket* socket)
{
    const auto entry = pending_.find(socket);
    if (entry == pending_.end())
        return;
    QByteArray& buffer = entry->second.bytes;
    while (socket->bytesAvailable() > 0) {
        const qsizetype searched = buffer.size();
        const QByteArray chunk =
            readAvailable(*socket, std::min(maximumReadSize, limits_.pendingBytes - pendingBytes_ + 1));
        pendingBytes_ += chunk.size();
        buffer += chunk;
        if (pendingBytes_ > limits_.pendingBytes) {
            drop(socket);
            return;
        }
        const Framing framing = frame(buffer, searched);
        switch (framing.step) {
        case Framing::Step::line: {
            const bool refused = entry->second.refused;
            forget(socket);
            if (refused) {
                disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
                send(socket, NiltAutomationWireResponse::failure(QStringLiteral(
                                 "Too many connections at once: try again once an earlier call has been answered")));
                return;
            }
            // One request per connection: whatever follows the line is not read.
            disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
            disconnect(socket, &QTcpSocket::disconnected, socket, nullptr);
            disconnect(socket, &QTcpSocket::errorOccurred, socket, nullptr);
            // Still watched while the call is worked on: a client that
            // closes (or whose connection fails) is told to the call, whose
            // work stops where its answer is all it makes.
            auto gone = std::make_shared<std::atomic<bool>>(false);
            connect(socket, &QTcpSocket::disconnected, socket, [socket, gone] {
                gone->store(true, std::memory_order_release);
                socket->deleteLater();
            });
            connect(socket, &QTcpSocket::errorOccurred, socket, [socket, gone] {
                gone->store(true, std::memory_order_release);
                socket->abort();
                socket->deleteLater();
            });
            // The tool runs in a turn of its own, not inside the socket's
            // notification.
            QPointer<QTcpSocket> connection(socket);
            QMetaObject::invokeMethod(
                this,
                [this, connection, gone, line = framing.line] {
                    answer(
                        line,
                        [this, connection](NiltAutomationWireResponse response) {
                            if (connection)
                                send(connection, std::move(response));
                            else
                                LettingGo::later(std::move(response));
                        },
                        gone);
                },
                Qt::QueuedConnection);
            return;
        }
        case Framing::Step::refuse:
            drop(socket);
            return;
        case Framing::Step::readMore:
            break;
        }
    }
}

void NiltAutomationServer::drop(QTcpSocket* socket)
{
    forget(socket);
    socket->abort();
    socket->deleteLater();
}

void NiltAutomationServer::forget(QTcpSocket* socket)
{
    const auto entry = pending_.find(socket);
    if (entry == pending_.end())
        return;
    pendingBytes_ -= entry->second.bytes.size();
    pending_.erase(entry);
}

void NiltAutomationServer::send(QTcpSocket* socket, NiltAutomationWireResponse response)
{
    if (socket->state() != QAbstractSocket::ConnectedState) {
        socket->abort();
        socket->deleteLater();
        LettingGo::later(std::move(response));
        return;
    }
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QTcpSocket::errorOccurred, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    // The line is made off the window's thread, and the response goes
    // there: an export's answer is tens of megabytes of text, whose
    // encoding, copies and frees held the window for a quarter of a second.
    const QPointer<QTcpSocket> connection(socket);
    auto encode = [this, connection, response = std::move(response)]() mutable {
        QByteArray line;
        try {
            line = replyLine(response);
        } catch (const std::bad_alloc&) {
            // The answer too large for the memory left: what it held goes
            // first, and the memory message takes its place.
            response = NiltAutomationWireResponse::failure(QString());
            line = replyLine(NiltAutomationWireResponse::failure(
                L10n::string(QStringLiteral("imageEditor.status.workOutOfMemory"))));
        }
        response = NiltAutomationWireResponse::failure(QString());
        QMetaObject::invokeMethod(
            this,
            [connection, line = std::move(line)]() mutable {
                if (!connection || connection->state() != QAbstractSocket::ConnectedState) {
                    LettingGo::later(std::move(line));
                    return;
                }
                // The socket's buffer shares the line, and lets go of its
                // share as the bytes go out; the line's last share goes to
                // the letting-go thread with the socket.
                connection->write(line);
                QObject::connect(connection, &QObject::destroyed,
                                 [line = std::move(line)]() mutable { LettingGo::later(std::move(line)); });
                // Closes once everything written has gone out.
                connection->disconnectFromHost();
            },
            Qt::QueuedConnection);
    };
    try {
        (void)OutOfMemory::run(replyEncodings(), std::move(encode));
    } catch (const std::bad_alloc&) {
        socket->abort();
        socket->deleteLater();
    }
}

} // namespace nilt
