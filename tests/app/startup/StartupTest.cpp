// Starts the staged Pelmora as a user would: a first instance on a fresh home folder, then a
// second launch with card files, which hands them over and exits.
#include "platform/foundation/PlistFile.h"
#include "platform/store/RawSqlite.h"
#include "tests/support/pdf/TestPdf.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// Waits for the programs started here are safety nets against a hang only: a busy machine starts
// them as slowly as it likes.
constexpr int kHangMs = 180000;

// Every launch in this file runs the same executable, found directly inside the folder that
// PELMORA_STAGE_DIR names in the test's environment.
QString stagedPelmora()
{
    return QString::fromLocal8Bit(qgetenv("PELMORA_STAGE_DIR")) + QStringLiteral("/Pelmora");
}

// Each test gets a fresh temporary home with every XDG location pointing into it, plus one
// long-lived process in first that TearDown stops if it still runs.
class Startup : public ::testing::Test {
protected:
    QTemporaryDir home;
    // SetUp hands this environment to first, so a test that changes it afterwards must call
    // setProcessEnvironment again before starting.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Only the first instance lives in the fixture; the launch that hands files over is local to
    // its test and is expected to exit by itself.
    QProcess first;

    void SetUp() override
    {
        QDir(home.path()).mkpath(QStringLiteral(".config"));
        QDir(home.path()).mkpath(QStringLiteral("run"));
        // Mode 0700, owner only, as the XDG base directory rules require of a runtime directory;
        // the running instance's socket is awaited in this folder.
        QFile::setPermissions(home.filePath(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("run")));
        // The folder is not created here, so a Documents folder exists later only if the program
        // made it.
        env.insert(QStringLiteral("XDG_DOCUMENTS_DIR"), home.filePath(QStringLiteral("Documents")));
        // The offscreen platform lets the program start with no display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Three new cards would open the merge window, which waits for the user.
        writePlistFile(home.filePath(QStringLiteral(".config/com.orvane.zor.Pelmora.plist")),
                       PlistValue::Dictionary{{"Auto run merge card function items", 0}});
        first.setProcessEnvironment(env);
        // Forwarded channels put the program's output into the test log, so nothing has to be read
        // back from the process.
        first.setProcessChannelMode(QProcess::ForwardedChannels);
    }
    void TearDown() override
    {
        if (first.state() != QProcess::NotRunning) {
            // Terminate first so the program can close its store; kill only if it has not finished
            // within five seconds, then wait again so the process is reaped.
            first.terminate();
            if (!first.waitForFinished(5000))
                first.kill();
            first.waitForFinished(5000);
        }
    }

    // The database is a folder: the SQLite store and the Images folder sit inside it.
    QString database() const { return home.filePath(QStringLiteral("Documents/Pelmora/Pelmora DB.cxdb")); }

    // Polls every 100 ms until done returns true or ms run out. The predicate is checked before
    // the deadline, so it runs at least once even for ms 0; with kHangMs that is at most about
    // 1800 polls.
    template <typename Pred>
    static bool waitFor(Pred done, int ms)
    {
        QDeadlineTimer deadline(ms);
        while (!done()) {
            if (deadline.hasExpired())
                return false;
            QThread::msleep(100);
        }
        return true;
    }
};

} // namespace

TEST_F(Startup, SecondLaunchHandsItsCardsToTheRunningInstance)
{
    first.start(stagedPelmora(), {});
    ASSERT_TRUE(first.waitForStarted(kHangMs));
    // The second launch has to find a running instance, so both the store and the instance's
    // socket must exist before it starts.
    const QString store = database() + QStringLiteral("/Pelmora1.sqldb");
    ASSERT_TRUE(waitFor([&] { return QFile::exists(store) && QFile::exists(home.filePath(QStringLiteral("run/com.orvane.zor.Pelmora.sock"))); }, kHangMs));

    QDir(home.path()).mkpath(QStringLiteral("cards"));
    const QString a = home.filePath(QStringLiteral("cards/a.pdf"));
    const QString b = home.filePath(QStringLiteral("cards/b.pdf"));
    const QString c = home.filePath(QStringLiteral("cards/c.jpg"));
    ASSERT_TRUE(testpdf::writePdf(a, testpdf::scannerDocument(1)));
    ASSERT_TRUE(testpdf::writePdf(b, testpdf::scannerDocument(1)));
    testpdf::JpegOptions jpeg;
    jpeg.comment = QByteArray("Brevix Scan");
    ASSERT_TRUE(testpdf::writeBytes(c, testpdf::makeJpeg(1075, 650, jpeg)));
    // A relative name that starts like an option, given after "--".
    ASSERT_TRUE(testpdf::writePdf(home.filePath(QStringLiteral("cards/-d.pdf")), testpdf::scannerDocument(1)));

    QProcess second;
    second.setProcessEnvironment(env);
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    second.setWorkingDirectory(home.filePath(QStringLiteral("cards")));
    // Absolute paths for three files; "--" ends option parsing, so "-d.pdf" is read as a file name
    // relative to the working directory.
    second.start(stagedPelmora(), {a, b, c, QStringLiteral("--"), QStringLiteral("-d.pdf")});
    // The hand-over must end the second process on its own with exit code 0; a hang fails after
    // kHangMs.
    ASSERT_TRUE(second.waitForFinished(kHangMs));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);

    RawRows rows;
    // A new connection on each poll reads what the running instance has committed since the last
    // try.
    ASSERT_TRUE(waitFor(
        [&] {
            int code = 0;
            SqliteConnection connection;
            if (connection.open(store, false) != 0)
                return false;
            const std::optional<RawRows> found = rawQuery(connection,
                QStringLiteral("select ZCARDID, ZFACE_IMAGE_FILE, ZINPUT_TYPE, ZFLAG1, ZSCANNOW from ZCARD;"), &code);
            // Rows are copied only once four or more exist, so rows holds the last complete read.
            if (found && found->size() >= 4)
                rows = *found;
            return rows.size() >= 4;
        },
        kHangMs));
    // Exactly four: one card per file, including the JPEG and the option-like name, with none
    // counted twice.
    ASSERT_EQ(rows.size(), 4);
    for (const auto& row : rows) {
        const QString cardID = row.value(QStringLiteral("ZCARDID"));
        // Every card's face image, the JPEG's included, is stored as its card ID followed by
        // "_N1.pdf", and that file lies in the database's Images folder.
        EXPECT_EQ(row.value(QStringLiteral("ZFACE_IMAGE_FILE")), cardID + QStringLiteral("_N1.pdf"));
        EXPECT_TRUE(QFile::exists(database() + QStringLiteral("/Images/") + cardID + QStringLiteral("_N1.pdf")));
        EXPECT_EQ(row.value(QStringLiteral("ZINPUT_TYPE")), QStringLiteral("99"));
        EXPECT_EQ(row.value(QStringLiteral("ZFLAG1")), QStringLiteral("1"));
        EXPECT_EQ(row.value(QStringLiteral("ZSCANNOW")), QStringLiteral("1"));
    }
    // Only a and c are checked; they must still be where they were.
    EXPECT_TRUE(QFile::exists(a) && QFile::exists(c)) << "files from other programs are copied, not moved";
}

TEST_F(Startup, FirstStartMakesTheDatabaseInTheDocumentsFolderTheDesktopNames)
{
    // A localised desktop names its documents folder in user-dirs.dirs only, not in the environment.
    env.remove(QStringLiteral("XDG_DOCUMENTS_DIR"));
    QFile dirs(home.filePath(QStringLiteral(".config/user-dirs.dirs")));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    // This is the user-dirs.dirs format, with $HOME standing for the home folder.
    dirs.write("# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    dirs.close();
    // SetUp already gave first the old environment, which still held XDG_DOCUMENTS_DIR.
    first.setProcessEnvironment(env);

    first.start(stagedPelmora(), {});
    ASSERT_TRUE(first.waitForStarted(kHangMs));
    const QString store = home.filePath(QStringLiteral("Dokumente/Pelmora/Pelmora DB.cxdb/Pelmora1.sqldb"));
    ASSERT_TRUE(waitFor([&] { return QFile::exists(store); }, kHangMs));
    // The program must not fall back to the default folder name in addition to the one the desktop
    // named.
    EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("Documents")))) << "no stray folder beside the desktop's own";
}
