/*
 * Builds history entries: the title-only constructor delegates to the full one, so the members are
 * set in one place, with the time in UTC.
 */
#include "document/ImageEditorHistoryEntry.h"

#include <utility>

namespace nilt {

ImageEditorHistoryEntry::ImageEditorHistoryEntry(QString title)
    : ImageEditorHistoryEntry(QUuid::createUuid(), std::move(title), QDateTime::currentDateTimeUtc())
{}

ImageEditorHistoryEntry::ImageEditorHistoryEntry(QUuid id, QString title, QDateTime createdAt)
    : id(id),
      title(std::move(title)),
      createdAt(std::move(createdAt))
{}

} // namespace nilt
