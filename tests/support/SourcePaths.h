#pragma once

#include <QString>

namespace nilt::test {

// A file of the checkout, by its path from the checkout's top folder.
[[nodiscard]] QString sourcePath(const QString& relative);

// A file of tests/fixtures, by its path inside that folder.
[[nodiscard]] QString fixturePath(const QString& relative);

} // namespace nilt::test
