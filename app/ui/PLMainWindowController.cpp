/*
 * Drives the main window over an OpenDatabase it does not own: it opens the store on demand,
 * switches it to another folder, saves pending changes and closes it when destroyed. initDB sets
 * _bInited, which managedObjectContext needs before it will open the database, and then seeds it.
 * showPwdWndAccordingToSelectedDB runs the password check for a chosen database and, at start-up,
 * offers to create a new one; when neither succeeds, it ends the application. Window events reach
 * the controller through an event filter on the main window.
 */
#include "app/ui/PLMainWindowController.h"

#include "app/linkage/prefs/PLPreferences.h"

#include "app/core/DatabaseFolder.h"
#include "app/core/Globals.h"
#include "app/core/LocalString.h"
#include "app/core/MessageCauses.h"
#include "app/core/OpenDatabase.h"
#include "app/core/PLDatabaseController.h"
#include "app/core/PLDatabasePanels.h"
#include "app/core/PLMessage.h"
#include "app/core/PLNetDBLockController.h"
#include "app/core/windows/PLPasswordController.h"
#include "app/images/CardDictionary.h"
#include "app/images/RecognitionWait.h"
#include "app/ui/CardMoves.h"
#include "app/ui/MainWindowBookkeepingHost.h"
#include "app/ui/MainWindowMergeHost.h"
#include "app/ui/MainWindowUploadHost.h"
#include "app/ui/TrashPane.h"
#include "platform/appkit/ModalScope.h"
#include "platform/appkit/Scheduler.h"
#include "platform/foundation/FormatString.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/store/CardStoreModel.h"
#include "platform/store/ManagedObjectContext.h"

#include <QCoreApplication>
#include <QEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QStatusBar>

namespace {

constexpr int kMsgCannotUse = 12;
constexpr int kMsgCannotSave = 48;
constexpr int kMsgInUse = 17;
constexpr int kMsgCannotCreate = 20;
constexpr int kMsgUnsupportedVolume = 56;
constexpr int kMsgFolderExists = 133;
constexpr const char* kCreateNewDBQuestion = "IDS_MSG_CREATE_NEW_DB";
constexpr int kButtonYes = 2;
constexpr int kButtonNo = 3;

} // namespace

PLMainWindowController::PLMainWindowController(OpenDatabase& database, QObject* parent)
    : QObject(parent), m_database(database), m_window(std::make_unique<QMainWindow>()),
      _pwdWndController(std::make_unique<PLPasswordController>()),
      // Queued: a quit asked before the event loop runs must not be lost.
      m_terminate([] { QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection); }),
      m_recognitionImages(database)
{
    m_mergeHost = std::make_unique<MainWindowMergeHost>(*this, m_database);
    m_uploadHost = std::make_unique<MainWindowUploadHost>(*this, m_database);
    m_window->setObjectName(QStringLiteral("PLMainWindow"));
    m_window->setWindowTitle(QStringLiteral("Pelmora"));
    _pwdWndController->setMainWindow(m_window.get());
    _regController.setImages(&m_recognitionImages);
    buildWindow();
    m_window->installEventFilter(this);
    setRecognitionQuitHandler(this, [this](QWindow* window) { return quitAfterRecognition(window); });
    connect(&m_database, &OpenDatabase::contextChanged, this, &PLMainWindowController::managedObjectContextChanged);
}

// Turns close, resize and full-screen changes of the window, and resizes of the status line, into
// calls on this controller. The event is always passed on to the base class afterwards, so the
// close itself still proceeds.
bool PLMainWindowController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window.get() && event->type() == QEvent::Close)
        windowWillClose();
    if (watched == m_window.get() && event->type() == QEvent::Resize)
        windowDidResize();
    if (watched == m_window.get() && event->type() == QEvent::WindowStateChange && m_fullScreenMenuItem)
        m_fullScreenMenuItem->setText(QString::fromLatin1(m_window->isFullScreen() ? kExitFullScreenTitle : kEnterFullScreenTitle));
    if (watched == m_ui._statusLineView && event->type() == QEvent::Resize)
        resetBottomFolderStatusLayout();
    return QObject::eventFilter(watched, event);
}

PLMainWindowController::~PLMainWindowController()
{
    // These are undone before the database closes, so no quit handler, delayed call or
    // notification reaches a controller being destroyed.
    setRecognitionQuitHandler(this, nullptr);
    Scheduler::shared().cancelPreviousPerformRequests(this);
    NotificationCenter::defaultCenter().removeObserver(this);
    closeDatabase();
}

PLMergeHost& PLMainWindowController::mergeHost() const
{
    return *m_mergeHost;
}

const ManagedObjectModel& PLMainWindowController::managedObjectModel() const
{
    return CardStore::currentModel();
}

ManagedObjectContext* PLMainWindowController::managedObjectContext()
{
    // Returns the current context, possibly null, without opening anything when the database is
    // already open, no folder is chosen, or initDB has not run. Opening happens here only after
    // initDB has set _bInited.
    if (m_database.isOpen() || m_database.folder().isEmpty() || !_bInited)
        return m_database.context();
    const OpenDatabase::Result result = m_database.open();
    if (result != OpenDatabase::Result::Opened) {
        // Reset so that a later initDB tries again instead of returning early.
        _bInited = false;
        PLNSLog(QStringLiteral("Init ManagedObjectContext. ErrCode:[%d]"), -1008);
        // A lock that cannot be taken means another program has the database open.
        PLMessage::ShowPLErrorMessageBySheet(m_window.get(), result == OpenDatabase::Result::InUse ? kMsgInUse : kMsgCannotUse);
        return nullptr;
    }
    return m_database.context();
}

void PLMainWindowController::initDB()
{
    if (m_database.isOpen() || _bInited)
        return;
    // Set before asking for the context, because managedObjectContext opens the database only
    // while _bInited is true.
    _bInited = true;
    if (!managedObjectContext())
        return;
    setCurrentOpenedDBPath();
    g_DBPathType = PLNetDBLockController::GetDBPathType(m_database.folder());
    // Once the database is open, the before-open path type is reset to -1.
    g_DBPathTypeBeforeOpen = -1;
    m_database.seed();
}

ManagedObjectContext* PLMainWindowController::newDB(const QString& folder)
{
    // The outgoing database's selection and pending changes are saved before the switch. A failed
    // switch answers null and leaves _bInited unchanged.
    saveSelectedFolderAndSelectedCard();
    saveAction();
    if (m_database.switchTo(folder) != OpenDatabase::Result::Opened)
        return nullptr;
    _bInited = true;
    return m_database.context();
}

void PLMainWindowController::closeDatabase()
{
    m_database.close();
}

void PLMainWindowController::setCurrentOpenedDBPath()
{
    // The localised label and the folder are joined as "label : folder". The same text is the
    // tooltip, so the whole path can be read when the label is cut short.
    const QString text = formatText(QStringLiteral("%@ : %@"), getLocalString(QLatin1String(kDatabasePathKey)), m_database.folder());
    m_ui._dbPathField->setText(text);
    m_ui._dbPathField->setToolTip(text);
}

void PLMainWindowController::saveSelectedFolderAndSelectedCard()
{
    const QString folderID = selectedFolderID();
    // Nothing is recorded in read-only mode or with no folder selected. With no selected card, an
    // empty card ID is recorded.
    if (PLNetDBLockController::dbOpenMode() == PLNetDBLockController::kOpenModeReadOnly || folderID.isEmpty())
        return;
    const std::optional<CardDict> card = currentSelected();
    recordSelection(folderID, card ? card->value(QStringLiteral("cardID")).toString() : QString());
}

void PLMainWindowController::saveAction()
{
    // An import or an image operation saves once it has finished.
    if (_bProcessing || saveChanges())
        return;
    // Every failed save is reported: edits that did not reach the store must not go unnoticed.
    if (!PLNetDBLockController::ShowErrorMessageByPathType())
        PLMessage::ShowPLErrorMessageBySheet(m_window.get(), kMsgCannotSave, MessageCause::changesNotSaved());
}

bool PLMainWindowController::saveChanges()
{
    ManagedObjectContext* context = m_database.context();
    // No context, or nothing changed, counts as a successful save.
    if (!context || !context->hasChanges())
        return true;
    QString error;
    try {
        // A save answer of 0 is success. Any other answer, or an exception, is logged and answers
        // false.
        if (context->save(&error) == 0)
            return true;
        PLNSLog(QStringLiteral("Exception happended.[%@]"), error);
    } catch (const std::exception& exception) {
        PLNSLog(QStringLiteral("Exception: %@"), QString::fromUtf8(exception.what()));
    }
    return false;
}

void PLMainWindowController::setClearBtnStatus()
{
    m_cardMoves->trashPane().setClearBtnStatus();
}

std::optional<QString> PLMainWindowController::showPwdWndAccordingToSelectedDB(const QString& path)
{
    // An empty path ends the application straight away.
    if (path.isEmpty()) {
        m_terminate();
        return std::nullopt;
    }
    {
        // The controller lives only for this block. _lock is called on it when it could be made,
        // and it is released before the password result is read.
        std::unique_ptr<PLDatabaseController> controller = PLDatabaseController::initDBwithPath(path);
        if (controller)
            controller->_lock();
        _pwdWndController->setDBFilePath(path);
        // Shown as a sheet when the main window is up, otherwise as a modal window at start-up.
        if (m_window->isVisible())
            _pwdWndController->showSheetWindow();
        else
            _pwdWndController->showModalWindow();
    }
    if (_pwdWndController->getPwdCheckedResult())
        return path;
    // A refusal while the window is shown or minimised answers nullopt without quitting, so the
    // database already open stays in use.
    if (m_window->isVisible() || m_window->isMinimized())
        return std::nullopt;

    // At start-up, with no window yet: offer a new database in place of the refused one.
    if (PLMessage::ShowPLInfoMessage(QLatin1String(kCreateNewDBQuestion), kButtonYes, kButtonNo, QString()) == 1) {
        PLDatabasePanels::Request request;
        request.title = getLocalString(QStringLiteral("IDS_CREATE_NEW_DB"));
        request.prompt = getLocalString(QStringLiteral("IDS_SAVE_PROMPT"));
        request.directory = QFileInfo(path).absolutePath();
        request.name = QFileInfo(path).fileName();
        request.allowedTypes = {QLatin1String(DatabaseLayout::kDatabaseExtension)};
        const QString created = PLDatabasePanels::current().runSavePanel(request);
        if (!created.isEmpty()) {
            // The chosen folder is checked in turn: first whether pathCheck rejects its volume
            // with -1, then whether the name is taken, then whether the folder can be created.
            // Only a created folder is answered; every other outcome, including a cancelled panel,
            // ends the application.
            if (pathCheck(created) == -1) {
                PLMessage::ShowPLErrorMessage(kMsgUnsupportedVolume);
            } else if (QFileInfo::exists(created)) {
                PLMessage::ShowPLErrorMessage(kMsgFolderExists);
            } else if (!QDir().mkdir(created)) {
                PLMessage::ShowPLErrorMessage(kMsgCannotCreate);
            } else {
                return created;
            }
        }
    }
    m_terminate();
    return std::nullopt;
}

bool PLMainWindowController::migrateDatabaseIfNeeded(bool showProgress, const QString& folder, QString* workDBFullPath)
{
    // Gathers what the migration needs from this window: the parent window, card image access, the
    // field separator and the clear-button refresh. It then hands them to PLDatabaseMigration and
    // answers its result.
    PLDatabaseMigration::CheckContext context;
    context.window = m_window.get();
    context.imageAccess = &m_cardImages;
    context.fieldSeparator = m_fieldSeparator;
    context.setClearBtnStatus = [this] { setClearBtnStatus(); };
    return PLDatabaseMigration::migrateDatabaseIfNeeded(showProgress, folder, workDBFullPath, context);
}
