/*
 * Checks the PSD reader against files written by other programs, psd-tools and ImageMagick, so a
 * misreading of the format shared by our own writer and reader would still show here. Each test
 * looks for its tool by running it and is skipped when that fails. Otherwise the tool writes a
 * small PSD into a temporary folder, and the bytes are read back and opened with
 * PSDDocumentBuilder::openDocument. The expected names, frames and pixels must agree with what the
 * tool was told to draw: the ImageMagick arguments here, and make_layered_psd.py beside this
 * source.
 */
#include "formats/psd/PSDDocumentBuilder.h"
#include "formats/psd/PSDReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace nilt {
namespace {

// The folder of this source file: __FILE__ may be relative to the build
// folder, two levels above the test executable.
QString sourceFolder()
{
    const QFileInfo direct(QStringLiteral(__FILE__));
    if (direct.exists())
        return direct.absolutePath();
    // applicationDirPath() is already the folder holding the executable, so a single ".." is
    // enough to reach the build folder.
    return QFileInfo(QCoreApplication::applicationDirPath() + QStringLiteral("/../") + QStringLiteral(__FILE__))
        .absolutePath();
}

// True only for a normal exit with code 0. A program that cannot start, or still runs after 60
// seconds, gives false and leaves `output` untouched, so a failure message built from it can be
// empty.
bool run(const QString& program, const QStringList& arguments, QString* output = nullptr)
{
    QProcess process;
    // The arguments go over as a list with no shell between, so the parentheses and the space in
    // "Red One" need no quoting.
    process.start(program, arguments);
    if (!process.waitForFinished(60000))
        return false;
    // Filled in before the exit code is judged, so a tool that fails still gets its complaint into
    // the test's message. Standard output comes first, whatever order the two were written in.
    if (output)
        *output = QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// A Python that has psd-tools (Debian's python3-psd-tools), or nothing.
std::optional<QString> pythonWithPSDTools()
{
    // The system's interpreter goes first because a distribution's package installs for that one;
    // another python3 earlier on the PATH may lack the module.
    for (const QString& candidate : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
        if (run(candidate, {QStringLiteral("-c"), QStringLiteral("import psd_tools")}))
            return candidate;
    }
    return std::nullopt;
}

std::optional<QString> imageMagickConvert()
{
    for (const QString& candidate : {QStringLiteral("/usr/bin/convert"), QStringLiteral("convert")}) {
        QString version;
        // Other programs go by the name convert too, so a clean exit is not enough: the version
        // text must name ImageMagick.
        if (run(candidate, {QStringLiteral("-version")}, &version) && version.contains(QStringLiteral("ImageMagick")))
            return candidate;
    }
    return std::nullopt;
}

// A file that cannot be opened gives the same empty array as an empty file.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// RGBA8888 is not premultiplied, so colours compare as written whatever format the bitmap has. x
// and y count from the bitmap's own corner, not the canvas's.
QRgb straightPixel(const ImageEditorLayer& layer, int x, int y)
{
    return layer.image.bitmap.convertToFormat(QImage::Format_RGBA8888).pixel(x, y);
}

// The first layer of that name, or null. The pointer reaches into `document` and is good only
// while its layer list stays unchanged.
const ImageEditorLayer* peerNamed(const ImageEditorDocument& document, const QString& name)
{
    for (const auto& layer : document.layers) {
        if (layer.name == name)
            return &layer;
    }
    return nullptr;
}

TEST(PSDPeers, LayeredFileWrittenByPSDTools)
{
    const auto python = pythonWithPSDTools();
    if (!python)
        GTEST_SKIP() << "python3-psd-tools is not installed";
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("tools.psd"));
    QString output;
    ASSERT_TRUE(run(*python, {sourceFolder() + QStringLiteral("/make_layered_psd.py"), path}, &output))
        << output.toStdString();

    const auto document = PSDDocumentBuilder::openDocument(readAll(path), QStringLiteral("tools.psd"));
    ASSERT_TRUE(document) << int(document.error());
    QStringList order;
    for (const auto& layer : document->layers)
        order << layer.name;
    // A group stands after its members in the list: Lower and Inside come before Folder.
    EXPECT_EQ(order, (QStringList{"Base", "Lower", "Inside", "Folder", "Top"}));

    const auto* base = peerNamed(*document, QStringLiteral("Base"));
    const auto* folderLayer = peerNamed(*document, QStringLiteral("Folder"));
    const auto* inside = peerNamed(*document, QStringLiteral("Inside"));
    const auto* lower = peerNamed(*document, QStringLiteral("Lower"));
    const auto* top = peerNamed(*document, QStringLiteral("Top"));
    // Stops the test here if a name is missing, before the pointers are followed below.
    ASSERT_TRUE(base && folderLayer && inside && lower && top);

    EXPECT_TRUE(folderLayer->isGroup());
    EXPECT_EQ(folderLayer->blendMode, ImageEditorBlendMode::passThrough);
    EXPECT_EQ(inside->groupID, folderLayer->id);
    EXPECT_EQ(lower->groupID, folderLayer->id);
    EXPECT_FALSE(top->groupID);

    EXPECT_EQ(inside->blendMode, ImageEditorBlendMode::multiply);
    // Opacity is a byte in the file, so half is not exact: 128 / 255 is about 0.502.
    EXPECT_DOUBLE_EQ(inside->opacity, 128.0 / 255.0);
    EXPECT_EQ(inside->frame, QRectF(8, 4, 6, 4));
    ASSERT_TRUE(inside->mask);
    // The mask's coverage is read from its alpha channel, 0 where it hides and 255 where it shows.
    const QImage mask = inside->mask->bitmap.convertToFormat(QImage::Format_RGBA8888);
    EXPECT_EQ(qAlpha(mask.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(mask.pixel(5, 3)), 255);
    EXPECT_EQ(straightPixel(*inside, 0, 0), qRgba(250, 20, 20, 255));

    EXPECT_EQ(top->blendMode, ImageEditorBlendMode::screen);
    EXPECT_FALSE(top->isVisible);
    EXPECT_EQ(top->frame, QRectF(12, 8, 8, 6)); // whole, past the 16 × 12 canvas

    // ZIP planes, rows top first: the gradient runs right and down.
    EXPECT_EQ(straightPixel(*base, 3, 2), qRgba(48, 40, 64, 255));
    EXPECT_EQ(straightPixel(*lower, 0, 0), qRgba(10, 200, 30, 255));
}

TEST(PSDPeers, LayeredFileWrittenByImageMagick)
{
    const auto convert = imageMagickConvert();
    if (!convert)
        GTEST_SKIP() << "ImageMagick is not installed";
    QTemporaryDir folder;
    QImage backdrop(8, 6, QImage::Format_RGBA8888);
    backdrop.fill(QColor(250, 240, 230));
    QImage red(4, 3, QImage::Format_RGBA8888);
    red.fill(QColor(255, 0, 0));
    QImage blue(5, 2, QImage::Format_RGBA8888);
    blue.fill(QColor(0, 0, 255, 255));
    // One green corner pixel makes a mirrored or flipped row order visible, which a plain fill
    // would hide.
    blue.setPixelColor(0, 0, QColor(0, 255, 0));
    ASSERT_TRUE(backdrop.save(folder.filePath(QStringLiteral("backdrop.png"))));
    ASSERT_TRUE(red.save(folder.filePath(QStringLiteral("red.png"))));
    ASSERT_TRUE(blue.save(folder.filePath(QStringLiteral("blue.png"))));
    const QString path = folder.filePath(QStringLiteral("magick.psd"));
    QString output;
    // The parentheses keep each -set and -repage to the one image read inside them. The label
    // becomes the layer's name and the -repage offset its place on the canvas.
    ASSERT_TRUE(run(*convert,
                    {folder.filePath(QStringLiteral("backdrop.png")),
                     QStringLiteral("("),
                     folder.filePath(QStringLiteral("red.png")),
                     QStringLiteral("-set"),
                     QStringLiteral("label"),
                     QStringLiteral("Red One"),
                     QStringLiteral("-repage"),
                     QStringLiteral("+1+2"),
                     QStringLiteral(")"),
                     QStringLiteral("("),
                     folder.filePath(QStringLiteral("blue.png")),
                     QStringLiteral("-set"),
                     QStringLiteral("label"),
                     QStringLiteral("Blue"),
                     QStringLiteral("-repage"),
                     QStringLiteral("+3+0"),
                     QStringLiteral(")"),
                     QStringLiteral("-type"),
                     QStringLiteral("TrueColorAlpha"),
                     path},
                    &output))
        << output.toStdString();

    const auto document = PSDDocumentBuilder::openDocument(readAll(path), QStringLiteral("magick.psd"));
    ASSERT_TRUE(document) << int(document.error());
    // Three images go in and two layers come out: the first image becomes the file's flattened
    // picture and gives the canvas its 8 × 6 size.
    ASSERT_EQ(document->layers.size(), 2u);
    EXPECT_EQ(document->layers[0].name, QStringLiteral("Red One"));
    EXPECT_EQ(document->layers[1].name, QStringLiteral("Blue"));
    EXPECT_EQ(document->layers[0].frame, QRectF(1, 2, 4, 3));
    EXPECT_EQ(document->layers[1].frame, QRectF(3, 0, 5, 2));
    // (3, 2) is the last pixel of the 4 × 3 layer, as (4, 1) is of the 5 × 2 one, so a plane cut
    // short would show.
    EXPECT_EQ(straightPixel(document->layers[0], 3, 2), qRgba(255, 0, 0, 255));
    EXPECT_EQ(straightPixel(document->layers[1], 0, 0), qRgba(0, 255, 0, 255));
    EXPECT_EQ(straightPixel(document->layers[1], 4, 1), qRgba(0, 0, 255, 255));
    EXPECT_EQ(document->canvasSize, QSizeF(8, 6));
}

} // namespace
} // namespace nilt
