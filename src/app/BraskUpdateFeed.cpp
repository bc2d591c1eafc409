/*
 * Turns the bytes of an appcast into at most one offer, and orders version texts. newestOffer
 * works in two passes: the first gathers the items while the XML is read, the second filters and
 * compares them. An XML error late in the text therefore discards the whole feed rather than
 * yielding an offer from its first half. compareVersions splits each text into numbers and a
 * suffix, and the second pass uses it to pick the newest item.
 */
#include "app/BraskUpdateFeed.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

#include <vector>

namespace nilt::BraskUpdateFeed {

namespace {

struct ParsedVersion {
    std::vector<qint64> numbers;
    QString suffix;
    std::vector<qint64> suffixNumbers;
};

// Collects the runs of digits and ignores what lies between them, so "v2.10" gives 2 and 10. Runs
// of more than 15 digits all become 999999999999999 and so compare equal to each other.
std::vector<qint64> numbersIn(const QString& text)
{
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    std::vector<qint64> numbers;
    for (auto it = digits.globalMatch(text); it.hasNext();) {
        // Absurdly long digit runs saturate rather than overflow.
        const QString run = it.next().captured();
        bool ok = false;
        const qint64 value = run.size() > 15 ? Q_INT64_C(999999999999999) : run.toLongLong(&ok);
        numbers.push_back(run.size() > 15 || ok ? value : 0);
    }
    return numbers;
}

// Splits at the first dash: "2.12.0-rc1801" gives the numbers 2, 12 and 0, the suffix "rc1801" and
// the suffix number 1801. Without a dash, or with nothing after it, the suffix is empty and the
// text counts as a release.
ParsedVersion parseVersion(const QString& text)
{
    const QString trimmed = text.trimmed();
    const qsizetype dash = trimmed.indexOf(u'-');
    ParsedVersion version;
    version.numbers = numbersIn(dash < 0 ? trimmed : trimmed.left(dash));
    if (dash >= 0) {
        version.suffix = trimmed.mid(dash + 1);
        version.suffixNumbers = numbersIn(version.suffix);
    }
    return version;
}

int compareNumbers(const std::vector<qint64>& a, const std::vector<qint64>& b)
{
    const std::size_t count = std::max(a.size(), b.size());
    // The shorter list is read as if padded with zeros, so "2.12" equals "2.12.0".
    for (std::size_t i = 0; i < count; ++i) {
        const qint64 x = i < a.size() ? a[i] : 0;
        const qint64 y = i < b.size() ? b[i] : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

bool namesOtherSystem(const QString& os, const QString& platform)
{
    return !os.isEmpty() && os.compare(platform, Qt::CaseInsensitive) != 0;
}

// Gives an empty URL for whatever is not a valid https address with a host; newestOffer takes that
// as the sign to try the next source.
QUrl safeLink(const QString& text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
        return {};
    return url;
}

struct Item {
    QString version;
    QString shortVersion;
    QString link;
    QString releaseNotes;
    QString enclosureURL;
    QString enclosureVersion;
    QString enclosureShortVersion;
    QString os;
};

} // namespace

int compareVersions(const QString& a, const QString& b)
{
    const ParsedVersion x = parseVersion(a);
    const ParsedVersion y = parseVersion(b);
    if (const int byNumbers = compareNumbers(x.numbers, y.numbers); byNumbers != 0)
        return byNumbers;
    if (x.suffix.isEmpty() != y.suffix.isEmpty())
        return x.suffix.isEmpty() ? 1 : -1;
    if (const int bySuffix = compareNumbers(x.suffixNumbers, y.suffixNumbers); bySuffix != 0)
        return bySuffix;
    // Decides between suffixes with equal numbers by plain text: "beta1" sorts before "rc1".
    return x.suffix.compare(y.suffix);
}

std::expected<std::optional<BraskUpdateOffer>, QString> newestOffer(const QByteArray& xml, const QString& platform)
{
    if (xml.size() > maximumFeedByteCount)
        return std::unexpected(QStringLiteral("update feed too large: %1 bytes").arg(xml.size()));

    std::vector<Item> items;
    QXmlStreamReader reader(xml);
    std::optional<Item> current;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            const QStringView name = reader.name();
            if (name == QLatin1String("item")) {
                // Completed items are counted, so with 1000 of them stored the next start tag ends
                // the reading.
                if (items.size() >= std::size_t(maximumItemCount))
                    return std::unexpected(QStringLiteral("update feed has too many items"));
                current = Item{};
            } else if (current) {
                // readElementText leaves the reader on the element's end tag, so the loop carries
                // on with what follows. A child element inside one of these texts raises a reader
                // error by default, and the check after the loop then refuses the feed. Names are
                // compared without their prefix; link must also have no namespace, which keeps an
                // atom:link from replacing the item's page.
                if (name == QLatin1String("version"))
                    current->version = reader.readElementText();
                else if (name == QLatin1String("shortVersionString"))
                    current->shortVersion = reader.readElementText();
                else if (name == QLatin1String("link") && reader.namespaceUri().isEmpty())
                    current->link = reader.readElementText();
                else if (name == QLatin1String("releaseNotesLink"))
                    current->releaseNotes = reader.readElementText();
                else if (name == QLatin1String("os"))
                    current->os = reader.readElementText();
                else if (name == QLatin1String("enclosure")) {
                    const QXmlStreamAttributes attributes = reader.attributes();
                    for (const QXmlStreamAttribute& attribute : attributes) {
                        const QStringView attributeName = attribute.name();
                        if (attributeName == QLatin1String("url"))
                            current->enclosureURL = attribute.value().toString();
                        else if (attributeName == QLatin1String("version"))
                            current->enclosureVersion = attribute.value().toString();
                        else if (attributeName == QLatin1String("shortVersionString"))
                            current->enclosureShortVersion = attribute.value().toString();
                        else if (attributeName == QLatin1String("os"))
                            current->os = attribute.value().toString();
                    }
                }
            }
        } else if (reader.isEndElement() && reader.name() == QLatin1String("item") && current) {
            items.push_back(*current);
            current.reset();
        }
    }
    if (reader.hasError())
        return std::unexpected(QStringLiteral("update feed is not valid XML: %1").arg(reader.errorString()));

    std::optional<BraskUpdateOffer> newest;
    for (const Item& item : items) {
        if (namesOtherSystem(item.os, platform))
            continue;
        // The first text that is not blank wins: the item's short version, the enclosure's short
        // version, the item's version, then the enclosure's version.
        QString version = item.shortVersion;
        for (const QString& candidate : {item.enclosureShortVersion, item.version, item.enclosureVersion})
            if (version.trimmed().isEmpty())
                version = candidate;
        version = version.trimmed();
        if (version.isEmpty())
            continue;
        QUrl link = safeLink(item.link);
        if (link.isEmpty())
            link = safeLink(item.releaseNotes);
        if (link.isEmpty())
            link = safeLink(item.enclosureURL);
        // Strictly greater, so the first of equal versions stays. An item without a usable link
        // still counts, with an empty link.
        if (!newest || compareVersions(version, newest->version) > 0)
            newest = BraskUpdateOffer{version, link};
    }
    return newest;
}

} // namespace nilt::BraskUpdateFeed
