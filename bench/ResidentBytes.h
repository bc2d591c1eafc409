#pragma once

#include <QFile>

#include <malloc.h>
#include <unistd.h>

namespace nilt::bench {

// The process's resident memory, as the kernel counts it.
inline long residentBytes()
{
    // Memory freed but kept by the allocator would hide what is held.
    malloc_trim(0);
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * sysconf(_SC_PAGESIZE) : 0;
}

} // namespace nilt::bench
