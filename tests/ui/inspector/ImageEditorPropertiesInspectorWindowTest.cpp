// What a refresh of the shown inspector costs its widgets, through a whole
// window: the sections a new selection shows are laid out once, and rows
// whose values stay are left as they are, while a value that changes still
// shows.
#include "support/EditorViewFixture.h"
#include "support/EventLoopSupport.h"
#include "support/IdleLoopSupport.h"
#include "support/ViewModelTestSupport.h"

#include "document/ImageEditorLayer.h"
#include "editor/ImageEditorViewModel.h"
#include "ui/controls/ImageEditorTypedValueField.h"
#include "ui/inspector/ImageEditorPropertiesInspector.h"
#include "ui/inspector/sections/ImageEditorStyleRowWidgets.h"

#include <QPushButton>
#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace nilt {
namespace {

using Section = ImageEditorPropertiesInspector::Section;

// Counts the events of one type each watched widget receives.
class EventTally : public QObject {
public:
    explicit EventTally(QEvent::Type type) : type_(type) {}
    void watch(QObject* object) { object->installEventFilter(this); }
    [[nodiscard]] int total() const
    {
        int sum = 0;
        for (const auto& [object, count] : counts)
            sum += count;
        return sum;
    }
    std::map<QObject*, int> counts;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == type_)
            ++counts[watched];
        return false;
    }

private:
    QEvent::Type type_;
};

class PropertiesInspectorRefresh : public ::testing::Test, public test::EditorViewFixture {
protected:
    QUuid pictureID;
    QUuid firstShapeID;
    QUuid secondShapeID;

    PropertiesInspectorRefresh()
    {
        ImageEditorLayer picture = ImageEditorLayer::make(QStringLiteral("Picture"), QSizeF(200, 100));
        picture.image = test::ViewModelFixture::image(200, 100, Qt::red);
        pictureID = addLayer(picture);
        // Two rectangles alike but for their place: a corner radius each,
        // so the corner rows show beside the style block.
        ImageEditorShapeContent rectangle;
        firstShapeID =
            addLayer(ImageEditorLayer::shape(QStringLiteral("First"), rectangle, QRectF(0, 0, 80, 60)), false);
        secondShapeID =
            addLayer(ImageEditorLayer::shape(QStringLiteral("Second"), rectangle, QRectF(90, 10, 80, 60)), false);
        open();
    }

    ImageEditorPropertiesInspector* inspector() const
    {
        return find<ImageEditorPropertiesInspector>("image-editor-properties-inspector");
    }
    bool allOpen() const
    {
        ImageEditorPropertiesInspector* shown = inspector();
        return shown && shown->partsToMake() == 0 && shown->sectionsToOpen() == 0;
    }
    void select(const QUuid& id)
    {
        viewModel->document.modify([&](ImageEditorDocument& document) {
            document.selectedLayerID = id;
            document.selectedLayerIDs = {id};
        });
    }
};

TEST_F(PropertiesInspectorRefresh, ASelectedShapeShowsItsBlocksInOneLayoutOfTheFrame)
{
    ASSERT_TRUE(test::waitIdleUntil([&] { return allOpen(); }));
    test::settle();
    QWidget* frame = inspector()->sectionFrame(Section::shapeAndLayout);
    QWidget* style = find<QWidget>("image-editor-shape-style");
    QWidget* radius = find<QWidget>("image-editor-shape-corner-radius");
    ASSERT_TRUE(style && radius);
    ASSERT_FALSE(style->isVisible());

    // The picture's frame holds no shape blocks; the rectangle brings the
    // style block and the corner rows, each a showing of its own.
    EventTally resizes(QEvent::Resize);
    resizes.watch(frame);
    select(firstShapeID);
    inspector()->refresh();
    EXPECT_TRUE(style->isVisible());
    EXPECT_TRUE(radius->isVisible());
    EXPECT_EQ(resizes.counts[frame], 1) << "the frame was laid out at each block's showing";
    test::settle();
    EXPECT_GE(frame->height(), style->height() + radius->height());
    EXPECT_EQ(style->mapTo(frame, QPoint()).x(), 0);
}

TEST_F(PropertiesInspectorRefresh, StyleRowsOfAnotherLayerAlikeKeepWhatTheyShowAndShowWhatChanges)
{
    ASSERT_TRUE(test::waitIdleUntil([&] { return allOpen(); }));
    select(firstShapeID);
    test::settle();
    // The layer style's rows, which read the style alone.
    std::vector<ImageEditorStyleCheckBoxRow*> checks;
    std::vector<ImageEditorTypedValueField*> fields;
    for (int section = int(Section::layerStyle); section <= int(Section::bevel); ++section) {
        QWidget* frame = inspector()->sectionFrame(Section(section));
        for (auto* row : frame->findChildren<ImageEditorStyleCheckBoxRow*>()) {
            if (row->isVisible())
                checks.push_back(row);
        }
        for (auto* field : frame->findChildren<ImageEditorTypedValueField*>()) {
            if (field->isVisible())
                fields.push_back(field);
        }
    }
    ASSERT_GT(checks.size(), 3U);
    ASSERT_GT(fields.size(), 3U);
    EventTally sheets(QEvent::StyleChange);
    EventTally tips(QEvent::ToolTipChange);
    for (ImageEditorStyleCheckBoxRow* row : checks)
        sheets.watch(row->button());
    for (ImageEditorTypedValueField* field : fields)
        tips.watch(field);

    // Alike in every style value: no row is told anything again.
    select(secondShapeID);
    test::settle();
    EXPECT_EQ(sheets.total(), 0) << "a check row set its style sheet again";
    EXPECT_EQ(tips.total(), 0) << "a value field was told the text it shows";

    // A shadow and a stroke switched on, the shadow stronger: they show.
    std::map<ImageEditorStyleCheckBoxRow*, QString> symbols;
    for (ImageEditorStyleCheckBoxRow* row : checks)
        symbols[row] = row->symbol();
    std::map<ImageEditorTypedValueField*, QString> texts;
    for (ImageEditorTypedValueField* field : fields)
        texts[field] = field->shownText();
    viewModel->document.modify([&](ImageEditorDocument& document) {
        for (std::size_t i = 0; i < document.layers.size(); ++i) {
            if (document.layers[i].id != secondShapeID)
                continue;
            ImageEditorLayerStyle style = document.layers[i].style;
            style.shadowEnabled = true;
            style.shadowUsesGlobalLight = false;
            style.strokeEnabled = true;
            style.shadowOpacity = 0.8;
            document.layers.edit(i).style = style;
        }
    });
    test::settle();
    int symbolsChanged = 0;
    for (ImageEditorStyleCheckBoxRow* row : checks)
        symbolsChanged += row->symbol() != symbols[row] ? 1 : 0;
    int textsChanged = 0;
    for (ImageEditorTypedValueField* field : fields)
        textsChanged += field->shownText() != texts[field] ? 1 : 0;
    EXPECT_GE(symbolsChanged, 1);
    EXPECT_GE(textsChanged, 1);
    EXPECT_GE(sheets.total(), 1);

    // Back on the first, the rows show its values again.
    select(firstShapeID);
    test::settle();
    for (ImageEditorStyleCheckBoxRow* row : checks)
        EXPECT_EQ(row->symbol(), symbols[row]);
    for (ImageEditorTypedValueField* field : fields)
        EXPECT_EQ(field->shownText(), texts[field]);
}

} // namespace
} // namespace nilt
