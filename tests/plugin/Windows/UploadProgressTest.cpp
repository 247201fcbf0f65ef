// The progress window of a batch upload: its bar tells how far the service has answered, not how
// long the upload was guessed to take, so it never runs ahead of a service that holds a call.
#include "tests/plugin/Windows/UploadWindowsFixture.h"

#include <QProgressBar>

namespace {

TEST_F(UploadWindows, TheProgressBarMovesOnlyWithTheCallsTheServiceAnswered)
{
    const struct {
        bool lead;
        int heldCall;
        int thirds;   // of the bar while that call is held: each card takes three calls
    } cases[] = {
        {false, 1, 0},
        {false, 2, 1},
        {true, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.lead ? "lead" : "account") << ", held call " << c.heldCall);
        FakeCrmService service;
        useLoginServer(service);

        WindowDriver driver;
        startHeldUpload(driver, service, c.lead, true, c.heldCall);
        int value = -1;
        int maximum = -1;
        driver.then(
            "_progressView",
            [&](QWidget* window) {
                const auto* bar = WindowDriver::child<QProgressBar>(window, "_progressIndicator");
                value = bar->value();
                maximum = bar->maximum();
                service.releaseHeldAnswer();
            },
            [&](QWidget*) { return service.heldRequestArrived(); });
        QStringList rows;
        readResults(driver, rows);

        module.upload(cardFile(threeCards), true);
        EXPECT_TRUE(driver.finished()) << driver.handled().join(',').toStdString();
        ASSERT_GT(maximum, 0);
        EXPECT_EQ(value * 3, maximum * c.thirds) << value << " of " << maximum;
        EXPECT_EQ(rows.filter("|Uploaded|").size(), 2) << rows.join('\n').toStdString();
    }
}

}
