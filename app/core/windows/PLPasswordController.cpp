/*
 * Asks for a database folder's password in a dialog built in code. The dialog is shown either as a
 * window-modal sheet over the main window or as an application-modal window. OK is enabled only
 * while the field holds text. OK then refuses illegal characters and compares the password's
 * digest with the folder's password file, closing the dialog only on a match and leaving
 * _pwdIsCorrect true. setDBFilePath must be called before a run so the check reads the right
 * folder.
 */
#include "app/core/windows/PLPasswordController.h"

#include "app/core/ApplicationLookup.h"
#include "app/core/DatabaseFolder.h"
#include "app/core/DatabasePassword.h"
#include "app/core/LocalString.h"
#include "app/core/MessageCauses.h"
#include "app/core/PLMessage.h"
#include "platform/appkit/ModalScope.h"
#include "platform/foundation/PlainFile.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kMsgHelpNotShown = 3;
constexpr int kMsgWrongPassword = 132;
constexpr int kMsgIllegalCharacters = 134;
} // namespace

PLPasswordController::PLPasswordController(QWidget* mainWindow) : m_mainWindow(mainWindow)
{
    // Owned by the controller with no parent, so that run can attach it to the main window and
    // detach it again; the widgets below are owned by the dialog.
    m_window = std::make_unique<QDialog>();
    m_window->setObjectName(QStringLiteral("PLPasswordWindow"));
    m_window->setWindowTitle(QStringLiteral("Pelmora"));
    auto* layout = new QVBoxLayout(m_window.get());
    _dbFilePath = new QLabel(m_window.get());
    _dbFilePath->setObjectName(QStringLiteral("_dbFilePath"));
    // Plain text, so a folder name is never read as rich-text markup.
    _dbFilePath->setTextFormat(Qt::PlainText);
    _passwordTextField = new QLineEdit(m_window.get());
    _passwordTextField->setObjectName(QStringLiteral("_passwordTextField"));
    _passwordTextField->setEchoMode(QLineEdit::Password);
    _passwordTextField->setMaxLength(kPasswordMaxLength);
    auto* buttons = new QDialogButtonBox(m_window.get());
    _okBtn = buttons->addButton(getLocalString(QStringLiteral("IDS_OK")), QDialogButtonBox::AcceptRole);
    _okBtn->setObjectName(QStringLiteral("_okBtn"));
    QPushButton* cancel = buttons->addButton(getLocalString(QStringLiteral("IDS_CANCEL")), QDialogButtonBox::RejectRole);
    QPushButton* help = buttons->addButton(QDialogButtonBox::Help);
    // What is asked for, above the database it is asked for; the label names the field.
    auto* prompt = new QLabel(getLocalString(QStringLiteral("IDS_PASSWORD_PROMPT")), m_window.get());
    prompt->setBuddy(_passwordTextField);
    layout->addWidget(prompt);
    layout->addWidget(_dbFilePath);
    layout->addWidget(_passwordTextField);
    layout->addWidget(buttons);
    QObject::connect(_okBtn, &QPushButton::clicked, m_window.get(), [this] { doOkClick(); });
    QObject::connect(cancel, &QPushButton::clicked, m_window.get(), [this] { doCancelClick(); });
    QObject::connect(help, &QPushButton::clicked, m_window.get(), [this] { doHelpClick(); });
    QObject::connect(_passwordTextField, &QLineEdit::textChanged, m_window.get(), [this] { controlTextDidChange(); });
    clearField();
}

PLPasswordController::~PLPasswordController() = default;

void PLPasswordController::setDBFilePath(const QString& path)
{
    _dbPath = path;
    _dbFilePath->setText(path);
}

void PLPasswordController::clearField()
{
    _passwordTextField->clear();
    _okBtn->setEnabled(false);
}

void PLPasswordController::run(bool sheet)
{
    clearField();
    _pwdIsCorrect = false;
    // A sheet is used only when the main window exists and is shown; otherwise the dialog runs
    // application-modal, even when a sheet was asked for.
    const bool onWindow = sheet && m_mainWindow && m_mainWindow->isVisible();
    m_window->setParent(onWindow ? m_mainWindow : nullptr, Qt::Dialog);
    m_window->setWindowModality(onWindow ? Qt::WindowModal : Qt::ApplicationModal);
    _passwordTextField->setFocus();
    // The scope is open for the whole exec, so the open-files and database-folder paths, which
    // test ModalScope::isOpen, hold back or refuse their work meanwhile.
    ModalScope scope;
    m_window->exec();
    // Detached after the run, so the next run can choose its parent anew.
    m_window->setParent(nullptr, Qt::Dialog);
}

void PLPasswordController::showSheetWindow()
{
    run(true);
}

void PLPasswordController::showModalWindow()
{
    run(false);
}

bool PLPasswordController::checkPwdIsCorrect(const QString& password) const
{
    const QString path = DatabaseLayout::passwordFilePath(_dbPath);
    // A folder without a password file accepts any password.
    if (!entryExists(path))
        return true;
    // A digest is 32 bytes; a link or anything but a plain file is never a valid password file.
    QByteArray digest;
    // At most 4096 bytes are read, and the stored text is compared with getMD5String's result as
    // UTF-8.
    return readPlainFile(path, &digest, 4096) && getMD5String(password) == QString::fromUtf8(digest);
}

void PLPasswordController::controlTextDidChange()
{
    _okBtn->setEnabled(!_passwordTextField->text().isEmpty());
}

void PLPasswordController::doOkClick()
{
    const QString password = _passwordTextField->text();
    const QString illegal = getIllegalCharactersInPwdString(password);
    if (!illegal.isEmpty()) {
        // Refused before any digest is made; the field is cleared and the dialog stays open for
        // another try.
        PLMessage::ShowPLErrorMessageBySheet(m_window.get(), kMsgIllegalCharacters);
        clearField();
        return;
    }
    _pwdIsCorrect = checkPwdIsCorrect(password);
    if (!_pwdIsCorrect) {
        PLMessage::ShowPLErrorMessageBySheet(m_window.get(), kMsgWrongPassword);
        clearField();
        return;
    }
    // A match closes the dialog just as Cancel does; callers tell the two apart by _pwdIsCorrect,
    // which run has set to false beforehand.
    doCancelClick();
}

void PLPasswordController::doCancelClick()
{
    m_window->done(_stopModalReturnCode);
}

void PLPasswordController::doHelpClick()
{
    // A nonzero result means no page could be shown at once, while a browser that fails later is
    // reported by LocateHelpPageByAnchor's own callback.
    if (LocateHelpPageByAnchor(QLatin1String(kHelpAnchor)) != 0)
        PLMessage::ShowPLErrorMessageBySheet(m_window.get(), kMsgHelpNotShown, MessageCause::helpNotShown());
}
