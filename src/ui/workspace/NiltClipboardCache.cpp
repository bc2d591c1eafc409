/*
 * Reads the clipboard once at construction and again on each dataChanged signal, keeping the
 * result so that callers are handed the stored snapshot.
 */
#include "ui/workspace/NiltClipboardCache.h"

#include <QClipboard>
#include <QGuiApplication>

namespace nilt {

NiltClipboardCache::NiltClipboardCache(QClipboard* clipboard, QObject* parent) : QObject(parent), clipboard_(clipboard)
{
    if (clipboard_)
        connect(clipboard_, &QClipboard::dataChanged, this, &NiltClipboardCache::read);
    read();
}

NiltClipboardCache& NiltClipboardCache::shared()
{
    // Made on first use and owned by qApp.
    static auto* cache = new NiltClipboardCache(QGuiApplication::clipboard(), qApp);
    return *cache;
}

void NiltClipboardCache::read()
{
    ++readCount_;
    snapshot_ = NiltClipboardSnapshot::read(clipboard_ ? clipboard_->mimeData() : nullptr);
}

} // namespace nilt
