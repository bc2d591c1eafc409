#include "platform/SaveTemporaries.h"

#include "platform/FileSaveLock.h"

#include <QRandomGenerator>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <optional>

namespace nilt::SaveTemporaries {
namespace {

// Our temporaries of a file are ".<name>.nilt-<random><check>" beside it:
// twelve base-36 digits of a random number, then six of a hash of the
// file's whole name and those digits. A file of the user's that merely
// looks like one (".doc.niltproject.nilt-notes") is never taken for ours.
// Where the folder would not take a name that long, <name> is cut short.
constexpr qsizetype temporaryRandomDigits = 12;
constexpr qsizetype temporaryCheckDigits = 6;
constexpr qsizetype temporaryNameAdds = 1 + 6 + temporaryRandomDigits + temporaryCheckDigits;

// The longest name `folder` holds, in bytes, never more than the system's
// own limit: vfat reports six times its 255 characters, counting each as
// the most bytes one might take, and 255 bytes are never more than 255
// characters.
qsizetype longestNameIn(int folder)
{
    const long reported = ::fpathconf(folder, _PC_NAME_MAX);
    return reported > 0 && reported < NAME_MAX ? qsizetype(reported) : qsizetype(NAME_MAX);
}

// Cut at the start of a character, not inside one: vfat refuses a name
// that is not whole UTF-8, and a file manager would show it garbled.
QByteArray temporaryPrefix(const QByteArray& target, qsizetype longestName)
{
    qsizetype kept = std::clamp(longestName - temporaryNameAdds, qsizetype(0), target.size());
    while (kept > 0 && kept < target.size() && (quint8(target[kept]) & 0xc0) == 0x80)
        --kept;
    return '.' + target.left(kept) + ".nilt-";
}

QByteArray temporaryCheck(const QByteArray& target, QByteArrayView random)
{
    // FNV-1a: the check tells our names from others', it guards nothing.
    quint64 hash = 14695981039346656037ull;
    const auto mix = [&hash](QByteArrayView bytes) {
        for (const char byte : bytes) {
            hash ^= quint8(byte);
            hash *= 1099511628211ull;
        }
    };
    mix(target);
    mix(QByteArrayView("\0", 1));
    mix(random);
    return base36(hash >> 34, temporaryCheckDigits);
}

bool isOwnTemporaryOf(const QByteArray& target, qsizetype longestName, const QByteArray& entry)
{
    const QByteArray prefix = temporaryPrefix(target, longestName);
    if (entry.size() != prefix.size() + temporaryRandomDigits + temporaryCheckDigits || !entry.startsWith(prefix))
        return false;
    const QByteArrayView random = QByteArrayView(entry).sliced(prefix.size(), temporaryRandomDigits);
    return QByteArrayView(entry).sliced(prefix.size() + temporaryRandomDigits) == temporaryCheck(target, random);
}

// The names `folder` holds, but "." and "..": none where it cannot be
// listed.
std::vector<QByteArray> namesIn(int folder)
{
    std::vector<QByteArray> names;
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0)
        return names;
    DIR* entries = ::fdopendir(listing);
    if (!entries) {
        ::close(listing);
        return names;
    }
    while (const dirent* entry = ::readdir(entries)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(entries);
    return names;
}

// The file `entry` is one of our temporaries of, named after it whole, or,
// cut short, after a name among `names` that begins so.
std::optional<QByteArray> temporaryTarget(const QByteArray& entry, qsizetype longestName,
                                          const std::vector<QByteArray>& names)
{
    constexpr QByteArrayView marker(".nilt-");
    const qsizetype markerAt = entry.size() - temporaryRandomDigits - temporaryCheckDigits - marker.size();
    if (markerAt < 2 || !entry.startsWith('.') || QByteArrayView(entry).sliced(markerAt, marker.size()) != marker)
        return std::nullopt;
    const QByteArray written = entry.mid(1, markerAt - 1);
    if (isOwnTemporaryOf(written, longestName, entry))
        return written;
    for (const QByteArray& name : names)
        if (name.size() > written.size() && name.startsWith(written) && isOwnTemporaryOf(name, longestName, entry))
            return name;
    return std::nullopt;
}

} // namespace

QByteArray base36(quint64 value, qsizetype count)
{
    QByteArray digits(count, '0');
    for (qsizetype i = count - 1; i >= 0 && value > 0; --i, value /= 36)
        digits[i] = "0123456789abcdefghijklmnopqrstuvwxyz"[value % 36];
    return digits;
}

QByteArray freshName(int folder, const QByteArray& target)
{
    const QByteArray random = base36(QRandomGenerator::global()->generate64() >> 2, temporaryRandomDigits);
    return temporaryPrefix(target, longestNameIn(folder)) + random + temporaryCheck(target, random);
}

void removeStaleOf(int folder, const QByteArray& target)
{
    const qsizetype longestName = longestNameIn(folder);
    for (const QByteArray& name : namesIn(folder)) {
        if (!isOwnTemporaryOf(target, longestName, name))
            continue;
        const int descriptor = ::openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (descriptor < 0)
            continue;
        struct stat status {};
        if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && ::flock(descriptor, LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(folder, name.constData(), 0);
        ::close(descriptor);
    }
}

void removeLeftoversIn(int folder, const QByteArray& saving)
{
    const std::vector<QByteArray> names = namesIn(folder);
    if (std::ranges::none_of(names, [](const QByteArray& name) { return name.startsWith('.'); }))
        return;
    const qsizetype longestName = longestNameIn(folder);
    std::vector<QByteArray> targets;
    for (const QByteArray& name : names) {
        if (FileSaveLock::isLockName(name))
            FileSaveLock::removeStaleNamed(folder, name);
        else if (const std::optional<QByteArray> target = temporaryTarget(name, longestName, names))
            if (std::ranges::find(targets, *target) == targets.end())
                targets.push_back(*target);
    }
    for (const QByteArray& target : targets) {
        if (target == saving) {
            removeStaleOf(folder, target);
            continue;
        }
        FileSaveLock lock;
        if (lock.take(folder, target) == 0)
            removeStaleOf(folder, target);
    }
}

} // namespace nilt::SaveTemporaries
