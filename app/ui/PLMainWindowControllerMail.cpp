// Mail to the selected cards and the selected card's web page, opened by the desktop's handlers.
#include "app/ui/PLMainWindowController.h"

#include "app/core/PLMessage.h"
#include "app/ui/logic/CardUrls.h"
#include "app/ui/logic/PLArrayController.h"
#include "app/ui/logic/ToolbarItems.h"
#include "platform/workspace/Workspace.h"

namespace {
constexpr int kMsgAddressNotOpened = 45;
}

void PLMainWindowController::onMail()
{
    endFolderNameEditing();
    const ManagedObjectList selected = _acWndCard->selectedObjects();
    if (selected.isEmpty() || hasAttachedSheet())
        return;
    QStringList fields;
    for (const ManagedObjectPtr& card : selected)
        fields.append(card->stringValue(QStringLiteral("e_Mail")));
    // The item may have been enabled for text edited since: no address left is said, as is a
    // desktop without a mail program.
    openWithDesktop(CardUrls::mailUrl(fields));
}

void PLMainWindowController::onExplorer()
{
    endFolderNameEditing();
    if (!validateMenuItem(QStringLiteral("onExplorer")))
        return;
    openWithDesktop(CardUrls::webPageUrl(_acWndCard->selectedObjects().first()->stringValue(QStringLiteral("web_Page_Address"))));
}

void PLMainWindowController::openWithDesktop(const QUrl& url)
{
    // A handler that starts and then finds no program for the address says so only later.
    const auto failed = [this] { PLMessage::ShowPLErrorMessageBySheet(m_window.get(), kMsgAddressNotOpened); };
    if (!url.isValid() || !Workspace::shared().openUrl(url, failed))
        failed();
}
