// The web access window among the program's windows, with its listener on real TCP.
#include "app/program_windows.h"
#include "platform/cursor.h"
#include "platform/host_addresses.h"
#include "platform/http_listener.h"
#include "platform/registry_keys.h"
#include "platform/warning_box.h"
#include "support/raw_http.h"
#include "support/temp_hive.h"
#include "widgets/image_control.h"
#include "widgets/shape.h"
#include "windows/help/fm_help.h"
#include "windows/main/fm_main.h"
#include "windows/web/fm_web_server.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

namespace {

// One call to the warning box sink, kept whole so tests can check both title and text.
struct Warning {
    QString title, text;
};

// Every test begins with the standard windows created over a TempHive, two fixed host addresses
// and warnings captured into `warnings`. Tests reach the windows through fmWebServer and fmMain.
class WebWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Fixed addresses make the URLs predictable; the window first shows the last one,
        // 10.0.0.2.
        OverrideHostIPv4Addresses(QStringList{"10.0.0.1", "10.0.0.2"});
        // The sink in place before the test is kept so TearDown can put it back.
        previousSink_ = SetWarningBoxSink([this](const QString& title, const QString& text) {
            warnings.push_back({title, text});
        });
        Start();
    }

    void TearDown() override
    {
        // The windows are destroyed first, while the test's sink and address override still hold
        // for anything they do on the way out.
        windows_.reset();
        SetWarningBoxSink(std::move(previousSink_));
        OverrideHostIPv4Addresses(std::nullopt);
        // Tests that pin the cursor leave no override for the next test.
        OverrideCursorPos(std::nullopt);
    }

    // A program start: the windows are created and the texts of a few states filled.
    void Start()
    {
        windows_ = std::make_unique<ProgramWindows>(ProgramWindows::Standard());
        windows_->CreateAll();
        // Help text ids the looks read: 196/197 the main indicator's tooltip, 201/202 the connect
        // label, 266/267 the connect button's tooltip. ExpectStoppedLook and ExpectRunningLook
        // compare against these words.
        const std::pair<int, const char*> texts[] = {{196, "stopped"}, {197, "running"}, {201, "Start"},
                                                     {202, "Stop"},    {266, "Run it"},  {267, "Stop it"}};
        for (const auto& [id, text] : texts)
            fmHelp->Texts[id] = QString::fromLatin1(text);
    }
    // A program end: the windows are destroyed and write their settings.
    void End() { windows_.reset(); }

    // Joins login and password with a colon and encodes them in Base64, as Basic authorization
    // needs, into a raw request for /manage.
    static std::string Get(const char* loginAndPassword)
    {
        const std::string auth = QByteArray(loginAndPassword).toBase64().toStdString();
        return "GET /manage HTTP/1.1\r\nAuthorization: Basic " + auth + "\r\n\r\n";
    }

    // Starts the listener with a click on a port nothing listens on; the port.
    int StartOnAFreePort()
    {
        // Up to five tries, because a port found free can be taken before the click; the loop ends
        // as soon as WebRunning turns true.
        int port = 0;
        for (int attempt = 0; attempt < 5 && !fmWebServer->WebRunning;
             ++attempt) {  // a parallel test may take it first
            port = FreePort();
            fmWebServer->Edit_Port->setText(QString::number(port));
            QTest::mouseClick(fmWebServer->Sb_Web_Connect, Qt::LeftButton);
        }
        // If all five tries fail the test fails here, and the last port tried is still returned.
        EXPECT_TRUE(fmWebServer->WebRunning);
        return port;
    }

    // Stopped means the 0xC08000 indicator, the start texts, all six fields editable and both
    // address arrows shown.
    void ExpectStoppedLook()
    {
        EXPECT_FALSE(fmWebServer->WebRunning);
        EXPECT_EQ(fmMain->Indicator_Web->BrushColor(), 0xC08000u);
        EXPECT_EQ(fmMain->Indicator_Web->toolTip(), "stopped");
        EXPECT_EQ(fmWebServer->Sb_Web_Connect->toolTip(), "Run it");
        EXPECT_EQ(fmWebServer->Lbl_Web_Connect->text(), "Start");
        for (QLineEdit* edit :
             {fmWebServer->Edit_Port, fmWebServer->Edit_Page, fmWebServer->Edit_User_Login, fmWebServer->Edit_User_Pass,
              fmWebServer->Edit_Admin_Login, fmWebServer->Edit_Admin_Pass})
            EXPECT_TRUE(edit->isEnabled()) << edit->objectName().toStdString();
        EXPECT_FALSE(fmWebServer->Sb_IP_Up->isHidden());
        EXPECT_FALSE(fmWebServer->Sb_IP_Down->isHidden());
    }

    // Running is the opposite: a blue 0x0000FF indicator, the stop texts, the six fields disabled
    // and the address arrows hidden.
    void ExpectRunningLook()
    {
        EXPECT_TRUE(fmWebServer->WebRunning);
        EXPECT_EQ(fmMain->Indicator_Web->BrushColor(), 0x0000FFu);
        EXPECT_EQ(fmMain->Indicator_Web->toolTip(), "running");
        EXPECT_EQ(fmWebServer->Sb_Web_Connect->toolTip(), "Stop it");
        EXPECT_EQ(fmWebServer->Lbl_Web_Connect->text(), "Stop");
        for (QLineEdit* edit :
             {fmWebServer->Edit_Port, fmWebServer->Edit_Page, fmWebServer->Edit_User_Login, fmWebServer->Edit_User_Pass,
              fmWebServer->Edit_Admin_Login, fmWebServer->Edit_Admin_Pass})
            EXPECT_FALSE(edit->isEnabled()) << edit->objectName().toStdString();
        EXPECT_TRUE(fmWebServer->Sb_IP_Up->isHidden());
        EXPECT_TRUE(fmWebServer->Sb_IP_Down->isHidden());
    }

    // Settings storage the windows read and write; tests read it after End to see what was saved.
    TempHive hive;
    std::vector<Warning> warnings;

private:
    // Owns the windows; resetting it is how End and TearDown destroy them.
    std::unique_ptr<ProgramWindows> windows_;
    WarningBoxSink previousSink_;
};

}  // namespace

TEST_F(WebWindowTest, FirstStartShowsTheDefaultsAndTheLastAddress)
{
    TfmWebServer& w = *fmWebServer;
    // Defaults on an empty hive: port 8012, page manage, and the logins user:1 and admin:2 inside
    // the URLs.
    EXPECT_EQ(w.Edit_Port->text(), "8012");
    EXPECT_EQ(w.Edit_Page->text(), "manage");
    EXPECT_EQ(w.ListBox_IP->count(), 2);
    EXPECT_EQ(w.Edit_IP->text(), "10.0.0.2");
    EXPECT_EQ(w.Edit_User_URL->text(), "http://user:1@10.0.0.2:8012/manage");
    EXPECT_EQ(w.Edit_Admin_URL->text(), "http://admin:2@10.0.0.2:8012/manage");
    EXPECT_FALSE(w.Cb_Web_Autoconnect->isChecked());
    // All nine permission boxes of both roles start ticked.
    for (size_t p = 0; p < 9; ++p)
        EXPECT_TRUE(w.Cb_Web_User[p]->isChecked() && w.Cb_Web_Admin[p]->isChecked()) << p;

    w.Show();
    EXPECT_TRUE(fmMain->SubFormOpen);
    // Opening places the window at offset (6, 55) from the main window and marks a sub-form open;
    // closing clears the mark.
    EXPECT_EQ(w.pos(), fmMain->pos() + QPoint(6, 55));
    EXPECT_EQ(w.size(), QSize(790, 520));
    // Image 57 is the unticked user switch, so the user URL and the admin password start hidden.
    EXPECT_EQ(w.Cb_User->ImageIndex(), 57);
    EXPECT_TRUE(w.Edit_User_URL->isHidden());
    EXPECT_TRUE(w.Edit_Admin_Pass->isHidden());
    // The address list can be seen and double-clicked.
    EXPECT_TRUE(w.ListBox_IP->isVisible());
    EXPECT_LE(w.ListBox_IP->geometry().bottom(), 520);
    EXPECT_LE(w.Lbl_12->geometry().bottom(), 520);

    w.close();
    EXPECT_FALSE(fmMain->SubFormOpen);
    EXPECT_FALSE(w.WebRunning);
    EXPECT_EQ(fmMain->Indicator_Web->BrushColor(), 0xC08000u);
}

// A five-digit port shows whole: with the cursor after the last digit (the field scrolls
// to keep it in sight), the first digit still begins inside the field.
TEST_F(WebWindowTest, PortFieldShowsFiveDigitsWhole)
{
    TfmWebServer& w = *fmWebServer;
    w.Show();
    QLineEdit* port = w.Edit_Port;
    port->setText(QStringLiteral("65535"));
    // The selection gives two input-method rectangles: the anchor before the first digit and the
    // cursor after the last.
    port->setSelection(0, 5);  // anchored before the first digit, the cursor after the last
    const auto x = [port](Qt::InputMethodQuery query) { return port->inputMethodQuery(query).toRect().center().x(); };
    const int first = x(Qt::ImAnchorRectangle);
    const int last = x(Qt::ImCursorRectangle);
    // Their distance equals the text's full advance, so no digit is cut, and both ends inside
    // 0..width put the whole number in view.
    EXPECT_EQ(last - first, port->fontMetrics().horizontalAdvance(port->text()));
    EXPECT_GE(first, 0);
    EXPECT_LT(last, port->width());
    // It still ends before the page field begins.
    EXPECT_LT(port->geometry().right(), w.Edit_Page->geometry().left());
    w.close();
}

TEST_F(WebWindowTest, ArrowsEditsAndDoubleClicksKeepTheUrlsCurrent)
{
    TfmWebServer& w = *fmWebServer;
    w.Show();
    // Up moves to the earlier address in the list, down back to the later one.
    QTest::mouseClick(w.Sb_IP_Up, Qt::LeftButton);
    EXPECT_EQ(w.Edit_IP->text(), "10.0.0.1");
    QTest::mouseClick(w.Sb_IP_Down, Qt::LeftButton);
    EXPECT_EQ(w.Edit_IP->text(), "10.0.0.2");

    w.Edit_Port->setText("81");
    // The password goes into the user URL as typed, colon included; the admin URL takes only the
    // new port.
    w.Edit_User_Pass->setText("s:cret");
    EXPECT_EQ(w.Edit_User_URL->text(), "http://user:s:cret@10.0.0.2:81/manage");
    EXPECT_EQ(w.Edit_Admin_URL->text(), "http://admin:2@10.0.0.2:81/manage");

    // Double-clicking a row copies its address into Edit_IP and rebuilds the URLs with the current
    // port.
    w.ListBox_IP->setCurrentRow(0);
    const QRect row = w.ListBox_IP->visualItemRect(w.ListBox_IP->item(0));
    QTest::mouseDClick(w.ListBox_IP->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ(w.Edit_IP->text(), "10.0.0.1");
    EXPECT_EQ(w.Edit_Admin_URL->text(), "http://admin:2@10.0.0.1:81/manage");
}

TEST_F(WebWindowTest, StartsStopsAndStartsAgainOnAnotherPort)
{
    TfmWebServer& w = *fmWebServer;
    const int first = StartOnAFreePort();
    ExpectRunningLook();
    // Both default logins get 200; a known login with the other role's password gets 401.
    EXPECT_EQ(StatusOf(RawExchange(first, Get("user:1"))), 200);
    EXPECT_EQ(StatusOf(RawExchange(first, Get("admin:2"))), 200);
    EXPECT_EQ(StatusOf(RawExchange(first, Get("user:2"))), 401);

    QTest::mouseClick(w.Sb_Web_Connect, Qt::LeftButton);
    ExpectStoppedLook();
    // An empty exchange means nothing answers on the old port once stopped.
    EXPECT_EQ(RawExchange(first, Get("user:1")), "");

    // Logins changed while stopped count from the next start on.
    w.Edit_User_Pass->setText("new");
    const int second = StartOnAFreePort();
    ExpectRunningLook();
    // The listener took the typed port and the password set while stopped: the new one gets 200,
    // the old one 401, and the first port stays closed.
    ASSERT_EQ(w.ListenerPort(), second);
    ASSERT_NE(second, first);
    EXPECT_EQ(StatusOf(RawExchange(second, Get("user:new"))), 200);
    EXPECT_EQ(StatusOf(RawExchange(second, Get("user:1"))), 401);
    EXPECT_EQ(RawExchange(first, Get("user:new")), "");
}

TEST_F(WebWindowTest, AFailedStartWarnsAndStaysStopped)
{
    // A listener started on port 0 holds a port the system picks, giving a port already in use.
    HttpListener other;
    ASSERT_TRUE(other.Start(0, [](const HttpRequest&) { return HttpReply{}; }));
    // Four ports that can't be listened on: not a number, busy, above 65535, and zero.
    for (const QString& port :
         {QStringLiteral("80a"), QString::number(other.Port()), QStringLiteral("70000"), QStringLiteral("0")}) {
        warnings.clear();
        fmWebServer->Edit_Port->setText(port);
        // The click handler is called directly, so each port is tried once without
        // StartOnAFreePort's retries.
        fmWebServer->Sb_Web_ConnectClick();
        // Each failed start raises exactly one warning and leaves every part of the stopped look.
        ASSERT_EQ(warnings.size(), 1u) << port.toStdString();
        EXPECT_EQ(warnings[0].title, "Внимание");
        EXPECT_EQ(warnings[0].text, "Ошибка при попытке запустить сервер.");
        ExpectStoppedLook();
    }
}

TEST_F(WebWindowTest, ClosingTheWindowLeavesTheListenerRunning)
{
    TfmWebServer& w = *fmWebServer;
    w.Show();
    StartOnAFreePort();
    // The close button only hides the window: the indicator stays blue and the listener still
    // answers.
    QTest::mouseClick(w.Sb_Close, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(fmMain->Indicator_Web->BrushColor(), 0x0000FFu);
    EXPECT_EQ(StatusOf(RawExchange(w.ListenerPort(), Get("user:1"))), 200);

    w.Show();
    // Reopening shows the running look again.
    ExpectRunningLook();
}

TEST_F(WebWindowTest, RoleSwitchesAndPermissionsSurviveARestart)
{
    TfmWebServer& w = *fmWebServer;
    w.Show();
    // Clicking the user label flips the user switch to image 58 and shows its URL; two clicks on
    // the admin switch bring it back off.
    QTest::mouseClick(w.Lbl_User, Qt::LeftButton);
    EXPECT_TRUE(w.UserOK);
    EXPECT_EQ(w.Cb_User->ImageIndex(), 58);
    EXPECT_TRUE(w.Edit_User_URL->isVisible());
    QTest::mouseClick(w.Cb_Admin, Qt::LeftButton);
    QTest::mouseClick(w.Cb_Admin, Qt::LeftButton);
    EXPECT_FALSE(w.AdminOK);
    EXPECT_TRUE(w.Edit_Admin_URL->isHidden());
    w.Cb_Web_User[8]->setChecked(false);
    w.Cb_Web_Autoconnect->setChecked(true);
    w.Edit_Page->setText("x");

    // Destroying the windows writes their settings: user on as 1, admin off as 0, and the ninth
    // user permission, stored as Web_User_50, as 0.
    End();
    EXPECT_EQ(hive.Get(WebKey, "User_OK")->number, 1);
    EXPECT_EQ(hive.Get(WebKey, "Admin_OK")->number, 0);
    EXPECT_EQ(hive.Get(WebKey, "Web_User_50")->number, 0);

    // A new start reads the same hive back: the switch, autoconnect, the unticked permission
    // beside a ticked one, and page "x" in the URL.
    Start();
    EXPECT_TRUE(fmWebServer->UserOK);
    EXPECT_FALSE(fmWebServer->Cb_Web_User[8]->isChecked());
    EXPECT_TRUE(fmWebServer->Cb_Web_User[7]->isChecked());
    EXPECT_TRUE(fmWebServer->Cb_Web_Autoconnect->isChecked());
    EXPECT_EQ(fmWebServer->Edit_User_URL->text(), "http://user:1@10.0.0.2:8012/x");
}

TEST_F(WebWindowTest, TheHoverTickFindsTheButtonsWhereTheyAre)
{
    TfmWebServer& w = *fmWebServer;
    w.Show();
    // The button sits in GB_1, so its screen point adds the window's top-left, the group's
    // position and the button centre; the up arrow adds Panel_IP's position as well.
    const QPoint connect = w.geometry().topLeft() + w.GB_1->pos() + w.Sb_Web_Connect->geometry().center();
    // Pins the cursor position the tick reads and runs one tick by hand.
    OverrideCursorPos(connect);
    w.Timer_WorkTimer();
    EXPECT_TRUE(w.ConnectHover);
    // 21 is the hovered start image, as in WebHoverTick's table.
    EXPECT_EQ(w.Sb_Web_Connect->ImageIndex(), 21);

    const QPoint up = w.geometry().topLeft() + w.GB_1->pos() + w.Panel_IP->pos() + w.Sb_IP_Up->geometry().center();
    OverrideCursorPos(up);
    w.Timer_WorkTimer();
    EXPECT_TRUE(w.IpUpHover);
    EXPECT_FALSE(w.ConnectHover);
    EXPECT_EQ(w.Sb_IP_Up->ImageIndex(), 13);
    // Leaving the connect button returns it to 22 and clears ConnectHover, while the up arrow
    // takes its hovered image 13.
    EXPECT_EQ(w.Sb_Web_Connect->ImageIndex(), 22);
}
