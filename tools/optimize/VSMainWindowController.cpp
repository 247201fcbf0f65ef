/*
 * Builds and drives the optimizer tool's window. The user picks a database folder and presses
 * Execute. The folder is then checked and handed to VSOptimizeDBController, and its result is
 * turned into a message. Every widget is created in code and owned through m_window.
 * refreshByProcessStatus sets the progress bar, status text and buttons for the idle, running and
 * finished phases. doExecute runs checkBeforeRun, which may show the VSPasswordWndController
 * sheet. It then calls the optimizer's run() inside the click handler, which blocks until run()
 * returns, and maps the result through messageForRunResult.
 */
#include "tools/optimize/VSMainWindowController.h"

#include "platform/foundation/DatabaseLock.h"
#include "platform/store/DatabaseLayout.h"
#include "tools/dbtools/FolderChooser.h"
#include "tools/dbtools/HelpPage.h"
#include "tools/dbtools/ToolMessages.h"
#include "tools/dbtools/ToolSqlite.h"
#include "tools/optimize/VSCommonFuc.h"
#include "tools/optimize/VSMessage.h"
#include "tools/optimize/VSOptimizeDBController.h"
#include "tools/optimize/VSPasswordWndController.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace {
const QString kProcessBeginKey = QStringLiteral("IDS_MSG_PROCESS_BEGIN");
const QString kProcessEndKey = QStringLiteral("IDS_MSG_PROCESS_END");
const QString kZeroPercent = QStringLiteral("0%");
const QString kFullPercent = QStringLiteral("100%");
// Added on top of the folder and store file sizes when checkBeforeRun asks for free disk space.
constexpr quint64 kSpareBytes = 524288;

// Message numbers passed to VSMessage::ShowErrorMessage. Elsewhere in this file 0 stands for no
// message.
enum Message {
    kMsgOther = 1,
    kMsgNoDatabase = 101,
    kMsgNotLocal = 102,
    kMsgInUse = 103,
    kMsgNotUsable = 104,
    kMsgLockFailed = 105,
    kMsgUnlockFailed = 106,
    kMsgShellFailed = 107,
    kMsgPathTooLong = 108,
    kMsgNoSpace = 111,
    kMsgBackupFailed = 112,
    kMsgNewerDatabase = 114,
};
// Returned by the checks when the password sheet was left without a correct password.
constexpr int kCancelled = -1;
} // namespace

// m_shellPath starts from the optimizer's default and is passed to every optimizer that doExecute
// creates.
VSMainWindowController::VSMainWindowController() : m_shellPath(VSOptimizeDBController::kShellPath)
{
    m_window = new QWidget;
    m_window->setObjectName(QStringLiteral("mainWindow"));
    // Closing the window only hides it. m_window has no parent, so the destructor is what deletes
    // it.
    m_window->setAttribute(Qt::WA_DeleteOnClose, false);
    _dbFilePath = new QLineEdit(m_window);
    _dbFilePath->setObjectName(QStringLiteral("_dbFilePath"));
    _dbFilePath->setReadOnly(true);
    _dbFilePath->setMinimumWidth(360);
    _btnSelectPLDB = new QPushButton(DbToolCommon::getLocalString(QStringLiteral("IDS_BUTTON_SELECT")), m_window);
    _btnSelectPLDB->setObjectName(QStringLiteral("_btnSelectPLDB"));
    _optimizeStatusText = new QLabel(m_window);
    _optimizeStatusText->setObjectName(QStringLiteral("_optimizeStatusText"));
    _percentageText = new QLabel(m_window);
    _percentageText->setObjectName(QStringLiteral("_percentageText"));
    _progressBar = new QProgressBar(m_window);
    _progressBar->setObjectName(QStringLiteral("_progressBar"));
    _progressBar->setTextVisible(false);
    _btnHelp = new QPushButton(QStringLiteral("?"), m_window);
    _btnHelp->setObjectName(QStringLiteral("_btnHelp"));
    _btnHelp->setToolTip(DbToolCommon::getLocalString(QStringLiteral("IDS_BUTTON_HELP")));
    _btnHelp->setAccessibleName(_btnHelp->toolTip());
    _btnExecute = new QPushButton(DbToolCommon::getLocalString(QStringLiteral("IDS_BUTTON_EXECUTE")), m_window);
    _btnExecute->setObjectName(QStringLiteral("_btnExecute"));
    _btnExecute->setDefault(true);

    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(_dbFilePath, 1);
    pathRow->addWidget(_btnSelectPLDB);
    auto* progressRow = new QHBoxLayout;
    progressRow->addWidget(_progressBar, 1);
    progressRow->addWidget(_percentageText);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(_btnHelp);
    buttonRow->addStretch();
    buttonRow->addWidget(_btnExecute);
    auto* layout = new QVBoxLayout(m_window);
    auto* pathLabel = new QLabel(DbToolCommon::getLocalString(QStringLiteral("IDS_LABEL_DATABASE")), m_window);
    pathLabel->setBuddy(_dbFilePath);
    layout->addWidget(pathLabel);
    layout->addLayout(pathRow);
    layout->addWidget(_optimizeStatusText);
    layout->addLayout(progressRow);
    layout->addLayout(buttonRow);

    // Parented on m_window, so Qt deletes the password sheet together with the window.
    _pwdWndController = new VSPasswordWndController(m_window);

    connect(_btnSelectPLDB, &QPushButton::clicked, this, &VSMainWindowController::doSelectPath);
    connect(_btnHelp, &QPushButton::clicked, this, &VSMainWindowController::doHelp);
    connect(_btnExecute, &QPushButton::clicked, this, &VSMainWindowController::doExecute);
    // Runs after every widget exists, because initView fills the path and applies the idle state
    // to these widgets.
    awakeFromNib();
}

VSMainWindowController::~VSMainWindowController()
{
    _optimizeDBController.reset();
    // m_window owns every widget and the password sheet, so this one delete frees them all.
    delete m_window;
}

void VSMainWindowController::awakeFromNib()
{
    initView();
    m_window->setWindowTitle(DbToolCommon::getLocalString(ToolMessages::kWindowTitleKey));
}

void VSMainWindowController::applicationDidFinishLaunching()
{
    // Execute is enabled only when the initial path is non-empty. Focus goes there in that case,
    // otherwise to the folder button.
    if (_btnExecute->isEnabled())
        _btnExecute->setFocus();
    else
        _btnSelectPLDB->setFocus();
}

void VSMainWindowController::initView()
{
    initDBFilePath();
    refreshByProcessStatus(kIdle);
}

void VSMainWindowController::initDBFilePath()
{
    _dbFilePath->setText(VSCommonFuc::initialDBPath());
}

void VSMainWindowController::doSelectPath()
{
    // An empty result means the chooser was left without a choice, and the path and window state
    // stay as they are.
    const QString chosen = FolderChooser::chooseDatabaseFolder(m_window, _dbFilePath->text());
    if (!chosen.isEmpty())
        onSelectPath({QUrl::fromLocalFile(chosen)});
}

void VSMainWindowController::onSelectPath(const QList<QUrl>& urls)
{
    // An empty list keeps the current path. The window is still reset to idle, which re-enables
    // Execute when that path is non-empty.
    if (!urls.isEmpty())
        _dbFilePath->setText(urls.first().toLocalFile());
    refreshByProcessStatus(kIdle);
}

void VSMainWindowController::doHelp()
{
    HelpPage::showHelp(kHelpAnchor, ToolVariant::Vostrand);
}

void VSMainWindowController::updateExecuteBtnStatus()
{
    // Any non-empty text enables Execute, including blank text. checkBeforeRun turns a blank
    // folder into message 101.
    _btnExecute->setEnabled(!_dbFilePath->text().isEmpty());
}

void VSMainWindowController::refreshByProcessStatus(int status)
{
    switch (status) {
    case kRunning:
        // A 0..0 range puts QProgressBar into its busy display, since run() reports no progress.
        // repaint() draws the busy state at once because the event loop is blocked until run()
        // returns.
        _progressBar->setRange(0, 0);
        _percentageText->setText(kZeroPercent);
        _optimizeStatusText->setText(DbToolCommon::getLocalString(kProcessBeginKey));
        _btnSelectPLDB->setEnabled(false);
        _btnHelp->setEnabled(false);
        _btnExecute->setEnabled(false);
        m_window->repaint();
        break;
    case kFinished:
        _progressBar->setRange(0, 100);
        _progressBar->setValue(100);
        _percentageText->setText(kFullPercent);
        _optimizeStatusText->setText(DbToolCommon::getLocalString(kProcessEndKey));
        _btnSelectPLDB->setEnabled(true);
        _btnHelp->setEnabled(true);
        // After a successful run Execute stays disabled. It comes back only through kIdle, when a
        // folder is chosen again.
        _btnExecute->setEnabled(false);
        _btnSelectPLDB->setFocus();
        break;
    case kIdle:
        _progressBar->setRange(0, 100);
        _progressBar->setValue(0);
        _percentageText->setText(kZeroPercent);
        _optimizeStatusText->clear();
        _btnSelectPLDB->setEnabled(true);
        _btnHelp->setEnabled(true);
        updateExecuteBtnStatus();
        break;
    // Any other status leaves the window untouched.
    default:
        break;
    }
}

// Returns 0 when the folder can be optimized, kCancelled when the password sheet was left, or a
// Message number. Checks stop at the first failure. storePath is filled only once the version and
// blank checks have passed.
int VSMainWindowController::checkBeforeRun(const QString& folder, QString* storePath)
{
    int versionError = 0;
    ToolSqlite versionQuery;
    // The version check runs first, before even the blank test. Only kNewerDatabase stops the run
    // here; any other error code from it is ignored.
    versionQuery.isDatabaseV53(&versionError, folder);
    if (versionError == ToolSqlite::kNewerDatabase)
        return kMsgNewerDatabase;
    if (VSCommonFuc::isBlank(folder))
        return kMsgNoDatabase;

    *storePath = DatabaseLayout::expandTilde(DatabaseLayout::storeFilePath(folder));
    if (!VSCommonFuc::isValidPathLength(*storePath, VSCommonFuc::kPathLengthLimit))
        return kMsgPathTooLong;

    // 7 marks a usable database. For example, 1 yields 101, 3 or 8 yield 104, 7 goes on, and 0 or
    // 9 yield 1.
    const int attributes = VSCommonFuc::CheckDBAttributes(folder);
    if (attributes == 1)
        return kMsgNoDatabase;
    if (attributes >= 2 && attributes <= 8 && attributes != 7)
        return kMsgNotUsable;
    if (attributes != 7)
        return kMsgOther;
    if (!VSCommonFuc::CheckDBpathIsLocal(folder))
        return kMsgNotLocal;

    // The sheet is shown only for local, usable folders that have a password file. exec() blocks
    // until the sheet closes, so the result is read right after.
    _pwdWndController->setDBFilePath(folder);
    if (_pwdWndController->isHasPassword()) {
        _pwdWndController->showSheetWindow();
        if (!_pwdWndController->getPwdCheckedResult())
            return kCancelled;
    }

    int sizeError = 0;
    const quint64 folderSize = VSCommonFuc::getSizeWithPath(folder, &sizeError);
    if (sizeError < 0)
        return kMsgOther;
    // A 10,000,000-byte folder with a 4,000,000-byte store file needs 14,524,288 free bytes. A
    // missing store file has size 0 in QFileInfo.
    const quint64 required = folderSize + static_cast<quint64>(QFileInfo(*storePath).size()) + kSpareBytes;
    if (!VSCommonFuc::CheckDiskSizeIsEnough(*storePath, required))
        return kMsgNoSpace;

    // Something else in the lock file's place (a link) makes the folder unusable, not in use.
    if (!DatabaseLock::isLockFileUsable(DatabaseLock::lockFilePath(folder)))
        return kMsgNotUsable;
    if (VSCommonFuc::CheckDBFileIsLocked(DatabaseLock::lockFilePath(folder)))
        return kMsgInUse;
    return 0;
}

// Any result not listed, including future ones, becomes kMsgOther.
int VSMainWindowController::messageForRunResult(int result)
{
    switch (result) {
    case VSOptimizeDBController::kSuccess:
        return 0;
    case VSOptimizeDBController::kBackupFailed:
        return kMsgBackupFailed;
    case VSOptimizeDBController::kShellFailed:
        return kMsgShellFailed;
    case VSOptimizeDBController::kUnlockFailed:
        return kMsgUnlockFailed;
    case VSOptimizeDBController::kLockFailed:
        return kMsgLockFailed;
    case VSOptimizeDBController::kInUse:
        return kMsgInUse;
    default:
        return kMsgOther;
    }
}

void VSMainWindowController::doExecute()
{
    const QString folder = _dbFilePath->text();
    QString storePath;
    const int checked = checkBeforeRun(folder, &storePath);
    // A left password sheet stops silently: no message is shown and the window is not reset.
    if (checked == kCancelled)
        return;
    if (checked != 0) {
        VSMessage::ShowErrorMessage(checked);
        refreshByProcessStatus(kIdle);
        return;
    }

    // A fresh optimizer is built for each run and released once its results are read.
    _optimizeDBController = std::make_unique<VSOptimizeDBController>(storePath);
    _optimizeDBController->setShellPath(m_shellPath);
    refreshByProcessStatus(kRunning);
    const int message = messageForRunResult(_optimizeDBController->run());
    // The backup path is read before the optimizer is released, on failure as well as on success.
    m_lastBackupPath = _optimizeDBController->backupPath();
    _optimizeDBController.reset();
    // Success moves to kFinished. A failure returns to idle, which re-enables Execute so the user
    // can try again.
    if (message == 0) {
        refreshByProcessStatus(kFinished);
    } else {
        VSMessage::ShowErrorMessage(message);
        refreshByProcessStatus(kIdle);
    }
}
