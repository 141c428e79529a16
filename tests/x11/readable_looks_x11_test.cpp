// Pixels a user reads on a real X server: the presentation's second line clear of the
// Start control's pedestal, the small pickers' up arrows, the web listener's start and
// stop button. Screenshots go into the build tree's screenshots folder.
#include "platform/registry_keys.h"
#include "platform/warning_box.h"
#include "support/child_windows.h"
#include "support/event_wait.h"
#include "support/raw_http.h"
#include "support/screenshots.h"
#include "widgets/image_control.h"
#include "windows/ghost/fm_ghost.h"
#include "windows/main/system_sounds.h"
#include "windows/web/fm_web_server.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QSvgRenderer>
#include <QTest>

namespace {

// The main window's artwork without the Start control's pedestal.
QImage PlainBackground()
{
    // Reads the window's SVG from the source tree and removes only a self-closing `<rect
    // id="start_plate" .../>` element. If the file cannot be opened it returns a null image, which
    // the first test asserts against before comparing anything.
    QFile file(QStringLiteral(TARQUELL_SOURCE_DIR "/res/art/main_window.svg"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString svg = QString::fromUtf8(file.readAll());
    svg.remove(QRegularExpression(QStringLiteral("<rect id=\"start_plate\"[^>]*/>")));
    // Drawn on the same 800 x 600 grid that the tests compare against the window's grab. It starts
    // transparent, so any part of the window the SVG does not cover also differs from the grab.
    QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(svg.toUtf8());
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, 800, 600));
    return image;
}

// Points of `box` where the two pictures differ by more than rounding.
int DifferingPixels(const QImage& a, const QImage& b, const QRect& box)
{
    // The box is inclusive on both ends, because QRect::bottom() and right() are the last row and
    // column. A 218 x 40 box therefore checks 8720 points. `Unlike` decides what counts as more
    // than rounding.
    int differing = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (Unlike(a.pixel(x, y), b.pixel(x, y)))
                ++differing;
    return differing;
}

// Counts distinct ARGB values, alpha included. A flat or nearly empty control gives a small count,
// so the thresholds below separate a drawn picture from a blank one.
int Colours(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

// Gives the main window a sound source that loads and plays nothing while still reporting 4 system
// waves.
class NoSounds : public SystemSounds {
public:
    void LoadSystemLibrary() override {}
    int SystemWaveCount() const override { return 4; }
    void PlaySystemSound(qint32) override {}
};

}  // namespace

TEST(ReadableLooksX11, PresentationSecondLineLiesClearOfTheStartPedestal)
{
    const QImage plain = PlainBackground();
    ASSERT_FALSE(plain.isNull());
    ChildWindows program;
    NoSounds sounds;
    fmMain->Sounds = &sounds;
    fmMain->LogoShown = true;
    fmLogo->Premier = false;
    fmMain->Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(fmMain));

    // The pedestal is still there, under the Start control.
    const QImage withPedestal = fmMain->grab().toImage();
    // The pedestal must really be drawn here and really be missing from `plain`. Otherwise the
    // zero-difference checks below would prove nothing.
    EXPECT_GT(DifferingPixels(withPedestal, plain, QRect(300, 346, 218, 40)), 1000);

    // Steps 300, 600, 900 and 1200 of the script put the four second lines up.
    for (int language : {0, 1}) {
        program.UseLanguage(language);
        // Starts the presentation. Each step is then reached by setting the tick one short and
        // firing the timer handler once, instead of waiting for the timer itself.
        fmMain->Sb_PresentationClick();
        for (int step : {300, 600, 900, 1200}) {
            fmMain->PresentationTick = step - 1;
            fmMain->Timer_PresentationTimer();
            // The handler moves the tick forward only when the main window is active. A tick still
            // at `step - 1` therefore means the window lost activation, not that the script went
            // wrong.
            ASSERT_EQ(fmMain->PresentationTick, step) << "the main window is not active";
            ASSERT_TRUE(fmMain->Lbl2->isVisible());
            const QRect text = fmMain->Lbl2->geometry();
            const std::string what = fmMain->Lbl2->text().toStdString();
            if (language == 0 && step == 900)
                fmMain->grab().save(ScreenshotPath("presentation_second_line.png"));
            // Under the words only the plain background: nothing of the pedestal.
            fmMain->Lbl2->hide();
            EXPECT_EQ(DifferingPixels(fmMain->grab().toImage(), plain, text), 0) << what;
            fmMain->Lbl2->show();
        }
    }
    // Stopped so the presentation timer does not keep firing into later tests.
    fmMain->Timer_Presentation->stop();
    fmMain->hide();
}

TEST(ReadableLooksX11, HourAndSensorPickersShowUpArrowsNotTheGear)
{
    // Hive values are written before the windows are built. Ghost 1 is switched on with Special 1
    // and Regime 4.
    ChildWindows program([](TempHive& hive) {
        for (const char* field : {"ON", "Special"})
            hive.PutInteger(GhostsKey, QStringLiteral("Ghost_1_%1").arg(QLatin1String(field)), 1);
        hive.PutInteger(GhostsKey, QStringLiteral("Ghost_1_Regime"), 4);
    });
    // Parks the cursor at the screen's corner before the controls are grabbed.
    OverrideCursorPos(QPoint(0, 0));
    fmGhost->Show();
    Settle();
    fmGhost->grab().save(ScreenshotPath("ghost_settings_pickers.png"));
    const std::pair<TImageControl*, TImageControl*> pickers[] = {
        {fmGhost->Sb_Regime_Dop_1_Up, fmGhost->Sb_Regime_Dop_1_Down},
        {fmGhost->Sb_Regime_Dop_1a_Up, fmGhost->Sb_Regime_Dop_1a_Down},
        {fmGhost->Sb_Special_Dop_1_Up, fmGhost->Sb_Special_Dop_1_Down},
    };
    for (auto [up, down] : pickers) {
        const std::string name = up->objectName().toStdString();
        ASSERT_TRUE(up->isVisible()) << name;
        const QImage shown = up->grab().toImage();
        // The shown index is saved and put back after the gear grab, so the control is left as the
        // window set it.
        const int index = up->ImageIndex();
        up->SetImageIndex(8);  // the settings gear
        const QImage gear = up->grab().toImage();
        up->SetImageIndex(index);
        // The up arrow must differ from the gear by more than 20 points and from its down partner
        // by more than 8. It must also have more than 4 colours, so a blank or single-colour
        // control fails.
        EXPECT_GT(DifferingPixels(shown, gear, shown.rect()), 20) << name;
        EXPECT_GT(DifferingPixels(shown, down->grab().toImage(), shown.rect()), 8) << name;
        EXPECT_GT(Colours(shown), 4) << name;
    }
    fmGhost->close();
}

TEST(ReadableLooksX11, WebConnectButtonShowsStartAndStop)
{
    ChildWindows program;
    OverrideCursorPos(QPoint(0, 0));
    fmWebServer->Show();
    Settle();
    TImageControl* button = fmWebServer->Sb_Web_Connect;
    const QImage start = button->grab().toImage();
    fmWebServer->grab().save(ScreenshotPath("web_access.png"));
    EXPECT_GT(Colours(start), 20);

    // A parallel test may take the free port first: its warning is recorded, not shown.
    QStringList warnings;
    // While this sink is in place, warning texts go into `warnings` instead of a box. The previous
    // sink is restored before any assertion can end the test.
    const WarningBoxSink previous = SetWarningBoxSink([&](const QString&, const QString& text) { warnings << text; });
    // Up to 5 tries, each with a newly chosen free port. The loop ends as soon as a click leaves
    // the server running.
    for (int attempt = 0; attempt < 5 && !fmWebServer->WebRunning; ++attempt) {
        fmWebServer->Edit_Port->setText(QString::number(FreePort()));
        QTest::mouseClick(button, Qt::LeftButton);
    }
    SetWarningBoxSink(previous);
    ASSERT_TRUE(fmWebServer->WebRunning) << warnings.join(QLatin1Char('\n')).toStdString();
    Settle();
    const QImage stop = button->grab().toImage();
    fmWebServer->grab().save(ScreenshotPath("web_access_running.png"));
    EXPECT_GT(Colours(stop), 20);
    EXPECT_GT(DifferingPixels(start, stop, start.rect()), 40);

    // With the cursor over the button's centre, the running button must look different again, by
    // more than 40 points.
    OverrideCursorPos(button->mapToGlobal(button->rect().center()));
    Settle();
    EXPECT_GT(DifferingPixels(stop, button->grab().toImage(), stop.rect()), 40) << "no hover look";

    // A second click on the same button stops the server.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(fmWebServer->WebRunning);
    fmWebServer->close();
}
