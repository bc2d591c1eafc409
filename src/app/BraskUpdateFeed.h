#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <expected>
#include <optional>

namespace nilt {

// A version the update feed offers, with the page the user is sent to. The
// program never downloads or runs anything from the feed.
struct BraskUpdateOffer {
    QString version;
    QUrl link;

    friend bool operator==(const BraskUpdateOffer&, const BraskUpdateOffer&) = default;
};

namespace BraskUpdateFeed {

// The feed is read only up to this size; a larger answer is refused.
inline constexpr qint64 maximumFeedByteCount = 1024 * 1024;
inline constexpr int maximumItemCount = 1000;

// The newest offer of an appcast (RSS with the usual update namespace) that
// suits `platform`: items whose enclosure names another operating system
// are skipped. An offer's link is the item's web page, else its release
// notes, else its enclosure, and only an https address is kept. None when
// the feed offers nothing usable; an error text when the feed is not
// well-formed XML or is too large.
std::expected<std::optional<BraskUpdateOffer>, QString> newestOffer(const QByteArray& xml, const QString& platform);

// Compares two version texts: dotted numbers first ("2.10" is newer than
// "2.9"); at equal numbers a release is newer than its pre-release
// ("2.12.0" > "2.12.0-rc1801"), and two pre-releases compare by their
// suffixes' numbers. Negative, zero or positive as for strcmp.
int compareVersions(const QString& a, const QString& b);

} // namespace BraskUpdateFeed
} // namespace nilt
