/*
 * Drives a database window's card list and trash tables. It builds a table model over each of two
 * array controllers and keeps their columns, sort indicators and shared header menu in step with
 * the bitmask _intMenuDisplay. Delete, restore and drag-and-drop requests go to the callbacks in
 * m_trashCommands, with menus and keys checked by the same validation. Rows are fetched as values
 * by reloadCards and become objects only after the context reports them changed. awakeFromNib
 * creates the models, bridges and menus the other methods use, so it must run after the outlets
 * are set. A selection change may schedule a delayed clearing of a card's scanNow flag.
 */
#include "app/ui/PLCardListController.h"

#include "app/core/CardEntities.h"
#include "app/core/DatabaseFolder.h"
#include "app/core/LocalString.h"
#include "app/core/MessageCauses.h"
#include "app/core/OpenDatabase.h"
#include "app/core/PLAppController.h"
#include "app/core/PLMessage.h"
#include "app/core/PLNetDBLockController.h"
#include "app/core/VersionUtilities.h"
#include "app/ui/CardTableModel.h"
#include "app/ui/PLOutlineViewController.h"
#include "app/ui/logic/CardListColumns.h"
#include "app/ui/logic/CardListFilters.h"
#include "app/ui/logic/MainWindowLayout.h"
#include "app/ui/logic/PLArrayController.h"
#include "app/ui/logic/SelectionBridge.h"
#include "app/ui/views/PLCardListTableView.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PreferenceDomain.h"
#include "platform/store/CardStoreModel.h"
#include "platform/store/ManagedObjectContext.h"

#include <QAction>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QTableView>

using CardListColumns::Column;

namespace {

// Walks the header sections in visual order, not model order, so a column the user dragged is
// stored where it shows. For example, if logical column 2 was dragged to the front, visual 0 maps
// to logical 2 and its attribute is appended first. Each entry pairs the model's key for that
// logical index with its current width. With no table or model, the encoding of an empty list is
// returned.
PlistValue columnInfo(const QTableView* table, const CardTableModel* model)
{
    QList<CardListColumns::Stored> columns;
    if (!table || !model)
        return CardListColumns::columnInfo(columns);
    const QHeaderView* header = table->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        // QList::value yields an empty key rather than failing for a section index beyond the
        // model's column list.
        columns.append({model->columns().value(logical), double(header->sectionSize(logical))});
    }
    return CardListColumns::columnInfo(columns);
}

} // namespace

// The observers hear every posting of these names from any window; each handler checks the
// notification's object itself before acting.
PLCardListController::PLCardListController(const OpenDatabase& database, QObject* parent)
    : QObject(parent), m_database(database)
{
    NotificationCenter::defaultCenter().addObserver(this, QString::fromLatin1(PLCardListTableView::kKeyDownNotification),
                                                    [this](const Notification& notification) { keyDeleteRec(notification); });
    NotificationCenter::defaultCenter().addObserver(this, QLatin1String(ManagedObjectContext::kObjectsDidChangeNotification),
                                                    [this](const Notification& notification) { contextObjectsDidChange(notification); });
}

PLCardListController::~PLCardListController()
{
    // Removing the observers and cancelling scheduled performs keeps a pending displayFont or
    // file-load block from running once this controller is gone.
    NotificationCenter::defaultCenter().removeObserver(this);
    Scheduler::shared().cancelPreviousPerformRequests(this);
}

void PLCardListController::registerDragDropObservers()
{
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.addObserver(this, QString::fromLatin1(kDragDropNotification),
                       [this](const Notification& notification) { respondToDragDropNotification(notification); });
    center.addObserver(this, QString::fromLatin1(kFileNamesDragDropNotification),
                       [this](const Notification& notification) { respondToFileNamesDragDropNotification(notification); });
    center.addObserver(this, QString::fromLatin1(kCardToFolderNotification),
                       [this](const Notification& notification) { respondToDragCardToAnotherFolderNotification(notification); });
}

void PLCardListController::awakeFromNib()
{
    // Without all four outlets nothing is built, and the models, bridges and menus stay null.
    if (!m_tableViewCard || !_trashTableView || !_acWndCard || !_acWndCardInTrash)
        return;
    // Read first, because setupTable and createTableViewMenu both pick columns by the display
    // mode.
    m_displayMode = getDefaultDisplayMode();
    m_cardModel = new CardTableModel(*_acWndCard, true, this);
    m_trashModel = new CardTableModel(*_acWndCardInTrash, false, this);
    const PreferenceDomain& preferences = PreferenceDomain::standard();
    // Each table restores its own saved layout, and both go through setupTable, which ORs their
    // columns into _intMenuDisplay. createTableViewMenu follows so its check marks start from that
    // union.
    setupTable(m_tableViewCard, m_cardModel, preferences.value(QString::fromLatin1(kColumnInfoKey)));
    setupTable(_trashTableView, m_trashModel, preferences.value(QString::fromLatin1(kTrashColumnInfoKey)));
    createTableViewMenu();
    // The bridges need the selection models, which exist only after setModel has run in
    // setupTable.
    m_cardBridge = new SelectionBridge(*_acWndCard, *m_tableViewCard->selectionModel(), this);
    m_trashBridge = new SelectionBridge(*_acWndCardInTrash, *_trashTableView->selectionModel(), this);
    // Only the card list's selection drives tableViewSelectionDidChange; a trash selection change
    // does not emit selectionDidChange here.
    connect(_acWndCard, &ArrayController::selectionChanged, this, &PLCardListController::tableViewSelectionDidChange);
    for (PLArrayController* controller : {_acWndCard, _acWndCardInTrash}) {
        QTableView* table = controller == _acWndCard ? m_tableViewCard : _trashTableView;
        // Every rearrangement resyncs that table's header arrow with its controller's current
        // first sort descriptor.
        connect(controller, &ArrayController::arrangedObjectsChanged, table, [this, table] { showSortIndicator(table); });
    }
    for (QTableView* table : {m_tableViewCard, _trashTableView}) {
        if (auto* view = qobject_cast<PLCardListTableView*>(table)) {
            view->setTableDelegate(this);
            // Both views report lostUndo, but lostUndo acts only for the card table.
            connect(view, &PLCardListTableView::lostUndo, this, [this, view] { lostUndo(view); });
        }
    }
    // Only the card table's focus retitles Delete: the trash taking the focus follows the card
    // table's losing it, which has retitled it already.
    if (auto* view = qobject_cast<PLCardListTableView*>(m_tableViewCard))
        connect(view, &PLCardListTableView::firstResponderChanged, this, &PLCardListController::changeDeleteMenuItemTitle);
    createContextualMenus();
    registerDragDropObservers();
    // The trash starts filtered here; the card list's filter is set later through setPredicate or
    // setSearchPredicate.
    _acWndCardInTrash->setFilterPredicate(CardListFilters::trashFilter());
}

void PLCardListController::createContextualMenus()
{
    using CardListMenus::Command;
    // The card table offers remove and show-trash; the trash table offers return, remove-in-trash
    // and show-trash.
    m_cardTableMenu = contextualMenu(m_tableViewCard, {{Command::RemoveRecord, "IDS_DELETE_MENU_ITEM_WHEN_CARD_TABLEVIEW_ACTIVE"},
                                                       {Command::ShowTrashTable, "IDS_MENU_SHOW_TRASH"}});
    m_cardTableMenu->setObjectName(QStringLiteral("cardTableMenu"));
    m_trashTableMenu = contextualMenu(_trashTableView, {{Command::ReturnRecord, "IDS_MENU_RETURN_RECORD"},
                                                        {Command::RemoveRecordInTrash, "IDS_MENU_DELETE_RECORD_IN_TRASH"},
                                                        {Command::ShowTrashTable, "IDS_MENU_SHOW_TRASH"}});
    m_trashTableMenu->setObjectName(QStringLiteral("trashTableMenu"));
}

// Builds a menu owned by the table. On aboutToShow, each item's enabled and checked state is
// recomputed from validateMenuItem, and triggering validates again before calling into
// m_trashCommands. Only the show-trash item is checkable. The menu is attached to the view only
// when the table is a PLCardListTableView; otherwise it is just returned.
QMenu* PLCardListController::contextualMenu(QTableView* table, const QList<std::pair<CardListMenus::Command, const char*>>& items)
{
    using CardListMenus::Command;
    auto* menu = new QMenu(table);
    // The restore of the contextual menu has tag 1: the trash need not have the focus.
    const int tag = 1;
    for (const auto& [command, titleKey] : items) {
        // The separator goes before the show-trash item, which comes last in both lists, so it
        // stands apart from the record commands.
        if (command == Command::ShowTrashTable)
            menu->addSeparator();
        QAction* item = menu->addAction(getLocalString(QString::fromLatin1(titleKey)));
        item->setData(tag);
        item->setCheckable(command == Command::ShowTrashTable);
        connect(item, &QAction::triggered, this, [this, command] {
            // A shortcut or a stale menu may still reach here: the rule decides again.
            if (!validateMenuItem(command, tag).enabled)
                return;
            switch (command) {
            case Command::RemoveRecord:
                m_trashCommands.removeRecord();
                break;
            case Command::RemoveRecordInTrash:
                m_trashCommands.removeRecordInTrash();
                break;
            case Command::ReturnRecord:
                m_trashCommands.returnRecord();
                break;
            case Command::ShowTrashTable:
                m_trashCommands.showTrashTable();
                break;
            // Any other command reaching this menu does nothing.
            default:
                break;
            }
        });
        // The item is the connection's context, so the refresh ends when the action is deleted.
        connect(menu, &QMenu::aboutToShow, item, [this, item, command] {
            const CardListMenus::Validation validation = validateMenuItem(command, tag);
            item->setEnabled(validation.enabled);
            item->setChecked(validation.checked);
        });
    }
    if (auto* view = qobject_cast<PLCardListTableView*>(table))
        view->setMenu(menu);
    return menu;
}

// Combines two tests. One is whether m_trashCommands has a callback for the command; the other is
// CardListMenus' rule applied to a snapshot of the window state. Only enabled is ANDed with the
// first; checked passes through from the rule unchanged.
CardListMenus::Validation PLCardListController::validateMenuItem(CardListMenus::Command command, int tag) const
{
    using CardListMenus::Command;
    // A command the trash does not offer stays off.
    const bool offered = [&] {
        switch (command) {
        case Command::RemoveRecord:
            return bool(m_trashCommands.removeRecord);
        case Command::RemoveRecordInTrash:
            return bool(m_trashCommands.removeRecordInTrash);
        case Command::ReturnRecord:
            return bool(m_trashCommands.returnRecord);
        case Command::ShowTrashTable:
            return bool(m_trashCommands.showTrashTable);
        // Commands with no trash callback, such as Column, are gated by the state rule alone.
        default:
            return true;
        }
    }();
    auto hasSelectedRow = [](const QTableView* table) {
        return table && table->selectionModel() && SelectionBridge::selectedRow(*table->selectionModel()) >= 0;
    };
    CardListMenus::State state;
    // With no sheet callback set, no sheet counts as attached.
    state.sheetAttached = m_hasAttachedSheet && m_hasAttachedSheet();
    state.readOnly = PLNetDBLockController::dbOpenMode() == PLNetDBLockController::kOpenModeReadOnly;
    state.cardRowSelected = hasSelectedRow(m_tableViewCard);
    state.trashRowSelected = hasSelectedRow(_trashTableView);
    // The trash counts as focused only when it is its window's focus widget.
    state.trashIsFirstResponder = _trashTableView && _trashTableView->window()->focusWidget() == _trashTableView;
    // isVisibleTo the window tests the table's own hidden state, whether or not the window itself
    // is on screen.
    state.trashShown = _trashTableView && _trashTableView->isVisibleTo(_trashTableView->window());
    // Only Column commands carry a column tag; an unknown tag gives null, and columnShown is then
    // false.
    const Column* column = command == Command::Column ? CardListColumns::columnWithTag(tag) : nullptr;
    state.columnShown = column && (_intMenuDisplay & column->bit);
    CardListMenus::Validation validation = CardListMenus::validateMenuItem(command, tag, state);
    validation.enabled = validation.enabled && offered;
    return validation;
}

void PLCardListController::setDeleteMenuItem(QAction* item)
{
    // Retitling at once makes the title match the current focus before the first focus-change
    // signal arrives.
    _deleteMenuItem = item;
    const bool active = m_tableViewCard && m_tableViewCard->window()->focusWidget() == m_tableViewCard;
    changeDeleteMenuItemTitle(active);
}

void PLCardListController::changeDeleteMenuItemTitle(bool cardTableActive)
{
    // Does nothing until setDeleteMenuItem has supplied the item.
    if (!_deleteMenuItem)
        return;
    _deleteMenuItem->setText(getLocalString(cardTableActive ? QStringLiteral("IDS_DELETE_MENU_ITEM_WHEN_CARD_TABLEVIEW_ACTIVE")
                                                            : QStringLiteral("IDS_DELETE_MENU_ITEM_WHEN_CARD_TABLEVIEW_DEACTIVE")));
}

void PLCardListController::lostUndo(const QTableView* table)
{
    // Only the card table keeps undo records, since undoManagerForTableView gives the trash none.
    if (table == m_tableViewCard && _undoManager)
        _undoManager->removeAllActions();
}

bool PLCardListController::canDeleteRecords() const
{
    // Only read-only mode blocks deletion; every other open mode allows it.
    return PLNetDBLockController::dbOpenMode() != PLNetDBLockController::kOpenModeReadOnly;
}

// After the read-only check, the sending table picks the command; a missing callback makes the key
// a silent no-op.
void PLCardListController::keyDeleteRec(const Notification& notification)
{
    if (!canDeleteRecords())
        return;
    // Only this list's own tables: a key in another window's table is not this list's command.
    if (notification.object == m_tableViewCard && m_trashCommands.removeRecord)
        m_trashCommands.removeRecord();
    else if (notification.object == _trashTableView && m_trashCommands.removeRecordInTrash)
        m_trashCommands.removeRecordInTrash();
}

// The caller names the focused widget; any widget other than the two tables, or a missing
// callback, does nothing.
void PLCardListController::deleteTableViewItem(QWidget* firstResponder)
{
    if (firstResponder == m_tableViewCard && m_trashCommands.removeRecord)
        m_trashCommands.removeRecord();
    else if (firstResponder == _trashTableView && m_trashCommands.removeRecordInTrash)
        m_trashCommands.removeRecordInTrash();
}

void PLCardListController::respondToDragDropNotification(const Notification& notification)
{
    // When the flag under kDragDropKey is true, the drop is handled as removeRecord and nothing
    // else runs.
    if (notification.userInfo.value(QString::fromLatin1(kDragDropKey)).toBool()) {
        if (m_trashCommands.removeRecord)
            m_trashCommands.removeRecord();
        return;
    }
    // Onto the card list: into the folder shown, or each card to its own folder from the root.
    const TreeNode* folder = _outlineViewController ? _outlineViewController->getSelectedItem() : nullptr;
    if (folder && folder->folderType == kFolderTypeRoot) {
        if (m_trashCommands.returnRecord)
            m_trashCommands.returnRecord();
    } else if (folder && m_trashCommands.returnRecordToFolder) {
        m_trashCommands.returnRecordToFolder(*folder);
    }
}

void PLCardListController::respondToFileNamesDragDropNotification(const Notification& notification)
{
    // A missing key gives an empty path list, which is still passed on.
    const QStringList paths = notification.userInfo.value(QString::fromLatin1(kFileNamesKey)).toStringList();
    importDroppedFiles(paths, _outlineViewController ? _outlineViewController->getSelectedItem() : nullptr);
}

bool PLCardListController::importDroppedFiles(const QStringList& paths, const TreeNode* folder)
{
    if (!_appController)
        return false;
    // The belong folder is cleared first, so a drop with no folder does not inherit the previous
    // drop's folder.
    _appController->setBelongFolder(std::nullopt);
    if (folder)
        _appController->setBelongFolder(PLBelongFolder{folder->folderID, folder->folderType});
    PLAppController* appController = _appController;
    // The load is deferred by kFileDropDelayMs under this controller and the selector name, so the
    // destructor's cancel drops it. The block holds the app controller pointer and a copy of the
    // paths, not this.
    Scheduler::shared().performAfterDelay(this, QStringLiteral("loadOpenFilesDataArray:"), kFileDropDelayMs, [appController, paths] {
        appController->loadOpenFilesDataArray({paths, kInputTypeDrop});
    });
    // Returns true once the load is scheduled; false means there was no app controller.
    return true;
}

void PLCardListController::respondToDragCardToAnotherFolderNotification(const Notification& notification)
{
    const auto* source = notification.userInfo.value(QString::fromLatin1(kDraggingSourceKey)).value<QObject*>();
    const QString folderID = notification.userInfo.value(QString::fromLatin1(kDraggingDestinationKey)).toString();
    const TreeNode* folder = _outlineViewController ? _outlineViewController->getTreeNodeByFolderID(folderID) : nullptr;
    // The notification is global, so a drag from another window's tables is logged and ignored
    // here, before the folder lookup matters.
    if (source != m_tableViewCard && source != _trashTableView) {
        PLNSLog(QStringLiteral("Unknown dragging source."));
        return;
    }
    if (!folder)
        return;
    // A card dragged from the list moves to the folder; one dragged from the trash is returned
    // into it.
    if (source == m_tableViewCard && m_trashCommands.moveRecordToFolder)
        m_trashCommands.moveRecordToFolder(*folder);
    else if (source == _trashTableView && m_trashCommands.returnRecordToFolder)
        m_trashCommands.returnRecordToFolder(*folder);
}

// The model's columns take the stored order, and widths are applied by logical index i, which
// matches model column i because no section has moved yet. Sorting is driven by header clicks
// rather than the view, and cells are never edited in place.
void PLCardListController::setupTable(QTableView* table, CardTableModel* model, const PlistValue& preference)
{
    table->setModel(model);
    const QList<CardListColumns::Stored> columns = CardListColumns::storedColumns(preference, m_displayMode);
    QStringList keys;
    for (const CardListColumns::Stored& column : columns)
        keys.append(column.attribute);
    model->setColumns(keys);
    // The mask is the union of both tables' columns.
    _intMenuDisplay |= CardListColumns::maskOf(columns);

    QHeaderView* header = table->horizontalHeader();
    header->setMinimumSectionSize(int(CardListColumns::kMinWidth));
    header->setMaximumSectionSize(int(CardListColumns::kMaxWidth));
    for (int i = 0; i < columns.size(); ++i)
        table->setColumnWidth(i, int(columns[i].size));
    header->setSectionsClickable(true);
    header->setSectionsMovable(true);
    header->setSortIndicatorShown(true);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(header, &QHeaderView::sectionClicked, this, [this, table](int logical) { tableViewDidClickTableColumn(table, logical); });
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header, &QHeaderView::customContextMenuRequested, this, [this, header](const QPoint& at) {
        // Both headers pop up the same m_cardTvMenu. It is created after setupTable returns, and
        // the block reads it only when a menu is requested.
        m_cardTvMenu->popup(header->mapToGlobal(at));
    });
}

void PLCardListController::createTableViewMenu()
{
    // The aboutToShow handler is connected only when the menu is created, so rebuilding the items
    // never stacks handlers.
    if (!m_cardTvMenu) {
        m_cardTvMenu = new QMenu(m_tableViewCard);
        m_cardTvMenu->setObjectName(QStringLiteral("m_cardTvMenu"));
        // Validation: an item is checked while its column is shown.
        connect(m_cardTvMenu, &QMenu::aboutToShow, this, [this] {
            for (QAction* item : m_cardTvMenu->actions()) {
                const CardListMenus::Validation validation = validateMenuItem(CardListMenus::Command::Column, item->data().toInt());
                item->setEnabled(validation.enabled);
                item->setChecked(validation.checked);
            }
        });
    }
    // Old actions are dropped and the items are rebuilt for the current display mode; each item
    // carries its column tag as data.
    m_cardTvMenu->clear();
    for (const Column& column : CardListColumns::columns()) {
        if (!CardListColumns::isOffered(column, m_displayMode))
            continue;
        QAction* item = m_cardTvMenu->addAction(getLocalString(QString::fromLatin1(column.titleKey)));
        item->setData(column.tag);
        item->setCheckable(true);
        item->setChecked(_intMenuDisplay & column.bit);
        connect(item, &QAction::triggered, this, [this, tag = column.tag] { switchAction(tag); });
    }
}

// Toggles one column's bit and adds or removes that column in both tables together, so each table
// shows every column in the mask. Tag 0, an unknown tag, a missing model or a failed validation
// changes nothing. Afterwards the matching menu item's check follows the new bit, and
// kMenuDisplayChangeNotification is posted.
void PLCardListController::switchAction(int tag)
{
    const Column* column = CardListColumns::columnWithTag(tag);
    if (!column || column->tag == 0 || !m_cardModel || !validateMenuItem(CardListMenus::Command::Column, tag).enabled)
        return;
    m_tableViewCard->setFocus(Qt::OtherFocusReason);
    const QString attribute = QString::fromLatin1(column->attribute);
    _intMenuDisplay ^= column->bit;
    if (_intMenuDisplay & column->bit) {
        for (QTableView* table : {m_tableViewCard, _trashTableView}) {
            CardTableModel* model = modelOf(table);
            // A table that already shows the column is left alone, so switching on never
            // duplicates it.
            if (model->columns().contains(attribute))
                continue;
            model->appendColumn(attribute);
            // After appendColumn, size minus one is the new column's logical index, and it gets
            // the fixed new-column width.
            table->setColumnWidth(int(model->columns().size()) - 1, int(CardListColumns::kNewColumnWidth));
        }
    } else {
        // Both controllers' sort descriptors pass through afterColumnRemoved before the column
        // leaves either model.
        resetSort(m_tableViewCard, attribute);
        resetSort(_trashTableView, attribute);
        m_cardModel->removeColumn(attribute);
        m_trashModel->removeColumn(attribute);
    }
    for (QAction* item : m_cardTvMenu->actions()) {
        if (item->data().toInt() == tag)
            item->setChecked(_intMenuDisplay & column->bit);
    }
    NotificationCenter::defaultCenter().post(QString::fromLatin1(kMenuDisplayChangeNotification));
}

PLArrayController* PLCardListController::arrayControllerOf(const QTableView* table) const
{
    // Any table other than the trash, including null, maps to the card list.
    return table == _trashTableView ? _acWndCardInTrash : _acWndCard;
}

CardTableModel* PLCardListController::modelOf(const QTableView* table) const
{
    return table == _trashTableView ? m_trashModel : m_cardModel;
}

void PLCardListController::resetSort(QTableView* table, const QString& attribute)
{
    PLArrayController* controller = arrayControllerOf(table);
    controller->setSortDescriptors(CardListColumns::afterColumnRemoved(controller->sortDescriptors(), attribute));
}

void PLCardListController::tableViewDidClickTableColumn(QTableView* table, int logicalIndex)
{
    CardTableModel* model = modelOf(table);
    // A logical index outside the model's columns is ignored.
    if (!model || logicalIndex < 0 || logicalIndex >= model->columns().size())
        return;
    PLArrayController* controller = arrayControllerOf(table);
    // The new descriptors come from afterHeaderClick with the clicked column's key. The arrow is
    // redrawn immediately, and selectionDidChange follows the resort.
    controller->setSortDescriptors(CardListColumns::afterHeaderClick(controller->sortDescriptors(), model->columns()[logicalIndex]));
    showSortIndicator(table);
    emit selectionDidChange();
}

// The arrow follows the first descriptor only. For example, with the sort [{acceptDate,
// descending}] and columns [name, acceptDate], it goes on section 1, descending. A sort key the
// table does not show gives -1, which clears the arrow. Blocking the header's signals keeps
// setSortIndicator from reporting a user sort change.
void PLCardListController::showSortIndicator(QTableView* table)
{
    const CardTableModel* model = modelOf(table);
    const QList<SortDescriptor>& sort = arrayControllerOf(table)->sortDescriptors();
    const int column = sort.isEmpty() || !model ? -1 : int(model->columns().indexOf(sort.first().key));
    QHeaderView* header = table->horizontalHeader();
    QSignalBlocker quiet(header);
    // When the column is -1, including an empty sort, the && stops sort.first() from being
    // evaluated.
    header->setSortIndicator(column, column >= 0 && !sort.first().ascending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

QStringList PLCardListController::listedAttributes() const
{
    // What the folder filter and the sorts read of every card, the identifiers by which cards
    // are selected, and the flag the folder tree reads with the folder when it files the cards
    // (one read of the rows serves both). The cells read the cards they show; a search reads its
    // attributes when it starts.
    QStringList keys = {QStringLiteral("deletedFlag"), QStringLiteral("folder_ID"), QString::fromLatin1(CardListColumns::kAcceptDate),
                        QStringLiteral("cardID"), QStringLiteral("connected")};
    // Both controllers' sort keys are added so the fetched rows carry what the sorts compare.
    for (const PLArrayController* controller : {_acWndCard, _acWndCardInTrash}) {
        for (const SortDescriptor& sort : controller ? controller->sortDescriptors() : QList<SortDescriptor>())
            keys.append(sort.key);
    }
    // removeDuplicates keeps the first occurrence, so a sort on cardID adds nothing.
    keys.removeDuplicates();
    return keys;
}

void PLCardListController::reloadCards(ManagedObjectContext* context)
{
    // An undo record names cards of the store that was open.
    if (context != m_context)
        lostUndo(m_tableViewCard);
    m_context = context;
    // The list reads the rows' values it shows and filters by; a card becomes an object only
    // when it is selected or asked for, and is read whole then.
    FetchRequest request{QString::fromLatin1(CardStore::kEntityCard), {}, {}};
    request.propertiesToFetch = listedAttributes();
    // A null context yields null rows and an empty pending list, which empties both lists.
    // Otherwise both controllers share one fetch.
    const FetchedRowsPtr cards = context ? context->fetchRows(request) : nullptr;
    // The store's rows with the changes not saved yet, as a fetch sees them.
    const ManagedObjectList pending =
        context ? context->insertedObjects() + context->updatedObjects() + context->deletedObjects() : ManagedObjectList();
    if (_acWndCard)
        _acWndCard->setContent(cards, pending);
    if (_acWndCardInTrash)
        _acWndCardInTrash->setContent(cards, pending);
}

void PLCardListController::contextObjectsDidChange(const Notification& notification)
{
    // Only the context last passed to reloadCards counts; notifications from other windows'
    // contexts are ignored.
    if (notification.object != m_context)
        return;
    // Changed cards are read from their objects from now on, so that a rearrangement shows the change.
    ManagedObjectList changed;
    // Only updated and deleted objects are adopted here; inserted objects are not read from this
    // notification.
    for (const char* key : {ManagedObjectContext::kUpdatedObjectsKey, ManagedObjectContext::kDeletedObjectsKey})
        changed += notification.userInfo.value(QLatin1String(key)).value<ManagedObjectList>();
    for (PLArrayController* controller : {_acWndCard, _acWndCardInTrash}) {
        if (controller)
            controller->adoptObjects(changed);
    }
}

namespace {

CardListFilters::Folder selectedFolder(const PLOutlineViewController* tree)
{
    const TreeNode* folder = tree ? tree->getSelectedItem() : nullptr;
    // With no tree or no selected node, a default-constructed Folder is passed to the filters.
    return folder ? CardListFilters::Folder{true, folder->folderType, folder->folderID} : CardListFilters::Folder{};
}

} // namespace

void PLCardListController::setPredicate(bool keepCardListFilter)
{
    if (!_acWndCard)
        return;
    // The trash filter is reset on every call. keepCardListFilter leaves the card list's current
    // filter in place, and the list is otherwise refiltered to the selected folder.
    _acWndCardInTrash->setFilterPredicate(CardListFilters::trashFilter());
    if (!keepCardListFilter)
        _acWndCard->setFilterPredicate(CardListFilters::cardListFilter(selectedFolder(_outlineViewController)));
    emit selectionDidChange();
}

void PLCardListController::setSearchPredicate(const QString& text, int scopeTag)
{
    if (!_acWndCard)
        return;
    // The scope is stored even for empty text, which falls back to the plain folder filter for
    // both lists.
    m_searchScopeTag = scopeTag;
    if (text.isEmpty()) {
        setPredicate(false);
        return;
    }
    // The search builds separate filters for the card list and the trash from the same folder,
    // text, scope and display mode.
    const CardListFilters::SearchFilters filters =
        CardListFilters::searchFilters(selectedFolder(_outlineViewController), text, scopeTag, m_displayMode);
    // The searched attributes of every card in one pass, before the filter reads them card by card.
    const QStringList searched = CardListFilters::searchAttributes(scopeTag, m_displayMode);
    _acWndCard->readAttributes(searched);
    _acWndCardInTrash->readAttributes(searched);
    // A list whose selected row now shows another card tells so through its selection signal.
    _acWndCard->setFilterPredicate(filters.cardList);
    _acWndCardInTrash->setFilterPredicate(filters.trash);
    emit selectionDidChange();
}

int PLCardListController::minimumListPaneHeight() const
{
    // Height of kCardListMinRows rows at the table's default row height.
    return MainWindowLayout::kCardListMinRows * m_tableViewCard->verticalHeader()->defaultSectionSize();
}

void PLCardListController::changeSplitMaxHeight()
{
    // Needs the height callback; the image view is raised to the minimum only when the list is
    // shorter, while the split's maximum is set on every call.
    if (!m_tableViewCard || !m_listPane.getCardListViewHeight)
        return;
    const int rows = minimumListPaneHeight();
    if (rows > m_listPane.getCardListViewHeight())
        m_listPane.SetImgViewHeight(rows);
    m_listPane.SetSplitMaxHeight(rows);
}

void PLCardListController::tableViewSelectionDidChange()
{
    // Emitted before any early return, so listeners hear every selection change.
    emit selectionDidChange();
    // In the root, the folder status names the folder of the selected card.
    const TreeNode* folder = _outlineViewController ? _outlineViewController->getSelectedItem() : nullptr;
    if (folder && folder->folderType == kFolderTypeRoot)
        _outlineViewController->updateBottomFolderStatus();
    if (_timerDisplay) {
        // Each change cancels the pending request, so only the latest selection's card can be
        // handled.
        Scheduler::shared().cancel(_timerDisplay);
        _timerDisplay = 0;
    }
    const int row = currentSelected();
    // The selected row is checked against the arranged count before any row is read.
    if (row < 0 || row >= _acWndCard->arrangedCount() || PLNetDBLockController::dbOpenMode() == 1)
        return;
    const ManagedObjectPtr card = _acWndCard->arrangedObject(row);
    // Only a card whose scanNow equals 1 schedules the delayed update.
    if (!card || card->value(QStringLiteral("scanNow")).toInt() != 1)
        return;
    // The block captures the card ID, not the row, so a resort before it fires still finds the
    // card.
    const QString cardID = card->stringValue(QStringLiteral("cardID"));
    _timerDisplay = Scheduler::shared().performAfterDelay(this, QStringLiteral("displayFont:"), kNewCardDelayMs, [this, cardID] {
        // The handle is cleared first, so a later selection change does not cancel a request that
        // already ran.
        _timerDisplay = 0;
        displayFont(cardID);
    });
}

// Refetches the card by ID as a full object from the current context after checking the database
// folder's attributes. An empty ID or a missing context does nothing, and a failed or empty fetch
// is logged. The first match gets scanNow set to 0, which stops any later selection of it from
// scheduling this again. The change is then saved through m_saveAction, and the card list is
// redrawn.
void PLCardListController::displayFont(const QString& cardID)
{
    if (cardID.isEmpty() || !m_context)
        return;
    if (checkDBAttributes(m_database.folder()) != kDBAttributesOK) {
        PLMessage::ShowPLErrorMessageAlertSheet(m_tableViewCard ? m_tableViewCard->window() : nullptr, {}, 48, MessageCause::databaseFolderUnusable());
        return;
    }
    int error = 0;
    const ManagedObjectList cards = m_context->executeFetchRequest(
        {QString::fromLatin1(CardStore::kEntityCard), keyEquals(QStringLiteral("cardID"), cardID), {}}, &error);
    if (error != 0 || cards.isEmpty()) {
        PLNSLog(QStringLiteral("%@"), QStringLiteral("displayFont: no card %1").arg(cardID));
        return;
    }
    cards.first()->setValue(QStringLiteral("scanNow"), 0);
    if (m_saveAction)
        m_saveAction();
    if (m_cardModel)
        m_cardModel->redraw();
}

int PLCardListController::currentSelected() const
{
    // -1 when there is no table or selection model.
    return m_tableViewCard && m_tableViewCard->selectionModel() ? SelectionBridge::selectedRow(*m_tableViewCard->selectionModel()) : -1;
}

QString PLCardListController::selectedCardFolderID() const
{
    const int row = currentSelected();
    // An empty string when nothing is selected or the row lies beyond the arranged list; folder_ID
    // is among the fetched row values.
    if (!_acWndCard || row < 0 || row >= _acWndCard->arrangedCount())
        return QString();
    return _acWndCard->arrangedRow(row).stringValue(QStringLiteral("folder_ID"));
}

bool PLCardListController::selectCardWithID(const QString& cardID)
{
    // True only when exactly one row was selected for the ID.
    return selectCardsWithIDs({cardID}) == 1;
}

// The scan stops once every distinct wanted ID has a row, and the first row wins when two rows
// share an ID. Rows follow the order of cardIDs, duplicates included, and unknown IDs are skipped.
// For example, IDs [b, a, b] with a at row 5 and b at row 2 give rows [2, 5, 2], a return of 3,
// and a scroll to row 2. When none is found, 0 is returned and the selection is unchanged.
int PLCardListController::selectCardsWithIDs(const QStringList& cardIDs)
{
    if (!_acWndCard)
        return 0;
    // One pass over the list; the rows in the order of the identifiers, the last one shown.
    const QSet<QString> wanted(cardIDs.begin(), cardIDs.end());
    const QString key = QStringLiteral("cardID");
    QHash<QString, int> rowOf;
    for (int row = 0; row < _acWndCard->arrangedCount() && rowOf.size() < wanted.size(); ++row) {
        const QString cardID = _acWndCard->arrangedRow(row).stringValue(key);
        if (!cardID.isEmpty() && wanted.contains(cardID) && !rowOf.contains(cardID))
            rowOf.insert(cardID, row);
    }
    QList<int> rows;
    for (const QString& cardID : cardIDs) {
        if (rowOf.contains(cardID))
            rows.append(rowOf.value(cardID));
    }
    if (rows.isEmpty())
        return 0;
    _acWndCard->setSelectionIndexes(rows);
    if (m_tableViewCard && m_cardModel)
        m_tableViewCard->scrollTo(m_cardModel->index(rows.last(), 0));
    return int(rows.size());
}

PlistValue PLCardListController::returnTVColumnInfo() const
{
    // Encodes the card table's current header layout; the trash variant below does the same for
    // the trash.
    return columnInfo(m_tableViewCard, m_cardModel);
}

PlistValue PLCardListController::returnTrashTVColumnInfo() const
{
    return columnInfo(_trashTableView, m_trashModel);
}

bool PLCardListController::validateUndoInTrashTable() const
{
    // Undo is allowed only while the card table has the window's focus and the manager holds
    // records.
    return m_tableViewCard && m_tableViewCard->window()->focusWidget() == m_tableViewCard && _undoManager && _undoManager->hasUndoRecords();
}

PLCardListUndoManager* PLCardListController::undoManagerForTableView(const QTableView* table)
{
    // Only the card table gets an undo manager; the trash or a null table gets null.
    if (!table || table != m_tableViewCard)
        return nullptr;
    if (!_undoManager) {
        // Created on first request and reused after that. Its callbacks capture this, and the
        // unique_ptr ends it with the controller, which keeps only one undo level.
        _undoManager = std::make_unique<PLCardListUndoManager>();
        _undoManager->setController({[this] { return validateUndoInTrashTable(); }, [this] { return doCheckBeforeUndo(); }});
        _undoManager->setLevelsOfUndo(1);
    }
    return _undoManager.get();
}
