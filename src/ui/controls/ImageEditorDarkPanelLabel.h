#pragma once

#include "workspace/ImageEditorDarkPanelTextRole.h"

#include <QFont>
#include <QString>
#include <QWidget>

namespace nilt {

// A line of text of the dark panels: a fixed grey, one line cut with an
// ellipsis, vertically centred. It never takes focus and lets clicks through
// to whatever lies under it, so a row stays clickable over its title.
class ImageEditorDarkPanelNativeLabel : public QWidget {
    Q_OBJECT
public:
    explicit ImageEditorDarkPanelNativeLabel(QWidget* parent = nullptr);

    [[nodiscard]] const QString& title() const { return title_; }
    [[nodiscard]] ImageEditorDarkPanelTextRole role() const { return role_; }
    [[nodiscard]] const QFont& titleFont() const { return font_; }
    // Every assignment redraws, and a title or font also drops the measured
    // size, even when the value is the same.
    void setTitle(const QString& title);
    void setRole(ImageEditorDarkPanelTextRole role);
    void setTitleFont(const QFont& font);

    // The dark look, the identifier, then title, role and font, in that order.
    static void configure(ImageEditorDarkPanelNativeLabel& label, const QString& title,
                          ImageEditorDarkPanelTextRole role, const QFont& font);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    // How often the measured size was dropped; for tests.
    [[nodiscard]] int sizeInvalidationCount() const { return sizeInvalidations_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void invalidateSize();

    QString title_;
    ImageEditorDarkPanelTextRole role_ = ImageEditorDarkPanelTextRole::primary;
    QFont font_;
    int sizeInvalidations_ = 0;
};

// The label as the panels describe it: title, role and font, all given.
// `make` builds the widget; `update` applies new values to one built before.
struct ImageEditorDarkPanelLabel {
    QString title;
    ImageEditorDarkPanelTextRole role = ImageEditorDarkPanelTextRole::primary;
    QFont font;

    [[nodiscard]] ImageEditorDarkPanelNativeLabel* make(QWidget* parent = nullptr) const;
    void update(ImageEditorDarkPanelNativeLabel& label) const;
};

} // namespace nilt
