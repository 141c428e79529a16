// A client's error box on a real X server, closed by Escape: a key press, and a key left
// held down, as xdotool key --window leaves it when it presses through XTEST and sends
// the release (XSendEvent) to the box the press has closed. Either way only the box
// closes, and the next client error shows its own box.
#include "platform/deferred_modal.h"
#include "platform/error_box.h"
#include "support/child_windows.h"
#include "support/event_wait.h"
#include "support/line_client.h"
#include "support/named_rows.h"
#include "support/raw_http.h"
#include "widgets/image_control.h"
#include "windows/net/fm_net.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {
void Xdotool(const QStringList& arguments)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), arguments);
    xdotool.waitForFinished(10000);
}

// The ways Escape comes to the box.
enum class Way {
    KeyPress,  // pressed and released on the keyboard, which the server hands to the box
    LeftHeld,  // pressed and never released: the server repeats it (xdotool key --window
               // does this when its release goes to the box the press has closed)
};

struct EscapeCase {
    const char* name;
    Way way;
};

class ClientBoxEscape : public ::testing::TestWithParam<EscapeCase> {};

QMessageBox* ShownBox()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    return box && box->isVisible() ? box : nullptr;
}

// Counts the repeats of a held Escape that reach the program.
class EscapeRepeats : public QObject {
public:
    EscapeRepeats() { qApp->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Escape && key->isAutoRepeat())
                ++count;
        }
        return false;
    }
};
}  // namespace

TEST_P(ClientBoxEscape, ClosesOnlyTheBoxAndTheNextErrorShowsItsOwn)
{
    const Way way = GetParam().way;
    ChildWindows program;
    const ErrorBoxSink recorder = SetErrorBoxSink({});  // the real boxes
    EscapeRepeats repeats;
    // Whatever happens, the key is not left down for the next test on this server.
    const auto release = qScopeGuard([] { Xdotool({QStringLiteral("keyup"), QStringLiteral("Escape")}); });
    // A held key has repeated a few times: long enough for what it would close.
    int repeatsBefore = 0;
    const auto repeated = [&] { return way != Way::LeftHeld || repeats.count >= repeatsBefore + 3; };
    std::unique_ptr<LineClient> client;
    QStringList steps;  // what the script got done, for the failure message
    QStringList texts;
    bool netShownAfterFirstBox = false;
    bool secondBoxStayed = false;
    QPointer<QMessageBox> first;

    int stage = 0;
    QTimer script;
    script.setInterval(20);
    QObject::connect(&script, &QTimer::timeout, [&] {
        switch (stage) {
        case 0: {  // the client server runs and a client sends a number that is none
            if (!fmNet->isVisible())
                return;
            const int port = FreePort();
            fmNet->Edit_ServerPort->setText(QString::number(port));
            QTest::mouseClick(fmNet->Sb_Socket_ReConnect, Qt::LeftButton);
            client = std::make_unique<LineClient>();
            if (!client->Connect(quint16(port)))
                return;
            if (!client->LogIn(1))
                return;
            client->Send("ExecCommand|abc");
            break;
        }
        case 1:  // its box is up and has the keyboard: Escape
            if (!ShownBox() || !ShownBox()->isActiveWindow())
                return;
            first = ShownBox();
            texts << first->text();
            if (way == Way::KeyPress)
                Xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
            else
                Xdotool({QStringLiteral("keydown"), QStringLiteral("Escape")});
            break;
        case 2:  // the box is gone, and a held key has gone on repeating: the client errs again
            if (first && first->isVisible())
                return;
            if (!repeated())
                return;
            netShownAfterFirstBox = fmNet->isVisible();
            client->Send("ExecCommand|def");
            break;
        case 3:  // its box shows
            if (!ShownBox() || ShownBox() == first)
                return;
            texts << ShownBox()->text();
            repeatsBefore = repeats.count;
            break;
        case 4:  // and stays while a held key repeats; then OK
            if (ShownBox() && !repeated())
                return;
            secondBoxStayed = ShownBox() != nullptr;
            Xdotool({QStringLiteral("keyup"), QStringLiteral("Escape")});
            if (ShownBox())
                ShownBox()->button(QMessageBox::Ok)->click();
            break;
        case 5:  // the client server window is closed with its own button
            if (ShownBox())
                return;
            if (fmNet->isVisible())
                QTest::mouseClick(fmNet->Sb_Close, Qt::LeftButton);
            break;
        default:
            return;
        }
        steps << QString::number(stage++);
    });
    script.start();
    QTimer::singleShot(0, fmMain, [] {
        fmMain->LogoShown = true;
        fmMain->Show();
        fmMain->Lbl_NetClick();
    });
    // A script that stalls ends the windows' loops, so the test reports instead of hanging.
    QTimer stall;
    stall.setSingleShot(true);
    QObject::connect(&stall, &QTimer::timeout, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            w->hide();
    });
    stall.start(30000);
    WaitUntil([&] { return stage == 6 && !fmNet->IsModalShowing(); }, 40000);
    script.stop();
    SetErrorBoxSink(recorder);

    EXPECT_EQ(stage, 6) << "steps done: " << steps.join(',').toStdString();
    EXPECT_TRUE(netShownAfterFirstBox) << "the client server window closed with the box";
    EXPECT_TRUE(secondBoxStayed) << "the next client error's box closed by itself";
    EXPECT_EQ(texts, (QStringList{QStringLiteral("'abc' is not a valid integer value"),
                                  QStringLiteral("'def' is not a valid integer value")}));
    if (way == Way::LeftHeld) {
        EXPECT_GE(repeats.count, 6) << "the held key did not repeat: nothing was tried";
    }
    EXPECT_EQ(WaitingModals(), 0);
    fmMain->hide();
}

INSTANTIATE_TEST_SUITE_P(Ways, ClientBoxEscape,
                         ::testing::Values(EscapeCase{"KeyPress", Way::KeyPress},
                                           EscapeCase{"LeftHeld", Way::LeftHeld}),
                         RowName());
