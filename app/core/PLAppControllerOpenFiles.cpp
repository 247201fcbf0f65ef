// The open-files intake of the application delegate: the sender test, a single linkage property
// list, a single database folder, and the loads of card files.
#include "app/core/PLAppController.h"

#include "app/core/DatabaseFolder.h"
#include "app/core/DiskUtilities.h"
#include "app/core/MessageCauses.h"
#include "app/core/OpenDatabase.h"
#include "app/core/Globals.h"
#include "app/core/LocalString.h"
#include "app/core/PLChecker.h"
#include "app/core/PLMessage.h"
#include "app/core/PLNetDBLockController.h"
#include "platform/appkit/MessagePresenter.h"
#include "platform/appkit/ModalScope.h"
#include "platform/appkit/Scheduler.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/CrashPoint.h"
#include "platform/foundation/FormatString.h"
#include "platform/foundation/FlagGuard.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PathCompare.h"
#include "platform/foundation/PlistFile.h"
#include "platform/foundation/PreferenceDomain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <exception>

namespace {

// The answer CheckPDF must give for a scanner file to be accepted; any other answer, or having no
// CheckPDF service at all, refuses the file with message 16.
constexpr int kCardPdf = 3;
// The application is waiting for its window: ask again a little later rather than spin.
constexpr int kWaitForWindowMs = 250;

// Maps the ending of a sender's name to the input type its files are treated as; any text before
// that ending is ignored.
struct SenderSuffix {
    const char* suffix;
    int inputType;
};

// Checked in order, and the first matching suffix wins. These entries are tested before the names
// from FileManagerNames.plist, so a sender matched here keeps the type given here.
const SenderSuffix kSenderSuffixes[] = {
    {"Brevix Manager", kInputTypeScanner},
    {"Lanterly", kInputTypeScanner},
    {"Brevix Tessary", kInputTypeFilingApp},
    {"Finder", kInputTypeFileManager},
    {"Dock", kInputTypeFileManager},
    {"CoreServicesUIAgent", kInputTypeFileManager},
};

// The file managers and docks of this desktop, kept as a resource so that more can be named.
const QStringList& fileManagerNames()
{
    // Read once, on the first call, and kept for the process. A missing or unreadable file leaves
    // the list empty, and so does a value that holds no array. Non-string and empty items are
    // skipped, because an empty name would match the end of every sender name.
    static const QStringList names = [] {
        QStringList list;
        PlistValue value;
        if (readPlistFile(Bundle::main().resourcePath() + QStringLiteral("/FileManagerNames.plist"), value)) {
            for (const PlistValue& item : value.toArray()) {
                if (item.isString() && !item.toString().isEmpty())
                    list.append(item.toString());
            }
        }
        return list;
    }();
    return names;
}


bool isJpegPath(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg");
}

// An item that does not exist passes, so a folder that has no store file or images folder yet is
// not refused; only an existing item that cannot be written refuses the folder.
bool existingItemNotWritable(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isWritable();
}

} // namespace

// An empty sender name is logged and treated as other. For example, a sender ending in "Dock"
// gives kInputTypeFileManager from the built-in table before the resource list is even read.
int PLAppController::checkInputType(const QString& senderName)
{
    if (senderName.isEmpty()) {
        PLNSLog(QStringLiteral("Fail to get the ProcessInformation."));
        return kInputTypeOther;
    }
    PLNSLog(QStringLiteral("The Card is cooperated from %@"), senderName);
    for (const SenderSuffix& entry : kSenderSuffixes) {
        if (senderName.endsWith(QLatin1String(entry.suffix)))
            return entry.inputType;
    }
    for (const QString& name : fileManagerNames()) {
        if (senderName.endsWith(name))
            return kInputTypeFileManager;
    }
    return kInputTypeOther;
}

void PLAppController::applicationOpenFiles(const QStringList& files, const QString& senderName)
{
    try {
        const int inputType = checkInputType(senderName);
        // A lone property list is installed as a linkage config before anything else, including
        // the OCR launch. This happens even while an operation is running or before launch has
        // finished.
        if (files.size() == 1 && files.first().toLower().endsWith(QLatin1String(".plist"))) {
            installIfExtAppCfgFile(files.first());
            return;
        }
        // Optional service; it is started for a database folder as well as for card files.
        if (_services.LaunchOCRApplication)
            _services.LaunchOCRApplication();
        if (files.size() == 1) {
            const QString suffix = QFileInfo(files.first()).suffix().toLower();
            if (suffix == QLatin1String(DatabaseLayout::kOldDatabaseExtension) || suffix == QLatin1String(DatabaseLayout::kDatabaseExtension)) {
                openDatabaseFolder(files.first());
                return;
            }
        }
        // Card files arriving during another operation are dropped, not queued.
        if (_bOperationRunning || files.isEmpty())
            return;
        // A missing object context is an error only after launch has finished; before that, the
        // files are kept or scheduled below.
        if (_bFinishLaunch && !_mainWndController->managedObjectContext()) {
            // Nothing can be imported now; the scanner's files stay where they are.
            PLMessage::ShowPLErrorMessageBySheet(mainWindow(), inputType == kInputTypeScanner ? 101 : 241);
            return;
        }
        // Every scanner file is checked before any is imported. The first file that is not a PDF,
        // or that CheckPDF does not report as a card PDF, ends the whole call without importing
        // any file.
        if (inputType == kInputTypeScanner) {
            for (const QString& file : files) {
                if (QFileInfo(file).suffix().toLower() != QLatin1String("pdf")) {
                    PLMessage::ShowPLErrorMessage(15, file);
                    return;
                }
                if (!_services.CheckPDF || _services.CheckPDF(file) != kCardPdf) {
                    PLMessage::ShowPLErrorMessageBySheet(mainWindow(), 16, file);
                    return;
                }
            }
        }
        const PLOpenFilesPair pair{files, inputType};
        if (!_bFinishLaunch) {
            // Only the first call before launch keeps its files in the before-launch fields. Each
            // later one is counted in _iLoadCount and handed to loadOpenFilesData a second later,
            // which lowers the count again.
            if (_bHasCallOpenFilesBeforeFinishLaunch) {
                ++_iLoadCount;
                scheduleLoadOpenFilesData(pair, 1000);
            } else {
                _arrOpenFilesBeforeFinishLaunch = files;
                _iInputTypeBeforeFinishLaunch = inputType;
                _bHasCallOpenFilesBeforeFinishLaunch = true;
            }
        } else if (_bHideAppLoading) {
            // In hidden loading, _iLoadCount is raised here and lowered when loadOpenFilesData
            // runs, so it counts the loads still waiting.
            ++_iLoadCount;
            scheduleLoadOpenFilesData(pair, 0);
        } else {
            // The visible path goes through loadOpenFilesDataArray, which leaves _iLoadCount alone
            // and reschedules itself while a modal run is open or the window is not up.
            scheduleLoadOpenFilesDataArray(pair, 0);
        }
    } catch (const std::exception& e) {
        // Any std::exception is only logged: no message is shown and no load is scheduled.
        PLNSLog(QStringLiteral("%@"), QString::fromLocal8Bit(e.what()));
    }
}

void PLAppController::openDatabaseFolder(const QString& folder)
{
    // Refused silently while a modal run, an image process, hidden loading or another operation is
    // under way.
    if (ModalScope::isOpen() || _mainWndController->isImageProcessing() || _bHideAppLoading || _bOperationRunning)
        return;
    // Set before any check, so it describes the folder being opened even when a check refuses it;
    // it is reset to -1 only after a successful switch.
    g_DBPathTypeBeforeOpen = PLNetDBLockController::GetDBPathType(folder);
    const WindowHandle window = mainWindow();
    if (pathCheck(folder) != 0) {
        PLMessage::ShowPLErrorMessageBySheet(window, 56);
        return;
    }
    // Choosing the database that is already open does nothing and shows no message.
    if (isSamePath(folder, _database.folder()))
        return;
    if (!QFileInfo(folder).isWritable() || existingItemNotWritable(DatabaseLayout::currentStoreFilePath(folder))
        || existingItemNotWritable(DatabaseLayout::imagesFolderPath(folder))) {
        PLMessage::ShowPLErrorMessageBySheet(window, 12);
        return;
    }
    // lockFileRefusal returns the message number to show, or 0 when the folder may be opened.
    if (const int refused = lockFileRefusal(folder)) {
        PLMessage::ShowPLErrorMessageBySheet(window, refused);
        return;
    }

    QString path = folder;
    // Saved before the switch so that a failed newDB can put the open mode back.
    const int openMode = PLNetDBLockController::dbOpenMode();
    {
        // The guard covers only the password and migration steps, so card files that arrive
        // meanwhile are dropped by applicationOpenFiles.
        FlagGuard running(_bOperationRunning);
        if (CheckDBIsNeedPassword(path)) {
            const std::optional<QString> chosen = _mainWndController->showPwdWndAccordingToSelectedDB(path);
            // A cancelled prompt, or termination starting meanwhile, leaves the database that was
            // open before untouched.
            if (!chosen || _bTerminating)
                return;
            path = *chosen;
            _bPwdChecked = true;
        }
        _tmpDBPath = path;
        QString replacement;
        const bool migrated = _mainWndController->migrateDatabaseIfNeeded(true, path, &replacement);
        // Records the migration outcome: 1 when the step let the open go on, 2 when it did not.
        _confirmMigrateStatus = migrated ? 1 : 2;
        if (!migrated)
            return;
        // A non-empty replacement becomes the folder to open and the value of _tmpDBPath, in place
        // of the folder chosen.
        if (!replacement.isEmpty()) {
            path = replacement;
            _tmpDBPath = path;
        }
    }

    if (_mainWndController->newDB(path)) {
        _mainWndController->setCurrentOpenedDBPath();
        // In read-only mode the path type is taken from g_strCurReadOnlyDBPath instead of the open
        // database folder.
        const QString typedPath = PLNetDBLockController::dbOpenMode() == PLNetDBLockController::kOpenModeReadOnly ? g_strCurReadOnlyDBPath : _database.folder();
        g_DBPathType = PLNetDBLockController::GetDBPathType(typedPath);
        g_DBPathTypeBeforeOpen = -1;
        PreferenceDomain& prefs = PreferenceDomain::standard();
        prefs.setValue(QString::fromLatin1(kPrefDBPath), _database.folder());
        prefs.synchronize();
        return;
    }
    // The switch changed nothing: the database open before is still open.
    if (!_database.folder().isEmpty())
        _mainWndController->managedObjectContext();
    // Puts back the open mode saved before the switch, so a failed open does not leave the mode of
    // the folder that was refused.
    PLNetDBLockController::setDbOpenMode(openMode);
    _mainWndController->setCurrentOpenedDBPath();
    PLMessage::ShowPLErrorMessageBySheet(window, 12);
}

bool PLAppController::installIfExtAppCfgFile(const QString& path)
{
    // Only a null string is refused here; an empty path still goes on to the install service.
    if (path.isNull())
        return false;
    QString refusal;
    // Having no install service counts as a failure with no refusal text, which is logged but not
    // shown to the user.
    const std::optional<QString> installed =
        _services.installExtAppLnkConfigFile ? _services.installExtAppLnkConfigFile(path, &refusal) : std::nullopt;
    if (!installed) {
        PLNSLog(QStringLiteral("Failure to install the linkage config file of application.Config File Path:[%@]"), path);
        // The user opened the file: what became of it is said, also when it started the application.
        if (!refusal.isEmpty()) {
            const QString text =
                formatString(getLocalString(QStringLiteral("IDS_MSG_EXTAPP_PLIST_REFUSED")), {QFileInfo(path).fileName(), refusal});
            MessagePresenter::current().runModal(AlertRequest{mainWindow(), QStringLiteral("Pelmora"), text, {}, false});
        }
    }
    // When the call came before launch finished, the application terminates after the install,
    // whether it succeeded or not; the result is false in every case.
    if (!_bFinishLaunch)
        terminate();
    return false;
}

quint64 PLAppController::spaceNeededForLoad(const QStringList& paths)
{
    // Starts from kLoadReserveBytes and adds each file's size, counting JPEG files twice. For
    // example, a reserve R plus a 1 MB PDF and a 2 MB JPEG needs R + 5 MB. A missing file adds 0.
    quint64 needed = kLoadReserveBytes;
    for (const QString& path : paths) {
        const quint64 size = static_cast<quint64>(qMax<qint64>(0, QFileInfo(path).size()));
        needed += isJpegPath(path) ? 2 * size : size;
    }
    return needed;
}

int PLAppController::importPair(const PLOpenFilesPair& pair, QStringList* imported)
{
    // `imported` receives the files that scanData reports as imported; only those are later
    // deleted.
    return _mainWndController->scanData(pair.paths, pair.inputType, imported);
}

void PLAppController::deleteImportedScannerFiles(const QStringList& imported, int inputType)
{
    // Deletes only files that were imported, only when they came from a scanner, and only when
    // _bDeleteImportFiles is on. Each file is checked to exist before it is removed.
    if (inputType != kInputTypeScanner || !_bDeleteImportFiles)
        return;
    crashPoint("import-saved");
    for (const QString& path : imported) {
        if (PLChecker::isPathExists(path, 1))
            QFile::remove(path);
        crashPoint("import-scanner-file-deleted");
    }
}

void PLAppController::loadOpenFilesDataArray(const PLOpenFilesPair& pair)
{
    PLNSLog(QStringLiteral("loadOpenFilesDataArray!"));
    if (pair.paths.isEmpty())
        return;
    // While a modal run is open, the load is posted again for the scheduler to hold, rather than
    // shown over the modal window.
    if (ModalScope::isOpen()) {
        // Held by the scheduler until the modal run ends.
        scheduleLoadOpenFilesDataArray(pair, 0);
        return;
    }
    // With no window shown or minimized and no database open yet, it asks again every
    // kWaitForWindowMs until one of them is there.
    if (!_mainWndController->isWindowVisible() && !_mainWndController->isWindowMiniaturized()
        && !_mainWndController->managedObjectContext()) {
        scheduleLoadOpenFilesDataArray(pair, kWaitForWindowMs);
        return;
    }
    // A window without an open database drops the files without any message.
    if (!_mainWndController->managedObjectContext())
        return;
    const WindowHandle window = mainWindow();
    // Checked in order: read-only mode (219), an unusable database folder (48 with its cause),
    // then free disk space (11). The first failure ends the load.
    if (PLNetDBLockController::dbOpenMode() == PLNetDBLockController::kOpenModeReadOnly) {
        PLMessage::ShowPLErrorMessageBySheet(window, 219);
        return;
    }
    if (checkDBAttributes(_database.folder()) != 0) {
        PLMessage::ShowPLErrorMessageBySheet(window, 48, MessageCause::databaseFolderUnusable());
        return;
    }
    if (checkDiskSize(_database.folder(), spaceNeededForLoad(pair.paths)) != 0) {
        PLMessage::ShowPLErrorMessageBySheet(window, 11);
        return;
    }
    QStringList imported;
    importPair(pair, &imported);
    deleteImportedScannerFiles(imported, pair.inputType);
}

void PLAppController::loadOpenFilesData(const PLOpenFilesPair& pair)
{
    // Lowered first, so every scheduled call balances the increment made when it was scheduled,
    // even when the pair is empty.
    --_iLoadCount;
    bool scheduledQuit = false;
    if (!pair.paths.isEmpty()) {
        PLNSLog(QStringLiteral("loadOpenFilesData start"));
        const WindowHandle window = mainWindow();
        if (_mainWndController->managedObjectContext()) {
            if (PLNetDBLockController::dbOpenMode() == PLNetDBLockController::kOpenModeReadOnly) {
                PLMessage::ShowPLErrorMessageBySheet(window, 219);
                // In hidden loading, a read-only refusal or a finished import asks for termination
                // a second later. A disk-space refusal leaves scheduledQuit false, so the block
                // below asks at once.
                scheduledQuit = _bHideAppLoading;
            } else if (checkDiskSize(_database.folder(), spaceNeededForLoad(pair.paths)) != 0) {
                PLMessage::ShowPLErrorMessageBySheet(window, 11);
            } else {
                QStringList imported;
                importPair(pair, &imported);
                deleteImportedScannerFiles(imported, pair.inputType);
                scheduledQuit = _bHideAppLoading;
            }
            if (scheduledQuit)
                Scheduler::shared().performAfterDelay(this, QStringLiteral("TerminateSelfWhileNoOpenFiles:"), 1000,
                                                      [this] { TerminateSelfWhileNoOpenFiles(); });
        } else {
            // With no database open, nothing is imported and no delayed quit is asked for here;
            // the block below still covers hidden loading.
            PLMessage::ShowPLErrorMessageBySheet(window, pair.inputType == kInputTypeScanner ? 101 : 241);
        }
    }
    // A load that imported nothing still waits for the loads behind it before the hidden mode ends.
    if (!scheduledQuit && _bHideAppLoading)
        Scheduler::shared().performAfterDelay(this, QStringLiteral("TerminateSelfWhileNoOpenFiles:"), 0,
                                              [this] { TerminateSelfWhileNoOpenFiles(); });
    PLNSLog(QStringLiteral("loadOpenFilesData end"));
}

void PLAppController::scheduleLoadOpenFilesData(const PLOpenFilesPair& pair, int delayMs)
{
    // The pair is copied into the closure, so the caller's pair may be gone by the time the
    // closure runs.
    Scheduler::shared().performAfterDelay(this, QStringLiteral("loadOpenFilesData:"), delayMs, [this, pair] { loadOpenFilesData(pair); });
}

void PLAppController::scheduleLoadOpenFilesDataArray(const PLOpenFilesPair& pair, int delayMs)
{
    Scheduler::shared().performAfterDelay(this, QStringLiteral("loadOpenFilesDataArray:"), delayMs,
                                          [this, pair] { loadOpenFilesDataArray(pair); });
}
