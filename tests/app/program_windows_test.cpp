/*
 * Exercises ProgramWindows. Its slots build windows in order, tear them down in reverse, and turn
 * handler exceptions into error boxes before carrying on. The standard set brings up the main and
 * ghost windows with their registry keys and saves the roster on teardown. The last test checks
 * that TForm::ShowModal blocks until its window closes.
 */
#include "app/program_windows.h"
#include "platform/app_error.h"
#include "platform/registry_keys.h"
#include "support/recorders.h"
#include "support/temp_hive.h"
#include "widgets/form.h"
#include "windows/ghost/fm_ghost.h"
#include "windows/main/fm_main.h"

#include <gtest/gtest.h>
#include <QTimer>

namespace {
// A window that logs its handlers and can be told to fail in one of them.
class LoggingForm : public TForm {
public:
    // failIn names the handler that throws, "create" or "destroy". The log entry is written before
    // the throw, so a failed handler still shows in the log.
    LoggingForm(QString name, QStringList& log, QString failIn) : name_(std::move(name)), log_(log), fail_(failIn) {}
    void FormCreate() override
    {
        log_ << QStringLiteral("create ") + name_;
        if (fail_ == QStringLiteral("create"))
            throw AppError(QStringLiteral("create failed in ") + name_);
        log_ << QStringLiteral("created ") + name_;
    }
    void FormDestroy() override
    {
        log_ << QStringLiteral("destroy ") + name_;
        if (fail_ == QStringLiteral("destroy"))
            throw AppError(QStringLiteral("destroy failed in ") + name_);
    }

private:
    QString name_;
    QStringList& log_;
    QString fail_;
};
}  // namespace

TEST(ProgramWindows, CreatesInOrderDestroysInReverseAndCarriesOnAfterErrors)
{
    ErrorBoxRecorder errors;
    QStringList log;
    std::vector<TForm*> globals(3, nullptr);
    std::vector<WindowSlot> windowSlots;
    const QStringList names = {QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")};
    // Window two throws while being created, and window three while being destroyed.
    const QStringList failures = {QString(), QStringLiteral("create"), QStringLiteral("destroy")};
    for (int i = 0; i < 3; ++i) {
        windowSlots.push_back({names[i],
                               [&, i] {
                                   // The global is still unset while the window is constructed.
                                   EXPECT_EQ(globals[size_t(i)], nullptr);
                                   return new LoggingForm(names[i], log, failures[i]);
                               },
                               [&, i](TForm* w) { globals[size_t(i)] = w; }});
    }
    {
        ProgramWindows windows(std::move(windowSlots));
        windows.CreateAll();
        // Window three still got its global, although window two failed before it.
        EXPECT_NE(globals[2], nullptr);
        windows.DestroyAll();
    }
    // "created two" is missing, yet window two is still destroyed, between three and one.
    EXPECT_EQ(log, (QStringList{"create one", "created one", "create two", "create three", "created three",
                                "destroy three", "destroy two", "destroy one"}));
    EXPECT_EQ(errors.messages, (QStringList{"create failed in two", "destroy failed in three"}));
    // Every global is null again after DestroyAll; the slot setters are the only path to this
    // vector.
    EXPECT_EQ(globals, (std::vector<TForm*>(3, nullptr)));
}

TEST(ProgramWindows, RealWindowsCreateTheirKeysAndWriteTheRosterAtTheEnd)
{
    TempHive hive;
    ErrorBoxRecorder errors;
    {
        ProgramWindows windows(ProgramWindows::Standard());
        windows.CreateAll();
        ASSERT_NE(fmMain, nullptr);
        ASSERT_NE(fmGhost, nullptr);
        Registry reg;
        EXPECT_TRUE(reg.KeyExists(ProgramKey));
        EXPECT_TRUE(reg.KeyExists(GhostsKey));
        EXPECT_EQ(fmGhost->Roster.Ghosts[2].Name, QStringLiteral("Ghost_2"));
        EXPECT_EQ(fmGhost->CurrentGhost, 0);
        EXPECT_FALSE(fmMain->AttractionRunning);
        ASSERT_NE(ButtonFace, nullptr);
        EXPECT_EQ(ButtonFace->size(), QSize(164, 50));
        EXPECT_EQ(fmMain->Panel_Ghost_3->geometry(), QRect(420, 152, 120, 120));
        EXPECT_FALSE(fmMain->Panel_Ghost_3->isVisibleTo(fmMain));
        // Only the teardown's writes are counted, so 88 is 8 ghosts × 11 fields each.
        hive.writes.clear();
        windows.DestroyAll();
    }
    EXPECT_EQ(fmMain, nullptr);
    EXPECT_EQ(ButtonFace, nullptr) << "the Start face goes with its window";
    EXPECT_TRUE(hive.writes.filter(QStringLiteral("Ghost_")).size() == 88);
    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join(QLatin1Char('\n')).toStdString();
}

TEST(ProgramWindows, MainWindowShowsAtTheTopCentreBorderless)
{
    TempHive hive;
    ProgramWindows windows(ProgramWindows::Standard());
    windows.CreateAll();
    fmMain->Show();
    EXPECT_TRUE(fmMain->isVisible());
    EXPECT_EQ(fmMain->size(), QSize(800, 600));
    EXPECT_TRUE(fmMain->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(fmMain->y(), 10);
    // CurrentGhost was 0 after CreateAll in the previous test; showing the main window moves it to
    // 1.
    EXPECT_EQ(fmGhost->CurrentGhost, 1);
    fmMain->hide();
    windows.DestroyAll();
}

TEST(ProgramWindows, ModalShowReturnsWhenTheWindowCloses)
{
    TForm window;
    bool timerFired = false;
    // The timer fires inside ShowModal's wait, checks that the window is modal, then closes it,
    // which must let ShowModal return.
    QTimer::singleShot(10, &window, [&] {
        timerFired = true;
        EXPECT_TRUE(window.IsModalShowing());
        window.close();
    });
    window.ShowModal();
    EXPECT_TRUE(timerFired);
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.IsModalShowing());
}
