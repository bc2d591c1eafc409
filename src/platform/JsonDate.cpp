#include "platform/JsonDate.h"

#include "platform/Numeric.h"

#include <cmath>

namespace nilt {
namespace {

// 2001-01-01T00:00:00Z in milliseconds since the Unix epoch.
constexpr qint64 referenceMSecs = qint64(978307200) * 1000;
// Far beyond any real timestamp, and well inside what QDateTime and the
// millisecond arithmetic below can hold.
constexpr double maximumSeconds = 1e12;

} // namespace

QJsonValue dateToJson(const QDateTime& date) { return double(date.toMSecsSinceEpoch() - referenceMSecs) / 1000.0; }

std::expected<QDateTime, QString> dateFromJson(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::unexpected(QStringLiteral("expected a date (a number of seconds)"));
    const double seconds = value.toDouble();
    if (!(std::fabs(seconds) <= maximumSeconds))
        return std::unexpected(QStringLiteral("date out of range: %1").arg(seconds));
    const auto msecs = checkedRounded<qint64>(seconds * 1000.0);
    if (!msecs)
        return std::unexpected(QStringLiteral("date out of range: %1").arg(seconds));
    return QDateTime::fromMSecsSinceEpoch(*msecs + referenceMSecs, Qt::UTC);
}

} // namespace nilt
