#pragma once

#include <QByteArrayView>
#include <QString>
#include <QUrl>

#include <optional>

namespace nilt {

// Reads the Figma link of an internet location (".webloc") file: a property
// list, XML or binary, whose top-level dictionary holds the link as text
// under "URL". Every failure gives nothing and reports nothing.
namespace NiltFigmaWebLocationPolicy {

// A larger file is not read as a link.
inline constexpr qsizetype maximumByteCount = 65536;

// For a local file whose extension is "webloc" in any case: the canonical
// link text of the link it holds.
std::optional<QString> figmaLinkFromFile(const QUrl& url);

// The canonical link text of the link held by a file's bytes.
std::optional<QString> figmaLink(QByteArrayView bytes);

} // namespace NiltFigmaWebLocationPolicy

} // namespace nilt
