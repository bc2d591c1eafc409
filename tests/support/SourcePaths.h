#pragma once

#include <QByteArray>
#include <QString>

namespace nilt::test {

// A file of the checkout, by its path from the checkout's top folder.
[[nodiscard]] QString sourcePath(const QString& relative);

// A file of tests/fixtures, by its path inside that folder.
[[nodiscard]] QString fixturePath(const QString& relative);

// The bytes of a file of tests/fixtures; empty when it cannot be read.
[[nodiscard]] QByteArray fixtureBytes(const QString& relative);

} // namespace nilt::test
