// Saving through a panel notes the file among the recent documents of the
// user's settings; this test run keeps those settings in a folder of its own.
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class SandboxedUserSettings : public ::testing::Environment {
public:
    void SetUp() override
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.path());
    }

private:
    QTemporaryDir dir_;
};

[[maybe_unused]] ::testing::Environment* const sandbox = ::testing::AddGlobalTestEnvironment(new SandboxedUserSettings);

} // namespace
