// A file handed over while an import's cards are out with the OCR program: the scanner's JPEG is
// refused at once with an alert, which the user answers in its window (its button, Return,
// Escape); the run then goes on and every card of the import is stored with what was read. The
// Quit keys pressed at the alert quit once the run is over, with nothing lost.
#include "app/core/LocalString.h"
#include "app/core/PLAppController.h"
#include "app/images/OcrApplicationLink.h"
#include "app/images/SeparationLibrary.h"
#include "app/ui/PLApplicationServices.h"
#include "platform/appkit/MessagePresenter.h"
#include "platform/appkit/Scheduler.h"
#include "tests/app/images/FakeOcrServer.h"
#include "tests/app/images/ResultBuilder.h"
#include "tests/app/ui/ImagePaneFixture.h"
#include "tests/support/appkit/ManualClock.h"
#include "tests/support/appkit/ModalWatch.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QMessageBox>
#include <QTest>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

const QString kMail = QStringLiteral("anna@acme.example");
constexpr int kCards = 8;

class AlertDuringRecognition : public ImagePaneFixture {
protected:
    ManualClock clock;

    void SetUp() override
    {
        ImagePaneFixture::SetUp();
        // The alerts are the application's own windows, answered as a user answers them.
        MessagePresenter::setCurrent(nullptr);
        Scheduler::shared().setClock(&clock);
        SeparationLibrary::setApplicationFolder(QString::fromLocal8Bit(qgetenv("PELMORA_STAGE_DIR")));
        PreferenceDomain::standard().setValue(QStringLiteral("Auto run merge card function items"), 0);
    }
    void TearDown() override
    {
        setOcrConnector(nullptr);
        Scheduler::shared().setClock(nullptr);
        MessagePresenter::setCurrent(&presenter);
        ImagePaneFixture::TearDown();
    }
    QString scannerFile(const QString& name)
    {
        const QString path = temp.filePath(name);
        EXPECT_TRUE(testpdf::writePdf(path, testpdf::scannerDocument(1)));
        return path;
    }
    ManagedObjectList storedCards()
    {
        m_reader = ManagedObjectContext::open(CardStore::currentModel(), storeFile());
        return m_reader->executeFetchRequest({QString::fromLatin1(CardStore::kEntityCard), {}, {}});
    }

private:
    std::unique_ptr<ManagedObjectContext> m_reader;
};

QAbstractButton* buttonNamed(QWidget* window, const QString& name)
{
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
        if (accessible && accessible->text(QAccessible::Name) == name)
            return button;
    }
    return nullptr;
}

} // namespace

TEST_F(AlertDuringRecognition, TheAlertIsAnsweredAndTheRunStoresEveryCard)
{
    const struct {
        const char* name;
        std::function<void(QMessageBox* alert)> answer;
        bool quit; // the Quit keys are pressed at the alert first
    } cases[] = {
        {"its OK button clicked",
         [](QMessageBox* alert) {
             QAbstractButton* ok = buttonNamed(alert, getLocalString(QStringLiteral("IDS_BUTTON_MSG_OK")));
             ASSERT_TRUE(ok);
             QTest::mouseClick(ok, Qt::LeftButton);
         },
         false},
        {"Return", [](QMessageBox* alert) { QTest::keyClick(alert->windowHandle(), Qt::Key_Return); }, false},
        {"Escape", [](QMessageBox* alert) { QTest::keyClick(alert->windowHandle(), Qt::Key_Escape); }, false},
        {"the Quit keys, then OK",
         [](QMessageBox* alert) {
             QTest::keyClick(alert->windowHandle(), Qt::Key_Q, Qt::ControlModifier);
             QTest::keyClick(alert->windowHandle(), Qt::Key_Return);
         },
         true},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ++round;
        PLAppController delegate(window.get(), openDatabase, makeApplicationServices(), Bundle::main());
        window->setAppController(&delegate);
        bool terminated = false;
        window->setTerminate([&terminated] { terminated = true; });
        QStringList cards;
        for (int i = 0; i < kCards; ++i)
            cards << scannerFile(QStringLiteral("card%1-%2.pdf").arg(round).arg(i));
        const QString refused = temp.filePath(QStringLiteral("scan%1.jpg").arg(round));
        QFile jpeg(refused);
        ASSERT_TRUE(jpeg.open(QIODevice::WriteOnly));
        jpeg.write("\xFF\xD8\xFF\xD9");
        jpeg.close();

        // The OCR program holds its answer to the second card until the file has been handed
        // over on the main thread, which waits for that answer meanwhile.
        auto script = std::make_shared<FakeOcrScript>();
        QByteArray result = emptyResult();
        setSlot(result, 23, kMail, 10, 20, 110, 40);
        script->answer = [result](const OcrMessage&) { return FakeRunReply{0, result, orientationBlock(0, 0)}; };
        std::atomic<int> requests{0};
        std::mutex mutex;
        std::condition_variable handedOver;
        bool done = false;
        bool duringRun = false;
        script->beforeRunReply = [&] {
            if (++requests != 2)
                return;
            QMetaObject::invokeMethod(
                qApp,
                [&] {
                    duringRun = window->isImageProcessing();
                    delegate.applicationOpenFiles({refused}, QStringLiteral("Brevix Manager"));
                    std::lock_guard lock(mutex);
                    done = true;
                    handedOver.notify_all();
                },
                Qt::QueuedConnection);
            // Only a guard against a main thread that never comes.
            std::unique_lock lock(mutex);
            handedOver.wait_for(lock, std::chrono::seconds(60), [&] { return done; });
        };
        setOcrConnector([script] { return std::make_unique<FakeOcrConnection>(script); });
        setOcrTimeouts(60000, 60000, 60000);

        const int before = storedCards().size();

        QString alertText;
        bool answered = false;
        ModalWatch<QMessageBox> watch([&](QMessageBox* alert) {
            alertText = alert->text() + QLatin1Char('|') + alert->informativeText();
            c.answer(alert);
            answered = !alert->isVisible();
            // An alert that does not take its answer would hold the run for good.
            if (!answered)
                alert->hide();
        });

        // The load that handing over the cards schedules.
        delegate.loadOpenFilesDataArray({cards, kInputTypeScanner});

        EXPECT_TRUE(duringRun);
        EXPECT_TRUE(watch.ran());
        EXPECT_TRUE(alertText.contains(QStringLiteral("E15"))) << alertText.toStdString();
        EXPECT_TRUE(answered) << "the alert took its answer";
        clock.advance(0);
        clock.advance(0);
        const ManagedObjectList stored = storedCards();
        EXPECT_EQ(stored.size(), before + kCards);
        for (const ManagedObjectPtr& card : stored)
            EXPECT_EQ(card->stringValue(QStringLiteral("e_Mail")), kMail) << card->stringValue(QStringLiteral("cardID")).toStdString();
        EXPECT_EQ(window->window()->isVisible(), !c.quit);
        EXPECT_EQ(terminated, c.quit);
        EXPECT_TRUE(QFile::exists(refused)) << "a refused file is left where it was";
        setOcrConnector(nullptr);
        window->setAppController(nullptr);
    }
}
