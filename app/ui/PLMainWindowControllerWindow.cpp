// The main window controller's window: showing and closing it, the processing sheet, the folder
// and card selection.
#include "app/ui/PLMainWindowController.h"

#include "app/core/CardEntities.h"
#include "app/core/Globals.h"
#include "app/core/LocalString.h"
#include "app/core/OpenDatabase.h"
#include "app/core/PLNetDBLockController.h"
#include "app/images/CardDictionary.h"
#include "app/images/ManagedCardRecord.h"
#include "app/linkage/PLSalesforceClientController.h"
#include "app/linkage/prefs/PLPreferences.h"
#include "app/ui/CardFolderPath.h"
#include "app/ui/MainWindowUploadHost.h"
#include "app/ui/PLCardListController.h"
#include "app/ui/PLOutlineViewController.h"
#include "app/ui/logic/MainWindowLayout.h"
#include "app/ui/logic/PLArrayController.h"
#include "platform/appkit/ModalScope.h"
#include "platform/appkit/Scheduler.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PreferenceDomain.h"
#include "platform/store/CardStoreModel.h"
#include "platform/store/ManagedObjectContext.h"

#include <QLineEdit>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QWindow>

// A minimized window counts as not visible here; isWindowMiniaturized covers that case, so the two
// never both return true.
bool PLMainWindowController::isWindowVisible() const
{
    return m_window->isVisible() && !m_window->isMinimized();
}

bool PLMainWindowController::isWindowMiniaturized() const
{
    return m_window->isVisible() && m_window->isMinimized();
}

// Only visible window-modal dialogs parented to this window count as a sheet, such as the one
// RunIndicator opens. Application-modal dialogs and dialogs with another parent leave this false.
bool PLMainWindowController::hasAttachedSheet() const
{
    const auto dialogs = m_window->findChildren<QDialog*>();
    return std::any_of(dialogs.begin(), dialogs.end(), [](const QDialog* d) { return d->isVisible() && d->windowModality() == Qt::WindowModal; });
}

// The layout is applied only once the window is shown. Any sizes held in m_pendingSizes are then
// dropped.
void PLMainWindowController::showWindow()
{
    m_window->show();
    applyLayout();
    m_pendingSizes.clear();
    resetBottomFolderStatusLayout();
}

// A minimized window also counts as not visible, so it is sized and shown again before it is
// raised. The database and the folder tree are set up again on every call, not only the first.
void PLMainWindowController::showActiveWindow()
{
    if (!isWindowVisible()) {
        SetWindowsize();
        showWindow();
    }
    // m_treeAfterSeed is true only for the length of the initDB call, so code reached from there
    // can tell this path apart from other calls.
    m_treeAfterSeed = true;
    initDB();
    m_treeAfterSeed = false;
    m_window->raise();
    m_window->activateWindow();
    // Rebuilding the tree also restores the stored folder and card selection, unless a shortcut
    // launch asked for the root.
    if (ManagedObjectContext* context = managedObjectContext())
        _outlineViewController->InitTreeListView(context);
}

void PLMainWindowController::closeWindow()
{
    m_window->close();
}

void PLMainWindowController::activateWindow()
{
    m_window->raise();
    m_window->activateWindow();
}

// Selection and data are saved only when the database is writable and no other user has changed
// it. Size and the global lock are handled only for a window that was showing or minimized. The
// database is closed before termination is queued.
void PLMainWindowController::windowWillClose()
{
    if (_preferencesController)
        _preferencesController->closePreferencesWindow();
    if (PLNetDBLockController::dbOpenMode() != PLNetDBLockController::kOpenModeReadOnly && !PLNetDBLockController::DBUpdatedByOtherUser(m_database.folder())) {
        saveSelectedFolderAndSelectedCard();
        saveAction();
    }
    if (isWindowVisible() || isWindowMiniaturized()) {
        SaveWindowsize();
        PLNetDBLockController::ReleaseGlobal();
    }
    saveUIConifguration();
    closeDatabase();
    // Termination is queued with zero delay instead of being called directly, so it runs after
    // this close handling has returned.
    Scheduler::shared().performAfterDelay(this, QStringLiteral("terminate:"), 0, [this] { m_terminate(); });
}

void PLMainWindowController::searchText(const QString& text)
{
    // The card list shows the cards that hold the text, as if the user had typed it.
    PLNSLog(QStringLiteral("searchText: %@"), text);
    // With no database folder there is nothing to search, and the window is not shown.
    if (m_database.folder().isEmpty())
        return;
    // A search that opens the window searches every card, not the last folder, and shows the
    // list without the detail editor.
    if (!m_window->isVisible() && !m_window->isMinimized()) {
        PreferenceDomain::standard().setValue(QString::fromLatin1(MainWindowLayout::kShowDetailView), 0);
        _outlineViewController->setIsLaunchFromShortCutKey(true);
    }
    showActiveWindow();
    // The text is put in the search field before findProgress runs, so the search reads what the
    // user would have typed.
    m_ui._searchFiled->setText(text);
    findProgress();
}

// Returns false and shows nothing when the message is empty, or when the window is hidden while
// another modal widget is up. The sheet stays open until StopIndicator; while it is up,
// hasAttachedSheet is true and the folder tree refuses drags and menu commands.
bool PLMainWindowController::RunIndicator(const QString& title, const QString& message)
{
    if (message.isEmpty() || (!isWindowVisible() && QApplication::activeModalWidget()))
        return false;
    if (m_window->isMinimized())
        m_window->showNormal();
    auto* sheet = new QDialog(m_window.get());
    sheet->setObjectName(QStringLiteral("_wndProcessing"));
    sheet->setWindowModality(Qt::WindowModal);
    if (!title.isEmpty())
        sheet->setWindowTitle(title);
    auto* layout = new QVBoxLayout(sheet);
    auto* text = new QLabel(message, sheet);
    text->setObjectName(QStringLiteral("_processingText"));
    text->setTextFormat(Qt::PlainText);
    auto* indicator = new QProgressBar(sheet);
    indicator->setObjectName(QStringLiteral("_progressIndicator"));
    // A range of 0 to 0 makes the bar an indeterminate busy indicator.
    indicator->setRange(0, 0);
    layout->addWidget(text);
    layout->addWidget(indicator);
    // Delayed calls wait while the sheet is up, as they would in a modal run.
    m_processingScope = std::make_unique<ModalScope>();
    sheet->open();
    // Events other than user input are processed once, so the sheet is drawn before the caller
    // starts its long work.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // The pointer is set only after the sheet is open, so StopIndicator and quitAfterRecognition
    // see the sheet only in that state.
    _wndProcessing = sheet;
    return true;
}

// Does nothing when no sheet is up. deleteLater lets events already queued for the sheet finish
// first. The modal scope is released last, so delayed calls resume only after the sheet is closed.
void PLMainWindowController::StopIndicator()
{
    if (!_wndProcessing)
        return;
    _wndProcessing->close();
    _wndProcessing->deleteLater();
    _wndProcessing = nullptr;
    m_processingScope.reset();
}

bool PLMainWindowController::quitAfterRecognition(QWindow* window)
{
    // A null window is taken as this window. Windows other than the main window and the processing
    // sheet are refused.
    if (window && window != m_window->windowHandle() && !(_wndProcessing && window == _wndProcessing->windowHandle()))
        return false;
    // A second request while a close is pending reports success without queuing another close.
    if (m_quitAfterRun)
        return true;
    m_quitAfterRun = true;
    if (_wndProcessing)
        _wndProcessing->findChild<QLabel*>(QStringLiteral("_processingText"))
            ->setText(getLocalString(QStringLiteral("IDS_INDICATOR_OCR_QUIT")));
    // Held while the command's sheets and alerts are up: the window closes once it has ended.
    Scheduler::shared().performAfterDelay(this, QStringLiteral("quitAfterRecognition:"), 0, [this] { closeWindow(); });
    return true;
}

void PLMainWindowController::setAppController(PLAppController* appController)
{
    m_appController = appController;
    _cardListContronller->setAppController(appController);
}

void PLMainWindowController::endFolderNameEditing()
{
    _outlineViewController->commitFolderNameEdit();
}

bool PLMainWindowController::openInbox()
{
    return _outlineViewController->openInbox();
}

void PLMainWindowController::openFolderWithFolderID(const QString& folderID)
{
    _outlineViewController->openFolderWithFolderID(folderID);
}

// Returns an empty string when no folder is selected.
QString PLMainWindowController::selectedFolderID()
{
    const TreeNode* folder = _outlineViewController->getSelectedItem();
    return folder ? folder->folderID : QString();
}

QStringList PLMainWindowController::selectedCardIDs() const
{
    QStringList cardIDs;
    for (const ManagedObjectPtr& card : _acWndCard->selectedObjects())
        cardIDs.append(card->stringValue(QStringLiteral("cardID")));
    return cardIDs;
}

// The cards are reloaded first, so cards saved since the last load can be found. When none of the
// IDs matches, the selection is cleared instead of staying on the old cards.
void PLMainWindowController::selectCards(const QStringList& cardIDs)
{
    _cardListContronller->reloadCards(managedObjectContext());
    if (_cardListContronller->selectCardsWithIDs(cardIDs) == 0)
        _acWndCard->setSelectionIndexes({});
    showSelCardVisible();
}

// Returns nullopt when the array controller gives no card for the row.
std::optional<CardDict> PLMainWindowController::currentSelected()
{
    // Row 0 is a card like any other.
    const int row = _cardListContronller->currentSelected();
    const ManagedObjectPtr card = _acWndCard->arrangedObject(row);
    if (!card)
        return std::nullopt;
    return setDataDictToDict(ManagedCardRecord(card.get()));
}

// Both values go into the first Version record only. Nothing is written without a context or a
// Version record. This method does not save the context.
void PLMainWindowController::recordSelection(const QString& folderID, const QString& cardID)
{
    ManagedObjectContext* context = managedObjectContext();
    const ManagedObjectList versions = context ? context->executeFetchRequest({QString::fromLatin1(CardStore::kEntityVersion), {}, {}}) : ManagedObjectList();
    if (versions.isEmpty()) {
        PLNSLog(QStringLiteral("Failed to get version infomation from DB"));
        return;
    }
    versions.first()->setValue(QStringLiteral("Sel_Folder_ID"), folderID);
    versions.first()->setValue(QStringLiteral("Sel_Card_ID"), cardID);
    context->refreshObject(versions.first(), true);
}

QList<CardDict> PLMainWindowController::getSeleteRecords()
{
    QList<CardDict> records;
    for (const ManagedObjectPtr& card : _acWndCard->selectedObjects())
        records.append(setDataDictToDict(ManagedCardRecord(card.get())));
    return records;
}

// Any folder-name edit is committed before the checks. The client is a local object, so it is
// destroyed when this method returns.
void PLMainWindowController::onCloudConnect()
{
    endFolderNameEditing();
    // A shortcut can fire while the item's enabling is stale.
    if (!validateMenuItem(QStringLiteral("onCloudConnect")) || !passesImagesFolderGuard())
        return;
    PLSalesforceClientController client;
    client.setMainWinController(m_uploadHost.get());
    client.quendrel();
}

// The panel is made on first use and then kept. windowWillClose closes it.
void PLMainWindowController::showPreferencePanel()
{
    if (!validateMenuItem(QStringLiteral("showPreferencePanel")))
        return;
    if (!_preferencesController)
        _preferencesController = std::make_unique<PLPreferences>();
    // What the user chose in the export and recognise bars since is what the window shows.
    _preferencesController->takeBarChoices(_iRecognizeButtonState, _iExportButtonState);
    _preferencesController->showWindow();
    _preferencesController->regulatePreferencesWindow();
}
