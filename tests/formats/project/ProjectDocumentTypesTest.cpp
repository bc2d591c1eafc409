/*
 * Pins down values that saved files and the open panel depend on: the project file's extensions
 * and format version, the ordered list of readable content types, and the type made for an
 * extension nobody registered.
 */
#include "formats/project/ImageEditorProjectDocument.h"
#include "formats/project/ImageEditorProjectDocumentTypes.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

using namespace ImageEditorProjectDocumentTypes;

TEST(ProjectDocumentTypes, constantsOfTheProjectFile)
{
    EXPECT_STREQ(ImageEditorProjectDocument::fileExtension, "niltproject");
    EXPECT_STREQ(ImageEditorProjectDocument::legacyFileExtension, "weskproject");
    EXPECT_EQ(ImageEditorProjectDocument::currentFormatVersion, 11);
    // A default-constructed document already carries the current version, so this number and the
    // one above change together when the format version is raised.
    EXPECT_EQ(ImageEditorProjectDocument().formatVersion, 11);

    const ImageEditorContentType project = projectContentType();
    EXPECT_EQ(project.identifier, QStringLiteral("trelm.nilt.project"));
    EXPECT_EQ(project.fileExtensions, QStringList{QStringLiteral("niltproject")});
}

TEST(ProjectDocumentTypes, theOpenPanelOffersTenTypesInOrder)
{
    const std::vector<ImageEditorContentType> types = readableContentTypes();
    // An assertion, not an expectation, because the checks below index up to types[9].
    ASSERT_EQ(types.size(), 10u);
    EXPECT_EQ(types[0], projectContentType());
    EXPECT_EQ(types[1], legacyProjectContentType());
    EXPECT_TRUE(types[1].fileExtensions.contains(QStringLiteral("weskproject")));
    EXPECT_EQ(types[2].identifier, QStringLiteral("public.json"));
    EXPECT_TRUE(types[3].fileExtensions.contains(QStringLiteral("psd")));
    EXPECT_EQ(types[4].identifier, QStringLiteral("public.png"));
    EXPECT_EQ(types[5].identifier, QStringLiteral("public.jpeg"));
    EXPECT_EQ(types[6].identifier, QStringLiteral("public.tiff"));
    EXPECT_EQ(types[7].identifier, QStringLiteral("public.heic"));
    EXPECT_EQ(types[8].mimeType, QStringLiteral("image/webp"));
    EXPECT_TRUE(types[9].fileExtensions.contains(QStringLiteral("svg")));

    const QStringList extensions = fileExtensions(types);
    // Extensions come out in the order of their types, so the first five here belong to types[0]
    // to types[4], one each. The later ones are checked by membership alone, which leaves their
    // order open.
    EXPECT_EQ(extensions.mid(0, 5), (QStringList{"niltproject", "weskproject", "json", "psd", "png"}));
    EXPECT_EQ(extensions.count(QStringLiteral("json")), 1);
    for (const char* extension : {"jpg", "jpeg", "tif", "tiff", "heic", "webp", "svg"})
        EXPECT_TRUE(extensions.contains(QLatin1String(extension))) << extension;
}

TEST(ProjectDocumentTypes, anUnknownExtensionStillGetsATypeOfItsOwn)
{
    const ImageEditorContentType fallback{QStringLiteral("public.data"), QString(), {}};
    // The extension is lowercased before use: "ZZQXUNKNOWN" yields the identifier
    // "dyn.zzqxunknown", and the fallback is not used.
    const ImageEditorContentType type = contentTypeForExtension(QStringLiteral("ZZQXUNKNOWN"), fallback);
    EXPECT_EQ(type.identifier, QStringLiteral("dyn.zzqxunknown"));
    EXPECT_EQ(type.fileExtensions, QStringList{QStringLiteral("zzqxunknown")});
    // With no extension to build a type from, the fallback comes back unchanged.
    EXPECT_EQ(contentTypeForExtension(QString(), fallback), fallback);
}

} // namespace
} // namespace nilt
