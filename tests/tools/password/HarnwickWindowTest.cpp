/*
 * Drives the Harnwick password window against a fresh three-card test database. Every texts shown
 * to the user is captured by a scripted presenter, and folder choices are answered by scripted
 * services. SetUp creates the database and points the database preference at it, and window()
 * launches a controller that reads that state. The tests then check the enabled cells and fields,
 * the validation messages, what is written to the password file, and the refusals and lock
 * failures that must leave that file untouched.
 */
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DatabaseLock.h"
#include "platform/foundation/PlistFile.h"
#include "tests/support/appkit/AccessibleNames.h"
#include "tests/support/appkit/ScriptedMessagePresenter.h"
#include "tests/support/dbtools/ScriptedToolServices.h"
#include "tests/support/dbtools/TestDatabase.h"
#include "tests/support/dbtools/ToolTestEnvironment.h"
#include "tests/support/workspace/FakeWorkspace.h"
#include "tools/dbtools/DbToolCommon.h"
#include "tools/dbtools/HelpPage.h"
#include "tools/dbtools/ToolMessages.h"
#include "tools/password/HWDatabaseController.h"
#include "tools/password/HWMainWindowController.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <sys/file.h>
#include <unistd.h>

namespace {

using W = HWMainWindowController;

// What the user reads once each operation is done.
const QString kAdded = QStringLiteral("The password was added: Pelmora asks for it when it opens this database.");
// Expected final texts, compared whole against what the presenter captured.
const QString kChanged = QStringLiteral("The password was changed.");
const QString kRemoved = QStringLiteral("The password was removed: Pelmora opens this database without asking for one.");

// Each test gets its own environment folder, so a password file written in one test cannot be seen
// by the next.
class HarnwickWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = env.path() + QStringLiteral("/db.cxdb");
        // Three cards are enough for the folder to count as a database; the password file is left
        // absent, so the window starts in its add state.
        ASSERT_TRUE(TestDatabase::create(folder, {.cards = 3}));
        cfg = folder + QStringLiteral("/Pelmora.CFG");
        // The window reads this preference when it launches, which is why `folder` shows up in the
        // path field at once.
        env.setDBPathPreference(folder);
    }
    // The file is written in the form getMD5String gives, the same text the tool itself produces
    // for a changed password.
    void writeCfg(const QString& password) const
    {
        QFile file(cfg);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(DbToolCommon::getMD5String(password).toUtf8());
    }
    QByteArray cfgBytes() const
    {
        QFile file(cfg);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
    }
    // Harnwick's message text by number, with `args` filling its placeholders, so the tests
    // compare exact wording without copying it.
    static QString message(int number, const QVariantList& args = {})
    {
        return ToolMessages::errorText(number, ToolVariant::Harnwick, args);
    }
    std::unique_ptr<W> window()
    {
        // Built and then launched: only applicationDidFinishLaunching reads the preference and the
        // password file, and a controller that is only constructed, as in EveryControlHasAName,
        // skips that step.
        auto w = std::make_unique<W>();
        w->applicationDidFinishLaunching();
        return w;
    }
    // Enabled state of the cells add, change, delete, then of the fields current, new, repeat; a
    // field whose label does not grey with it counts as enabled, since that is how it reads.
    static QString states(const W& w)
    {
        // A result reads like "011/111": add is disabled, change and delete are enabled, and all
        // three fields can be used.
        QString s;
        for (int tag : {1, 2, 3})
            s += w._operationBtn->button(tag)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        s += QLatin1Char('/');
        for (const QLineEdit* field : {w._oldPwdTextField, w._newPwdTextField, w._verifyPwdTextField}) {
            // labelForField takes a non-const pointer, hence the cast; the first QFormLayout in
            // the window is taken to hold all three fields.
            const QWidget* label = w.window()->findChild<QFormLayout*>()->labelForField(const_cast<QLineEdit*>(field));
            s += field->isEnabled() || !label || label->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        }
        return s;
    }
    static void fill(W& w, const QString& current, const QString& fresh, const QString& repeat)
    {
        w._oldPwdTextField->setText(current);
        w._newPwdTextField->setText(fresh);
        w._verifyPwdTextField->setText(repeat);
    }
    static QString fields(const W& w)
    {
        // All three fields empty reads "||".
        return w._oldPwdTextField->text() + QLatin1Char('|') + w._newPwdTextField->text() + QLatin1Char('|')
            + w._verifyPwdTextField->text();
    }
    // The presenter and services are used only through what they record or answer: the texts shown
    // and the folders chosen and offered.
    ToolTestEnvironment env{QStringLiteral("Harnwick")};
    ScriptedMessagePresenter presenter;
    ScriptedToolServices services;
    QString folder;
    QString cfg;
};

TEST_F(HarnwickWindow, EveryControlHasAName)
{
    W c;
    // An empty list means every control in the window has an accessible name.
    EXPECT_EQ(controlsWithoutName(c.window()), QStringList());
}

TEST_F(HarnwickWindow, HelpButtonOpensItsPageOfTheStagedBook)
{
    // While this lives it is the shared workspace, so the help button records an address and no
    // browser starts.
    FakeWorkspace workspace;
    const QString stage = qEnvironmentVariable("PELMORA_STAGE_DIR");
    HelpPage::setApplicationFolder(stage);
    W c;
    QPushButton* help = c.window()->findChild<QPushButton*>(QStringLiteral("helpBtn"));
    // The first click succeeds, so nothing may be shown.
    help->click();
    EXPECT_TRUE(presenter.texts().isEmpty());
    // No browser takes the page, whether none starts or the desktop's handler fails once started:
    // the tool says so.
    const QString notShown = QStringLiteral("The help page could not be opened: no web browser took it. Check that the desktop has a "
                                            "web browser set up.");
    // The two clicks made here, together with the one above, give the three recorded addresses
    // checked below.
    const HandlerFailures failures = workspace.tryFailingHandlers([&] { help->click(); }, [&] { return presenter.texts(); });
    EXPECT_EQ(failures.atOnce, QStringList{notShown});
    // With a handler that starts, nothing may be said until its failure comes back through the
    // event loop.
    EXPECT_TRUE(failures.beforeEnd.isEmpty());
    EXPECT_EQ(failures.afterEnd, QStringList{notShown});
    // Reset before the ASSERT, so a failing count cannot leave the folder set for later tests.
    HelpPage::setApplicationFolder(QString());
    ASSERT_EQ(workspace.openedUrls.size(), 3);
    const QString page = workspace.openedUrls[0].toLocalFile();
    EXPECT_EQ(page, stage + QStringLiteral("/Resources/Pelmora/Pelmora Help/db_pass_ope.html"));
    EXPECT_TRUE(QFileInfo(page).isFile());
}

TEST_F(HarnwickWindow, CellsFieldsAndFirstResponderFollowThePasswordState)
{
    auto w = window();
    EXPECT_EQ(w->_dbPathTextField->text(), folder);
    EXPECT_EQ(w->_operationBtn->checkedId(), W::kAddPassword);
    // No password file: only add is enabled and the current-password field is off, so typing
    // starts in the new field.
    EXPECT_EQ(states(*w), QStringLiteral("100/011"));
    EXPECT_TRUE(w->_executeBtn->isEnabled());
    EXPECT_EQ(w->firstResponder(), w->_newPwdTextField);

    // Written after the first window has launched, so only the next window sees the password.
    writeCfg(QStringLiteral("abc"));
    auto protectedDb = window();
    EXPECT_EQ(protectedDb->_operationBtn->checkedId(), W::kChangePassword);
    EXPECT_EQ(states(*protectedDb), QStringLiteral("011/111"));
    EXPECT_EQ(protectedDb->firstResponder(), protectedDb->_oldPwdTextField);

    protectedDb->_newPwdTextField->setText(QStringLiteral("typed"));
    // Switching to delete clears all fields, including text typed while change was selected.
    protectedDb->_operationBtn->button(W::kDeletePassword)->click();
    EXPECT_EQ(protectedDb->operationType(), W::kDeletePassword);
    EXPECT_EQ(states(*protectedDb), QStringLiteral("011/100"));
    EXPECT_EQ(fields(*protectedDb), QStringLiteral("||"));
    protectedDb->_oldPwdTextField->setText(QStringLiteral("kept"));
    // Clicking delete again while it is already checked changes nothing, so the text typed into
    // the current field stays.
    protectedDb->_operationBtn->button(W::kDeletePassword)->click();
    EXPECT_EQ(protectedDb->_oldPwdTextField->text(), QStringLiteral("kept"));

    // With no database folder, nothing is checked, nothing can be typed or executed, and focus
    // goes to the folder button.
    env.setDBPathPreference(QString());
    auto blank = window();
    EXPECT_EQ(blank->_operationBtn->checkedId(), -1);
    EXPECT_EQ(states(*blank), QStringLiteral("000/000"));
    EXPECT_FALSE(blank->_executeBtn->isEnabled());
    EXPECT_EQ(blank->firstResponder(), blank->_btnSelectPLDB);
}

TEST_F(HarnwickWindow, ChoosingFolders)
{
    env.setDBPathPreference(QString());
    auto w = window();
    services.chosen = {folder};
    w->doSelectDBFilePath();
    // With no path set, the chooser opens in the environment's Documents folder.
    EXPECT_EQ(services.startFolders, QStringList{env.path() + QStringLiteral("/home/Documents")});
    EXPECT_EQ(w->_dbPathTextField->text(), folder);
    EXPECT_EQ(states(*w), QStringLiteral("100/011"));

    // Only database folders are taken: a plain folder (even one holding a store) is not.
    const QString plain = env.folder(QStringLiteral("plain"));
    // A store file is copied in, yet the folder is turned down; the path stays as it was.
    ASSERT_TRUE(QFile::copy(folder + QStringLiteral("/Pelmora1.sqldb"), plain + QStringLiteral("/Pelmora1.sqldb")));
    services.chosen = {plain};
    w->doSelectDBFilePath();
    EXPECT_EQ(w->_dbPathTextField->text(), folder);

    // The same folder named another way changes nothing, not even the fields.
    w->_newPwdTextField->setText(QStringLiteral("typed"));
    w->onSelectDBFilePath({QUrl::fromLocalFile(folder + QStringLiteral("/"))});
    // A trailing slash and a ".." detour both resolve to the current folder, so neither choice
    // clears the typed text.
    w->onSelectDBFilePath({QUrl::fromLocalFile(env.path() + QStringLiteral("/home/../db.cxdb"))});
    EXPECT_EQ(w->_newPwdTextField->text(), QStringLiteral("typed"));
    EXPECT_EQ(w->_dbPathTextField->text(), folder);

    // A name differing in case is another folder here.
    const QString other = env.path() + QStringLiteral("/DB.cxdb");
    ASSERT_TRUE(TestDatabase::create(other, {.cards = 1}));
    // An empty password file is enough: the window then selects change for the other folder.
    QFile otherCfg(other + QStringLiteral("/Pelmora.CFG"));
    ASSERT_TRUE(otherCfg.open(QIODevice::WriteOnly));
    otherCfg.close();
    w->onSelectDBFilePath({QUrl::fromLocalFile(other)});
    EXPECT_EQ(w->_dbPathTextField->text(), other);
    EXPECT_EQ(w->_operationBtn->checkedId(), W::kChangePassword);
    EXPECT_EQ(fields(*w), QStringLiteral("||"));
}

TEST_F(HarnwickWindow, FieldRules)
{
    // These two characters are refused; the message names the first one found.
    const QString semicolon = QStringLiteral(";");
    const QString accent = QString::fromUtf16(u"\u00E9");
    // fieldsAfter is the field text after refusal, empty when not checked. A missing repeat keeps
    // the new text, a mismatch clears new and repeat, and a bad character in new or current clears
    // every field.
    const struct {
        const char* name;
        int operation;
        QString current, fresh, repeat;
        QString message;
        QString fieldsAfter;
    } cases[] = {
        {"add, repeat empty", W::kAddPassword, "", "abc", "", message(302), "|abc|"},
        {"add, new illegal", W::kAddPassword, "", "a;b", "ab" + accent, message(306, {semicolon}), "||"},
        {"add, repeat illegal", W::kAddPassword, "", "ab", "ab" + accent, message(306, {accent}), "||"},
        {"add, differ", W::kAddPassword, "", "abc", "abd", message(304), "||"},
        {"add, 17 characters cut to 16", W::kAddPassword, "", QString(17, QLatin1Char('a')), QString(16, QLatin1Char('a')), QString(), ""},
        {"change, current empty", W::kChangePassword, "", "n", "n", message(303), "|n|n"},
        {"change, new empty", W::kChangePassword, "c", "", "n", message(302), "c||n"},
        {"change, illegal current and new", W::kChangePassword, "c;", "n" + accent, "n", message(306, {semicolon}), "||"},
        {"change, illegal repeat only", W::kChangePassword, "c", "n", "n;", message(306, {semicolon}), "c||"},
        {"change, differ", W::kChangePassword, "c", "n", "m", message(304), "c||"},
        {"delete, current empty", W::kDeletePassword, "", "", "", message(303), "||"},
        {"delete, illegal current", W::kDeletePassword, "a;b", "", "", message(306, {semicolon}), "||"},
    };
    writeCfg(QStringLiteral("abc"));
    for (const auto& c : cases) {
        auto w = window();
        w->_operationBtn->button(c.operation)->setEnabled(true);
        w->_operationBtn->button(c.operation)->click();
        fill(*w, c.current, c.fresh, c.repeat);
        presenter.clear();
        // Runs only the checks, not the write, so each case leaves the password file as it is for
        // the next one.
        const bool valid = w->validateBeforeDoExecute();
        // The 17-character case passes, so the new password is cut to 16 characters before it is
        // compared with the repeat.
        EXPECT_EQ(valid, c.message.isEmpty()) << c.name;
        EXPECT_EQ(presenter.texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message}) << c.name;
        if (!c.fieldsAfter.isEmpty()) {
            EXPECT_EQ(fields(*w), c.fieldsAfter) << c.name;
        }
    }
}

TEST_F(HarnwickWindow, AddChangeAndDeleteThroughTheWindow)
{
    auto w = window();
    fill(*w, QString(), QStringLiteral("abc"), QStringLiteral("abc"));
    w->doExecuteBtn();
    EXPECT_EQ(presenter.texts(), QStringList{kAdded});
    // The file holds only the hash text of "abc", with no line break after it.
    EXPECT_EQ(cfgBytes(), QByteArray("900150983cd24fb0d6963f7d28e17f72"));
    // After the add the window goes straight to change, with fields cleared for the next step.
    EXPECT_EQ(w->_operationBtn->checkedId(), W::kChangePassword);
    EXPECT_EQ(states(*w), QStringLiteral("011/111"));
    EXPECT_EQ(fields(*w), QStringLiteral("||"));

    presenter.clear();
    fill(*w, QStringLiteral("wrong"), QStringLiteral("new"), QStringLiteral("new"));
    w->doExecuteBtn();
    // A wrong current password is refused after the check, clears the fields and leaves the file
    // as it was.
    EXPECT_EQ(presenter.texts(), QStringList{message(305)});
    EXPECT_EQ(fields(*w), QStringLiteral("||"));
    EXPECT_EQ(cfgBytes(), QByteArray("900150983cd24fb0d6963f7d28e17f72"));

    presenter.clear();
    fill(*w, QStringLiteral("abc"), QStringLiteral("new"), QStringLiteral("new"));
    w->doExecuteBtn();
    EXPECT_EQ(presenter.texts(), QStringList{kChanged});
    EXPECT_EQ(QString::fromUtf8(cfgBytes()), DbToolCommon::getMD5String(QStringLiteral("new")));

    // Delete answered NO: only the current password is emptied.
    w->_operationBtn->button(W::kDeletePassword)->click();
    presenter.clear();
    // The second button is No.
    presenter.queueAnswer(kAlertSecondButtonReturn);
    fill(*w, QStringLiteral("new"), QString(), QString());
    w->doExecuteBtn();
    // Exactly one question is shown, with Yes and No in that order.
    ASSERT_EQ(presenter.shown().size(), 1);
    EXPECT_EQ(presenter.shown().first().request.buttons, (QStringList{QStringLiteral("Yes"), QStringLiteral("No")}));
    EXPECT_EQ(fields(*w), QStringLiteral("||"));
    EXPECT_EQ(w->operationType(), W::kDeletePassword);
    EXPECT_TRUE(QFile::exists(cfg));

    presenter.clear();
    // No answer is queued this time, and the delete goes through: the file is gone and the window
    // is back in its add state.
    fill(*w, QStringLiteral("new"), QString(), QString());
    w->doExecuteBtn();
    EXPECT_EQ(presenter.texts().last(), kRemoved);
    EXPECT_FALSE(QFile::exists(cfg));
    EXPECT_EQ(w->_operationBtn->checkedId(), W::kAddPassword);
    EXPECT_EQ(states(*w), QStringLiteral("100/011"));
}

TEST_F(HarnwickWindow, RefusalsWriteNothing)
{
    const QString newer = env.path() + QStringLiteral("/newer.cxdb");
    // Database version 3 is newer than the tool accepts, so the add is refused before anything is
    // written.
    ASSERT_TRUE(TestDatabase::create(newer, {.cards = 1, .databaseVersion = 3}));
    auto w = window();
    w->onSelectDBFilePath({QUrl::fromLocalFile(newer)});
    fill(*w, QString(), QStringLiteral("abc"), QStringLiteral("abc"));
    w->doExecuteBtn();
    EXPECT_EQ(presenter.texts(), QStringList{message(208)});
    EXPECT_FALSE(QFile::exists(newer + QStringLiteral("/Pelmora.CFG")));

    int held = -1;
    // The lock is taken through the same DatabaseLock the tool uses, so the tool finds the
    // database in use.
    ASSERT_EQ(DatabaseLock::acquire(folder, &held), DatabaseLock::Result::Locked);
    auto inUse = window();
    presenter.clear();
    fill(*inUse, QString(), QStringLiteral("abc"), QStringLiteral("abc"));
    inUse->doExecuteBtn();
    EXPECT_EQ(presenter.texts(), QStringList{message(203)});
    EXPECT_FALSE(QFile::exists(cfg));
    // After the in-use refusal, focus moves to the execute button, so trying again takes one
    // press.
    EXPECT_EQ(inUse->firstResponder(), inUse->_executeBtn);
    DatabaseLock::release(held);

    presenter.clear();
    // The name ends in .cxdb, but the folder holds no database, so it is refused too.
    const QString plain = env.folder(QStringLiteral("plain.cxdb"));
    inUse->onSelectDBFilePath({QUrl::fromLocalFile(plain)});
    fill(*inUse, QString(), QStringLiteral("abc"), QStringLiteral("abc"));
    inUse->doExecuteBtn();
    EXPECT_EQ(presenter.texts(), QStringList{message(201)});
    EXPECT_FALSE(QFile::exists(plain + QStringLiteral("/Pelmora.CFG")));
}

// A lock that will not let go once the password file was written.
class StuckLockController : public HWDatabaseController {
public:
    int _unlock() override
    {
        // The real unlock still runs, so the lock is freed; only the reported result changes.
        const int released = HWDatabaseController::_unlock();
        // Only a run that changed the password file reports 101, so the failed change below shows
        // its own message alone.
        return passwordFileChanged() ? 101 : released;
    }
};

TEST_F(HarnwickWindow, LockWarningAfterAWriteStillReportsTheChange)
{
    W w(std::make_unique<StuckLockController>());
    w.applicationDidFinishLaunching();
    fill(w, QString(), QStringLiteral("abc"), QStringLiteral("abc"));
    w.doExecuteBtn();
    // The lock warning comes first, and the change is still reported as done.
    EXPECT_EQ(presenter.texts(), (QStringList{message(101), kAdded}));
    EXPECT_EQ(cfgBytes(), QByteArray("900150983cd24fb0d6963f7d28e17f72"));
    EXPECT_EQ(w._operationBtn->checkedId(), W::kChangePassword);

    presenter.clear();
    fill(w, QStringLiteral("wrong"), QStringLiteral("new"), QStringLiteral("new"));
    w.doExecuteBtn();
    EXPECT_EQ(presenter.texts(), QStringList{message(305)});
}

TEST_F(HarnwickWindow, LockReleaseFailuresAfterAWriteAreReported)
{
    // The real close still runs, so the descriptor is freed even though the unlock reports
    // failure.
    static const DatabaseLock::SystemCalls unlockFails{[](int) { return -1; }, ::close};
    // This one really unlocks and closes, then reports the close as failed.
    static const DatabaseLock::SystemCalls closeFails{[](int fd) { return flock(fd, LOCK_UN); }, [](int fd) {
        ::close(fd);
        return -1;
    }};
    const std::pair<const DatabaseLock::SystemCalls*, int> cases[] = {{&unlockFails, 101}, {&closeFails, 102}};
    for (const auto& [calls, number] : cases) {
        // Removing the file puts each case back in the add state, since every window is launched
        // afresh.
        QFile::remove(cfg);
        presenter.clear();
        auto w = window();
        fill(*w, QString(), QStringLiteral("abc"), QStringLiteral("abc"));
        DatabaseLock::setSystemCalls(calls);
        w->doExecuteBtn();
        // Reset right after the call, before any EXPECT, so later tests use the real system calls.
        DatabaseLock::setSystemCalls(nullptr);
        EXPECT_EQ(presenter.texts(), (QStringList{message(number), kAdded})) << number;
        EXPECT_EQ(cfgBytes(), QByteArray("900150983cd24fb0d6963f7d28e17f72")) << number;
    }
}

TEST_F(HarnwickWindow, MissingDeletionQuestionCountsAsNo)
{
    PlistValue table;
    ASSERT_TRUE(readPlistFile(QString::fromLocal8Bit(qgetenv("PELMORA_SOURCE_DIR")) + QStringLiteral("/resources/Harnwick/en/Localizable.plist"), table));
    // A copy of the English table without the deletion question is made the main bundle's.
    table.remove(W::kDeleteQuestionKey);
    ASSERT_TRUE(writePlistFile(env.folder(QStringLiteral("bundle/en")) + QStringLiteral("/Localizable.plist"), table));
    Bundle::setMain(env.path() + QStringLiteral("/bundle"));

    writeCfg(QStringLiteral("abc"));
    auto w = window();
    w->_operationBtn->button(W::kDeletePassword)->click();
    fill(*w, QStringLiteral("abc"), QString(), QString());
    w->doExecuteBtn();
    // With no question to ask, the delete is treated as answered No: the file stays and message 2
    // is shown.
    EXPECT_EQ(presenter.texts(), QStringList{message(2)});
    EXPECT_TRUE(QFile::exists(cfg));
}

} // namespace

