#pragma once

#include "platform/EnumNames.h"

#include <QStringList>

namespace nilt {

// The stored names of every case of an enumeration, in declaration order:
// the value list of a schema enumeration that follows the editor's own
// type, so a case added there shows up in the catalogue.
template <NamedEnum E>
QStringList caseNames()
{
    QStringList names;
    names.reserve(qsizetype(caseCount<E>()));
    for (E value : allCases<E>())
        names.append(toString(value));
    return names;
}

} // namespace nilt
