// The English table and the keys the code asks it for.
#include "platform/L10n.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <gtest/gtest.h>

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
            EXPECT_TRUE(inserted) << it.key().toStdString() << " is in " << previous->second.toStdString()
                                  << " and " << name.toStdString();
            EXPECT_EQ(L10n::string(it.key()), it.value().toString()) << it.key().toStdString();
        }
    }
}

TEST(L10nTable, EveryKeyTheCodeUsesHasAnEnglishText)
{
    std::set<QString> known;
    for (const auto& [name, object] : tableFiles()) {
        for (const QString& key : object.keys())
            known.insert(key);
    }
    const QString root = QStringLiteral(NILT_SOURCE_DIR "/src");
    int scanned = 0;
    QDirIterator files(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        ++scanned;
        for (const KeyUse& use : literalKeys(QString::fromUtf8(file.readAll()))) {
            EXPECT_TRUE(known.contains(use.key)) << QDir(root).relativeFilePath(file.fileName()).toStdString()
                                                 << ":" << use.line << " uses \"" << use.key.toStdString()
                                                 << "\", which the English table lacks";
        }
    }
    EXPECT_GT(scanned, 0) << "no sources under " << root.toStdString();
}

} // namespace
} // namespace nilt
