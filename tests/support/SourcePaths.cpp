#include "support/SourcePaths.h"

#include <QFile>

// The checkout's folders are compiled into this file alone: as a definition
// on every test file they would make each clone's test objects differ, so a
// clone in a new folder (every CI run) could reuse none from the cache.
namespace nilt::test {

QString sourcePath(const QString& relative) { return QStringLiteral(NILT_SOURCE_DIR "/") + relative; }

QString fixturePath(const QString& relative) { return QStringLiteral(NILT_FIXTURES_DIR "/") + relative; }

QByteArray fixtureBytes(const QString& relative)
{
    QFile file(fixturePath(relative));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace nilt::test
