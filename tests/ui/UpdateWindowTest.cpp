// The update check as the window runs it, against a server on 127.0.0.1.

#include "GuiSupport.h"
#include "TestHttpServer.h"
#include "TestSupport.h"
#include "platform/LocalTime.h"
#include "request/ConversionRequest.h"
#include "ui/MainWindow.h"

#include <QUrl>
#include <gtest/gtest.h>

using namespace tarvix;
using namespace tarvix::test;

namespace {

// The same recorded-opener setup as the other window tests, plus a short update timeout so checks
// against a server that never answers end quickly.
class UpdateWindowTest : public ::testing::Test {
protected:
    Settings settings;
    RunState state;
    std::unique_ptr<MainWindow> window;
    QList<QUrl> opened;

    void SetUp() override {
        ResetSettings(settings, false);
        ResetRunState(state);
        window = std::make_unique<MainWindow>(settings, state);
        window->FinishSetup();
        window->openUrl = [this](const QUrl& url) {
            opened << url;
            return true;
        };
        // 1.5 seconds bounds each failed check; one test lowers it further.
        window->updateTimeoutMs = 1500;
    }
    void TearDown() override {
        window.reset();
        qunsetenv("TARVIX_WEB_SITE");
    }
    // The update check takes its site from this variable, so each test aims it at its own local
    // server.
    void PointAt(const QString& site) { qputenv("TARVIX_WEB_SITE", site.toUtf8()); }
    // Runs one Updates command, answering every message box with answer, and returns what the
    // boxes showed.
    SeenMessage Check(QMessageBox::StandardButton answer = QMessageBox::Ok) {
        MessageBoxCloser closer(answer);
        window->Dispatch(kCommandUpdates);
        return closer.seen;
    }
};

// A bare HTTP/1.0 response with no headers, whose body is the whole answer.
QByteArray Answer(const QByteArray& body) {
    return "HTTP/1.0 200 OK\r\n\r\n" + body;
}

} // namespace

TEST_F(UpdateWindowTest, TheThreeAnswers) {
    {
        // 271 is reported as a new version; 270 below is not.
        TestHttpServer server(Answer("271"));
        PointAt(server.Url());
        SeenMessage seen = Check(QMessageBox::No);
        EXPECT_EQ(seen.caption, "New Update");
        EXPECT_EQ(seen.text, "A new version of Orvella DDS to JPG is available! Are you ready to "
                             "download it right now?");
        EXPECT_EQ(seen.icon, QMessageBox::Question);
        // Answering No opens nothing; a second check answered Yes opens the site's download page.
        EXPECT_TRUE(opened.isEmpty());
        seen = Check(QMessageBox::Yes);
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(opened[0], QUrl(server.Url("/tarvix/")));
        // The fetch uses HTTP/1.0 and names the program and its version as user agent.
        EXPECT_TRUE(server.Request().startsWith("GET /files/tarvix.dat HTTP/1.0\r\n"));
        EXPECT_TRUE(server.Request().contains("User-Agent: Orvella DDS to JPG 2.7\r\n"));
    }
    {
        TestHttpServer server(Answer("270"));
        PointAt(server.Url());
        const SeenMessage seen = Check();
        EXPECT_EQ(seen.caption, "No Update");
        EXPECT_EQ(seen.text, "There is no update of Orvella DDS to JPG yet. You're using the most "
                             "recent version.");
        EXPECT_EQ(seen.icon, QMessageBox::Information);
    }
    // Nothing listens on this port, so the connection is refused and the error message shows.
    PointAt(QStringLiteral("http://127.0.0.1:%1").arg(RefusingPort()));
    SeenMessage seen = Check();
    EXPECT_EQ(seen.caption, "Error");
    EXPECT_EQ(seen.text, "Internet connection problems!");
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    // An address that is no URL at all opens nothing and says the same.
    PointAt("::: not a site :::");
    seen = Check();
    EXPECT_EQ(seen.text, "Internet connection problems!");
    // Still only the one URL from the Yes answer above: neither failure added any.
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(UpdateWindowTest, TheWindowWaitsWithoutFreezingAndChecksOnlyOnce) {
    // The silent server accepts the connection but never answers, so only the timeout ends the
    // check.
    TestHttpServer silent({}, TestHttpServer::Mode::Silent);
    PointAt(silent.Url());
    window->updateTimeoutMs = 600;
    bool disabledMeanwhile = false, painted = false;
    QTimer probe;
    probe.setInterval(50);
    // While the check waits, the window is disabled; the timer firing at all shows events still
    // run, and a second CheckForUpdates call made then must not start another fetch.
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (!window->isEnabled()) {
            disabledMeanwhile = true;
            painted = true;            // the event loop runs while the fetch waits
            window->CheckForUpdates(); // a second check does not start
        }
    });
    probe.start();
    const SeenMessage seen = Check();
    probe.stop();
    EXPECT_TRUE(disabledMeanwhile);
    EXPECT_TRUE(painted);
    EXPECT_TRUE(window->isEnabled());
    // One connection and one message prove the nested call neither fetched nor reported.
    EXPECT_EQ(silent.Connections(), 1);
    EXPECT_EQ(seen.count, 1);
    EXPECT_EQ(seen.text, "Internet connection problems!");
}

TEST_F(UpdateWindowTest, TheStartUpCheckFollowsTheSchedule) {
    TestHttpServer server(Answer("269"));
    PointAt(server.Url());
    // updateDate is in whole seconds, and 86400 seconds is one day.
    const int64_t now = LocalNowSeconds();
    // With range 1, a last check six days ago is not yet due and its date stays; eight days ago is
    // due.
    settings.updateRange = 1;
    settings.updateDate = int32_t(now - 6 * 86400);
    {
        MessageBoxCloser closer(QMessageBox::Yes);
        window->ScheduledUpdateCheck();
        EXPECT_EQ(closer.seen.count, 0);
    }
    EXPECT_EQ(settings.updateDate, int32_t(now - 6 * 86400));

    settings.updateDate = int32_t(now - 8 * 86400);
    {
        MessageBoxCloser closer(QMessageBox::No);
        window->ScheduledUpdateCheck();
        EXPECT_EQ(closer.seen.count, 1);
        EXPECT_EQ(closer.seen.caption, "Check for Updates");
        EXPECT_EQ(closer.seen.text, "Do you want to check for updates?");
    }
    EXPECT_EQ(server.Connections(), 0);
    // Declining the question still records the check as done, with no request made.
    EXPECT_GE(settings.updateDate, int32_t(now)); // moved to now, though declined

    settings.updateDate = int32_t(now - 8 * 86400);
    {
        MessageBoxCloser closer(QMessageBox::Yes);
        window->ScheduledUpdateCheck();
        EXPECT_EQ(closer.seen.count, 2); // the question, then the answer
        EXPECT_EQ(closer.seen.caption, "No Update");
    }
    // The reply 269 is not newer, so the answer is No Update after exactly one request.
    EXPECT_EQ(server.Connections(), 1);

    // With range 5, not even a date of 0 leads to a question.
    settings.updateRange = 5;
    settings.updateDate = 0;
    MessageBoxCloser closer;
    window->ScheduledUpdateCheck();
    EXPECT_EQ(closer.seen.count, 0);
}
