/*
 * Finds an application through the shared workspace, trying its name first and its identifier only
 * when no application has that name. It uses the result to answer three questions: whether the
 * application exists, which icon stands for it, and which help page to open. The icon falls back
 * from the application's own icon to its file type's icon, and then to an image resource of the
 * main bundle. Help pages are opened from the bundle's resource folder, with a callback for a
 * browser that fails after it was started.
 */
#include "app/core/ApplicationLookup.h"

#include "app/core/MessageCauses.h"
#include "app/core/PLMessage.h"
#include "platform/foundation/Bundle.h"
#include "platform/workspace/HelpBook.h"
#include "platform/workspace/Workspace.h"

#include <QFileInfo>

namespace {

const QString kDefaultIconResource = QStringLiteral("DefaultIconImage.tiff");

std::optional<ApplicationInfo> findApplication(const QString& nameOrIdentifier)
{
    Workspace& workspace = Workspace::shared();
    auto app = workspace.applicationNamed(nameOrIdentifier);
    // When one application's name equals another's identifier, the named one wins, because the
    // identifier is only asked for when the name finds nothing.
    return app ? app : workspace.applicationWithIdentifier(nameOrIdentifier);
}

} // namespace

bool IsApplicationExist(const QString& nameOrIdentifier)
{
    if (nameOrIdentifier.isEmpty())
        return false;
    const auto app = findApplication(nameOrIdentifier);
    if (!app)
        return false;
    const QFileInfo info(app->path);
    return info.isFile() && info.isExecutable();
}

QPixmap getAppIconFrombundleID(const QString& nameOrIdentifier, const QSize& size)
{
    if (nameOrIdentifier.isEmpty())
        return QPixmap();
    if (const auto app = findApplication(nameOrIdentifier)) {
        Workspace& workspace = Workspace::shared();
        QIcon icon = workspace.iconForApplication(*app);
        if (icon.isNull())
            icon = workspace.iconForFileType(QFileInfo(app->path).suffix());
        if (!icon.isNull())
            return icon.pixmap(size);
    }
    // Reached when no application is found and also when neither icon exists; the default image
    // keeps its own size, and `size` is not applied to it.
    const QString fallback = Bundle::main().pathForImageResource(kDefaultIconResource);
    return fallback.isEmpty() ? QPixmap() : QPixmap(fallback);
}

int LocateHelpPageByAnchor(const QString& anchor)
{
    // A browser that fails once started is heard only later: it is reported then, as the caller
    // reports one that could not be started.
    return HelpBook::openPage(Bundle::main().resourcePath(), anchor,
                              [] { PLMessage::ShowPLErrorMessage(3, MessageCause::helpNotShown()); });
}
