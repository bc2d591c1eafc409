#pragma once

#include <QString>
#include <QStringView>

namespace nilt {

// The start of a text as a layer name shows it: trimmed of white space and
// line breaks, then its first 18 user-perceived characters; the localised
// fallback name when nothing is left.
QString textLayerNameExcerpt(QStringView text);

// The name a text layer gets when the program makes or re-texts it.
QString textLayerName(QStringView text);

} // namespace nilt
