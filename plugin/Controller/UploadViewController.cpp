/*
 * Drives the window that files each scanned card with the service, either as a lead (with source,
 * status and campaign) or under an account that is new or chosen from a search, one card at a time
 * or in batches. ShowUploadView collects the cards marked NeedUpload and sets the first state. The
 * Do... handlers answer clicks, and the ChangeTo... methods switch the three choices and their
 * controls. WaitStatusView and NormalStatusView lock and unlock the window around asynchronous
 * calls, whose answers arrive as notifications. Every card ends with one entry in
 * m_uploadResultList, which DoCancel completes and stores in the global data before closing.
 */
#include "plugin/Controller/UploadViewController.h"

#include "plugin/Common/ErrorManager.h"
#include "plugin/Common/GlobalData.h"
#include "plugin/Common/LogManager.h"
#include "plugin/Controller/PluginDialog.h"
#include "plugin/Controller/PluginHelp.h"
#include "plugin/Controller/QDLTableView.h"
#include "plugin/Controller/QDLTextFiledMatter.h"
#include "plugin/Controller/ViewTexts.h"
#include "plugin/DataAccess/ProviderNotifications.h"
#include "plugin/Logic/CardHandler.h"
#include "plugin/Logic/DisplayHandler.h"
#include "plugin/Logic/LoginInfoHandler.h"
#include "platform/foundation/NotificationCenter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using ViewTexts::format;
using ViewTexts::shortened;
using ViewTexts::text;

namespace {

// Cards per call when one method is applied to all: 250 cards left go up as 100, 100 and 50.
constexpr int kBatchSize = 100;
// A card whose email is longer than this many characters is refused before upload, with code
// 10302.
constexpr int kMaxEmailLength = 80;
constexpr int kKeywordLength = 32;
// Result codes are compared with these bounds. Above kLastCardCode a failed card is locked, above
// kLastWindowCode a failed account search ends the run, and above kLastRunCode a failed upload
// ends the run.
constexpr int kLastCardCode = 10000;
constexpr int kLastWindowCode = 20000;
constexpr int kLastRunCode = 20001;
// The calls that take a card up: its first record, its second record and its card PDF.
constexpr int kCallsPerCard = 3;

void log(const char* line)
{
    LogManager::LogOutput(kLogInformation, QString::fromLatin1(line));
}

QLabel* valueLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QPushButton* button(QWidget* parent, const char* name, const char* key)
{
    auto* result = new QPushButton(text(key), parent);
    result->setObjectName(QString::fromLatin1(name));
    result->setAutoDefault(false);
    return result;
}

// The choices are checked by the window itself: a choice may be shown off while its partner is
// off too (nothing can be filed), which exclusive groups do not allow.
QRadioButton* choice(QWidget* parent, const char* name)
{
    auto* result = new QRadioButton(parent);
    result->setObjectName(QString::fromLatin1(name));
    result->setAutoExclusive(false);
    return result;
}

// setChecked does not emit clicked, and the window listens only to clicked, so setting a choice
// here never re-enters the Do...Selected handlers.
void check(QRadioButton* button, bool on)
{
    button->setChecked(on);
}

// A caption or title with a service label: shortened, with the whole text as tool tip when cut.
template <typename Control>
void setLabelled(Control* control, const QString& shown, const QString& whole)
{
    control->setText(shown);
    // The tool tip appears only when the shortened text differs from the whole text.
    control->setToolTip(shown == whole ? QString() : whole);
    control->setAccessibleName(whole);
}

bool isEastAsian()
{
    const QString language = ErrorManager::preferredLanguage();
    // In these languages, titles and messages name the account before the contact.
    return language == QLatin1String("ja") || language == QLatin1String("ko") || language == QLatin1String("zh-Hant");
}

}

UploadViewController::UploadViewController(GlobalData& global) : m_global(global), m_cardHandler(std::make_unique<CardHandler>(global))
{
    m_window = new PluginDialog(global.Windows(), "_uploadView");
    m_window->setWindowTitle(text("LTL03010"));
    // Closing cancels only when the window is idle. While a call is out, closing does nothing
    // here.
    m_window->setCloseHandler([this] {
        log("Close Click");
        if (m_canUpload)
            DoCancel();
    });
    _userNameLabel = valueLabel(m_window, "_userNameLabel");
    _cardIndex = valueLabel(m_window, "_cardIndex");
    _orgNameLabel = valueLabel(m_window, "_orgNameLabel");
    _fullNameLabel = valueLabel(m_window, "_fullNameLabel");
    _leadUploadRadioBtn = choice(m_window, "_leadUploadRadioBtn");
    _acUploadRadioBtn = choice(m_window, "_acUploadRadioBtn");
    _leadSourceLabel = valueLabel(m_window, "_leadSourceLabel");
    _leadSourceComboBox = new QComboBox(m_window);
    _leadSourceComboBox->setObjectName(QStringLiteral("_leadSourceComboBox"));
    _leadSourceLabel->setBuddy(_leadSourceComboBox);
    _leadStatusLabel = valueLabel(m_window, "_leadStatusLabel");
    _leadStatusComboBox = new QComboBox(m_window);
    _leadStatusComboBox->setObjectName(QStringLiteral("_leadStatusComboBox"));
    _leadStatusLabel->setBuddy(_leadStatusComboBox);
    _campaignNameLabel = valueLabel(m_window, "_campaignNameLabel");
    // Filled by the campaign search only; never typed into.
    _campaignText = new QLineEdit(m_window);
    _campaignText->setObjectName(QStringLiteral("_campaignText"));
    _campaignText->setReadOnly(true);
    _campaignText->setFrame(false);
    _campaignNameLabel->setBuddy(_campaignText);
    _campaignSearchBtn = button(m_window, "_campaignSearchBtn", "LTL03020");
    _campaignClearBtn = button(m_window, "_campaignClearBtn", "LTL03019");
    _uploadModeMatrix = new QWidget(m_window);
    _uploadModeMatrix->setObjectName(QStringLiteral("_uploadModeMatrix"));
    _newACUploadRadioBtn = choice(_uploadModeMatrix, "_newACUploadRadioBtn");
    _existedACUploadRadioBtn = choice(_uploadModeMatrix, "_existedACUploadRadioBtn");
    // The account choice starts from a new account until the user picks the other one.
    check(_newACUploadRadioBtn, true);
    _searchConditionLabel = valueLabel(m_window, "_searchConditionLabel");
    _searchConditionLabel->setText(text("LTL03018"));
    _searchConditionText = new QLineEdit(m_window);
    _searchConditionText->setObjectName(QStringLiteral("_searchConditionText"));
    QDLTextFiledMatter::apply(_searchConditionText, kKeywordLength);
    _searchConditionText->setAccessibleName(text("LTL03018"));
    _searchConditionLabel->setBuddy(_searchConditionText);
    _accountSearchBtn = button(m_window, "_accountSearchBtn", "LTL03017");
    _accountTableNameLabel = valueLabel(m_window, "_accountTableNameLabel");
    _accountTableView = new QDLTableView(m_window, "_accountTableView");
    _accountTableView->setColumnCount(1);
    _accountTableView->horizontalHeader()->hide();
    _sameMethodUploadCheckBtn = new QCheckBox(text("LTL03004"), m_window);
    _sameMethodUploadCheckBtn->setObjectName(QStringLiteral("_sameMethodUploadCheckBtn"));
    _uploadBtn = button(m_window, "_uploadBtn", "LTL03006");
    _uploadBtn->setDefault(true);
    _skipBtn = button(m_window, "_skipBtn", "LTL03015");
    _cancelBtn = button(m_window, "_cancelBtn", "LTL03016");

    auto* card = new QFormLayout;
    card->addRow(text("LTL03011"), _userNameLabel);
    card->addRow(QString(), _cardIndex);
    card->addRow(text("LTL03012"), _orgNameLabel);
    card->addRow(text("LTL03013"), _fullNameLabel);
    auto* campaign = new QHBoxLayout;
    campaign->addWidget(_campaignText, 1);
    campaign->addWidget(_campaignSearchBtn);
    campaign->addWidget(_campaignClearBtn);
    auto* lead = new QFormLayout;
    lead->addRow(_leadUploadRadioBtn);
    lead->addRow(_leadSourceLabel, _leadSourceComboBox);
    lead->addRow(_leadStatusLabel, _leadStatusComboBox);
    lead->addRow(_campaignNameLabel, campaign);
    auto* cells = new QVBoxLayout(_uploadModeMatrix);
    cells->setContentsMargins(20, 0, 0, 0);
    cells->addWidget(_newACUploadRadioBtn);
    cells->addWidget(_existedACUploadRadioBtn);
    auto* search = new QHBoxLayout;
    search->addWidget(_searchConditionLabel);
    search->addWidget(_searchConditionText, 1);
    search->addWidget(_accountSearchBtn);
    auto* account = new QVBoxLayout;
    account->addWidget(_acUploadRadioBtn);
    account->addWidget(_uploadModeMatrix);
    account->addLayout(search);
    account->addWidget(_accountTableNameLabel);
    account->addWidget(_accountTableView, 1);
    _helpBtn = PluginHelp::helpButton(m_window, "db_cloud_select.html", "UploadView:Help button click!",
        "UploadViewController:Error occurred when show help Info");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(_helpBtn);
    buttons->addWidget(_sameMethodUploadCheckBtn);
    buttons->addStretch();
    buttons->addWidget(_cancelBtn);
    buttons->addWidget(_skipBtn);
    buttons->addWidget(_uploadBtn);
    auto* layout = new QVBoxLayout(m_window);
    layout->addLayout(card);
    layout->addLayout(lead);
    layout->addLayout(account, 1);
    layout->addLayout(buttons);
    m_window->resize(560, 620);

    QObject::connect(_leadUploadRadioBtn, &QRadioButton::clicked, m_window, [this] { DoLeadUploadSelected(); });
    QObject::connect(_acUploadRadioBtn, &QRadioButton::clicked, m_window, [this] { DoACUploadSelected(); });
    // Clearing m_acFocus makes the handler move focus onto the clicked cell.
    QObject::connect(_newACUploadRadioBtn, &QRadioButton::clicked, m_window, [this] {
        m_acFocus = false;
        DoNewACUploadSelected();
    });
    QObject::connect(_existedACUploadRadioBtn, &QRadioButton::clicked, m_window, [this] {
        m_acFocus = false;
        DoExistedACUploadSelected();
    });
    QObject::connect(_accountSearchBtn, &QPushButton::clicked, m_window, [this] { DoSearchAC(); });
    // Return starts a search only while the button is enabled; WaitStatusView disables it during a
    // call.
    QObject::connect(_searchConditionText, &QLineEdit::returnPressed, m_window, [this] {
        if (_accountSearchBtn->isEnabled())
            DoSearchAC();
    });
    QObject::connect(_campaignSearchBtn, &QPushButton::clicked, m_window, [this] { DoSearchCampaign(); });
    QObject::connect(_campaignClearBtn, &QPushButton::clicked, m_window, [this] { DoClearCampaign(); });
    QObject::connect(_uploadBtn, &QPushButton::clicked, m_window, [this] { DoUpload(); });
    QObject::connect(_skipBtn, &QPushButton::clicked, m_window, [this] { DoSkip(); });
    QObject::connect(_cancelBtn, &QPushButton::clicked, m_window, [this] {
        log("Cancel Click");
        // While a card goes up alone, Cancel ends the run once its call is answered.
        if (m_canUpload)
            DoCancel();
        else
            cancelUpload(_cancelBtn);
    });

    // The progress window of the batches: its bar moves as the service answers the calls.
    m_progressView = new PluginDialog(m_window, "_progressView");
    m_progressView->setWindowTitle(text("LTL03014"));
    _progressIndicator = new QProgressBar(m_progressView);
    _progressIndicator->setObjectName(QStringLiteral("_progressIndicator"));
    _progressIndicator->setAccessibleName(text("LTL03014"));
    _uploadCancel = button(m_progressView, "_uploadCancel", "LTL03016");
    auto* progressLayout = new QVBoxLayout(m_progressView);
    progressLayout->addWidget(_progressIndicator);
    progressLayout->addWidget(_uploadCancel, 0, Qt::AlignRight);
    m_progressView->setCloseHandler([this] { DOProgressCancel(); });
    QObject::connect(_uploadCancel, &QPushButton::clicked, m_progressView, [this] { DOProgressCancel(); });
    m_cardHandler->setCallAnswered([this] {
        // Each answered call takes the batch's cards one step on, never past the batch's end.
        const int batchEnd = (m_currentCardIndex + m_batchCards - m_progressFirstCard) * kCallsPerCard;
        _progressIndicator->setValue(std::min(_progressIndicator->value() + m_batchCards, batchEnd));
    });
}

UploadViewController::~UploadViewController()
{
    // Every observer registered by this controller is removed first, so an answer that arrives
    // later does not reach a destroyed controller.
    NotificationCenter::defaultCenter().removeObserver(this);
    // The controls and the progress window were created with m_window as their parent and are
    // deleted along with it.
    delete m_window;
}

const DisplayInfo& UploadViewController::labels() const
{
    // Without display info, a default DisplayInfo is returned, so callers never test for null.
    static const DisplayInfo none;
    return m_global.UserDisplayInfo() ? *m_global.UserDisplayInfo() : none;
}

void UploadViewController::ShowUploadView()
{
    m_global.setViewCode(kViewUpload);
    log("Show Upload View");
    // Only cards flagged NeedUpload are listed, in the card file's order; DoCancel puts the other
    // cards back into the results.
    if (const auto& cards = m_global.CardInfoListFromXML()) {
        for (const auto& card : *cards) {
            if (card->NeedUpload)
                m_uploadCardInfoList.push_back(card);
        }
    }
    // With nothing to upload the run ends at once, and only the unflagged cards are recorded, as
    // skipped.
    if (m_uploadCardInfoList.empty()) {
        DoCancel();
        return;
    }
    const bool lead = labels().isLeadObjectEnabled;
    const bool account = labels().isAccountAndContactObjectEnabled;
    // Lead filing is preferred whenever leads are enabled; with accounts only, the window starts
    // on a new account.
    if (lead || !account) {
        ChangeToLeadUpload(lead);
        ChangeToNewACUpload(false);
        ChangeToExistedACUpload(false);
    } else {
        ChangeToLeadUpload(false);
        ChangeToNewACUpload(true);
        ChangeToExistedACUpload(false);
    }
    RefreshFirstView();
    NormalStatusView();
    // With neither object enabled, nothing can be filed: lead is shown checked but disabled, and
    // the user can only cancel.
    if (!lead && !account) {
        _leadUploadRadioBtn->setEnabled(false);
        check(_leadUploadRadioBtn, true);
        _acUploadRadioBtn->setEnabled(false);
        check(_acUploadRadioBtn, false);
        _uploadBtn->setEnabled(false);
        _skipBtn->setEnabled(false);
        _sameMethodUploadCheckBtn->setEnabled(false);
        _cancelBtn->setFocus();
    } else {
        // With accounts only, both ways of filing under an account are offered from the start.
        if (!lead)
            _existedACUploadRadioBtn->setEnabled(true);
        _uploadBtn->setFocus();
    }
}

void UploadViewController::RefreshFirstView()
{
    const DisplayInfo& names = labels();
    _userNameLabel->setText(m_global.UserFullName());
    _userNameLabel->setToolTip(m_global.UserFullName());
    // Each caption shows the shortened label and keeps the whole label as its tool tip and
    // accessible name.
    setLabelled(_leadUploadRadioBtn, format("LTL03002", shortened(names.LeadLabelName)), format("LTL03002", names.LeadLabelName));
    setLabelled(_acUploadRadioBtn, format("LTL03002", shortened(names.AccountLabelName)), format("LTL03002", names.AccountLabelName));
    setLabelled(_campaignNameLabel, shortened(names.CampaignLabelName), names.CampaignLabelName);
    setLabelled(_leadSourceLabel, shortened(names.LeadSourceLabelName), names.LeadSourceLabelName);
    setLabelled(_leadStatusLabel, shortened(names.LeadStatusLabelName), names.LeadStatusLabelName);
    _campaignText->setAccessibleName(names.CampaignLabelName);
    _campaignSearchBtn->setToolTip(text("LTL03020"));
    setLabelled(_newACUploadRadioBtn, format("LTL03007", shortened(names.AccountLabelName), shortened(names.ContactLabelName)),
        format("LTL03007", names.AccountLabelName, names.ContactLabelName));
    // The title reads naturally with the two labels in the order of the user's language.
    const bool accountFirst = isEastAsian();
    const QString first = accountFirst ? names.AccountLabelName : names.ContactLabelName;
    const QString second = accountFirst ? names.ContactLabelName : names.AccountLabelName;
    setLabelled(_existedACUploadRadioBtn, format("LTL03008", shortened(first), shortened(second)), format("LTL03008", first, second));
    setLabelled(_accountTableNameLabel, format("LTL03009", shortened(names.AccountLabelName)), format("LTL03009", names.AccountLabelName));
    _accountTableView->setAccessibleName(format("LTL03009", names.AccountLabelName));

    _leadSourceComboBox->clear();
    // The first source entry is a fixed text, not a source. startUpload sends no source while it
    // is chosen, and LeadSourceDefault is shifted past it, so a default of 2 selects item 3.
    _leadSourceComboBox->addItem(text("LTL03005"));
    _leadSourceComboBox->setCurrentIndex(0);
    if (!names.LeadSource.isEmpty()) {
        _leadSourceComboBox->addItems(names.LeadSource);
        if (names.LeadSourceDefault >= 0)
            _leadSourceComboBox->setCurrentIndex(names.LeadSourceDefault + 1);
    } else {
        _leadSourceComboBox->setEnabled(false);
    }
    _leadStatusComboBox->clear();
    if (!names.LeadStatus.isEmpty()) {
        _leadStatusComboBox->addItems(names.LeadStatus);
        // Status has no such entry, and a negative default selects the first status.
        _leadStatusComboBox->setCurrentIndex(std::max(0, names.LeadStatusDefault));
    } else {
        _leadStatusComboBox->setEnabled(false);
    }
    for (QComboBox* box : {_leadSourceComboBox, _leadStatusComboBox}) {
        // Short lists get a popup exactly as tall as their items, with at least one row.
        if (box->count() < box->maxVisibleItems())
            box->setMaxVisibleItems(std::max(1, box->count()));
    }
    // Applying one method to all cards is offered only when there is more than one card.
    _sameMethodUploadCheckBtn->setEnabled(m_uploadCardInfoList.size() > 1);
    const auto card = currentCard();
    // The position shown is 1-based: index 0 of 5 cards reads as 1 and 5.
    _cardIndex->setText(format("LTL03001", m_currentCardIndex + 1, int(m_uploadCardInfoList.size())));
    _orgNameLabel->setText(card->OrganizationName);
    _orgNameLabel->setToolTip(card->OrganizationName);
    _fullNameLabel->setText(card->FullName);
    _fullNameLabel->setToolTip(card->FullName);
}

void UploadViewController::ShowNextCard()
{
    // m_uploaded is reset so that a lock from the previous card's missing company does not carry
    // over to this card.
    m_uploaded = false;
    const auto card = currentCard();
    if (!card) {
        DoCancel();
        return;
    }
    // On the last card, applying a method to the remaining cards has nothing left to apply to.
    if (cardsLeft() == 1)
        _sameMethodUploadCheckBtn->setEnabled(false);
    _searchConditionText->clear();
    setAccountRows({});
    const bool lead = labels().isLeadObjectEnabled;
    const bool account = labels().isAccountAndContactObjectEnabled;
    _uploadBtn->setEnabled(lead || account);
    _leadUploadRadioBtn->setEnabled(lead);
    _acUploadRadioBtn->setEnabled(account);
    // The next card starts in the mode the previous card used.
    switch (m_uploadMode) {
    case kModeLead:
        ChangeToNewACUpload(false);
        ChangeToExistedACUpload(false);
        ChangeToLeadUpload(true);
        break;
    case kModeNewAccount:
        ChangeToLeadUpload(false);
        ChangeToExistedACUpload(false);
        ChangeToNewACUpload(true);
        _newACUploadRadioBtn->setEnabled(true);
        _existedACUploadRadioBtn->setEnabled(true);
        break;
    default:
        ChangeToLeadUpload(false);
        ChangeToNewACUpload(false);
        ChangeToExistedACUpload(true);
        _newACUploadRadioBtn->setEnabled(true);
        _existedACUploadRadioBtn->setEnabled(true);
        break;
    }
    // The flag lets a later switch to an existing account search by this card's email domain. In
    // that mode the search runs now, and the flag is cleared so that it does not run twice.
    m_acListNeedRefresh = true;
    if (m_uploadMode == kModeExistedAccount) {
        m_acListNeedRefresh = false;
        RefreshAccountTable(CommonFuc::GetDomain(card->Email), kSearchByEmail);
        // DoUpload sets m_existedACUpload for a single account upload; focus returns to Upload
        // once the next card's search has started.
        if (m_existedACUpload) {
            _uploadBtn->setFocus();
            m_existedACUpload = false;
        }
    }
    _cardIndex->setText(format("LTL03001", m_currentCardIndex + 1, int(m_uploadCardInfoList.size())));
    _orgNameLabel->setText(card->OrganizationName);
    _orgNameLabel->setToolTip(card->OrganizationName);
    _fullNameLabel->setText(card->FullName);
    _fullNameLabel->setToolTip(card->FullName);
}

void UploadViewController::setCaptionsColour(const std::initializer_list<QWidget*>& captions, bool black)
{
    for (QWidget* caption : captions) {
        QPalette palette = caption->palette();
        // Gray marks the captions of controls that do not apply in the current mode.
        palette.setColor(QPalette::WindowText, black ? QColor(Qt::black) : QColor(Qt::gray));
        caption->setPalette(palette);
    }
}

void UploadViewController::ChangeToLeadUpload(bool on)
{
    const DisplayInfo& names = labels();
    const bool available = names.isLeadObjectEnabled;
    _campaignText->setEnabled(on && available);
    if (on && available) {
        check(_acUploadRadioBtn, false);
        check(_leadUploadRadioBtn, true);
        _leadUploadRadioBtn->setEnabled(true);
        _leadSourceComboBox->setEnabled(!names.LeadSource.isEmpty());
        _leadStatusComboBox->setEnabled(!names.LeadStatus.isEmpty());
        setCaptionsColour({_leadSourceLabel, _leadStatusLabel, _campaignNameLabel}, true);
        // The campaign buttons come back on only when the window is idle; during a call
        // WaitStatusView keeps them off.
        if (m_canUpload) {
            _campaignSearchBtn->setEnabled(true);
            _campaignClearBtn->setEnabled(true);
        }
        m_uploadMode = kModeLead;
        return;
    }
    _leadSourceComboBox->setEnabled(false);
    // Leaving lead checks the account choice only when accounts are enabled, so with neither
    // enabled both choices end up unchecked.
    check(_acUploadRadioBtn, names.isAccountAndContactObjectEnabled);
    check(_leadUploadRadioBtn, false);
    _leadStatusComboBox->setEnabled(false);
    setCaptionsColour({_leadSourceLabel, _leadStatusLabel, _campaignNameLabel}, false);
    _campaignSearchBtn->setEnabled(false);
    _campaignClearBtn->setEnabled(false);
}

void UploadViewController::ChangeToNewACUpload(bool on)
{
    const bool available = labels().isAccountAndContactObjectEnabled;
    if (on && available) {
        check(_acUploadRadioBtn, true);
        check(_leadUploadRadioBtn, false);
        check(_newACUploadRadioBtn, true);
        check(_existedACUploadRadioBtn, false);
        m_uploadMode = kModeNewAccount;
    }
    // The new-account cell is disabled whenever this is called with `on` false, even if it stays
    // checked.
    _newACUploadRadioBtn->setEnabled(on && available);
}

void UploadViewController::ChangeToExistedACUpload(bool on)
{
    if (!on || !labels().isAccountAndContactObjectEnabled) {
        _existedACUploadRadioBtn->setEnabled(false);
        _searchConditionText->setEnabled(false);
        _accountSearchBtn->setEnabled(false);
        _accountTableView->SetQDLTableViewEnabled(false);
        setCaptionsColour({_searchConditionLabel, _accountTableNameLabel}, false);
        return;
    }
    check(_newACUploadRadioBtn, false);
    check(_existedACUploadRadioBtn, true);
    _existedACUploadRadioBtn->setEnabled(true);
    check(_acUploadRadioBtn, true);
    check(_leadUploadRadioBtn, false);
    setCaptionsColour({_searchConditionLabel, _accountTableNameLabel}, true);
    _searchConditionText->setEnabled(true);
    _accountSearchBtn->setEnabled(true);
    _accountTableView->SetQDLTableViewEnabled(true);
    m_uploadMode = kModeExistedAccount;
    // The search by the card's email domain runs once per card, on the first switch to this mode.
    // RefreshAccountTable leaves m_querying true while it waits and false when there was no domain
    // to search.
    if (m_acListNeedRefresh) {
        m_acListNeedRefresh = false;
        if (const auto card = currentCard()) {
            m_querying = true;
            RefreshAccountTable(CommonFuc::GetDomain(card->Email), kSearchByEmail);
        }
    }
}

void UploadViewController::DoLeadUploadSelected()
{
    if (!currentCard())
        return;
    _leadUploadRadioBtn->setFocus();
    log("Lead Upload Selected");
    // The choices are not exclusive, so clicking the checked one unchecks it; checking it again
    // keeps it on.
    if (m_uploadMode == kModeLead) {
        check(_leadUploadRadioBtn, true);
        return;
    }
    ChangeToLeadUpload(true);
    ChangeToNewACUpload(false);
    ChangeToExistedACUpload(false);
}

void UploadViewController::DoACUploadSelected()
{
    if (!currentCard())
        return;
    _acUploadRadioBtn->setFocus();
    log("Account Upload Selected");
    // Any account mode already has this choice on, so a second click only restores its check.
    if (m_uploadMode != kModeLead) {
        check(_acUploadRadioBtn, true);
        return;
    }
    ChangeToLeadUpload(false);
    // m_acFocus keeps focus on the account choice rather than moving it to the cell chosen below.
    m_acFocus = true;
    // The cells kept their states while leads were filed: the account choice returns to the last.
    if (_newACUploadRadioBtn->isChecked())
        DoNewACUploadSelected();
    else
        DoExistedACUploadSelected();
}

void UploadViewController::DoNewACUploadSelected()
{
    if (!currentCard())
        return;
    if (!m_acFocus)
        _newACUploadRadioBtn->setFocus();
    m_acFocus = false;
    log("New Account Upload Selected");
    if (m_uploadMode == kModeNewAccount) {
        check(_newACUploadRadioBtn, true);
        return;
    }
    ChangeToNewACUpload(true);
    ChangeToExistedACUpload(false);
    _existedACUploadRadioBtn->setEnabled(true);
}

void UploadViewController::DoExistedACUploadSelected()
{
    if (!currentCard())
        return;
    // Focus moves to the cell only when the user clicked the cell itself, not when the account
    // choice was clicked.
    if (!m_acFocus)
        _existedACUploadRadioBtn->setFocus();
    m_acFocus = false;
    log("Existed Account Upload Selected");
    if (m_uploadMode == kModeExistedAccount) {
        check(_existedACUploadRadioBtn, true);
        return;
    }
    ChangeToExistedACUpload(true);
    ChangeToNewACUpload(false);
    // A search that has started keeps the other cell disabled until it ends.
    if (!m_querying)
        _newACUploadRadioBtn->setEnabled(true);
}

void UploadViewController::DoSearchAC()
{
    log("Search Account Click");
    RefreshAccountTable(_searchConditionText->text(), kSearchByName);
}

void UploadViewController::RefreshAccountTable(const QString& searchText, int kind)
{
    m_acSearchMode = kind;
    // An empty name search tells the user. An empty email domain, from a card without an email,
    // clears the table silently.
    if (searchText.isEmpty()) {
        if (kind == kSearchByName) {
            ViewTexts::alert(text("MSG03011"), m_window);
            _searchConditionText->setFocus();
        } else {
            setAccountRows({});
        }
        m_querying = false;
        return;
    }
    setAccountRows({});
    // Each search gets a fresh DisplayHandler, and the observer is registered with that handler as
    // its object.
    m_displayHandler = std::make_unique<DisplayHandler>(m_global);
    NotificationCenter::defaultCenter().addObserver(this, QString::fromLatin1(kQDLEVENTLOGETACCOMPLETED),
        [this](const Notification& notification) { OnGetAccountListCompleted(notification); }, m_displayHandler.get());
    // The window locks before the call, so no second search or upload can start before the answer.
    WaitStatusView();
    m_querying = true;
    m_displayHandler->GetExistAccountsAsync(searchText, kind);
}

void UploadViewController::OnGetAccountListCompleted(const Notification& notification)
{
    // The observer is removed on the first answer, since each search registers its own.
    NotificationCenter::defaultCenter().removeObserver(this, QString::fromLatin1(kQDLEVENTLOGETACCOMPLETED));
    const auto holder = notification.userInfo.value(QString::fromLatin1(kQueryResultKey)).value<QueryResultPtr>();
    // A notification without a result counts as kQDLOtherFault.
    const int code = holder ? holder->Code() : kQDLOtherFault;
    if (code != kQDLSuccess) {
        LogManager::LogOutput(kLogError, QStringLiteral("Search exist account error!"));
        ViewTexts::alert(failureMessage(code, m_global.ExceptionMsg(), QString()), m_window);
        if (m_acSearchMode == kSearchByName)
            _searchConditionText->setFocus();
        m_querying = false;
        // A code above kLastWindowCode ends the whole run; DoCancel records it for every card that
        // remains.
        if (code > kLastWindowCode) {
            m_skipErrorCode = code;
            DoCancel();
            return;
        }
        NormalStatusView();
        // A card that already has a result (a failed attempt) has its fields checked again, so
        // that its locks return after NormalStatusView.
        if (hasCurrentResult())
            CheckCardinfoEnable();
        return;
    }
    const auto rows = notification.userInfo.value(QString::fromLatin1(kAccountRowsKey)).value<AccountRows>();
    if (!rows.empty()) {
        setAccountRows(rows);
        if (m_acSearchMode == kSearchByName)
            _accountSearchBtn->setFocus();
    } else if (!_searchConditionText->text().isEmpty()) {
        ViewTexts::alert(format("MSG03012", labels().AccountLabelName), m_window);
    }
    m_querying = false;
    NormalStatusView();
    if (hasCurrentResult())
        CheckCardinfoEnable();
    _accountTableView->clearSelection();
}

void UploadViewController::setAccountRows(const AccountRows& rows)
{
    _accountListData = rows;
    _accountTableView->clearSelection();
    _accountTableView->setRowCount(0);
    // Setting the count to 0 first drops the old rows before the new ones are made.
    _accountTableView->setRowCount(int(rows.size()));
    for (int row = 0; row < int(rows.size()); ++row)
        _accountTableView->setItem(row, 0, new QTableWidgetItem(rows[size_t(row)].AccountName));
    _accountTableView->SetQDLTableViewEnabled(_accountTableView->GetQDLTableViewEnabled());
}

std::shared_ptr<ens_Account> UploadViewController::selectedAccount() const
{
    const QList<QTableWidgetItem*> selected = _accountTableView->selectedItems();
    if (selected.isEmpty())
        return nullptr;
    const int row = selected.front()->row();
    // A selected row beyond the stored rows gives null.
    return row < int(_accountListData.size()) ? _accountListData[size_t(row)].AccountData : nullptr;
}

void UploadViewController::DoSearchCampaign()
{
    log("Search Campaign Click");
    m_global.setViewCode(kViewCampaignSearch);
    // The window is closed with the campaign-search view code; SearchCampaignCompleted takes the
    // outcome.
    m_window->finish();
}

void UploadViewController::SearchCampaignCompleted(const std::shared_ptr<ens_Campaign>& campaign)
{
    // When the view code has become the result view meanwhile, the run ends. A null campaign keeps
    // the one chosen before.
    if (m_global.ViewCode() == kViewResult) {
        DoCancel();
        return;
    }
    m_global.setViewCode(kViewUpload);
    if (!campaign)
        return;
    m_campaign = campaign;
    _campaignText->setText(campaign->Name());
}

void UploadViewController::DoClearCampaign()
{
    log("Clear Campaign Click");
    _campaignText->clear();
    m_campaign.reset();
}

std::shared_ptr<CardInfo> UploadViewController::currentCard() const
{
    // An index past the last card gives null, which callers take as the end of the run.
    return m_currentCardIndex >= 0 && m_currentCardIndex < int(m_uploadCardInfoList.size())
        ? m_uploadCardInfoList[size_t(m_currentCardIndex)]
        : nullptr;
}

bool UploadViewController::hasCurrentResult() const
{
    // There is one result per card, in card order, so more results than the index means the
    // current card already has one.
    return int(m_uploadResultList.size()) > m_currentCardIndex;
}

bool UploadViewController::CheckNullItem()
{
    CheckCardinfoMSG();
    return CheckCardinfoEnable();
}

void UploadViewController::CheckCardinfoMSG()
{
    const auto card = currentCard();
    if (!card) {
        DoCancel();
        return;
    }
    const DisplayInfo& names = labels();
    // report logs, alerts and, for a non-zero code, records a failure. The missing-company case
    // passes 0: nothing is recorded, since the card can still go under an existing account.
    auto report = [this](const char* line, const QString& message, int code) {
        LogManager::LogOutput(kLogError, QString::fromLatin1(line));
        ViewTexts::alert(message, m_window);
        if (code)
            UpdateUploadResultList(kUploadFailed, code);
    };
    const bool eastAsian = isEastAsian();
    // Under an existing account a missing company is no obstacle, so only the names are checked.
    if (m_uploadMode == kModeExistedAccount) {
        // Under an existing account the company comes from the account.
        if (card->LastName.isEmpty())
            report("LastName is empty", format("MSG03018", text("LTL99046")), 10202);
        else if (card->FullName.isEmpty())
            report("FullName is empty", format("MSG03018", text("LTL99047")), 10303);
        return;
    }
    if (card->LastName.isEmpty())
        report("LastName is empty", format("MSG03018", text("LTL99046")), 10202);
    else if (card->OrganizationName.isEmpty() && !card->FullName.isEmpty())
        report("OrganizationName is empty",
            m_uploadMode == kModeLead
                ? (eastAsian ? format("MSG03006", names.LeadLabelName, names.AccountLabelName, names.ContactLabelName)
                             : format("MSG03006", names.LeadLabelName, names.ContactLabelName, names.AccountLabelName))
                : (eastAsian ? format("MSG03007", names.AccountLabelName, names.ContactLabelName, names.AccountLabelName, names.ContactLabelName)
                             : format("MSG03007", names.AccountLabelName, names.ContactLabelName, names.ContactLabelName, names.AccountLabelName)),
            0);
    else if (!card->OrganizationName.isEmpty() && card->FullName.isEmpty())
        report("FullName is empty", format("MSG03018", text("LTL99047")), 10303);
    else if (card->OrganizationName.isEmpty() && card->FullName.isEmpty())
        report("FullName and OrganizationName is empty", format("MSG03018", text("LTL99048")), 10303);
}

bool UploadViewController::CheckCardinfoEnable()
{
    const auto card = currentCard();
    if (!card) {
        DoCancel();
        return false;
    }
    // Without a last name or full name the card cannot go at all. It is locked with the current
    // mode's choice shown, and Skip takes focus.
    if (card->LastName.isEmpty() || card->FullName.isEmpty()) {
        lockCard(m_uploadMode == kModeLead);
        return false;
    }
    if (m_uploadMode == kModeExistedAccount || !card->OrganizationName.isEmpty())
        return true;
    // Without a company and without accounts, the card has nowhere to go.
    if (!labels().isAccountAndContactObjectEnabled) {
        lockCard(m_uploadMode == kModeLead);
        return false;
    }
    // Without a company the card can go only under an account that exists already.
    ChangeToLeadUpload(false);
    ChangeToNewACUpload(false);
    ChangeToExistedACUpload(true);
    check(_existedACUploadRadioBtn, true);
    check(_newACUploadRadioBtn, false);
    _leadUploadRadioBtn->setEnabled(false);
    _newACUploadRadioBtn->setEnabled(false);
    // m_uploaded makes NormalStatusView keep the lead choice and the new-account cell disabled for
    // this card.
    m_uploaded = true;
    return false;
}

void UploadViewController::lockCard(bool asLead)
{
    ChangeToLeadUpload(false);
    ChangeToNewACUpload(false);
    ChangeToExistedACUpload(false);
    // The disabled choices show which way the card would have gone.
    check(_leadUploadRadioBtn, asLead);
    check(_acUploadRadioBtn, !asLead);
    _leadUploadRadioBtn->setEnabled(false);
    _acUploadRadioBtn->setEnabled(false);
    _uploadBtn->setEnabled(false);
    _skipBtn->setFocus();
}

void UploadViewController::DoUpload()
{
    log("Upload Click");
    const bool together = _sameMethodUploadCheckBtn->isChecked();
    // When one method is applied to all cards, the per-card checks are not run here.
    if (!together && !CheckNullItem())
        return;
    // An existing account must be selected, in batches too; nothing starts without one.
    if (m_uploadMode == kModeExistedAccount && !selectedAccount()) {
        ViewTexts::alert(format("MSG03008", labels().AccountLabelName), m_window);
    } else if (!together && currentCard()->Email.size() > kMaxEmailLength) {
        ViewTexts::alert(text("MSG03030"), m_window);
        lockCard(m_uploadMode == kModeLead);
        UpdateUploadResultList(kUploadFailed, 10302);
    } else {
        WaitStatusView();
        // For a single account upload, ShowNextCard returns focus to Upload.
        if (m_uploadMode != kModeLead && !together)
            m_existedACUpload = true;
        startUpload(together);
        if (together)
            ShowProgressView();
        else
            _cancelBtn->setEnabled(true);
    }
    if (!_skipBtn->hasFocus())
        _uploadBtn->setFocus();
}

void UploadViewController::startUpload(bool together)
{
    if (!currentCard()) {
        DoCancel();
        return;
    }
    NotificationCenter::defaultCenter().addObserver(this, QString::fromLatin1(kQDLEVENTLOUPLOADCOMPLETED),
        [this, together](const Notification& notification) { OnUploadCompleted(notification, together); }, m_cardHandler.get());
    // A batch takes at most kBatchSize of the cards left (250 left give 100); a single upload
    // takes 1.
    const int count = together ? std::min(kBatchSize, cardsLeft()) : 1;
    m_batchCards = count;
    const std::vector<std::shared_ptr<CardInfo>> cards(m_uploadCardInfoList.begin() + m_currentCardIndex,
        m_uploadCardInfoList.begin() + m_currentCardIndex + count);
    if (m_uploadMode == kModeLead) {
        // Index 0 of the source list is the fixed entry, so it sends no source; an empty status
        // list has index -1, which sends none.
        const QString source = _leadSourceComboBox->currentIndex() > 0 ? _leadSourceComboBox->currentText() : QString();
        const QString status = _leadStatusComboBox->currentIndex() >= 0 ? _leadStatusComboBox->currentText() : QString();
        m_cardHandler->UploadAsLeadAsync(cards, source, status, m_campaign);
    } else {
        // A new account passes a null account; an existing one passes the selected row's account.
        m_cardHandler->UploadAsACAsync(cards, m_uploadMode == kModeExistedAccount ? selectedAccount() : nullptr);
    }
}

void UploadViewController::OnUploadCompleted(const Notification& notification, bool together)
{
    NotificationCenter::defaultCenter().removeObserver(this, QString::fromLatin1(kQDLEVENTLOUPLOADCOMPLETED));
    const auto results = notification.userInfo.value(QString::fromLatin1(kKEY_CODE)).value<UploadResults>();
    // A failure record made earlier for this card is replaced by the new result.
    if (hasCurrentResult())
        m_uploadResultList.pop_back();
    if (together)
        OnTogetherCompleted(results);
    else if (!results.empty())
        OnSingleCompleted(results.front());
}

QString UploadViewController::failureMessage(int code, const QString& exceptionMessage, const QString& option) const
{
    const QString key = ErrorManager::GetErrorMessage(code, kViewUpload, option, m_global);
    // These three messages take the service's exception text as their argument.
    if (key == QLatin1String("MSG99001") || key == QLatin1String("MSG03002") || key == QLatin1String("MSG03014"))
        return formatText(ViewTexts::textOrSelf(key), exceptionMessage);
    return ViewTexts::textOrSelf(key);
}

void UploadViewController::OnSingleCompleted(const std::shared_ptr<DoUploadResult>& result)
{
    m_uploadResultList.push_back(result);
    // A code above kLastRunCode ends the run, and every remaining card is recorded with that code.
    if (result->Code > kLastRunCode) {
        ViewTexts::alert(failureMessage(result->Code, result->ExceptionMessage, QStringLiteral("upload")), m_window);
        m_skipErrorCode = result->Code;
        DoCancel();
        return;
    }
    // The card's result is kept, and the run ends because the user cancelled.
    if (m_isCanelled) {
        // The results tell what became of the card; the run ends as the user asked.
        DoCancel();
        return;
    }
    if (result->Status == kUploadDone || result->Status == kUploadWarning) {
        // Text too long for the service's fields is listed for the user, but the card still counts
        // as filed.
        if (!result->OverLengthTextList.isEmpty())
            ViewTexts::alert(format("MSG03024", CommonFuc::SpliceWarnMsg(result->OverLengthTextList)), m_window, "LTL99002");
        if (result->Status == kUploadWarning && result->Code != kQDLStringTooLong)
            ViewTexts::alert(text("MSG03026"), m_window, "LTL99002");
        ++m_currentCardIndex;
        if (currentCard()) {
            ShowNextCard();
            // The next card's account search keeps the window waiting until it answers.
            if (!m_querying)
                NormalStatusView();
        } else {
            DoCancel();
        }
        return;
    }
    NormalStatusView();
    // Above kLastCardCode the card cannot be filed as it stands and is locked; lower codes leave
    // it open for another try.
    if (result->Code > kLastCardCode)
        lockCard(m_uploadMode == kModeLead);
    // A lead that had to be taken back is reported through the campaign label, unless the failure
    // was the user's cancel.
    if (m_uploadMode == kModeLead && result->NeedRollbackLead && result->Code != kQDLUploadCancelled)
        ViewTexts::alert(format("MSG03016", labels().CampaignLabelName), m_window);
    else
        ViewTexts::alert(failureMessage(result->Code, result->ExceptionMessage, QStringLiteral("upload"))
                + (result->AnswerLost ? QLatin1Char('\n') + text("MSG03031") : QString()), m_window);
}

void UploadViewController::OnTogetherCompleted(const UploadResults& results)
{
    m_uploadResultList.insert(m_uploadResultList.end(), results.begin(), results.end());
    // The index advances by the number of results: 100 results from index 0 give 100, and the bar
    // is set to (100 - 0) × 3 = 300.
    m_currentCardIndex += int(results.size());
    _progressIndicator->setValue((m_currentCardIndex - m_progressFirstCard) * kCallsPerCard);
    for (const auto& result : results) {
        if (result->Code > kLastRunCode) {
            ViewTexts::alert(failureMessage(result->Code, result->ExceptionMessage, QStringLiteral("upload")), m_progressView);
            CloseProgressView();
            m_skipErrorCode = result->Code;
            DoCancel();
            return;
        }
    }
    if (m_isCanelled || !currentCard()) {
        CloseProgressView();
        DoCancel();
        return;
    }
    // The next batch starts from the new index, and startUpload registers the observer again.
    startUpload(true);
}

void UploadViewController::UpdateUploadResultList(int status, int code)
{
    // Each card gets one record. A first failure or skip adds one; a later failure overwrites the
    // code of a failed record; any other combination leaves the record as it is.
    if (!hasCurrentResult()) {
        auto result = std::make_shared<DoUploadResult>();
        result->Status = status;
        result->Code = code;
        result->Card = currentCard();
        m_uploadResultList.push_back(result);
    } else if (m_uploadResultList.back()->Status == kUploadFailed && status == kUploadFailed) {
        m_uploadResultList.back()->Code = code;
    }
}

void UploadViewController::DoSkip()
{
    log("Skip Click");
    _skipBtn->setFocus();
    // When one method is applied to all cards, Skip ends the run instead of moving to the next
    // card.
    if (_sameMethodUploadCheckBtn->isChecked()) {
        DoCancel();
        return;
    }
    UpdateUploadResultList(kUploadSkipped, 0);
    ++m_currentCardIndex;
    if (currentCard()) {
        ShowNextCard();
        if (!m_querying)
            NormalStatusView();
        _skipBtn->setFocus();
    } else {
        DoCancel();
    }
}

void UploadViewController::DoCancel()
{
    // Every remaining card is recorded as skipped, with m_skipErrorCode, which stays 0 unless a
    // failure ended the run.
    for (; currentCard(); ++m_currentCardIndex)
        UpdateUploadResultList(kUploadSkipped, m_skipErrorCode);
    // Cards the user chose not to upload again keep their place of the card file.
    if (const auto& cards = m_global.CardInfoListFromXML()) {
        for (size_t i = 0; i < cards->size(); ++i) {
            if ((*cards)[i]->NeedUpload)
                continue;
            auto result = std::make_shared<DoUploadResult>();
            result->Card = (*cards)[i];
            result->Status = kUploadSkipped;
            // Unflagged cards go back to their index in the card file, walked upward so that
            // earlier inserts shift later ones: file [A, B unflagged, C] with results [A, C] gives
            // [A, B, C].
            m_uploadResultList.insert(m_uploadResultList.begin() + std::min(i, m_uploadResultList.size()), result);
        }
    }
    m_global.setUploadResult(m_uploadResultList);
    m_global.setViewCode(kViewResult);
    m_window->finish();
}

void UploadViewController::DOProgressCancel()
{
    log("Progress Bar Cancel Click");
    cancelUpload(_uploadCancel);
}

void UploadViewController::cancelUpload(QPushButton* cancel)
{
    // The flag is read when the service's answer arrives.
    m_isCanelled = true;
    // The upload ends once the service has answered the call it holds (or it timed out) and what
    // it made is taken back; until then the window stays, its Cancel taken and saying that the
    // cancel is under way.
    cancel->setEnabled(false);
    cancel->setText(text("LTL03021"));
    m_cardHandler->Cancel();
}

void UploadViewController::ShowProgressView()
{
    // Progress counts from the first card of this run, with 3 steps per card: 250 cards left give
    // a range of 750.
    m_progressFirstCard = m_currentCardIndex;
    _uploadCancel->setFocus();
    _progressIndicator->setRange(0, cardsLeft() * kCallsPerCard);
    _progressIndicator->setValue(0);
    m_progressView->open();
}

void UploadViewController::CloseProgressView()
{
    m_progressView->finish();
}

void UploadViewController::WaitStatusView()
{
    m_canUpload = false;
    m_window->setCursor(Qt::BusyCursor);
    // Help is locked too, along with everything that could start another call or change the card's
    // mode.
    for (QWidget* control : std::initializer_list<QWidget*>{
             _uploadBtn, _skipBtn, _cancelBtn, _sameMethodUploadCheckBtn, _helpBtn, _leadUploadRadioBtn, _acUploadRadioBtn})
        control->setEnabled(false);
    switch (m_uploadMode) {
    case kModeLead:
        for (QWidget* control : std::initializer_list<QWidget*>{
                 _leadSourceComboBox, _leadStatusComboBox, _campaignSearchBtn, _campaignClearBtn, _campaignText})
            control->setEnabled(false);
        break;
    case kModeNewAccount:
        _newACUploadRadioBtn->setEnabled(false);
        _existedACUploadRadioBtn->setEnabled(false);
        break;
    default:
        for (QWidget* control : std::initializer_list<QWidget*>{
                 _newACUploadRadioBtn, _existedACUploadRadioBtn, _searchConditionText, _accountSearchBtn})
            control->setEnabled(false);
        _accountTableView->SetQDLTableViewEnabled(false);
        setCaptionsColour({_searchConditionLabel, _accountTableNameLabel}, false);
        break;
    }
}

void UploadViewController::NormalStatusView()
{
    m_canUpload = true;
    m_window->unsetCursor();
    const DisplayInfo& names = labels();
    const bool lead = names.isLeadObjectEnabled;
    const bool account = names.isAccountAndContactObjectEnabled;
    _uploadBtn->setEnabled(lead || account);
    _skipBtn->setEnabled(true);
    _cancelBtn->setEnabled(true);
    _helpBtn->setEnabled(true);
    _sameMethodUploadCheckBtn->setEnabled(cardsLeft() > 1);
    _leadUploadRadioBtn->setEnabled(lead);
    _acUploadRadioBtn->setEnabled(account);
    switch (m_uploadMode) {
    case kModeLead:
        for (QWidget* control : std::initializer_list<QWidget*>{_campaignSearchBtn, _campaignClearBtn, _campaignText})
            control->setEnabled(lead);
        _leadSourceComboBox->setEnabled(lead && !names.LeadSource.isEmpty());
        _leadStatusComboBox->setEnabled(lead && !names.LeadStatus.isEmpty());
        break;
    case kModeNewAccount:
        _newACUploadRadioBtn->setEnabled(account);
        _existedACUploadRadioBtn->setEnabled(account);
        break;
    default:
        for (QWidget* control : std::initializer_list<QWidget*>{
                 _newACUploadRadioBtn, _existedACUploadRadioBtn, _accountSearchBtn, _searchConditionText})
            control->setEnabled(account);
        _accountTableView->SetQDLTableViewEnabled(account);
        setCaptionsColour({_searchConditionLabel, _accountTableNameLabel}, account);
        break;
    }
    // A card without a company, which can go only under an existing account, keeps the lead choice
    // and the new-account cell disabled.
    if (m_uploaded) {
        _leadUploadRadioBtn->setEnabled(false);
        _newACUploadRadioBtn->setEnabled(false);
    }
}

void UploadViewController::Run()
{
    CommonFuc::ShowWindowCenter(m_window, m_global.Windows());
    m_window->exec();
}
