#pragma once

#include <QDateTime>
#include <QString>
#include <QUuid>

namespace nilt {

// One line of the history: a committed edit's title, already localised when
// the entry is made. The editor files the document copy of the entry under
// its id. Entries live in memory only; a project keeps just the titles.
struct ImageEditorHistoryEntry {
    QUuid id;
    QString title;
    QDateTime createdAt;

    // A new entry: a fresh id, the title, and now.
    explicit ImageEditorHistoryEntry(QString title);
    ImageEditorHistoryEntry(QUuid id, QString title, QDateTime createdAt);

    friend bool operator==(const ImageEditorHistoryEntry&, const ImageEditorHistoryEntry&) = default;
};

} // namespace nilt
