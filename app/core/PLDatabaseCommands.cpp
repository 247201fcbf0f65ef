/*
 * Carries out the database commands: choosing the database at startup, and making, opening and
 * backing up a database folder. Each menu command runs a save or open panel and posts the chosen
 * path to the main thread. There, doNewDB, doOpenDB or doBackupDB checks the destination and asks
 * the main window to open it with newDB. On success, switchSucceeded records the path type, the
 * opened path and the preference; on failure, restore returns to the folder that was open before.
 * Each do-step sets g_DBPathTypeBeforeOpen from the chosen path before any check.
 */
#include "app/core/PLDatabaseCommands.h"

#include "app/core/DatabaseFolder.h"
#include "app/core/Globals.h"
#include "app/core/LocalString.h"
#include "app/core/MessageCauses.h"
#include "app/core/OpenDatabase.h"
#include "app/core/PLAppController.h"
#include "app/core/PLDatabasePanels.h"
#include "app/core/PLMessage.h"
#include "app/core/PLNetDBLockController.h"
#include "platform/appkit/Scheduler.h"
#include "platform/foundation/FileAttributes.h"
#include "platform/foundation/FolderCopy.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PathCompare.h"
#include "platform/foundation/PreferenceDomain.h"
#include "platform/foundation/StandardPaths.h"
#include "platform/foundation/TreeRemoval.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr int kMsgCannotUse = 12;
constexpr int kMsgSameDatabase = 13;
constexpr int kMsgCannotCreate = 20;
constexpr int kMsgBackupFailed = 34;
// Message 48 is the only one that showError gives a cause sentence.
constexpr int kMsgCannotBackUp = 48;
constexpr int kMsgUnsupportedVolume = 56;
constexpr int kMsgMissingFolder = 220;
constexpr int kMsgPathTooLong = 222;

constexpr const char* kSavePromptKey = "IDS_SAVE_PROMPT";
constexpr const char* kCreateTitleKey = "IDS_CREATE_NEW_DB";
constexpr const char* kOpenTitleKey = "IDS_OPEN_DB";
constexpr const char* kBackupTitleKey = "IDS_BUCKUP_DB";

// The new folder's store path must fit the file system's limit as the store layer counts it.
bool storePathTooLong(const QString& folder)
{
    const QString store = DatabaseLayout::currentStoreFilePath(DatabaseLayout::expandTilde(folder));
    // Counted in bytes of the file system encoding, not in characters, so each non-ASCII letter
    // can take several of the kMaxStorePathBytes.
    return QFile::encodeName(store).size() > PLDatabaseCommands::kMaxStorePathBytes;
}

bool samePath(const QString& a, const QString& b)
{
    // The tilde is expanded on both sides, so a path written with it and the same path written out
    // in full compare equal.
    return isSamePath(DatabaseLayout::expandTilde(a), DatabaseLayout::expandTilde(b));
}

bool isInside(const QString& path, const QString& folder)
{
    return isPathInside(DatabaseLayout::expandTilde(path), DatabaseLayout::expandTilde(folder));
}

bool isDatabaseFolderName(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix();
    return suffix.compare(QLatin1String(DatabaseLayout::kDatabaseExtension), Qt::CaseInsensitive) == 0
           || suffix.compare(QLatin1String(DatabaseLayout::kOldDatabaseExtension), Qt::CaseInsensitive) == 0;
}

// A database folder is used as a whole: nothing new is made inside the open one or inside any
// other database folder.
bool liesInsideADatabase(const QString& path, const QString& open)
{
    if (!open.isEmpty() && isInside(path, open))
        return true;
    // Climbs from the parent of the resolved path up to the root, whose parent is itself and so
    // ends the loop. For example, for A/D/C/new, where D has a database extension and is a folder,
    // it tests A/D/C, then A/D, and returns true.
    QString folder = QFileInfo(resolvedPath(DatabaseLayout::expandTilde(path))).path();
    for (QString up = QFileInfo(folder).path(); up != folder; folder = up, up = QFileInfo(folder).path()) {
        if (isDatabaseFolderName(folder) && QFileInfo(folder).isDir())
            return true;
    }
    return false;
}

bool writable(const QString& path, bool mustExist)
{
    FileAttributes attributes;
    // Attributes that cannot be read count as not writable.
    if (!readFileAttributes(path, &attributes))
        return false;
    if (!attributes.exists)
        return !mustExist;
    return attributes.writable;
}

// The folder, its current store and its images must be writable for the database to be used.
bool databaseIsWritable(const QString& folder)
{
    // The folder must exist, while the store file and the images folder may still be missing.
    return writable(folder, true) && writable(DatabaseLayout::currentStoreFilePath(folder), false)
           && writable(DatabaseLayout::imagesFolderPath(folder), false);
}

bool storeDBPath(const QString& path)
{
    PreferenceDomain& preferences = PreferenceDomain::standard();
    preferences.setValue(QLatin1String(PLAppController::kPrefDBPath), PlistValue(path));
    // The result is whether synchronize wrote the preferences, not only whether the value was set.
    return preferences.synchronize();
}

} // namespace

// Returns the folder to open at startup, or an empty string after saying why there is none. A
// stored path must be an existing, writable folder that its lock file does not refuse. When the
// stored value is not a string or is empty, the default path is used instead; it is made if needed
// but not checked the same way.
QString PLDatabaseCommands::initDB()
{
    const PlistValue stored = PreferenceDomain::standard().value(QLatin1String(PLAppController::kPrefDBPath));
    if (stored.isString() && !stored.toString().isEmpty()) {
        const QString path = stored.toString();
        if (!QFileInfo(path).isDir()) {
            PLMessage::ShowPLErrorMessage(kMsgMissingFolder, path);
            return QString();
        }
        if (!databaseIsWritable(path)) {
            PLMessage::ShowPLErrorMessage(kMsgCannotUse);
            return QString();
        }
        g_DBPathTypeBeforeOpen = PLNetDBLockController::GetDBPathType(path);
        if (const int refused = lockFileRefusal(path)) {
            PLMessage::ShowPLErrorMessage(refused);
            return QString();
        }
        return path;
    }

    const QString path = PLAppController::defaultDBPath();
    if (!QFileInfo(path).isDir()) {
        // The parents are made too: on a first start the documents folder may hold no "Pelmora".
        if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !QDir().mkdir(path)) {
            PLMessage::ShowPLErrorMessage(kMsgCannotCreate);
            return QString();
        }
    }
    // The default path is used only if it could be saved as the preference; a failed save returns
    // an empty string without any message.
    return storeDBPath(path) ? path : QString();
}

void PLDatabaseCommands::showError(int number)
{
    PLMessage::ShowPLErrorMessageBySheet(m_mainWindow.databaseWindow(), number, number == kMsgCannotBackUp ? MessageCause::databaseFolderUnusable() : QString());
}

QString PLDatabaseCommands::panelDirectory() const
{
    // With no database open, the panel starts in the home folder with the default name; otherwise
    // it starts beside the open database with that database's folder name.
    if (m_database.folder().isEmpty())
        return userHomeDir();
    return QFileInfo(m_database.folder()).absolutePath();
}

QString PLDatabaseCommands::panelName() const
{
    if (m_database.folder().isEmpty())
        return QLatin1String(kDefaultDatabaseName);
    return QFileInfo(m_database.folder()).fileName();
}

QString PLDatabaseCommands::runDatabaseSavePanel(const QString& titleKey) const
{
    PLDatabasePanels::Request request;
    request.window = m_mainWindow.databaseWindow();
    request.title = getLocalString(titleKey);
    request.prompt = getLocalString(QLatin1String(kSavePromptKey));
    request.directory = panelDirectory();
    request.name = panelName();
    // Only the current extension is offered for saving, while the open panel accepts the old one
    // too.
    request.allowedTypes = {QLatin1String(DatabaseLayout::kDatabaseExtension)};
    return PLDatabasePanels::current().runSavePanel(request);
}

void PLDatabaseCommands::newDatabase()
{
    const QString path = runDatabaseSavePanel(QLatin1String(kCreateTitleKey));
    // The work runs on the main thread after the panel call has returned.
    if (!path.isEmpty())
        Scheduler::performOnMainThread([this, path] { doNewDB(path); });
}

void PLDatabaseCommands::openDatabase()
{
    PLDatabasePanels::Request request;
    request.window = m_mainWindow.databaseWindow();
    request.title = getLocalString(QLatin1String(kOpenTitleKey));
    request.directory = panelDirectory();
    request.allowedTypes = {QLatin1String(DatabaseLayout::kOldDatabaseExtension), QLatin1String(DatabaseLayout::kDatabaseExtension)};
    const QString path = PLDatabasePanels::current().runOpenPanel(request);
    if (!path.isEmpty())
        Scheduler::performOnMainThread([this, path] { doOpenDB(path); });
}

void PLDatabaseCommands::backupDatabase()
{
    const int attributes = checkDBAttributes(m_database.folder());
    // Only a missing or unreadable database stops the backup before the panel opens; any other
    // attribute result lets it go on.
    if (attributes == kDBAttributesMissing || attributes == kDBAttributesUnreadable) {
        showError(kMsgCannotBackUp);
        return;
    }
    const QString path = runDatabaseSavePanel(QLatin1String(kBackupTitleKey));
    if (!path.isEmpty())
        Scheduler::performOnMainThread([this, path] { doBackupDB(path); });
}

void PLDatabaseCommands::switchSucceeded(const QString& path)
{
    g_DBPathType = PLNetDBLockController::GetDBPathType(path);
    g_DBPathTypeBeforeOpen = -1;
    m_mainWindow.setCurrentOpenedDBPath();
    // A failed preference save is only logged, and the switch itself stands.
    if (!storeDBPath(path))
        PLNSLog(QStringLiteral("Failure to save the current DB Path into preference file. DB Path:[%@]"), path);
}

void PLDatabaseCommands::restore()
{
    if (!m_database.folder().isEmpty())
        m_mainWindow.managedObjectContext();
    m_mainWindow.setCurrentOpenedDBPath();
}

bool PLDatabaseCommands::refusedDestination(const QString& path)
{
    // A store path that is too long gives message 222 and pathCheck returning -1 gives 56; any
    // other pathCheck result lets the destination pass.
    if (storePathTooLong(path)) {
        showError(kMsgPathTooLong);
        return true;
    }
    if (pathCheck(path) == -1) {
        showError(kMsgUnsupportedVolume);
        return true;
    }
    return false;
}

void PLDatabaseCommands::doNewDB(const QString& path)
{
    const QString remembered = m_database.folder();
    g_DBPathTypeBeforeOpen = PLNetDBLockController::GetDBPathType(path);
    if (refusedDestination(path))
        return;
    // Making the open folder anew is refused with message 13, while opening it again only returns.
    if (samePath(path, remembered)) {
        showError(kMsgSameDatabase);
        return;
    }
    if (liesInsideADatabase(path, remembered)) {
        showError(kMsgBackupFailed);
        return;
    }
    if (const int refused = lockFileRefusal(path)) {
        showError(refused);
        return;
    }
    // mkdir makes the folder only when nothing is there yet.
    if (!QDir().mkdir(path)) {
        showError(kMsgCannotCreate);
        return;
    }
    if (m_mainWindow.newDB(path)) {
        PLNetDBLockController::setDbOpenMode(PLNetDBLockController::kOpenModeOpened);
        m_mainWindow.setClearBtnStatus();
        switchSucceeded(path);
        return;
    }
    // The previous database comes back first, then the folder just made is cleaned before the
    // error is shown.
    restore();
    cleanFolder(path);
    showError(kMsgCannotCreate);
}

void PLDatabaseCommands::doOpenDB(const QString& path)
{
    const QString remembered = m_database.folder();
    g_DBPathTypeBeforeOpen = PLNetDBLockController::GetDBPathType(path);
    if (pathCheck(path) == -1) {
        showError(kMsgUnsupportedVolume);
        return;
    }
    if (samePath(path, remembered))
        return;
    if (!databaseIsWritable(path)) {
        showError(kMsgCannotUse);
        return;
    }
    if (const int refused = lockFileRefusal(path)) {
        showError(refused);
        return;
    }
    // A cancelled or failed password prompt returns silently, with nothing changed.
    if (CheckDBIsNeedPassword(path) && !m_mainWindow.showPwdWndAccordingToSelectedDB(path))
        return;

    // Saved here so that a failed newDB can put the open mode back after restore.
    const int openMode = PLNetDBLockController::dbOpenMode();
    QString work;
    if (!m_mainWindow.migrateDatabaseIfNeeded(true, path, &work))
        return;
    // A non-empty result from the migration names the folder to open in place of the chosen one.
    const QString folder = work.isEmpty() ? path : work;
    if (m_mainWindow.newDB(folder)) {
        switchSucceeded(folder);
        return;
    }
    restore();
    PLNetDBLockController::setDbOpenMode(openMode);
    m_mainWindow.setCurrentOpenedDBPath();
    showError(kMsgCannotUse);
}

void PLDatabaseCommands::doBackupDB(const QString& path)
{
    const QString remembered = m_database.folder();
    g_DBPathTypeBeforeOpen = PLNetDBLockController::GetDBPathType(path);
    if (refusedDestination(path))
        return;
    // The destination is removed below: never when that would remove the open database, and a
    // copy is never made into a database folder.
    if (samePath(path, remembered) || liesInsideADatabase(path, remembered)
        || (!remembered.isEmpty() && isInside(remembered, path))) {
        showError(kMsgBackupFailed);
        return;
    }
    if (const int refused = lockFileRefusal(path)) {
        showError(refused);
        return;
    }

    // Whatever is at the destination is removed first, so the copy starts from nothing.
    removeTree(path);
    // Called before the copy, so whatever these two write ends up in the copy.
    m_mainWindow.saveSelectedFolderAndSelectedCard();
    m_mainWindow.saveAction();
    if (copyFolderTree(remembered, path, FolderCopyOption::RemovePartial) != FolderCopyResult::Copied) {
        showError(kMsgBackupFailed);
        return;
    }
    // On success the copy becomes the open database. On failure the previous one is restored and
    // the copy is removed again.
    if (m_mainWindow.newDB(path)) {
        PLNetDBLockController::setDbOpenMode(PLNetDBLockController::kOpenModeOpened);
        switchSucceeded(path);
        return;
    }
    restore();
    removeTree(path);
    showError(kMsgBackupFailed);
}
