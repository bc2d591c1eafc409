/*
 * Follows a link file from its raw bytes, through the file on disk, to the import request that
 * opening it produces. The builders wrap one key and value in an XML or binary property list; the
 * first test hands those bytes to the policy directly, and the second writes them to a temporary
 * folder and varies name, size and file type. The last test enqueues such files at a coordinator
 * whose install services only count, so it can show that a link leads to a request while no
 * document is loaded.
 */
#include "app/NiltExternalDocumentOpenCoordinator.h"
#include "editor/ImageEditorViewModel.h"
#include "figma/NiltFigmaWebLocationPolicy.h"
#include "platform/UserDefaults.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <sys/stat.h>

namespace nilt {
namespace {

const QString link = QStringLiteral("https://figma.com/design/abcdef/Landing-Page?node-id=1-2&t=share");
const QString canonical = QStringLiteral("https://www.figma.com/design/abcdef/Landing-Page?node-id=1-2");

// The link contains an ampersand, which must become an entity; left raw, it would make the XML
// malformed and the list unreadable.
QByteArray escaped(const QString& text) { return text.toHtmlEscaped().toUtf8(); }

// The value goes in as it is, so callers escape it first. Padding lands between the dictionary and
// the closing tag, where an XML comment is allowed.
QByteArray xmlLocation(const QByteArray& key, const QByteArray& value, const QByteArray& padding = {})
{
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>)"
           + key + "</key><string>" + value + "</string></dict>" + padding + "</plist>\n";
}

// A binary list { key: value } with one-byte offsets and references.
QByteArray binaryLocation(const QByteArray& key, const QByteArray& value)
{
    // Writes the length as two bytes, high byte first, whatever its size, so the three-letter key
    // "URL" gets 00 03 and the 64-character link 00 40 in the same form.
    const auto ascii = [](const QByteArray& text) {
        QByteArray object(1, char(0x5F));
        object += char(0x11);
        object += char(text.size() >> 8);
        object += char(text.size() & 0xFF);
        return object + text;
    };
    QByteArray bytes("bplist00");
    // The order matters: the dictionary is object 0 and refers to its key and value by their
    // places in this array, 1 and 2.
    const QByteArray objects[] = {QByteArray("\xD1\x01\x02", 3), ascii(key), ascii(value)};
    QByteArray offsets;
    for (const QByteArray& object : objects) {
        // The offset is taken before the object is appended, so it marks the object's start. After
        // the 8-byte header the dictionary starts at 8 and the key at 11; "URL" takes 4 + 3 bytes,
        // so the value starts at 18. One byte per offset means that no object, nor the table after
        // them, may start past 255.
        offsets += char(bytes.size());
        bytes += object;
    }
    // Has to be read before the offsets are appended, because it is the position of the table
    // itself. With the 64-character link it is 18 + 4 + 64 = 86.
    const char table = char(bytes.size());
    bytes += offsets;
    // The trailer is 32 bytes: six zeros, the widths of an offset and of a reference, then three
    // 8-byte numbers with the high byte first, namely the object count 3, the top object 0 and the
    // table's position.
    bytes += QByteArray(6, '\0') + char(1) + char(1);
    bytes += QByteArray(7, '\0') + char(3) + QByteArray(8, '\0') + QByteArray(7, '\0') + table;
    return bytes;
}

TEST(FigmaWebLocationPolicy, ReadsTheCanonicalLinkUnderURL)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        std::optional<QString> expected;
    };
    // The refused rows show that the key is matched by case, that both host and scheme count, and
    // that the top level must be a dictionary holding a string.
    const Case cases[] = {
        {"XML", xmlLocation("URL", escaped(link)), canonical},
        {"binary", binaryLocation("URL", link.toUtf8()), canonical},
        {"key in lower case", xmlLocation("url", escaped(link)), std::nullopt},
        {"another link", xmlLocation("URL", "https://example.com/design/abcdef/N"), std::nullopt},
        {"plain http", xmlLocation("URL", "http://www.figma.com/design/abcdef/N"), std::nullopt},
        {"top level array", R"(<plist><array><string>https://www.figma.com/design/abcdef/N</string></array></plist>)",
         std::nullopt},
        {"URL that is no string", "<plist><dict><key>URL</key><integer>1</integer></dict></plist>", std::nullopt},
        {"not a property list", link.toUtf8(), std::nullopt},
        {"empty", QByteArray(), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NiltFigmaWebLocationPolicy::figmaLink(c.bytes), c.expected) << c.name;
}

// The folder is deleted with this object, so the returned URLs are good only while it lives.
struct LocationFiles {
    QTemporaryDir dir;

    // The local QFile closes on return, which flushes the bytes before the caller opens the URL.
    QUrl write(const QString& name, const QByteArray& bytes)
    {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return QUrl::fromLocalFile(file.fileName());
    }
};

// A link file padded with a comment to exactly `size` bytes.
QByteArray locationOfSize(qsizetype size)
{
    // Measured with an empty comment, so the comment marks are already counted and the difference
    // is exactly the number of spaces to insert. The size must not be smaller than this.
    const qsizetype bare = xmlLocation("URL", escaped(link), "<!---->").size();
    return xmlLocation("URL", escaped(link), "<!--" + QByteArray(size - bare, ' ') + "-->");
}

TEST(FigmaWebLocationPolicy, ReadsOnlyRegularWeblocFilesUpToTheLimit)
{
    LocationFiles files;
    const QByteArray location = xmlLocation("URL", escaped(link));
    // The extension is matched without regard to case.
    EXPECT_EQ(NiltFigmaWebLocationPolicy::figmaLinkFromFile(files.write("Design.WEBLOC", location)), canonical);
    EXPECT_EQ(
        NiltFigmaWebLocationPolicy::figmaLinkFromFile(files.write("b.webloc", binaryLocation("URL", link.toUtf8()))),
        canonical);

    // Checks the builder first; a padding one byte off would make the two limit checks below test
    // the wrong sizes. 65536 bytes are still read, 65537 are not.
    ASSERT_EQ(locationOfSize(65536).size(), 65536);
    EXPECT_EQ(NiltFigmaWebLocationPolicy::figmaLinkFromFile(files.write("limit.webloc", locationOfSize(65536))),
              canonical);
    EXPECT_FALSE(NiltFigmaWebLocationPolicy::figmaLinkFromFile(files.write("over.webloc", locationOfSize(65537))));
    EXPECT_FALSE(NiltFigmaWebLocationPolicy::figmaLinkFromFile(files.write("empty.webloc", {})));

    // The content is a valid link here, so the name alone refuses it: a wrong extension, and then
    // a name that is nothing but the extension.
    EXPECT_FALSE(NiltFigmaWebLocationPolicy::figmaLinkFromFile(files.write("link.txt", location)));
    EXPECT_FALSE(NiltFigmaWebLocationPolicy::figmaLinkFromFile(files.write(".webloc", location)));
    EXPECT_FALSE(NiltFigmaWebLocationPolicy::figmaLinkFromFile(QUrl(QStringLiteral("https://example.com/a.webloc"))));
    EXPECT_FALSE(
        NiltFigmaWebLocationPolicy::figmaLinkFromFile(QUrl::fromLocalFile(files.dir.filePath("missing.webloc"))));

    // A folder can carry the extension too, so the name is not enough to accept a path.
    ASSERT_TRUE(QDir(files.dir.path()).mkdir(QStringLiteral("folder.webloc")));
    EXPECT_FALSE(
        NiltFigmaWebLocationPolicy::figmaLinkFromFile(QUrl::fromLocalFile(files.dir.filePath("folder.webloc"))));
    // Opening a FIFO would wait for a writer forever.
    const QString fifo = files.dir.filePath(QStringLiteral("pipe.webloc"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(NiltFigmaWebLocationPolicy::figmaLinkFromFile(QUrl::fromLocalFile(fifo)));
}

using Coordinator = NiltExternalDocumentOpenCoordinator;

// The coordinator with its real services, except that installing is counted.
struct OpenRoad {
    // The member order matters: the settings file lies in this folder and the view model uses the
    // settings, so each must be built before the next and destroyed after it.
    LocationFiles files;
    UserDefaults defaults{
        std::make_unique<QSettings>(files.dir.filePath(QStringLiteral("d.ini")), QSettings::IniFormat)};
    ImageEditorViewModel viewModel{QStringLiteral("before"), PlatformImage(QImage(4, 4, workingFormat)), defaults};
    int installs = 0;
    int questions = 0;
    int activations = 0;
    std::vector<QUrl> noted;
    std::unique_ptr<Coordinator> coordinator;

    OpenRoad()
    {
        // Starts from the real services and replaces just the four installers, so reading and
        // decoding still run as they are. The replacements have to be in place before the services
        // go to the constructor.
        Coordinator::Services services = Coordinator::Services::defaults();
        services.installProject = [this](ImageEditorViewModel&, ImageEditorDecodedProject, const QUrl&) { ++installs; };
        services.installPSDDocument = [this](ImageEditorViewModel&, ImageEditorDocument, bool,
                                             std::optional<ImageEditorPSDCompatibilityReport>,
                                             const QString&) { ++installs; };
        services.installImageDocument = [this](ImageEditorViewModel&, ImageEditorDocument) { ++installs; };
        services.installEditableSVGDocument = [this](ImageEditorViewModel&, ImageEditorDocument) { ++installs; };
        coordinator = std::make_unique<Coordinator>(
            [this](ImageEditorViewModel&, std::function<void()> proceed) {
                // Answers yes at once, so a replacement would never be held up by the question,
                // and the count shows whether it was asked.
                ++questions;
                proceed();
                return NiltDocumentReplacementRequestResult::performed;
            },
            [this](const QUrl& url) { noted.push_back(url); }, [this] { ++activations; }, services);
        coordinator->attach(viewModel);
    }

    ~OpenRoad()
    {
        // The coordinator goes first, while the counters and the view model its callbacks use
        // still exist. Waiting for the pool then keeps background work from outliving the
        // temporary folder.
        coordinator.reset();
        QThreadPool::globalInstance()->waitForDone();
    }
};

TEST(FigmaWebLocationOpen, ASingleLinkFileBecomesAnImportRequestAndLoadsNothing)
{
    OpenRoad road;
    const QUrl location = road.files.write(QStringLiteral("Design.WEBLOC"), xmlLocation("URL", escaped(link)));
    road.coordinator->enqueue({location});

    // Read with no event loop in between: the request is already there when enqueue returns.
    const auto request = road.coordinator->figmaLinkImportRequest.get();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->canonicalURL, canonical);
    EXPECT_FALSE(road.coordinator->isLoading());
    EXPECT_FALSE(road.coordinator->pendingURL());
    EXPECT_EQ(road.activations, 1);
    EXPECT_EQ(road.questions, 0) << "no document is replaced, so nothing is asked";
    // Runs the event loop for a moment, so that an install queued by mistake would get its turn
    // and be counted.
    QTest::qWait(20);
    EXPECT_EQ(road.installs, 0);
    EXPECT_TRUE(road.noted.empty());
    // Clears the request by its id; otherwise the checks below would find this one and not the
    // absence of a new one.
    road.coordinator->consumeFigmaLinkImportRequest(request->id);

    // Beside another file the link file is not read; the other is unsupported too.
    const QUrl notes = road.files.write(QStringLiteral("notes.txt"), "text");
    road.coordinator->enqueue({location, notes});
    EXPECT_FALSE(road.coordinator->figmaLinkImportRequest.get());
    EXPECT_FALSE(road.coordinator->isLoading());

    // A link file with another link does nothing at all.
    road.coordinator->enqueue(
        {road.files.write(QStringLiteral("Other.webloc"), xmlLocation("URL", "https://example.com/design/abcdef/N"))});
    EXPECT_FALSE(road.coordinator->figmaLinkImportRequest.get());
    // Still the single activation from the first file, so neither of the later calls brought the
    // application forward.
    EXPECT_EQ(road.activations, 1);
    QTest::qWait(20);
    EXPECT_EQ(road.installs, 0);
    EXPECT_TRUE(road.noted.empty());
}

} // namespace
} // namespace nilt
