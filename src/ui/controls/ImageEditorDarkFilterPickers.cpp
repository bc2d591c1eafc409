/*
 * Builds and refreshes two pop-up pickers, one over the filters and one over the blend modes of a
 * smart filter. Both share one path: a host widget owns the pop-up and a coordinator, and the
 * coordinator holds the binding and the list that turns a row index into a value. A choice in the
 * pop-up goes to the coordinator, which looks the index up in its list, writes the value through
 * the binding and refreshes the shown title. Updates run the other way, from the bound value to
 * the selected row. The rows and the coordinator's list must stay in the same order, because only
 * an index passes between them.
 */
#include "ui/controls/ImageEditorDarkFilterPickers.h"

#include "platform/L10n.h"
#include "ui/controls/ImageEditorFilterPopUpButton.h"
#include "ui/workspace/ImageEditorDarkPanelControlAppearance.h"

#include <QMenu>

#include <optional>
#include <utility>

namespace nilt {

using namespace Qt::StringLiterals;

namespace {

// Both pickers call this after configurePopUpButton, so the menu takes the font the button has by
// then. A pop-up without a menu is left alone.
void makeMenuDark(ImageEditorFilterPopUpButton& popUp)
{
    if (QMenu* menu = popUp.menu()) {
        ImageEditorDarkPanelControlAppearance::applyDarkAppearance(*menu);
        menu->setFont(popUp.font());
    }
}

// Clearing first makes each row's index equal its title's position in `titles`, which the
// coordinators rely on when they read a choice.
void replaceItems(ImageEditorFilterPopUpButton& popUp, const std::vector<QString>& titles)
{
    popUp.removeAllItems();
    for (const QString& title : titles)
        popUp.addItem(title);
}

// Coordinators are found by name: they have no meta-object of their own, so
// a typed search would match the host's other children.
const QString filterCoordinatorName = u"nilt-filter-picker-coordinator"_s;
// Differs from the filter picker's name because the name alone tells findCoordinator which type it
// has found.
const QString blendCoordinatorName = u"nilt-smart-filter-blend-picker-coordinator"_s;

// The cast is unchecked, so `name` must be the one given to this Picker's own coordinator. The
// result is null when no direct child of the host has that name.
template <typename Picker>
typename Picker::Coordinator* findCoordinator(const ImageEditorFilterPickerHost& host, const QString& name)
{
    return static_cast<typename Picker::Coordinator*>(host.findChild<QObject*>(name, Qt::FindDirectChildrenOnly));
}

// A new host with a coordinator for `picker` (found again by `name`) that
// hears every choice of the host's pop-up; `update` fills the pop-up.
template <typename Picker, typename Update>
ImageEditorFilterPickerHost* makePickerHost(const Picker& picker, const QString& name, QWidget* parent,
                                            const Update& update)
{
    auto* host = new ImageEditorFilterPickerHost(parent);
    // Copies the binding, so the coordinator does not depend on `picker` outliving this call.
    auto* target = new typename Picker::Coordinator(picker.selection);
    target->setObjectName(name);
    // The host owns the coordinator, and being a direct child is also what lets findCoordinator
    // reach it.
    target->setParent(host);
    ImageEditorFilterPopUpButton* popUp = host->picker();
    // With `target` as the context object, the connection ends when the coordinator is destroyed,
    // so the captured pointer is not used after that.
    QObject::connect(popUp, &ImageEditorFilterPopUpButton::itemChosen, target,
                     [target, popUp] { target->selectionChanged(popUp); });
    // Runs before the host is returned, so the caller receives a pop-up that is already filled.
    update(*popUp, *target);
    return host;
}

// Points the host's coordinator at `picker`'s binding and refills the pop-up.
template <typename Picker, typename Update>
void updatePickerHost(const Picker& picker, ImageEditorFilterPickerHost& host, const Update& update)
{
    typename Picker::Coordinator* target = Picker::coordinator(host);
    if (!target)
        return;
    // The coordinator object stays the same and only its binding changes, so the connection made
    // in makePickerHost keeps working and later choices write through the new binding.
    target->selection = picker.selection;
    update(*host.picker(), *target);
}

// The pop-up `sender` with the index it chose, when that index is one of a
// coordinator's `count` values.
std::optional<std::pair<ImageEditorFilterPopUpButton*, size_t>> chosenItem(QObject* sender, size_t count)
{
    auto* popUp = qobject_cast<ImageEditorFilterPopUpButton*>(sender);
    if (!popUp)
        return std::nullopt;
    const int i = popUp->indexOfSelectedItem();
    // Rejects both no selection (a negative index) and an index past the list. With a count of 3,
    // indexes 0 to 2 pass, while -1 and 3 give nullopt.
    if (i < 0 || i >= int(count))
        return std::nullopt;
    return std::pair{popUp, size_t(i)};
}

} // namespace

// --- filter picker ------------------------------------------------------------

ImageEditorDarkFilterPicker::Coordinator::Coordinator(ControlBinding<ImageEditorFilter> selection)
    : selection(std::move(selection))
{
    // Filled here so that a choice can be read even if updatePicker returns early, before it
    // assigns the list itself.
    const auto cases = allCases<ImageEditorFilter>();
    filters.assign(cases.begin(), cases.end());
}

void ImageEditorDarkFilterPicker::Coordinator::selectionChanged(QObject* sender)
{
    const auto chosen = chosenItem(sender, filters.size());
    if (!chosen)
        return;
    // The index is already checked against `filters.size()` by chosenItem, so this access stays in
    // range.
    selection.write(filters[chosen->second]);
    chosen->first->applySelectedItemTitle();
}

ImageEditorDarkFilterPicker::Coordinator*
ImageEditorDarkFilterPicker::coordinator(const ImageEditorFilterPickerHost& host)
{
    return findCoordinator<ImageEditorDarkFilterPicker>(host, filterCoordinatorName);
}

ImageEditorFilterPickerHost* ImageEditorDarkFilterPicker::makeView(QWidget* parent) const
{
    return makePickerHost(*this, filterCoordinatorName, parent,
                          [this](auto& popUp, auto& target) { updatePicker(popUp, target, selection.value()); });
}

void ImageEditorDarkFilterPicker::updateView(ImageEditorFilterPickerHost& host) const
{
    updatePickerHost(*this, host,
                     [this](auto& popUp, auto& target) { updatePicker(popUp, target, selection.value()); });
}

// Can be run repeatedly: the appearance is applied each time, while the rows are kept as long as
// their count matches.
void ImageEditorDarkFilterPicker::updatePicker(ImageEditorFilterPopUpButton& popUp, Coordinator& coordinator,
                                               ImageEditorFilter selection)
{
    ImageEditorDarkPanelControlAppearance::configurePopUpButton(popUp);
    makeMenuDark(popUp);
    const auto cases = allCases<ImageEditorFilter>();
    const std::vector<ImageEditorFilter> list(cases.begin(), cases.end());
    // Items are rebuilt only when their count no longer matches.
    if (popUp.numberOfItems() != int(list.size())) {
        std::vector<QString> titles;
        for (ImageEditorFilter filter : list)
            titles.push_back(title(filter));
        replaceItems(popUp, titles);
    }
    const auto it = std::find(list.begin(), list.end(), selection);
    // A bound value outside the listed cases leaves the selected row, the title and the
    // coordinator's list as they were.
    if (it == list.end())
        return;
    // The distance from the start of the list is the row index, as rows were added in list order:
    // the third case selects row 2.
    popUp.selectItem(int(it - list.begin()));
    popUp.applySelectedItemTitle();
    coordinator.filters = list;
}

// --- smart filter blend-mode picker ---------------------------------------------

std::vector<ImageEditorDarkSmartFilterBlendPicker::MenuItem>
ImageEditorDarkSmartFilterBlendPicker::menuItems(bool isMixed)
{
    // The row for multiple values comes first and carries no mode, so it moves every real mode
    // down by one: the first mode is row 0 normally and row 1 when mixed.
    std::vector<MenuItem> items;
    if (isMixed)
        items.push_back({L10n::string(u"imageEditor.properties.multipleValues"_s), std::nullopt});
    for (ImageEditorBlendMode mode : layerBlendModes())
        items.push_back({title(mode), mode});
    return items;
}

ImageEditorDarkSmartFilterBlendPicker::Coordinator::Coordinator(ControlBinding<ImageEditorBlendMode> selection)
    : selection(std::move(selection))
{
    // Starts with the list for the unmixed menu. When the menu has the extra first row,
    // updatePicker replaces this list with one that has an empty entry at index 0.
    for (ImageEditorBlendMode mode : layerBlendModes())
        blendModes.emplace_back(mode);
}

void ImageEditorDarkSmartFilterBlendPicker::Coordinator::selectionChanged(QObject* sender)
{
    const auto chosen = chosenItem(sender, blendModes.size());
    if (!chosen)
        return;
    const std::optional<ImageEditorBlendMode> mode = blendModes[chosen->second];
    // The row for multiple values has no mode to write, so choosing it leaves the binding
    // untouched.
    if (!mode)
        return;
    selection.write(*mode);
    chosen->first->applySelectedItemTitle();
}

ImageEditorDarkSmartFilterBlendPicker::Coordinator*
ImageEditorDarkSmartFilterBlendPicker::coordinator(const ImageEditorFilterPickerHost& host)
{
    return findCoordinator<ImageEditorDarkSmartFilterBlendPicker>(host, blendCoordinatorName);
}

ImageEditorFilterPickerHost* ImageEditorDarkSmartFilterBlendPicker::makeView(QWidget* parent) const
{
    return makePickerHost(*this, blendCoordinatorName, parent, [this](auto& popUp, auto& target) {
        updatePicker(popUp, target, selection.value(), isMixed);
    });
}

void ImageEditorDarkSmartFilterBlendPicker::updateView(ImageEditorFilterPickerHost& host) const
{
    updatePickerHost(*this, host,
                     [this](auto& popUp, auto& target) { updatePicker(popUp, target, selection.value(), isMixed); });
}

void ImageEditorDarkSmartFilterBlendPicker::updatePicker(ImageEditorFilterPopUpButton& popUp, Coordinator& coordinator,
                                                         ImageEditorBlendMode selection, bool isMixed)
{
    ImageEditorDarkPanelControlAppearance::configurePopUpButton(popUp);
    popUp.setObjectName(u"image-editor-smart-filter-blend-mode-picker"_s);
    popUp.setAccessibleName(L10n::string(u"imageEditor.properties.smartFilterBlendMode"_s));
    makeMenuDark(popUp);

    const std::vector<MenuItem> items = menuItems(isMixed);
    // Runs parallel to `items`, with nullopt for the row for multiple values, so a row index reads
    // the right mode in either form of the menu.
    std::vector<std::optional<ImageEditorBlendMode>> values;
    values.reserve(items.size());
    for (const MenuItem& item : items)
        values.push_back(item.mode);

    // Turning `isMixed` on or off changes the count by one, which forces a rebuild. With five
    // modes the menu goes from five rows to six, or back.
    if (popUp.numberOfItems() != int(items.size())) {
        std::vector<QString> titles;
        for (const MenuItem& item : items)
            titles.push_back(item.title);
        replaceItems(popUp, titles);
        // The list a chosen index is read through is replaced together with
        // the items, even when no item ends up selected below; otherwise a
        // choice made then would be read through the old list and write a
        // neighbouring mode.
        coordinator.blendModes = values;
    }

    std::optional<int> index;
    for (size_t i = 0; i < items.size(); ++i) {
        // When mixed, only the row without a mode qualifies, so row 0 is selected whatever
        // `selection` holds. Otherwise the row whose mode equals `selection` is taken.
        const bool qualifies =
            isMixed ? !items[i].mode.has_value() : (items[i].mode.has_value() && *items[i].mode == selection);
        if (qualifies) {
            index = int(i);
            break;
        }
    }
    // Reached only when not mixed, since a mixed menu always has its first row to select.
    if (!index) {
        // The bound mode has no item (pass through): nothing is checked and
        // the field names the bound mode, never the last one shown.
        popUp.selectItem(-1);
        const ImageEditorAttributedTitle shown = ImageEditorDarkPanelControlAppearance::attributedTitle(
            title(selection), ImageEditorDarkPanelTextRole::primary, popUp.font());
        popUp.setAttributedTitle(shown);
        if (popUp.displayedTitleLabel)
            popUp.displayedTitleLabel->setAttributedStringValue(shown);
        popUp.update();
        // Leaves before applySelectedItemTitle, which is meant for a selected row and here there
        // is none.
        return;
    }
    popUp.selectItem(*index);
    popUp.applySelectedItemTitle();
    coordinator.blendModes = values;
}

} // namespace nilt
