// A database folder from someone else whose "Images" is a link to a folder elsewhere: neither the
// start-up's placeholder for a card without its image nor a command that writes or hands on card
// images puts anything there, and the user is told why (the message the import gives).
#include "app/core/PLAppController.h"
#include "app/ui/PLMainMenu.h"
#include "tests/app/ui/ImagePaneFixture.h"
#include "tests/support/appkit/ScriptedPrintService.h"
#include "tests/support/workspace/FakeWorkspace.h"

#include <QAction>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QMenu>
#include <QMenuBar>

namespace {

class LinkedImagesFolder : public ImagePaneFixture {
protected:
    QString outside;

    void SetUp() override
    {
        ImagePaneFixture::SetUp();
        outside = temp.filePath(QStringLiteral("elsewhere"));
        ASSERT_TRUE(QDir().mkpath(outside));
        // A front and back the link reaches, which the page commands would rewrite.
        for (const char* name : {"Y_N1.pdf", "Y_N2.pdf"})
            ASSERT_TRUE(testpdf::writePdf(QDir(outside).filePath(QLatin1String(name)), testpdf::scannerDocument(1)));
        ASSERT_TRUE(QDir(imagePath(QString())).removeRecursively());
        ASSERT_TRUE(QFile::link(outside, database + QStringLiteral("/Images")));
    }
    void TearDown() override
    {
        menu.reset();
        delegate.reset();
        ImagePaneFixture::TearDown();
    }
    void restartWindow()
    {
        menu.reset();
        delegate.reset();
        window.reset();
        startWindow();
        delegate = std::make_unique<PLAppController>(window.get(), openDatabase, PLAppServices{}, Bundle::main());
        menu = std::make_unique<PLMainMenu>(*window, *delegate);
    }
    // Every file of the outside folder with a digest of its bytes.
    QMap<QString, QByteArray> outsideFiles() const
    {
        QMap<QString, QByteArray> files;
        for (QDirIterator it(outside, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
            QFile file(it.next());
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            files.insert(it.filePath(), QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256));
        }
        return files;
    }
    // The menu bar's item named `action`, its menu opened (which validates it).
    QAction* item(const QString& action) const
    {
        QList<QAction*> pending = window->window()->menuBar()->actions();
        while (!pending.isEmpty()) {
            QAction* candidate = pending.takeFirst();
            if (QMenu* submenu = candidate->menu()) {
                emit submenu->aboutToShow();
                pending.append(submenu->actions());
            } else if (candidate->objectName() == action) {
                return candidate;
            }
        }
        return nullptr;
    }

    std::unique_ptr<PLAppController> delegate;
    std::unique_ptr<PLMainMenu> menu;
};

} // namespace

TEST_F(LinkedImagesFolder, TheStartUpWritesNoPlaceholderThereAndSaysWhy)
{
    addCard(QStringLiteral("Z"), {{QStringLiteral("face_Image_File"), QStringLiteral("Z_N1.pdf")}});
    select({QStringLiteral("Z")});
    const QMap<QString, QByteArray> before = outsideFiles();
    presenter.clear();

    // The next launch shows the card it showed last, whose front is missing.
    restartWindow();
    EXPECT_EQ(window->selectedCardIDs(), QStringList{QStringLiteral("Z")});
    EXPECT_EQ(presenter.texts(), QStringList{QStringLiteral("E48")});
    EXPECT_EQ(outsideFiles(), before);
    EXPECT_FALSE(QFile::exists(QDir(outside).filePath(QStringLiteral("Z_N1.pdf"))));
}

TEST_F(LinkedImagesFolder, CommandsThatWriteOrHandOnCardImagesRefuseIt)
{
    FakeWorkspace workspace; // the photo applications present, nothing started
    workspace.applications.insert(QStringLiteral("org.gnome.Shotwell"), ApplicationInfo{QStringLiteral("/bin/true"), {}});
    workspace.applications.insert(QStringLiteral("org.kde.digikam"), ApplicationInfo{QStringLiteral("/bin/true"), {}});
    ScriptedPrintService printing;
    printing.outputPdf = temp.filePath(QStringLiteral("printed.pdf"));
    restartWindow();
    addCard(QStringLiteral("Y"), {{QStringLiteral("face_Image_File"), QStringLiteral("Y_N1.pdf")},
                                  {QStringLiteral("back_Image_File"), QStringLiteral("Y_N2.pdf")}});
    addCard(QStringLiteral("Z"), {{QStringLiteral("face_Image_File"), QStringLiteral("Z_N1.pdf")}});
    const struct {
        const char* action;
        const char* card; // Y: its sides are reached through the link; Z: its front is missing
    } cases[] = {
        {"print", "Z"},         {"exportPhotos", "Z"}, {"onCloudConnect", "Z"}, {"onRotateBar", "Y"},
        {"onSwapBar", "Y"},     {"onRemoveBar", "Y"},          {"recognize", "Y"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        select({QString::fromLatin1(c.card)});
        const QMap<QString, QByteArray> before = outsideFiles();
        presenter.clear();
        presenter.queueAnswer(kAlertFirstButtonReturn);
        QAction* action = item(QString::fromLatin1(c.action));
        ASSERT_TRUE(action);
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(presenter.texts().contains(QStringLiteral("E48"))) << presenter.texts().join(u'|').toStdString();
        EXPECT_EQ(outsideFiles(), before);
        EXPECT_EQ(printing.printRuns, 0);
        EXPECT_TRUE(workspace.launches.isEmpty());
    }
}
