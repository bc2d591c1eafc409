#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <optional>

class QLocalServer;
class QLocalSocket;

namespace nilt {

// One running program per user: a second start hands its files to the
// running one over a local socket in the user's private runtime folder and
// exits. The running one treats what arrives as outside input: a bounded
// number of lines, each a local file URL, or nothing is taken.
class NiltSingleInstance : public QObject {
    Q_OBJECT
public:
    // Limits on one hand-over: far above any real file list.
    static constexpr qint64 maximumMessageBytes = 1 << 20;
    static constexpr int maximumURLCount = 4096;

    explicit NiltSingleInstance(QString socketPath = defaultSocketPath(), QObject* parent = nullptr);
    ~NiltSingleInstance() override;

    // <XDG runtime folder>/nilt.socket: the folder is the user's own (0700).
    static QString defaultSocketPath();

    // Hands `urls` to a running instance; true when it confirmed taking them.
    // Waits at most `timeoutMs` (a hung instance must not hang this start).
    bool forwardToRunningInstance(const QList<QUrl>& urls, int timeoutMs = 2000) const;
    // Starts answering later starts. A socket left behind by a crashed
    // instance is replaced; false when the socket cannot be made or another
    // instance answers on it.
    bool listen();
    [[nodiscard]] bool isListening() const;
    [[nodiscard]] QString socketPath() const { return socketPath_; }

    // The message for `urls`, and the URLs of a received message (none when
    // it is malformed or over the limits). Exposed for tests.
    [[nodiscard]] static QByteArray encodeMessage(const QList<QUrl>& urls);
    [[nodiscard]] static std::optional<QList<QUrl>> decodeMessage(const QByteArray& message);

signals:
    // Files handed over by a later start, in the order given; empty when it
    // named none (the user started the program again to get a window).
    void openRequested(const QList<QUrl>& urls);

private:
    void acceptConnections();
    void readFrom(QLocalSocket* socket);

    QString socketPath_;
    // The socket's file as the system names it, had while memory allows.
    QByteArray socketFile_;
    QPointer<QLocalServer> server_;
};

} // namespace nilt
