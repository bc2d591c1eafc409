#pragma once

#include <QApplication>

namespace nilt {

// The editor's application object: every event of the window's thread
// passes through its notify, the one place an action no command guard
// covers (a panel's button, a canvas gesture, a timer's or a finished
// worker's landing) still ends in the memory message when it runs out of
// memory, rather than ending the program. Qt's widgets are built without
// unwinding cleanups, so the guards nearer the action (menu commands, keys,
// automation calls) catch first where they can.
class NiltApplication : public QApplication {
    Q_OBJECT
public:
    NiltApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace nilt
