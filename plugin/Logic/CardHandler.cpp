/*
 * Runs one batch upload as a chain of asynchronous service calls, each started from the completion
 * handler of the call before it, using the notifications of the three providers. start takes a
 * snapshot of the unanswered cards and may first query for records an earlier unanswered create
 * could have made. createFirstRecords then sends the Accounts, Leads or Contacts, and
 * stepCompleted uses m_state to route each create answer to its step. That step either sends the
 * next records or fails the pending rows. Failures after the first step, cancels and the normal
 * end go through rollback, which deletes what was marked, and then through complete, which posts
 * the results. m_state also blocks a second upload until Done.
 */
#include "plugin/Logic/CardHandler.h"

#include "plugin/Common/CommonFuc.h"
#include "plugin/Common/ErrorManager.h"
#include "plugin/Common/GlobalData.h"
#include "plugin/Common/LogManager.h"
#include "plugin/Common/SObjectConverter.h"
#include "plugin/Common/UnansweredCards.h"
#include "plugin/DataAccess/ProviderNotifications.h"
#include "plugin/Logic/DisplayHandler.h"
#include "platform/appkit/Scheduler.h"
#include "platform/foundation/NotificationCenter.h"

namespace {

// QVariant::value gives a null pointer when the key is missing or holds another type, so the
// callers see an absent response rather than a crash.
SoapBindingResponsePtr responseOf(const Notification& notification)
{
    return notification.userInfo.value(QString::fromLatin1(kSFORCERESPONSEKey)).value<SoapBindingResponsePtr>();
}

// Returns null when there is no response, no body parts or an empty list, or when the first part
// is not of type Response; the callers treat null as "no results".
template <typename Response>
std::shared_ptr<Response> firstPart(const SoapBindingResponsePtr& response)
{
    if (!response || !response->getbodyParts() || response->getbodyParts()->empty())
        return nullptr;
    return std::dynamic_pointer_cast<Response>(response->getbodyParts()->front());
}

}

// Each provider is passed as the observed object, so an answer is routed by the provider that sent
// it, not only by the event name.
CardHandler::CardHandler(GlobalData& global)
    : m_global(global), _createProvider(global), _deleteProvider(global), _queryProvider(global)
{
    auto& center = NotificationCenter::defaultCenter();
    center.addObserver(this, QString::fromLatin1(kQDLEVENTDAQUERYACCOMPLETED),
        [this](const Notification& notification) { OnLookupCompleted(notification); }, &_queryProvider);
    center.addObserver(this, QString::fromLatin1(kQDLEVENTDACREATECOMPLETED),
        [this](const Notification& notification) { OnCreateCompleted(notification); }, &_createProvider);
    center.addObserver(this, QString::fromLatin1(kQDLEVENTDADELETEACCOMPLETED),
        [this](const Notification& notification) { OnDeleteCompleted(notification); }, &_deleteProvider);
}

// Removes the observers so that no later notification calls a lambda that holds a destroyed this.
CardHandler::~CardHandler()
{
    NotificationCenter::defaultCenter().removeObserver(this);
}

// A new UploadManager replaces the last one, so a listener must take the earlier results from the
// completion notification. Clearing m_cancelRequested keeps an earlier cancel from stopping this
// run.
bool CardHandler::UploadAsACAsync(const std::vector<std::shared_ptr<CardInfo>>& cards, const std::shared_ptr<ens_Account>& destAccount)
{
    if (isBusy())
        return false;
    m_type = kUploadAsAccountAndContact;
    m_cancelRequested = false;
    _uploadManager = std::make_unique<UploadManager>(m_global, cards, destAccount);
    start();
    return true;
}

bool CardHandler::UploadAsLeadAsync(const std::vector<std::shared_ptr<CardInfo>>& cards, const QString& leadSource,
    const QString& leadStatus, const std::shared_ptr<ens_Campaign>& campaign)
{
    if (isBusy())
        return false;
    m_type = kUploadAsLead;
    m_cancelRequested = false;
    _uploadManager = std::make_unique<UploadManager>(m_global, cards, leadSource, leadStatus, campaign);
    start();
    return true;
}

// m_unanswered is read again in complete to tell which of these cards this run resolved. An empty
// unfinished list still completes later instead of at once, so the notification never arrives
// before the caller's Async call has returned true.
void CardHandler::start()
{
    m_unanswered = UnansweredCards::all();
    if (_uploadManager->GetUnfinishedList().empty()) {
        completeLater();
        return;
    }
    m_lookedFor = _uploadManager->rowsToLookFor(m_unanswered);
    if (m_lookedFor.empty()) {
        createFirstRecords();
        return;
    }
    m_state = State::Lookup;
    _queryProvider.ExecuteAsync(lookupQuery());
}

// Joins one clause per looked-for row with OR. For example, Account rows named Acme and Beta
// (names without special characters) give "...not in (Select AccountId from Contact) and
// (Name='Acme' or Name='Beta')". The Contact form takes AccountId from the first row only, so it
// expects every looked-for row to share one destination account.
QString CardHandler::lookupQuery() const
{
    const QString type = _uploadManager->firstRecordType();
    QStringList clauses;
    for (const auto& row : m_lookedFor) {
        if (type == QLatin1String("Account")) {
            QStringList cut;
            const QString name = SObjectConverter::CardToAccount(*row->Card, &cut)->getName();
            clauses.append(QStringLiteral("Name='%1'").arg(CommonFuc::ConvertSpecialCharInSOQL(name)));
        } else {
            clauses.append(DisplayHandler::cardCondition(*row->Card));
        }
    }
    const QString any = clauses.join(QLatin1String(" or "));
    if (type == QLatin1String("Lead"))
        return QStringLiteral("Select Id,Email,FirstName,LastName from Lead where ") + any;
    if (type == QLatin1String("Contact")) {
        return QStringLiteral("Select Id,Email,FirstName,LastName from Contact where AccountId='%1' and (%2)")
            .arg(CommonFuc::ConvertSpecialCharInSOQL(m_lookedFor.front()->DestAccount->getId()), any);
    }
    // An Account the lost call made has no Contact yet: one with Contacts is somebody's own.
    return QStringLiteral("Select Id,Name from Account where Id not in (Select AccountId from Contact) and (%1)").arg(any);
}

// Accounts are matched by the exact Name that the card's conversion yields, the same value
// lookupQuery searched for; Leads and Contacts use DisplayHandler::matches.
bool CardHandler::isFirstRecordOf(const DoUploadResult& row, const ens_sObject& record) const
{
    if (_uploadManager->firstRecordType() != QLatin1String("Account"))
        return DisplayHandler::matches(*row.Card, record);
    QStringList cut;
    return record.valueForKey(QStringLiteral("Name")).text() == SObjectConverter::CardToAccount(*row.Card, &cut)->getName();
}

// A missing result holder counts as kQDLOtherFault. On success each row adopts the first record
// that matches it, and that record is erased, so two cards with the same name never adopt the same
// Id. A row with no match stays to be created. Both branches go on to createFirstRecords.
void CardHandler::OnLookupCompleted(const Notification& notification)
{
    const auto holder = notification.userInfo.value(QString::fromLatin1(kQueryResultKey)).value<QueryResultPtr>();
    const int code = holder ? holder->Code() : kQDLOtherFault;
    if (code != kQDLSuccess) {
        // Without knowing what the service holds, nothing is made that may be there already.
        _uploadManager->failLookup(m_lookedFor, code);
    } else {
        QueryResult::Records records = holder->QueryResultList().value_or(QueryResult::Records());
        for (const auto& row : m_lookedFor) {
            const auto found = std::find_if(records.begin(), records.end(),
                [&](const std::shared_ptr<ens_sObject>& record) { return isFirstRecordOf(*row, *record); });
            if (found == records.end())
                continue;
            _uploadManager->adoptRecord(*row, (*found)->getId());
            records.erase(found);
        }
    }
    m_lookedFor.clear();
    createFirstRecords();
}

// Leads always come from the Lead list. Otherwise Contact as the first record type means the
// Contacts go first, and the next state follows from that. When there are no records but a cancel
// is pending, create still runs so that cancelBatch ends the batch.
void CardHandler::createFirstRecords()
{
    const bool contactsFirst = _uploadManager->firstRecordType() == QLatin1String("Contact");
    const State state = contactsFirst ? State::ContactsOrCampaignMembers : State::AccountsOrLeads;
    const auto records = isLead() ? _uploadManager->GetLeadList()
        : contactsFirst           ? _uploadManager->GetContactList()
                                  : _uploadManager->GetAccountList();
    if (records.empty() && !m_cancelRequested) {
        // Every card's first record was found, or none is left to make: the chain goes on from there.
        m_state = state;
        // Clears the flag of an earlier call, so a lost answer from a finished call is not blamed
        // on this skipped step.
        m_answerLost = false;
        stepCompleted(kQDLSuccess, {});
        return;
    }
    create(state, records);
}

// Ignored when nothing is running or a cancel is already pending. The flag is read only in create
// and createAttachmentsOrFinish, that is, at the next point where a call would go out.
void CardHandler::Cancel()
{
    if (!isBusy() || m_cancelRequested)
        return;
    // The call in flight is let answer (or time out): the service may already have made its
    // records, and only its answer names them for the rollback. Nothing further is created.
    m_cancelRequested = true;
}

// The state is set before the call so that the answer is routed to the step that expects it.
void CardHandler::create(State next, const UploadManager::Records& records)
{
    m_state = next;
    if (m_cancelRequested) {
        cancelBatch();
        return;
    }
    _createProvider.ExecuteAsync(records);
}

// The answer-lost flag is kept per call for the step handlers. m_callAnswered runs before the next
// step is sent, and a missing create part yields empty results, which the steps read with the
// code.
void CardHandler::OnCreateCompleted(const Notification& notification)
{
    const SoapBindingResponsePtr response = responseOf(notification);
    const int code = ErrorManager::GetResponseCode(response, m_global);
    m_answerLost = ErrorManager::isAnswerLost(response);
    const auto part = firstPart<SforceServiceSvc_createResponse>(response);
    if (m_callAnswered)
        m_callAnswered();
    stepCompleted(code, part ? part->getresult() : UploadManager::SaveResults());
}

// Answers that arrive in Idle, Lookup, Rollback or Done are dropped.
void CardHandler::stepCompleted(int code, const UploadManager::SaveResults& results)
{
    switch (m_state) {
    case State::AccountsOrLeads: OnAccountsOrLeadsCompleted(code, results); break;
    case State::ContactsOrCampaignMembers: OnContactsOrMembersCompleted(code, results); break;
    case State::Attachments: OnAttachmentsCompleted(code, results); break;
    default: break;
    }
}

// When the first records fail there is nothing to delete, so the rows fail and the run completes
// without rollback. If the answer was lost, markAnswerLost lets a later run look for records the
// service may have made. For Accounts with no Contacts to make, the run completes at once, without
// attachments or rollback.
void CardHandler::OnAccountsOrLeadsCompleted(int code, const UploadManager::SaveResults& results)
{
    if (code != kQDLSuccess) {
        if (m_answerLost)
            _uploadManager->markAnswerLost();
        _uploadManager->SetCode(code);
        _uploadManager->ChangeStatus(kUploadPending, kUploadFailed);
        complete();
        return;
    }
    if (isLead()) {
        _uploadManager->SetLeadUploadResult(results);
        const auto members = _uploadManager->GetCampaignMemberList();
        if (!members.empty())
            create(State::ContactsOrCampaignMembers, members);
        else
            createAttachmentsOrFinish();
        return;
    }
    _uploadManager->SetAccountUploadResult(results);
    const auto contacts = _uploadManager->GetContactList();
    if (contacts.empty())
        complete();
    else
        create(State::ContactsOrCampaignMembers, contacts);
}

// Only when Contacts are the first record type are they what a later lookup would search for.
// Otherwise the first records' Ids are known and go through rollback.
void CardHandler::OnContactsOrMembersCompleted(int code, const UploadManager::SaveResults& results)
{
    if (code != kQDLSuccess) {
        // The Accounts or Leads of these cards exist without what was to follow: they go again,
        // so that trying the cards again makes no duplicates.
        if (m_answerLost && _uploadManager->firstRecordType() == QLatin1String("Contact"))
            _uploadManager->markAnswerLost();
        _uploadManager->markPendingForRollback();
        _uploadManager->SetCode(code);
        _uploadManager->ChangeStatus(kUploadPending, kUploadFailed);
        rollback();
        return;
    }
    if (isLead())
        _uploadManager->SetCampaignMemberUploadResult(results);
    else
        _uploadManager->SetContactUploadResult(results);
    createAttachmentsOrFinish();
}

// A cancel that arrived during the Contact or CampaignMember call stops the run here, before any
// attachments. When there are no attachments the rows become done, and rollback still runs for any
// rows marked earlier.
void CardHandler::createAttachmentsOrFinish()
{
    if (m_cancelRequested) {
        cancelBatch();
        return;
    }
    const auto attachments = _uploadManager->GetAttachmentList();
    if (!attachments.empty()) {
        create(State::Attachments, attachments);
        return;
    }
    _uploadManager->ChangeStatus(kUploadPending, kUploadDone);
    rollback();
}

// Failed attachments downgrade the rows to a warning and mark nothing for rollback. Either way
// rollback runs for rows that earlier steps had marked.
void CardHandler::OnAttachmentsCompleted(int code, const UploadManager::SaveResults& results)
{
    if (code != kQDLSuccess) {
        // The Contacts or Leads exist; only their card images are missing.
        _uploadManager->SetCode(code);
        _uploadManager->ChangeStatus(kUploadPending, kUploadWarning);
    } else {
        _uploadManager->SetAttachmentUploadResult(results);
    }
    rollback();
}

// Handled like a failed step, with kQDLUploadCancelled as the row code.
void CardHandler::cancelBatch()
{
    _uploadManager->markPendingForRollback();
    _uploadManager->SetCode(kQDLUploadCancelled);
    _uploadManager->ChangeStatus(kUploadPending, kUploadFailed);
    rollback();
}

// Deletes Lead Ids in lead uploads and Account Ids otherwise. With none to delete it completes
// without a call.
void CardHandler::rollback()
{
    _delIDs = isLead() ? _uploadManager->GetRollbackLeadIdList() : _uploadManager->GetRollbackAccountIdList();
    if (_delIDs.isEmpty()) {
        complete();
        return;
    }
    m_state = State::Rollback;
    _deleteProvider.ExecuteAsync(_delIDs);
}

// An Id counts as removed only when the delete response reports success for it. A failed call
// leaves every Id unremoved, so each one is logged and recorded on its row with the MSG04031 text.
// complete follows in every case.
void CardHandler::OnDeleteCompleted(const Notification& notification)
{
    const SoapBindingResponsePtr response = responseOf(notification);
    QStringList removed;
    if (ErrorManager::GetResponseCode(response, m_global) == kQDLSuccess) {
        if (const auto part = firstPart<SforceServiceSvc_deleteResponse>(response)) {
            for (const auto& result : part->result()) {
                const auto success = result->valueForKey(QStringLiteral("success")).boolean();
                if (success && success->boolValue())
                    removed.append(result->valueForKey(QStringLiteral("id")).text());
            }
        }
    }
    const QString line = CommonFuc::GetLocalStringWithKey(QStringLiteral("MSG04031"));
    for (const QString& id : std::as_const(_delIDs)) {
        if (removed.contains(id))
            continue;
        LogManager::LogOutput(kLogError, QStringLiteral("Rollback left the record %1 on the service").arg(id));
        _uploadManager->addRollbackFailure(id, line);
    }
    _delIDs.clear();
    complete();
}

// The weak pointer lets the queued lambda skip complete when the handler is destroyed before the
// event loop runs it. Setting AccountsOrLeads keeps isBusy true until then.
void CardHandler::completeLater()
{
    m_state = State::AccountsOrLeads;
    Scheduler::performOnMainThread([this, alive = std::weak_ptr<int>(m_alive)] {
        if (alive.lock())
            complete();
    });
}

// State becomes Done before posting, so a listener may start the next upload from the
// notification. A card counts as resolved only if it was unanswered at the start for this same
// record type.
void CardHandler::complete()
{
    m_state = State::Done;
    const QString type = _uploadManager->firstRecordType();
    QStringList resolved;
    for (const QString& id : _uploadManager->resolvedCardIds()) {
        if (m_unanswered.value(id) == type)
            resolved.append(id);
    }
    UnansweredCards::update(resolved, _uploadManager->lostCardIds(), type);
    const UploadResults results = _uploadManager->GetResultList();
    NotificationCenter::defaultCenter().post(QString::fromLatin1(kQDLEVENTLOUPLOADCOMPLETED), this,
        {{QStringLiteral("KEY_CODE"), QVariant::fromValue(results)}});
}
