// The Figma sections of the properties inspector in a whole editor window,
// driven through their widgets: the variables and source sections in the
// layer section, the image fill section, and the component property rows.
#include "support/EditorViewFixture.h"
#include "support/EventLoopSupport.h"
#include "support/ViewModelTestSupport.h"

#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorLayerSelection.h"
#include "panels/ImageEditorWorkspaceCommands.h"
#include "selection/ImageEditorWholeSelectionCommands.h"
#include "platform/L10n.h"
#include "platform/PlatformImage.h"
#include "ui/inspector/ImageEditorFigmaSizeConstraintsBlock.h"
#include "ui/inspector/ImageEditorFigmaSourceSections.h"
#include "ui/inspector/ImageEditorInspectorControls.h"
#include "ui/inspector/ImageEditorInspectorReadGate.h"
#include "ui/inspector/ImageEditorInspectorValueStepper.h"
#include "ui/inspector/ImageEditorPropertiesInspector.h"
#include "ui/workspace/EditorButtonSurface.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QCheckBox>
#include <QClipboard>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace nilt {
namespace {

using test::settle;

// A link to a file on the Figma host, which the source section accepts for its open and copy
// buttons.
const QUrl fileLink(QStringLiteral("https://www.figma.com/design/abcdef/Poster-Kit?node-id=3-4"));

// Each test gets a freshly opened window. The helpers write the view model's document, let the
// event loop settle and then leave the test to read the widgets, so a check covers the way from
// document to inspector. Clicks cover the way back.
class FigmaSectionsWindow : public ::testing::Test, public test::EditorViewFixture {
protected:
    FigmaSectionsWindow() { open(); }

    // Appends the layers and makes the first one primary; an empty set selects that one alone. The
    // list must not be empty, since its first element is read. Returns the first layer's id.
    QUuid addLayers(std::vector<ImageEditorLayer> layers, std::set<QUuid> selected)
    {
        ImageEditorDocument document = viewModel->document.get();
        for (ImageEditorLayer& layer : layers)
            document.layers.push_back(layer);
        document.selectedLayerID = layers.front().id;
        document.selectedLayerIDs = selected.empty() ? std::set<QUuid>{layers.front().id} : selected;
        // Layers and selection are changed on a copy and assigned together, so the window never
        // sees a selection that points at a layer not yet there.
        viewModel->document = std::move(document);
        settle();
        return layers.front().id;
    }
    // Writes the document directly, without an ImageEditorEdit step, so it also changes a locked
    // layer and commits nothing to undo. It needs a selected layer: the index is dereferenced
    // unchecked.
    void editSelected(const std::function<void(ImageEditorLayer&)>& change)
    {
        ImageEditorDocument document = viewModel->document.get();
        change(document.layers.edit(std::size_t(*document.selectedLayerIndex())));
        viewModel->document = std::move(document);
        settle();
    }
    // The reference points into the current document. Use it at once and call again after each
    // write, as the document may be replaced.
    const ImageEditorLayer& selected() const
    {
        const ImageEditorDocument& document = viewModel->document.get();
        return document.layers[std::size_t(*document.selectedLayerIndex())];
    }
    // A widget that was never built and one that is hidden both count as not shown. Visibility
    // includes the parents, so a row in a hidden section is not shown either.
    bool shown(const QString& name) const
    {
        const QWidget* widget = view->findChild<QWidget*>(name);
        return widget && widget->isVisible();
    }
    // Opens the picker's list and clicks the row, as a user chooses.
    static void choose(QComboBox* picker, int row)
    {
        // The list must be open and laid out before a row has a rectangle to click. The click goes
        // to the viewport, because that is where an item view receives its mouse events.
        picker->showPopup();
        settle();
        QAbstractItemView* list = picker->view();
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        settle();
    }
    static void click(QAbstractButton* button)
    {
        // A missing button fails the test here and leaves only this helper; the caller goes on
        // with its next line.
        ASSERT_TRUE(button);
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
    }
};

TEST_F(FigmaSectionsWindow, VariablesAndSourceSectionsListTheSelectionAndCopyThroughTheirButtons)
{
    // The layer has a component role but no node type, so the type line falls back to a dash while
    // the role line is shown.
    ImageEditorLayer hero = ImageEditorLayer::make(QStringLiteral("Hero"), QSizeF(20, 20));
    hero.niltFigma.edit().niltFigmaSourceID = QStringLiteral("1:2");
    hero.niltFigma.edit().niltFigmaSourceURL = fileLink;
    hero.niltFigma.edit().niltFigmaComponentRole = NiltFigmaComponentRole::componentSet;
    hero.niltFigma.edit().niltFigmaVariableBindings = {{QStringLiteral("fills"), QStringLiteral("V1")},
                                                       {QStringLiteral("strokes"), QStringLiteral("V1")}};
    ImageEditorLayer other = ImageEditorLayer::make(QStringLiteral("Other"), QSizeF(20, 20));
    other.niltFigma.edit().niltFigmaVariableBindings = {{QStringLiteral("fills"), QStringLiteral("V1")}};
    // Both layers are selected because the variables section lists the bindings of the whole
    // selection, while the source section shows the primary layer.
    addLayers({hero, other}, {hero.id, other.id});

    ASSERT_TRUE(shown(QStringLiteral("image-editor-figma-variables")));
    EXPECT_TRUE(shown(QStringLiteral("image-editor-copy-figma-variable-fills:V1")));
    EXPECT_TRUE(shown(QStringLiteral("image-editor-copy-figma-variable-strokes:V1")));
    click(find<EditorButtonSurface>(QStringLiteral("image-editor-copy-figma-variables")));
    // Three bindings give two lines: fills to V1 occurs on both layers and is merged, strokes to
    // V1 remains. Merging goes by property and variable together, otherwise a single V1 would be
    // left.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("V1\nV1")) << "one shared binding, listed once";
    // The button of a single row reports the property it belongs to, not the variable id.
    click(find<QToolButton>(QStringLiteral("image-editor-copy-figma-variable-strokes:V1")));
    EXPECT_EQ(viewModel->workspace.statusText.get(),
              L10n::format(QStringLiteral("imageEditor.status.figmaVariableCopied"), QStringLiteral("strokes")));

    ASSERT_TRUE(shown(QStringLiteral("image-editor-figma-source")));
    EXPECT_EQ(find<QLabel>(QStringLiteral("image-editor-figma-source-type"))->text(), QStringLiteral("\u2014"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("image-editor-figma-component-role"))->text(),
              QStringLiteral("COMPONENT_SET"));
    EXPECT_TRUE(shown(QStringLiteral("image-editor-open-figma-source-url")));
    EXPECT_TRUE(shown(QStringLiteral("image-editor-copy-figma-source-url")));
    // The size constraints sit inside the source section.
    auto* source = find<ImageEditorFigmaSourceSection>(QStringLiteral("image-editor-figma-source"));
    // Searched from the section and not from the window, so the check proves where the block sits.
    EXPECT_TRUE(source->findChild<ImageEditorFigmaSizeConstraintsBlock*>(
        QStringLiteral("image-editor-figma-size-constraints")));
    click(find<EditorButtonSurface>(QStringLiteral("image-editor-copy-figma-source")));
    // Only the primary layer has a source id, so the copied text is that one id.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("1:2"));

    // A link to another host: no link buttons; a node type; no role line.
    editSelected([](ImageEditorLayer& layer) {
        // The host starts with the Figma name but ends in another domain, so a check on the
        // beginning of the host alone would wrongly keep the buttons.
        layer.niltFigma.edit().niltFigmaSourceURL =
            QUrl(QStringLiteral("https://figma.com.example.net/design/abcdef/X"));
        layer.niltFigma.edit().niltFigmaNodeType = QStringLiteral("FRAME");
        layer.niltFigma.edit().niltFigmaComponentRole.reset();
    });
    // Only the link's buttons go; the section stays, since the source id is still set.
    EXPECT_FALSE(shown(QStringLiteral("image-editor-open-figma-source-url")));
    EXPECT_FALSE(shown(QStringLiteral("image-editor-copy-figma-source-url")));
    EXPECT_FALSE(shown(QStringLiteral("image-editor-figma-component-role")));
    EXPECT_EQ(find<QLabel>(QStringLiteral("image-editor-figma-source-type"))->text(), QStringLiteral("FRAME"));

    // An empty id still counts as a source; no id hides the section.
    editSelected([](ImageEditorLayer& layer) { layer.niltFigma.edit().niltFigmaSourceID = QString(); });
    EXPECT_TRUE(shown(QStringLiteral("image-editor-figma-source")));
    editSelected([](ImageEditorLayer& layer) {
        // Resetting empties the optional itself, unlike the empty string assigned just before,
        // which still counts as present.
        layer.niltFigma.edit().niltFigmaSourceID.reset();
        layer.niltFigma.edit().niltFigmaVariableBindings.clear();
    });
    EXPECT_FALSE(shown(QStringLiteral("image-editor-figma-source")));
    EXPECT_TRUE(shown(QStringLiteral("image-editor-figma-variables"))) << "the other selected layer keeps its binding";
}

// The source section reads its layer again only when the layer or the size
// drafts changed: it read it after every write of the document, of another
// layer or of the selection among them.
TEST_F(FigmaSectionsWindow, TheSourceSectionReadsItsLayerOnlyWhenWhatItShowsChanged)
{
    ImageEditorLayer hero = ImageEditorLayer::make(QStringLiteral("Hero"), QSizeF(300, 200));
    // The layer needs pixels for the brush stroke below to have something to write to.
    hero.image = test::ViewModelFixture::image(300, 200, Qt::red);
    hero.niltFigma.edit().niltFigmaSourceID = QStringLiteral("1:2");
    hero.niltFigma.edit().niltFigmaSourceURL = fileLink;
    hero.niltFigma.edit().niltFigmaNodeType = QStringLiteral("FRAME");
    hero.niltFigma.edit().niltFigmaSizeConstraints = NiltFigmaSizeConstraints{.minWidth = 40};
    ImageEditorLayer card = ImageEditorLayer::make(QStringLiteral("Card"), QSizeF(40, 40));
    card.niltFigma.edit().niltFigmaSourceID = QStringLiteral("5:6");
    // Kept before the layer is copied into the document, because addLayers returns only the first
    // layer's id.
    const QUuid cardID = card.id;
    const QUuid heroID = addLayers({hero, card}, {});
    auto* source = find<ImageEditorFigmaSourceSection>(QStringLiteral("image-editor-figma-source"));
    // Looks the label up on each call, so a label that a refresh replaced is never read through an
    // old pointer.
    const auto type = [&] { return find<QLabel>(QStringLiteral("image-editor-figma-source-type"))->text(); };
    const auto sourceID = [&] {
        // The visible text may be shortened to fit, so the full text is compared.
        return find<ImageEditorInspectorElidedLabel>(QStringLiteral("image-editor-figma-source-id"))->fullText();
    };
    // Unlike editSelected, this commits a step, which gives the undo case below something to take
    // back. The id must belong to a layer of the document.
    const auto editLayer = [&](const QUuid& id, const std::function<void(ImageEditorLayer&)>& change) {
        ImageEditorEdit step(*viewModel);
        change(step.document().layers.edit(*step.document().layers.indexOf(id)));
        step.commit(QStringLiteral("Edit"));
        settle();
    };
    // The cases share one window and run in order: the undo takes back the node type written just
    // before it, and the other layer is selected last because that changes what the section shows.
    // Each row gives the number of reads its action may cause and the text that must be visible
    // afterwards.
    const struct {
        const char* name;
        std::function<void()> action;
        std::uint64_t reads;
        std::function<QString()> shown;
        QString expected;
    } cases[] = {
        {"a tool change", [&] { selectTool(*viewModel, ImageEditorTool::brush); }, 0, type, "FRAME"},
        {"a brush stroke: its press and steps, then the release that writes the layer",
         [&] {
             drag(QPointF(40, 40), {QPointF(80, 60), QPointF(120, 80), QPointF(160, 100)});
             settle();
         },
         1, type, "FRAME"},
        {"a hover",
         [&] {
             for (int i = 0; i < 4; ++i) {
                 // Moves with no button held, so they hover over the canvas and draw nothing, even
                 // with the brush selected.
                 send(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, at(QPointF(60 + i * 20, 120)));
                 settle();
             }
         },
         0, type, "FRAME"},
        {"a write of a layer not selected", [&] { editLayer(cardID, [](ImageEditorLayer& l) { l.opacity = 0.5; }); }, 0,
         type, "FRAME"},
        {"Select All",
         [&] {
             // The selection grows, but the primary layer stays the same, so the section has
             // nothing new to read.
             selectAll(*viewModel);
             settle();
         },
         0, type, "FRAME"},
        {"its node type written",
         [&] {
             editLayer(heroID,
                       [](ImageEditorLayer& l) { l.niltFigma.edit().niltFigmaNodeType = QStringLiteral("GROUP"); });
         },
         1, type, "GROUP"},
        {"its undo",
         [&] {
             viewModel->undo();
             settle();
         },
         1, type, "FRAME"},
        {"the other layer selected",
         [&] {
             // This layer has no node type, so the check switches to its source id, 5:6.
             selectLayer(*viewModel, cardID);
             settle();
         },
         1, sourceID, "5:6"},
    };
    // Done before the first count, so that reads caused by selecting the layer are not charged to
    // a case.
    selectLayer(*viewModel, heroID);
    settle();
    ASSERT_TRUE(source->isVisible());
    for (const auto& c : cases) {
        // The counter also holds the reads made while the window opened, so only the difference
        // over the action is compared.
        const std::uint64_t before = source->readsRun();
        c.action();
        EXPECT_EQ(source->readsRun() - before, c.reads) << c.name;
        // Converted to standard strings so that a failure prints both texts legibly.
        EXPECT_EQ(c.shown().toStdString(), c.expected.toStdString()) << c.name;
    }
}

// The image fill and component property sections of an imported layer read
// it again only when it, a group holding it or what the property rows keep
// in the window's view state changed: strokes, hovers, writes elsewhere and
// Select All read neither, and each change shows.
TEST_F(FigmaSectionsWindow, TheImageFillAndPropertySectionsReadTheirLayerOnlyWhenWhatTheyShowChanged)
{
    ImageEditorLayer hero = ImageEditorLayer::make(QStringLiteral("Hero"), QSizeF(300, 200));
    hero.image = test::ViewModelFixture::image(300, 200, Qt::red);
    // The fill starts without a scale mode, which the picker shows as FILL until a case below
    // writes TILE.
    hero.niltFigma.edit().niltFigmaImageFill = NiltFigmaImageFillMetadata{};
    hero.niltFigma.edit().niltFigmaImageFill->imageReference = QStringLiteral("abc123");
    hero.niltFigma.edit().niltFigmaImageFillSourceImage = makeWorkingImage(QSizeF(4, 4));
    hero.niltFigma.edit().niltFigmaComponentProperties = {
        {QStringLiteral("Label"), {QStringLiteral("TEXT"), QStringLiteral("Buy"), {}}},
        {QStringLiteral("Icon on"), {QStringLiteral("BOOLEAN"), QStringLiteral("true"), {}}},
    };
    ImageEditorLayer card = ImageEditorLayer::make(QStringLiteral("Card"), QSizeF(40, 40));
    const QUuid cardID = card.id;
    ImageEditorLayer frame = ImageEditorLayer::group(QStringLiteral("Frame"), QSizeF(300, 200));
    const QUuid frameID = frame.id;
    // Has to be set before addLayers copies the layer. It puts the layer in the group, so locking
    // the group later locks the layer's controls too.
    hero.groupID = frameID;
    const QUuid heroID = addLayers({hero, card, frame}, {});
    using Section = ImageEditorPropertiesInspector::Section;
    auto* inspector = find<ImageEditorPropertiesInspector>(QStringLiteral("image-editor-properties-inspector"));
    // Takes its count from the read gates inside the section's content. A section without content
    // gives 0, which looks the same as one that was not refreshed.
    const auto refreshes = [&](Section section) {
        const QWidget* content = inspector->sectionContent(section);
        return content ? ImageEditorInspectorReadGate::refreshesRunIn(*content) : 0;
    };
    // Looked up once and used through all cases, so the picker has to survive each refresh and
    // only be updated.
    auto* mode = find<QComboBox>(QStringLiteral("image-editor-figma-image-fill-scale-mode"));
    const auto editLayer = [&](const QUuid& id, const std::function<void(ImageEditorLayer&)>& change) {
        ImageEditorEdit step(*viewModel);
        change(step.document().layers.edit(*step.document().layers.indexOf(id)));
        step.commit(QStringLiteral("Edit"));
        settle();
    };
    // The field is looked up anew each time, as a refresh may replace the row. If it is missing,
    // the empty string makes the comparison fail instead of crashing.
    const auto label = [&] {
        auto* field = find<QLineEdit>(QStringLiteral("image-editor-figma-property-text-Label"));
        return field ? field->text() : QString();
    };
    // Joins the mode, whether it can be edited and the property's text into one string, such as
    // "TILE locked Sell", so each case checks both sections at once.
    const auto shownAs = [&] {
        return mode->currentText() + (mode->isEnabled() ? QStringLiteral(" editable ") : QStringLiteral(" locked "))
               + label();
    };
    // The cases build on one another: the mode written in one is still expected in the next, and
    // the lock is undone right after it was set. Order matters when a case is added.
    const struct {
        const char* name;
        std::function<void()> action;
        // The image fill section's, then the property section's.
        std::uint64_t fillReads;
        std::uint64_t propertyReads;
        QString shown;
    } cases[] = {
        {"a tool change", [&] { selectTool(*viewModel, ImageEditorTool::brush); }, 0, 0, "FILL editable Buy"},
        {"a brush stroke on it",
         [&] {
             // The stroke changes the layer's pixels, which neither section shows. The source
             // section in the test above does read once for the same stroke.
             drag(QPointF(40, 40), {QPointF(80, 60), QPointF(120, 80), QPointF(160, 100)});
             settle();
         },
         0, 0, "FILL editable Buy"},
        {"a hover",
         [&] {
             for (int i = 0; i < 4; ++i) {
                 send(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, at(QPointF(60 + i * 20, 120)));
                 settle();
             }
         },
         0, 0, "FILL editable Buy"},
        {"a write of a layer not selected", [&] { editLayer(cardID, [](ImageEditorLayer& l) { l.opacity = 0.5; }); }, 0,
         0, "FILL editable Buy"},
        {"Select All",
         [&] {
             selectAll(*viewModel);
             settle();
         },
         0, 0, "FILL editable Buy"},
        {"its fill's mode written",
         [&] {
             // Both sections count a read although only the mode changed: each watches the layer's
             // Figma data as a whole, not the single field it shows.
             editLayer(heroID, [](ImageEditorLayer& l) {
                 l.niltFigma.edit().niltFigmaImageFill->scaleMode = QStringLiteral("TILE");
             });
         },
         1, 1, "TILE editable Buy"},
        {"a property's value written",
         [&] {
             editLayer(heroID, [](ImageEditorLayer& l) {
                 l.niltFigma.edit().niltFigmaComponentProperties[QStringLiteral("Label")].value =
                     QStringLiteral("Sell");
             });
         },
         1, 1, "TILE editable Sell"},
        {"its group locked", [&] { editLayer(frameID, [](ImageEditorLayer& l) { l.isLocked = true; }); }, 1, 1,
         "TILE locked Sell"},
        {"the lock undone",
         [&] {
             // Takes back the group's lock, the last committed step. The layer itself was not
             // written, yet both sections must notice.
             viewModel->undo();
             settle();
         },
         1, 1, "TILE editable Sell"},
        {"a draft typed",
         [&] {
             // The draft lives in the window's view state, not in the document. That is why the
             // property section reads once and the image fill section not at all.
             view->updateState([](ImageEditorViewState& state) {
                 state.figmaComponentPropertyDrafts[QStringLiteral("Label")] = QStringLiteral("Se");
             });
             // A tool change causes no read of its own, as the first case shows, so the one
             // counted here comes from the draft.
             selectTool(*viewModel, ImageEditorTool::move);
             settle();
         },
         0, 1, "TILE editable Se"},
    };
    selectLayer(*viewModel, heroID);
    settle();
    // Needed for the zero counts to mean anything, because a section that is absent would also
    // report 0.
    ASSERT_TRUE(shown(QStringLiteral("image-editor-inspector-figma-image-fill")));
    ASSERT_TRUE(shown(QStringLiteral("image-editor-inspector-figma-component-properties")));
    for (const auto& c : cases) {
        const std::uint64_t fillBefore = refreshes(Section::figmaImageFill);
        const std::uint64_t propertiesBefore = refreshes(Section::figmaComponentProperties);
        c.action();
        EXPECT_EQ(refreshes(Section::figmaImageFill) - fillBefore, c.fillReads) << c.name;
        EXPECT_EQ(refreshes(Section::figmaComponentProperties) - propertiesBefore, c.propertyReads) << c.name;
        EXPECT_EQ(shownAs().toStdString(), c.shown.toStdString()) << c.name;
    }
}

TEST_F(FigmaSectionsWindow, ImageFillControlsWriteThroughTheViewModelAndLockWithTheLayer)
{
    ImageEditorLayer photo = ImageEditorLayer::make(QStringLiteral("Photo"), QSizeF(40, 40));
    // No scale mode, scaling factor or transform is set, so the controls start from their defaults
    // and each later check shows what one click wrote.
    photo.niltFigma.edit().niltFigmaImageFill = NiltFigmaImageFillMetadata{};
    photo.niltFigma.edit().niltFigmaImageFill->imageReference = QStringLiteral("abc123");
    photo.niltFigma.edit().niltFigmaImageFillSourceImage = makeWorkingImage(QSizeF(4, 4));
    addLayers({photo}, {});
    ASSERT_TRUE(shown(QStringLiteral("image-editor-inspector-figma-image-fill")));

    auto* scaling =
        find<ImageEditorInspectorValueStepper>(QStringLiteral("image-editor-figma-image-fill-scaling-factor"));
    auto* m12 = find<ImageEditorInspectorValueStepper>(QStringLiteral("image-editor-figma-image-fill-matrix-m12"));
    auto* mode = find<QComboBox>(QStringLiteral("image-editor-figma-image-fill-scale-mode"));
    ASSERT_TRUE(scaling && m12 && mode);
    // A missing factor is shown as 1, and the first step up therefore writes 1.1.
    EXPECT_DOUBLE_EQ(scaling->shownValue(), 1);
    EXPECT_EQ(mode->currentText(), QStringLiteral("FILL")) << "a fill without a mode reads FILL";
    // The count and the last entry pin the picker's order, on which choosing row 1 for FIT relies.
    ASSERT_EQ(mode->count(), 5);
    EXPECT_EQ(mode->itemText(4), QStringLiteral("STRETCH"));

    click(scaling->incrementButton());
    EXPECT_DOUBLE_EQ(*selected().niltFigma->niltFigmaImageFill->scalingFactor, 1.1);
    click(m12->incrementButton());
    ASSERT_TRUE(selected().niltFigma->niltFigmaImageFill->imageTransform);
    // The step is 0.01 from the identity's 0. The click also creates the transform, which the fill
    // did not have before.
    EXPECT_DOUBLE_EQ(selected().niltFigma->niltFigmaImageFill->imageTransform->m12, 0.01);
    click(m12->decrementButton());
    // A transform that is back at the identity is removed, not stored, so an untouched fill and a
    // reset one look the same in the document.
    EXPECT_FALSE(selected().niltFigma->niltFigmaImageFill->imageTransform) << "back at the identity";
    choose(mode, 1);
    EXPECT_EQ(selected().niltFigma->niltFigmaImageFill->scaleMode, QStringLiteral("FIT"));
    // The title of the last history step shows that the picker writes through an undoable edit.
    EXPECT_EQ(viewModel->document.get().history.back().title,
              L10n::string(QStringLiteral("imageEditor.history.figmaImageFillScaleMode")));

    // Set directly on the layer, so the same widgets can be checked again in their locked state.
    editSelected([](ImageEditorLayer& layer) { layer.isLocked = true; });
    EXPECT_FALSE(mode->isEnabled());
    EXPECT_FALSE(scaling->isEnabled());
    // The matrix is disabled by the row, which takes its steppers with it.
    EXPECT_FALSE(find<QWidget>(QStringLiteral("image-editor-figma-image-fill-matrix-row-1"))->isEnabled());
    auto* filters = find<QCheckBox>(QStringLiteral("image-editor-figma-image-fill-filters-enabled"));
    // The lock leaves the filter toggle and the copy button enabled, so the next click really
    // reaches the toggle.
    EXPECT_TRUE(filters->isEnabled());
    EXPECT_TRUE(find<EditorButtonSurface>(QStringLiteral("image-editor-copy-figma-image-fill"))->isEnabled());
    // A check box flips itself when clicked, before the write is refused. The section has to set
    // it back, otherwise it would show a state the layer does not have.
    click(filters);
    EXPECT_TRUE(selected().niltFigma->niltFigmaImageFillFiltersEnabled) << "a locked fill keeps its filters";
    EXPECT_TRUE(filters->isChecked()) << "the toggle shows the stored state again";
}

TEST_F(FigmaSectionsWindow, ComponentPropertyRowsEditWithTheEditorTheirDiagnosisAsksFor)
{
    // Each entry pairs a value with a name. Size starts as Medium, which is in neither, so the
    // picker has to deal with a value outside its list.
    const std::vector<NiltFigmaComponentPreferredValue> sizes{{QStringLiteral("1"), QStringLiteral("Small")},
                                                              {QStringLiteral("2"), QStringLiteral("Large")}};
    ImageEditorLayer button = ImageEditorLayer::make(QStringLiteral("Button"), QSizeF(40, 20));
    // Each property leads to a different situation: free text, a boolean, a variant with choices,
    // a type the rows do not know and a boolean spelled in an unaccepted way.
    button.niltFigma.edit().niltFigmaComponentProperties = {
        {QStringLiteral("Label"), {QStringLiteral("TEXT"), QStringLiteral("Buy"), {}}},
        {QStringLiteral("Icon on"), {QStringLiteral("BOOLEAN"), QStringLiteral("1"), {}}},
        {QStringLiteral("Size"), {QStringLiteral("VARIANT"), QStringLiteral("Medium"), sizes}},
        {QStringLiteral("Slot"), {QStringLiteral("SLOT"), QStringLiteral("x"), {}}},
        {QStringLiteral("Shown"), {QStringLiteral("BOOLEAN"), QStringLiteral("True"), {}}},
    };
    // Only Label has a default. It can therefore be overridden and reset, while Size, without one,
    // is reported as local only.
    button.niltFigma.edit().niltFigmaComponentPropertyDefaults = {
        {QStringLiteral("Label"), {QStringLiteral("TEXT"), QStringLiteral("Buy"), {}}},
    };
    addLayers({button}, {});

    // A non-canonical boolean is read-only text; so is an unknown type, with
    // its raw type on the badge.
    EXPECT_TRUE(shown(QStringLiteral("image-editor-figma-property-read-only-Shown")));
    EXPECT_EQ(find<QLabel>(QStringLiteral("image-editor-figma-property-type-Slot"))->text(), QStringLiteral("SLOT"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("image-editor-figma-property-diagnostic-Slot"))->text(),
              L10n::string(QStringLiteral("imageEditor.properties.figmaComponentPropertyDiagnostic.unknown_type")));
    EXPECT_EQ(find<QLabel>(QStringLiteral("image-editor-figma-property-source-Size"))->text(),
              L10n::string(QStringLiteral("imageEditor.properties.figmaComponentPropertySource.localOnly")));

    // An orphan value heads the picker and writes nothing; a preferred value
    // writes its name.
    auto* picker = find<QComboBox>(QStringLiteral("image-editor-figma-property-picker-Size"));
    ASSERT_TRUE(picker);
    // Three entries: the orphan Medium and the two preferred values. The orphan shifts Small from
    // row 0 to row 1.
    ASSERT_EQ(picker->count(), 3);
    EXPECT_EQ(picker->itemText(0), QStringLiteral("Medium"));
    // Choosing the row that is already current must leave Medium in place, not replace it with a
    // preferred value.
    choose(picker, 0);
    EXPECT_EQ(selected().niltFigma->niltFigmaComponentProperties.at(QStringLiteral("Size")).value,
              QStringLiteral("Medium"));
    choose(picker, 1);
    EXPECT_EQ(selected().niltFigma->niltFigmaComponentProperties.at(QStringLiteral("Size")).value,
              QStringLiteral("Small"));

    // Return submits the draft; the property is then overridden and resets.
    auto* label = find<QLineEdit>(QStringLiteral("image-editor-figma-property-text-Label"));
    ASSERT_TRUE(label);
    // The value still equals its default, Buy, so there is nothing to reset.
    EXPECT_FALSE(shown(QStringLiteral("image-editor-figma-property-reset-Label")));
    label->setFocus();
    // Typing replaces the selected text; without this the letters would be added to Buy.
    label->selectAll();
    QTest::keyClicks(label, QStringLiteral("Sell"));
    QTest::keyClick(label, Qt::Key_Return);
    settle();
    EXPECT_EQ(selected().niltFigma->niltFigmaComponentProperties.at(QStringLiteral("Label")).value,
              QStringLiteral("Sell"));
    // Looked up only now, after Sell differs from the default and the button has appeared.
    auto* reset = find<QPushButton>(QStringLiteral("image-editor-figma-property-reset-Label"));
    ASSERT_TRUE(reset && reset->isVisible());
    click(reset);
    // Reset writes the default's value back to the layer, so Label reads Buy again.
    EXPECT_EQ(selected().niltFigma->niltFigmaComponentProperties.at(QStringLiteral("Label")).value,
              QStringLiteral("Buy"));

    // The filters: search folds case; clear brings every row back.
    auto* search = find<QLineEdit>(QStringLiteral("image-editor-figma-component-property-search"));
    search->setFocus();
    // LAB matches Label whatever the case but not Size, so the Size row disappears and the summary
    // of the filter appears.
    QTest::keyClicks(search, QStringLiteral("LAB"));
    settle();
    EXPECT_TRUE(shown(QStringLiteral("image-editor-figma-component-property-filter-summary")));
    EXPECT_FALSE(shown(QStringLiteral("image-editor-figma-property-row-Size")));
    click(find<EditorButtonSurface>(QStringLiteral("image-editor-figma-component-property-filters-clear")));
    // Clearing has to do both: bring the rows back and empty the search field, or the field would
    // show a filter that no longer applies.
    EXPECT_TRUE(shown(QStringLiteral("image-editor-figma-property-row-Size")));
    EXPECT_TRUE(search->text().isEmpty());

    click(find<EditorButtonSurface>(QStringLiteral("image-editor-copy-figma-component-properties")));
    // The copied text carries the property names in quotes, and it includes a property other than
    // the one just edited.
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(QStringLiteral("\"Icon on\"")));

    // A locked layer disables the editors and the paste, not the read-only
    // text and the copy.
    editSelected([](ImageEditorLayer& layer) { layer.isLocked = true; });
    // Paste would write to the layer, so the lock disables it; copy only reads and stays
    // available.
    EXPECT_FALSE(find<EditorButtonSurface>(QStringLiteral("image-editor-paste-figma-component-property-overrides"))
                     ->isEnabled());
    EXPECT_TRUE(find<EditorButtonSurface>(QStringLiteral("image-editor-copy-figma-component-properties"))->isEnabled());
    // The editors are looked up again instead of using the earlier pointers, since the rows may
    // have been rebuilt after the writes above.
    EXPECT_FALSE(find<QLineEdit>(QStringLiteral("image-editor-figma-property-text-Label"))->isEnabled());
    EXPECT_FALSE(find<QComboBox>(QStringLiteral("image-editor-figma-property-picker-Size"))->isEnabled());
    EXPECT_TRUE(find<QLabel>(QStringLiteral("image-editor-figma-property-read-only-Shown"))->isEnabled());
}

} // namespace
} // namespace nilt
