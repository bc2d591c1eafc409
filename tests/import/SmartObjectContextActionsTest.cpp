// The smart object commands of a layer row, and exporting a source as PNG.
#include "import/SmartObjectSupport.h"

#include "import/ImageEditorSmartObjectContextActions.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace nilt {
namespace {

using test::smartLayer;
using test::solidImage;
using test::text;
using Action = ImageEditorSmartObjectContextAction;

TEST(SmartObjectSourcePNGExportPolicy, NamesAndDestinations)
{
    namespace Policy = ImageEditorSmartObjectSourcePNGExportPolicy;
    // The name loses its folders, outer spaces and last suffix before .png is added. A blank name
    // falls back to smart-object.png, and a leading dot does not start a suffix, so .hidden keeps
    // its whole name.
    const std::pair<const char*, const char*> names[] = {
        {"Logo.final.svg", "Logo.final.png"}, {"   ", "smart-object.png"}, {" /tmp/x/Poster.JPG ", "Poster.png"},
        {"Clipboard", "Clipboard.png"},       {".hidden", ".hidden.png"},
    };
    for (const auto& [source, expected] : names)
        EXPECT_EQ(Policy::suggestedFileName(QString::fromUtf8(source)), QString::fromUtf8(expected)) << source;
    EXPECT_TRUE(Policy::acceptsDestination(QUrl::fromLocalFile(QStringLiteral("/tmp/a.PNG"))));
    EXPECT_FALSE(Policy::acceptsDestination(QUrl::fromLocalFile(QStringLiteral("/tmp/a.jpg"))));
    // This file is named png but has no suffix, which is not enough. The remote URL below has the
    // right suffix and fails for not being local.
    EXPECT_FALSE(Policy::acceptsDestination(QUrl::fromLocalFile(QStringLiteral("/tmp/png"))));
    EXPECT_FALSE(Policy::acceptsDestination(QUrl(QStringLiteral("https://example.com/a.png"))));
}

// A and B share one source, and both are selected. A is placed at 12 by 8, twice its 6 by 4 image,
// while B is at natural size, so a reset has work to do on A alone. shared must stay declared
// above the two layers, because members are initialised in declaration order and both layers read
// it.
struct RowDocument : test::SmartObjectDocument {
    QUuid shared = QUuid::createUuid();
    ImageEditorLayer a = smartLayer(QStringLiteral("A.png"), solidImage(6, 4, Qt::red), QRectF(0, 0, 12, 8), shared);
    ImageEditorLayer b = smartLayer(QStringLiteral("B"), solidImage(6, 4, Qt::red), QRectF(20, 0, 6, 4), shared);
    ImageEditorLayer plain = test::filledLayer(QStringLiteral("Plain"), QRectF(0, 0, 5, 5), Qt::blue);

    RowDocument() { set({plain, a, b}, {a.id, b.id}); }
    bool enabled(Action action, const QUuid& id) const { return isSmartObjectContextActionEnabled(vm, action, id); }
};

TEST(SmartObjectContextActions, ARowOutsideTheSelectionActsAlone)
{
    RowDocument d;
    // Inside the two-layer selection: the whole selection.
    EXPECT_FALSE(d.enabled(Action::exportSourcePNG, d.a.id));
    // Copying and exporting need exactly one smart object, and the selection this row belongs to
    // holds two.
    EXPECT_FALSE(d.enabled(Action::newViaCopy, d.a.id));
    EXPECT_TRUE(d.enabled(Action::makeUnique, d.a.id));
    // One layer away from its original size is enough to enable the reset for the pair.
    EXPECT_TRUE(d.enabled(Action::resetTransform, d.a.id));
    EXPECT_TRUE(d.enabled(Action::replaceContents, d.a.id));
    // Two smart objects together can be wrapped in a new one, though one alone can't.
    EXPECT_TRUE(d.enabled(Action::convert, d.a.id));
    // The plain row is outside it: only conversion applies.
    EXPECT_TRUE(d.enabled(Action::convert, d.plain.id));
    for (const Action action : {Action::newViaCopy, Action::replaceContents, Action::exportSourcePNG,
                                Action::makeUnique, Action::resetTransform})
        EXPECT_FALSE(d.enabled(action, d.plain.id)) << toString(action).toStdString();
    // An id that is not in the document disables the command.
    EXPECT_FALSE(d.enabled(Action::convert, QUuid::createUuid()));

    // A disabled action changes nothing, not even the status.
    d.vm.workspace.statusText = QStringLiteral("before");
    // The check comes before the row is selected, so a refused action also leaves the selection on
    // A and B.
    EXPECT_FALSE(performSmartObjectContextAction(d.vm, Action::makeUnique, d.plain.id, {}, {}));
    EXPECT_EQ(d.status(), QStringLiteral("before"));
    EXPECT_EQ(d.document().selectedLayerIDs, (std::set<QUuid>{d.a.id, d.b.id}));

    // Reset on the selection resets A only (B is at its size already).
    ASSERT_TRUE(performSmartObjectContextAction(d.vm, Action::resetTransform, d.b.id, {}, {}));
    // Started from B's row, yet A changes, because the selection acts as a whole. A's centre (6,
    // 4) stays put: 6 - 3 = 3 and 4 - 2 = 2.
    EXPECT_EQ(d.layer(d.a.id).frame, QRectF(3, 2, 6, 4));

    // Convert from the plain row selects it alone first.
    ASSERT_TRUE(performSmartObjectContextAction(d.vm, Action::convert, d.plain.id, {}, {}));
    // Plain was the bottom layer, and the smart object takes its place at the front of the list.
    EXPECT_EQ(d.document().layers.front().name,
              L10n::format(QStringLiteral("imageEditor.layer.smartObjectName"), QStringLiteral("Plain")));
    EXPECT_EQ(d.document().selectedLayerIDs.size(), 1u);
}

TEST(SmartObjectContextActions, FileStepsGoToTheCallersHandlers)
{
    RowDocument d;
    std::set<QUuid> offered;
    // The handler receives source ids, not layer ids, so two layers sharing a source yield a
    // single entry.
    ASSERT_TRUE(performSmartObjectContextAction(d.vm, Action::replaceContents, d.a.id,
                                                [&](const std::set<QUuid>& sources) { offered = sources; }, {}));
    EXPECT_EQ(offered, std::set<QUuid>{d.shared});

    // A row outside the selection becomes it, so the export has one source.
    d.select({d.plain.id});
    PlatformImage source;
    QString name;
    ASSERT_TRUE(performSmartObjectContextAction(d.vm, Action::exportSourcePNG, d.a.id, {},
                                                [&](const PlatformImage& image, const QString& fileName) {
                                                    // The handler is given references, so the image and
                                                    // name are copied out for the checks after the call.
                                                    source = image;
                                                    name = fileName;
                                                }));
    EXPECT_EQ(d.document().selectedLayerIDs, std::set<QUuid>{d.a.id});
    EXPECT_EQ(name, QStringLiteral("A.png"));
    // The image handed over is the source at 6 by 4, not the 12 by 8 at which A is placed.
    EXPECT_EQ(source.bitmap.size(), QSize(6, 4));
}

TEST(SmartObjectSourcePNGExport, WritesOnlyAnAcceptedDestinationAndReports)
{
    RowDocument d;
    QTemporaryDir dir;
    const QUrl target = QUrl::fromLocalFile(dir.filePath(QStringLiteral("Out.PNG")));
    const auto writer = defaultSmartObjectSourcePNGWriter();

    // Two targets: no single source.
    EXPECT_FALSE(canExportSmartObjectSourcePNG(d.vm));
    // The destination is acceptable here, so the failure comes from the selection alone.
    EXPECT_FALSE(exportSmartObjectSourcePNG(d.vm, target, writer));
    EXPECT_EQ(d.status(), text("imageEditor.status.smartObjectSourcePNGExportFailed"));
    EXPECT_FALSE(smartObjectSourcePNGForExport(d.vm).has_value());

    d.select({d.b.id});
    // Copied after the selection changes, so the comparisons at the end cover nothing but the
    // exports.
    const ImageEditorDocument before = d.document();
    EXPECT_FALSE(
        exportSmartObjectSourcePNG(d.vm, QUrl::fromLocalFile(dir.filePath(QStringLiteral("out.jpg"))), writer));
    EXPECT_EQ(d.status(), text("imageEditor.status.smartObjectSourcePNGExportFailed"));

    // Stands in for the file writer, so a write error can be produced without touching the disk;
    // its text must reach the status message.
    const auto failing = [](const QByteArray&, const QUrl&) -> std::expected<void, QString> {
        return std::unexpected(QStringLiteral("disk full"));
    };
    EXPECT_FALSE(exportSmartObjectSourcePNG(d.vm, target, failing));
    EXPECT_EQ(d.status(), L10n::format(QStringLiteral("imageEditor.status.smartObjectSourcePNGExportFailedWithReason"),
                                       QStringLiteral("disk full")));

    // The same target as in the failed attempt works once the writer succeeds, so a failure leaves
    // nothing that blocks a retry.
    ASSERT_TRUE(exportSmartObjectSourcePNG(d.vm, target, writer));
    EXPECT_EQ(d.status(), L10n::format(QStringLiteral("imageEditor.status.smartObjectSourcePNGExported"),
                                       QStringLiteral("Out.PNG")));
    QImage written(target.toLocalFile(), "PNG");
    EXPECT_EQ(written.size(), QSize(6, 4));
    // Exporting reads the document and writes a file, so layers and history must stay as they
    // were.
    EXPECT_EQ(d.document().layers, before.layers);
    EXPECT_EQ(d.document().history.size(), before.history.size());
}

} // namespace
} // namespace nilt
