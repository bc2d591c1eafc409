#pragma once

#include <QFont>
#include <QLabel>
#include <QString>

namespace nilt {

// A one-line label that asks for no width of its own and ends in an
// ellipsis when it is given less than its text: a neighbour that must stay
// whole never pushes it out of its row, and it never pushes a row wider than
// its panel. What is drawn is kept as "shownText".
class ImageEditorElidedLabel : public QLabel {
public:
    explicit ImageEditorElidedLabel(QWidget* parent = nullptr);

    [[nodiscard]] QSize minimumSizeHint() const override;
    // The width the whole text needs; measured again only when the text or
    // the font changed, since a row asks it on each of its resizes.
    [[nodiscard]] int textWidth() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    mutable QString measuredText_;
    mutable QFont measuredFont_;
    mutable int measuredAdvance_ = -1;
};

} // namespace nilt
