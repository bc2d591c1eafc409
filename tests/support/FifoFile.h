#pragma once

#include <QFile>
#include <QString>

#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

namespace nilt::test {

// A FIFO at `path` with a writer waiting on the other end. A reader that
// opens it for reading gets a few bytes and an end instead of blocking, so
// a faulty reader makes its test fail rather than hang; the destructor
// releases the writer when nothing opened the FIFO.
class FifoFile {
public:
    explicit FifoFile(QString path) : m_path(std::move(path))
    {
        m_made = ::mkfifo(QFile::encodeName(m_path).constData(), 0600) == 0;
        if (m_made)
            m_writer = std::thread([path = QFile::encodeName(m_path)] {
                // A reader that only looked and closed again leaves the write
                // without a reader: EPIPE for this thread, not a signal that
                // ends the test program.
                sigset_t pipe;
                sigemptyset(&pipe);
                sigaddset(&pipe, SIGPIPE);
                pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
                const int descriptor = ::open(path.constData(), O_WRONLY | O_CLOEXEC);
                if (descriptor < 0)
                    return;
                (void)!::write(descriptor, "not a file", 10);
                ::close(descriptor);
            });
    }
    ~FifoFile()
    {
        if (!m_made)
            return;
        // Opening the read end lets the waiting writer through.
        const int descriptor = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        m_writer.join();
        if (descriptor >= 0)
            ::close(descriptor);
        ::unlink(QFile::encodeName(m_path).constData());
    }
    FifoFile(const FifoFile&) = delete;
    FifoFile& operator=(const FifoFile&) = delete;

    bool isValid() const { return m_made; }
    const QString& path() const { return m_path; }

private:
    QString m_path;
    bool m_made = false;
    std::thread m_writer;
};

} // namespace nilt::test
