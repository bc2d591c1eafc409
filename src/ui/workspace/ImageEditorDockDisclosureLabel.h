#pragma once

#include "ui/workspace/ImageEditorAttributedTitle.h"

#include <QString>
#include <QWidget>

namespace nilt {

// The title of a dock section header: one line in bold white, at its
// natural width (never cut), vertically centred and never drawn above the
// top. It never takes focus and lets clicks through to the header.
class ImageEditorDockDisclosureNativeLabel : public QWidget {
    Q_OBJECT
public:
    explicit ImageEditorDockDisclosureNativeLabel(QWidget* parent = nullptr);

    [[nodiscard]] const QString& title() const { return title_; }
    void setTitle(const QString& title);
    // The bold 12-point system font in white.
    [[nodiscard]] static ImageEditorAttributedTitle makeAttributedTitle(const QString& title);
    [[nodiscard]] ImageEditorAttributedTitle attributedTitle() const { return makeAttributedTitle(title_); }

    // The dark look, the identifier, then the title.
    static void configure(ImageEditorDockDisclosureNativeLabel& label, const QString& title);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString title_;
};

} // namespace nilt
