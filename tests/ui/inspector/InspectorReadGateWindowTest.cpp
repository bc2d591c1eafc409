// The sections of a whole editor window's Properties panel as actions go
// by: which refresh, and what they show after each edit that changes what
// they read.
#include "support/EditorViewFixture.h"
#include "support/EventLoopSupport.h"
#include "support/ViewModelTestSupport.h"

#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorLayerSelection.h"
#include "filters/ImageEditorSmartFilterEditing.h"
#include "panels/ImageEditorWorkspaceCommands.h"
#include "platform/L10n.h"
#include "selection/ImageEditorSelectionOperations.h"
#include "selection/ImageEditorWholeSelectionCommands.h"
#include "ui/controls/ImageEditorLayerPropertySlider.h"
#include "ui/inspector/ImageEditorInspectorLayerHeaderSection.h"
#include "ui/inspector/ImageEditorInspectorReadGate.h"
#include "ui/inspector/ImageEditorPropertiesInspector.h"
#include "ui/inspector/ImageEditorInspectorValueStepper.h"
#include "ui/workspace/EditorButtonSurface.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

namespace nilt {
namespace {

// Drives a whole editor window that holds a pixel, a shape and a text layer, and finds out which
// inspector sections refresh by comparing the read gates' run counts before and after an action.
// The base fixture supplies the window, the edits and the sum for three sections; the derived one
// counts five more and turns a rise into a list of names. The tests are tables whose rows run in
// order on one window, so a row starts from the document, tool and selection left by the row
// before. Published changes must be settled before a count or a widget is read.
class InspectorReadGateWindow : public ::testing::Test, public test::EditorViewFixture {
protected:
    // The layers go in before open(), so the window starts with all three and their first
    // refreshes are settled before a test takes a count.
    InspectorReadGateWindow()
    {
        ImageEditorLayer paint = ImageEditorLayer::make(QStringLiteral("Paint"), QSizeF(400, 300));
        paint.image = test::ViewModelFixture::image(400, 300, Qt::red);
        pixelID = addLayer(paint);
        ImageEditorShapeContent box;
        box.kind = ImageEditorShapeKind::rectangle;
        // The first value the radius row is expected to show, and the one it returns to after
        // undo.
        box.cornerRadius = 6;
        shapeID = addLayer(ImageEditorLayer::shape(QStringLiteral("Box"), box, QRectF(20, 20, 120, 80)));
        ImageEditorTextContent words;
        words.text = QStringLiteral("Hello");
        words.fontSize = 20;
        textID = addLayer(ImageEditorLayer::text(QStringLiteral("Words"), words, 10, 200));
        open();
        settle();
    }

    // Runs one change on the edit's document and commits it as a single step, so that one
    // viewModel->undo() in a later row takes back the whole change. Changes made to
    // step.document() reach the window through the commit, and the caller still has to settle.
    void edit(const std::function<void(ImageEditorDocument&)>& change) const
    {
        ImageEditorEdit step(*viewModel);
        change(step.document());
        step.commit(QStringLiteral("Edit"));
    }
    // The index is dereferenced without a check, so the ID must belong to a layer of this
    // document. The reference is meant for use inside the edit callback that was handed the
    // document.
    static ImageEditorLayer& layerIn(ImageEditorDocument& document, const QUuid& id)
    {
        return document.layers.edit(*document.layers.indexOf(id));
    }
    // Matches on the title key held as a property, not on the displayed text, so the lookup
    // doesn't depend on the language. Gives null when no button has the key, and the caller below
    // dereferences the result, so the key must exist.
    EditorButtonSurface* selectionButton(const char* key) const
    {
        for (auto* b :
             find<QWidget>("image-editor-inspector-selection-and-fill")->findChildren<EditorButtonSurface*>()) {
            if (b->property("titleKey").toString() == QLatin1String(key))
                return b;
        }
        return nullptr;
    }
    // Two passes, so that a change published while the first one is being delivered is delivered
    // as well before the test reads anything.
    static void settle()
    {
        test::settlePublishedChanges();
        test::settlePublishedChanges();
    }
    using Section = ImageEditorPropertiesInspector::Section;
    // The gate keeps a running total per section content, so a single reading means little; tests
    // subtract or compare two readings. A section that has no content yet counts as 0.
    std::uint64_t refreshesIn(Section section) const
    {
        const QWidget* content =
            find<ImageEditorPropertiesInspector>("image-editor-properties-inspector")->sectionContent(section);
        return content ? ImageEditorInspectorReadGate::refreshesRunIn(*content) : 0;
    }
    // The shape, selection and text sections'.
    std::uint64_t layoutRefreshes() const
    {
        // A sum can't tell which section refreshed: a difference of 1 is one refresh in one of the
        // three.
        return refreshesIn(Section::shapeAndLayout) + refreshesIn(Section::selectionAndFill)
               + refreshesIn(Section::text);
    }

    QUuid pixelID;
    QUuid shapeID;
    QUuid textID;
};

// The rows depend on their order: the undo takes back the pixel edit just above it, the stroke
// uses the brush picked by the first row, and Deselect has a selection to clear because of the
// earlier Select All.
TEST_F(InspectorReadGateWindow, ActionsThatChangeNothingTheSectionsReadRefreshNoneOfThem)
{
    // Each of the three sections shows for each of these layers.
    const struct {
        const char* name;
        QUuid layer;
        std::function<void()> action;
        // Select All changes what the selection section reads, alone.
        std::uint64_t refreshes = 0;
    } actions[] = {
        {"a tool change on a pixel layer", pixelID, [&] { selectTool(*viewModel, ImageEditorTool::brush); }},
        {"a brush stroke", pixelID,
         [&] {
             drag(QPointF(40, 40), {QPointF(120, 80), QPointF(200, 120)});
         }},
        {"a pixel edit", pixelID,
         [&] { edit([&](ImageEditorDocument& d) { layerIn(d, pixelID).image.bitmap.fill(Qt::blue); }); }},
        {"its undo", pixelID, [&] { viewModel->undo(); }},
        {"a tool change on a shape", shapeID, [&] { selectTool(*viewModel, ImageEditorTool::move); }},
        {"a move of a layer not selected", shapeID,
         [&] { edit([&](ImageEditorDocument& d) { layerIn(d, pixelID).frame.translate(7, 3); }); }},
        {"Select All on a shape", shapeID, [&] { selectAll(*viewModel); }, 1},
        {"a tool change on a text layer", textID, [&] { selectTool(*viewModel, ImageEditorTool::brush); }},
        {"Deselect on a text layer", textID, [&] { clearSelection(*viewModel); }, 1},
    };
    for (const auto& a : actions) {
        // Selecting a layer refreshes sections by itself, so it is done and settled before the
        // first reading. Otherwise its refreshes would be charged to the action.
        selectLayer(*viewModel, a.layer);
        settle();
        const std::uint64_t refreshes = layoutRefreshes();
        a.action();
        settle();
        // An exact match, so an extra refresh fails as well as a missing one. With readings of 12
        // and then 13, Select All passes and a tool change fails.
        EXPECT_EQ(layoutRefreshes() - refreshes, a.refreshes) << a.name;
    }
}

// Values are checked here, not counts, to show that a gate which skips refreshes still lets
// through the edits that matter. Undo and redo are included because they change the document
// without a new edit.
TEST_F(InspectorReadGateWindow, EachRowShowsItsValueAfterTheEditsThatChangeIt)
{
    // Reports a hidden stepper as "hidden" instead of its number, so a value left over in a row
    // that is no longer shown can't pass for the current one.
    const auto radius = [&] {
        auto* stepper = find<ImageEditorInspectorValueStepper>("image-editor-shape-corner-radius");
        return stepper->isVisible() ? QString::number(stepper->shownValue()) : QStringLiteral("hidden");
    };
    const auto text = [&] { return find<QLineEdit>("image-editor-inspector-text-value")->text(); };
    const auto shown = [&](const char* key) {
        // The inner function outlives this call, so it takes the key by value; a reference to the
        // parameter would dangle by the time a row uses it. The button is looked up again on each
        // reading.
        return [this, key] {
            EditorButtonSurface* b = selectionButton(key);
            // Visibility is tested first, so a button that is both hidden and disabled reads as
            // "hidden".
            return !b->isVisible()  ? QStringLiteral("hidden")
                   : b->isEnabled() ? QStringLiteral("enabled")
                                    : QStringLiteral("disabled");
        };
    };
    const auto fromLayer = shown("imageEditor.action.selectionFromLayer");
    const auto invert = shown("imageEditor.action.invertSelection");
    const struct {
        const char* name;
        std::function<void()> edit;
        std::function<QString()> shown;
        QString expected;
    } cases[] = {
        {"the shape selected", [&] { selectLayer(*viewModel, shapeID); }, radius, QStringLiteral("6")},
        {"its radius",
         [&] {
             edit([&](ImageEditorDocument& d) {
                 ImageEditorLayer& l = layerIn(d, shapeID);
                 // The shape is copied out of the layer's kind, changed and assigned back whole.
                 // The dereference requires the layer to be a shape, which shapeID's layer is.
                 ImageEditorLayerKind::Shape shape = *l.kind.get<ImageEditorLayerKind::Shape>();
                 shape.content.cornerRadius = 11;
                 l.kind = std::move(shape);
             });
         },
         radius, QStringLiteral("11")},
        {"its undo", [&] { viewModel->undo(); }, radius, QStringLiteral("6")},
        {"its redo", [&] { viewModel->redo(); }, radius, QStringLiteral("11")},
        {"the text layer selected", [&] { selectLayer(*viewModel, textID); }, text, QStringLiteral("Hello")},
        {"the text setting written", [&] { viewModel->textTool.textValue = QStringLiteral("New"); }, text,
         QStringLiteral("New")},
        {"a shape selected again", [&] { selectLayer(*viewModel, shapeID); }, radius, QStringLiteral("11")},
        {"the pixel layer selected", [&] { selectLayer(*viewModel, pixelID); }, radius, QStringLiteral("hidden")},
        {"its transparency read", [] {}, fromLayer, QStringLiteral("enabled")},
        {"its pixels cleared",
         [&] { edit([&](ImageEditorDocument& d) { layerIn(d, pixelID).image.bitmap.fill(Qt::transparent); }); },
         fromLayer, QStringLiteral("disabled")},
        {"painted again",
         [&] { edit([&](ImageEditorDocument& d) { layerIn(d, pixelID).image.bitmap.fill(Qt::green); }); }, fromLayer,
         QStringLiteral("enabled")},
        {"no selection", [] {}, invert, QStringLiteral("hidden")},
        {"Select All", [&] { selectAll(*viewModel); }, invert, QStringLiteral("enabled")},
        {"Deselect", [&] { clearSelection(*viewModel); }, invert, QStringLiteral("hidden")},
        {"the layer locked", [&] { edit([&](ImageEditorDocument& d) { layerIn(d, shapeID).isLocked = true; }); },
         radius, QStringLiteral("hidden")},
    };
    for (const auto& c : cases) {
        // Some rows have an empty edit: they read another control in the state the previous row
        // left, such as the button for a selection from the layer once the pixel layer is
        // selected.
        c.edit();
        settle();
        // Compared as std::string so that a failure prints both values as readable text.
        EXPECT_EQ(c.shown().toStdString(), c.expected.toStdString()) << c.name;
    }
}

// The sections that read little besides the selected layers and a few
// controls, each by its gate's count.
class InspectorRemainingSectionsWindow : public InspectorReadGateWindow {
protected:
    // The order is part of the tests: refreshedSince() joins names in this order, and the expected
    // strings below are written to match it. Moving an entry would break those strings though the
    // same sections refreshed.
    static constexpr std::array<std::pair<Section, const char*>, 5> sections{{
        {Section::layerHeader, "layer header"},
        {Section::adjustment, "adjustment"},
        {Section::filterParameters, "filter"},
        {Section::smartFilters, "smart filter"},
        {Section::penAndLayerCommands, "pen and commands"},
    }};
    // One reading of the counts, with index i belonging to sections[i]. Two such arrays can
    // therefore be compared position by position.
    std::array<std::uint64_t, sections.size()> refreshes() const
    {
        std::array<std::uint64_t, sections.size()> counts{};
        for (std::size_t i = 0; i < sections.size(); ++i)
            counts[i] = refreshesIn(sections[i].first);
        return counts;
    }
    // The sections whose count rose since `before`, by name.
    std::string refreshedSince(const std::array<std::uint64_t, sections.size()>& before) const
    {
        std::string names;
        const auto after = refreshes();
        for (std::size_t i = 0; i < sections.size(); ++i) {
            // Tells whether a section refreshed, not how often. Counts of 3, 5, 2, 4, 1 that
            // become 4, 5, 2, 4, 3 give "layer header, pen and commands"; equal counts give an
            // empty string.
            if (after[i] != before[i])
                names += std::string(names.empty() ? "" : ", ") + sections[i].second;
        }
        return names;
    }
};

// The reverse of the test after it: all five sections must stay still while the canvas is in use
// or an unselected layer changes. The undo rows check that going back is as quiet as the edit was.
TEST_F(InspectorRemainingSectionsWindow, StrokesHoversAndWritesElsewhereRefreshNone)
{
    selectLayer(*viewModel, pixelID);
    // Picked before the table runs, so the refresh of the pen section that a tool change may bring
    // isn't counted against the stroke.
    selectTool(*viewModel, ImageEditorTool::brush);
    settle();
    const struct {
        const char* name;
        QUuid layer;
        std::function<void()> action;
    } actions[] = {
        {"a brush stroke, its press, steps and release", pixelID,
         [&] {
             send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at(QPointF(40, 40)));
             // Settled after the press and after each move, so that each step's changes are
             // delivered on their own. Settling once at the end could merge them and hide a
             // refresh that happens during the stroke.
             settle();
             for (int step = 1; step <= 6; ++step) {
                 // Step 6 ends at 40 + 120, 40 + 60, which is (160, 100), the point where the
                 // button is then released.
                 send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, at(QPointF(40 + step * 20, 40 + step * 10)));
                 settle();
             }
             send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at(QPointF(160, 100)));
         }},
        {"the stroke's undo", pixelID, [&] { viewModel->undo(); }},
        {"a hover", pixelID,
         [&] {
             for (int i = 0; i < 4; ++i) {
                 // No button is held, so these moves, at x 200, 215, 230 and 245, hover and don't
                 // paint.
                 send(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, at(QPointF(200 + i * 15, 150)));
                 settle();
             }
         }},
        {"a pixel edit of a layer not selected", shapeID,
         [&] { edit([&](ImageEditorDocument& d) { layerIn(d, pixelID).image.bitmap.fill(Qt::blue); }); }},
        {"a move of a layer not selected", shapeID,
         [&] { edit([&](ImageEditorDocument& d) { layerIn(d, textID).frame.translate(7, 3); }); }},
        {"the undo of that move", shapeID, [&] { viewModel->undo(); }},
    };
    for (const auto& a : actions) {
        selectLayer(*viewModel, a.layer);
        settle();
        // Read after the selection has settled, since going from the pixel layer to the shape
        // refreshes sections of its own.
        const auto shown = refreshes();
        a.action();
        settle();
        EXPECT_EQ(refreshedSince(shown), "") << a.name;
    }
}

// Each row checks two things: what a control shows after the edit, and exactly which of the five
// sections refreshed for it. A section that refreshes without need fails the row just as one left
// stale does.
TEST_F(InspectorRemainingSectionsWindow, EachSectionShowsTheEditsThatChangeWhatItReads)
{
    const auto header = [&] { return find<ImageEditorInspectorLayerHeaderSection>("image-editor-layer-properties"); };
    const auto name = [&] { return header()->nameField()->text(); };
    const auto slider = [&](std::size_t i) {
        // The index is copied because the outer call has returned when a row runs this; header is
        // captured by reference and lives as long as the test body.
        return [&, i] {
            const ImageEditorLayerPropertySlider* row = header()->sliders()[i];
            // The suffix lets one string check value and state together: mask density goes from "1
            // disabled" to "1" when the layer gets a mask, though the number stays the same.
            return QString::number(row->slider()->value()) + (row->slider()->isEnabled() ? "" : " disabled");
        };
    };
    const auto opacity = slider(0);
    const auto maskDensity = slider(6);
    const auto stepper = [&](const char* id) {
        return [this, id] { return QString::number(find<ImageEditorInspectorValueStepper>(id)->shownValue()); };
    };
    const auto picker = [&](const char* id) { return [this, id] { return find<QComboBox>(id)->currentText(); }; };
    const auto penButton = [&](const char* key) {
        return [this, key] {
            for (auto* b :
                 find<QWidget>("image-editor-inspector-pen-and-layer-commands")->findChildren<EditorButtonSurface*>()) {
                // Matched by the localized title. "missing" keeps a button that isn't there apart
                // from one that is merely hidden.
                if (b->text() == L10n::string(QLatin1String(key)))
                    return b->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden");
            }
            return QStringLiteral("missing");
        };
    };
    const auto cards = [&] {
        // Cards are counted by the common start of their object names, as the rest of the name
        // differs from card to card.
        return QString::number(find<QWidget>("image-editor-inspector-smart-filters")
                                   ->findChildren<QWidget*>(QRegularExpression("^image-editor-smart-filter-card-"))
                                   .size());
    };
    const struct {
        const char* name;
        std::function<void()> edit;
        std::function<QString()> shown;
        QString expected;
        // The full list of sections, in the order of the sections array and with the same names.
        const char* refreshed;
    } cases[] = {
        {"the shape selected", [&] { selectLayer(*viewModel, shapeID); }, name, "Box",
         "layer header, adjustment, smart filter, pen and commands"},
        {"its opacity", [&] { edit([&](ImageEditorDocument& d) { layerIn(d, shapeID).opacity = 0.5; }); }, opacity,
         "0.5", "layer header, adjustment, smart filter, pen and commands"},
        {"its undo", [&] { viewModel->undo(); }, opacity, "1",
         "layer header, adjustment, smart filter, pen and commands"},
        {"its redo", [&] { viewModel->redo(); }, opacity, "0.5",
         "layer header, adjustment, smart filter, pen and commands"},
        {"the pixel layer selected", [&] { selectLayer(*viewModel, pixelID); }, maskDensity, "1 disabled",
         "layer header, adjustment, smart filter, pen and commands"},
        {"a mask added",
         [&] {
             edit([&](ImageEditorDocument& d) {
                 layerIn(d, pixelID).mask = test::ViewModelFixture::image(400, 300, Qt::white);
             });
         },
         maskDensity, "1", "layer header, adjustment, smart filter, pen and commands"},
        {"the selected layer moved",
         [&] { edit([&](ImageEditorDocument& d) { layerIn(d, pixelID).frame.translate(10, 0); }); },
         stepper("image-editor-transform-x"), "10", "layer header, adjustment, smart filter, pen and commands"},
        {"its pixels painted in a smaller box",
         [&] {
             edit([&](ImageEditorDocument& d) {
                 QImage& pixels = layerIn(d, pixelID).image.bitmap;
                 // Clearing first leaves the rectangle as the only painted area, so the width
                 // stepper is expected to show 50, the painted box, and not the 400 of the whole
                 // bitmap.
                 pixels.fill(Qt::transparent);
                 // The temporary painter is destroyed at the end of this statement, so painting
                 // has ended before the edit is committed.
                 QPainter(&pixels).fillRect(10, 10, 50, 40, Qt::green);
             });
         },
         stepper("image-editor-transform-width"), "50", "adjustment"},
        {"the canvas width field's value", [&] { viewModel->readouts.targetCanvasWidth = 640; },
         stepper("image-editor-document-canvas-width"), "640", "adjustment"},
        {"the adjustment picked",
         [&] { viewModel->adjustmentControls.selectedAdjustment = ImageEditorAdjustment::invert; },
         picker("image-editor-inspector-adjustment-picker"), "Invert", "adjustment"},
        {"the filter picked", [&] { viewModel->filterControls.selectedFilter = ImageEditorFilter::median; },
         picker("image-editor-inspector-filter-picker"), "Median", "filter, smart filter"},
        {"a smart filter added", [&] { (void)addSmartFilter(*viewModel); }, cards, "1",
         "layer header, adjustment, smart filter, pen and commands"},
        {"its undo", [&] { viewModel->undo(); }, cards, "0",
         "layer header, adjustment, smart filter, pen and commands"},
        {"the pen picked", [&] { selectTool(*viewModel, ImageEditorTool::pen); },
         penButton("imageEditor.action.penFinishOpen"), "shown", "pen and commands"},
        {"the text layer selected", [&] { selectLayer(*viewModel, textID); },
         penButton("imageEditor.action.layerTextUpdate"), "shown",
         "layer header, adjustment, smart filter, pen and commands"},
    };
    for (const auto& c : cases) {
        // Taken before the edit, even when the edit selects a layer: here the refreshes a
        // selection brings are part of what is checked.
        const auto before = refreshes();
        c.edit();
        settle();
        EXPECT_EQ(c.shown().toStdString(), c.expected.toStdString()) << c.name;
        EXPECT_EQ(refreshedSince(before), c.refreshed) << c.name;
    }
}

} // namespace
} // namespace nilt
