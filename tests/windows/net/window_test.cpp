/*
 * Tests drive a TfmNet window through its handlers, mostly by calling them directly. Each test
 * gets a temporary registry hive, recorders for error boxes and shell beeps, and a window that has
 * already run FormCreate. Hover is simulated by overriding the cursor position and running one
 * tick of Timer_WorkTimer. Network tests start the window's server and connect LineClient sockets
 * from separate loopback addresses, waiting until the window's lists reflect their logins.
 * Settings are read by FormCreate and written by FormDestroy, so tests that check saved values
 * call FormDestroy themselves.
 */
#include "platform/cursor.h"
#include "platform/registry_keys.h"
#include "support/line_client.h"
#include "support/raw_http.h"
#include "support/recorders.h"
#include "support/temp_hive.h"
#include "widgets/image_control.h"
#include "widgets/shape.h"
#include "windows/net/fm_net.h"
#include "windows/net/net_artwork.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTcpServer>
#include <QTest>
#include <functional>

namespace {
class NetWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<TfmNet>();
        // After this call the hive already holds ServerSocket 25963, as the first test checks, so
        // every test starts from the stored defaults.
        window->FormCreate();
    }
    // Drops the cursor override so that later tests see the real cursor again.
    void TearDown() override { OverrideCursorPos(std::nullopt); }

    void ShowAndStartOn(int port)
    {
        window->Show();
        window->Edit_ServerPort->setText(QString::number(port));
        // The same handler toggles the server: it starts on the edit's port when stopped, and it
        // stops a running server (see the StartStop test).
        window->Sb_Socket_ConnectClick();
    }
    // Starts the server from the window on a free port; another test may take a probed
    // port first, so it tries a few.
    int StartOnFreePort()
    {
        window->Show();
        for (int attempt = 0; attempt < 10; ++attempt) {
            const int port = FreePort();
            window->Edit_ServerPort->setText(QString::number(port));
            // An indicator colour of 255 means the server is listening; 0xC08000 is the stopped
            // colour that a failed start leaves.
            window->Sb_Socket_ReConnectClick();
            if (window->Indicator_Net->BrushColor() == 255u)
                return port;
        }
        ADD_FAILURE() << "no free port";
        return 0;
    }
    // Moves the cursor over a control (or far away) and lets the hover timer run once.
    void HoverAt(QWidget* control)
    {
        // A point off every control, so one timer tick clears all hover looks.
        QPoint at(-100, -100);
        if (control) {
            // Adds each ancestor's offset up to the window, giving a screen point 2 px inside the
            // control's corner. For example, a control at (10,20) in a panel at (100,50), in a
            // window at (300,200), gives (412,272).
            at = window->pos() + QPoint(2, 2);
            for (QWidget* w = control; w != window.get(); w = w->parentWidget())
                at += w->pos();
        }
        OverrideCursorPos(at);
        window->Timer_WorkTimer();
    }

    // Declared before window, so these members are destroyed after it and still exist while the
    // window is being torn down.
    TempHive hive;
    ErrorBoxRecorder errors;
    ShellRecorder shell;
    std::unique_ptr<TfmNet> window;
};
}  // namespace

TEST_F(NetWindow, FirstStartAndSettingsWrittenFromThePortEdit)
{
    EXPECT_EQ(hive.Get(ServerKey, "ServerSocket")->number, 25963);
    window->Show();
    EXPECT_EQ(window->Edit_ServerPort->text(), QStringLiteral("25963"));
    // The edit's background colour follows the port text: 25963 and 999 get different colours.
    EXPECT_EQ(window->Edit_ServerPort->palette().color(QPalette::Base), ColorFromBgr(0x8000));
    EXPECT_EQ(window->Indicator_Net->BrushColor(), 0xC08000u);
    EXPECT_EQ(window->Lbl9->text(), QStringLiteral("Старт"));
    EXPECT_TRUE(window->Cb_AutoSocket->isChecked());
    EXPECT_TRUE(window->Cb_SocketJurnal->isChecked());
    EXPECT_FALSE(window->Cb_SocketError->isChecked());
    EXPECT_EQ(window->Lbl7->text(), QStringLiteral("Клиент: \"Client_1\""));

    window->Edit_ServerPort->setText(QStringLiteral("999"));
    EXPECT_EQ(window->Edit_ServerPort->palette().color(QPalette::Base), ColorFromBgr(0xFF));
    window->Edit_ServerPort->setText(QStringLiteral("4321"));
    window->Cb_SocketError->setChecked(true);
    // FormDestroy can run more than once; each run saves the edit's current text.
    window->FormDestroy();
    EXPECT_EQ(hive.Get(ServerKey, "ServerSocket")->number, 4321);  // the edit's text, not the listener's port
    EXPECT_EQ(hive.Get(ServerKey, "SocketError")->number, 1);
    window->Edit_ServerPort->setText(QStringLiteral("letters"));
    window->FormDestroy();
    // Text that is not a number is saved as the default port 25963.
    EXPECT_EQ(hive.Get(ServerKey, "ServerSocket")->number, 25963);
}

TEST_F(NetWindow, APortTheUserNeverSetIsSavedAsLoaded)
{
    // The string under SocketJurnal makes the read stop before ServerSocket (see the next test),
    // so this window never loads the stored port.
    const auto stopsBeforeThePort = [this] {
        hive.PutString(ServerKey, "SocketJurnal", "yes");
        hive.PutInteger(ServerKey, "ServerSocket", 49050);
    };
    struct Case {
        const char* what;
        std::function<void()> store;
        bool shown;
    } cases[] = {
        {"a stored port", [this] { hive.PutInteger(ServerKey, "ServerSocket", 49050); }, false},
        {"a read stopped before the port", stopsBeforeThePort, false},
        {"a read stopped before the port, window shown, edit untouched", stopsBeforeThePort, true},
    };
    // Each case builds a second window on the same hive and ignores a read error. Whether the port
    // was read or not, and whether or not the window was shown, FormDestroy must leave 49050 in
    // the hive.
    for (const Case& c : cases) {
        c.store();
        TfmNet other;
        try {
            other.FormCreate();
        } catch (const ERegistryException&) {
        }
        if (c.shown) {
            other.Show();
            other.close();
        }
        other.FormDestroy();
        EXPECT_EQ(hive.Get(ServerKey, "ServerSocket")->number, 49050) << c.what;
        // Puts an integer back, so that one case's string does not stop the next case's read.
        hive.PutInteger(ServerKey, "SocketJurnal", 1);
    }
}

TEST_F(NetWindow, AWrongTypedSettingStopsReadingTheRest)
{
    hive.PutInteger(ServerKey, "AutoSocket", 0);
    hive.PutString(ServerKey, "SocketJurnal", "yes");
    hive.PutInteger(ServerKey, "ServerSocket", 1234);
    TfmNet other;
    try {
        other.FormCreate();
        ADD_FAILURE() << "no error";
    } catch (const ERegistryException& e) {
        // Settings are read in order: AutoSocket has already been read as 0, while SocketJurnal
        // and everything after it keep the unread values below.
        EXPECT_EQ(e.Message(), QStringLiteral("Invalid data type for 'SocketJurnal'"));
    }
    EXPECT_FALSE(other.Cb_AutoSocket->isChecked());
    EXPECT_FALSE(other.Cb_SocketJurnal->isChecked());
    // ServerSocket comes after the failing key, so the server's port stays 0.
    EXPECT_EQ(other.NetServer.Port(), 0);
}

TEST_F(NetWindow, StartStopAndAPortInUse)
{
    QTcpServer squatter;
    ASSERT_TRUE(squatter.listen(QHostAddress::Any, 0));
    // The squatter holds the port, so the start fails without an error box: the indicator and
    // caption stay in the stopped state.
    ShowAndStartOn(squatter.serverPort());
    EXPECT_EQ(window->Indicator_Net->BrushColor(), 0xC08000u);
    EXPECT_EQ(window->Lbl9->text(), QStringLiteral("Старт"));
    // The caption moves from x 228 to 222 when it changes to the stop text.
    EXPECT_EQ(window->Lbl9->x(), 228);
    EXPECT_TRUE(errors.messages.isEmpty());

    const int port = StartOnFreePort();
    ASSERT_EQ(window->Indicator_Net->BrushColor(), 255u);
    EXPECT_EQ(window->Lbl9->text(), QStringLiteral("Стоп"));
    EXPECT_EQ(window->Lbl9->x(), 222);

    // Each client uses its own loopback address, so the server sees three distinct peers.
    LineClient a(QStringLiteral("127.0.0.2")), b(QStringLiteral("127.0.0.3")), idle(QStringLiteral("127.0.0.4"));
    for (LineClient* c : {&a, &b, &idle})
        ASSERT_TRUE(c->Connect(quint16(port)));
    a.Send("login|Client_1|Zt_1");
    b.Send("login|Client_2|Zt_2");
    // Only the two clients that sent login appear in the list; idle never logs in.
    ASSERT_TRUE(WaitUntil([&] { return window->UsersCheckListBox->count() == 2; }));
    a.Send("ClientAction|1|2|3|x|y|z");
    ASSERT_TRUE(WaitUntil([&] { return !window->ClientActionMemo->toPlainText().isEmpty(); }));
    EXPECT_EQ(window->ClientActionMemo->toPlainText(),
              QStringLiteral("Client_1:От Client_1 получено: 1,2,3,\"x\",\"y\",\"z\"."));

    // Close all spares the client that has not logged in; a stop drops everybody, silently.
    window->Sb_CloseAllClick();
    EXPECT_TRUE(a.WaitClosed());
    EXPECT_TRUE(b.WaitClosed());
    // Two beeps, one for each logged-in client that was closed.
    EXPECT_EQ(shell.beeps, 2);
    EXPECT_EQ(window->UsersCheckListBox->count(), 0);
    idle.Send("x");
    // The client that never logged in is still served: its line "x" gets the reply <UV>.
    EXPECT_EQ(idle.Receive(1).last(), QStringLiteral("<UV>"));
    // A second Connect click stops the server and drops idle too, with no extra beep.
    window->Sb_Socket_ConnectClick();
    EXPECT_TRUE(idle.WaitClosed());
    EXPECT_EQ(shell.beeps, 2);
    EXPECT_EQ(window->Indicator_Net->BrushColor(), 0xC08000u);

    // A start with letters in the port edit: the conversion error.
    window->Edit_ServerPort->setText(QStringLiteral("abc"));
    // The button is clicked through Qt rather than called, and the conversion error arrives as a
    // recorded error box.
    QTest::mouseClick(window->Sb_Socket_Connect, Qt::LeftButton);
    EXPECT_EQ(errors.messages, QStringList{QStringLiteral("'abc' is not a valid integer value")});
    EXPECT_EQ(window->Indicator_Net->BrushColor(), 0xC08000u);
}

TEST_F(NetWindow, CloseCheckedClosesTheTickedNamesInAnyCase)
{
    window->Users.AddUser("client_x");
    // Gives record 3, the added client_x, the password "p" so that client b's login matches it.
    window->Users.ApplyProps(3, "p", {});
    const int port = StartOnFreePort();
    LineClient a(QStringLiteral("127.0.0.2")), b(QStringLiteral("127.0.0.3"));
    ASSERT_TRUE(a.Connect(quint16(port)));
    ASSERT_TRUE(b.Connect(quint16(port)));
    a.Send("login|Client_1|Zt_1");
    b.Send("login|client_x|p");
    ASSERT_TRUE(WaitUntil([&] { return window->UsersCheckListBox->count() == 2; }));
    // Ticks row 1, which holds client_x; CloseSelect closes only ticked clients and removes them
    // from the list.
    window->UsersCheckListBox->item(1)->setCheckState(Qt::Checked);
    window->Sb_CloseSelectClick();
    EXPECT_TRUE(b.WaitClosed());
    ASSERT_EQ(window->UsersCheckListBox->count(), 1);
    EXPECT_EQ(window->UsersCheckListBox->item(0)->text(), QStringLiteral("Client_1"));
}

TEST_F(NetWindow, PageArrowsWithTwelveClients)
{
    // Adds clients 4 to 12 to make twelve. FormDestroy saves them, and the fresh window below
    // loads them.
    for (int i = 4; i <= 12; ++i)
        window->Users.AddUser("Client_" + QByteArray::number(i));
    window->FormDestroy();
    TfmNet fresh;
    fresh.FormCreate();
    fresh.Show();
    // Sets the last client's password and its command flags 1 and 4.
    fresh.Users.ApplyProps(11, "last", {true, false, false, true});
    fresh.Timer_WorkTimer();
    EXPECT_EQ(fresh.SbScroll_2_Down->ImageIndex(), NetImage::Down);
    EXPECT_EQ(fresh.SbScroll_1_Down->ImageIndex(), NetImage::DownIdle);  // the empty active list

    // Each Down press moves the selection: from row 0 to 5, then to 11, then it stays at 11 on the
    // last page.
    const int expected[] = {5, 11, 11};
    for (int selected : expected) {
        fresh.SbScroll_2_DownClick();
        EXPECT_EQ(fresh.UsersListBox->currentRow(), selected);
    }
    EXPECT_EQ(fresh.UsersListPage, 2);
    EXPECT_EQ(fresh.UserPasswLabeledEdit->text(), QStringLiteral("last"));
    EXPECT_TRUE(fresh.Command4CheckBox->isChecked());
    fresh.SbScroll_2_UpClick();
    EXPECT_EQ(fresh.UsersListBox->currentRow(), 5);
    // After Up, row 5 is selected, which is the sixth client, Client_6.
    EXPECT_EQ(fresh.Lbl7->text(), QStringLiteral("Клиент: \"Client_6\""));
    // Showing again selects the first client; the page counter stays.
    fresh.close();
    fresh.Show();
    EXPECT_EQ(fresh.UsersListBox->currentRow(), 0);
    EXPECT_EQ(fresh.UsersListPage, 1);
}

TEST_F(NetWindow, EditorAddsDeletesAndAppliesOnLeavingThePanel)
{
    window->Show();
    // The plus button swaps the user list for the Panel7 editor.
    window->Sb_UserPlusClick();
    EXPECT_TRUE(window->Panel7->isVisible());
    EXPECT_FALSE(window->UsersListBox->isVisible());
    window->Edit_New->setText(QStringLiteral("Гость"));
    window->Sb_OkClick();
    EXPECT_FALSE(window->Panel7->isVisible());
    ASSERT_EQ(window->UsersListBox->count(), 4);
    EXPECT_EQ(window->UsersListBox->item(3)->text(), QStringLiteral("Гость"));
    // The name is stored as one byte per letter in the code page, not as UTF-8.
    EXPECT_EQ(window->Users.Text(3), QByteArray("\xc3\xee\xf1\xf2\xfc"));
    EXPECT_EQ(window->UsersListBox->currentRow(), 0);

    // A character the code page lacks is refused, not mangled.
    window->Sb_UserPlusClick();
    window->Edit_New->setText(QStringLiteral("Ghost ☃"));
    // The refused name throws AppError, adds nothing, and still closes the editor.
    EXPECT_THROW(window->Sb_OkClick(), AppError);
    EXPECT_EQ(window->Users.Count(), 4);
    EXPECT_FALSE(window->Panel7->isVisible());

    // Edit client 2's properties, then leave the panel: applied and saved at once.
    window->UsersListBox->setCurrentRow(1);
    // Hovering the properties panel sets PropsPanelEntered; moving away from it applies the edits.
    HoverAt(window->Panel4);
    EXPECT_TRUE(window->PropsPanelEntered);
    window->UserPasswLabeledEdit->setText(QStringLiteral("ab"));
    window->Command2CheckBox->setChecked(true);
    // Clears the write log, so only the writes caused by leaving the panel are counted.
    hive.writes.clear();
    HoverAt(nullptr);
    EXPECT_FALSE(window->PropsPanelEntered);
    EXPECT_EQ(window->Users.Record(1)->Password(), QByteArray("ab"));
    EXPECT_TRUE(window->Users.Record(1)->Command(2));
    EXPECT_EQ(hive.writes.size(), 1);  // the one client's record: nothing else changed
    // PropsPanelEntered is already false, so a second move away writes nothing.
    HoverAt(nullptr);                  // once only
    EXPECT_EQ(hive.writes.size(), 1);

    window->UsersListBox->setCurrentRow(3);
    window->DelUserActionExecute();
    EXPECT_EQ(window->Users.Count(), 3);
    // After a delete, the selection returns to row 0.
    EXPECT_EQ(window->UsersListBox->currentRow(), 0);
}

TEST_F(NetWindow, HoverLooksFollowTheCursor)
{
    window->Show();
    HoverAt(window->Sb_UserPlus);
    EXPECT_EQ(window->Sb_UserPlus->ImageIndex(), NetImage::UserPlusOver);
    EXPECT_EQ(window->Sb_UserMinus->ImageIndex(), NetImage::UserMinus);
    HoverAt(window->Sb_Socket_Connect);
    EXPECT_EQ(window->Sb_Socket_Connect->ImageIndex(), NetImage::ConnectOver);
    // While the button is hovered, ConnectPressed switches it to the pressed face on the next
    // tick.
    window->ConnectPressed = true;
    window->Timer_WorkTimer();
    EXPECT_EQ(window->Sb_Socket_Connect->ImageIndex(), NetImage::ConnectPressed);
    HoverAt(window->Sb_Close);
    EXPECT_EQ(window->Sb_Close->ImageIndex(), NetImage::CloseOver);
    EXPECT_EQ(window->Sb_Socket_Connect->ImageIndex(), NetImage::Connect);
    window->hide();
    // A tick on a hidden window resets every hover face.
    window->Timer_WorkTimer();
    EXPECT_EQ(window->Sb_Close->ImageIndex(), NetImage::Close);
    EXPECT_EQ(NetButtonPictures().Count(), 139);

    window->Show();
    // Saves a screenshot of the shown window to the build directory.
    window->grab().save(QStringLiteral(TARQUELL_BUILD_DIR "/net_window.png"));
}
