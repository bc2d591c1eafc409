// The one-step corrections: auto tone, equalize, desaturate and invert.
#include "AdjustOpsSupport.h"

#include "adjustments/ImageEditorPixelCorrections.h"
#include "document/ImageEditorSelection.h"
#include "editor/components/NiltLeftSidebarTab.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

using test::AdjustOpsDocument;
using test::text;

// Applies the one-step corrections to small documents and checks pixels, undo steps, history
// titles and status texts. A correction works on the selected pixel layers, and its messages
// depend on how many of them really changed, not on how many were tried. Invert first looks for
// something else to act on, the quick mask's selection or the layer masks, and turns to the pixels
// only without them. The last test builds the text keys the same way from names and looks each one
// up.
TEST(PixelCorrection, CountsTheLayersThatChanged)
{
    {
        SCOPED_TRACE("three changed");
        AdjustOpsDocument d;
        // Three saturated colours, so that desaturating changes every one of them and the count in
        // the status is 3.
        for (const QColor color : {QColor(200, 10, 10), QColor(10, 200, 10), QColor(10, 10, 200)})
            d.addPixelLayer(color);
        const std::size_t undo = d.undoCount();
        desaturate(d.model());
        EXPECT_EQ(d.undoCount(), undo + 1);
        EXPECT_EQ(d.lastHistoryTitle(), text("imageEditor.history.desaturateSelected"));
        EXPECT_EQ(d.status(), L10n::format(QStringLiteral("imageEditor.status.desaturateSelected"), 3));
        // Starts at 1, the first layer added here. Equal red, green and blue is what makes a pixel
        // grey, whatever weights gave its brightness.
        for (std::size_t i = 1; i <= 3; ++i)
            EXPECT_TRUE(qRed(d.pixel(i)) == qGreen(d.pixel(i)) && qGreen(d.pixel(i)) == qBlue(d.pixel(i))) << i;
    }
    {
        SCOPED_TRACE("two targets, one changed, beside a text layer");
        AdjustOpsDocument d;
        // Already grey, so desaturating leaves it as it is. Only the red layer counts, and the
        // messages take the form for a single layer although two were targets.
        d.addPixelLayer(QColor(128, 128, 128));
        d.addPixelLayer(QColor(200, 10, 10));
        d.addLayer(ImageEditorLayer::textLayer(QStringLiteral("T"), {}, QSizeF(4, 4)));
        desaturate(d.model());
        EXPECT_EQ(d.lastHistoryTitle(), text("imageEditor.history.desaturate"));
        EXPECT_EQ(d.status(), text("imageEditor.status.desaturate"));
    }
}

TEST(PixelCorrection, NoTargetOrMaskEditingFailsAndNothingChangedIsReported)
{
    AdjustOpsDocument d;
    // Fully transparent, so there are no visible tones to stretch. The correction has a target but
    // changes nothing, which is reported differently from having no target.
    d.addPixelLayer(QColor(0, 0, 0, 0));
    autoLevels(d.model());
    EXPECT_EQ(d.status(), text("imageEditor.status.adjustmentUnchanged"));

    // Taken after the first call, so the comparison covers only the refused one.
    const std::size_t undo = d.undoCount();
    d.model().readouts.isEditingLayerMask = true;
    autoLevels(d.model());
    EXPECT_EQ(d.status(), text("imageEditor.status.adjustmentFailed"));
    EXPECT_EQ(d.undoCount(), undo);
}

// The channels run over different ranges: red 50 to 150, green 60 to 160, blue 70 to 170. Each is
// stretched by its own, so the darkest pixel becomes pure black and the lightest pure white. With
// one shared range of 50 to 170, the green of 60 would land near 21 instead of 0.
TEST(PixelCorrection, AutoLevelsStretchesEachChannelToFullRange)
{
    AdjustOpsDocument d;
    d.addPixelLayer(QColor(100, 100, 100));
    d.fixture.editDocument([](ImageEditorDocument& doc) {
        // Images share their pixels until written to, so this edits a private copy, which has to
        // be put back into the layer afterwards.
        QImage bitmap = doc.layers.back().image.bitmap;
        bitmap.setPixel(0, 0, qRgba(50, 60, 70, 255));
        bitmap.setPixel(3, 3, qRgba(150, 160, 170, 255));
        doc.layers.editBack().image = PlatformImage(bitmap);
    });
    autoLevels(d.model());
    EXPECT_EQ(d.pixel(1, 0, 0), qRgba(0, 0, 0, 255));
    EXPECT_EQ(d.pixel(1, 3, 3), qRgba(255, 255, 255, 255));
}

TEST(Invert, TransparentPixelsStayAndHalfTransparentGreyTakesTheComplement)
{
    AdjustOpsDocument d;
    d.addPixelLayer(QColor(0, 0, 0, 0));
    d.fixture.editDocument([](ImageEditorDocument& doc) {
        QImage bitmap = doc.layers.back().image.bitmap;
        bitmap.setPixelColor(1, 1, QColor(64, 64, 64, 128));
        doc.layers.editBack().image = PlatformImage(bitmap);
    });
    EXPECT_TRUE(invert(d.model()));
    // Inverting must not make an empty pixel visible: its alpha stays 0.
    EXPECT_EQ(qAlpha(d.pixel(1, 0, 0)), 0);
    const QColor grey = d.layer(1).image.bitmap.pixelColor(1, 1);
    EXPECT_EQ(grey.alpha(), 128);
    // The complement is taken of the colour without its alpha, 255 - 64 = 191, and alpha stays
    // 128. The tolerance of 1 leaves room for rounding when colour is stored multiplied by alpha.
    EXPECT_NEAR(grey.red(), 191, 1);
    EXPECT_EQ(d.lastHistoryTitle(), text("imageEditor.history.invert"));
}

TEST(Invert, GoesToTheQuickMaskOrTheMasksBeforeThePixels)
{
    {
        SCOPED_TRACE("quick mask: the selection is inverted, the layer is not");
        AdjustOpsDocument d;
        d.addPixelLayer(Qt::red);
        d.fixture.editDocument([](ImageEditorDocument& doc) {
            doc.selection = ImageEditorSelection::fromRect({0, 0, 2, 2});
        });
        // A selection alone would not redirect invert; quick mask mode makes the selection the
        // thing being edited.
        d.model().selectionSettings.isQuickMaskMode = true;
        const PlatformImage pixels = d.layer(1).image;
        EXPECT_TRUE(invert(d.model()));
        EXPECT_EQ(d.layer(1).image, pixels);
        ASSERT_TRUE(d.document().selection);
        // Inverting the selection sets a flag on it; the layer's image must still equal the one
        // kept above.
        EXPECT_TRUE(d.document().selection->isInverted);
    }
    {
        SCOPED_TRACE("mask editing: the mask is inverted");
        AdjustOpsDocument d;
        d.addPixelLayer(Qt::red);
        QImage mask(4, 4, workingFormat);
        // White inverts to 0, so one pixel is enough to show that the mask was changed.
        mask.fill(Qt::white);
        d.fixture.editDocument([&](ImageEditorDocument& doc) { doc.layers.editBack().setMask(PlatformImage(mask)); });
        d.model().readouts.isEditingLayerMask = true;
        const PlatformImage pixels = d.layer(1).image;
        EXPECT_TRUE(invert(d.model()));
        EXPECT_EQ(d.layer(1).image, pixels);
        EXPECT_EQ(qRed(d.layer(1).mask->bitmap.pixel(0, 0)), 0);
    }
    {
        SCOPED_TRACE("another sidebar tab: unavailable");
        AdjustOpsDocument d;
        d.addPixelLayer(Qt::red);
        // With this tab selected the check and the command must agree: both say no, and the
        // document stays equal to its earlier copy.
        d.model().workspace.selectedLeftSidebarTab = NiltLeftSidebarTab::components;
        const ImageEditorDocument before = d.document();
        EXPECT_FALSE(canInvert(d.model()));
        EXPECT_FALSE(invert(d.model()));
        EXPECT_EQ(d.document(), before);
    }
}

// The corrections and the fill layers build their keys from a name, out of
// reach of the table test that scans literal keys.
TEST(PixelCorrection, EveryKeyBuiltFromANameHasAnEnglishText)
{
    QStringList keys;
    for (const char* name : {"autoLevels", "autoContrast", "autoColor", "equalize", "desaturate", "invert"}) {
        // Each name is tried in four forms, with and without "Selected", because the number of
        // changed layers decides which is shown.
        for (const char* form : {"imageEditor.history.%1", "imageEditor.history.%1Selected", "imageEditor.status.%1",
                                 "imageEditor.status.%1Selected"})
            keys << QString::fromLatin1(form).arg(QLatin1String(name));
    }
    // Capitalised because the name stands in the middle of the key, after "layer". The layer name
    // keys below begin with it, hence the lower case there.
    for (const char* kind : {"SolidColorFill", "PatternFill", "GradientFill"}) {
        for (const char* form :
             {"imageEditor.history.layer%1New", "imageEditor.history.layer%1Update",
              "imageEditor.history.layer%1UpdateSelected", "imageEditor.status.layer%1UpdatedSelected"})
            keys << QString::fromLatin1(form).arg(QLatin1String(kind));
    }
    for (const char* name : {"solidColorFill", "patternFill", "gradientFill"})
        keys << QStringLiteral("imageEditor.layer.%1Name").arg(QLatin1String(name));
    for (const QString& key : keys)
        EXPECT_NE(L10n::string(key), key); // a missing key comes back as itself
}

} // namespace
} // namespace nilt
