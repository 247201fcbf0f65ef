/*
 * A modal dialog that asks for a database folder's password and records whether a correct one was
 * entered. A caller sets the folder with setDBFilePath, asks isHasPassword whether a password file
 * exists, then calls showSheetWindow, which blocks in exec(). The sheet closes on a correct
 * password, a failed attribute recheck or Cancel. All three close with the same
 * _stopModalReturnCode, so the outcome is kept only in _pwdIsCorrect.
 */
#include "tools/optimize/VSPasswordWndController.h"

#include "platform/store/DatabaseLayout.h"
#include "tools/dbtools/HelpPage.h"
#include "tools/dbtools/ToolMessages.h"
#include "tools/optimize/VSCommonFuc.h"
#include "tools/optimize/VSMessage.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// CheckDBAttributes results: 1 means no database and 7 a usable one. Other values from 2 to 8 are
// reported as not usable.
constexpr int kAttributesMissing = 1;
constexpr int kAttributesUsable = 7;
constexpr int kMsgNoDatabase = 101;
constexpr int kMsgNotUsable = 104;
constexpr int kMsgWrongPassword = 109;
constexpr int kMsgIllegalCharacters = 110;
constexpr int kMsgOther = 1;
} // namespace

VSPasswordWndController::VSPasswordWndController(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("passwordWindow"));
    setWindowTitle(DbToolCommon::getLocalString(ToolMessages::kWindowTitleKey));
    _dbFilePath = new QLineEdit(this);
    _dbFilePath->setObjectName(QStringLiteral("_dbFilePath"));
    _dbFilePath->setReadOnly(true);
    _passwordTextField = new QLineEdit(this);
    _passwordTextField->setObjectName(QStringLiteral("_passwordTextField"));
    _passwordTextField->setEchoMode(QLineEdit::Password);
    // Typing stops at kMaxPasswordLength characters.
    _passwordTextField->setMaxLength(kMaxPasswordLength);
    _okBtn = new QPushButton(DbToolCommon::getLocalString(QStringLiteral("IDS_BUTTON_OK")), this);
    _okBtn->setObjectName(QStringLiteral("_okBtn"));
    _okBtn->setDefault(true);
    auto* cancel = new QPushButton(DbToolCommon::getLocalString(QStringLiteral("IDS_BUTTON_CANCEL")), this);
    cancel->setObjectName(QStringLiteral("cancelBtn"));
    auto* help = new QPushButton(QStringLiteral("?"), this);
    help->setObjectName(QStringLiteral("helpBtn"));
    help->setToolTip(DbToolCommon::getLocalString(QStringLiteral("IDS_BUTTON_HELP")));
    help->setAccessibleName(help->toolTip());

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(help);
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(_okBtn);
    auto* layout = new QVBoxLayout(this);
    auto* prompt = new QLabel(DbToolCommon::getLocalString(QStringLiteral("IDS_PASSWORD_PROMPT")), this);
    prompt->setBuddy(_passwordTextField);
    _dbFilePath->setAccessibleName(DbToolCommon::getLocalString(QStringLiteral("IDS_LABEL_DATABASE")));
    layout->addWidget(prompt);
    layout->addWidget(_dbFilePath);
    layout->addWidget(_passwordTextField);
    layout->addLayout(buttons);

    connect(_okBtn, &QPushButton::clicked, this, &VSPasswordWndController::doOkClick);
    connect(cancel, &QPushButton::clicked, this, &VSPasswordWndController::doCancelClick);
    connect(help, &QPushButton::clicked, this, &VSPasswordWndController::doHelpClick);
    connect(_passwordTextField, &QLineEdit::textChanged, this, &VSPasswordWndController::controlTextDidChange);
    _passwordTextField->clear();
}

void VSPasswordWndController::setDBFilePath(const QString& folder)
{
    _dbPath = folder;
    _dbFilePath->setText(folder);
    // Resetting here keeps a result from an earlier folder from carrying over to this one.
    _pwdIsCorrect = false;
}

bool VSPasswordWndController::isHasPassword() const
{
    // A blank folder never has a password. Otherwise the password file must exist as the kind
    // kFileKind selects.
    return !VSCommonFuc::isBlank(_dbPath)
        && VSCommonFuc::isPathExists(DatabaseLayout::passwordFilePath(_dbPath), VSCommonFuc::kFileKind);
}

void VSPasswordWndController::showSheetWindow()
{
    _passwordTextField->clear();
    _okBtn->setEnabled(false);
    _pwdIsCorrect = false;
    // With a parent only the owning window is blocked; without one, the whole application is.
    // exec() returns once done() is called.
    setWindowModality(parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
    _passwordTextField->setFocus();
    exec();
}

bool VSPasswordWndController::checkPwdIsCorrect(const QString& password) const
{
    QFile file(DatabaseLayout::passwordFilePath(_dbPath));
    // A password file removed since isHasPassword counts as correct, and one that cannot be opened
    // counts as wrong.
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The whole file, read as UTF-8, must equal the MD5 string exactly; nothing is trimmed.
    return QString::fromUtf8(file.readAll()) == VSCommonFuc::getMD5String(password);
}

void VSPasswordWndController::doOkClick()
{
    // The folder is checked again because it can change on disk while the sheet is open. Any
    // failure closes the sheet with _pwdIsCorrect false; for example, 1 shows 101 and 5 shows 104.
    const int attributes = VSCommonFuc::CheckDBAttributes(_dbPath);
    if (attributes != kAttributesUsable) {
        if (attributes == kAttributesMissing)
            VSMessage::ShowErrorMessage(kMsgNoDatabase);
        else if (attributes >= 2 && attributes <= 8)
            VSMessage::ShowErrorMessage(kMsgNotUsable);
        else
            VSMessage::ShowErrorMessage(kMsgOther);
        _pwdIsCorrect = false;
        done(_stopModalReturnCode);
        return;
    }
    const QString password = _passwordTextField->text();
    // Illegal characters are reported before any comparison, and the offending characters are
    // inserted into the message.
    const QString illegal = VSCommonFuc::getIllegalCharactersInPwdString(password);
    if (!illegal.isEmpty()) {
        VSMessage::ShowErrorMessage(kMsgIllegalCharacters, {illegal});
    } else if (checkPwdIsCorrect(password)) {
        _pwdIsCorrect = true;
        done(_stopModalReturnCode);
        return;
    } else {
        VSMessage::ShowErrorMessage(kMsgWrongPassword);
    }
    // After an illegal or wrong entry the sheet stays open, with an empty field and OK disabled
    // until something is typed again.
    _passwordTextField->clear();
    _okBtn->setEnabled(false);
}

void VSPasswordWndController::doCancelClick()
{
    // Cancel closes with the same code as success. _pwdIsCorrect, left false by showSheetWindow,
    // tells the two apart.
    done(_stopModalReturnCode);
}

void VSPasswordWndController::doHelpClick()
{
    HelpPage::showHelp(kHelpAnchor, ToolVariant::Vostrand);
}

void VSPasswordWndController::controlTextDidChange()
{
    // Any non-empty text enables OK; the content is checked only on click.
    _okBtn->setEnabled(!_passwordTextField->text().isEmpty());
}
