#pragma once

#include "document/ImageEditorRetainedDocument.h"
#include "platform/PlatformImage.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

namespace nilt {

// A named, user-made snapshot of the whole document with its composite,
// kept by the editor beside the history while it runs; never stored.
// `id` and `createdAt` are fixed once made; name, document and image may
// change. Snapshots have no equality: they are told apart by `id`.
struct ImageEditorHistorySnapshot {
    QUuid id;
    QString name;
    QDateTime createdAt; // UTC
    ImageEditorRetainedDocument document;
    PlatformImage renderedImage;

    // Made now; the caller supplies a new id.
    static ImageEditorHistorySnapshot make(const QUuid& id, const QString& name, ImageEditorRetainedDocument document,
                                           PlatformImage renderedImage)
    {
        return {id, name, QDateTime::currentDateTimeUtc(), std::move(document), std::move(renderedImage)};
    }
};

} // namespace nilt
