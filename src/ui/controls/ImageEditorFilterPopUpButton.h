#pragma once

#include "ui/workspace/ImageEditorAttributedTitle.h"

#include <QAbstractButton>
#include <QPointer>
#include <QString>
#include <QWidget>

class QMenu;

namespace nilt {

// The dark pop-up of the quick filter panel and the smart filter section: a
// rounded grey field with a chevron at its right end. It draws no title of
// its own; the host lays a click-through label over it that shows the
// selected item's title. Its menu lists the items with a check mark on the
// selected one. It never takes keyboard focus.
class ImageEditorFilterPopUpButton : public QAbstractButton {
    Q_OBJECT
public:
    // Shows the selected title over the pop-up and lets every click through
    // to it.
    class TitleLabel : public QWidget {
    public:
        explicit TitleLabel(QWidget* parent = nullptr);
        void setAttributedStringValue(const ImageEditorAttributedTitle& title);
        [[nodiscard]] const ImageEditorAttributedTitle& attributedStringValue() const { return title_; }

    protected:
        void paintEvent(QPaintEvent* event) override;

    private:
        ImageEditorAttributedTitle title_;
    };

    explicit ImageEditorFilterPopUpButton(QWidget* parent = nullptr);
    ~ImageEditorFilterPopUpButton() override;

    QPointer<TitleLabel> displayedTitleLabel;

    // The items, as a pop-up menu's.
    [[nodiscard]] int numberOfItems() const;
    void removeAllItems();
    void addItem(const QString& title);
    [[nodiscard]] QString itemTitle(int index) const;
    // -1 (or any index out of range) selects nothing.
    void selectItem(int index);
    [[nodiscard]] int indexOfSelectedItem() const { return selectedIndex_; }
    [[nodiscard]] QString titleOfSelectedItem() const;
    [[nodiscard]] QMenu* menu() const { return menu_; }

    [[nodiscard]] const ImageEditorAttributedTitle& attributedTitle() const { return attributedTitle_; }
    void setAttributedTitle(const ImageEditorAttributedTitle& title);

    // After every selection, in code or by the user: the selected item's
    // title becomes the button's title and the label's.
    void applySelectedItemTitle();
    void refreshDisplayedTitleLabel();

    // Pressed, or its menu is open.
    [[nodiscard]] bool isHighlighted() const { return isDown(); }

    // The user chose an item in the menu: it is selected, then the action is
    // sent.
    void userDidChooseItem(int index);
    void showMenu();

signals:
    // The action: the user chose an item.
    void itemChosen();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QMenu* menu_;
    int selectedIndex_ = -1;
    ImageEditorAttributedTitle attributedTitle_;
};

// Holds the pop-up and its title label, with the label above it: the
// pop-up fills the host, the label leaves 9 points on the left and 25 on
// the right for the chevron.
class ImageEditorFilterPickerHost : public QWidget {
    Q_OBJECT
public:
    explicit ImageEditorFilterPickerHost(QWidget* parent = nullptr);

    [[nodiscard]] ImageEditorFilterPopUpButton* picker() const { return picker_; }
    [[nodiscard]] ImageEditorFilterPopUpButton::TitleLabel* displayedTitleLabel() const { return label_; }

    [[nodiscard]] QSize sizeHint() const override { return {132, 24}; }
    [[nodiscard]] QSize minimumSizeHint() const override { return {40, 24}; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ImageEditorFilterPopUpButton* picker_;
    ImageEditorFilterPopUpButton::TitleLabel* label_;
};

namespace ImageEditorDarkPanelControlAppearance {

// The shared look of the dark pop-ups: dark appearance, no focus ring, small
// size, 12-point medium text in the primary grey, identifier
// "image-editor-filter-picker".
void configurePopUpButton(ImageEditorFilterPopUpButton& button);

} // namespace ImageEditorDarkPanelControlAppearance
} // namespace nilt
