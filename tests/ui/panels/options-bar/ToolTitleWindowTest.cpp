// The options bar's tool title fits its fixed label: a long title ends in an
// ellipsis with the whole title in its tooltip.
#include "support/PictureLayerWindow.h"

#include "document/ImageEditorTool.h"
#include "platform/L10n.h"
#include "ui/panels/options-bar/ImageEditorToolOptionsContent.h"

#include <QFontMetrics>
#include <QLabel>

namespace nilt {
namespace {

TEST(ToolTitleWindow, LongTitlesEndInAnEllipsisInsideTheLabel)
{
    test::PictureLayerWindow f;
    for (const ImageEditorTool tool :
         {ImageEditorTool::cloneStamp, ImageEditorTool::move, ImageEditorTool::healingBrush}) {
        f.model().tool.selectedTool = tool;
        test::settle();
        auto* text = f.view().rootLayout()->toolOptions()->findChild<QLabel*>(
            QStringLiteral("image-editor-selected-tool-title"));
        ASSERT_TRUE(text) << int(tool);
        const QString full = L10n::string(titleKey(tool));
        EXPECT_EQ(text->toolTip(), full);
        EXPECT_LE(QFontMetrics(text->font()).horizontalAdvance(text->text()), text->parentWidget()->width() - 16)
            << text->text().toStdString();
        EXPECT_TRUE(text->text() == full || text->text().endsWith(QChar(0x2026))) << text->text().toStdString();
    }
}

} // namespace
} // namespace nilt
