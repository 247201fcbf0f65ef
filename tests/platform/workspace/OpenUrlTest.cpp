// Opening an address through the desktop's handler: a handler that starts but then fails (xdg-open
// with no program for the address exits non-zero) is reported, and a missing handler is a failure
// at once.
#include "platform/workspace/Workspace.h"

#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

class OpenUrl : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bin.isValid());
        savedPath = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(bin.path()));
    }
    void TearDown() override { qputenv("PATH", savedPath); }

    // An xdg-open that notes its argument, then exits with `code`.
    void handlerExiting(int code)
    {
        QFile script(bin.filePath(QStringLiteral("xdg-open")));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\nexit %2\n").arg(noted(), QString::number(code)).toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString noted() const { return bin.filePath(QStringLiteral("opened")); }

    QTemporaryDir bin;
    QByteArray savedPath;
};

TEST_F(OpenUrl, AHandlerThatFailsAfterStartingIsReported)
{
    handlerExiting(3);
    QEventLoop loop;
    bool failed = false;
    ASSERT_TRUE(Workspace::shared().openUrl(QUrl::fromLocalFile(QStringLiteral("/help/page one.html")), [&] {
        failed = true;
        loop.quit();
    }));
    loop.exec();
    EXPECT_TRUE(failed);
    QFile opened(noted());
    ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
    EXPECT_EQ(opened.readAll(), QByteArray("/help/page one.html")) << "a local file goes by its path";
}

TEST_F(OpenUrl, NoHandlerIsAFailureAtOnce)
{
    bool failed = false;
    EXPECT_FALSE(Workspace::shared().openUrl(QUrl(QStringLiteral("mailto:ann@example.org")), [&] { failed = true; }));
    EXPECT_FALSE(failed) << "the caller reports it";
}

} // namespace
