// Which card is a person's: the pairs a synchronisation keeps across runs, whatever either side
// edits, and the IDs of cards made from persons.
#include "app/sync/PLSyncConnectController.h"

#include "platform/store/CardStoreModel.h"
#include "platform/store/ManagedObjectContext.h"

#include <QRegularExpression>
#include <QUuid>

namespace {

const QString kCardID = QStringLiteral("cardID");
const QString kSyncID = QStringLiteral("syncID");

// Pair keys are name-based UUIDs in this namespace, so every run and every instance derives the
// same key from the same UID.
const QUuid kPairKeyNamespace(QStringLiteral("{6f1c2a52-3b8e-4f0d-9a47-0c5e2d81b93f}"));

} // namespace

QString PLSyncConnectController::contactPairKey(const QString& uid)
{
    if (uid.isEmpty())
        return {};
    return QUuid::createUuidV5(kPairKeyNamespace, uid).toString(QUuid::WithoutBraces).toUpper();
}

QString PLSyncConnectController::cardIDForContact(const QString& uid)
{
    if (uid.isEmpty())
        return {};
    if (!m_takenCardIDs) {
        m_takenCardIDs.emplace();
        FetchRequest request{QLatin1String(CardStore::kEntityCard), {}, {}};
        request.propertiesToFetch = {kCardID};
        for (const ManagedObjectPtr& card : _mainWndController->managedObjectContext()->executeFetchRequest(request))
            m_takenCardIDs->insert(card->stringValue(kCardID));
    }
    // The ID names the card's image files: a UID that could not name a file gives its pair key.
    static const QRegularExpression fit(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9._-]{0,127}$"));
    for (const QString& cardID : {fit.match(uid).hasMatch() ? uid : QString(), contactPairKey(uid)}) {
        if (!cardID.isEmpty() && !m_takenCardIDs->contains(cardID)) {
            m_takenCardIDs->insert(cardID);
            return cardID;
        }
    }
    return {};
}

void PLSyncConnectController::keepContactPair(const ManagedObjectPtr& card, const ABPerson* person)
{
    const QString key = contactPairKey(person->uid());
    const QString cardID = card->stringValue(kCardID);
    if (key.isEmpty() || cardID == person->uid() || cardID == key || card->stringValue(kSyncID) == key)
        return;
    takeIntoCard(card, kSyncID, key);
}

void PLSyncConnectController::pairByUid(const ManagedObjectList& cards)
{
    m_pairedByUid.clear();
    m_personOfCard.clear();
    QHash<QString, ManagedObjectList> cardsByID;
    QHash<QString, ManagedObjectList> cardsBySyncID;
    for (const ManagedObjectPtr& card : cards) {
        if (const QString cardID = card->stringValue(kCardID); !cardID.isEmpty())
            cardsByID[cardID].append(card);
        if (const QString syncID = card->stringValue(kSyncID); !syncID.isEmpty())
            cardsBySyncID[syncID].append(card);
    }
    const QList<ABPerson*> people = getADData();
    // The card written from the person or made from it comes first, then the one that met it by
    // its values; each card and each person is paired once.
    const auto pass = [&](const QHash<QString, ManagedObjectList>& cardsByKey, QString (*keyOf)(const QString&)) {
        for (ABPerson* person : people) {
            if (m_pairedByUid.contains(person))
                continue;
            const QString key = keyOf(person->uid());
            for (const ManagedObjectPtr& card : cardsByKey.value(key)) {
                if (!key.isEmpty() && !m_personOfCard.contains(card.get())) {
                    m_pairedByUid.insert(person, card);
                    m_personOfCard.insert(card.get(), person);
                    break;
                }
            }
        }
    };
    pass(cardsByID, [](const QString& uid) { return uid; });
    pass(cardsByID, &contactPairKey);
    pass(cardsBySyncID, &contactPairKey);
}
