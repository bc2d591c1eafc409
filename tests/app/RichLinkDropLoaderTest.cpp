// Which drops the rich-link loader takes, in which order it loads, and where
// it reports.
#include "app/NiltCanvasRichLinkDropLoader.h"
#include "support/EventLoopSupport.h"

#include <QCoreApplication>
#include <QMimeData>
#include <QThread>
#include <QTest>
#include <gtest/gtest.h>

#include <thread>

namespace nilt {
namespace {

// An item whose loads report from another thread, as the platform's do.
class FakeProvider final : public NiltItemProvider {
public:
    std::map<QString, std::optional<QByteArray>> items; // none: has the type but fails to load
    std::vector<QString> loaded;

    // Looks only at the key, so a type whose load will fail is still offered.
    bool hasItemConformingToTypeIdentifier(const QString& type) const override { return items.contains(type); }
    void loadDataRepresentation(const QString& type, std::function<void(std::optional<QByteArray>)> completion) override
    {
        loaded.push_back(type);
        // The thread owns its copy of the data and the completion, so it never touches the
        // provider, which may be gone by then. `at` throws for a type that is not in the map, so a
        // caller has to ask for conformance first.
        std::thread([data = items.at(type), completion = std::move(completion)] { completion(data); }).detach();
    }
};

// Shared between the test and the recorder, so a report that comes late still writes to live
// memory. The fields are plain values: polling them from the main thread relies on the report
// arriving on that same thread.
struct Delivery {
    bool called = false;
    int calls = 0;
    bool onMainThread = false;
    std::optional<QByteArray> html;
    std::optional<QByteArray> rtf;
};

NiltCanvasRichLinkDropLoader::Completion recorder(std::shared_ptr<Delivery> delivery)
{
    return [delivery](std::optional<QByteArray> html, std::optional<QByteArray> rtf) {
        delivery->called = true;
        ++delivery->calls;
        delivery->onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        delivery->html = std::move(html);
        delivery->rtf = std::move(rtf);
    };
}

const QString html = NiltCanvasRichLinkDropLoader::htmlType;
const QString rtf = NiltCanvasRichLinkDropLoader::rtfType;

TEST(NiltCanvasRichLinkDropLoader, RefusesAnythingButOneItemWithRichText)
{
    auto a = std::make_shared<FakeProvider>();
    a->items[html] = QByteArray("<a href=x>x</a>");
    // A copy of `a`, which would be acceptable alone, so the refusal below can only come from
    // there being two items.
    auto b = std::make_shared<FakeProvider>(*a);
    auto plain = std::make_shared<FakeProvider>();
    plain->items["text/plain"] = QByteArray("x");
    auto delivery = std::make_shared<Delivery>();
    EXPECT_FALSE(NiltCanvasRichLinkDropLoader::load({a, b}, recorder(delivery)));
    EXPECT_FALSE(NiltCanvasRichLinkDropLoader::load({plain}, recorder(delivery)));
    EXPECT_FALSE(NiltCanvasRichLinkDropLoader::load({}, recorder(delivery)));
    // Gives a wrongly queued report the chance to run before the test checks that none came.
    QCoreApplication::processEvents();
    EXPECT_TRUE(a->loaded.empty());
    EXPECT_TRUE(b->loaded.empty());
    EXPECT_FALSE(delivery->called);
}

TEST(NiltCanvasRichLinkDropLoader, LoadsHtmlThenRtfAndReportsOnceOnTheMainThread)
{
    struct Case {
        const char* name;
        std::map<QString, std::optional<QByteArray>> items;
        std::vector<QString> expectedLoads;
        std::optional<QByteArray> expectedHtml;
        std::optional<QByteArray> expectedRtf;
    };
    // A failed HTML load does not stop the RTF load: "both fail" still expects two loads and one
    // report with neither value. In "both", RTF is written first but HTML must be loaded first.
    const Case cases[] = {
        {"html only", {{html, "<b>h</b>"}}, {html}, "<b>h</b>", std::nullopt},
        {"rtf only", {{rtf, "{\\rtf1 r}"}}, {rtf}, std::nullopt, "{\\rtf1 r}"},
        {"both", {{rtf, "{\\rtf1 r}"}, {html, "<b>h</b>"}}, {html, rtf}, "<b>h</b>", "{\\rtf1 r}"},
        {"both fail", {{rtf, std::nullopt}, {html, std::nullopt}}, {html, rtf}, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        auto provider = std::make_shared<FakeProvider>();
        provider->items = c.items;
        auto delivery = std::make_shared<Delivery>();
        // True means that the drop was taken, not that its data could be read; the case where both
        // loads fail returns true as well.
        ASSERT_TRUE(NiltCanvasRichLinkDropLoader::load({provider}, recorder(delivery))) << c.name;
        // Never inside load(), even when the item answers at once.
        EXPECT_FALSE(delivery->called) << c.name;
        // Runs the event loop while polling, which lets a report queued for the main thread
        // arrive.
        EXPECT_TRUE(QTest::qWaitFor([&] { return delivery->called; }, test::eventTimeoutMs)) << c.name;
        // Keeps the loop running a little longer, so that a second report would show up in
        // `calls`.
        QTest::qWait(20);
        EXPECT_EQ(delivery->calls, 1) << c.name;
        EXPECT_TRUE(delivery->onMainThread) << c.name;
        EXPECT_EQ(provider->loaded, c.expectedLoads) << c.name;
        EXPECT_EQ(delivery->html, c.expectedHtml) << c.name;
        EXPECT_EQ(delivery->rtf, c.expectedRtf) << c.name;
    }
}

TEST(NiltCanvasRichLinkDropLoader, ReadsQtDropDataUnderItsRtfNames)
{
    QMimeData data;
    // Stored under a MIME name but asked for through `rtfType`, the name the loader uses, so the
    // provider has to match the two.
    data.setData("application/rtf", "{\\rtf1 r}");
    auto provider = std::make_shared<MimeDataItemProvider>(data);
    EXPECT_TRUE(provider->hasItemConformingToTypeIdentifier(rtf));
    EXPECT_FALSE(provider->hasItemConformingToTypeIdentifier(html));
    auto delivery = std::make_shared<Delivery>();
    ASSERT_TRUE(NiltCanvasRichLinkDropLoader::load({provider}, recorder(delivery)));
    // The bytes are already at hand here, yet the report must still wait until load() has
    // returned.
    EXPECT_FALSE(delivery->called);
    EXPECT_TRUE(QTest::qWaitFor([&] { return delivery->called; }, test::eventTimeoutMs));
    EXPECT_EQ(delivery->html, std::nullopt);
    EXPECT_EQ(delivery->rtf, QByteArray("{\\rtf1 r}"));
}

} // namespace
} // namespace nilt
