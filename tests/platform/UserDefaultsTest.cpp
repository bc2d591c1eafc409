/*
 * Checks that a settings store keeps typed values under flat string keys, both in memory and after
 * its file is parsed afresh. Each test builds its stores over QSettings files in its fixture's
 * temporary folder, and rereads them through a copy under another name. The store and load helpers
 * pick the typed setter or getter from a variant, so one table of cases can cover the five value
 * types. Other tests watch which thread writes the file, the order in which writes land, and what
 * is kept when a store is destroyed. The last one redirects an environment variable for the whole
 * process and then puts it back.
 */
#include "platform/UserDefaults.h"
#include "support/EventLoopSupport.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <mutex>
#include <variant>
#include <vector>

namespace nilt {
namespace {

using namespace Qt::StringLiterals;

class UserDefaultsTest : public ::testing::Test {
protected:
    std::unique_ptr<UserDefaults> open(const QString& name) const
    {
        return std::make_unique<UserDefaults>(std::make_unique<QSettings>(dir_.filePath(name), QSettings::IniFormat));
    }

    // QSettings keeps what this process wrote in memory, typed; a copy of the
    // file under a new name is parsed from its text, as the next start would.
    std::unique_ptr<UserDefaults> reopenedFromDisk(UserDefaults& defaults, const QString& copyName) const
    {
        // The sync has to come first, since the copy holds only what has reached the disk.
        // QFile::copy refuses to overwrite, so a test must give a fresh name for each copy.
        EXPECT_TRUE(defaults.sync());
        EXPECT_TRUE(QFile::copy(defaults.fileName(), dir_.filePath(copyName)));
        return open(copyName);
    }

    // GoogleTest builds a new fixture for each test, so file names need to be unique only within
    // one test. The folder and its files go with the fixture.
    QTemporaryDir dir_;
};

using Value = std::variant<bool, qint64, double, QString, QByteArray>;

void store(UserDefaults& defaults, const QString& key, const Value& value)
{
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>)
                defaults.setBool(key, v);
            else if constexpr (std::is_same_v<T, qint64>)
                defaults.setInteger(key, v);
            else if constexpr (std::is_same_v<T, double>)
                defaults.setDouble(key, v);
            else if constexpr (std::is_same_v<T, QString>)
                defaults.setString(key, v);
            else
                defaults.setData(key, v);
        },
        value);
}

// Reads the key with the getter for the type `like` holds; its value is not looked at. The case
// numbers are positions in Value, so reordering its alternatives means renumbering them here. The
// default is index 4, the byte array.
std::optional<Value> load(const UserDefaults& defaults, const QString& key, const Value& like)
{
    // The condition asks whether a value is present, not whether it is true: a stored false comes
    // back as a Value holding false, not as none.
    const auto wrap = [](const auto& v) { return v ? std::optional<Value>(*v) : std::nullopt; };
    switch (like.index()) {
    case 0:
        return wrap(defaults.boolValue(key));
    case 1:
        return wrap(defaults.integerValue(key));
    case 2:
        return wrap(defaults.doubleValue(key));
    case 3:
        return wrap(defaults.stringValue(key));
    default:
        return wrap(defaults.data(key));
    }
}

// Plain equality is wrong for two doubles: NaN differs from itself, and -0.0 equals 0.0, which
// would hide a lost sign.
bool sameValue(const Value& a, const Value& b)
{
    if (const auto* x = std::get_if<double>(&a); x && std::isnan(*x))
        return std::holds_alternative<double>(b) && std::isnan(std::get<double>(b));
    // The comparison runs first because variants holding different types are unequal, so
    // std::get<double>(b) is reached only when b holds a double.
    if (const auto* x = std::get_if<double>(&a); x && *x == 0)
        return b == a && std::signbit(*x) == std::signbit(std::get<double>(b));
    return a == b;
}

TEST_F(UserDefaultsTest, ValuesAndKeysRoundTripThroughTheFile)
{
    struct Case {
        QString key;
        Value value;
    };
    // The keys hold what QSettings treats specially: slashes separate groups, backslashes are
    // another separator, percent signs escape, and General names a section of the INI file. A text
    // beginning with @ resembles the mark QSettings puts before typed values. The binary case
    // passes its length, 5, because its first byte is a NUL, where a plain C string would end.
    const Case cases[] = {
        {u"trelm.nilt.imageEditor.quickMask"_s, Value(true)},
        {u"a.b.c"_s, Value(false)},
        {u"a/b"_s, Value(qint64(1))}, // beside "a" and "a\\b", never a group of it
        {u"a\\b"_s, Value(qint64(2))},
        {u"a"_s, Value(qint64(3))},
        {u"/lead//and/trail/"_s, Value(std::numeric_limits<qint64>::min())},
        {u"x%2Fy"_s, Value(std::numeric_limits<qint64>::max())},
        {u"General"_s, Value(0.1)},
        {u"sp ace=[x];"_s, Value(1.0 / 3.0)},
        {u"neg.zero"_s, Value(-0.0)},
        {u"huge"_s, Value(1e300)},
        {u"inf"_s, Value(-std::numeric_limits<double>::infinity())},
        {u"nan"_s, Value(std::numeric_limits<double>::quiet_NaN())},
        {u"Ünïcødé.key"_s, Value(u"ünïcødé ✓"_s)},
        {u"empty.string"_s, Value(QString(u""_s))},
        {u"at.string"_s, Value(u"@ByteArray(not data)"_s)},
        {u"spaced"_s, Value(u"  a, b; c = d  \n\"q\"\t"_s)},
        {u"json.record"_s, Value(QByteArray(R"({"name":"a\"b","values":[1,2.5]})"
                                            "\n"))},
        {u"binary"_s, Value(QByteArray("\0\xff@\n=", 5))},
        {u"empty.data"_s, Value(QByteArray())},
    };
    auto defaults = open(u"written.conf"_s);
    // Everything is stored before anything is read, so that a key overwriting or swallowing its
    // neighbour shows up.
    for (const Case& c : cases)
        store(*defaults, c.key, c.value);
    const auto reread = reopenedFromDisk(*defaults, u"copy.conf"_s);
    for (const UserDefaults* d : {defaults.get(), reread.get()}) {
        const char* which = d == defaults.get() ? "in memory" : "from disk";
        for (const Case& c : cases) {
            const auto got = load(*d, c.key, c.value);
            ASSERT_TRUE(got) << c.key.toStdString() << " " << which;
            EXPECT_TRUE(sameValue(*got, c.value)) << c.key.toStdString() << " " << which;
        }
    }
    // Flat keys only: nothing became a group.
    EXPECT_TRUE(QSettings(reread->fileName(), QSettings::IniFormat).childGroups().isEmpty());

    // QSettings' own remove also drops everything below a key as a group, so "a" would take "a/b"
    // with it if the slash reached QSettings unescaped.
    defaults->remove(u"a"_s);
    EXPECT_FALSE(defaults->contains(u"a"_s));
    EXPECT_EQ(defaults->integerValue(u"a/b"_s), 1);
    EXPECT_EQ(defaults->integerValue(u"a\\b"_s), 2);
}

TEST_F(UserDefaultsTest, MissingKeysAndMismatchedTypesReadAsNone)
{
    auto written = open(u"types.conf"_s);
    written->setString(u"word"_s, u"abc"_s);
    written->setString(u"fraction"_s, u"2.75"_s);
    written->setData(u"data"_s, QByteArray("{}"));
    // An empty key is accepted without effect: the loop below expects it to read as missing
    // through every getter.
    written->setString(u""_s, u"ignored"_s);
    const auto defaults = reopenedFromDisk(*written, u"types-copy.conf"_s);
    for (const UserDefaults* d : {written.get(), defaults.get()}) {
        for (const QString& key : {u"missing"_s, u""_s}) {
            EXPECT_FALSE(d->contains(key));
            EXPECT_FALSE(d->boolValue(key));
            EXPECT_FALSE(d->integerValue(key));
            EXPECT_FALSE(d->doubleValue(key));
            EXPECT_FALSE(d->stringValue(key));
            EXPECT_FALSE(d->data(key));
        }
        EXPECT_FALSE(d->boolValue(u"word"_s));
        EXPECT_FALSE(d->integerValue(u"word"_s));
        EXPECT_FALSE(d->doubleValue(u"word"_s));
        EXPECT_FALSE(d->data(u"word"_s));
        // Text that spells a number is readable as one, and the integer drops the fraction: 2.75
        // gives 2, where rounding would give 3.
        EXPECT_EQ(d->integerValue(u"fraction"_s), 2);
        EXPECT_EQ(d->doubleValue(u"fraction"_s), 2.75);
        // The bytes {} would be valid text, yet data never reads as a string, even after a trip
        // through the file.
        EXPECT_FALSE(d->stringValue(u"data"_s));
        EXPECT_FALSE(d->boolValue(u"data"_s));
    }
}

// The threads a store's file was written on, through a format of QSettings'
// whose writing notes its thread (and writes the keys, one a line).
std::mutex writersMutex;
// Global because QSettings takes plain functions for a format, which cannot carry state. The
// pointers are only compared, never followed, so a writer thread may be gone by then.
std::vector<QThread*> writers;

// The map is sorted by key, so the file's lines are in key order, whatever order the changes were
// made in.
bool writeNotingTheThread(QIODevice& device, const QSettings::SettingsMap& map)
{
    {
        std::lock_guard lock(writersMutex);
        writers.push_back(QThread::currentThread());
    }
    for (auto it = map.begin(); it != map.end(); ++it)
        device.write(it.key().toUtf8() + '\n');
    return true;
}

bool readNothing(QIODevice&, QSettings::SettingsMap&) { return true; }

// A change is written to the file on another thread than the one making it,
// however many turns its loop runs; and a change made just before the store
// goes is in the file all the same.
TEST_F(UserDefaultsTest, TheFileIsWrittenOffTheThreadThatChangesIt)
{
    // A registration lasts for the whole process, so the static keeps a repeated run of the test
    // from registering the format again.
    static const QSettings::Format noting = QSettings::registerFormat(u"noting"_s, readNothing, writeNotingTheThread);
    const QString path = dir_.filePath(u"noted.noting"_s);
    {
        UserDefaults defaults(std::make_unique<QSettings>(path, noting));
        defaults.setString(u"first"_s, u"a"_s);
        test::settle();
        defaults.setData(u"second"_s, QByteArray("{}"));
        test::settle();
        EXPECT_TRUE(defaults.sync());
        defaults.setBool(u"last"_s, true);
    }
    std::lock_guard lock(writersMutex);
    // Without this the loop below would pass even if nothing had been written.
    EXPECT_FALSE(writers.empty());
    for (QThread* writer : writers)
        EXPECT_NE(writer, QThread::currentThread()) << "the file was written on the thread that changed it";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // "last" was set third but sorts before "second". It was set after the final sync, so only the
    // store's destruction can have brought it here.
    EXPECT_EQ(file.readAll(), QByteArray("first\nlast\nsecond\n"));
}

TEST_F(UserDefaultsTest, WritesReachTheFileInTheirOrderAndTheLastBeforeTheDefaultsGo)
{
    const QString path = dir_.filePath(u"order.conf"_s);
    const auto written = [&] {
        // A copy under a new name is read from the disk, not from what this
        // process holds of the file.
        const QString copy = dir_.filePath(u"order-copy.conf"_s);
        // The helper runs twice on one name, and copying onto an existing file fails.
        QFile::remove(copy);
        EXPECT_TRUE(QFile::copy(path, copy));
        return std::make_unique<UserDefaults>(std::make_unique<QSettings>(copy, QSettings::IniFormat));
    };
    {
        UserDefaults defaults(std::make_unique<QSettings>(path, QSettings::IniFormat));
        // Each slot ends at the largest i up to 300 with its remainder by 5: slot2 at 297, slot3
        // at 298, slot4 at 299. A late or dropped write would leave a smaller number.
        for (qint64 i = 0; i <= 300; ++i) {
            defaults.setInteger(u"count"_s, i);
            defaults.setInteger(u"slot%1"_s.arg(i % 5), i);
        }
        // If an earlier write of slot3 overtook this removal, the key would be back in the file.
        defaults.remove(u"slot3"_s);
        ASSERT_TRUE(defaults.sync());
        EXPECT_EQ(written()->integerValue(u"count"_s), 300);
        // Written after a sync and never synced again: the defaults' end
        // waits for it.
        defaults.setString(u"last"_s, u"at the end"_s);
        defaults.setInteger(u"count"_s, 301);
        defaults.remove(u"slot4"_s);
    }
    const auto reopened = written();
    EXPECT_EQ(reopened->integerValue(u"count"_s), 301);
    EXPECT_EQ(reopened->stringValue(u"last"_s), u"at the end"_s);
    EXPECT_EQ(reopened->integerValue(u"slot2"_s), 297);
    EXPECT_FALSE(reopened->contains(u"slot3"_s));
    EXPECT_FALSE(reopened->contains(u"slot4"_s));
}

TEST_F(UserDefaultsTest, TheStandardStoreLivesInTheUsersConfigFolder)
{
    // Point the config folder somewhere harmless before QSettings first
    // resolves it, so the user's real settings are never opened.
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_.path()));
    const QString fileName = UserDefaults::standard().fileName();
    // An unset variable reads as a null array, unlike one set to nothing, so each is restored as
    // it was.
    if (previous.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", previous);
    EXPECT_EQ(fileName, dir_.filePath(u"Nilt/Nilt.conf"_s));
}

} // namespace
} // namespace nilt
