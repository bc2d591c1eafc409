/*
 * Checks how projects and images pass in and out of the editor as base64 through the automation
 * tools, from the strict decoder up to whole imports and renders. Most tests call a tool directly
 * and get the answer at once. Two instead turn on background work and send the call through the
 * shared registry, where the answer arrives in a callback while the test waits. The registry
 * outlives a test, so these set the active view model before the call and clear it at the end.
 * Refusals are matched by error text and paired with checks that the document, its layers or its
 * history did not change.
 */
#include "DocumentToolCalls.h"

#include "app/NiltAutomationAppServicesInstallation.h"
#include "automation/NiltAutomationArguments.h"
#include "automation/NiltAutomationProjectTransferTools.h"
#include "automation/NiltAutomationWireRecords.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "document/ImageEditorSelection.h"
#include "formats/project/ImageEditorProjectDocument.h"
#include "platform/L10n.h"
#include "support/EventLoopSupport.h"
#include "support/SourcePaths.h"

#include <QBuffer>
#include <QFile>

namespace nilt {
namespace {

using namespace Qt::StringLiterals;
using test::callTool;
using test::errorText;

// GoogleTest runs SetUp before each test of this fixture, so the services are installed again
// every time. The decoder and render tests below use plain TEST and go without this step.
struct TransferToolsTest : ::testing::Test {
    void SetUp() override { installAutomationAppServices(); }
};

// Makes a one-colour PNG in memory. The fill is needed because a new QImage holds uninitialised
// pixels, and `bytes` is declared before the buffer that writes into it, so it outlives the
// buffer.
QString pngBase64(QSize size, QColor color)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(bytes.toBase64());
}

TEST(StrictBase64, TakesOnlyTheCanonicalPaddedAlphabet)
{
    // Three bytes fill a group of four characters exactly; a single byte leaves two characters and
    // needs two padding signs.
    EXPECT_EQ(automationStrictBase64Decoded(u"QUJD"_s), QByteArray("ABC"));
    EXPECT_EQ(automationStrictBase64Decoded(u"QQ=="_s), QByteArray("A"));
    // In order: missing padding, leftover bits that are not zero, a trailing newline, an inner
    // space, a line break between groups, the URL alphabet, data after padding, a non-ASCII
    // letter, and padding alone. For "QR==", R is 17, or 010001; only its top two bits belong to
    // the byte, and the remaining 0001 should be zero.
    for (const QString& text : {u"QQ"_s, u"QR=="_s, u"QQ==\n"_s, u"QU JD"_s, u"QUJD\r\nQUJD"_s, u"-_8="_s,
                                u"QQ==QQ=="_s, u"Q\u00e9JD"_s, u"===="_s}) {
        EXPECT_FALSE(automationStrictBase64Decoded(text)) << qPrintable(text);
    }
}

TEST_F(TransferToolsTest, AnExportedProjectImportsBackAsTheSameDocument)
{
    test::ViewModelFixture fixture(u"poster.psd"_s, 12, 6, Qt::red);
    ImageEditorViewModel& viewModel = fixture.model();
    const qsizetype historyBefore = viewModel.document.get().history.size();
    const NiltJSONObject exported = test::objectOf(callTool(viewModel, u"nilt.project.export"_s));
    // The source's extension is replaced, not added to: poster.psd becomes poster.niltproject.
    EXPECT_EQ(test::stringAt(exported, u"filename"_s), u"poster.niltproject"_s);
    EXPECT_EQ(test::stringAt(exported, u"mimeType"_s), u"application/json"_s);
    EXPECT_EQ(test::numberAt(exported, u"formatVersion"_s), double(ImageEditorProjectDocument::currentFormatVersion));
    // Exporting only reads the document, so it must not add a history step.
    EXPECT_EQ(viewModel.document.get().history.size(), historyBefore);
    const QString base64 = test::stringAt(exported, u"base64"_s);
    ASSERT_FALSE(base64.isEmpty());

    // The receiving document differs in name, size and colour, so the matches below can only come
    // from the imported project.
    test::ViewModelFixture other(u"other"_s, 30, 30, Qt::blue);
    const NiltJSONObject summary =
        test::objectOf(callTool(other.model(), u"nilt.project.import"_s, {{u"base64"_s, base64}}));
    const ImageEditorDocument& imported = other.model().document.get();
    EXPECT_EQ(imported.sourceName, u"poster.psd"_s);
    EXPECT_EQ(imported.canvasSize, QSizeF(12, 6));
    EXPECT_EQ(imported.layers.front().image.bitmap.pixelColor(3, 3), QColor(Qt::red));
    // The import answers with the state summary, compared here with one computed after the import.
    EXPECT_EQ(summary, automationStateSummary(other.model()));

    // An empty source name falls back to "image" as the base of the file name.
    test::ViewModelFixture unnamed(u""_s, 4, 4);
    EXPECT_EQ(test::stringAt(test::objectOf(callTool(unnamed.model(), u"nilt.project.export"_s)), u"filename"_s),
              u"image.niltproject"_s);
}

// In a window the project is encoded on a worker: the call returns with no
// answer yet, and the answer, once the encoding has landed, is the project
// the call would have made at once.
TEST_F(TransferToolsTest, AWindowsExportIsEncodedOffItsThreadAndAnsweredOnceDone)
{
    test::ViewModelFixture fixture(u"poster.psd"_s, 12, 6, Qt::red);
    ImageEditorViewModel& viewModel = fixture.model();
    // The reference answer is taken before background work is switched on, while the tool still
    // answers directly. Reversing these two steps would lose the value to compare with.
    const NiltJSONValue atOnce = callTool(viewModel, u"nilt.project.export"_s).value_or(NiltJSONValue());
    ImageEditorBackgroundWork::setRunsInBackground(viewModel, true);
    NiltAutomationRegistry& registry = NiltAutomationRegistry::shared();
    registry.setActiveViewModel(&viewModel);
    std::optional<NiltAutomationWireResponse> answer;
    // The callback writes to a local by reference, so `answer` has to stay alive until the
    // response has come; the wait below keeps it in scope.
    registry.handle({.token = u"t"_s, .operation = u"call"_s, .name = u"nilt.project.export"_s},
                    [&](NiltAutomationWireResponse response) { answer = std::move(response); });
    EXPECT_FALSE(answer) << "answered before the project was encoded";
    // Shows that the missing answer means work in progress, not a call that was dropped.
    EXPECT_TRUE(ImageEditorBackgroundWork::isRunning(viewModel));
    ASSERT_TRUE(test::waitUntil([&] { return answer.has_value(); }));
    ASSERT_TRUE(answer->ok) << qPrintable(answer->error.value_or(QString()));
    EXPECT_EQ(answer->result, atOnce);
    registry.setActiveViewModel(nullptr);
}

TEST_F(TransferToolsTest, ABadProjectLeavesTheDocumentAlone)
{
    test::ViewModelFixture fixture(u"kept"_s, 10, 10);
    ImageEditorViewModel& viewModel = fixture.model();
    const ImageEditorDocument before = viewModel.document.get();
    // An empty string is reported as a missing argument, before decoding is tried.
    EXPECT_EQ(errorText(callTool(viewModel, u"nilt.project.import"_s, {{u"base64"_s, u""_s}})),
              u"Invalid argument: Missing string argument: base64"_s);
    // The line break and the text after the padding make this invalid for the strict decoder, so
    // it never reaches the project reader.
    EXPECT_EQ(errorText(callTool(viewModel, u"nilt.project.import"_s, {{u"base64"_s, u"e30=\ne30="_s}})),
              u"Invalid argument: Project base64 is invalid"_s);
    // This is valid base64 of something that is no project, so it passes decoding and fails in the
    // reader. Only the prefix is compared, as the rest of the message is the reader's own.
    const QString notAProject = QString::fromLatin1(QByteArray("hello").toBase64());
    EXPECT_TRUE(errorText(callTool(viewModel, u"nilt.project.import"_s, {{u"base64"_s, notAProject}}))
                    .startsWith(u"Project import failed: "_s));
    // A client's project is held to the same tree as a file.
    QFile loop(test::sourcePath(u"fuzz/corpus/project_file/layer-tree-loop.niltproject"_s));
    ASSERT_TRUE(loop.open(QIODevice::ReadOnly));
    // Here the text after the prefix is checked too, so that a failure for some reason other than
    // the layer tree does not pass.
    EXPECT_TRUE(errorText(callTool(viewModel, u"nilt.project.import"_s,
                                   {{u"base64"_s, QString::fromLatin1(loop.readAll().toBase64())}}))
                    .startsWith(u"Project import failed: "_s
                                + L10n::format(u"imageEditor.project.error.layerTree"_s, QString())));
    // The snapshot was taken before the first attempt, so it covers all four failed imports
    // together.
    EXPECT_EQ(viewModel.document.get(), before);
}

// In a window the project is decoded on a worker: the call returns with the
// document in place and no answer yet, and the answer comes once the project
// is in (the state summary) or has failed (the reader's error).
TEST_F(TransferToolsTest, InAWindowTheProjectIsDecodedOffTheMainThread)
{
    test::ViewModelFixture source(u"poster.psd"_s, 12, 6, Qt::red);
    // Exported from a second view model that stays out of background mode, so the project is ready
    // before the registry is used.
    const NiltJSONValue project = test::objectOf(callTool(source.model(), u"nilt.project.export"_s)).at(u"base64"_s);
    test::ViewModelFixture fixture(u"kept"_s, 10, 10);
    ImageEditorViewModel& viewModel = fixture.model();
    ImageEditorBackgroundWork::setRunsInBackground(viewModel, true);
    NiltAutomationRegistry& registry = NiltAutomationRegistry::shared();
    registry.setActiveViewModel(&viewModel);

    // The failing case comes first: it must leave the kept document in place, while the good
    // project replaces it.
    const struct {
        const char* what;
        NiltJSONValue base64;
        bool imports;
    } cases[] = {
        {"not a project", NiltJSONValue(QString::fromLatin1(QByteArray("hello").toBase64())), false},
        {"a project", project, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken again in each round, so that both the check during decoding and the one after a
        // failure compare with the state just before the call.
        const ImageEditorDocument before = viewModel.document.get();
        std::optional<NiltAutomationWireResponse> answer;
        registry.handle({.token = u"t"_s,
                         .operation = u"call"_s,
                         .name = u"nilt.project.import"_s,
                         .arguments = NiltJSONObject{{u"base64"_s, c.base64}}},
                        [&](NiltAutomationWireResponse response) { answer = std::move(response); });
        EXPECT_FALSE(answer) << "answered before the project was decoded";
        EXPECT_EQ(viewModel.document.get(), before);
        ASSERT_TRUE(test::waitUntil([&] { return answer.has_value(); }));
        ASSERT_EQ(answer->ok, c.imports) << qPrintable(answer->error.value_or(QString()));
        if (c.imports) {
            // The canvas was 10 by 10 until now, so 12 by 6 shows that the project had been
            // applied by the time the answer came.
            EXPECT_EQ(viewModel.document.get().canvasSize, QSizeF(12, 6));
            EXPECT_EQ(answer->result, NiltJSONValue(automationStateSummary(viewModel)));
        } else {
            EXPECT_TRUE(answer->error.value_or(QString()).startsWith(u"Project import failed: "_s));
            EXPECT_EQ(viewModel.document.get(), before);
        }
    }
    registry.setActiveViewModel(nullptr);
}

TEST_F(TransferToolsTest, AnImageBecomesACentredLayerNamedAfterItsSource)
{
    test::ViewModelFixture fixture(u"Sketch"_s, 40, 40);
    ImageEditorViewModel& viewModel = fixture.model();
    const qsizetype historyBefore = viewModel.document.get().history.size();
    const std::size_t layersBefore = viewModel.document.get().layers.size();
    // "intoSelection" as text is not true: a plain layer.
    const NiltJSONObject summary = test::objectOf(callTool(
        viewModel, u"nilt.import.image"_s,
        {{u"base64"_s, pngBase64({10, 6}, Qt::green)}, {u"name"_s, u"logo.png"_s}, {u"intoSelection"_s, u"true"_s}}));
    const ImageEditorDocument& document = viewModel.document.get();
    ASSERT_EQ(document.layers.size(), layersBefore + 1);
    const ImageEditorLayer& layer = document.layers.back();
    // Centred on the 40 by 40 canvas at its own size: x is (40 - 10) / 2 = 15 and y is (40 - 6) /
    // 2 = 17.
    EXPECT_EQ(layer.frame, QRectF(15, 17, 10, 6));
    // The extension is dropped from the given name before it goes into the localised layer name.
    EXPECT_EQ(layer.name, L10n::format(u"imageEditor.layer.importedName"_s, u"logo"_s));
    EXPECT_EQ(test::stringAt(summary, u"selectedLayerId"_s), automationUUIDText(layer.id));
    // The whole import is one history step, so a single undo entry stands for both the new layer
    // and its selection.
    EXPECT_EQ(document.history.size(), historyBefore + 1);
    EXPECT_EQ(document.history.back().title, L10n::string(u"imageEditor.history.layerImport"_s));
    EXPECT_EQ(test::stringAt(summary, u"status"_s), L10n::string(u"imageEditor.status.layerImported"_s));

    // With no name argument the layer is named from the fallback "imported-image".
    ASSERT_TRUE(callTool(viewModel, u"nilt.import.image"_s, {{u"base64"_s, pngBase64({2, 2}, Qt::green)}}));
    EXPECT_EQ(viewModel.document.get().layers.back().name,
              L10n::format(u"imageEditor.layer.importedName"_s, u"imported-image"_s));
}

TEST_F(TransferToolsTest, AnImageIntoTheSelectionIsMaskedToItOrRefusedWithoutOne)
{
    test::ViewModelFixture fixture(u"Sketch"_s, 40, 40);
    ImageEditorViewModel& viewModel = fixture.model();
    const NiltJSONObject into{{u"base64"_s, pngBase64({8, 8}, Qt::green)}, {u"intoSelection"_s, true}};
    // The new document has no selection, and the tool refuses instead of falling back to a plain
    // layer.
    EXPECT_EQ(errorText(callTool(viewModel, u"nilt.import.image"_s, into)),
              u"Image import into selection requires an active selection"_s);
    const qsizetype historyBefore = viewModel.document.get().history.size();
    // The selection starts at 60, 60, wholly outside the 40 by 40 canvas, so it exists but covers
    // no pixel that could be filled.
    fixture.editDocument([](ImageEditorDocument& d) {
        d.selection = ImageEditorSelection::fromRect({60, 60, 10, 10});
    });
    EXPECT_EQ(errorText(callTool(viewModel, u"nilt.import.image"_s, into)),
              u"Image import into selection requires selected pixels inside the canvas"_s);
    EXPECT_EQ(viewModel.document.get().history.size(), historyBefore);

    fixture.editDocument([](ImageEditorDocument& d) { d.selection = ImageEditorSelection::fromRect({4, 4, 20, 10}); });
    ASSERT_TRUE(callTool(viewModel, u"nilt.import.image"_s, into));
    const ImageEditorLayer& layer = viewModel.document.get().layers.back();
    // The 8 by 8 image is scaled to fit the 20 by 10 selection: the smaller ratio is 10 / 8 =
    // 1.25, giving 10 by 10. Centring it puts x at 4 + (20 - 10) / 2 = 9, and y stays at 4.
    EXPECT_EQ(layer.frame, QRectF(9, 4, 10, 10));
    EXPECT_TRUE(layer.isMaskEnabled);
    EXPECT_EQ(viewModel.document.get().history.back().title,
              L10n::string(u"imageEditor.history.clipboardPasteIntoSelection"_s));
}

TEST_F(TransferToolsTest, BytesThatAreNoImageAreRefused)
{
    auto viewModel = test::makeViewModel();
    const std::size_t layersBefore = viewModel->document.get().layers.size();
    // The first text fails as base64 because of its space; the second decodes but its bytes are no
    // readable image. Both get the same message.
    for (const QString& text : {u"not base64"_s, QString::fromLatin1(QByteArray("GIF89a but not").toBase64())}) {
        EXPECT_EQ(errorText(callTool(*viewModel, u"nilt.import.image"_s, {{u"base64"_s, text}})),
                  u"Invalid argument: Image base64 is invalid"_s);
    }
    EXPECT_EQ(viewModel->document.get().layers.size(), layersBefore);
}

TEST(ExportRenderTool, RendersTheRequestedFormatWithoutTouchingTheEditor)
{
    test::ViewModelFixture fixture(u"card.png"_s, 20, 10, Qt::blue);
    ImageEditorViewModel& viewModel = fixture.model();
    const qsizetype historyBefore = viewModel.document.get().history.size();
    // The scale is given as text, which does not count as a number, so the render keeps the
    // document's 20 by 10 size. The JPEG call passes the number 2 and gets 40 by 20.
    const NiltJSONObject png = test::objectOf(callTool(viewModel, u"nilt.export.render"_s, {{u"scale"_s, u"2"_s}}));
    EXPECT_EQ(test::stringAt(png, u"mimeType"_s), u"image/png"_s);
    EXPECT_TRUE(test::stringAt(png, u"filename"_s).endsWith(u".png"_s));
    QImage image;
    ASSERT_TRUE(image.loadFromData(QByteArray::fromBase64(test::stringAt(png, u"base64"_s).toLatin1()), "PNG"));
    EXPECT_EQ(image.size(), QSize(20, 10));

    const NiltJSONObject jpeg = test::objectOf(
        callTool(viewModel, u"nilt.export.render"_s, {{u"format"_s, u"jpeg"_s}, {u"quality"_s, 0.5}, {u"scale"_s, 2}}));
    EXPECT_EQ(test::stringAt(jpeg, u"mimeType"_s), u"image/jpeg"_s);
    // The format is called "jpeg" but the file ends in .jpg; "jpg" as a format name is among the
    // refusals below.
    EXPECT_TRUE(test::stringAt(jpeg, u"filename"_s).endsWith(u".jpg"_s));
    ASSERT_TRUE(image.loadFromData(QByteArray::fromBase64(test::stringAt(jpeg, u"base64"_s).toLatin1()), "JPEG"));
    EXPECT_EQ(image.size(), QSize(40, 20));

    // A malformed slice id matters only for the slice scope.
    EXPECT_TRUE(callTool(viewModel, u"nilt.export.render"_s, {{u"sliceID"_s, u"abc"_s}}));
    struct Case {
        NiltJSONObject arguments;
        QString error;
    };
    // The braced UUID is well formed and QUuid itself would parse it, yet the tool refuses that
    // spelling, with the same message as for "abc".
    const Case refusals[] = {
        {{{u"format"_s, u"jpg"_s}}, u"Invalid argument: Unsupported export format or scope"_s},
        {{{u"scope"_s, u"composite"_s}}, u"Invalid argument: Unsupported export format or scope"_s},
        {{{u"scope"_s, u"slice"_s}, {u"sliceID"_s, u"abc"_s}}, u"Invalid argument: Invalid UUID argument: sliceID"_s},
        {{{u"scope"_s, u"slice"_s}, {u"sliceID"_s, QUuid::createUuid().toString(QUuid::WithBraces)}},
         u"Invalid argument: Invalid UUID argument: sliceID"_s},
        // A raster document has no SVG form; the export's own failure has no
        // prefix but says what failed.
        {{{u"format"_s, u"svg"_s}}, u"Export failed: the layer “Background” is not a text or shape layer"_s},
    };
    for (const Case& c : refusals)
        EXPECT_EQ(errorText(callTool(viewModel, u"nilt.export.render"_s, c.arguments)), c.error);
    // Covers the successful renders as well as the refusals: none of them may add a history step.
    EXPECT_EQ(viewModel.document.get().history.size(), historyBefore);
}

} // namespace
} // namespace nilt
