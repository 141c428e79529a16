// The program's own windows and message loop, with the client server started from its
// window: a client's line raises the error box, the client leaves before, while or after
// it is up, and the program then ends by OK and its close button, by SIGTERM while the
// box is up, or by the box's own close button and then the program's. Every way ends
// with exit code 0 and the settings written.
#include "app/program.h"
#include "platform/deferred_modal.h"
#include "platform/registry_keys.h"
#include "support/box_operator.h"
#include "support/line_client.h"
#include "support/named_rows.h"
#include "support/raw_http.h"
#include "support/recorders.h"
#include "support/temp_hive.h"
#include "widgets/click_label.h"
#include "widgets/image_control.h"
#include "widgets/shape.h"
#include "windows/main/fm_main.h"
#include "windows/net/fm_net.h"
#include "windows/splash/fm_logo.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>
#include <QWindow>
#include <csignal>

namespace {
enum class Leaves { BeforeTheBox, WhileItIsUp, AfterIt };
enum class Ends { OkThenCloseButton, Sigterm, BoxCloseButtonThenCloseButton };
struct EndCase {
    const char* name;
    Leaves leaves;
    Ends ends;
};
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

void Click(QWidget* control) { QTest::mouseClick(control, Qt::LeftButton); }

// A click that opens a modal window runs that window's loop inside it: the script must
// not wait for it in line.
void ClickLater(QWidget* control)
{
    QTimer::singleShot(0, control, [control] { Click(control); });
}

int ConnectedClients()
{
    int count = 0;
    for (int i = 0; i < fmNet->NetServer.ActiveConnections(); ++i)
        count += fmNet->NetServer.Connections(i)->Connected() ? 1 : 0;
    return count;
}

class ProgramWithClientBox : public ::testing::TestWithParam<EndCase> {
protected:
    TempHive hive;
    ShellRecorder shell;  // no beeps on the desktop
};
}  // namespace

TEST_P(ProgramWithClientBox, EndsWithExitCodeZeroAndSettingsWritten)
{
    const EndCase c = GetParam();
    hive.PutInteger(ProgramKey, QStringLiteral("Premier"), 0);  // no first-start presentation
    int port = 0;
    std::unique_ptr<LineClient> client;
    QStringList steps;  // what the script got done, for the failure message

    BoxOperator op([&](QMessageBox* box) {
        if (c.leaves == Leaves::WhileItIsUp && client->Socket().state() == QAbstractSocket::ConnectedState) {
            client->Abort();
            return false;
        }
        if (c.leaves == Leaves::WhileItIsUp && ConnectedClients() != 0)
            return false;
        switch (c.ends) {
        case Ends::OkThenCloseButton:
            BoxOperator::PressOk(box);
            break;
        case Ends::BoxCloseButtonThenCloseButton:
            BoxOperator::CloseBox(box);
            break;
        case Ends::Sigterm:
            ::kill(::getpid(), SIGTERM);
            break;
        }
        return true;
    });

    // The operator's and the client's side, a step per tick of the loop that runs.
    int stage = 0;
    QTimer script;
    script.setInterval(20);
    QObject::connect(&script, &QTimer::timeout, [&] {
        switch (stage) {
        case 0:  // the splash is over: open the client server window
            if (!fmMain->isVisible() || fmLogo->isVisible())
                return;
            ClickLater(fmMain->Lbl_Net);
            break;
        case 1:  // start the server on a free port
            if (!fmNet->isVisible())
                return;
            port = FreePort();
            fmNet->Edit_ServerPort->setText(QString::number(port));
            Click(fmNet->Sb_Socket_ReConnect);
            if (fmNet->Indicator_Net->BrushColor() != 255u)
                return;  // the port was taken meanwhile: another one
            break;
        case 2:  // a client logs in and sends a number that is none
            client = std::make_unique<LineClient>();
            if (!client->Connect(quint16(port)))
                return;
            if (!client->LogIn(1))
                return;
            client->Send("ExecCommand|abc");
            if (c.leaves == Leaves::BeforeTheBox)
                client->Socket().disconnectFromHost();
            break;
        case 3:  // the box is over
            if (op.ended == 0)
                return;
            if (c.leaves == Leaves::AfterIt)
                client->Abort();
            if (c.ends == Ends::Sigterm)
                return;  // the program ends by itself
            Click(fmNet->Sb_Close);
            break;
        case 4:  // back in the main window: its close button
            if (fmNet->isVisible())
                return;
            Click(fmMain->Sb_Close);
            break;
        default:
            return;
        }
        steps << QString::number(stage++);
    });
    script.start();
    bool hung = false;
    QTimer::singleShot(60000, [&] {
        hung = true;
        QCoreApplication::exit(99);
    });

    EXPECT_EQ(RunProgramWindows(), 0) << steps.join(',').toStdString();
    EXPECT_FALSE(hung);
    EXPECT_EQ(op.texts, QStringList{QStringLiteral("'abc' is not a valid integer value")});

    // Written at the end: the port of this run and the ghost roster of the first start.
    const auto saved = hive.Get(ServerKey, QStringLiteral("ServerSocket"));
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->number, port);
    Registry reg;
    ASSERT_TRUE(reg.OpenKey(GhostsKey, false));
    EXPECT_EQ(reg.ReadString(QStringLiteral("Ghost_8_Name")), QStringLiteral("Ghost_8"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProgramWithClientBox,
    ::testing::Values(EndCase{"LeavesBeforeThenOk", Leaves::BeforeTheBox, Ends::OkThenCloseButton},
                      EndCase{"LeavesBeforeThenSigterm", Leaves::BeforeTheBox, Ends::Sigterm},
                      EndCase{"LeavesBeforeThenBoxClosed", Leaves::BeforeTheBox, Ends::BoxCloseButtonThenCloseButton},
                      EndCase{"LeavesWhileUpThenOk", Leaves::WhileItIsUp, Ends::OkThenCloseButton},
                      EndCase{"LeavesWhileUpThenSigterm", Leaves::WhileItIsUp, Ends::Sigterm},
                      EndCase{"LeavesWhileUpThenBoxClosed", Leaves::WhileItIsUp, Ends::BoxCloseButtonThenCloseButton},
                      EndCase{"LeavesAfterOk", Leaves::AfterIt, Ends::OkThenCloseButton},
                      EndCase{"LeavesAfterBoxClosed", Leaves::AfterIt, Ends::BoxCloseButtonThenCloseButton}),
    RowName());

namespace {
// Every way the operator can close the box; the next client error still shows its own.
struct CloseCase {
    const char* name;
    std::function<void(QMessageBox*)> close;
};
void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class EachWayOfClosing : public ::testing::TestWithParam<CloseCase> {
protected:
    TempHive hive;
    ShellRecorder shell;
};
}  // namespace

TEST_P(EachWayOfClosing, TheQueuedAndTheNextClientErrorShowTheirBoxes)
{
    hive.PutInteger(ProgramKey, QStringLiteral("Premier"), 0);  // no first-start presentation
    int port = 0;
    std::unique_ptr<LineClient> client;
    QStringList steps;

    // The first box waits until the second error is queued behind it; each box is closed
    // the row's way.
    BoxOperator op([&](QMessageBox* box) {
        if (op.texts.size() == 1 && op.ended == 0) {
            if (WaitingModals() == 0) {
                if (client->Socket().bytesToWrite() == 0 && !client->Socket().property("sent").toBool()) {
                    client->Send("ExecCommand|def");
                    client->Socket().setProperty("sent", true);
                }
                return false;
            }
        }
        GetParam().close(box);
        return true;
    });

    int stage = 0;
    QTimer script;
    script.setInterval(20);
    QObject::connect(&script, &QTimer::timeout, [&] {
        switch (stage) {
        case 0:
            if (!fmMain->isVisible() || fmLogo->isVisible())
                return;
            ClickLater(fmMain->Lbl_Net);
            break;
        case 1:
            if (!fmNet->isVisible())
                return;
            port = FreePort();
            fmNet->Edit_ServerPort->setText(QString::number(port));
            Click(fmNet->Sb_Socket_ReConnect);
            if (fmNet->Indicator_Net->BrushColor() != 255u)
                return;
            break;
        case 2:
            client = std::make_unique<LineClient>();
            if (!client->Connect(quint16(port)))
                return;
            if (!client->LogIn(1))
                return;
            client->Send("ExecCommand|abc");
            break;
        case 3:  // both boxes are over: one more error, later
            if (op.ended < 2 || qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                return;
            client->Send("ExecCommand|ghi");
            break;
        case 4:
            if (op.ended < 3 || qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                return;
            Click(fmNet->Sb_Close);
            break;
        case 5:
            if (fmNet->isVisible())
                return;
            Click(fmMain->Sb_Close);
            break;
        default:
            return;
        }
        steps << QString::number(stage++);
    });
    script.start();
    bool hung = false;
    QTimer::singleShot(30000, [&] {
        hung = true;
        QCoreApplication::exit(99);
    });

    EXPECT_EQ(RunProgramWindows(), 0) << steps.join(',').toStdString();
    EXPECT_FALSE(hung) << steps.join(',').toStdString();
    EXPECT_EQ(op.texts, (QStringList{QStringLiteral("'abc' is not a valid integer value"),
                                     QStringLiteral("'def' is not a valid integer value"),
                                     QStringLiteral("'ghi' is not a valid integer value")}));
}

INSTANTIATE_TEST_SUITE_P(
    Table, EachWayOfClosing,
    ::testing::Values(
        CloseCase{"OkButton", [](QMessageBox* box) { BoxOperator::PressOk(box); }},
        CloseCase{"ClickOnOk",
                  [](QMessageBox* box) { QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton); }},
        // Keys go to the box's window, as the window system's would.
        CloseCase{"Return", [](QMessageBox* box) { QTest::keyClick(box->windowHandle(), Qt::Key_Return); }},
        CloseCase{"Escape", [](QMessageBox* box) { QTest::keyClick(box->windowHandle(), Qt::Key_Escape); }},
        CloseCase{"CloseButton", [](QMessageBox* box) { BoxOperator::CloseBox(box); }},
        CloseCase{"WindowManager", [](QMessageBox* box) { box->windowHandle()->close(); }}),
    RowName());
