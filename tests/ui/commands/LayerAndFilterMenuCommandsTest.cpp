/*
 * Checks the commands behind the Layer and Filter menus directly on a view model, with no window:
 * selecting a group's frontmost child, the list of filter families, and choosing a filter. The
 * command tests prepare a model, call the command and read back the document, the workspace or the
 * filter controls, while the families test only reads the list. Documents are copied out, changed
 * and assigned back whole, so a change to a copy reaches the commands only after the assignment.
 */
#include "document/ImageEditorDocument.h"
#include "filters/ImageEditorFilterSelection.h"
#include "layers/ImageEditorLayerGroupCommands.h"
#include "platform/L10n.h"
#include "support/ViewModelTestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace nilt {
namespace {

// A group holding, bottom to top, a visible child, a nested group with a
// grandchild, and a hidden child on top; the group is the active layer.
struct GroupFixture {
    std::shared_ptr<ImageEditorViewModel> model = test::makeViewModel();
    ImageEditorLayer group = ImageEditorLayer::group(QStringLiteral("Group"), QSizeF(8, 8));
    ImageEditorLayer lower = ImageEditorLayer::make(QStringLiteral("Lower"), QSizeF(8, 8));
    ImageEditorLayer nested = ImageEditorLayer::group(QStringLiteral("Nested"), QSizeF(8, 8));
    ImageEditorLayer grandchild = ImageEditorLayer::make(QStringLiteral("Grandchild"), QSizeF(8, 8));
    ImageEditorLayer hidden = ImageEditorLayer::make(QStringLiteral("Hidden"), QSizeF(8, 8));

    GroupFixture()
    {
        // Nesting is told by `groupID` alone, so these links must be in place before the layers
        // are copied into the document. The copies keep their ids, which lets tests compare with
        // the fixture's own members.
        lower.groupID = group.id;
        nested.groupID = group.id;
        grandchild.groupID = nested.id;
        hidden.groupID = group.id;
        hidden.isVisible = false;
        ImageEditorDocument document = model->document.get();
        // The list runs bottom to top, and each group comes after its children.
        for (const ImageEditorLayer& layer : {lower, grandchild, nested, hidden, group})
            document.layers.push_back(layer);
        document.selectedLayerID = group.id;
        document.selectedLayerIDs = {group.id};
        model->document = std::move(document);
    }
};

TEST(LayerMenuCommands, FrontmostChildSkipsHiddenChildrenAndGrandchildren)
{
    GroupFixture f;
    ASSERT_TRUE(canSelectFrontmostChild(*f.model));
    selectFrontmostChild(*f.model);
    // Hidden is the topmost child but does not show, and Grandchild belongs to Nested, so Nested
    // is picked ahead of Lower.
    EXPECT_EQ(f.model->document.get().selectedLayerID, f.nested.id);
    EXPECT_EQ(f.model->document.get().selectedLayerIDs, std::set<QUuid>{f.nested.id});
    EXPECT_EQ(f.model->workspace.statusText.get(),
              L10n::format(QStringLiteral("imageEditor.status.layerChildSelected"), QStringLiteral("Nested")));

    // A group whose only child is hidden has nothing to pick; a plain layer neither.
    ImageEditorDocument document = f.model->document.get();
    document.layers.eraseIf([&](const ImageEditorLayer& l) {
        return l.id == f.lower.id || l.id == f.nested.id || l.id == f.grandchild.id;
    });
    document.selectedLayerID = f.group.id;
    document.selectedLayerIDs = {f.group.id};
    // Copied, not moved, because the same document is changed and assigned once more below.
    f.model->document = document;
    EXPECT_FALSE(canSelectFrontmostChild(*f.model));
    document.selectedLayerID = f.hidden.id;
    document.selectedLayerIDs = {f.hidden.id};
    f.model->document = document;
    EXPECT_FALSE(canSelectFrontmostChild(*f.model));
}

TEST(FilterMenuCommands, FamiliesListEveryFilterOnceWithVignetteLastInDistort)
{
    // A multiset, so that a filter listed in two families counts twice; a set would swallow the
    // duplicate.
    std::multiset<ImageEditorFilter> seen;
    for (const ImageEditorFilterFamily& family : filterMenuFamilies())
        seen.insert(family.filters.begin(), family.filters.end());
    for (ImageEditorFilter filter : allCases<ImageEditorFilter>())
        EXPECT_EQ(seen.count(filter), 1u) << toString(filter).toStdString();
    EXPECT_EQ(seen.size(), allCases<ImageEditorFilter>().size());
    // The index ties this check to the order of the families: putting one in ahead of Distort
    // breaks it.
    EXPECT_EQ(filterMenuFamilies()[5].filters.back(), ImageEditorFilter::vignette);
}

TEST(FilterMenuCommands, SelectFilterPreparesThePanelAndLeavesTheDocument)
{
    auto model = test::makeViewModel();
    model->workspace.isPropertiesPanelVisible = false;
    // A smart filter counts as loaded beforehand, so the test can see that choosing a new filter
    // lets go of it.
    model->filterControls.loadedSmartFilterID = QUuid::createUuid();
    const auto request = model->filterControls.filterPanelPresentationRequest.get();
    const ImageEditorDocument before = model->document.get();

    selectFilter(*model, ImageEditorFilter::vignette);

    EXPECT_EQ(model->filterControls.selectedFilter.get(), ImageEditorFilter::vignette);
    EXPECT_FALSE(model->filterControls.loadedSmartFilterID.get().has_value());
    // Compared with the count read before the call, as only the rise by one matters.
    EXPECT_EQ(model->filterControls.filterPanelPresentationRequest.get(), request + 1);
    EXPECT_TRUE(model->workspace.isPropertiesPanelVisible.get());
    EXPECT_EQ(model->document.get(), before);
    EXPECT_EQ(model->workspace.statusText.get(),
              L10n::format(QStringLiteral("imageEditor.status.filterReady"), title(ImageEditorFilter::vignette)));
}

} // namespace
} // namespace nilt
