#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace nilt {

// SIGTERM, SIGINT and SIGHUP (a logout, `kill`, Ctrl+C in the terminal, a
// closed terminal) become the program's own quit request, so they take the
// same way as the Quit command: unsaved work is asked about and the
// automation endpoint is removed. The handler only writes the signal's number
// into a pipe; the request itself runs on the event loop. One instance, made
// after the application object, for the whole run.
class NiltTerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit NiltTerminationSignals(std::function<void()> quit, QObject* parent = nullptr);
    ~NiltTerminationSignals() override;

private:
    void receive();

    std::function<void()> quit_;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace nilt
