#pragma once

#include "commands/NiltClipboardSnapshot.h"

#include <QObject>

class QClipboard;

namespace nilt {

// The application's clipboard as last read: read once per change of its
// contents, so that opening a menu or pressing a shortcut never reads it.
class NiltClipboardCache : public QObject {
    Q_OBJECT
public:
    explicit NiltClipboardCache(QClipboard* clipboard, QObject* parent = nullptr);

    // The cache over the application's clipboard.
    static NiltClipboardCache& shared();

    [[nodiscard]] const NiltClipboardSnapshot& snapshot() const { return snapshot_; }
    // How many times the clipboard was read: once per change.
    [[nodiscard]] int readCount() const { return readCount_; }

private:
    void read();

    QClipboard* clipboard_;
    NiltClipboardSnapshot snapshot_;
    int readCount_ = 0;
};

} // namespace nilt
