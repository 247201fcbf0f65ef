/*
 * Finds the host's help book from this bundle's location and builds the help buttons of the
 * plug-in's windows. A click logs its line and opens the anchor's page. Whether the page fails at
 * once or its browser fails later, the click's failure path logs the failure line and alerts the
 * user.
 */
#include "plugin/Controller/PluginHelp.h"

#include "plugin/Common/CommonFuc.h"
#include "plugin/Common/LogManager.h"
#include "plugin/Controller/ViewTexts.h"
#include "platform/workspace/HelpBook.h"

#include <QDir>
#include <QPointer>
#include <QPushButton>

namespace PluginHelp {

// cleanPath folds the four ".." steps into a plain path. Whether the folder exists is not checked
// here; a missing folder shows up as the help book's failure answer.
QString hostResources()
{
    // <stage>/Bundles/Quendrel.bundle/Contents/Resources -> <stage>/Resources/Pelmora
    return QDir::cleanPath(CommonFuc::bundleResourcePath() + QStringLiteral("/../../../../Resources/Pelmora"));
}

int LocateHelpPageByAnchor(const QString& anchor, std::function<void()> notShown)
{
    return HelpBook::openPage(hostResources(), anchor, std::move(notShown));
}

QPushButton* helpButton(QWidget* window, const char* anchor, const char* clickLine, const char* failureLine)
{
    auto* button = new QPushButton(QStringLiteral("?"), window);
    button->setObjectName(QStringLiteral("_helpBtn"));
    button->setAutoDefault(false);
    button->setToolTip(ViewTexts::text("LTL99060"));
    button->setAccessibleName(ViewTexts::text("LTL99060"));
    // The anchor and the log lines are raw pointers read on every click, so they must live as long
    // as the button, as string literals do.
    QObject::connect(button, &QPushButton::clicked, window, [window, anchor, clickLine, failureLine] {
        LogManager::LogOutput(kLogInformation, QString::fromLatin1(clickLine));
        // The user is told too: a help button that does nothing looks broken. A browser that fails
        // once started is heard later, when the window may be gone.
        const auto notShown = [window = QPointer<QWidget>(window), failureLine] {
            LogManager::LogOutput(kLogError, QString::fromLatin1(failureLine));
            ViewTexts::alert(ViewTexts::text("MSG99010"), window);
        };
        // A failure that comes back at once runs the same path now; a later failure runs it
        // through openPage's callback instead.
        if (LocateHelpPageByAnchor(QString::fromLatin1(anchor), notShown) != 0)
            notShown();
    });
    return button;
}

}
