/*
 * Copies all the formats of a drop into a map when built, then answers every query from that map,
 * so it never returns to the QMimeData.
 */
#include "app/NiltItemProvider.h"

#include <QMimeData>

namespace nilt {

MimeDataItemProvider::MimeDataItemProvider(const QMimeData& mimeData)
{
    for (const QString& format : mimeData.formats())
        data_[format] = mimeData.data(format);
}

QStringList MimeDataItemProvider::formatsConformingTo(const QString& type)
{
    // Asking for either name tries all three, so data held only as text/richtext still answers a
    // request for application/rtf.
    if (type == QLatin1String("text/rtf") || type == QLatin1String("application/rtf"))
        return {QStringLiteral("text/rtf"), QStringLiteral("application/rtf"), QStringLiteral("text/richtext")};
    return {type};
}

std::optional<QByteArray> MimeDataItemProvider::dataFor(const QString& type) const
{
    for (const QString& format : formatsConformingTo(type)) {
        // A format held with empty bytes counts as found; none means that no matching format was
        // offered.
        if (const auto found = data_.find(format); found != data_.end())
            return found->second;
    }
    return std::nullopt;
}

bool MimeDataItemProvider::hasItemConformingToTypeIdentifier(const QString& type) const
{
    return dataFor(type).has_value();
}

void MimeDataItemProvider::loadDataRepresentation(const QString& type,
                                                  std::function<void(std::optional<QByteArray>)> completion)
{
    // Runs before this method returns, on the caller's thread.
    completion(dataFor(type));
}

} // namespace nilt
