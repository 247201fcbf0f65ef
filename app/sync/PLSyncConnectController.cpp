/*
 * Runs one synchronisation command between the card store and an address book.
 * `runWithAddressBook` clears the per-run results, opens the book, runs the command's steps, saves
 * only when they all return 0, and drops the book. `connectAddressBook` runs `pullData` then
 * `pushData`, while `connectAddOnly` runs `pushDataOnly` on the selection. Pairs come first from
 * `pairByUid`; only a person left unpaired is matched by values, through an index that
 * `getSameKeyManage` builds once per run from the cards `pullData` fetched. `_arrMergedID`
 * collects the IDs of cards already matched, so no card takes two persons and push leaves those
 * cards out.
 */
#include "app/sync/PLSyncConnectController.h"

#include "app/core/LocalString.h"
#include "app/core/Logging.h"
#include "app/core/VersionUtilities.h"
#include "app/images/CardDictionary.h"
#include "app/images/CardFieldKeys.h"
#include "app/images/ManagedCardRecord.h"
#include "app/sync/AddressBookFolder.h"
#include "platform/foundation/CrashPoint.h"
#include "platform/foundation/FormatString.h"
#include "platform/store/CardStoreModel.h"
#include "platform/store/ManagedObjectContext.h"

#include <QScopeGuard>

#include <exception>

namespace {

const QString kCardID = QStringLiteral("cardID");
const QString kDeletedFlag = QStringLiteral("deletedFlag");

// The text is not trimmed, so a value of only spaces counts as present.
bool isEmptyValue(const QVariant& value)
{
    return PLSyncConnectController::setStrNullToEmpty(value).isEmpty();
}

// A card or person with none of these four values is skipped by both pull and push.
bool hasNameOrCompany(const CardDict& d)
{
    return !isEmptyValue(d.value(cardkey::kFirstName)) || !isEmptyValue(d.value(cardkey::kMiddleName))
           || !isEmptyValue(d.value(cardkey::kFamilyName)) || !isEmptyValue(d.value(cardkey::kCompany));
}

// A value with a carriage return (or a control character) is written as a line feed (or left
// out) and reads back so: both sides are compared as written, or the card and its person would
// never meet again.
QStringList matchKey(const QString& first, const QString& middle, const QString& family, const QString& company,
                     const QString& email)
{
    // The five strings form the hash key of `m_matchIndex`, so the card side and the person side
    // must go through this same function.
    return {vcardTextAsWritten(first), vcardTextAsWritten(middle), vcardTextAsWritten(family), vcardTextAsWritten(company),
            vcardTextAsWritten(email)};
}

} // namespace

PLSyncConnectController::PLSyncConnectController()
    : _flagSyncItems(getDefaultDisplayMode())
{
}

bool PLSyncConnectController::readingsOn() const
{
    // With the bit off, the reading (kana) fields are left out of the emptiness test in
    // `pushDataOnly`.
    return (_flagSyncItems & kDisplayModeFullNameKanaBit) != 0;
}

bool PLSyncConnectController::openAddressBook()
{
    QString why;
    // An unset folder means the default one; the open can set `m_busy`, which `runReport` turns
    // into the message that the book is held.
    _addressBook = AddressBook::open(m_folder.isEmpty() ? addressBookFolder() : m_folder, &why, AddressBook::Lock::ForRun, &m_busy);
    if (!_addressBook) {
        PLNSLog(QStringLiteral("Address book not opened: %@"), why);
        return false;
    }
    // Skipped files are kept so that `runReport` can name them after the command.
    m_unreadFiles = _addressBook->skippedFiles();
    for (const QString& skipped : std::as_const(m_unreadFiles))
        PLNSLog(QStringLiteral("Address book file skipped: %@"), skipped);
    return true;
}

int PLSyncConnectController::runWithAddressBook(const std::function<int()>& push)
{
    // Results of a previous command are cleared so that the report and the flags describe this run
    // only.
    _arrMergedID.clear();
    m_unreadFiles.clear();
    m_changedElsewhere.clear();
    m_busy = false;
    m_lackedDiskSpace = false;
    // With no host there is no card store, so 130 is returned before the book is opened.
    if (!_mainWndController)
        return kAddressBookError;
    int result = 0;
    // Reading is inside: a file too large for the memory left fails the command, not the program.
    try {
        if (!openAddressBook())
            return kAddressBookError;
        result = push();
        // Nothing is saved unless the steps returned 0; a failed save becomes 108.
        if (result == 0 && !saveAddressBook())
            result = kSaveFailed;
        if (result == 0)
            crashPoint("sync-book-saved");
    } catch (const std::exception& e) {
        PLNSLog(QStringLiteral("%@"), QString::fromLocal8Bit(e.what()));
        result = kAddressBookError;
    }
    // Runs after success, failure and a caught throw alike; after a failed open the pointer is
    // already empty.
    _addressBook.reset();
    return result;
}

QString PLSyncConnectController::runReport() const
{
    // Each file once and at most kReportedFiles of them, so that the message stays on the screen
    // whatever the folder holds; a longer list goes whole to the log.
    auto fileList = [](const char* key, const QStringList& files) {
        // For example, 23 files show the first 20 plus a line for 3 more, and all 23 go to the
        // log.
        QStringList shown = files.mid(0, kReportedFiles);
        if (files.size() > kReportedFiles) {
            shown.append(
                formatString(getLocalString(QStringLiteral("IDS_MSG_ADDRESSBOOK_AND_MORE")), {int(files.size() - kReportedFiles)}));
            for (const QString& file : files)
                logLine(QStringLiteral("Address book: %1").arg(file));
        }
        // A heading carrying the total count, then one file per line.
        return formatString(getLocalString(QLatin1String(key)), {int(files.size())}) + QLatin1Char('\n') + shown.join(QLatin1Char('\n'));
    };
    QStringList report;
    if (m_busy)
        report.append(getLocalString(QStringLiteral("IDS_MSG_ADDRESSBOOK_BUSY")));
    if (!m_unreadFiles.isEmpty())
        report.append(fileList("IDS_MSG_ADDRESSBOOK_FILES_NOT_READ", m_unreadFiles));
    if (!m_changedElsewhere.isEmpty())
        report.append(fileList("IDS_MSG_ADDRESSBOOK_CHANGED_ELSEWHERE", m_changedElsewhere));
    // Parts are separated by a blank line; no parts give an empty string.
    return report.join(QLatin1String("\n\n"));
}

int PLSyncConnectController::connectAddressBook()
{
    // Per-command state is reset, including the match index and the taken IDs, so a reused
    // controller fetches fresh.
    _arrAddedData.clear();
    _didAddData = false;
    m_matchIndexBuilt = false;
    m_takenCardIDs.reset();
    // A host without a context fails here; a missing host is caught in `runWithAddressBook`.
    if (_mainWndController && !_mainWndController->managedObjectContext())
        return kAddressBookError;
    return runWithAddressBook([this] {
        if (pullData() != 0)
            return kPullFailed;
        // Push runs only after a complete pull, and any failing step code is collapsed into 105 or
        // 106.
        return pushData() != 0 ? kPushFailed : 0;
    });
}

int PLSyncConnectController::connectAddOnly()
{
    // The guard clears the flag on every way out, so later commands may change cards again.
    m_cardsUntouched = true;
    const auto cardsAgain = qScopeGuard([this] { m_cardsUntouched = false; });
    // Dereferencing the host is fine here, since `runWithAddressBook` has returned 130 before
    // calling this when there is none.
    return runWithAddressBook([this] { return pushDataOnly(_mainWndController->selectedCards()) != 0 ? kPushFailed : 0; });
}

QList<ABPerson*> PLSyncConnectController::getADData() const
{
    QList<ABPerson*> people;
    // Empty when no book is open; the pointers stay valid only while `_addressBook` holds the
    // book.
    if (_addressBook) {
        for (const auto& person : _addressBook->people())
            people.append(person.get());
    }
    return people;
}

ManagedObjectList PLSyncConnectController::getPLData()
{
    ManagedObjectContext* context = _mainWndController->managedObjectContext();
    // A card that never had the flag set is not in the trash either.
    FetchRequest request{QLatin1String(CardStore::kEntityCard),
                         [](const ManagedObject& card) { return card.value(kDeletedFlag).toLongLong() == 0; }, {}};
    int error = 0;
    ManagedObjectList cards = context->executeFetchRequest(request, &error);
    // A failed fetch gives an empty list, not an error, so the steps go on as if the store had no
    // cards.
    return error == 0 ? cards : ManagedObjectList();
}

ManagedObjectList PLSyncConnectController::getSameKeyManage(const QString& first, const QString& middle,
                                                            const QString& family, const QString& company,
                                                            const QStringList& emails)
{
    // One fetch per run, indexed by the match keys: the cards a merge changes in these keys are
    // in the merged list by then, and so are the cards a pull makes.
    if (!m_matchIndexBuilt) {
        m_matchIndex.clear();
        m_storeOrder.clear();
        // `pullData` fills `m_liveCards`; when it is empty (e.g. in the add command), the cards
        // are fetched here.
        const ManagedObjectList cards = m_liveCards.isEmpty() ? getPLData() : m_liveCards;
        for (int i = 0; i < cards.size(); ++i) {
            const ManagedObject& c = *cards[i];
            m_matchIndex[matchKey(c.stringValue(cardkey::kFirstName), c.stringValue(cardkey::kMiddleName),
                                  c.stringValue(cardkey::kFamilyName), c.stringValue(cardkey::kCompany),
                                  c.stringValue(cardkey::kEmail))]
                .append(cards[i]);
            // Each card's position in the fetch, used for sorting when several e-mails are looked
            // up.
            m_storeOrder.insert(cards[i].get(), i);
        }
        m_matchIndexBuilt = true;
    }
    // A person without a work e-mail looks up the key with an empty e-mail, matching cards whose
    // e-mail is empty or missing.
    const QStringList keys = emails.isEmpty() ? QStringList{QString()} : emails;
    ManagedObjectList candidates;
    QSet<const ManagedObject*> seen;
    for (const QString& email : keys) {
        for (const ManagedObjectPtr& card : m_matchIndex.value(matchKey(first, middle, family, company, email))) {
            // Cards already paired with a person are skipped, and so is a card found again under a
            // second e-mail.
            if (!m_personOfCard.contains(card.get()) && !seen.contains(card.get())) {
                seen.insert(card.get());
                candidates.append(card);
            }
        }
    }
    // With several e-mails the candidates come grouped by e-mail. For example, with e-mails a and
    // b, the card at store place 7 matching a and the card at place 2 matching b are sorted to [2,
    // 7]; a single key is already in store order.
    if (keys.size() > 1) {
        std::sort(candidates.begin(), candidates.end(), [this](const ManagedObjectPtr& a, const ManagedObjectPtr& b) {
            return m_storeOrder.value(a.get()) < m_storeOrder.value(b.get());
        });
    }
    return candidates;
}

int PLSyncConnectController::pullData()
{
    // The fetch is kept for the match index, and UID pairs are set up before any person is matched
    // by values.
    m_liveCards = getPLData();
    pairByUid(m_liveCards);
    for (ABPerson* person : getADData()) {
        const CardDict d = analysisABperson(person);
        ManagedObjectPtr match = m_pairedByUid.value(person);
        if (!match) {
            // An unnamed person without a UID pair gets neither a match nor a new card.
            if (!hasNameOrCompany(d))
                continue;
            const QStringList emails = getEmailsOfAD(person);
            const ManagedObjectList candidates =
                getSameKeyManage(d.value(cardkey::kFirstName).toString(), d.value(cardkey::kMiddleName).toString(),
                                 d.value(cardkey::kFamilyName).toString(), d.value(cardkey::kCompany).toString(), emails);
            for (const ManagedObjectPtr& card : candidates) {
                const QString cardID = card->stringValue(kCardID);
                // The first candidate whose ID is not empty and not yet merged in this run wins,
                // so one card never takes two persons.
                if (!cardID.isEmpty() && !_arrMergedID.contains(cardID)) {
                    match = card;
                    break;
                }
            }
        }
        if (match) {
            // Any merge failure ends the pull at once; `connectAddressBook` reports it as 105.
            if (mergeData(match, person) != 0)
                return kMergeFailed;
            // Recording the ID keeps later persons from matching this card and keeps `pushData`
            // from adding it as a person.
            _arrMergedID.insert(match->stringValue(kCardID));
        } else {
            // The new card's ID comes from the person's UID; it is empty when another card already
            // holds that ID.
            if (addDataToPL(d, cardIDForContact(person->uid())) != 0)
                return kNewCardFailed;
            _didAddData = true;
            // Assumes `addDataToPL` has appended the new card to `_arrAddedData`.
            match = _arrAddedData.last();
        }
        // Matched and new cards alike keep the person's pair key, so the next run pairs them by
        // UID.
        keepContactPair(match, person);
        crashPoint("sync-pull-card");
    }
    return 0;
}

int PLSyncConnectController::pushData()
{
    // Fetched afresh, not taken from `m_liveCards`.
    for (const ManagedObjectPtr& card : getPLData()) {
        const QString cardID = card->stringValue(kCardID);
        // A card whose own file could not be read keeps it, rather than get a second one.
        if (cardID.isEmpty() || _arrMergedID.contains(cardID) || _addressBook->hasUnreadFileFor(cardID))
            continue;
        const CardDict d = setDataDictToDict(ManagedCardRecord(card.get()));
        // An unnamed card is not pushed, just as an unnamed person is not pulled.
        if (!hasNameOrCompany(d))
            continue;
        // The first failure stops the push; `connectAddressBook` reports it as 106.
        if (addDataToAD(d) != 0)
            return kNewPersonFailed;
    }
    return 0;
}

int PLSyncConnectController::pushDataOnly(const ManagedObjectList& cards)
{
    // Set again below when a selected card has no value in any of the listed items; the host reads
    // it through `getIsShowMsg`.
    _bMessage = false;
    QStringList keys = {cardkey::kFirstName,  cardkey::kFirstNameKana,  cardkey::kMiddleName, cardkey::kMiddleNameKana,
                        cardkey::kFamilyName, cardkey::kFamilyNameKana, cardkey::kSuffixName, cardkey::kPrefixName,
                        cardkey::kCompany,    cardkey::kJobTitle,       cardkey::kDepartment, cardkey::kPostalCode,
                        cardkey::kCountry,    cardkey::kCity,           cardkey::kState,      cardkey::kStreet,
                        cardkey::kTelephone,  cardkey::kFax,            cardkey::kMobile,     cardkey::kEmail,
                        cardkey::kWebPage,    cardkey::kMemo};
    if (!readingsOn()) {
        // With readings off, a card whose only values are readings counts as empty and is skipped.
        keys.removeAll(cardkey::kFirstNameKana);
        keys.removeAll(cardkey::kMiddleNameKana);
        keys.removeAll(cardkey::kFamilyNameKana);
    }
    // A card added again updates its person (the one it was added as, made from or met), whatever
    // either holds now; the person of a card in the trash is found too.
    ManagedObjectList pairable = getPLData();
    // Selected cards in the trash are added so that `pairByUid` also finds their persons.
    for (const ManagedObjectPtr& card : cards) {
        if (card && card->value(kDeletedFlag).toLongLong() != 0)
            pairable.append(card);
    }
    pairByUid(pairable);
    // The card side wins every merge of this loop; the guard restores the caller's mode on any
    // return.
    const int mode = _iSelectType;
    _iSelectType = kSelectCardWins;
    const auto restoreMode = qScopeGuard([this, mode] { _iSelectType = mode; });
    for (const ManagedObjectPtr& card : cards) {
        if (!card)
            continue;
        const CardDict d = setDataDictToDict(ManagedCardRecord(card.get()));
        if (checkSpecifyItemIsNull(d, keys)) {
            _bMessage = true;
            continue;
        }
        // A card that already has a person updates that person instead of adding a second one.
        if (ABPerson* person = m_personOfCard.value(card.get())) {
            if (mergeData(card, person) != 0)
                return kNewPersonFailed;
            continue;
        }
        const QString cardID = card->stringValue(kCardID);
        // A card whose own file could not be read is skipped rather than given a second person.
        if (!cardID.isEmpty() && _addressBook->hasUnreadFileFor(cardID))
            continue;
        if (addDataToAD(d) != 0)
            return kNewPersonFailed;
        // The person just made is taken as the last of `people()`, so a card listed twice in the
        // selection updates it the second time.
        if (!cardID.isEmpty())
            m_personOfCard.insert(card.get(), _addressBook->people().back().get());
    }
    return 0;
}

bool PLSyncConnectController::saveAddressBook()
{
    QString why;
    // With no book there is nothing to save, and the result is false.
    const bool saved = _addressBook && _addressBook->save(&why);
    if (_addressBook) {
        // Read even after a failed save, so the report and the disk-space flag also cover a
        // failure.
        m_changedElsewhere = _addressBook->changedElsewhere();
        m_lackedDiskSpace = _addressBook->lastSaveLackedSpace();
    }
    if (saved)
        return true;
    PLNSLog(QStringLiteral("Address book not saved: %@"), why);
    return false;
}
