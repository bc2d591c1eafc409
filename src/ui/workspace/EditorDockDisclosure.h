#pragma once

#include <QAbstractButton>
#include <QString>
#include <QWidget>

#include <functional>

namespace nilt {

class ImageEditorDockDisclosureNativeLabel;

// The header row of a dock section: symbol, title and chevron, 34 points
// high; a click anywhere in it toggles the section.
class EditorDockDisclosureHeader : public QAbstractButton {
    Q_OBJECT
public:
    EditorDockDisclosureHeader(const QString& title, const QString& systemImage, QWidget* parent = nullptr);

    void setExpanded(bool expanded);
    [[nodiscard]] bool isExpanded() const { return isExpanded_; }
    [[nodiscard]] ImageEditorDockDisclosureNativeLabel* titleLabel() const { return titleLabel_; }
    [[nodiscard]] QString chevronSymbol() const;

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    [[nodiscard]] bool hitButton(const QPoint& pos) const override;

private:
    QString systemImage_;
    bool isExpanded_ = false;
    ImageEditorDockDisclosureNativeLabel* titleLabel_;
};

// A collapsible section of the right dock. The open or closed state belongs
// to the caller: the section reads it through `isExpanded`, writes only
// through `setExpanded`, and shows the state again on `sync()`.
class EditorDockDisclosure : public QWidget {
    Q_OBJECT
public:
    // Takes ownership of `content`. `title` is shown as given.
    EditorDockDisclosure(const QString& title, const QString& systemImage, std::function<bool()> isExpanded,
                         std::function<void(bool)> setExpanded, QWidget* content, QWidget* parent = nullptr);

    // Shows the caller's current expansion state.
    void sync();

    [[nodiscard]] EditorDockDisclosureHeader* header() const { return header_; }
    [[nodiscard]] QWidget* content() const { return content_; }
    [[nodiscard]] QWidget* divider() const { return divider_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<bool()> isExpanded_;
    std::function<void(bool)> setExpanded_;
    EditorDockDisclosureHeader* header_;
    QWidget* divider_;
    QWidget* content_;
};

} // namespace nilt
