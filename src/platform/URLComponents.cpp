/*
 * Cuts a URI reference into components held as the text they were written in, and builds text back
 * from them. Parsing runs left to right: scheme, authority, path, query, fragment, each slice
 * checked against the character set of its component before it is stored, so one bad character
 * fails the whole parse. Nothing is unescaped on the way; decoding happens later, item by item,
 * when the query is asked for its items. The encoders share the parser's character tests, so what
 * they write is accepted where it is meant to stand. No state is kept between calls.
 */
#include "platform/URLComponents.h"

#include "platform/TextRules.h"

#include <QByteArray>
#include <QChar>
#include <QStringDecoder>

namespace nilt {
namespace {

// These tests cover ASCII alone; QChar's own letter and digit tests would also let through other
// scripts, which a scheme, host or port may not hold.
bool isAlpha(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool isHexDigit(char16_t c) { return isDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

// Expects a character that isHexDigit has accepted and checks nothing itself; 'F' gives 70 - 65 +
// 10 = 15.
int hexValue(char16_t c)
{
    if (isDigit(c))
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return c - u'A' + 10;
}

bool isUnreserved(char16_t c) { return isAlpha(c) || isDigit(c) || c == u'-' || c == u'.' || c == u'_' || c == u'~'; }

// The sub-delims set of RFC 3986.
bool isSubDelimiter(char16_t c)
{
    switch (c) {
    case u'!':
    case u'$':
    case u'&':
    case u'\'':
    case u'(':
    case u')':
    case u'*':
    case u'+':
    case u',':
    case u';':
    case u'=':
        return true;
    default:
        return false;
    }
}

// "%" is left out on purpose: the validator deals with escapes before it asks here, and the
// encoders must escape a literal "%".
bool isPathCharacter(char16_t c) { return isUnreserved(c) || isSubDelimiter(c) || c == u':' || c == u'@'; }

// Printable non-ASCII characters, which typed links carry unescaped. White
// space, controls, format characters, unassigned code points and lone
// surrogates stay refused, so nothing invisible slips into a component.
bool isAcceptedNonASCII(char32_t scalar)
{
    // Code points from 0x80 to 0x9F are the C1 controls, refused here by range.
    if (scalar < 0xA0 || TextRules::isWhitespaceOrNewline(scalar) || TextRules::isControlCharacter(scalar))
        return false;
    switch (QChar::category(scalar)) {
    // A lone surrogate arrives here as its own code unit, because the caller joins complete pairs
    // only.
    case QChar::Other_Surrogate:
    case QChar::Other_NotAssigned:
        return false;
    default:
        return true;
    }
}

enum class Component { userInfo, host, path, queryOrFragment };

bool isAllowedASCII(char16_t c, Component component)
{
    switch (component) {
    case Component::userInfo:
        return isUnreserved(c) || isSubDelimiter(c) || c == u':';
    // Without ":" here, "a:b:80" is refused: the port is cut off at the last colon and the host
    // left over is "a:b".
    case Component::host:
        return isUnreserved(c) || isSubDelimiter(c);
    case Component::path:
        return isPathCharacter(c) || c == u'/';
    case Component::queryOrFragment:
        return isPathCharacter(c) || c == u'/' || c == u'?';
    }
    return false;
}

// Whether every character of `text` may stand in `component`, escapes included.
bool isValidComponent(QStringView text, Component component)
{
    // Each branch advances by what it consumed: 3 units for an escape, 1 for ASCII, 1 or 2 for
    // other characters.
    for (qsizetype i = 0; i < text.size();) {
        const char16_t c = text[i].unicode();
        if (c == u'%') {
            // Only the form of the escape is checked, not the byte it names: "%FF" passes here and
            // fails later in percentDecoded.
            if (i + 2 >= text.size() || !isHexDigit(text[i + 1].unicode()) || !isHexDigit(text[i + 2].unicode()))
                return false;
            i += 3;
            continue;
        }
        if (c < 0x80) {
            if (!isAllowedASCII(c, component))
                return false;
            ++i;
            continue;
        }
        // User info and host take ASCII and escapes only.
        if (component == Component::userInfo || component == Component::host)
            return false;
        char32_t scalar = c;
        qsizetype length = 1;
        // Characters beyond the basic plane take two UTF-16 units and must be judged as one code
        // point, since each half alone is a surrogate and refused.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            scalar = QChar::surrogateToUcs4(c, text[i + 1].unicode());
            length = 2;
        }
        if (!isAcceptedNonASCII(scalar))
            return false;
        i += length;
    }
    return true;
}

bool isValidScheme(QStringView text)
{
    if (text.isEmpty() || !isAlpha(text[0].unicode()))
        return false;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (!isAlpha(u) && !isDigit(u) && u != u'+' && u != u'-' && u != u'.')
            return false;
    }
    return true;
}

// Gives the text's size when nothing is found, so callers can slice up to the result without a
// special case.
qsizetype indexOfAny(QStringView text, qsizetype from, QStringView characters)
{
    for (qsizetype i = from; i < text.size(); ++i) {
        if (characters.contains(text[i]))
            return i;
    }
    return text.size();
}

bool parseAuthority(QStringView authority, URLComponents& components)
{
    QStringView hostAndPort = authority;
    // Splits at the first "@"; a second one lands in the host or port and is refused there.
    if (const qsizetype at = authority.indexOf(u'@'); at >= 0) {
        const QStringView userInfo = authority.first(at);
        if (!isValidComponent(userInfo, Component::userInfo))
            return false;
        // The first colon separates, so "u:p:q" is user "u" with password "p:q".
        if (const qsizetype colon = userInfo.indexOf(u':'); colon >= 0) {
            components.user = userInfo.first(colon).toString();
            components.password = userInfo.sliced(colon + 1).toString();
        } else {
            components.user = userInfo.toString();
        }
        hostAndPort = authority.sliced(at + 1);
    }

    QStringView host = hostAndPort;
    QStringView rest;
    if (hostAndPort.startsWith(u'[')) {
        // An IP literal: its colons are not the port's.
        const qsizetype close = hostAndPort.indexOf(u']');
        if (close < 0)
            return false;
        // The brackets stay part of the host: "[::1]:80" gives host "[::1]" and rest ":80".
        host = hostAndPort.first(close + 1);
        // Hex digits, dots and colons, or a future form's unreserved
        // characters and sub-delimiters: the characters of user info.
        if (!isValidComponent(host.sliced(1, host.size() - 2), Component::userInfo))
            return false;
        rest = hostAndPort.sliced(close + 1);
        if (!rest.isEmpty() && !rest.startsWith(u':'))
            return false;
    } else {
        if (const qsizetype colon = hostAndPort.lastIndexOf(u':'); colon >= 0) {
            host = hostAndPort.first(colon);
            rest = hostAndPort.sliced(colon);
        }
        if (!isValidComponent(host, Component::host))
            return false;
    }
    // A rest that is not empty starts with ":" in both branches, so dropping one character leaves
    // the digits. The port stays text, which keeps leading zeros.
    if (!rest.isEmpty()) {
        const QStringView port = rest.sliced(1);
        for (QChar c : port) {
            if (!isDigit(c.unicode()))
                return false;
        }
        components.port = port.toString();
    }
    components.host = host.toString();
    return true;
}

// Works on UTF-8 bytes, so a character outside ASCII becomes one escape per byte: "é" is C3 A9 and
// is written "%C3%A9".
QString percentEncoded(QStringView text, bool (*isAllowed)(char16_t))
{
    static constexpr char hex[] = "0123456789ABCDEF";
    const QByteArray bytes = text.toUtf8();
    QString result;
    result.reserve(bytes.size());
    for (const char byte : bytes) {
        // Where char is signed, bytes from 0x80 up would be negative, pass the ASCII test and
        // index outside the hex table.
        const auto value = static_cast<unsigned char>(byte);
        if (value < 0x80 && isAllowed(char16_t(value))) {
            result.append(QChar(char16_t(value)));
        } else {
            result.append(u'%');
            result.append(QChar(char16_t(hex[value >> 4])));
            result.append(QChar(char16_t(hex[value & 0x0F])));
        }
    }
    return result;
}

bool isQueryPartCharacter(char16_t c)
{
    // "&" and "=" would split the item anew when read back, and many form decoders take "+" for a
    // space.
    if (c == u'&' || c == u'=' || c == u'+')
        return false;
    return isPathCharacter(c) || c == u'/' || c == u'?';
}

} // namespace

std::optional<URLComponents> URLComponents::parse(QStringView text)
{
    URLComponents components;
    qsizetype position = 0;

    // In "a/b:c" the slash comes first, so the colon belongs to the path and there is no scheme.
    const qsizetype firstDelimiter = indexOfAny(text, 0, u":/?#");
    if (firstDelimiter < text.size() && text[firstDelimiter] == u':') {
        // A colon before any "/", "?" or "#" ends a scheme; a relative
        // reference may not have one in its first segment.
        const QStringView scheme = text.first(firstDelimiter);
        if (!isValidScheme(scheme))
            return std::nullopt;
        components.scheme = scheme.toString();
        position = firstDelimiter + 1;
    }

    const bool hasAuthority = text.sliced(position).startsWith(u"//");
    if (hasAuthority) {
        position += 2;
        const qsizetype end = indexOfAny(text, position, u"/?#");
        if (!parseAuthority(text.sliced(position, end - position), components))
            return std::nullopt;
        position = end;
    }

    const qsizetype pathEnd = indexOfAny(text, position, u"?#");
    const QStringView path = text.sliced(position, pathEnd - position);
    if (!isValidComponent(path, Component::path))
        return std::nullopt;
    if (hasAuthority && !path.isEmpty() && !path.startsWith(u'/'))
        return std::nullopt;
    components.percentEncodedPath = path.toString();
    position = pathEnd;

    if (position < text.size() && text[position] == u'?') {
        const qsizetype end = indexOfAny(text, position + 1, u"#");
        const QStringView query = text.sliced(position + 1, end - position - 1);
        if (!isValidComponent(query, Component::queryOrFragment))
            return std::nullopt;
        components.percentEncodedQuery = query.toString();
        position = end;
    }
    // With or without a query, position now stands at the "#" or at the end. A further "#" inside
    // the fragment is refused by the character check.
    if (position < text.size() && text[position] == u'#') {
        const QStringView fragment = text.sliced(position + 1);
        if (!isValidComponent(fragment, Component::queryOrFragment))
            return std::nullopt;
        components.percentEncodedFragment = fragment.toString();
    }
    return components;
}

std::optional<std::vector<URLComponents::QueryItem>> URLComponents::queryItems() const
{
    std::vector<QueryItem> items;
    if (!percentEncodedQuery || percentEncodedQuery->isEmpty())
        return items;
    // Splitting keeps empty parts: "a=1&&b" gives "a" with value "1", an item with an empty name,
    // and "b" without a value.
    for (QStringView item : QStringView(*percentEncodedQuery).split(u'&')) {
        QueryItem decoded;
        const qsizetype equals = item.indexOf(u'=');
        // Splitting comes before decoding, so an escaped "%26" or "%3D" ends up inside a name or
        // value and separates nothing.
        std::optional<QString> name = percentDecoded(equals < 0 ? item : item.first(equals));
        if (!name)
            return std::nullopt;
        decoded.name = std::move(*name);
        if (equals >= 0) {
            decoded.value = percentDecoded(item.sliced(equals + 1));
            if (!decoded.value)
                return std::nullopt;
        }
        items.push_back(std::move(decoded));
    }
    return items;
}

// Writes the parts as they stand, without checking or escaping; text that parse accepted comes
// back unchanged. User, password and port appear only when there is a host, and the password only
// with a user.
QString URLComponents::string() const
{
    QString text;
    if (scheme)
        text += *scheme + u':';
    if (host) {
        text += u"//";
        if (user) {
            text += *user;
            if (password)
                text += u':' + *password;
            text += u'@';
        }
        text += *host;
        if (port)
            text += u':' + *port;
    }
    text += percentEncodedPath;
    if (percentEncodedQuery)
        text += u'?' + *percentEncodedQuery;
    if (percentEncodedFragment)
        text += u'#' + *percentEncodedFragment;
    return text;
}

// Collects bytes first and decodes once at the end, since one character may be spread over several
// escapes. For "a%C3%A9b" the bytes are "a", 12 * 16 + 3 = 0xC3, 0xA9 and "b", which read as
// "aéb".
std::optional<QString> percentDecoded(QStringView text)
{
    if (!text.contains(u'%'))
        return text.toString();
    QByteArray bytes;
    bytes.reserve(text.size());
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < text.size();) {
        if (text[i] != u'%') {
            ++i;
            continue;
        }
        if (i + 2 >= text.size() || !isHexDigit(text[i + 1].unicode()) || !isHexDigit(text[i + 2].unicode()))
            return std::nullopt;
        // Flushes the plain characters since the last escape; the run is empty when two escapes
        // touch.
        bytes += text.sliced(runStart, i - runStart).toUtf8();
        bytes += char(hexValue(text[i + 1].unicode()) * 16 + hexValue(text[i + 2].unicode()));
        i += 3;
        runStart = i;
    }
    bytes += text.sliced(runStart).toUtf8();
    // A leading byte-order mark is a character here, not a marker to drop.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    // The conversion to QString runs the decoder, so the error flag means something only after
    // this line. Being stateless, it also reports a sequence cut off at the end.
    QString decoded = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return decoded;
}

// Escapes "/" as well, so the text stays one segment. Text already escaped is escaped again:
// "a%20" becomes "a%2520".
QString percentEncodedPathSegment(QStringView text) { return percentEncoded(text, isPathCharacter); }

QString percentEncodedQueryPart(QStringView text) { return percentEncoded(text, isQueryPartCharacter); }

QString percentEncodedQuery(const std::vector<URLComponents::QueryItem>& items)
{
    QString query;
    for (const URLComponents::QueryItem& item : items) {
        if (!query.isEmpty())
            query += u'&';
        query += percentEncodedQueryPart(item.name);
        // An empty value still writes "=", which keeps "a=" and "a" apart for queryItems.
        if (item.value)
            query += u'=' + percentEncodedQueryPart(*item.value);
    }
    return query;
}

} // namespace nilt
