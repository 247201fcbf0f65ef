/*
 * Main window of the password tool: the user picks a database folder and adds, changes or deletes
 * its password. HWDatabaseController holds the folder and reports whether a password exists, kept
 * in _isHasPassword. That flag decides which operation radio buttons are offered. The checked
 * operation decides which password fields are enabled, and focus moves to the first field still to
 * fill. doExecuteBtn checks the version and validates the fields. It asks before a delete, calls
 * the controller and shows the resulting message. It then rereads the password state and refreshes
 * every control through updateControlStatus.
 */
#include "tools/password/HWMainWindowController.h"

#include "platform/foundation/PathCompare.h"
#include "platform/store/DatabaseLayout.h"
#include "tools/dbtools/FolderChooser.h"
#include "tools/dbtools/HelpPage.h"
#include "tools/dbtools/ToolMessages.h"
#include "tools/dbtools/ToolSqlite.h"
#include "tools/password/HWCommonFunction.h"
#include "tools/password/HWDatabaseController.h"
#include "tools/password/HWMessage.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QWidget>

namespace {

enum Message {
    kMsgNewerDatabase = 208,
    kMsgDone = 301,
    kMsgNewPasswordEmpty = 302,
    kMsgCurrentPasswordEmpty = 303,
    kMsgPasswordsDiffer = 304,
    kMsgWrongPassword = 305,
    kMsgIllegalCharacters = 306,
};

// What message 301 says was done, by operation.
QString doneKey(int operation)
{
    switch (operation) {
    case HWMainWindowController::kAddPassword:
        return QStringLiteral("IDS_PASSWORD_DONE_ADD");
    case HWMainWindowController::kDeletePassword:
        return QStringLiteral("IDS_PASSWORD_DONE_DELETE");
    default:
        return QStringLiteral("IDS_PASSWORD_DONE_CHANGE");
    }
}

// Builds one masked password field, capped at kMaxPasswordLength characters.
QLineEdit* passwordField(QWidget* parent, const char* name)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(QLatin1String(name));
    field->setEchoMode(QLineEdit::Password);
    field->setMaxLength(HWMainWindowController::kMaxPasswordLength);
    return field;
}

} // namespace

// A null controller may be passed in; awakeFromNib then creates the default one.
HWMainWindowController::HWMainWindowController(std::unique_ptr<HWDatabaseController> dbController)
    : _dbController(std::move(dbController))
{
    m_window = new QWidget;
    m_window->setObjectName(QStringLiteral("mainWindow"));
    _dbPathTextField = new QLineEdit(m_window);
    _dbPathTextField->setObjectName(QStringLiteral("_dbPathTextField"));
    _dbPathTextField->setReadOnly(true);
    _dbPathTextField->setMinimumWidth(360);
    _btnSelectPLDB = new QPushButton(HWCommonFunction::getLocalString(QStringLiteral("IDS_BUTTON_SELECT")), m_window);
    _btnSelectPLDB->setObjectName(QStringLiteral("_btnSelectPLDB"));
    _executeBtn = new QPushButton(HWCommonFunction::getLocalString(QStringLiteral("IDS_BUTTON_EXECUTE")), m_window);
    _executeBtn->setObjectName(QStringLiteral("_executeBtn"));
    _executeBtn->setDefault(true);
    _oldPwdTextField = passwordField(m_window, "_oldPwdTextField");
    _newPwdTextField = passwordField(m_window, "_newPwdTextField");
    _verifyPwdTextField = passwordField(m_window, "_verifyPwdTextField");
    auto* help = new QPushButton(QStringLiteral("?"), m_window);
    help->setObjectName(QStringLiteral("helpBtn"));
    help->setToolTip(HWCommonFunction::getLocalString(QStringLiteral("IDS_BUTTON_HELP")));
    help->setAccessibleName(help->toolTip());

    auto* cells = new QGroupBox(HWCommonFunction::getLocalString(QStringLiteral("IDS_LABEL_OPERATION")), m_window);
    auto* cellLayout = new QHBoxLayout(cells);
    _operationBtn = new QButtonGroup(m_window);
    const struct {
        int tag;
        const char* key;
    } operations[] = {
        {kAddPassword, "IDS_OPERATION_ADD"},
        {kChangePassword, "IDS_OPERATION_CHANGE"},
        {kDeletePassword, "IDS_OPERATION_DELETE"},
    };
    // Each operation tag doubles as the radio button's id, so checkedId() returns the tag
    // directly.
    for (const auto& operation : operations) {
        auto* cell = new QRadioButton(HWCommonFunction::getLocalString(QLatin1String(operation.key)), cells);
        cell->setObjectName(QStringLiteral("operationCell%1").arg(operation.tag));
        _operationBtn->addButton(cell, operation.tag);
        cellLayout->addWidget(cell);
    }

    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(_dbPathTextField, 1);
    pathRow->addWidget(_btnSelectPLDB);
    auto* fields = new QFormLayout;
    // Kept so updatePwdTextStatus can find each field's label and grey it with the field.
    m_passwordFields = fields;
    fields->addRow(HWCommonFunction::getLocalString(QStringLiteral("IDS_LABEL_CURRENT_PASSWORD")), _oldPwdTextField);
    fields->addRow(HWCommonFunction::getLocalString(QStringLiteral("IDS_LABEL_NEW_PASSWORD")), _newPwdTextField);
    fields->addRow(HWCommonFunction::getLocalString(QStringLiteral("IDS_LABEL_VERIFY_PASSWORD")), _verifyPwdTextField);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(help);
    buttons->addStretch();
    buttons->addWidget(_executeBtn);
    auto* layout = new QVBoxLayout(m_window);
    auto* pathLabel = new QLabel(HWCommonFunction::getLocalString(QStringLiteral("IDS_LABEL_DATABASE")), m_window);
    pathLabel->setBuddy(_dbPathTextField);
    layout->addWidget(pathLabel);
    layout->addLayout(pathRow);
    layout->addWidget(cells);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    connect(_btnSelectPLDB, &QPushButton::clicked, this, &HWMainWindowController::doSelectDBFilePath);
    connect(_executeBtn, &QPushButton::clicked, this, &HWMainWindowController::doExecuteBtn);
    connect(help, &QPushButton::clicked, this, &HWMainWindowController::doHelp);
    connect(_operationBtn, &QButtonGroup::idClicked, this, &HWMainWindowController::doChangeOperationType);
    awakeFromNib();
}

HWMainWindowController::~HWMainWindowController()
{
    delete m_window;
}

void HWMainWindowController::awakeFromNib()
{
    // Creates the controller only when none was injected. It must come before setDBPath below.
    if (!_dbController)
        _dbController = std::make_unique<HWDatabaseController>();
    initDBPathTextField();
    _dbController->setDBPath(_dbPathTextField->text());
    _isHasPassword = _dbController->isHasPassword();
    m_window->setWindowTitle(HWCommonFunction::getLocalString(ToolMessages::kWindowTitleKey));
}

void HWMainWindowController::applicationDidFinishLaunching()
{
    updateControlStatus();
}

void HWMainWindowController::initDBPathTextField()
{
    _dbPathTextField->setText(HWCommonFunction::initialDBPath());
}

void HWMainWindowController::doSelectDBFilePath()
{
    const QString chosen = FolderChooser::chooseDatabaseFolder(m_window, _dbPathTextField->text());
    if (!chosen.isEmpty())
        onSelectDBFilePath({QUrl::fromLocalFile(chosen)});
}

void HWMainWindowController::onSelectDBFilePath(const QList<QUrl>& urls)
{
    if (!urls.isEmpty()) {
        const QString path = urls.first().toLocalFile();
        // Picking the folder already in use returns early, so typed passwords and the current
        // selection stay. With no folder set yet, the comparison is skipped.
        if (!_dbController->dbPath().isEmpty() && isSamePath(_dbController->dbPath(), path))
            return;
        _dbPathTextField->setText(path);
    }
    // Reached with an empty list too. The current path is then reapplied and the password state
    // reread.
    _dbController->setDBPath(_dbPathTextField->text());
    _isHasPassword = _dbController->isHasPassword();
    updateControlStatus();
}

void HWMainWindowController::doHelp()
{
    HelpPage::showHelp(kHelpAnchor, ToolVariant::Harnwick);
}

void HWMainWindowController::updateControlStatus()
{
    // Order matters: the password fields read the checked operation set by the first call, and
    // focus reads the enablement set by the two after it.
    updateOperationBtnStatus();
    updatePwdTextStatus();
    updateExecuteBtnStatus();
    updateFirstResponder();
}

QRadioButton* HWMainWindowController::operationCell(int tag) const
{
    // tag must be one of the three operation tags. Any other id has no button, and the cast result
    // would be null.
    return static_cast<QRadioButton*>(_operationBtn->button(tag));
}

void HWMainWindowController::selectOperationCell(int tag)
{
    if (tag == kNoOperation) {
        // An exclusive group keeps one button checked; let go of it to show no selection.
        _operationBtn->setExclusive(false);
        for (QAbstractButton* cell : _operationBtn->buttons())
            cell->setChecked(false);
        _operationBtn->setExclusive(true);
        return;
    }
    operationCell(tag)->setChecked(true);
}

void HWMainWindowController::updateOperationBtnStatus()
{
    if (HWCommonFunction::isBlank(_dbPathTextField->text())) {
        selectOperationCell(kNoOperation);
        for (QAbstractButton* cell : _operationBtn->buttons())
            cell->setEnabled(false);
        return;
    }
    // The selection is reset from the password state, so for example a folder with a password
    // always starts on Change, with Add disabled.
    _iPwdOperationType = _isHasPassword ? kChangePassword : kAddPassword;
    selectOperationCell(_iPwdOperationType);
    operationCell(kAddPassword)->setEnabled(!_isHasPassword);
    operationCell(kChangePassword)->setEnabled(_isHasPassword);
    operationCell(kDeletePassword)->setEnabled(_isHasPassword);
}

void HWMainWindowController::updatePwdTextStatus()
{
    const bool hasPath = !HWCommonFunction::isBlank(_dbPathTextField->text());
    // With a blank path no operation counts, and all three fields are disabled.
    const int operation = hasPath ? _operationBtn->checkedId() : kNoOperation;
    // Change enables all three fields, Delete only the current one, and Add only the new and
    // verify fields.
    _oldPwdTextField->setEnabled(operation == kChangePassword || operation == kDeletePassword);
    _newPwdTextField->setEnabled(operation == kAddPassword || operation == kChangePassword);
    _verifyPwdTextField->setEnabled(operation == kAddPassword || operation == kChangePassword);
    // A label greys with its field: a greyed box beside a bright label still reads as one to fill in.
    for (QLineEdit* field : {_oldPwdTextField, _newPwdTextField, _verifyPwdTextField}) {
        if (QWidget* label = m_passwordFields->labelForField(field))
            label->setEnabled(field->isEnabled());
    }
    // Every call wipes all three fields, so any operation switch or refresh discards what was
    // typed.
    _oldPwdTextField->clear();
    _newPwdTextField->clear();
    _verifyPwdTextField->clear();
}

void HWMainWindowController::updateExecuteBtnStatus()
{
    _executeBtn->setEnabled(!HWCommonFunction::isBlank(_dbPathTextField->text()));
}

void HWMainWindowController::focus(QWidget* widget)
{
    // m_firstResponder records the widget last given focus by this controller.
    m_firstResponder = widget;
    widget->setFocus();
}

void HWMainWindowController::updateFirstResponder()
{
    if (HWCommonFunction::isBlank(_dbPathTextField->text())) {
        focus(_btnSelectPLDB);
        return;
    }
    // Focus goes to the first enabled, empty field. For example, on Change with the current
    // password typed but the new one empty, it goes to the new password field.
    for (QLineEdit* field : {_oldPwdTextField, _newPwdTextField, _verifyPwdTextField}) {
        if (field->isEnabled() && field->text().isEmpty()) {
            focus(field);
            return;
        }
    }
    focus(_executeBtn);
}

void HWMainWindowController::doChangeOperationType()
{
    const int tag = _operationBtn->checkedId();
    // Clicking the operation already selected keeps the typed passwords.
    if (tag == _iPwdOperationType)
        return;
    _iPwdOperationType = tag;
    updatePwdTextStatus();
    updateFirstResponder();
}

bool HWMainWindowController::validateBeforeDoExecute()
{
    const QString current = _oldPwdTextField->text();
    const QString fresh = _newPwdTextField->text();
    const QString repeat = _verifyPwdTextField->text();
    const auto clearNewAndRepeat = [this] {
        _newPwdTextField->clear();
        _verifyPwdTextField->clear();
    };
    switch (_operationBtn->checkedId()) {
    case kAddPassword: {
        // Emptiness is checked before illegal characters, and that before the match check. Each
        // failure shows one message and returns false.
        if (HWCommonFunction::isEmptyString(fresh) || HWCommonFunction::isEmptyString(repeat)) {
            HWMessage::ShowHWErrorMessage(kMsgNewPasswordEmpty);
            return false;
        }
        // The new password is checked first; the repeat is checked only when the new one is clean.
        // Only one set of characters is shown.
        QString illegal = HWCommonFunction::getIllegalCharactersInPwdString(fresh);
        if (illegal.isEmpty())
            illegal = HWCommonFunction::getIllegalCharactersInPwdString(repeat);
        if (!illegal.isEmpty()) {
            HWMessage::ShowHWErrorMessage(kMsgIllegalCharacters, {illegal});
            clearNewAndRepeat();
            return false;
        }
        if (fresh != repeat) {
            HWMessage::ShowHWErrorMessage(kMsgPasswordsDiffer);
            clearNewAndRepeat();
            return false;
        }
        return true;
    }
    case kChangePassword: {
        if (HWCommonFunction::isEmptyString(current)) {
            HWMessage::ShowHWErrorMessage(kMsgCurrentPasswordEmpty);
            return false;
        }
        if (HWCommonFunction::isEmptyString(fresh) || HWCommonFunction::isEmptyString(repeat)) {
            HWMessage::ShowHWErrorMessage(kMsgNewPasswordEmpty);
            return false;
        }
        // All three fields are checked so every offending field is cleared, but only the first
        // non-empty set, in field order, is reported.
        const QString illegalCurrent = HWCommonFunction::getIllegalCharactersInPwdString(current);
        const QString illegalNew = HWCommonFunction::getIllegalCharactersInPwdString(fresh);
        const QString illegalRepeat = HWCommonFunction::getIllegalCharactersInPwdString(repeat);
        if (!illegalCurrent.isEmpty())
            _oldPwdTextField->clear();
        if (!illegalNew.isEmpty() || !illegalRepeat.isEmpty())
            clearNewAndRepeat();
        for (const QString& illegal : {illegalCurrent, illegalNew, illegalRepeat}) {
            if (!illegal.isEmpty()) {
                HWMessage::ShowHWErrorMessage(kMsgIllegalCharacters, {illegal});
                return false;
            }
        }
        if (fresh != repeat) {
            HWMessage::ShowHWErrorMessage(kMsgPasswordsDiffer);
            clearNewAndRepeat();
            return false;
        }
        return true;
    }
    case kDeletePassword: {
        if (HWCommonFunction::isEmptyString(current)) {
            HWMessage::ShowHWErrorMessage(kMsgCurrentPasswordEmpty);
            return false;
        }
        const QString illegal = HWCommonFunction::getIllegalCharactersInPwdString(current);
        if (!illegal.isEmpty()) {
            HWMessage::ShowHWErrorMessage(kMsgIllegalCharacters, {illegal});
            _oldPwdTextField->clear();
            return false;
        }
        return true;
    }
    // With no operation checked nothing is validated.
    default:
        return true;
    }
}

void HWMainWindowController::doExecuteBtn()
{
    int versionError = 0;
    // The version check comes before validation, so a newer database is reported even when the
    // fields are empty. Other version errors are ignored here.
    _dbController->isDatabaseV53(&versionError, _dbPathTextField->text());
    if (versionError == ToolSqlite::kNewerDatabase) {
        HWMessage::ShowHWErrorMessage(kMsgNewerDatabase);
        return;
    }
    if (!validateBeforeDoExecute()) {
        updateFirstResponder();
        return;
    }

    int result = 0;
    const int operation = _operationBtn->checkedId();
    switch (operation) {
    case kDeletePassword:
        // Only a return of 1 goes ahead. Any other answer clears the current password and stops
        // without calling the controller.
        if (HWMessage::ShowHWInfoMessage(kDeleteQuestionKey, ToolMessages::kButtonYes, ToolMessages::kButtonNo, QString()) != 1) {
            _oldPwdTextField->clear();
            updateFirstResponder();
            return;
        }
        result = _dbController->deletePassword(_oldPwdTextField->text());
        break;
    case kChangePassword:
        result = _dbController->changePassword(_oldPwdTextField->text(), _newPwdTextField->text());
        break;
    case kAddPassword:
        result = _dbController->addPassword(_newPwdTextField->text());
        break;
    default:
        break;
    }

    // A non-zero result is itself a message number and is shown as is.
    if (result != 0) {
        HWMessage::ShowHWErrorMessage(result);
        // A lock that would not let go after the file was written: the change itself is done.
        if (!_dbController->passwordFileChanged()) {
            // A wrong password wipes all three fields; other failures keep them and only move
            // focus.
            if (result == kMsgWrongPassword)
                updatePwdTextStatus();
            updateFirstResponder();
            return;
        }
    }
    // Rereading the password state lets updateControlStatus move the selection. For example, after
    // Add the folder now has a password, so Change is preselected and Add is disabled.
    _isHasPassword = _dbController->isHasPassword();
    HWMessage::ShowHWErrorMessage(kMsgDone, {HWCommonFunction::getLocalString(doneKey(operation))});
    updateControlStatus();
}
