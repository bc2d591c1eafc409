#pragma once

#include <QPageLayout>

namespace nilt {

// A window's print settings, kept between print commands. The page layout
// stands in for the platform's print settings object.
class ImageEditorPrintConfiguration {
public:
    explicit ImageEditorPrintConfiguration(const QPageLayout& printInfo = defaultPrintInfo())
        : printInfo(printInfo.isValid() ? printInfo : QPageLayout(defaultPrintInfo()))
    {}

    QPageLayout printInfo;
    bool isCustomized = false;

    // The application's shared print settings.
    static QPageLayout defaultPrintInfo()
    {
        return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(18, 18, 18, 18));
    }
};

} // namespace nilt
