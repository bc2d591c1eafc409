#include "app/NiltAutomationRequestFraming.h"
#include "app/NiltAutomationServer.h"
#include "automation/NiltAutomationArguments.h"
#include "automation/NiltAutomationRegistry.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "editor/work/ImageEditorWorkerPools.h"
#include "export/ImageEditorExportAutomation.h"
#include "import/ImageEditorSmartObjectConversion.h"
#include "platform/L10n.h"
#include "support/AddressSpaceCap.h"
#include "support/EventLoopSupport.h"
#include "ui/app/NiltEditorWindow.h"
#include "support/ViewModelTestSupport.h"

#include <QBuffer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QImage>
#include <QPointer>
#include <QSemaphore>
#include <QTcpSocket>
#include <QThreadPool>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>

#include <sys/socket.h>
#include <sys/stat.h>

#include <atomic>
#include <memory>
#include <vector>

namespace nilt {
namespace {

using namespace Qt::StringLiterals;

// What a client saw of one connection.
struct Exchange {
    bool connected = false;
    QByteArray reply;
    bool closedByServer = false;
};

struct ClientOptions {
    std::optional<QHostAddress> localAddress; // the address the client sends from
    bool halfClose = false; // shut the sending side after writing
};

// Runs the event loop (the server lives on it too) until the server closes
// the connection or half a minute passes.
Exchange exchange(std::uint16_t port, const QByteArray& bytes, ClientOptions options = {})
{
    Exchange result;
    QTcpSocket client;
    if (options.localAddress && !client.bind(*options.localAddress, 0))
        return result;
    QEventLoop loop;
    QObject::connect(&client, &QTcpSocket::connected, &loop, [&] {
        result.connected = true;
        client.write(bytes);
        client.flush();
        if (options.halfClose)
            ::shutdown(int(client.socketDescriptor()), SHUT_WR);
    });
    QObject::connect(&client, &QTcpSocket::readyRead, &loop, [&] { result.reply += client.readAll(); });
    QObject::connect(&client, &QTcpSocket::disconnected, &loop, [&] {
        result.closedByServer = true;
        loop.quit();
    });
    QObject::connect(&client, &QTcpSocket::errorOccurred, &loop, [&](QAbstractSocket::SocketError error) {
        if (error == QAbstractSocket::RemoteHostClosedError)
            result.closedByServer = true;
        loop.quit();
    });
    QTimer::singleShot(test::eventTimeoutMs, &loop, &QEventLoop::quit);
    client.connectToHost(QHostAddress(QHostAddress::LocalHost), port);
    loop.exec();
    result.reply += client.readAll();
    return result;
}

NiltJSONObject replyObject(const Exchange& exchange)
{
    EXPECT_TRUE(exchange.reply.endsWith('\n')) << exchange.reply.constData();
    EXPECT_EQ(exchange.reply.count('\n'), 1) << exchange.reply.constData();
    auto value = decodeJSONText(exchange.reply.trimmed());
    if (!value || !value->objectValue())
        return {};
    return *value->objectValue();
}

QByteArray requestLine(const QString& token, const QString& operation, const QString& name = {})
{
    NiltJSONObject object{{u"token"_s, token}, {u"operation"_s, operation}};
    if (!name.isEmpty())
        object.emplace(u"name"_s, name);
    return *encodeJSONText(object) + '\n';
}

// Every test gets its own data folder, so the endpoint file is the one this
// server wrote, and a server that listens.
struct AutomationServerTest : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(dataHome.isValid());
        previousDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit());
        server.stop();
        server.start();
        ASSERT_TRUE(server.isListening());
        server.waitForEndpointFile();
        token = endpoint().token;
    }
    void TearDown() override
    {
        server.stop();
        server.setLimits({});
        NiltAutomationRegistry::shared().setActiveViewModel(nullptr);
        qputenv("XDG_DATA_HOME", previousDataHome);
    }

    NiltAutomationEndpoint endpoint() const
    {
        QFile file(NiltAutomationServer::endpointFilePath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return NiltAutomationEndpoint::decode(file.readAll()).value_or(NiltAutomationEndpoint{});
    }

    Exchange send(const QByteArray& bytes, ClientOptions options = {}) const
    {
        return exchange(server.port(), bytes, options);
    }

    QTemporaryDir dataHome;
    QByteArray previousDataHome;
    NiltAutomationServer& server = NiltAutomationServer::shared();
    QString token;
};

TEST_F(AutomationServerTest, EndpointFileIsPrivateAndNamesTheListener)
{
    const QString path = NiltAutomationServer::endpointFilePath();
    EXPECT_EQ(path, dataHome.path() + u"/Nilt/automation-endpoint.json"_s);
    const NiltAutomationEndpoint published = endpoint();
    EXPECT_EQ(published.host, u"127.0.0.1"_s);
    EXPECT_EQ(published.port, server.port());
    EXPECT_EQ(published.pid, std::int32_t(QCoreApplication::applicationPid()));
    EXPECT_FALSE(published.version.isEmpty());
    EXPECT_TRUE(QRegularExpression(u"^[0-9a-f]{32}$"_s).match(published.token).hasMatch())
        << published.token.toStdString();

    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(QFile::encodeName(dataHome.path() + u"/Nilt"_s).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // A second start keeps the listener; a stop takes the file along.
    const std::uint16_t port = server.port();
    server.start();
    EXPECT_EQ(server.port(), port);
    server.stop();
    EXPECT_FALSE(server.isListening());
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(send(requestLine(token, u"status"_s)).connected);
}

// The file is flushed to the disk as it is written, a few milliseconds of
// the window's first turns when the window's thread wrote it; and a stop
// right after a start leaves none behind for a write that ends later, nor
// writes it here: the write, queued behind the pool's idle thread (which the
// fixture's own write left), is called off, not taken from the pool.
TEST_F(AutomationServerTest, EndpointFileIsWrittenOffTheStartingThread)
{
    EXPECT_NE(server.endpointFileWriter(), nullptr);
    EXPECT_NE(server.endpointFileWriter(), QThread::currentThread());
    const QString path = NiltAutomationServer::endpointFilePath();
    for (int round = 0; round < 20; ++round) {
        server.stop();
        server.start();
        server.stop();
        ASSERT_FALSE(QFile::exists(path)) << "round " << round;
        ASSERT_NE(server.endpointFileWriter(), QThread::currentThread()) << "round " << round;
    }
    // And a wait after a start, with the pool's thread idle, leaves the
    // write to it.
    server.start();
    server.waitForEndpointFile();
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_NE(server.endpointFileWriter(), QThread::currentThread());
}

TEST_F(AutomationServerTest, EndpointFileStaysPrivateUnderAnOpenUmaskAndReplacesAStaleOne)
{
    server.stop();
    const QString path = NiltAutomationServer::endpointFilePath();
    {
        QFile stale(path);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write("{\"port\":1}");
    }
    const mode_t previousMask = ::umask(0);
    server.start();
    server.waitForEndpointFile();
    ::umask(previousMask);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(endpoint().port, server.port());
    // One token per run, whatever the restarts.
    EXPECT_EQ(endpoint().token, token);
}

TEST_F(AutomationServerTest, AnswersOneRequestPerConnection)
{
    const Exchange status = send(requestLine(token, u"status"_s));
    EXPECT_TRUE(status.closedByServer);
    NiltJSONObject reply = replyObject(status);
    EXPECT_EQ(reply[u"ok"_s], NiltJSONValue(true));
    EXPECT_EQ(reply[u"result"_s].objectValue()->at(u"app"_s), NiltJSONValue(u"Nilt"_s));
    EXPECT_EQ(reply[u"result"_s].objectValue()->at(u"editorActive"_s), NiltJSONValue(false));

    reply = replyObject(send(requestLine(token, u"tools"_s)));
    ASSERT_TRUE(reply[u"result"_s].arrayValue());
    EXPECT_EQ(reply[u"result"_s].arrayValue()->size(), NiltAutomationRegistry::toolDefinitions().size());

    // A call reaches the registry, which needs a window.
    reply = replyObject(send(requestLine(token, u"call"_s, u"nilt.app.status"_s)));
    EXPECT_EQ(reply[u"error"_s], NiltJSONValue(u"No active Nilt editor window"_s));
    auto viewModel = test::makeViewModel();
    NiltAutomationRegistry::shared().setActiveViewModel(viewModel.get());
    reply = replyObject(send(requestLine(token, u"call"_s, u"nilt.app.status"_s)));
    EXPECT_EQ(reply[u"result"_s].objectValue()->at(u"editorActive"_s), NiltJSONValue(true));

    // Only the first of two lines is answered; a carriage return before the
    // line feed is JSON whitespace.
    QByteArray twoLines = requestLine(token, u"status"_s);
    twoLines.insert(twoLines.size() - 1, '\r');
    twoLines += requestLine(token, u"tools"_s);
    reply = replyObject(send(twoLines));
    EXPECT_EQ(reply[u"result"_s].objectValue()->count(u"toolCount"_s), 1u);
}

// The document worker pool's one thread held by another document's work,
// so that work a tool starts waits behind it until released.
struct HeldWorkerPool {
    QThreadPool& pool = ImageEditorWorkerPools::documentWork();
    const int threads = pool.maxThreadCount();
    std::shared_ptr<ImageEditorViewModel> other = test::makeViewModel();
    std::shared_ptr<QSemaphore> gate = std::make_shared<QSemaphore>();

    HeldWorkerPool()
    {
        pool.setMaxThreadCount(1);
        ImageEditorBackgroundWork::setRunsInBackground(*other, true);
        EXPECT_TRUE(ImageEditorBackgroundWork::start(*other, u"Held"_s, [gate = gate] {
            gate->acquire();
            return ImageEditorBackgroundWork::Finish{};
        }));
    }
    ~HeldWorkerPool()
    {
        gate->release();
        pool.waitForDone();
        pool.setMaxThreadCount(threads);
    }
    HeldWorkerPool(const HeldWorkerPool&) = delete;
    HeldWorkerPool& operator=(const HeldWorkerPool&) = delete;

    // Sends the call; once `viewModel`'s work is seen under way, saying it
    // exports `path`'s file, and that file is not there yet, the pool goes.
    // `waited` tells whether that was seen before the reply came.
    NiltJSONObject call(const AutomationServerTest& test, ImageEditorViewModel& viewModel, const QString& tool,
                        const NiltJSONObject& arguments, const QString& path, bool& waited) const;
};

// A PSD save in a window runs as the document's export work: the connection
// waits while it runs, and the reply once it lands is what a synchronous
// call answers for the same document.
TEST_F(AutomationServerTest, APSDSaveInAWindowIsAnsweredOnceItsFileIsWritten)
{
    auto viewModel = test::makeViewModel(QSizeF(24, 12));
    ImageEditorBackgroundWork::setRunsInBackground(*viewModel, true);
    NiltAutomationRegistry::shared().setActiveViewModel(viewModel.get());
    QTemporaryDir folder;
    const QString path = folder.filePath(u"held.psd"_s);

    bool waited = false;
    NiltJSONObject reply =
        HeldWorkerPool().call(*this, *viewModel, u"nilt.psd.save"_s, {{u"path"_s, path}}, path, waited);
    EXPECT_TRUE(waited);
    ASSERT_EQ(reply[u"ok"_s], NiltJSONValue(true)) << qPrintable(reply[u"error"_s].stringValue().value_or(QString()));
    EXPECT_FALSE(ImageEditorBackgroundWork::isRunning(*viewModel));
    NiltJSONObject result = *reply[u"result"_s].objectValue();
    EXPECT_EQ(result[u"bytes"_s], NiltJSONValue(double(QFileInfo(path).size())));

    const QString again = folder.filePath(u"sync.psd"_s);
    auto sync = NiltAutomationRegistry::shared().callTool(u"nilt.psd.save"_s, {{u"path"_s, again}}, *viewModel);
    ASSERT_TRUE(sync);
    NiltJSONObject expected = *sync->objectValue();
    expected[u"path"_s] = path;
    expected[u"fileName"_s] = u"held.psd"_s;
    EXPECT_EQ(result, expected);
}

// The smart object source export waits the same way, and answers as the
// tool's other actions do, with the state summary.
TEST_F(AutomationServerTest, ASmartObjectSourceExportInAWindowIsAnsweredOnceThePNGIsWritten)
{
    auto viewModel = test::makeViewModel(QSizeF(24, 12));
    test::fillSelectedLayers(*viewModel, Qt::red);
    ASSERT_TRUE(convertToSmartObject(*viewModel));
    ImageEditorBackgroundWork::setRunsInBackground(*viewModel, true);
    NiltAutomationRegistry::shared().setActiveViewModel(viewModel.get());
    QTemporaryDir folder;
    const QString path = folder.filePath(u"source.png"_s);

    bool waited = false;
    NiltJSONObject reply =
        HeldWorkerPool().call(*this, *viewModel, u"nilt.layer.smart_object"_s,
                              {{u"action"_s, u"exportSourcePNG"_s}, {u"path"_s, path}}, path, waited);
    EXPECT_TRUE(waited);
    ASSERT_EQ(reply[u"ok"_s], NiltJSONValue(true)) << qPrintable(reply[u"error"_s].stringValue().value_or(QString()));
    EXPECT_EQ(QImage(path, "PNG").size(), QSize(24, 12));
    EXPECT_EQ(reply[u"result"_s], NiltJSONValue(automationStateSummary(*viewModel)));
}

NiltJSONObject HeldWorkerPool::call(const AutomationServerTest& test, ImageEditorViewModel& viewModel,
                                    const QString& tool, const NiltJSONObject& arguments, const QString& path,
                                    bool& waited) const
{
    const QString exporting = L10n::format(QStringLiteral("imageEditor.status.exporting"), QFileInfo(path).fileName());
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!ImageEditorBackgroundWork::isRunning(viewModel))
            return;
        waited = !QFileInfo::exists(path) && viewModel.workspace.statusText.get() == exporting;
        watch.stop();
        gate->release();
    });
    watch.start(0);
    const NiltJSONObject request{
        {u"token"_s, test.token}, {u"operation"_s, u"call"_s}, {u"name"_s, tool}, {u"arguments"_s, arguments}};
    return replyObject(test.send(*encodeJSONText(request) + '\n'));
}

TEST_F(AutomationServerTest, RefusedRequestsAnswerWithAnErrorAndNoResult)
{
    const struct {
        const char* what;
        QByteArray line;
        QString error; // a prefix for the reader's own description
        bool prefixOnly;
    } cases[] = {
        {"wrong token", requestLine(u"0123"_s, u"status"_s), u"Authentication failed"_s, false},
        {"token in other case", requestLine(token.toUpper(), u"status"_s), u"Authentication failed"_s, false},
        {"token with more", requestLine(token + u"0"_s, u"status"_s), u"Authentication failed"_s, false},
        {"empty line", "\n", u"Invalid automation request: "_s, true},
        {"not JSON", "{token\n", u"Invalid automation request: "_s, true},
        {"no token", "{\"operation\":\"status\"}\n", u"Invalid automation request: "_s, true},
        {"no operation", "{\"token\":\"" + token.toUtf8() + "\"}\n", u"Invalid automation request: "_s, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const NiltJSONObject reply = replyObject(send(c.line));
        EXPECT_EQ(reply.count(u"result"_s), 0u);
        EXPECT_EQ(reply.at(u"ok"_s), NiltJSONValue(false));
        const QString error = reply.at(u"error"_s).stringValue().value_or(QString());
        if (c.prefixOnly) {
            EXPECT_TRUE(error.startsWith(c.error)) << error.toStdString();
            EXPECT_GT(error.size(), c.error.size());
        } else {
            EXPECT_EQ(error, c.error);
        }
        // The secret never travels back.
        EXPECT_FALSE(error.contains(token));
    }
    // Unknown keys of a request are no fault.
    NiltJSONObject extra{{u"token"_s, token}, {u"operation"_s, u"status"_s}, {u"colour"_s, 1}};
    EXPECT_EQ(replyObject(send(*encodeJSONText(extra) + '\n')).at(u"ok"_s), NiltJSONValue(true));
}

TEST_F(AutomationServerTest, DropsConnectionsItCannotAnswer)
{
    // No line feed, then the client stops sending: no reply.
    const Exchange unfinished =
        send(requestLine(token, u"status"_s).chopped(1), {.localAddress = std::nullopt, .halfClose = true});
    EXPECT_TRUE(unfinished.connected);
    EXPECT_TRUE(unfinished.closedByServer);
    EXPECT_TRUE(unfinished.reply.isEmpty());

    // A peer elsewhere in 127/8 is not admitted.
    const Exchange stranger =
        send(requestLine(token, u"status"_s), {.localAddress = QHostAddress(u"127.0.0.2"_s), .halfClose = false});
    EXPECT_TRUE(stranger.connected);
    EXPECT_TRUE(stranger.closedByServer);
    EXPECT_TRUE(stranger.reply.isEmpty());

    // A client that never ends its line is cut off at the buffer limit.
    const Exchange endless = send(QByteArray(NiltAutomationRequestFraming::maximumBufferedSize, ' '));
    EXPECT_TRUE(endless.closedByServer);
    EXPECT_TRUE(endless.reply.isEmpty());
}

QByteArray callLine(const QString& token, const QString& name, const NiltJSONObject& arguments)
{
    const NiltJSONObject object{
        {u"token"_s, token}, {u"operation"_s, u"call"_s}, {u"name"_s, name}, {u"arguments"_s, arguments}};
    return *encodeJSONText(object) + '\n';
}

// Values a client may send but no position can be: refused where they come
// in, so that no later answer holds a number JSON cannot carry.
TEST_F(AutomationServerTest, CoordinatesOutOfRangeAreRefusedAndEveryCallIsAnswered)
{
    auto viewModel = test::makeViewModel();
    ImageEditorDocument document = viewModel->document.get();
    const ImageEditorLayer moved = ImageEditorLayer::make(u"Layer"_s, QSizeF(4, 4));
    document.layers.push_back(moved);
    document.selectedLayerID = moved.id;
    document.selectedLayerIDs = {moved.id};
    viewModel->document = document;
    NiltAutomationRegistry::shared().setActiveViewModel(viewModel.get());
    const auto reply = [&](const QString& name, const NiltJSONObject& arguments) {
        const Exchange exchange = send(callLine(token, name, arguments));
        EXPECT_TRUE(exchange.reply.endsWith('\n')) << name.toStdString() << " was not answered";
        return replyObject(exchange);
    };
    const QString range = u"must be between -1000000 and 1000000"_s;
    const struct {
        const char* what;
        QString name;
        NiltJSONObject arguments;
        QString key;
    } cases[] = {
        {"layer nudge", u"nilt.layer.nudge"_s, {{u"dx"_s, 1e308}, {u"dy"_s, 0}}, u"dx"_s},
        {"view nudge", u"nilt.view.pan"_s, {{u"action"_s, u"nudge"_s}, {u"dx"_s, 0}, {u"dy"_s, -1e308}}, u"dy"_s},
        {"view centre", u"nilt.view.pan"_s, {{u"action"_s, u"center"_s}, {u"x"_s, 1e7}, {u"y"_s, 0}}, u"x"_s},
        {"path anchor",
         u"nilt.path.action"_s,
         {{u"action"_s, u"nudgeAnchor"_s}, {u"dx"_s, 2e6}, {u"dy"_s, 0}},
         u"dx"_s},
        {"guide", u"nilt.guide.add"_s, {{u"orientation"_s, u"horizontal"_s}, {u"position"_s, 1e300}}, u"position"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const NiltJSONObject answer = reply(c.name, c.arguments);
        EXPECT_EQ(answer.at(u"ok"_s), NiltJSONValue(false));
        EXPECT_EQ(answer.at(u"error"_s), NiltJSONValue(u"Invalid argument: "_s + c.key + u' ' + range));
    }

    // At the edge of the range, again and again: the layer stops where its
    // position is still a number, the viewport is held at the edge, and the
    // list and the status stay readable.
    for (int i = 0; i < 3; ++i) {
        reply(u"nilt.layer.nudge"_s, {{u"dx"_s, 1e6}, {u"dy"_s, -1e6}});
        const NiltJSONObject pan =
            reply(u"nilt.view.pan"_s, {{u"action"_s, u"nudge"_s}, {u"dx"_s, 1e6}, {u"dy"_s, 1e6}});
        EXPECT_EQ(pan.at(u"ok"_s), NiltJSONValue(true));
    }
    EXPECT_EQ(viewModel->tool.canvasOffset.get(), QSizeF(1e6, 1e6));
    const QRectF frame = viewModel->document.get().layers.back().frame;
    EXPECT_EQ(frame.topLeft(), QPointF(1e6, -1e6));
    EXPECT_EQ(reply(u"nilt.layer.list"_s, {}).at(u"ok"_s), NiltJSONValue(true));
    EXPECT_FALSE(viewModel->workspace.statusText.get().contains(u"9223372036854775808"_s));
}

// A render is all its answer: once its client closes the connection, the
// render stops at the next row it would encode, and nothing is sent. Rows
// are counted; a render whose client stays encodes every one.
TEST_F(AutomationServerTest, ARenderWhoseClientWentStopsAtItsNextRow)
{
    constexpr int rowCount = 300;
    constexpr int rowsBeforeTheClose = 20;
    auto viewModel = test::makeViewModel(QSizeF(16, rowCount));
    ImageEditorBackgroundWork::setRunsInBackground(*viewModel, true);
    NiltAutomationRegistry::shared().setActiveViewModel(viewModel.get());
    const QByteArray render = callLine(token, u"nilt.export.render"_s, {{u"format"_s, u"png"_s}});

    // The render is held at its row until the server has seen the close.
    std::atomic<int> rows = 0;
    std::atomic<bool> holding = false;
    QSemaphore reached;
    QSemaphore resume;
    setAutomationExportRowObserver([&] {
        if (++rows == rowsBeforeTheClose && holding) {
            reached.release();
            resume.acquire();
        }
    });
    struct Unobserved {
        QSemaphore& resume;
        ~Unobserved()
        {
            resume.release();
            ImageEditorWorkerPools::documentWork().waitForDone();
            setAutomationExportRowObserver({});
        }
    } unobserved{resume};

    const NiltJSONObject whole = replyObject(send(render));
    EXPECT_EQ(whole.at(u"ok"_s), NiltJSONValue(true));
    EXPECT_GE(rows.load(), rowCount);

    rows = 0;
    holding = true;
    QTcpSocket client;
    client.connectToHost(QHostAddress(QHostAddress::LocalHost), server.port());
    ASSERT_TRUE(test::waitUntil([&] { return client.state() == QAbstractSocket::ConnectedState; }));
    client.write(render);
    ASSERT_TRUE(test::waitUntil([&] { return reached.available() > 0; }));
    client.abort();
    // Seen once the connection is gone.
    ASSERT_TRUE(test::waitUntil([&] { return server.openConnectionCount() == 0; }));
    resume.release();
    ASSERT_TRUE(test::waitUntil([&] { return !ImageEditorBackgroundWork::isRunning(*viewModel); }));
    EXPECT_LE(rows.load(), rowsBeforeTheClose + 1) << "rows worked after the close";
}

TEST(AutomationServerReplies, AResultJSONCannotCarryBecomesAnError)
{
    const QByteArray fine =
        NiltAutomationRequestFraming::replyLine(NiltAutomationWireResponse::success(NiltJSONValue(2.5)));
    EXPECT_EQ(fine, *NiltAutomationWireResponse::success(NiltJSONValue(2.5)).encode() + '\n');
    const NiltJSONObject infinite{{u"x"_s, std::numeric_limits<double>::infinity()}};
    const QByteArray line = NiltAutomationRequestFraming::replyLine(NiltAutomationWireResponse::success(infinite));
    ASSERT_TRUE(line.endsWith('\n'));
    const auto decoded = NiltAutomationWireResponse::decode(line.chopped(1));
    ASSERT_TRUE(decoded.has_value()) << line.constData();
    EXPECT_FALSE(decoded->ok);
    EXPECT_FALSE(decoded->result.has_value());
    EXPECT_TRUE(decoded->error.value_or(QString()).contains(u"cannot be written"_s));
}

// In a process of its own: the server started, then the address space
// capped so that no thread can be made any more. Every request is answered
// still: the replies' thread was made as the server started and kept, where
// one made for the first reply, or again once it had been idle, never
// started, and the pool held every reply after it unsent for good.
[[noreturn]] void answerWithNoThreadToSpare(const QString& dataHome)
{
    qputenv("XDG_DATA_HOME", dataHome.toLocal8Bit());
    NiltAutomationServer& server = NiltAutomationServer::shared();
    server.start();
    server.waitForEndpointFile();
    QFile file(NiltAutomationServer::endpointFilePath());
    if (!server.isListening() || !file.open(QIODevice::ReadOnly))
        std::_Exit(3);
    const QString token = NiltAutomationEndpoint::decode(file.readAll()).value_or(NiltAutomationEndpoint{}).token;
    if (!test::capAddressSpaceBelowAThread(std::size_t(16) << 20))
        std::_Exit(4);
    for (int round = 0; round < 3; ++round) {
        const Exchange status = exchange(server.port(), requestLine(token, u"status"_s));
        auto reply = decodeJSONText(status.reply.trimmed());
        if (!reply || !reply->objectValue() || reply->objectValue()->at(u"ok"_s) != NiltJSONValue(true))
            std::_Exit(5 + round);
    }
    std::_Exit(0);
}

TEST(AutomationServerShortOfMemory, AnswersWhenNoThreadCanBeMadeAnyMore)
{
    if (!test::addressSpaceCapShowsAnything)
        GTEST_SKIP() << "the address space cannot be capped under AddressSanitizer";
    QTemporaryDir dataHome;
    ASSERT_TRUE(dataHome.isValid());
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(answerWithNoThreadToSpare(dataHome.path()), testing::ExitedWithCode(0), "");
}

// Clients that never show their token hold neither sockets nor memory for
// long: the bounds are made small here to show each at work.
TEST_F(AutomationServerTest, BoundsConnectionsUnfinishedBytesAndSilence)
{
    constexpr int guard = 60'000;
    const NiltAutomationRequestFraming::Limits small{
        .connections = 2, .pendingBytes = 1000, .firstLineMilliseconds = guard};
    server.setLimits(small);
    const auto connected = [this](QTcpSocket& socket, const QByteArray& bytes = {}) {
        socket.connectToHost(QHostAddress(QHostAddress::LocalHost), server.port());
        if (!socket.waitForConnected(guard))
            return false;
        socket.write(bytes);
        socket.flush();
        return true;
    };
    const auto closedByServer = [&](QTcpSocket& socket) {
        return test::waitUntil([&] { return socket.state() == QAbstractSocket::UnconnectedState; }, guard);
    };
    const auto replyOf = [&](QTcpSocket& socket) {
        closedByServer(socket);
        return replyObject(Exchange{.connected = true, .reply = socket.readAll()});
    };
    const auto tooMany = [](const NiltJSONObject& reply) {
        return reply.count(u"ok"_s) && reply.at(u"ok"_s) == NiltJSONValue(false) && reply.count(u"error"_s)
               && reply.at(u"error"_s).stringValue()
               && reply.at(u"error"_s).stringValue()->contains(u"Too many connections"_s);
    };
    {
        // At the bound a newcomer takes the place of the oldest connection
        // that has sent nothing for the quiet time; with none such it is
        // told why, and the connections before it are kept.
        QTcpSocket older;
        QTcpSocket quiet;
        QTcpSocket started;
        // The server sees the clients of an earlier test go in its own time.
        ASSERT_TRUE(test::waitUntil([&] { return server.openConnectionCount() == 0; }, guard));
        ASSERT_TRUE(connected(older, "{") && connected(quiet));
        ASSERT_TRUE(test::waitUntil([&] { return server.pendingByteCount() == 1 && server.openConnectionCount() == 2; },
                                    guard));
        EXPECT_TRUE(tooMany(replyObject(send(requestLine(token, u"status"_s)))));
        EXPECT_EQ(older.state(), QAbstractSocket::ConnectedState);
        EXPECT_EQ(quiet.state(), QAbstractSocket::ConnectedState);

        server.setLimits(
            {.connections = 2, .pendingBytes = 1000, .firstLineMilliseconds = guard, .quietMilliseconds = 0});
        EXPECT_EQ(replyObject(send(requestLine(token, u"status"_s))).at(u"ok"_s), NiltJSONValue(true));
        EXPECT_TRUE(closedByServer(quiet));
        EXPECT_EQ(older.state(), QAbstractSocket::ConnectedState);
        // A line begun is never closed for a newcomer, however long it takes.
        ASSERT_TRUE(connected(started, "{"));
        ASSERT_TRUE(test::waitUntil([&] { return server.pendingByteCount() == 2; }, guard));
        EXPECT_TRUE(tooMany(replyObject(send(requestLine(token, u"status"_s)))));
        EXPECT_EQ(older.state(), QAbstractSocket::ConnectedState);
        EXPECT_EQ(started.state(), QAbstractSocket::ConnectedState);
    }
    ASSERT_TRUE(test::waitUntil([&] { return server.openConnectionCount() == 0; }, guard));
    {
        // Requests that wait in the kernel while the window's thread is
        // busy: the server takes them in together, the first before the
        // second has been read. The first was closed to make room.
        server.setLimits(
            {.connections = 1, .pendingBytes = 1000, .firstLineMilliseconds = guard, .quietMilliseconds = 0});
        QTcpSocket first;
        QTcpSocket second;
        ASSERT_TRUE(connected(first, requestLine(token, u"status"_s)));
        ASSERT_TRUE(connected(second, requestLine(token, u"status"_s)));
        EXPECT_EQ(replyOf(first).at(u"ok"_s), NiltJSONValue(true));
        EXPECT_TRUE(tooMany(replyOf(second)));
    }
    {
        // Twice the bound at once: past the bound each is told why, and only
        // past as many again is one closed without a word.
        server.setLimits(
            {.connections = 2, .pendingBytes = 1000, .firstLineMilliseconds = guard, .quietMilliseconds = guard});
        std::vector<std::unique_ptr<QTcpSocket>> clients;
        for (int client = 0; client < 5; ++client) {
            clients.push_back(std::make_unique<QTcpSocket>());
            ASSERT_TRUE(connected(*clients.back(), requestLine(token, u"status"_s)));
        }
        for (int client = 0; client < 5; ++client) {
            SCOPED_TRACE(client);
            ASSERT_TRUE(closedByServer(*clients[client]));
            const QByteArray reply = clients[client]->readAll();
            if (client < 2)
                EXPECT_EQ(replyObject(Exchange{.reply = reply}).at(u"ok"_s), NiltJSONValue(true));
            else if (client < 4)
                EXPECT_TRUE(tooMany(replyObject(Exchange{.reply = reply})));
            else
                EXPECT_TRUE(reply.isEmpty());
        }
    }
    ASSERT_TRUE(test::waitUntil([&] { return server.openConnectionCount() == 0; }, guard));

    // Silent past the deadline: let go.
    server.setLimits({.connections = 2, .pendingBytes = 1000, .firstLineMilliseconds = 200});
    QTcpSocket silent;
    ASSERT_TRUE(connected(silent));
    EXPECT_TRUE(closedByServer(silent));

    // Unfinished lines count together: the connection that takes the sum
    // past the bound is dropped, the one before it is kept.
    server.setLimits(small);
    ASSERT_TRUE(test::waitUntil([&] { return server.openConnectionCount() == 0; }, guard));
    QTcpSocket partial;
    ASSERT_TRUE(connected(partial, QByteArray(600, ' ')));
    ASSERT_TRUE(test::waitUntil([&] { return server.pendingByteCount() == 600; }, guard));
    const Exchange over = send(QByteArray(600, ' '));
    EXPECT_TRUE(over.closedByServer);
    EXPECT_TRUE(over.reply.isEmpty());
    EXPECT_NE(partial.state(), QAbstractSocket::UnconnectedState);
}

// The window a user opens is what automation drives: its showing starts the
// server and makes it the target, its closing leaves no target behind.
TEST_F(AutomationServerTest, EditorWindowsBecomeTheTargetOfCalls)
{
    server.stop();
    auto editorActive = [this] {
        const NiltJSONObject reply = replyObject(send(requestLine(token, u"call"_s, u"nilt.app.status"_s)));
        const auto* result = reply.count(u"result"_s) ? reply.at(u"result"_s).objectValue() : nullptr;
        return result && result->at(u"editorActive"_s) == NiltJSONValue(true);
    };

    QPointer<NiltEditorWindow> first = new NiltEditorWindow(test::testDefaults());
    first->show();
    test::settle();
    ASSERT_TRUE(server.isListening());
    // The file is written off the starting thread: a loaded machine may not
    // have written it by the time the window has settled.
    server.waitForEndpointFile();
    EXPECT_EQ(endpoint().port, server.port());
    EXPECT_TRUE(editorActive());
    EXPECT_EQ(NiltAutomationRegistry::shared().activeViewModel(), &first->viewModel());

    QPointer<NiltEditorWindow> second = new NiltEditorWindow(test::testDefaults());
    second->show();
    test::settle();
    EXPECT_EQ(NiltAutomationRegistry::shared().activeViewModel(), &second->viewModel());
    // The earlier window leaving keeps the later one the target.
    first->hide();
    test::settle();
    EXPECT_EQ(NiltAutomationRegistry::shared().activeViewModel(), &second->viewModel());

    delete second.data();
    delete first.data();
    test::settle();
    EXPECT_FALSE(editorActive());
    // Windows come and go; the server stays.
    EXPECT_TRUE(server.isListening());
}

TEST(AutomationServerFraming, FindsTheFirstLineAndRefusesOversizedBuffers)
{
    using Step = NiltAutomationRequestFraming::Framing::Step;
    const QByteArray full(NiltAutomationRequestFraming::maximumBufferedSize, 'a');
    const struct {
        const char* what;
        QByteArray buffer;
        qsizetype searchFrom;
        Step step;
        QByteArray line;
    } cases[] = {
        {"nothing yet", "", 0, Step::readMore, ""},
        {"part of a line", "{\"a\"", 0, Step::readMore, ""},
        {"a line", "{}\n", 0, Step::line, "{}"},
        {"the first of two", "one\ntwo\n", 0, Step::line, "one"},
        {"a lone line feed", "\n", 0, Step::line, ""},
        {"searched part skipped", "ab\ncd\n", 3, Step::line, "ab\ncd"},
        {"one byte short of the limit", full.chopped(1), 0, Step::readMore, ""},
        {"at the limit", full, 0, Step::refuse, ""},
        {"a line completing an oversized buffer", full + "\n", full.size(), Step::line, full},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto framing = NiltAutomationRequestFraming::frame(c.buffer, c.searchFrom);
        EXPECT_EQ(framing.step, c.step);
        EXPECT_TRUE(framing.line == c.line);
    }
}

// A short line is read into an array of its own size, not one of the
// largest read's: every connection made and freed 2 MiB on the window's
// thread.
TEST(AutomationServerFraming, ReadsOnlyWhatArrived)
{
    using NiltAutomationRequestFraming::maximumReadSize;
    QByteArray bytes = requestLine(u"token"_s, u"status"_s);
    QBuffer device(&bytes);
    ASSERT_TRUE(device.open(QIODevice::ReadOnly));
    const QByteArray first = NiltAutomationRequestFraming::readAvailable(device, 10);
    EXPECT_EQ(first, bytes.left(10));
    const QByteArray rest = NiltAutomationRequestFraming::readAvailable(device, maximumReadSize);
    EXPECT_EQ(rest, bytes.mid(10));
    EXPECT_LT(rest.capacity(), 4 * bytes.size());
    EXPECT_TRUE(NiltAutomationRequestFraming::readAvailable(device, maximumReadSize).isEmpty());
}

TEST(AutomationServerChecks, TokensAndPeers)
{
    const QString token = NiltAutomationServer::makeToken();
    EXPECT_NE(token, NiltAutomationServer::makeToken());
    EXPECT_TRUE(NiltAutomationRequestFraming::tokensMatch(token, token));
    for (const QString& other : {QString(), token.left(31), token + u"a"_s, token.toUpper(), u"x"_s + token.mid(1)})
        EXPECT_FALSE(NiltAutomationRequestFraming::tokensMatch(other, token)) << other.toStdString();

    const struct {
        const char* address;
        bool admitted;
    } peers[] = {{"127.0.0.1", true}, {"::1", true},      {"127.0.0.2", false}, {"::ffff:127.0.0.2", false},
                 {"10.0.0.1", false}, {"0.0.0.0", false}, {"::", false}};
    for (const auto& peer : peers)
        EXPECT_EQ(NiltAutomationServer::isLoopbackAddress(QHostAddress(QString::fromLatin1(peer.address))),
                  peer.admitted)
            << peer.address;
}

} // namespace
} // namespace nilt
