// The child windows as a user sees them on a real X server, saved as pictures into the
// build tree (screenshots/) so anyone can look at them; the skinned ones must show their
// artwork's faces in the window's language.
#include "platform/registry_keys.h"
#include "support/child_windows.h"
#include "support/event_wait.h"
#include "support/screenshots.h"
#include "widgets/artwork.h"
#include "widgets/image_control.h"
#include "windows/ghost/fm_ghost.h"
#include "windows/ghost/ghost_settings_looks.h"
#include "windows/settings/fm_nastr.h"
#include "windows/sound/fm_sound.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QTest>

namespace {
// Saves what the window shows, for anyone to look at.
QImage SaveScreenshot(QWidget* window, const char* name)
{
    Settle();
    const QImage shot = window->grab().toImage();
    EXPECT_TRUE(shot.save(ScreenshotPath(name))) << name;
    return shot;
}

// The opaque points of picture `index` of the control's list that the window's
// screenshot shows otherwise where the control sits.
int PointsUnlike(const QImage& shot, QWidget* window, const TImageControl* control, int index)
{
    const QPixmap* picture = control->BitmapList() ? control->BitmapList()->At(index) : nullptr;
    if (!picture)
        return -1;
    const QImage expected = picture->toImage();
    const QPoint at = control->mapTo(window, QPoint(0, 0));
    int unlike = 0;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            const QRgb want = expected.pixel(x, y);
            if (qAlpha(want) < 255)
                continue;
            if (Unlike(want, shot.pixel(at + QPoint(x, y))))
                ++unlike;
        }
    return unlike;
}

void StoreGhost(TempHive& hive, int n, const char* field, qint32 value)
{
    hive.PutInteger(GhostsKey, QStringLiteral("Ghost_%1_%2").arg(n).arg(QLatin1String(field)), value);
}
}  // namespace

TEST(ChildWindowScreenshots, GhostSettingsProgramSettingsAndSoundService)
{
    ChildWindows program([](TempHive& hive) {
        hive.PutString(GhostsKey, QStringLiteral("Ghost_1_Name"), QStringLiteral("Gloomy Gus"));
        StoreGhost(hive, 1, "ON", 1);
        StoreGhost(hive, 1, "Regime", 4);
        StoreGhost(hive, 1, "Regime_Dop_1", 22);
        StoreGhost(hive, 1, "Regime_Dop_1a", 3);
        StoreGhost(hive, 1, "Special", 2);
        StoreGhost(hive, 1, "Special_Dop_1", 1);
        StoreGhost(hive, 1, "Nrav_1", 0);
        StoreGhost(hive, 1, "Nrav_3", 0);
        hive.PutInteger(ProgramKey, QStringLiteral("Attraction_Time"), 1);
        hive.PutInteger(ProgramKey, QStringLiteral("Attraction_Over_1"), 1);
    });
    fmMain->move(200, 10);
    OverrideCursorPos(QPoint(0, 0));  // nothing hovered
    for (int language : {0, 1}) {
        program.UseLanguage(language);
        fmGhost->Show();
        const QImage shot = SaveScreenshot(fmGhost, language ? "ghost_settings_ru.png" : "ghost_settings.png");
        SCOPED_TRACE(language ? "Russian" : "English");
        const int close = language ? kYellowCloseRussian : kYellowCloseEnglish;
        EXPECT_EQ(PointsUnlike(shot, fmGhost, fmGhost->Sb_Close, close), 0);
        EXPECT_EQ(PointsUnlike(shot, fmGhost, fmGhost->Btn_Yellow[1], *TabFace(1, language, true)), 0);
        EXPECT_EQ(PointsUnlike(shot, fmGhost, fmGhost->Btn_Yellow[2], *TabFace(2, language, false)), 0);
        EXPECT_EQ(PointsUnlike(shot, fmGhost, fmGhost->Sb_Ghost_ON, 55), 0) << "the ghost is on";
        fmGhost->close();
    }
    program.UseLanguage(0);
    fmNastr->Show();
    const QImage settings = SaveScreenshot(fmNastr, "program_settings.png");
    EXPECT_EQ(PointsUnlike(settings, fmNastr, fmNastr->Sb_Close, kYellowCloseEnglish), 0);
    const std::pair<TImageControl*, int> stored[] = {{fmNastr->Cb_Attraction_Over_1, 58},  // ticked
                                                     {fmNastr->Cb_Attraction_Over_2, 57},
                                                     {fmNastr->Scroll_Attraction_Time_Btn, 43}};  // duration 1
    for (auto [control, picture] : stored)
        EXPECT_EQ(PointsUnlike(settings, fmNastr, control, picture), 0) << control->objectName().toStdString();
    fmNastr->close();

    // Plain widgets without artwork: their texts are checked by the sound window's own tests.
    fmSound->Show();
    fmSound->RadioButtonClick(80);
    fmSound->Button1Click();
    fmSound->Player.LeftLevel = 50;
    fmSound->Player.NewVol();
    SaveScreenshot(fmSound, "sound_service.png");
    fmSound->close();
}
