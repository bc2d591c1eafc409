// Placing files and pasted images as embedded smart objects, replacing the
// contents of their sources, and where pasted images land.
#include "import/SmartObjectSupport.h"

#include "editor/import/ImageEditorLayerFileImportPolicy.h"
#include "import/ImageEditorClipboardSmartObject.h"
#include "import/ImageEditorSmartObjectConversion.h"
#include "import/ImageEditorSmartObjectPlacement.h"
#include "platform/ClipboardImageWriter.h"
#include "selection/ImageEditorSelectionClipboard.h"

#include <QDir>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace nilt {
namespace {

using test::smartLayer;
using test::solidImage;
using test::text;
using Result = ImageEditorSmartObjectReplacementResult;

// The name and the encoded format are independent: a.gif is still written as PNG unless format
// says otherwise, which lets a test tell a refusal by name from a refusal by content. A failed
// save is recorded with EXPECT_TRUE, since gtest's ASSERT macros can't be used in a function that
// returns a value. The file lasts only as long as dir.
QUrl writeImage(const QTemporaryDir& dir, const QString& name, int width, int height, QColor color,
                const char* format = "PNG")
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    const QString path = dir.filePath(name);
    EXPECT_TRUE(image.save(path, format)) << name.toStdString();
    return QUrl::fromLocalFile(path);
}

TEST(SmartObjectPlacement, FramesAndNames)
{
    namespace Place = ImageEditorEmbeddedSmartObjectPlacementPolicy;
    // The tighter side sets the scale: 1000/4000 = 0.25 against 800/2000 = 0.4, so 0.25 gives 1000
    // x 500, centred at y = (800 - 500) / 2 = 150.
    EXPECT_EQ(Place::fittedFrame(QSizeF(4000, 2000), QSizeF(1000, 800)), QRectF(0, 150, 1000, 500));
    // An image that already fits is never enlarged, only centred: (1000 - 200) / 2 = 400 and (800
    // - 100) / 2 = 350.
    EXPECT_EQ(Place::fittedFrame(QSizeF(200, 100), QSizeF(1000, 800)), QRectF(400, 350, 200, 100));
    // An empty size counts as 1 x 1, so the frame is never empty: (10 - 1) / 2 = 4.5 on both axes.
    EXPECT_EQ(Place::fittedFrame(QSizeF(0, 0), QSizeF(10, 10)), QRectF(4.5, 4.5, 1, 1));
    // Centring alone does not scale, so an image larger than the canvas gets a negative origin:
    // (1000 - 2000) / 2 = -500 and (800 - 1000) / 2 = -100.
    EXPECT_EQ(canvasCenteredFrame(QSizeF(2000, 1000), QSizeF(1000, 800)), QRectF(-500, -100, 2000, 1000));

    namespace Import = ImageEditorLayerFileImportPolicy;
    // Outer spaces go first and then only the last suffix, so the inner dot of holiday.final
    // stays.
    EXPECT_EQ(Import::displayName(QStringLiteral("  holiday.final.png ")), QStringLiteral("holiday.final"));
    EXPECT_EQ(Import::displayName(QStringLiteral("Logo.png")), QStringLiteral("Logo"));
    // A name with nothing left after trimming falls back to the localized default rather than an
    // empty layer name.
    EXPECT_EQ(Import::displayName(QStringLiteral("   ")), text("imageEditor.layer.importedFallbackName"));

    // This only builds a URL and creates no file, so the answers expected below have to come from
    // the URL alone.
    const auto file = [](const char* name) {
        return QUrl::fromLocalFile(QStringLiteral("/tmp/") + QLatin1String(name));
    };
    // The suffix is matched without regard to case.
    EXPECT_TRUE(ImageEditorEmbeddedSmartObjectFilePolicy::canPlace(file("Logo.PNG")));
    EXPECT_TRUE(ImageEditorEmbeddedSmartObjectFilePolicy::canPlace(file("a.webp")));
    for (const char* refused : {"Logo.svg", "Logo.gif", "Logo.webloc", "Logo"})
        EXPECT_FALSE(ImageEditorEmbeddedSmartObjectFilePolicy::canPlace(file(refused))) << refused;
    // A remote URL is refused even though its suffix would be accepted for a local file.
    EXPECT_FALSE(ImageEditorEmbeddedSmartObjectFilePolicy::canPlace(QUrl(QStringLiteral("https://example.com/a.png"))));
}

TEST(SmartObjectPlacement, PlacingAFileAddsAFittedSmartObjectOnTop)
{
    QTemporaryDir dir;
    test::SmartObjectDocument d;
    const ImageEditorLayer under = test::filledLayer(QStringLiteral("Under"), QRectF(0, 0, 100, 80), Qt::white);
    d.set({under}, {under.id});
    // A selection is set so that the test can see placing clear it. The undo count is taken after
    // this setup, so it measures the placement alone.
    d.vm.document.modify(
        [](ImageEditorDocument& doc) { doc.selection = ImageEditorSelection::fromRect(QRectF(0, 0, 5, 5)); });
    const std::size_t undo = d.undoSteps();

    // The canvas is 100 x 80, so 400 x 200 scales by min(100/400, 80/200) = 0.25 to 100 x 50, with
    // y = (80 - 50) / 2 = 15.
    ASSERT_TRUE(placeEmbeddedSmartObject(d.vm, writeImage(dir, QStringLiteral("Logo.png"), 400, 200, Qt::red)));
    const ImageEditorDocument& doc = d.document();
    ASSERT_EQ(doc.layers.size(), 2u);
    const ImageEditorLayer& placed = doc.layers.back();
    EXPECT_EQ(placed.frame, QRectF(0, 15, 100, 50));
    EXPECT_EQ(placed.name, L10n::format(QStringLiteral("imageEditor.layer.smartObjectName"), QStringLiteral("Logo")));
    ASSERT_TRUE(placed.smartObjectContent());
    EXPECT_EQ(placed.smartObjectContent()->sourceName, QStringLiteral("Logo"));
    // The source keeps its full pixel size; only the layer's frame is fitted to the canvas.
    EXPECT_EQ(placed.smartObjectContent()->originalSize, QSizeF(400, 200));
    EXPECT_FALSE(placed.groupID.has_value());
    // The placed layer replaces the earlier selection of Under instead of joining it.
    EXPECT_EQ(doc.selectedLayerIDs, std::set<QUuid>{placed.id});
    EXPECT_FALSE(doc.selection.has_value());
    // Adding the layer, selecting it and clearing the selection together make one undo step.
    EXPECT_EQ(d.undoSteps(), undo + 1);
    EXPECT_EQ(d.status(),
              L10n::format(QStringLiteral("imageEditor.status.placeEmbeddedSmartObject"), QStringLiteral("Logo")));

    // Refused before anything is read: an SVG, a GIF, a folder named like an
    // image, a file that does not decode.
    QFile svg(dir.filePath(QStringLiteral("shape.svg")));
    ASSERT_TRUE(svg.open(QIODevice::WriteOnly));
    // The SVG is well formed, so broken content can't be what gets it refused.
    svg.write("<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'><rect width='4' height='4'/></svg>");
    svg.close();
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Photos.png")));
    QFile junk(dir.filePath(QStringLiteral("junk.png")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not an image");
    junk.close();
    // a.gif holds PNG bytes, so its suffix is what rules it out. The folder and the junk file both
    // carry an accepted suffix, so the name check alone would let them through.
    const QUrl refused[] = {
        QUrl::fromLocalFile(svg.fileName()), writeImage(dir, QStringLiteral("a.gif"), 4, 4, Qt::red, "PNG"),
        QUrl::fromLocalFile(dir.filePath(QStringLiteral("Photos.png"))), QUrl::fromLocalFile(junk.fileName())};
    for (const QUrl& url : refused) {
        // The status is cleared on each pass; otherwise the message left by the previous URL would
        // satisfy the check for this one.
        d.vm.workspace.statusText = QString();
        EXPECT_FALSE(placeEmbeddedSmartObject(d.vm, url)) << url.toString().toStdString();
        EXPECT_EQ(d.status(), text("imageEditor.status.placeEmbeddedSmartObjectFailed"));
    }
    EXPECT_EQ(d.document().layers.size(), 2u);
    EXPECT_EQ(d.undoSteps(), undo + 1);
}

TEST(SmartObjectPlacement, ReplacingContentsChangesEveryInstanceOnce)
{
    QTemporaryDir dir;
    test::SmartObjectDocument d;
    // A shared source ID is what makes A, B and C instances of one object. Other has the same
    // pixels but gets its own ID, so it must stay untouched.
    const QUuid shared = QUuid::createUuid();
    const PlatformImage old = solidImage(10, 10, Qt::blue);
    ImageEditorLayer a = smartLayer(QStringLiteral("A"), old, QRectF(0, 0, 10, 10), shared);
    a.setMask(solidImage(10, 10, Qt::white));
    const ImageEditorLayer b = smartLayer(QStringLiteral("B"), old, QRectF(20, 0, 30, 30), shared);
    const ImageEditorLayer c = smartLayer(QStringLiteral("C"), old, QRectF(40, 0, 10, 10), shared);
    const ImageEditorLayer other = smartLayer(QStringLiteral("Other"), old, QRectF(60, 0, 10, 10));
    // Only B is selected, yet A and C are expected to change as well, because the replacement
    // follows the source and not the selection.
    d.set({a, b, c, other}, {b.id});
    // Mask editing is switched on here so that the check further down can show the replacement
    // ending it.
    d.vm.readouts.isEditingLayerMask = true;
    const std::size_t undo = d.undoSteps();
    const std::size_t history = d.historyEntries();

    // 8 x 6 has other proportions than the old 10 x 10 source, so a frame refitted to the new
    // image would show up in the checks.
    const QUrl file = writeImage(dir, QStringLiteral("New.png"), 8, 6, Qt::green);
    EXPECT_EQ(replaceSelectedSmartObjectContentsFromFile(d.vm, file), Result::changed);
    for (const QUuid& id : {a.id, b.id, c.id}) {
        const ImageEditorLayer& layer = d.layer(id);
        EXPECT_EQ(layer.smartObjectContent()->sourceID, shared);
        EXPECT_EQ(layer.smartObjectContent()->sourceName, QStringLiteral("New"));
        EXPECT_EQ(layer.smartObjectContent()->originalSize, QSizeF(8, 6));
        EXPECT_EQ(layer.image.pixelSize(), QSize(8, 6));
    }
    // Only the source changed: frames, masks and the other source stay.
    EXPECT_EQ(d.layer(b.id).frame, b.frame);
    EXPECT_TRUE(d.layer(a.id).mask.has_value());
    EXPECT_EQ(d.layer(other.id).image, other.image);
    // Three layers change, but they share one undo step and one history entry.
    EXPECT_EQ(d.undoSteps(), undo + 1);
    EXPECT_EQ(d.historyEntries(), history + 1);
    EXPECT_FALSE(d.vm.readouts.isEditingLayerMask.get());
    // The count in the message covers the layers changed, here A, B and C, not the number of
    // sources.
    EXPECT_EQ(d.status(), L10n::format(QStringLiteral("imageEditor.status.layerSmartObjectInstancesReplaced"),
                                       qint64(3), QStringLiteral("New")));

    // The same file again: nothing to do, no undo step, still a success.
    EXPECT_EQ(replaceSelectedSmartObjectContentsFromFile(d.vm, file), Result::unchanged);
    EXPECT_TRUE(succeeded(Result::unchanged));
    EXPECT_EQ(d.undoSteps(), undo + 1);
    EXPECT_EQ(d.status(), text("imageEditor.status.layerSmartObjectContentsUnchanged"));

    // The same pixels under another name are a change; of two sources only
    // the one that differs changes.
    const QUrl renamed = writeImage(dir, QStringLiteral("Renamed.png"), 8, 6, Qt::green);
    const QUuid otherSource = other.smartObjectContent()->sourceID;
    // The shared source already holds these pixels under the name New, so only Other's source
    // changes. That is one layer, hence the singular message.
    EXPECT_EQ(replaceSmartObjectContentsFromFile(d.vm, file, {shared, otherSource}), Result::changed);
    EXPECT_EQ(d.status(),
              L10n::format(QStringLiteral("imageEditor.status.layerSmartObjectReplaced"), QStringLiteral("New")));
    // B is still selected, so this reaches the shared source, and C takes the new name along with
    // it.
    EXPECT_EQ(replaceSelectedSmartObjectContentsFromFile(d.vm, renamed), Result::changed);
    EXPECT_EQ(d.layer(c.id).smartObjectContent()->sourceName, QStringLiteral("Renamed"));
}

TEST(SmartObjectPlacement, ReplacementRefusals)
{
    QTemporaryDir dir;
    test::SmartObjectDocument d;
    const ImageEditorLayer smart = smartLayer(QStringLiteral("S"), solidImage(4, 4, Qt::red), QRectF(0, 0, 4, 4));
    ImageEditorLayer lockedSmart = smartLayer(QStringLiteral("L"), solidImage(4, 4, Qt::red), QRectF(0, 0, 4, 4));
    lockedSmart.isLocked = true;
    // The selected layer is a smart object but locked, so it contributes no source ID. The file
    // passed below is a valid image, which leaves the selection as the reason for the refusal.
    d.set({smart, lockedSmart}, {lockedSmart.id});
    const std::size_t undo = d.undoSteps();
    EXPECT_TRUE(selectedSmartObjectReplacementSourceIDs(d.vm).empty());
    EXPECT_EQ(
        replaceSelectedSmartObjectContentsFromFile(d.vm, writeImage(dir, QStringLiteral("x.png"), 2, 2, Qt::blue)),
        Result::failed);
    EXPECT_EQ(d.status(), text("imageEditor.status.smartObjectReplaceNeedsSmartObject"));

    // Naming the unlocked layer's source directly bypasses the selection, so the failures that
    // follow come from the image and report another status.
    const std::set<QUuid> source{smart.smartObjectContent()->sourceID};
    EXPECT_EQ(replaceSmartObjectContentsFromFile(d.vm, QUrl::fromLocalFile(dir.filePath(QStringLiteral("missing.png"))),
                                                 source),
              Result::failed);
    EXPECT_EQ(d.status(), text("imageEditor.status.layerSmartObjectReplaceFailed"));
    EXPECT_EQ(
        replaceSmartObjectContentsFromFile(d.vm, writeImage(dir, QStringLiteral("x.gif"), 2, 2, Qt::blue), source),
        Result::failed);
    // A default-constructed image reaches the replacement without any file, so the empty image has
    // to be refused there too.
    EXPECT_EQ(replaceSmartObjectContents(d.vm, PlatformImage(), QStringLiteral("empty"), source), Result::failed);
    EXPECT_EQ(d.status(), text("imageEditor.status.layerSmartObjectReplaceFailed"));
    // None of the four refused replacements may leave an undo step behind.
    EXPECT_EQ(d.undoSteps(), undo);
}

TEST(SmartObjectPaste, AnImagePastesAsASmartObjectFittedIntoTheCanvasOnTop)
{
    test::SmartObjectDocument d;
    const ImageEditorLayer a = test::filledLayer(QStringLiteral("A"), QRectF(0, 0, 10, 10), Qt::red);
    const ImageEditorLayer b = test::filledLayer(QStringLiteral("B"), QRectF(0, 0, 10, 10), Qt::red);
    // A, the lower layer, is selected, so finding the paste at the back of the list shows that it
    // goes on top of everything and not just above the selection.
    d.set({a, b}, {a.id});
    QImage picture(400, 200, QImage::Format_ARGB32);
    picture.fill(Qt::green);
    QMimeData mime;
    // The image travels in a local QMimeData, so the test neither reads nor changes the system
    // clipboard.
    mime.setImageData(picture);
    ASSERT_TRUE(pasteClipboardAsSmartObject(d.vm, &mime));
    const ImageEditorLayer& pasted = d.document().layers.back();
    EXPECT_EQ(pasted.frame, QRectF(0, 15, 100, 50));
    // The clipboard's localized label goes through the same name policy as a file name, so the
    // expected value is built with it too.
    const QString clipboard = ImageEditorLayerFileImportPolicy::displayName(text("source.clipboard"));
    EXPECT_EQ(pasted.smartObjectContent()->sourceName, clipboard);
    EXPECT_EQ(d.document().history.back().title, text("imageEditor.history.clipboardPasteSmartObject"));
    EXPECT_EQ(d.status(), text("imageEditor.status.clipboardPastedAsSmartObject"));
}

TEST(SmartObjectPaste, AnImagePastesCentredAndInPlaceAtItsRecordedFrame)
{
    test::SmartObjectDocument d;
    ImageEditorLayer group = ImageEditorLayer::group(QStringLiteral("Group"), QSizeF(100, 80));
    // The group starts collapsed so that the test can see the paste open it.
    group.isGroupExpanded = false;
    const ImageEditorLayer top = test::filledLayer(QStringLiteral("Top"), QRectF(0, 0, 10, 10), Qt::red);
    d.set({group, top}, {group.id});
    d.vm.document.modify(
        [](ImageEditorDocument& doc) { doc.selection = ImageEditorSelection::fromRect(QRectF(0, 0, 5, 5)); });
    QImage picture(21, 10, QImage::Format_ARGB32);
    picture.fill(Qt::green);
    QMimeData mime;
    mime.setImageData(picture);
    // The recorded frame is 42 x 20, twice the picture's 21 x 10, so a paste that used the pixel
    // size instead of the frame can be told apart.
    mime.setData(QString::fromLatin1(ClipboardImageWriter::layerFrameType),
                 *ClipboardImageWriter::frameJsonData(QRectF(3, 4, 42, 20)));
    const std::size_t history = d.historyEntries();

    // As a layer: centred at its own size, even with a recorded frame, into
    // the selected group, which opens.
    ASSERT_TRUE(pasteClipboardAsLayer(d.vm, &mime));
    // The layer is found through the selection because it lands in the group and need not be last.
    // The reference points into the current document, so its checks come before the next paste.
    const ImageEditorLayer& pasted = d.layer(*d.document().selectedLayerID);
    // (100 - 21) / 2 = 39.5 and (80 - 10) / 2 = 35: the odd width leaves a half-pixel origin,
    // which is kept and not rounded.
    EXPECT_EQ(pasted.frame, QRectF(39.5, 35, 21, 10));
    EXPECT_EQ(pasted.groupID, group.id);
    EXPECT_TRUE(d.layer(group.id).isGroupExpanded);
    EXPECT_FALSE(d.document().selection.has_value());
    EXPECT_EQ(d.historyEntries(), history + 1);
    EXPECT_EQ(d.status(), text("imageEditor.status.clipboardPastedToLayer"));

    // In place: the recorded frame as read.
    ASSERT_TRUE(pasteClipboardInPlace(d.vm, &mime));
    EXPECT_EQ(d.layer(*d.document().selectedLayerID).frame, QRectF(3, 4, 42, 20));
    EXPECT_EQ(d.status(), text("imageEditor.status.clipboardPastedInPlace"));

    // Without a recorded frame, in place refuses; as a layer still works.
    QMimeData bare;
    bare.setImageData(picture);
    const std::size_t layers = d.document().layers.size();
    // The refusal has to come before any layer is added, so the layer count stays as it was.
    EXPECT_FALSE(pasteClipboardInPlace(d.vm, &bare));
    EXPECT_EQ(d.status(), text("imageEditor.status.clipboardLayerPositionMissing"));
    EXPECT_EQ(d.document().layers.size(), layers);
    EXPECT_TRUE(pasteClipboardAsLayer(d.vm, &bare));
}

} // namespace
} // namespace nilt
