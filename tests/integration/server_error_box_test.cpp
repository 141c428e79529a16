// The error box a client's line raises is a real message box with its own event loop:
// the client may leave before, while or after it is up, and its next line must not wait
// for the operator.
#include "netserver/server_fixture.h"
#include "support/box_operator.h"
#include "support/named_rows.h"

#include <QMessageBox>

namespace {
const QString UV = QStringLiteral("<UV>");
const QString kNotAnInteger = QStringLiteral("'abc' is not a valid integer value");

enum class Leaves { BeforeTheBox, WhileItIsUp, AfterIt };
struct LeaveCase {
    const char* name;
    Leaves leaves;
};

void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

class ErrorBoxTest : public ServerFixture {
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        SetErrorBoxSink({});  // the program's own box, not the recorder
    }
};

class ClientLeavesAroundTheBox : public ErrorBoxTest, public ::testing::WithParamInterface<LeaveCase> {};
}  // namespace

TEST_P(ClientLeavesAroundTheBox, ServerGoesOnAfterTheBox)
{
    const Leaves leaves = GetParam().leaves;
    LineClient& a = LogIn(QStringLiteral("127.0.0.2"), 1);
    LineClient& b = Connect(QStringLiteral("127.0.0.3"));
    BoxOperator op([&](QMessageBox* box) {
        if (leaves == Leaves::WhileItIsUp && a.Socket().state() == QAbstractSocket::ConnectedState) {
            a.Abort();
            return false;
        }
        // The disconnect is handled while the box is up, not after it.
        if (leaves == Leaves::WhileItIsUp && Connected() != 1)
            return false;
        BoxOperator::PressOk(box);
        return true;
    });
    a.Send("ExecCommand|abc");
    if (leaves == Leaves::BeforeTheBox)
        a.Socket().disconnectFromHost();  // after its line has gone out
    ASSERT_TRUE(WaitUntil([&] { return op.ended == 1; }));
    if (leaves == Leaves::AfterIt)
        a.Abort();
    ASSERT_TRUE(WaitUntil([&] { return Connected() == 1; }));
    EXPECT_EQ(op.texts, QStringList{kNotAnInteger});
    // The connection thread sees the close first; its disconnect reaches the program later.
    EXPECT_TRUE(WaitUntil([&] { return shell.beeps == 1; }));

    // The server goes on: the other connection is served, and the address may log in again.
    b.Send("");
    EXPECT_EQ(b.Receive(1), QStringList{UV});
    LineClient& again = LogIn(QStringLiteral("127.0.0.2"), 1);
    again.Send("ExecCommand|1");
    EXPECT_EQ(again.Receive(1), QStringList{UV});
    EXPECT_TRUE(WaitUntil([&] { return server.NetServer.ActiveConnections() == 2; }));
}

INSTANTIATE_TEST_SUITE_P(Table, ClientLeavesAroundTheBox,
                         ::testing::Values(LeaveCase{"BeforeTheBox", Leaves::BeforeTheBox},
                                           LeaveCase{"WhileItIsUp", Leaves::WhileItIsUp},
                                           LeaveCase{"AfterIt", Leaves::AfterIt}),
                         RowName());

TEST_F(ErrorBoxTest, TheNextLineIsAnsweredWhileTheBoxIsUp)
{
    LineClient& a = LogIn(QStringLiteral("127.0.0.2"), 1);
    QStringList whileUp;
    BoxOperator op([&](QMessageBox* box) {
        if (whileUp.isEmpty()) {
            a.Send("ExecCommand|1");
            whileUp << QStringLiteral("sent");
            return false;
        }
        // Waits a generous while for the answer, then lets the operator go on anyway.
        const QStringList got = a.Receive(1, 3000);
        whileUp += got;
        BoxOperator::PressOk(box);
        return true;
    });
    a.Send("ExecCommand|abc");
    ASSERT_TRUE(WaitUntil([&] { return op.ended == 1; }, 10000));
    EXPECT_EQ(whileUp, (QStringList{QStringLiteral("sent"), UV}));
    // And after the box the connection is as before.
    a.Send("login|Client_1|Zt_1");
    EXPECT_EQ(a.Receive(2), (QStringList{QStringLiteral("AlreadyConnected"), UV}));
}
