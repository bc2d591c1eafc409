// The built program asked to end by a signal, as a logout, `kill` or a
// closed terminal asks it: the same quit as the Quit command.
#include "support/EventLoopSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <signal.h>

#include <cstring>
#include <optional>

namespace nilt {
namespace {

constexpr int guard = 60'000;

// The built editor in folders of its own, shown on no screen.
class Editor {
public:
    Editor()
    {
        QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(environment);
    }
    ~Editor()
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(guard);
        }
    }

    // Started, its window up and its automation server listening (once the
    // endpoint file is there).
    [[nodiscard]] bool start()
    {
        program.start(QStringLiteral(NILT_EXECUTABLE), {});
        if (!program.waitForStarted(guard))
            return false;
        test::waitUntil([&] { return QFile::exists(endpoint()) || program.state() == QProcess::NotRunning; }, guard);
        return program.state() == QProcess::Running && QFile::exists(endpoint());
    }

    [[nodiscard]] QString endpoint() const
    {
        return QDir(data.path()).filePath(QStringLiteral("Nilt/automation-endpoint.json"));
    }

    // One automation call answered: its result, or nothing when the call
    // went unanswered or failed.
    [[nodiscard]] std::optional<QJsonValue> call(const QString& tool, const QJsonObject& arguments = {}) const
    {
        QFile file(endpoint());
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        const QJsonObject where = QJsonDocument::fromJson(file.readAll()).object();
        QTcpSocket socket;
        socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(where.value(QStringLiteral("port")).toInt()));
        if (!socket.waitForConnected(guard))
            return std::nullopt;
        const QJsonObject request{{QStringLiteral("token"), where.value(QStringLiteral("token"))},
                                  {QStringLiteral("operation"), QStringLiteral("call")},
                                  {QStringLiteral("name"), tool},
                                  {QStringLiteral("arguments"), arguments}};
        socket.write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
        QByteArray reply;
        while (!reply.contains('\n') && socket.waitForReadyRead(guard))
            reply += socket.readAll();
        const QJsonObject answer = QJsonDocument::fromJson(reply.trimmed()).object();
        if (!answer.contains(QStringLiteral("result")))
            return std::nullopt;
        return answer.value(QStringLiteral("result"));
    }

    QTemporaryDir runtime;
    QTemporaryDir data;
    QTemporaryDir config;
    QProcess program;
};

TEST(TerminationSignals, EachQuitSignalEndsTheProgramTheWayQuitDoes)
{
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(::strsignal(number));
        Editor editor;
        ASSERT_TRUE(editor.start()) << editor.program.readAllStandardError().toStdString();

        ASSERT_EQ(::kill(pid_t(editor.program.processId()), number), 0);
        ASSERT_TRUE(editor.program.waitForFinished(guard));
        // Ended by its own quit, not killed by the signal.
        EXPECT_EQ(editor.program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(editor.program.exitCode(), 0);
        EXPECT_FALSE(QFile::exists(editor.endpoint()));
    }
}

// With unsaved work a signal asks, as Quit does, and the editor waits for
// the answer awake: it does not end, its work is still there, and it keeps
// answering (a second signal while it asks adds no question). The question
// itself, in front and answered, is the shell's window test.
TEST(TerminationSignals, WithUnsavedWorkTheEditorAsksAndStaysAwake)
{
    Editor editor;
    ASSERT_TRUE(editor.start()) << editor.program.readAllStandardError().toStdString();
    const auto layerCount = [&] {
        const std::optional<QJsonValue> list = editor.call(QStringLiteral("nilt.layer.list"));
        return list ? std::optional<qsizetype>(list->toArray().size()) : std::nullopt;
    };
    const std::optional<qsizetype> before = layerCount();
    ASSERT_TRUE(before);
    ASSERT_TRUE(editor.call(QStringLiteral("nilt.layer.create"), {{QStringLiteral("kind"), QStringLiteral("pixel")}}));
    ASSERT_EQ(layerCount(), *before + 1);

    for (const int number : {SIGTERM, SIGTERM, SIGINT}) {
        ASSERT_EQ(::kill(pid_t(editor.program.processId()), number), 0);
        // Answered after the signal: the loop that takes the signal runs.
        const std::optional<QJsonValue> status = editor.call(QStringLiteral("nilt.app.status"));
        ASSERT_TRUE(status) << editor.program.readAllStandardError().toStdString();
        EXPECT_TRUE(status->toObject().value(QStringLiteral("editorActive")).toBool());
        EXPECT_EQ(layerCount(), *before + 1);
    }
    EXPECT_EQ(editor.program.state(), QProcess::Running) << "ended with its work unsaved";
    EXPECT_TRUE(QFile::exists(editor.endpoint()));
}

} // namespace
} // namespace nilt
