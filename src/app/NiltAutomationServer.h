#pragma once

#include "app/NiltAutomationRequestFraming.h"
#include "automation/NiltAutomationToolRoutes.h"
#include "automation/NiltAutomationWireRecords.h"

#include <QByteArray>
#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

class QHostAddress;
class QTcpServer;
class QTcpSocket;
class QThread;

namespace nilt {

// The local automation server: listens on 127.0.0.1, admits only peers on
// this machine, reads one JSON request line per connection, checks the
// run's token, lets the automation registry answer against the active editor
// window, writes one response line and closes. A tool whose work lands later
// (a file written on a worker) is answered then; the connection waits. Clients find it through the
// endpoint file, which exists only while the server listens: written on a
// worker a moment after it starts (no client can find the server before
// it), taken away as it stops. Main thread only; one instance for the life
// of the process.
class NiltAutomationServer : public QObject {
    Q_OBJECT
public:
    static NiltAutomationServer& shared();

    // Listens unless already listening; a failure leaves the server idle
    // without a word, and the next start tries again.
    void start();
    // Stops listening and removes the endpoint file: a write of it not yet
    // begun is called off, one under way is waited for.
    void stop();

    [[nodiscard]] bool isListening() const;
    // The bound port, or 0 when idle.
    [[nodiscard]] std::uint16_t port() const;

    // Application Support folder + "automation-endpoint.json"; empty when
    // the user has no data folder.
    static QString endpointFilePath();
    // Waits for the endpoint file that the last start writes on a worker
    // (never writing it on the waiting thread: its flush to the disk took a
    // few milliseconds of the window's first turns); after a stop, at once.
    // For tests, with the thread that wrote it.
    void waitForEndpointFile();
    [[nodiscard]] QThread* endpointFileWriter() const { return endpointFileWriter_.load(); }

    // --- the pieces of one connection, open for tests ----------------------

    // 32 lower-case hexadecimal digits of a fresh random UUID.
    static QString makeToken();
    // Only the peer addresses 127.0.0.1 and ::1; other 127/8 addresses too
    // are refused.
    static bool isLoopbackAddress(const QHostAddress& address);
    // The response to one request line (framing and the token check are in
    // NiltAutomationRequestFraming).
    NiltAutomationWireResponse answer(const QByteArray& line) const;
    // What the connections use: `reply` hears the response once, later for a
    // tool that waits for work to land.
    // `clientGone` is set once the connection closes before its answer.
    void answer(const QByteArray& line, std::function<void(NiltAutomationWireResponse)> reply,
                NiltAutomationClientGone clientGone = {}) const;
    // The bounds on connections; tests make them small. A connection at the
    // bound makes room by closing one that has sent nothing for a while, so
    // silent sockets never keep a client out; with none such it is answered
    // that there are too many connections.
    void setLimits(const NiltAutomationRequestFraming::Limits& limits) { limits_ = limits; }
    [[nodiscard]] int openConnectionCount() const { return openConnections_; }
    // The bytes held for connections still without their line.
    [[nodiscard]] qsizetype pendingByteCount() const { return pendingBytes_; }

private:
    NiltAutomationServer();

    void acceptConnections();
    void accept(QTcpSocket* socket);
    void receive(QTcpSocket* socket);
    void drop(QTcpSocket* socket);
    // Room for one more at the bound: the oldest connection that has sent
    // not a byte for the quiet time is closed at once. False when there is
    // none: a client whose request is on its way is never closed for one
    // that came later.
    bool makeRoom();
    // Takes the connection's buffer out of the bytes held for unanswered
    // clients.
    void forget(QTcpSocket* socket);
    void send(QTcpSocket* socket, NiltAutomationWireResponse response);
    void writeEndpointFile(std::uint16_t port);
    static void removeEndpointFile();

    const QString token_;
    struct EndpointWriteEnd;
    QFuture<void> endpointWrite_;
    // The last start's write, until a stop.
    std::shared_ptr<EndpointWriteEnd> endpointWriteEnd_;
    std::atomic<QThread*> endpointFileWriter_{nullptr};
    QPointer<QTcpServer> listener_;
    NiltAutomationRequestFraming::Limits limits_;
    int openConnections_ = 0;
    // Every connection still waiting for its line: its bytes, when it came
    // (a count of the connections accepted, and the time), whether it came
    // past the bound and is only to be told so; and the sum of the bytes.
    struct Pending {
        QByteArray bytes;
        std::uint64_t arrival = 0;
        std::chrono::steady_clock::time_point since;
        bool refused = false;
    };
    std::unordered_map<QTcpSocket*, Pending> pending_;
    qsizetype pendingBytes_ = 0;
    std::uint64_t arrivals_ = 0;
};

} // namespace nilt
