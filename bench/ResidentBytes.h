#pragma once

#include "platform/LettingGo.h"

#include <QFile>

#include <malloc.h>
#include <unistd.h>

namespace nilt::bench {

// The process's resident memory, as the kernel counts it.
inline long residentBytes()
{
    // What the window's thread has let go of (a closed editor's document, a
    // replaced history) is freed on the letting-go thread: counted while it
    // still waits there, it reads as held by whatever comes next, and its
    // freeing as that next thing shrinking.
    LettingGo::drain();
    // Memory freed but kept by the allocator would hide what is held.
    malloc_trim(0);
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * sysconf(_SC_PAGESIZE) : 0;
}

// The most the process has held resident since it began or since the mark
// was last reset, as the kernel counts it.
inline long highWaterMarkBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').front().toLong() * 1024;
    return 0;
}

// The high-water mark back at what the process holds now.
inline bool resetHighWaterMark()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}

} // namespace nilt::bench
