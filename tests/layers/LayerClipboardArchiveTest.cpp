// The layer archive on the clipboard: copying layers (with or without
// visible pixels) and pasting them back as editable layers, and the reader
// refusing damaged or crafted data whole.
#include "support/SourcePaths.h"
#include "support/ViewModelTestSupport.h"

#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorViewModel.h"
#include "layers/NiltLayerClipboardArchive.h"
#include "platform/ClipboardImageWriter.h"
#include "platform/L10n.h"
#include "selection/ImageEditorSelectionClipboard.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace nilt {
namespace {

namespace Archive = NiltLayerClipboardArchive;

// Builds layers in memory, sends them through the clipboard or straight through the archive's
// write and read, and checks what comes back. The fixture holds a view model whose document the
// tests fill and select from; a copy or paste then runs through that model, and the tests compare
// layers, selection, undo depth and status text. Restored layers carry new ids, so they are found
// by name, by position or through the selection. The clipboard belongs to the whole application,
// so a test puts its own data there before it pastes. The hierarchy test at the end needs no view
// model and hands a layer list directly to the archive's functions.
QString archiveStatus(const char* key) { return L10n::string(QString::fromLatin1(key)); }

// The bitmap takes the frame's size rounded to whole pixels, so a frame of QRectF(2, 2, 4, 4) gets
// a 4 by 4 bitmap, one pixel to a unit.
ImageEditorLayer pixelLayer(const QString& name, QRectF frame, QColor color)
{
    ImageEditorLayer layer = ImageEditorLayer::make(name, frame.size());
    QImage bitmap(frame.size().toSize(), workingFormat);
    // A QImage made from a size starts with undefined pixels, so the fill is what makes the
    // colour, and the layer's visibility, certain.
    bitmap.fill(color);
    layer.image = PlatformImage(bitmap);
    layer.frame = frame;
    return layer;
}

// Made as an ordinary layer whose kind is then replaced. The 4 by 4 size is a filler that no test
// here checks.
ImageEditorLayer groupLayer(const QString& name)
{
    ImageEditorLayer layer = ImageEditorLayer::make(name, QSizeF(4, 4));
    layer.kind = ImageEditorLayerKind::Group{};
    return layer;
}

class LayerClipboard : public ::testing::Test {
protected:
    QTemporaryDir runtime;
    test::ViewModelFixture fixture{QStringLiteral("Doc.png"), 40, 30};
    ImageEditorViewModel& vm = fixture.model();

    // The members are built before this body runs, so the view model already exists when the
    // variable is set; the temporary directory is in force for the test body.
    LayerClipboard() { qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path())); }
    // A destructor's body runs before its members are destroyed, so the variable is gone before
    // the directory it names is removed.
    ~LayerClipboard() override { qunsetenv("XDG_RUNTIME_DIR"); }
    static QClipboard* clipboard() { return QGuiApplication::clipboard(); }
    const ImageEditorDocument& document() const { return vm.document.get(); }
    // Gives the first layer of that name whose id is not the excepted one, which is how a pasted
    // copy is told from its source. The pointer reaches into the document's own list, so use it
    // before the next edit; null means no such layer.
    const ImageEditorLayer* named(const QString& name, const QUuid& except = {}) const
    {
        const auto& layers = document().layers;
        const auto found =
            std::ranges::find_if(layers, [&](const ImageEditorLayer& l) { return l.name == name && l.id != except; });
        return found == layers.end() ? nullptr : &*found;
    }
    // The selection is two fields, the set and the primary layer, written here in one edit.
    // Nothing checks that the primary is in the set, so callers pass one that is.
    void selectOnly(std::set<QUuid> ids, QUuid primary)
    {
        fixture.editDocument([&](ImageEditorDocument& d) {
            d.selectedLayerIDs = std::move(ids);
            d.selectedLayerID = primary;
        });
    }
};

TEST_F(LayerClipboard, LayersWithoutVisiblePixelsCopyAsTheArchiveAloneAndPasteBack)
{
    ImageEditorLayer empty = ImageEditorLayer::make(QStringLiteral("Empty"), QSizeF(12, 8));
    empty.frame = QRectF(5, 6, 12, 8);
    empty.opacity = 0.5;
    const QUuid id = fixture.addSelectedLayer(empty);
    selectOnly({id}, id);

    ASSERT_TRUE(copySelectedLayersToClipboard(vm, clipboard()));
    const QMimeData* data = clipboard()->mimeData();
    EXPECT_TRUE(data->hasFormat(QString::fromLatin1(Archive::pasteboardType)));
    // With no image and no frame on offer beside it, the paste below can draw on nothing but the
    // archive.
    EXPECT_FALSE(data->hasFormat(QStringLiteral("image/png")));
    EXPECT_FALSE(data->hasFormat(QString::fromLatin1(ClipboardImageWriter::layerFrameType)));
    EXPECT_EQ(vm.workspace.statusText.get(), archiveStatus("imageEditor.status.selectedLayersCopiedToClipboard"));

    // Both counts are taken after the copy, so the rise checked below is the paste's own: one
    // layer and one undo step.
    const std::size_t count = document().layers.size();
    const std::size_t undo = vm.undoStack.size();
    ASSERT_TRUE(pasteClipboardAsLayer(vm, clipboard()->mimeData()));
    ASSERT_EQ(document().layers.size(), count + 1);
    const ImageEditorLayer* pasted = named(QStringLiteral("Empty"), id);
    ASSERT_TRUE(pasted);
    // An ordinary paste shifts the layer by 10 each way: (5, 6) becomes (15, 16), the size
    // unchanged.
    EXPECT_EQ(pasted->frame, QRectF(15, 16, 12, 8));
    EXPECT_DOUBLE_EQ(pasted->opacity, 0.5);
    EXPECT_EQ(document().selectedLayerIDs, std::set<QUuid>{pasted->id});
    EXPECT_EQ(vm.undoStack.size(), undo + 1);
    EXPECT_EQ(vm.workspace.statusText.get(), archiveStatus("imageEditor.status.clipboardObjectsPasted"));

    ASSERT_TRUE(pasteClipboardInPlace(vm, clipboard()->mimeData()));
    EXPECT_EQ(document().selectedLayerID.has_value(), true);
    const auto& layers = document().layers;
    // By now the source, the first paste and this one are all named Empty, so the new layer is
    // looked up by the selected id instead of by name.
    const auto inPlace = std::ranges::find(layers, *document().selectedLayerID, &ImageEditorLayer::id);
    ASSERT_NE(inPlace, layers.end());
    EXPECT_EQ(inPlace->frame, QRectF(5, 6, 12, 8));
    EXPECT_EQ(vm.workspace.statusText.get(), archiveStatus("imageEditor.status.clipboardObjectsPastedInPlace"));
}

TEST_F(LayerClipboard, AGroupCopiesWithItsMembersLinksAndClippingRewired)
{
    ImageEditorLayer group = groupLayer(QStringLiteral("Group"));
    ImageEditorLayer base = pixelLayer(QStringLiteral("Base"), QRectF(0, 0, 10, 10), Qt::red);
    ImageEditorLayer clipped = pixelLayer(QStringLiteral("Clipped"), QRectF(2, 2, 4, 4), Qt::blue);
    ImageEditorLayer outside = pixelLayer(QStringLiteral("Outside"), QRectF(20, 20, 5, 5), Qt::green);
    base.groupID = group.id;
    clipped.groupID = group.id;
    clipped.isClippingMask = true;
    base.linkedLayerIDs = {outside.id, clipped.id};
    clipped.linkedLayerIDs = {base.id};
    outside.linkedLayerIDs = {base.id};
    fixture.editDocument([&](ImageEditorDocument& d) {
        // The members go in below their group, and Clipped directly above Base, the layer it clips
        // to. The restored list is checked in this same order.
        d.layers.insert(d.layers.end(), {base, clipped, group, outside});
    });
    // The group and one of its own members are both selected, with the member as primary, so the
    // archive has to settle on one root for the two.
    selectOnly({group.id, clipped.id}, clipped.id);

    const std::optional<QByteArray> data =
        Archive::write(document().layers, document().selectedLayerIDs, document().selectedLayerID);
    ASSERT_TRUE(data);
    // The last two arguments shift the restored frames: Base, at (0, 0), comes back at (3, 4).
    const std::optional<NiltRestoredLayerClipboardArchive> restored = Archive::read(*data, 3, 4);
    ASSERT_TRUE(restored);
    ASSERT_EQ(restored->layers.size(), 3u); // the group's subtree; Outside stays behind
    const ImageEditorLayer& newBase = restored->layers[0];
    const ImageEditorLayer& newClipped = restored->layers[1];
    const ImageEditorLayer& newGroup = restored->layers[2];
    EXPECT_EQ(newGroup.name, QStringLiteral("Group"));
    // Ids are made anew, so the parent and link ids checked below must have been rewritten to
    // match; an old id would point at the source layers.
    EXPECT_NE(newGroup.id, group.id);
    EXPECT_EQ(newBase.groupID, newGroup.id);
    EXPECT_EQ(newClipped.groupID, newGroup.id);
    EXPECT_TRUE(newClipped.isClippingMask);
    EXPECT_EQ(newBase.frame, QRectF(3, 4, 10, 10));
    EXPECT_EQ(newBase.linkedLayerIDs, std::set<QUuid>{newClipped.id}); // the link to Outside is dropped
    EXPECT_EQ(newClipped.linkedLayerIDs, std::set<QUuid>{newBase.id});
    EXPECT_EQ(restored->selectedRootIDs, std::set<QUuid>{newGroup.id}); // Clipped is inside a selected group
    // The primary handed to write was Clipped. Since it travels inside the selected group, the
    // group takes its place.
    EXPECT_EQ(restored->primaryRootID, newGroup.id);

    // Copied without its base, a clipping mask stops clipping.
    selectOnly({clipped.id}, clipped.id);
    const std::optional<NiltRestoredLayerClipboardArchive> alone =
        Archive::read(*Archive::write(document().layers, document().selectedLayerIDs, clipped.id), 0, 0);
    ASSERT_TRUE(alone);
    ASSERT_EQ(alone->layers.size(), 1u);
    EXPECT_FALSE(alone->layers[0].isClippingMask);
    // The group was not copied either, so the layer comes back without a parent instead of naming
    // one that is absent.
    EXPECT_FALSE(alone->layers[0].groupID);
}

TEST_F(LayerClipboard, PastedLayersGoWhereANewLayerGoesAsOneBlockAndUndoTogether)
{
    const QUuid a = fixture.addSelectedLayer(pixelLayer(QStringLiteral("A"), QRectF(0, 0, 4, 4), Qt::red));
    const QUuid b = fixture.addSelectedLayer(pixelLayer(QStringLiteral("B"), QRectF(4, 4, 4, 4), Qt::blue));
    selectOnly({a, b}, b);
    ASSERT_TRUE(copySelectedLayersToClipboard(vm, clipboard()));
    EXPECT_TRUE(clipboard()->mimeData()->hasFormat(QStringLiteral("image/png"))); // visible pixels travel too
    // Narrowing the selection to A makes the place of the paste tell: the copies must land right
    // above A, below the original B.
    selectOnly({a}, a);
    const ImageEditorDocument before = document();
    ASSERT_TRUE(pasteClipboardAsLayer(vm, clipboard()->mimeData()));
    const auto& layers = document().layers;
    const auto at = std::ranges::find(layers, a, &ImageEditorLayer::id) - layers.begin();
    // Checked before the indexing below. Had A not been found, the index would equal the list's
    // size and this would end the test too.
    ASSERT_LT(at + 2, qsizetype(layers.size()));
    EXPECT_EQ(layers[std::size_t(at + 1)].name, QStringLiteral("A"));
    EXPECT_EQ(layers[std::size_t(at + 2)].name, QStringLiteral("B"));
    // The frame tells the copy from the original B: 4 + 10 gives 14, while the original still lies
    // at (4, 4).
    EXPECT_EQ(layers[std::size_t(at + 2)].frame, QRectF(14, 14, 4, 4));
    EXPECT_EQ(document().selectedLayerIDs.size(), 2u);
    EXPECT_EQ(document().selectedLayerID, layers[std::size_t(at + 2)].id);
    vm.undo();
    // A single undo takes both pasted layers away, so the block was recorded as one step.
    EXPECT_EQ(document().layers.size(), before.layers.size());
}

// Edits of a valid archive, each of which must make the whole archive unreadable.
TEST_F(LayerClipboard, TheReaderRefusesDamagedArchivesWhole)
{
    const QUuid id = fixture.addSelectedLayer(pixelLayer(QStringLiteral("L"), QRectF(0, 0, 4, 4), Qt::red));
    // The archive holds one record, which is also its sole root and its primary, so an edit below
    // can break one of these relations at a time.
    const QByteArray valid = *Archive::write(document().layers, {id}, id);
    const QJsonObject object = QJsonDocument::fromJson(valid).object();
    const QJsonObject record = object.value(QStringLiteral("layers")).toArray().first().toObject();
    // A well-formed UUID that no record carries: the cases using it are refused for pointing at
    // nothing, not for a malformed id.
    const QString other = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();

    // Every change works on a fresh copy of the sound object, so damage from one case does not
    // carry into the next.
    const auto edited = [&](auto change) {
        QJsonObject copy = object;
        change(copy);
        return QJsonDocument(copy).toJson(QJsonDocument::Compact);
    };
    const struct {
        const char* name;
        QByteArray data;
    } cases[] = {
        {"not JSON", "{\"version\":1,"},
        {"an array", "[]"},
        {"version 2", edited([](QJsonObject& o) { o.insert(QStringLiteral("version"), 2); })},
        {"version 1.5", edited([](QJsonObject& o) { o.insert(QStringLiteral("version"), 1.5); })},
        {"no layers", edited([](QJsonObject& o) { o.insert(QStringLiteral("layers"), QJsonArray()); })},
        {"layers not an array", edited([](QJsonObject& o) { o.insert(QStringLiteral("layers"), 3); })},
        {"no roots", edited([](QJsonObject& o) { o.insert(QStringLiteral("rootIDs"), QJsonArray()); })},
        {"root not a record", edited([&](QJsonObject& o) { o.insert(QStringLiteral("rootIDs"), QJsonArray{other}); })},
        {"root twice", edited([&](QJsonObject& o) {
             const QJsonValue root = o.value(QStringLiteral("rootIDs")).toArray().first();
             o.insert(QStringLiteral("rootIDs"), QJsonArray{root, root});
         })},
        {"primary not a record", edited([&](QJsonObject& o) { o.insert(QStringLiteral("primaryRootID"), other); })},
        {"primary not a UUID", edited([](QJsonObject& o) { o.insert(QStringLiteral("primaryRootID"), 7); })},
        {"record twice", edited([&](QJsonObject& o) {
             o.insert(QStringLiteral("layers"), QJsonArray{record, record});
         })},
        {"record malformed",
         edited([](QJsonObject& o) { o.insert(QStringLiteral("layers"), QJsonArray{QJsonObject()}); })},
        {"zero-width frame", edited([&](QJsonObject& o) {
             QJsonObject flat = record;
             // The frame is stored as a pair of origin and size, here (0, 0) and 0 by 4: the width
             // alone is spoiled.
             flat.insert(QStringLiteral("frame"), QJsonArray{QJsonArray{0, 0}, QJsonArray{0, 4}});
             o.insert(QStringLiteral("layers"), QJsonArray{flat});
         })},
        {"too many layers", edited([&](QJsonObject& o) {
             QJsonArray many;
             // Counting up to and including the limit gives maxLayers + 1 records, the smallest
             // number over it.
             for (std::size_t i = 0; i <= Archive::maxLayers; ++i)
                 many.append(record);
             o.insert(QStringLiteral("layers"), many);
         })},
        {"empty", QByteArray()},
    };
    // The unedited archive has to read first; otherwise the refusals below would say nothing about
    // the edits.
    ASSERT_TRUE(Archive::read(valid, 0, 0));
    // Groups inside each other below the roots, made from a sound archive.
    const auto corpus = [](const char* name) {
        QFile file(test::sourcePath(QStringLiteral("fuzz/corpus/clipboard_layer/") + QLatin1String(name)));
        // A file that cannot be opened gives empty bytes, which the reader refuses, so a missing
        // archive.json fails the assertion below instead of going unnoticed.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    ASSERT_TRUE(Archive::read(corpus("archive.json"), 0, 0));
    EXPECT_FALSE(Archive::read(corpus("groups-inside-each-other.json"), 0, 0));
    // Without a primary root the topmost root stands in.
    const auto unnamed = Archive::read(corpus("no-primary-root.json"), 0, 0);
    ASSERT_TRUE(unnamed);
    ASSERT_EQ(unnamed->selectedRootIDs.size(), 2u);
    // Layers are listed from the bottom up, so the topmost of the two roots is the last one
    // restored.
    EXPECT_EQ(unnamed->primaryRootID, unnamed->layers.back().id);
    for (const auto& c : cases)
        EXPECT_FALSE(Archive::read(c.data, 0, 0)) << c.name;
    // The same bytes were accepted with a zero offset, so it is the offset that is refused here:
    // added to a frame, a NaN or an infinity would leave the layer with no usable place.
    EXPECT_FALSE(Archive::read(valid, std::numeric_limits<double>::quiet_NaN(), 0));
    EXPECT_FALSE(Archive::read(valid, 0, std::numeric_limits<double>::infinity()));

    // A damaged archive beside an image is no archive: the image pastes.
    auto* mime = new QMimeData;
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    mime->setImageData(image);
    mime->setData(QString::fromLatin1(Archive::pasteboardType), cases[0].data);
    // The clipboard takes ownership of the mime data, so it is not deleted here and is read back
    // through the clipboard from now on.
    clipboard()->setMimeData(mime);
    // canRead answers yes for bytes that read refuses, so a yes does not promise layers, and the
    // paste still has to fall back on the image.
    EXPECT_TRUE(Archive::canRead(clipboard()->mimeData()));
    const std::size_t count = document().layers.size();
    ASSERT_TRUE(pasteClipboardAsLayer(vm, clipboard()->mimeData()));
    EXPECT_EQ(document().layers.size(), count + 1);
    // The 3 by 2 size shows that the new layer came from the image.
    EXPECT_EQ(document().layers.back().frame.size(), QSizeF(3, 2));
    // Paste in place needs the rectangle the image came from.
    EXPECT_FALSE(pasteClipboardInPlace(vm, clipboard()->mimeData()));
    EXPECT_EQ(vm.workspace.statusText.get(), archiveStatus("imageEditor.status.clipboardLayerPositionMissing"));
}

// Each group names the other as its parent, so a walk up or down the tree that did not notice a
// layer it had already visited would never end.
TEST(LayerClipboardArchiveHierarchy, SubtreesAndRootsSurviveACycleInTheParents)
{
    ImageEditorLayer a = groupLayer(QStringLiteral("A"));
    ImageEditorLayer b = groupLayer(QStringLiteral("B"));
    a.groupID = b.id;
    b.groupID = a.id;
    const Archive::Layers layers{a, b};
    // Going down from A reaches B, whose child is A again; the walk stops there with both ids,
    // each held once.
    EXPECT_EQ(Archive::subtreeLayerIDs({a.id}, layers), (std::set<QUuid>{a.id, b.id}));
    // The root asked for is not in the list, so the climb from A to B and back to A must give up
    // with no answer. Below, B is a root and is found one step up.
    EXPECT_FALSE(Archive::rootContaining(a.id, {QUuid::createUuid()}, layers));
    EXPECT_EQ(Archive::rootContaining(a.id, {b.id}, layers), b.id);
}

} // namespace
} // namespace nilt
