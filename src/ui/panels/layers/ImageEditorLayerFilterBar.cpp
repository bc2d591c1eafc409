/*
 * Offers one-click filters for the layer list: three groups of icon buttons and a label colour
 * menu, each backed by a field of the editor's view state. Clicks and menu choices only write that
 * state. refresh, run on stateChanged, reads it back and marks the chosen buttons, so the bar
 * keeps no selection of its own. The view model is not listened to, because nothing shown here
 * comes from it.
 */
#include "ui/panels/layers/ImageEditorLayerFilterBar.h"

#include "document/ImageEditorLayerAttributeFilter.h"
#include "document/ImageEditorLayerKindFilter.h"
#include "document/ImageEditorLayerLabelColor.h"
#include "document/ImageEditorLayerStateFilter.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"
#include "ui/panels/layers/ImageEditorLayerMoreMenu.h"
#include "ui/panels/layers/ImageEditorLayerPanelControls.h"
#include "ui/workspace/EditorButtonSurface.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/ImageEditorTheme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>

#include <optional>

namespace nilt {
namespace {

QFrame* makeDivider(QWidget* parent)
{
    auto* divider = new QFrame(parent);
    divider->setFixedSize(1, 18);
    divider->setStyleSheet(QStringLiteral("background: rgba(255, 255, 255, 31);"));
    return divider;
}

} // namespace

ImageEditorLayerFilterBar::ImageEditorLayerFilterBar(ImageEditorView& editorView, QWidget* parent)
    : QWidget(parent),
      editorView_(editorView),
      labelMenu_(new QMenu(this))
{
    setObjectName(QStringLiteral("image-editor-layer-filter-bar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    ImageEditorView* view = &editorView_;

    // One button per case of a filter group; the group's state field is
    // reached through `field`.
    const auto addGroup = [&]<typename Filter>(const char* group, Filter ImageEditorViewState::*field) {
        for (const Filter filter : allCases<Filter>()) {
            const QString title = L10n::string(titleKey(filter));
            // The object name is made of group and case: for "kind" it starts with
            // image-editor-layer-kind-filter- and ends with the name of the case. The last
            // argument is the first letter of the localised title in upper case.
            EditorButtonSurface* button = makeLayerPanelIconButton(
                symbolName(filter), titleKey(filter),
                QStringLiteral("image-editor-layer-%1-filter-%2").arg(QLatin1String(group), toString(filter)), this,
                title.left(1).toUpper());
            // Clicking the chosen filter again changes nothing and does not switch it off; a group
            // is left only by choosing another of its cases.
            connect(button, &EditorButtonSurface::clicked, this, [view, field, filter] {
                if (view->state().*field != filter)
                    view->updateState([&](ImageEditorViewState& s) { s.*field = filter; });
            });
            row->addWidget(button);
            // The test reads the state when it is called. As the field holds a single value, no
            // two buttons of a group are marked at once.
            buttons_.push_back({button, [view, field, filter] { return view->state().*field == filter; }});
        }
        // Follows each group, the last one included, where it sets the label button apart.
        row->addWidget(makeDivider(this));
    };
    addGroup("kind", &ImageEditorViewState::selectedLayerKindFilter);
    addGroup("state", &ImageEditorViewState::selectedLayerStateFilter);
    addGroup("attribute", &ImageEditorViewState::selectedLayerAttributeFilter);

    labelButton_ = makeLayerPanelIconButton(u"tag", QStringLiteral("imageEditor.layer.labelFilter.all"),
                                            QStringLiteral("image-editor-layer-label-filter"), this);
    labelButton_->setFixedSize(34, 24);
    // The swatch lies over the button's right side: 22 + 8 leaves 4 of the 34 pixels free, and 8 +
    // 8 leaves 8 of the 24 below it, so it is centred vertically. refresh looks it up by its
    // object name, so the two names must match.
    auto* swatch = new QLabel(labelButton_);
    swatch->setObjectName(QStringLiteral("image-editor-layer-label-filter-swatch"));
    swatch->setGeometry(22, 8, 8, 8);
    swatch->setAttribute(Qt::WA_TransparentForMouseEvents);
    labelMenu_->setObjectName(QStringLiteral("image-editor-layer-label-filter-menu"));
    // The menu is filled as it opens, before it appears.
    connect(labelMenu_, &QMenu::aboutToShow, this, &ImageEditorLayerFilterBar::populateLabelMenu);
    connect(labelButton_, &EditorButtonSurface::clicked, this,
            [this] { labelMenu_->popup(labelButton_->mapToGlobal(QPoint(0, labelButton_->height()))); });
    row->addWidget(labelButton_);
    row->addStretch(1);

    // Pointer moves leave the panel as it is.
    connect(&editorView_, &ImageEditorView::stateChanged, this, [this] {
        if (!editorView_.isHoverOnlyStateChange())
            refresh();
    });
    // Needs the label button and its swatch to exist, so it comes last.
    refresh();
}

// Rebuilds the menu from nothing on each opening; without the clearing the entries would pile up.
void ImageEditorLayerFilterBar::populateLabelMenu()
{
    clearLayerPanelMenu(*labelMenu_);
    ImageEditorView* view = &editorView_;
    // Each menu entry keeps its own copy of choose, which is needed because the entries are used
    // after this method has returned. An empty optional stands for no label filter.
    const auto choose = [view](std::optional<ImageEditorLayerLabelColor> label) {
        view->updateState([&](ImageEditorViewState& s) { s.selectedLayerLabelFilter = label; });
    };
    addLayerPanelMenuItem(*labelMenu_, QStringLiteral("imageEditor.layer.labelFilter.all"), u"tag",
                          QStringLiteral("image-editor-layer-label-filter-all"), true,
                          [choose] { choose(std::nullopt); });
    labelMenu_->addSeparator();
    for (const ImageEditorLayerLabelColor label : allCases<ImageEditorLayerLabelColor>()) {
        addLabelColorMenuItem(*labelMenu_, label, u"tag.fill",
                              QStringLiteral("image-editor-layer-label-filter-") + toString(label), true,
                              [choose, label] { choose(label); });
    }
}

// Only reads the state and never writes it, so it cannot set off another state change by itself.
void ImageEditorLayerFilterBar::refresh()
{
    for (const FilterButton& entry : buttons_)
        setLayerPanelButtonSelected(*entry.button, entry.isSelected());

    const std::optional<ImageEditorLayerLabelColor> label = editorView_.state().selectedLayerLabelFilter;
    setLayerPanelButtonSelected(*labelButton_, label.has_value());
    // Repeated after the selection call so that each refresh ends with the button at 34 by 24, the
    // size the swatch's position is worked out for.
    labelButton_->setFixedSize(34, 24);
    // The chosen colour's title is an argument of the format, never the
    // format itself.
    labelButton_->setToolTip(label ? L10n::format(QStringLiteral("imageEditor.layer.labelFilter.active"), title(*label))
                                   : L10n::string(QStringLiteral("imageEditor.layer.labelFilter.all")));
    auto* swatch = labelButton_->findChild<QLabel*>(QStringLiteral("image-editor-layer-label-filter-swatch"));
    swatch->setVisible(label.has_value());
    if (label) {
        // name() gives the colour as #rrggbb, which a style sheet accepts. The radius of 4 is half
        // the swatch's 8 pixels and makes it a disc. Without a label the old style stays, unseen,
        // on the hidden swatch.
        swatch->setStyleSheet(
            QStringLiteral("background: %1; border-radius: 4px;").arg(ImageEditorTheme::qColor(color(*label)).name()));
    }
}

} // namespace nilt
