#pragma once

#include <QString>

// The values of the update feed's query, and where the feed's host is set.
namespace nilt::BraskUpdateConfiguration {

inline const QString appID = QStringLiteral("nilt");
// A Linux build must only ever be offered Linux builds.
inline const QString platform = QStringLiteral("linux");
inline const QString channel = QStringLiteral("stable");

// The user default naming the update service's host (a plain host name,
// optionally with a port). Empty or absent: the program never checks.
inline const QString feedHostKey = QStringLiteral("trelm.nilt.softwareUpdate.feedHost");

} // namespace nilt::BraskUpdateConfiguration
