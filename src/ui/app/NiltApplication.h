#pragma once

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <cstddef>
#include <vector>

namespace nilt {

// The editor's application object: every event of the window's thread
// passes through its notify, the one place an action no command guard
// covers (a panel's button, a canvas gesture, a timer's or a finished
// worker's landing) still ends in the memory message when it runs out of
// memory, rather than ending the program. Qt's widgets are built without
// unwinding cleanups, so the guards nearer the action (menu commands, keys,
// automation calls) catch first where they can.
//
// It also holds back a window's paint while there is no room for it: Qt's
// raster engine does not check what it allocates as it draws (its path
// and span buffers), so a paint begun with the memory all taken (a
// worker's stroke, a document made to the limit) crashed in its fill. The
// paint is asked for again until there is room; the window shows what it
// last drew meanwhile.
class NiltApplication : public QApplication {
    Q_OBJECT
public:
    NiltApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // What a paint of a window may take: its paths' and spans' buffers, the
    // glyphs and icons it draws anew, a scaled image's lines.
    static constexpr std::size_t paintRoomBytes = std::size_t(8) << 20;
    // How long a held-back paint waits before it asks again: memory comes
    // back as a worker's refused work unwinds, or as the user undoes.
    static constexpr int paintRetryMs = 100;
    // The paints held back now, for a test to wait on.
    [[nodiscard]] std::size_t paintsHeldBack() const { return heldBack_.size(); }

private:
    bool holdsBackPaint(QObject* receiver, QEvent* event);
    void askForHeldBackPaints();

    // Room made ahead, so that holding a paint back allocates nothing.
    static constexpr std::size_t windowsHeldBackAtOnce = 16;
    std::vector<QPointer<QObject>> heldBack_;
    QTimer retry_;
};

} // namespace nilt
