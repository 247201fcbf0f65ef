/*
 * Maps help anchors to page files in the book folder that the main Info.plist names, and hands
 * them to the shared workspace to open. folder validates the plist's book name, pagePath validates
 * the anchor and checks that the file exists, and openPage reports failure in two ways: at once
 * through its return value, or later through the callback when the browser handler fails after it
 * started.
 */
#include "platform/workspace/HelpBook.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/workspace/Workspace.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace HelpBook {
namespace {
const QString kHelpBookNameKey = QStringLiteral("CFBundleHelpBookName");
const QString kStartPage = QStringLiteral("index.html");
const QString kLogNoPage = QStringLiteral("Help page not found: anchor [%@] in [%@]");
const QString kLogNotOpened = QStringLiteral("Help page could not be opened: [%@]");

// Accepts a single path component only, so neither the book name nor the anchor can reach outside
// its folder; "." and ".." would name the folder itself or its parent.
bool isPlainName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") && !name.contains(QLatin1Char('/'));
}
} // namespace

QString folder(const QString& mainResources)
{
    const PlistValue book = Bundle(mainResources).objectForInfoDictionaryKey(kHelpBookNameKey);
    if (!book.isString() || !isPlainName(book.toString()))
        return QString();
    return QDir(mainResources).filePath(book.toString());
}

QString pagePath(const QString& mainResources, const QString& anchor)
{
    const QString name = anchor.isEmpty() ? kStartPage : anchor;
    const QString book = folder(mainResources);
    if (book.isEmpty() || !isPlainName(name))
        return QString();
    const QString path = QDir(book).filePath(name);
    // A directory or a file that is absent gives an empty path, just like a rejected name.
    return QFileInfo(path).isFile() ? path : QString();
}

int openPage(const QString& mainResources, const QString& anchor, std::function<void()> notShown)
{
    const QString path = pagePath(mainResources, anchor);
    if (path.isEmpty()) {
        logLine(formatText(kLogNoPage, anchor, mainResources));
        return kHelpBookMissing;
    }
    // The callback is moved into the handler, so a late failure logs the path and then runs it. A
    // handler that cannot be started at all is logged below and answered through the return value
    // instead.
    const auto handlerFailed = [path, notShown = std::move(notShown)] {
        logLine(formatText(kLogNotOpened, path));
        if (notShown)
            notShown();
    };
    if (!Workspace::shared().openUrl(QUrl::fromLocalFile(path), handlerFailed)) {
        logLine(formatText(kLogNotOpened, path));
        return kHelpBookMissing;
    }
    return 0;
}

} // namespace HelpBook
