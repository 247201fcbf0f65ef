/*
 * Opens pages of the main application's help book for the database tools. The help folder comes
 * from an optional override or the tool's own folder. A failure to open shows the tool's message
 * 209.
 */
#include "tools/dbtools/HelpPage.h"

#include "tools/dbtools/ToolMessages.h"

#include <QCoreApplication>

namespace HelpPage {
namespace {
const QString kMainApplicationResources = QStringLiteral("/Resources/Pelmora");
const int kMsgHelpNotShown = 209;
QString g_applicationFolder;
} // namespace

void setApplicationFolder(const QString& folder)
{
    g_applicationFolder = folder;
}

int LocateHelpPageByAnchor(const QString& anchor, std::function<void()> notShown)
{
    // An empty override falls back to the executable's folder, and the resource path is appended
    // to whichever folder is used.
    const QString folder = g_applicationFolder.isEmpty() ? QCoreApplication::applicationDirPath() : g_applicationFolder;
    return HelpBook::openPage(folder + kMainApplicationResources, anchor, std::move(notShown));
}

void showHelp(const QString& anchor, ToolVariant variant)
{
    const auto notShown = [variant] { ToolMessages::showError(kMsgHelpNotShown, variant); };
    // The same callback covers both failures: it runs here when opening fails at once, and
    // openPage keeps it for a failure reported later.
    if (LocateHelpPageByAnchor(anchor, notShown) != 0)
        notShown();
}

} // namespace HelpPage
