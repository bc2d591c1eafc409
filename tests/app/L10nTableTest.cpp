// The English table and the keys the code asks it for.
#include "platform/L10n.h"
#include "support/SourcePaths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace nilt {
namespace {

struct KeyUse {
    QString key;
    int line = 0;
    friend bool operator==(const KeyUse&, const KeyUse&) = default;
    friend void PrintTo(const KeyUse& use, std::ostream* out) { *out << use.key.toStdString() << "@" << use.line; }
};

// Keys passed as a string literal in the first argument of an L10n lookup:
// "…", u"…", u"…"_s, QStringLiteral("…"), QString("…"), QLatin1String("…").
// Keys built at run time cannot be checked here; their callers' tests do.
std::vector<KeyUse> literalKeys(const QString& source)
{
    static const QRegularExpression call(QStringLiteral(
        R"re(\bL10n\s*::\s*(?:string|format|formatList)\s*\(\s*)re"
        R"re((?:(?:QStringLiteral|QString|QLatin1String|QLatin1StringView|QString::fromUtf8)\s*\(\s*)?)re"
        R"re((?:u8|u|L)?"((?:[^"\\\n]|\\.)*)")re"
        // The literal must be the whole argument: a prefix joined to a
        // run-time part ("imageEditor.blend." + name) is not a key.
        R"re((?!(?:_s)?\s*\)?\s*\+))re"));
    std::vector<KeyUse> uses;
    for (auto it = call.globalMatch(source); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const int line = int(QStringView(source).left(match.capturedStart(1)).count(u'\n')) + 1;
        uses.push_back({match.captured(1), line});
    }
    return uses;
}

TEST(L10nTable, ScannerFindsLiteralKeysInEveryCallForm)
{
    struct Case {
        const char* source;
        std::vector<KeyUse> expected;
    };
    const Case cases[] = {
        {R"(L10n::string(u"imageEditor.a"_s))", {{"imageEditor.a", 1}}},
        {R"(x = L10n::format(QStringLiteral("imageEditor.b"), n);)", {{"imageEditor.b", 1}}},
        {R"(nilt::L10n::formatList( "imageEditor.c", {}))", {{"imageEditor.c", 1}}},
        {"\n\nL10n::format(\n    u\"imageEditor.d\"_s,\n    count)", {{"imageEditor.d", 4}}},
        {R"(L10n::string(QLatin1String("e")); L10n::string(QString::fromUtf8("f")))", {{"e", 1}, {"f", 1}}},
        {R"(L10n::string(key); L10n::format(prefix + u"x"_s); L10n::stringList("g"); MyL10n::string("h"))", {}},
        {R"(L10n::string(u"imageEditor.blend."_s + name); L10n::string(QStringLiteral("p.") + n))", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(literalKeys(QString::fromUtf8(c.source)), c.expected) << c.source;
}

// Every literal of the table's namespaces, wherever it stands: a key can
// travel as a plain literal through tables and helpers before it reaches a
// lookup. A literal joined to a run-time part, or ending in a dot, is a stem;
// one filled by arg() is a pattern; a menu item's id shares the namespace
// but names no text.
enum class KeyForm { key, stem, pattern };

struct KeyLiteral {
    QString text;
    KeyForm form = KeyForm::key;
    int line = 0;
    friend bool operator==(const KeyLiteral&, const KeyLiteral&) = default;
    friend void PrintTo(const KeyLiteral& use, std::ostream* out)
    {
        *out << use.text.toStdString() << "/" << int(use.form) << "@" << use.line;
    }
};

// Comments name keys to explain them; they are not uses. A "//" after a
// colon is a link inside a literal, not a comment.
QString withoutComments(QString source)
{
    static const QRegularExpression comment(QStringLiteral(R"re((^|[ \t])//[^\n]*)re"),
                                            QRegularExpression::MultilineOption);
    return source.replace(comment, QStringLiteral("\\1"));
}

std::vector<KeyLiteral> keyLiterals(const QString& commented, const QStringList& namespaces)
{
    const QString source = withoutComments(commented);
    const QRegularExpression literal(QStringLiteral(R"re("((?:%1)\.[A-Za-z0-9_.%]*)")re").arg(namespaces.join(u'|')));
    static const QRegularExpression joined(QStringLiteral(R"re(^(?:_s)?\s*\)?\s*\+)re"));
    static const QRegularExpression filled(QStringLiteral(R"re(^(?:_s)?\s*\)?\s*\.arg\s*\()re"));
    static const QRegularExpression identifier(
        QStringLiteral(R"re((?:\bid\s*=|\bwithID\s*\(|\bprefixIDs\s*\([^();]*,)\s*)re"
                       R"re((?:QStringLiteral\s*\(|QString::fromLatin1\s*\()?\s*(?:u8|u)?$)re"));
    static const QRegularExpression placeholder(QStringLiteral("%[1-9]"));
    std::vector<KeyLiteral> literals;
    for (auto it = literal.globalMatch(source); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QStringView before = QStringView(source).left(match.capturedStart(0));
        const QStringView after = QStringView(source).mid(match.capturedEnd(0), 40);
        if (identifier.match(before.right(60)).hasMatch())
            continue;
        const QString text = match.captured(1);
        KeyForm form = KeyForm::key;
        if (text.contains(placeholder) && filled.match(after).hasMatch())
            form = KeyForm::pattern;
        else if (text.endsWith(u'.') || joined.match(after).hasMatch())
            form = KeyForm::stem;
        literals.push_back({text, form, int(before.count(u'\n')) + 1});
    }
    return literals;
}

TEST(L10nTable, LiteralScannerTellsKeysStemsAndPatterns)
{
    struct Case {
        const char* source;
        std::vector<KeyLiteral> expected;
    };
    const QStringList namespaces{QStringLiteral("imageEditor"), QStringLiteral("shell")};
    const Case cases[] = {
        {R"(commit(model, "imageEditor.history.a", "shell.b");)",
         {{"imageEditor.history.a", KeyForm::key, 1}, {"shell.b", KeyForm::key, 1}}},
        {"x;\nQStringLiteral(\"imageEditor.c\") + name; u\"imageEditor.d\"_s + n; \"imageEditor.e.\"",
         {{"imageEditor.c", KeyForm::stem, 2},
          {"imageEditor.d", KeyForm::stem, 2},
          {"imageEditor.e.", KeyForm::stem, 2}}},
        {R"(QStringLiteral("imageEditor.f.%1Selected").arg(name); "imageEditor.g%1")",
         {{"imageEditor.f.%1Selected", KeyForm::pattern, 1}, {"imageEditor.g%1", KeyForm::key, 1}}},
        {R"(item.id = QStringLiteral("imageEditor.menu.h"); withID("imageEditor.menu.i", x); "nilt.j"; "imageEditorX")",
         {}},
        {"prefixIDs(item, QStringLiteral(\"imageEditor.menu.k.\"));\n// \"imageEditor.l\" names it\n\"http://x\"; "
         "\"imageEditor.m\"",
         {{"imageEditor.m", KeyForm::key, 3}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keyLiterals(QString::fromUtf8(c.source), namespaces), c.expected) << c.source;
}

// Every file of the table as the program sees it, from the resources.
std::map<QString, QJsonObject> tableFiles()
{
    std::map<QString, QJsonObject> files;
    const QDir dir(QStringLiteral(":/l10n/en"));
    for (const QString& name : dir.entryList({QStringLiteral("*.json")}, QDir::Files)) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
        EXPECT_TRUE(document.isObject()) << name.toStdString() << ": " << error.errorString().toStdString();
        files[name] = document.object();
    }
    return files;
}

TEST(L10nTable, EveryFileIsAFlatTableOfTextsWithKeysInOneFileOnly)
{
    const auto files = tableFiles();
    EXPECT_FALSE(files.empty()) << "the table is not in the resources";
    std::map<QString, QString> owner;
    for (const auto& [name, object] : files) {
        for (auto it = object.begin(); it != object.end(); ++it) {
            EXPECT_TRUE(it.value().isString()) << name.toStdString() << ": " << it.key().toStdString();
            const auto [previous, inserted] = owner.emplace(it.key(), name);
            EXPECT_TRUE(inserted) << it.key().toStdString() << " is in " << previous->second.toStdString() << " and "
                                  << name.toStdString();
            EXPECT_EQ(L10n::string(it.key()), it.value().toString()) << it.key().toStdString();
        }
    }
}

std::set<QString> tableKeys()
{
    std::set<QString> known;
    for (const auto& [name, object] : tableFiles()) {
        for (const QString& key : object.keys())
            known.insert(key);
    }
    return known;
}

// Calls `check` with the text and relative name of every source file.
template <typename Check>
void forEachSource(Check check)
{
    const QString root = test::sourcePath(QStringLiteral("src"));
    int scanned = 0;
    QDirIterator files(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        ++scanned;
        check(QString::fromUtf8(file.readAll()), QDir(root).relativeFilePath(file.fileName()).toStdString());
    }
    EXPECT_GT(scanned, 0) << "no sources under " << root.toStdString();
}

TEST(L10nTable, EveryKeyTheCodeUsesHasAnEnglishText)
{
    const std::set<QString> known = tableKeys();
    forEachSource([&](const QString& source, const std::string& name) {
        for (const KeyUse& use : literalKeys(source)) {
            EXPECT_TRUE(known.contains(use.key)) << name << ":" << use.line << " uses \"" << use.key.toStdString()
                                                 << "\", which the English table lacks";
        }
    });
}

// The automation names share the "nilt" namespace with method and object
// names, so there only the lookups above are checked.
TEST(L10nTable, EveryKeyStemAndPatternInTheSourcesHasAnEnglishText)
{
    const std::set<QString> known = tableKeys();
    QStringList namespaces;
    for (const QString& key : known) {
        const QString first = key.section(u'.', 0, 0);
        if (key.contains(u'.') && first != u"nilt" && !namespaces.contains(first))
            namespaces.append(first);
    }
    ASSERT_TRUE(namespaces.contains(QStringLiteral("imageEditor")));
    const auto anyKey = [&](auto matches) { return std::any_of(known.begin(), known.end(), matches); };
    forEachSource([&](const QString& source, const std::string& name) {
        for (const KeyLiteral& use : keyLiterals(source, namespaces)) {
            bool found = false;
            switch (use.form) {
            case KeyForm::key:
                found = known.contains(use.text);
                break;
            case KeyForm::stem:
                found = anyKey([&](const QString& key) { return key.startsWith(use.text); });
                break;
            case KeyForm::pattern: {
                QStringList pieces = use.text.split(QRegularExpression(QStringLiteral("%[1-9]")));
                for (QString& piece : pieces)
                    piece = QRegularExpression::escape(piece);
                const QRegularExpression pattern(
                    QRegularExpression::anchoredPattern(pieces.join(QStringLiteral("[A-Za-z0-9_]+"))));
                found = anyKey([&](const QString& key) { return pattern.match(key).hasMatch(); });
                break;
            }
            }
            EXPECT_TRUE(found) << name << ":" << use.line << " uses \"" << use.text.toStdString()
                               << "\", which no key of the English table answers";
        }
    });
}

// "1 layers" reads wrong: a count before a plural word picks its word with
// a "{layer|layers}" choice. Words after a count that are not what it counts
// (a size's unit, a verb) are named here.
TEST(L10nTable, EveryCountedWordHasItsSingular)
{
    using namespace Qt::StringLiterals;
    static const QRegularExpression countThenPlural(
        QStringLiteral(R"re(%(?:\d+\$)?[-+ 0#]*\d*(?:l|ll|q|z)?[diu] (?:[a-z-]+ ){0,2}?([A-Za-z]+s)\b)re"));
    const std::set<QString> notCounted = {u"as"_s,      u"is"_s,     u"radius"_s, u"canvas"_s,
                                          u"selects"_s, u"issues"_s, u"cells"_s,  u"margins"_s};
    for (const auto& [name, object] : tableFiles()) {
        for (auto it = object.begin(); it != object.end(); ++it) {
            const QString text = it.value().toString();
            for (auto match = countThenPlural.globalMatch(text); match.hasNext();) {
                const QString word = match.next().captured(1);
                EXPECT_TRUE(notCounted.contains(word))
                    << name.toStdString() << ": " << it.key().toStdString() << " counts \"" << word.toStdString()
                    << "\" without a singular: " << text.toStdString();
            }
        }
    }
}

} // namespace
} // namespace nilt
