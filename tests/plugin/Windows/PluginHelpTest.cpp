// The help buttons of the plug-in's windows open pages of the host's help book, found from where
// the bundle is staged.
#include "plugin/Common/CommonFuc.h"
#include "plugin/Controller/PluginHelp.h"
#include "platform/workspace/HelpBook.h"
#include "tests/support/appkit/ScriptedMessagePresenter.h"
#include "tests/support/workspace/FakeWorkspace.h"

#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(PluginHelp, EveryWindowsPageIsInTheHostsHelpBook)
{
    // Help pages are found under the staged bundle's resources, so the stage directory variable
    // must point at a staged build before any lookup.
    CommonFuc::setBundleResourcePath(qEnvironmentVariable("PELMORA_STAGE_DIR") + "/Bundles/Quendrel.bundle/Contents/Resources");
    // Each page these windows' buttons name must resolve to a file, and the failing anchor is
    // printed with the assertion.
    for (const char* anchor : {"db_cloud_login.html", "db_cloud_account.html", "db_cloud_registered.html", "db_cloud_select.html",
             "db_cloud_result.html", "db_cloud_campaign.html"})
        EXPECT_FALSE(HelpBook::pagePath(PluginHelp::hostResources(), QString::fromLatin1(anchor)).isEmpty()) << anchor;
}

TEST(PluginHelp, AHelpPageNoBrowserTookIsSaidToTheUser)
{
    CommonFuc::setBundleResourcePath(qEnvironmentVariable("PELMORA_STAGE_DIR") + "/Bundles/Quendrel.bundle/Contents/Resources");
    FakeWorkspace workspace;
    ScriptedMessagePresenter presenter;
    QWidget window;
    QPushButton* help = PluginHelp::helpButton(&window, "db_cloud_result.html", "click", "failed");
    help->click();
    // A normal click hands one address to the workspace and shows the user nothing.
    ASSERT_EQ(workspace.openedUrls.size(), 1);
    EXPECT_TRUE(presenter.texts().isEmpty());

    const QString notShown = QStringLiteral("The help page could not be opened: no web browser took it. Check that the desktop has a web "
                                            "browser set up.");
    // The failures are gathered by when the handler fails. Failing at once and failing after it
    // ends each show the same single message, while failing before the end shows nothing.
    const HandlerFailures failures = workspace.tryFailingHandlers([&] { help->click(); }, [&] { return presenter.texts(); });
    EXPECT_EQ(failures.atOnce, QStringList{notShown});
    EXPECT_TRUE(failures.beforeEnd.isEmpty());
    EXPECT_EQ(failures.afterEnd, QStringList{notShown});
}

}
