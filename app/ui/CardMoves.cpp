/*
 * Moves cards between the card list, folders and the trash, restores them from the trash, and
 * deletes them for good. These actions are driven by the trash commands handed to the card list
 * and by the clear button. Each user command first checks passesGuards. Most moves run their loops
 * inside a ProcessingScope and pass each card to a CardMoveRecords built over the selection, then
 * save and rearrange the lists they touched. A delete for good posts kClearTrashNotification
 * carrying the previous selections, and respondToClearTrashNotification restores those selections
 * after the lists have rearranged.
 */
#include "app/ui/CardMoves.h"

#include "app/core/CardEntities.h"
#include "app/core/DatabaseFolder.h"
#include "app/core/DiskUtilities.h"
#include "app/core/LocalString.h"
#include "app/core/MessageCauses.h"
#include "app/core/OpenDatabase.h"
#include "app/core/PLMessage.h"
#include "app/core/PLNetDBLockController.h"
#include "app/ui/CardTrash.h"
#include "app/ui/PLCardListController.h"
#include "app/ui/PLMainWindowController.h"
#include "app/ui/PLOutlineViewController.h"
#include "app/ui/TrashPane.h"
#include "app/ui/logic/PLArrayController.h"
#include "platform/appkit/Scheduler.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/store/CardStoreModel.h"
#include "platform/store/ManagedObjectContext.h"

#include <QItemSelectionModel>
#include <QSet>
#include <QTableView>
#include <QToolButton>

namespace {

// askYesNo counts only a return of 1 from the sheet as yes.
constexpr int kButtonYes = 2;
constexpr int kButtonNo = 3;
constexpr int kMsgCannotSave = 48;

// The main window's processing flag, set around a move's loop and cleared however it ends.
class ProcessingScope {
public:
    // Raises the processing flag on construction; the destructor lowers it when the scope closes,
    // including on an early exit.
    explicit ProcessingScope(PLMainWindowController& window) : m_window(window) { m_window.setProcessingFlag(true); }
    ~ProcessingScope() { m_window.setProcessingFlag(false); }
    // Copying is disabled, so each raised flag is lowered by exactly one scope.
    ProcessingScope(const ProcessingScope&) = delete;
    ProcessingScope& operator=(const ProcessingScope&) = delete;

private:
    PLMainWindowController& m_window;
};

// Returns true only when the sheet returns 1; any other result counts as no.
bool askYesNo(PLMainWindowController& window, const QString& key)
{
    return PLMessage::ShowPLInfoMessageBySheet(window.window(), key, kButtonYes, kButtonNo, QString()) == 1;
}

// Packs rows into a QVariantList so they can travel in a notification's userInfo map. toRows
// unpacks them, and a missing value gives an empty list.
QVariantList toVariants(const QList<int>& rows)
{
    QVariantList list;
    for (int row : rows)
        list.append(row);
    return list;
}

QList<int> toRows(const QVariant& value)
{
    QList<int> rows;
    for (const QVariant& row : value.toList())
        rows.append(row.toInt());
    return rows;
}
} // namespace

// Builds the trash pane and hands the card list its trash commands as lambdas that capture this.
// The destructor cancels scheduled calls and removes the observer, so neither can reach a
// destroyed object.
CardMoves::CardMoves(PLMainWindowController& window)
    : QObject(&window), m_window(window), m_pane(new TrashPane(window.ui(), *window.trashArrayController(), this))
{
    PLCardListController* list = m_window.cardListController();
    PLCardListController::TrashCommands commands;
    commands.removeRecord = [this] { removeRecord(); };
    commands.removeRecordInTrash = [this] { removeRecordInTrash(); };
    commands.returnRecord = [this] { returnRecord(); };
    commands.returnRecordToFolder = [this](const TreeNode& folder) { returnRecordToFolder(folder); };
    commands.moveRecordToFolder = [this](const TreeNode& folder) { moveRecordToFolder(folder); };
    commands.showTrashTable = [this] { m_pane->showTrashTable(); };
    commands.showTrash = [this] { m_pane->showTrash(); };
    commands.doCheckBeforeUndo = [this] { return doCheckBeforeUndo(); };
    list->setTrashCommands(std::move(commands));

    connect(m_window.ui()._clearBtn, &QToolButton::clicked, this, &CardMoves::ClearTrash);
    NotificationCenter::defaultCenter().addObserver(
        this, QString::fromLatin1(kClearTrashNotification),
        [this](const Notification& notification) { respondToClearTrashNotification(notification); }, this);
}

CardMoves::~CardMoves()
{
    // Cancels any pending showtrashIcon or postClearTrash call queued with this as its target.
    Scheduler::shared().cancelPreviousPerformRequests(this);
    NotificationCenter::defaultCenter().removeObserver(this);
}

// Only the folder guard and the space guard decide the result. The attribute and disk-size checks
// only write to the log, and only when logged is true. A failed folder guard returns before the
// disk check runs.
bool CardMoves::passesGuards(bool logged)
{
    const QString folder = m_window.database().folder();
    if (logged && checkDBAttributes(folder) != kDBAttributesOK)
        PLNSLog(QStringLiteral("the DB file is not usable."));
    if (!m_window.passesFolderGuard())
        return false;
    if (logged && checkDiskSize(folder, g_lDiskSize) != 0)
        PLNSLog(QStringLiteral("the disk size is not enough."));
    return m_window.passesSpaceGuard(folder);
}

// An undo runs the same guards as a move, but without the logging.
bool CardMoves::doCheckBeforeUndo()
{
    return passesGuards(false);
}

// A negative selectionIndex means nothing is selected, and no scrolling happens.
void CardMoves::scrollToSelection(bool trash)
{
    QTableView* table = trash ? m_window.ui()._trashTableView : m_window.ui()._tvList;
    const PLArrayController* cards = trash ? m_window.trashArrayController() : m_window.arrayController();
    if (cards->selectionIndex() >= 0 && table->model())
        table->scrollTo(table->model()->index(cards->selectionIndex(), 0));
}

// Queued with zero delay, so the icon is updated after the current work, including list
// rearrangement, has finished.
void CardMoves::showtrashIconLater()
{
    Scheduler::shared().performAfterDelay(this, QStringLiteral("showtrashIcon:"), 0, [this] { m_pane->showtrashIcon(); });
}

// Moves the selected cards to the trash, asking first while a sync is running. The undo stack is
// cleared and one undo action is registered for these cards, so only the latest removal can be
// undone. Nothing happens without a selection, without a context, or when the guards fail.
void CardMoves::removeRecord()
{
    PLArrayController* cards = m_window.arrayController();
    ManagedObjectContext* context = m_window.database().context();
    const ManagedObjectList selected = cards->selectedObjects();
    if (selected.isEmpty() || !context || !passesGuards(false))
        return;
    if (m_window.isSyncing() && !askYesNo(m_window, getProperKey(QStringLiteral("IDS_MSG_SYNC_IS_DELETE"))))
        return;
    {
        ProcessingScope processing(m_window);
        PLCardListController* list = m_window.cardListController();
        PLCardListUndoManager* undo = list->undoManagerForTableView(list->returnTV());
        undo->removeAllActions();
        // selected is captured by value, so the undo acts on these cards even after the selection
        // changes.
        undo->registerUndo(QString(), [this, selected] { undoInTrashTable(selected); });
        const CardMoveRecords records(*context, m_window.outlineViewController()->rootNode(), selected);
        for (const ManagedObjectPtr& card : selected)
            records.moveCardToTrash(*card);
    }
    // Saving and rearranging happen after the scope has closed, so the processing flag is already
    // cleared by then.
    m_window.saveAction();
    cards->rearrangeObjects();
    scrollToSelection(false);
    m_window.trashArrayController()->rearrangeObjects();
    m_window.updateSelectStatus();
    showtrashIconLater();
}

// Restores only cards that are still trashed and still in the context, so cards deleted for good
// or restored in the meantime are skipped. No guards run here; doCheckBeforeUndo provides that
// check.
void CardMoves::undoInTrashTable(const ManagedObjectList& cards)
{
    ManagedObjectContext* context = m_window.database().context();
    if (!context)
        return;
    ManagedObjectList trashed;
    for (const ManagedObjectPtr& card : cards) {
        if (!card->isDeleted() && card->value(QStringLiteral("deletedFlag")).toInt() == 1)
            trashed.append(card);
    }
    const CardMoveRecords records(*context, m_window.outlineViewController()->rootNode(), trashed);
    for (const ManagedObjectPtr& card : trashed)
        records.undoMoveToTrash(*card);
    m_window.saveAction();
    m_window.arrayController()->rearrangeObjects();
    m_window.trashArrayController()->rearrangeObjects();
    m_window.updateSelectStatus();
    showtrashIconLater();
}

// folderFor picks the target folder for each selected trashed card. The first card without a
// folder shows an error and stops the loop; cards restored before it stay restored and are saved.
// Callers check the context before calling.
void CardMoves::restoreSelectedTrash(const FolderFor& folderFor, bool leaveInbox)
{
    ManagedObjectContext* context = m_window.database().context();
    PLArrayController* trash = m_window.trashArrayController();
    ManagedObjectList selected;
    for (const ManagedObjectPtr& card : trash->selectedObjects()) {
        if (card->value(QStringLiteral("deletedFlag")).toInt() == 1)
            selected.append(card);
    }
    {
        ProcessingScope processing(m_window);
        const CardMoveRecords records(*context, m_window.outlineViewController()->rootNode(), selected);
        for (const ManagedObjectPtr& card : selected) {
            QString folderID;
            if (!folderFor(records, *card, &folderID)) {
                PLMessage::ShowPLErrorMessageBySheet(m_window.window(), kMsgFolderPathNotFound);
                break;
            }
            records.returnCardToFolder(*card, folderID, leaveInbox);
        }
    }
    m_window.saveAction();
    m_window.arrayController()->rearrangeObjects();
    trash->rearrangeObjects();
    scrollToSelection(true);
    m_window.updateSelectStatus();
    showtrashIconLater();
}

// Returns each card to the folder found from its stored path; the path itself is discarded.
void CardMoves::returnRecord()
{
    ManagedObjectContext* context = m_window.database().context();
    if (!context || m_window.trashArrayController()->selectedObjects().isEmpty() || !passesGuards(false))
        return;
    restoreSelectedTrash(
        [](const CardMoveRecords& records, const ManagedObject& card, QString* folderID) {
            QString path;
            return records.isFolderPathExist(card.stringValue(QStringLiteral("cardID")), &path, folderID);
        },
        false);
}

// Returns every selected card to the chosen folder, which may not be the root. leaveInbox is true
// for every target except the Inbox, and the guards run with logging on.
void CardMoves::returnRecordToFolder(const TreeNode& folder)
{
    if (!m_window.database().context() || m_window.trashArrayController()->selectedObjects().isEmpty()
        || folder.folderType == kFolderTypeRoot || !passesGuards(true))
        return;
    const QString folderID = folder.folderID;
    restoreSelectedTrash(
        [&folderID](const CardMoveRecords&, const ManagedObject&, QString* found) {
            *found = folderID;
            return true;
        },
        folder.folderType != kFolderTypeInbox);
}

// Moves the selected cards of the card list to folder. Unlike the trash moves, it rearranges only
// the card list and does not refresh the trash icon.
void CardMoves::moveRecordToFolder(const TreeNode& folder)
{
    PLArrayController* cards = m_window.arrayController();
    ManagedObjectContext* context = m_window.database().context();
    const ManagedObjectList selected = cards->selectedObjects();
    if (!context || selected.isEmpty() || folder.folderType == kFolderTypeRoot || !passesGuards(true))
        return;
    {
        ProcessingScope processing(m_window);
        const CardMoveRecords records(*context, m_window.outlineViewController()->rootNode(), selected);
        for (const ManagedObjectPtr& card : selected)
            records.moveCardToFolder(*card, folder.folderID);
    }
    m_window.saveAction();
    cards->rearrangeObjects();
    scrollToSelection(false);
    m_window.updateSelectStatus();
}

// The question comes before the guards, so declining skips the checks. The trash selection is
// recorded so it can be restored after the delete.
void CardMoves::removeRecordInTrash()
{
    const ManagedObjectList selected = m_window.trashArrayController()->selectedObjects();
    if (selected.isEmpty() || !askYesNo(m_window, QStringLiteral("IDS_MSG_IS_DELETE_RECORD")) || !passesGuards(false))
        return;
    deleteForGood(selected, true);
}

// A trash selection must exist, yet every trashed card is deleted, fetched by deletedFlag 1, not
// only the selected ones. A fetch error or an empty result deletes nothing.
void CardMoves::ClearTrash()
{
    ManagedObjectContext* context = m_window.database().context();
    if (!context || m_window.trashArrayController()->selectionIndex() < 0)
        return;
    m_window.endFolderNameEditing();
    if (!askYesNo(m_window, QStringLiteral("IDS_MSG_IS_DELETE_ALLRECORD")) || !passesGuards(false))
        return;
    int error = 0;
    const ManagedObjectList trashed = context->executeFetchRequest(
        {QString::fromLatin1(CardStore::kEntityCard), keyEquals(QStringLiteral("deletedFlag"), 1), {}}, &error);
    if (error == 0 && !trashed.isEmpty())
        deleteForGood(trashed, false);
}

// Drops the list's undo actions, records the current selections, deletes the cards and rearranges
// both lists. The revert map is then posted on a later turn. The error sheet appears only when the
// delete fails and ShowErrorMessageByPathType returns false.
void CardMoves::deleteForGood(const ManagedObjectList& cards, bool noteTrashSelection)
{
    PLCardListController* list = m_window.cardListController();
    PLArrayController* cardList = m_window.arrayController();
    PLArrayController* trash = m_window.trashArrayController();
    list->lostUndo(list->returnTV());
    QVariantMap revert{{QString::fromLatin1(kRevertWhenClearTrashKey), toVariants(cardList->selectionIndexes())},
                       {QString::fromLatin1(kRevertLastSelectedKey), list->currentSelected()}};
    if (noteTrashSelection)
        revert.insert(QString::fromLatin1(kRevertTrashSelectionKey), toVariants(trash->selectionIndexes()));
    // The records go first and are saved; the files follow only a save that succeeded.
    if (deleteCardsForGood(*m_window.database().context(), m_window.database().folder(), cards) != 0
        && !PLNetDBLockController::ShowErrorMessageByPathType())
        PLMessage::ShowPLErrorMessageBySheet(m_window.window(), kMsgCannotSave, MessageCause::changesNotSaved());
    // Deleted cards leave both lists as they are rearranged; the lists keep their rows.
    cardList->rearrangeObjects();
    trash->rearrangeObjects();
    // Posting later lets observers, including this object, see the lists already rearranged.
    // revert is captured by value.
    Scheduler::shared().performAfterDelay(this, QStringLiteral("postClearTrash"), 0, [this, revert] {
        NotificationCenter::defaultCenter().post(QString::fromLatin1(kClearTrashNotification), this, revert);
    });
    showtrashIconLater();
}

void CardMoves::respondToClearTrashNotification(const Notification& notification)
{
    // A missing key gives -1, which skips restoring the card-list selection.
    const int lastSelected = notification.userInfo.value(QString::fromLatin1(kRevertLastSelectedKey), -1).toInt();
    const QList<int> cardRows = toRows(notification.userInfo.value(QString::fromLatin1(kRevertWhenClearTrashKey)));
    const QList<int> trashRows = toRows(notification.userInfo.value(QString::fromLatin1(kRevertTrashSelectionKey)));
    PLArrayController* cardList = m_window.arrayController();
    PLArrayController* trash = m_window.trashArrayController();
    QTableView* table = m_window.ui()._tvList;
    const int cardCount = cardList->arrangedCount();
    // The card-list selection is restored only when the last selected row still exists, and rows
    // past the new count are dropped.
    if (lastSelected >= 0 && lastSelected < cardCount) {
        QList<int> rows;
        for (int row : cardRows) {
            if (row < cardCount)
                rows.append(row);
        }
        cardList->setSelectionIndexes(rows);
        // The last selected row becomes the current one, as if the user had added it last.
        if (table->selectionModel() && table->model())
            table->selectionModel()->setCurrentIndex(table->model()->index(lastSelected, 0),
                                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // The trash selection is restored only when the trash still has a selection and more than one
    // row, and then only to the first saved row.
    if (trash->selectionIndex() >= 0 && trash->arrangedCount() > 1 && !trashRows.isEmpty()
        && trashRows.first() < trash->arrangedCount())
        trash->setSelectionIndex(trashRows.first());
}
