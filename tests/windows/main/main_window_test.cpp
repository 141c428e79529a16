// The main window as the user drives it: the show sequence, Start/Stop, the child-window
// openers, the tray, the links, the menus, the test sounds and the drag.
#include "platform/cursor.h"
#include "platform/tray.h"
#include "support/main_window_fixture.h"
#include "support/program_folder_override.h"
#include "widgets/click_label.h"
#include "widgets/image_control.h"
#include "widgets/shape.h"
#include "widgets/skinned_menu.h"
#include "widgets/window_placement.h"
#include "windows/ghost/fm_ghost.h"
#include "windows/help/fm_help.h"
#include "windows/main/fm_main.h"
#include "windows/main/main_links.h"
#include "windows/net/fm_net.h"
#include "windows/settings/fm_nastr.h"
#include "windows/sound/fm_sound.h"
#include "windows/splash/fm_logo.h"
#include "windows/web/fm_web_server.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTimer>

namespace {
// Opens the child windows through TfmMain's own handlers; CloseWhenShown closes each one from a
// timer so that a modal opener returns.
class MainWindowTest : public MainWindowFixture {
protected:
    // Closes `window` as soon as it shows up modally; records whether it did.
    void CloseWhenShown(TForm* window)
    {
        // Tied to `window` as its context, the shot fires 20 ms later, inside the modal loop that
        // opened the window. It records whether the window is showing modally, then closes it so
        // the opener returns.
        QTimer::singleShot(20, window, [this, window] {
            shownModally_ = window->IsModalShowing();
            window->close();
        });
    }

    // Reset to false before each opener is called, so a true value can only come from that call.
    bool shownModally_ = false;
};

QString U(const char* text) { return QString::fromUtf8(text); }
}  // namespace

TEST_F(MainWindowTest, ShowSequenceResetsTheWindowAndItsNeighbours)
{
    // Each field set here is one the show must reset, so each expectation after the show checks
    // one reset.
    fmMain->LogoShown = false;
    fmLogo->Premier = true;
    fmGhost->CurrentGhost = 5;
    fmMain->SubFormOpen = true;
    fmMain->Panel_Setting->show();
    fmMain->Lbl1->show();
    fmNet->show();
    fmGhost->show();

    fmMain->Show();  // shows the splash modally first: about 3 s
    EXPECT_TRUE(fmMain->LogoShown);
    // The splash ran to tick 31 before the main window appeared.
    EXPECT_EQ(fmLogo->SplashTick, 31);
    EXPECT_TRUE(fmMain->isVisible());
    EXPECT_FALSE(fmMain->SubFormOpen);
    EXPECT_FALSE(fmNet->isVisible());
    EXPECT_FALSE(fmGhost->isVisible());
    EXPECT_EQ(fmGhost->CurrentGhost, 1);
    EXPECT_EQ(fmMain->geometry(), QRect(CentredLeft(800), 10, 800, 600));
    EXPECT_FALSE(fmMain->Panel_Setting->isVisibleTo(fmMain));
    EXPECT_TRUE(fmMain->Lbl_Lang->isVisibleTo(fmMain->Panel_Setting));
    EXPECT_FALSE(fmMain->Lbl1->isVisibleTo(fmMain));
    EXPECT_EQ(fmMain->Lbl_Lang->text(), U("English"));
    EXPECT_EQ(fmMain->Sb_Attraction_Show->toolTip(), U("Run a Attraction"));
    EXPECT_FALSE(fmLogo->Premier);
    // Each show adds one "load" to the sounds log; the second show makes the count 2.
    EXPECT_EQ(sounds_.log, QStringList{QStringLiteral("load")});

    // A second show (after the tray) goes without the splash.
    fmMain->hide();
    fmMain->Show();
    // SplashTick stays at 31, so the splash did not run again on the second show.
    EXPECT_EQ(fmLogo->SplashTick, 31);
    EXPECT_EQ(sounds_.log.size(), 2);
    EXPECT_TRUE(errors_.messages.isEmpty()) << errors_.messages.join(QLatin1Char('\n')).toStdString();
}

// The left edge is the window centred on the desktop, (1400 - 800) / 2 = 300. For 640 and 799 the
// window is wider than the desktop, and the left edge stays at 0.
TEST_F(MainWindowTest, PlacedAtTheTopCentreOfTheVirtualDesktop)
{
    // A desktop narrower than the window would put it left of the screen: it moves in.
    for (auto [desktop, left] : {std::pair{1400, 300}, {640, 0}, {799, 0}}) {
        OverrideVirtualDesktopWidth(desktop);
        fmMain->Show();
        EXPECT_EQ(fmMain->pos(), QPoint(left, 10)) << desktop;
        // A dragged window goes back there when a child window opens.
        fmMain->move(123, 321);
        // Opening the settings window through its label puts a dragged main window back at the top
        // centre with its 800x600 size.
        CloseWhenShown(fmNastr);
        fmMain->Lbl_NastrClick();
        EXPECT_EQ(fmMain->pos(), QPoint(left, 10)) << desktop;
        EXPECT_EQ(fmMain->size(), QSize(800, 600));
        fmMain->hide();
    }
}

TEST_F(MainWindowTest, StartAndStopInBothLanguages)
{
    struct Case {
        qint32 languare;
        const char* running[2];  // light hint, Start hint
        const char* stopped[2];
    };
    const Case cases[] = {
        {0, {"Attraction is running", "Stop the Attraction"}, {"Attraction is stopped", "Run a Attraction"}},
        {1, {"Аттракцион запущен", "Остановить Аттракцион"}, {"Аттракцион остановлен", "Запустить Аттракцион"}},
    };
    for (const Case& c : cases) {
        fmLogo->Languare = c.languare;
        fmMain->Show();
        // A non-zero GhostTick shows that neither Start nor Stop resets it.
        fmMain->GhostTick = 17;
        // The Start control's own picture is read first, to check that the clicks leave it
        // unchanged.
        const int face = fmMain->Sb_Attraction_Show->ImageIndex();

        fmMain->Sb_Attraction_ShowClick();
        EXPECT_TRUE(fmMain->AttractionRunning);
        EXPECT_TRUE(fmMain->Timer_Ghost->isActive());
        // The indicator is yellow 0xFFFF00 while running and 0xC08000 once stopped, with hints in
        // the current language.
        EXPECT_EQ(fmMain->Indicator_Attraction_Show->BrushColor(), 0xFFFF00u);
        EXPECT_EQ(fmMain->Indicator_Attraction_Show->toolTip(), U(c.running[0]));
        EXPECT_EQ(fmMain->Sb_Attraction_Show->toolTip(), U(c.running[1]));

        fmMain->Sb_Attraction_ShowClick();
        EXPECT_FALSE(fmMain->AttractionRunning);
        EXPECT_FALSE(fmMain->Timer_Ghost->isActive());
        EXPECT_EQ(fmMain->Indicator_Attraction_Show->BrushColor(), 0xC08000u);
        EXPECT_EQ(fmMain->Indicator_Attraction_Show->toolTip(), U(c.stopped[0]));
        EXPECT_EQ(fmMain->Sb_Attraction_Show->toolTip(), U(c.stopped[1]));
        EXPECT_EQ(fmMain->GhostTick, 17);  // the scheduler's count goes on
        EXPECT_EQ(fmMain->Sb_Attraction_Show->ImageIndex(), face);
        fmMain->hide();
    }
}

TEST_F(MainWindowTest, StartPressedFollowsTheLeftButtonOnly)
{
    // Only the left button sets or clears StartPressed; right-button presses and releases leave it
    // as it was.
    fmMain->Sb_Attraction_ShowMouseDown(Qt::RightButton);
    EXPECT_FALSE(fmMain->StartPressed);
    fmMain->Sb_Attraction_ShowMouseDown(Qt::LeftButton);
    EXPECT_TRUE(fmMain->StartPressed);
    fmMain->Sb_Attraction_ShowMouseUp(Qt::RightButton);
    EXPECT_TRUE(fmMain->StartPressed);
    fmMain->Sb_Attraction_ShowMouseUp(Qt::LeftButton);
    EXPECT_FALSE(fmMain->StartPressed);
}

// Each opener is tried twice. While the attraction runs, its window must not appear and the main
// window must keep its place; when stopped, the window must open modally.
TEST_F(MainWindowTest, OpenersShowTheirWindowModallyOnlyWhileStopped)
{
    struct Opener {
        void (TfmMain::*open)();
        TForm* window;
    };
    const Opener openers[] = {{&TfmMain::Lbl_GhostClick, fmGhost},        {&TfmMain::Lbl_WebServerClick, fmWebServer},
                              {&TfmMain::Lbl_NastrClick, fmNastr},        {&TfmMain::Lbl_NetClick, fmNet},
                              {&TfmMain::Lbl_SoundClick, fmSound},        {&TfmMain::MenuItem_GhostClick, fmGhost},
                              {&TfmMain::MenuItem_WebClick, fmWebServer}, {&TfmMain::MenuItem_NastrClick, fmNastr}};
    fmMain->Show();
    for (const Opener& o : openers) {
        fmMain->AttractionRunning = true;
        fmMain->move(5, 50);
        bool shown = false;
        // The 20 ms shot records whether the window became visible. processEvents and the 40 ms
        // local event loop give it time to fire before the expectation reads `shown`.
        QTimer::singleShot(20, o.window, [&] {
            shown = o.window->isVisible();
            o.window->close();
        });
        (fmMain->*o.open)();
        QCoreApplication::processEvents();
        QTimer probe;
        probe.start(40);
        QEventLoop wait;
        QObject::connect(&probe, &QTimer::timeout, &wait, &QEventLoop::quit);
        wait.exec();
        EXPECT_FALSE(shown) << o.window->objectName().toStdString();
        // The main window keeps the (5, 50) it was moved to, so no re-centring happened while
        // running.
        EXPECT_EQ(fmMain->pos(), QPoint(5, 50));

        fmMain->AttractionRunning = false;
        CloseWhenShown(o.window);
        shownModally_ = false;
        (fmMain->*o.open)();
        // The close shot runs inside the modal loop, so shownModally_ is already set when the
        // opener returns, and the window is closed again.
        EXPECT_TRUE(shownModally_) << o.window->objectName().toStdString();
        EXPECT_FALSE(o.window->isVisible());
    }
}

TEST_F(MainWindowTest, TrayRoundTripKeepsTheAttractionRunning)
{
    OverrideSystemTrayAvailable(true);
    fmMain->Show();
    fmMain->Sb_Attraction_ShowClick();
    fmGhost->CurrentGhost = 4;
    fmMain->Panel_Setting->show();

    // With a notification area, minimising hides the window and shows the tray icon, while the
    // ghost timer keeps running.
    fmMain->Sb_MinClick();
    EXPECT_FALSE(fmMain->isVisible());
    EXPECT_TRUE(fmMain->TrayIcon->isVisible());
    EXPECT_EQ(fmMain->TrayIcon->toolTip(), U("Tarquell"));
    EXPECT_TRUE(fmMain->Timer_Ghost->isActive());

    // A double click brings the window back through the show sequence: CurrentGhost returns to 1,
    // the setting panel hides, and a second load is logged.
    fmMain->TrayIconDblClick();
    EXPECT_TRUE(fmMain->isVisible());
    EXPECT_FALSE(fmMain->TrayIcon->isVisible());
    EXPECT_TRUE(fmMain->AttractionRunning);
    EXPECT_EQ(fmMain->Indicator_Attraction_Show->BrushColor(), 0xFFFF00u);
    EXPECT_EQ(fmGhost->CurrentGhost, 1);
    EXPECT_FALSE(fmMain->Panel_Setting->isVisibleTo(fmMain));
    EXPECT_EQ(sounds_.log, (QStringList{QStringLiteral("load"), QStringLiteral("load")}));
}

TEST_F(MainWindowTest, WithoutANotificationAreaTheWindowIsMinimised)
{
    // Without a notification area, minimising falls back to an ordinary minimised window and the
    // tray icon stays hidden.
    OverrideSystemTrayAvailable(false);
    fmMain->Show();
    fmMain->Sb_MinClick();
    EXPECT_TRUE(fmMain->isMinimized());
    EXPECT_FALSE(fmMain->TrayIcon->isVisible());
}

// Each link picks its target by Languare: 0 opens the English target, 1 the Russian one, and any
// other value opens nothing.
TEST_F(MainWindowTest, LinksOpenTheirTargetByLanguage)
{
    const QString site = QLatin1String(MakerSiteAddress);
    const QString pageEnglish = site + QStringLiteral("/engl/tarquell/tarquell.html");
    const QString pageRussian = site + QStringLiteral("/russ/tarquell/tarquell.html");
    struct Case {
        const char* name;
        void (TfmMain::*click)();
        qint32 languare;
        QString target;  // empty: nothing opens
    };
    const Case cases[] = {
        {"tray site, English", &TfmMain::TrayMenu_1Click, 0, site + QStringLiteral("/index_e.html")},
        {"tray site, Russian", &TfmMain::TrayMenu_1Click, 1, site + QStringLiteral("/index.html")},
        {"tray product page, English", &TfmMain::TrayMenu_2Click, 0, pageEnglish},
        {"tray product page, Russian", &TfmMain::TrayMenu_2Click, 1, pageRussian},
        {"internet button, English", &TfmMain::Sb_InternetClick, 0, pageEnglish},
        {"internet button, Russian", &TfmMain::Sb_InternetClick, 1, pageRussian},
        {"help, English", &TfmMain::Sb_HelpClick, 0, QStringLiteral("Help_e.txt")},
        {"help, Russian", &TfmMain::Sb_HelpClick, 1, QStringLiteral("Help_r.txt")},
        {"tray site, unknown language", &TfmMain::TrayMenu_1Click, 7, QString()},
        {"internet button, unknown language", &TfmMain::Sb_InternetClick, 2, QString()},
        {"help, unknown language", &TfmMain::Sb_HelpClick, -1, QString()},
    };
    QTemporaryDir empty;  // neither here nor beside the program
    const QString previous = QDir::currentPath();
    // The help file exists in neither the current folder nor the program folder, so the help
    // button opens the bare file name.
    QDir::setCurrent(empty.path());
    ProgramFolderOverride programFolder(empty.path());
    for (const Case& c : cases) {
        shell_.opened.clear();
        fmLogo->Languare = c.languare;
        (fmMain->*c.click)();
        EXPECT_EQ(shell_.opened, c.target.isEmpty() ? QStringList() : QStringList{c.target}) << c.name;
    }
    // EXPECT failures do not return early, so the previous current folder is always restored here.
    QDir::setCurrent(previous);
}

// LocateHelpFile returns the bare name when the file is in the current folder or in neither
// folder, and the program-folder path only when the file is there alone.
TEST(HelpFile, FoundInTheCurrentFolderThenBesideTheProgram)
{
    QTemporaryDir current, program;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(current.path());
    const QString name = QStringLiteral("Help_e.txt");
    EXPECT_EQ(LocateHelpFile(name, program.path()), name);
    // Opening for writing creates an empty file, and the temporary QFile closes it at the end of
    // the statement.
    QFile(QDir(program.path()).filePath(name)).open(QIODevice::WriteOnly);
    EXPECT_EQ(LocateHelpFile(name, program.path()), QDir(program.path()).filePath(name));
    QFile(name).open(QIODevice::WriteOnly);
    EXPECT_EQ(LocateHelpFile(name, program.path()), name);
    QDir::setCurrent(previous);
}

TEST(HelpFile, BothHelpFilesLieBesideTheBuiltProgram)
{
    for (const char* name : {"Help_e.txt", "Help_r.txt"}) {
        // TARQUELL_BUILD_DIR is a string-literal macro joined with "/" at compile time, so the
        // files are looked up in the build folder.
        QFile file(QStringLiteral(TARQUELL_BUILD_DIR "/") + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        // Each help file must mention the program's name, which rules out an empty or unrelated
        // file.
        EXPECT_TRUE(file.readAll().contains("Tarquell")) << name;
    }
}

TEST_F(MainWindowTest, MenusHaveTheirFixedCaptionsAndActions)
{
    // The menu captions are fixed Russian texts, set whatever the current language is.
    const std::pair<QAction*, const char*> captions[] = {
        {fmMain->MenuItem_Lang, "Язык интерфейса"},
        {fmMain->MenuItem_Lang_Russ, "Русский"},
        {fmMain->MenuItem_Lang_Engl, "English (Не готов)"},
        {fmMain->MenuItem_Web, "Настройки Web доступа"},
        {fmMain->MenuItem_Nastr, "Настройки программы"},
        {fmMain->MenuItem_Ghost, "Настройки призраков"},
        {fmMain->MenuItem_Exit, "Выход"},
        {fmMain->TrayMenu_1, "Посетить наш сайт"},
        {fmMain->TrayMenu_2, "Посетить страницу программы"},
        {fmMain->TrayMenu_3, "Выход"},
    };
    for (auto [action, caption] : captions)
        EXPECT_EQ(action->text(), U(caption)) << action->objectName().toStdString();
    // The tray icon's context menu is Menu_Tray, so the tray items tested above are the ones the
    // user sees.
    EXPECT_EQ(fmMain->TrayIcon->contextMenu(), fmMain->Menu_Tray);

    fmMain->Show();
    // The language items do nothing, in either language.
    fmMain->MenuItem_Lang_Engl->trigger();
    fmMain->MenuItem_Lang_Russ->trigger();
    EXPECT_EQ(fmLogo->Languare, 0);
    EXPECT_EQ(fmMain->Lbl_Lang->text(), U("English"));
    // The web item opens the web access window.
    CloseWhenShown(fmWebServer);
    // Triggering the web item goes through the same modal opener as the label, so CloseWhenShown
    // closes the window and records the modal show.
    fmMain->MenuItem_Web->trigger();
    EXPECT_TRUE(shownModally_);

    // Both exit actions hide the main window; it is shown again before each one so that each is
    // checked on its own.
    for (QAction* exit : {fmMain->MenuItem_Exit, fmMain->TrayMenu_3}) {
        fmMain->Show();
        exit->trigger();
        EXPECT_FALSE(fmMain->isVisible()) << exit->objectName().toStdString();
    }
}

TEST_F(MainWindowTest, RightButtonOpensTheContextMenuLeftButtonDrags)
{
    fmMain->Show();
    const QPoint start = fmMain->pos();
    const QPoint at = start + QPoint(200, 480);
    OverrideCursorPos(at);
    // A right press opens the context menu but starts no drag, so the right-button move afterwards
    // leaves the window where it was.
    QMouseEvent rightPress(QEvent::MouseButtonPress, QPointF(200, 480), QPointF(at), Qt::RightButton, Qt::RightButton,
                           Qt::NoModifier);
    QCoreApplication::sendEvent(fmMain, &rightPress);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(200, 480), at);
    QCoreApplication::sendEvent(fmMain, &menu);
    EXPECT_TRUE(fmMain->Menu_MainForm->isVisible());
    fmMain->Menu_MainForm->hide();
    QMouseEvent rightMove(QEvent::MouseMove, QPointF(230, 500), QPointF(at + QPoint(30, 20)), Qt::NoButton,
                          Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(fmMain, &rightMove);
    EXPECT_EQ(fmMain->pos(), start);

    // A left press followed by a move of (30, 20) in global coordinates drags the window by the
    // same (30, 20).
    QMouseEvent leftPress(QEvent::MouseButtonPress, QPointF(200, 480), QPointF(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
    QCoreApplication::sendEvent(fmMain, &leftPress);
    QMouseEvent leftMove(QEvent::MouseMove, QPointF(230, 500), QPointF(at + QPoint(30, 20)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(fmMain, &leftMove);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(230, 500), QPointF(at + QPoint(30, 20)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(fmMain, &release);
    EXPECT_EQ(fmMain->pos(), start + QPoint(30, 20));
    // Clears the cursor override so later tests read the real cursor again.
    OverrideCursorPos(std::nullopt);
}

TEST_F(MainWindowTest, TestSoundsSettingPanelAndVisibleControls)
{
    fmMain->Lbl_Test_Ghost_1Click();
    fmMain->Lbl_Test_Ghost_2Click();
    fmMain->Lbl_Test_Ghost_3Click();
    fmMain->Lbl_Test_Ghost_4Click();
    fmMain->Button1Click();
    // The four test labels play sounds 0 to 3 in order, and Button1 plays 3 as well.
    EXPECT_EQ(sounds_.log, (QStringList{"play 0", "play 1", "play 2", "play 3", "play 3"}));

    fmMain->Show();
    // Sb_SettingClick toggles the setting panel: the first click shows it and the second hides it.
    fmMain->Sb_SettingClick();
    EXPECT_TRUE(fmMain->Panel_Setting->isVisible());
    fmMain->Sb_SettingClick();
    EXPECT_FALSE(fmMain->Panel_Setting->isVisible());

    // The controls stored below the picture are inside it, clear of each other.
    QWidget* placed[] = {fmMain->Sb_Help,
                         fmMain->Sb_Internet,
                         fmMain->Sb_Min,
                         fmMain->Lbl_Ghost,
                         fmMain->Lbl_Nastr,
                         fmMain->Lbl_WebServer,
                         fmMain->Lbl_Net,
                         fmMain->Lbl_Sound,
                         fmMain->Panel_Indicator_Attraction_Show,
                         fmMain->Panel_Indicator_Web,
                         fmMain->Sb_Presentation,
                         fmMain->Button1,
                         fmMain->Panel_Ghost_5,
                         fmMain->Panel_Ghost_6,
                         fmMain->Panel_Ghost_7,
                         fmMain->Panel_Ghost_8,
                         fmMain->Sb_Attraction_Show,
                         fmMain->Sb_Setting,
                         fmMain->Sb_Close,
                         fmMain->Img_Ghost_1,
                         fmMain->Img_Ghost_4};
    // mask() gives the window's shaped outline. Each control's centre must lie within it and its
    // box within 800x600, and every pair of boxes is checked once, with j after i, for overlap.
    const QRegion outline = fmMain->mask();
    for (size_t i = 0; i < std::size(placed); ++i) {
        const QRect box = placed[i]->geometry();
        const QString name = placed[i]->objectName();
        EXPECT_TRUE(outline.contains(box.center())) << name.toStdString();
        EXPECT_TRUE(QRect(0, 0, 800, 600).contains(box)) << name.toStdString();
        for (size_t j = i + 1; j < std::size(placed); ++j)
            EXPECT_FALSE(box.intersects(placed[j]->geometry()))
                << name.toStdString() << " " << placed[j]->objectName().toStdString();
    }
}
