#pragma once

#include <QByteArray>

// The temporaries a save writes beside its file, and what killed saves left
// of them: named so that they are told from the user's own files, and
// cleared only where no save holds them.
namespace nilt::SaveTemporaries {

// `value`'s last `count` base-36 digits, in lower case.
QByteArray base36(quint64 value, qsizetype count);

// A name for a new temporary of `target` in `folder`, short enough for the
// folder to take.
QByteArray freshName(int folder, const QByteArray& target);

// Removes the temporaries of `target` in `folder` no save holds: left by
// one that was killed. A running save holds its temporary locked.
void removeStaleOf(int folder, const QByteArray& target);

// Removes what killed saves, or saves whose disk went from under them, left
// in `folder`, whatever file they were of: their temporaries and locks. A
// lock is stale when nobody holds it. A temporary of another file than
// `saving` (whose lock the caller holds) is only taken away under that
// file's lock: a save of it may have made its temporary and not locked it
// yet.
void removeLeftoversIn(int folder, const QByteArray& saving = {});

} // namespace nilt::SaveTemporaries
