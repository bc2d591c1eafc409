#pragma once

#include "app/NiltApplicationDelegate.h"

#include <QList>
#include <QObject>
#include <QUrl>

#include <functional>

namespace nilt {

class NiltEditorWindow;
class NiltSingleInstance;

// The application: its delegate, its scene of editor windows and the way
// quit requests reach the delegate. One lives for the whole run, beside the
// QApplication.
class glentorApp : public QObject {
    Q_OBJECT
public:
    using Terminator = std::function<void()>;

    // `terminator` ends the run once a quit went ahead (QCoreApplication::exit
    // by default; tests observe it instead).
    explicit glentorApp(Terminator terminator = {}, QObject* parent = nullptr);
    ~glentorApp() override;

    static glentorApp* instance();

    [[nodiscard]] NiltApplicationDelegate& delegate() { return delegate_; }

    // A new editor window of the scene, shown.
    NiltEditorWindow* openEditorWindow();
    // The files of a command line or of a later start.
    void openURLs(const QList<QUrl>& urls);
    // Asks the delegate whether the application may quit and ends the run
    // when it may; windows with unsaved work are asked one after another.
    // Saves and exports under way are waited for first (the window keeps
    // answering meanwhile), so no file is left half written and a window
    // whose save succeeded is not asked about it.
    void requestQuit();
    // Takes files handed over by later starts of the program.
    void receiveHandOvers(NiltSingleInstance& instance);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void terminate();
    void bringForward();

    Terminator terminator_;
    NiltApplicationDelegate delegate_;
    bool isQuitWaitingForWork_ = false;
};

} // namespace nilt
