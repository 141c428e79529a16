// The child windows as a user sees them on a real X server, saved as pictures into the
// build tree (screenshots/) so anyone can look at them.
#include "windows/sound/fm_sound.h"
#include "platform/registry_keys.h"
#include "support/child_windows.h"
#include "support/event_wait.h"
#include "support/screenshots.h"
#include "windows/ghost/fm_ghost.h"
#include "windows/settings/fm_nastr.h"

#include <QImage>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Saves what the window shows and checks that it shows a picture, not a blank area.
void SaveScreenshot(QWidget* window, const char* name)
{
    Settle();
    const QImage shot = window->grab().toImage();
    ASSERT_TRUE(shot.save(ScreenshotPath(name))) << name;
    QSet<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 7)
        for (int x = 0; x < shot.width(); x += 7)
            colours.insert(shot.pixel(x, y));
    EXPECT_GT(colours.size(), 50) << name;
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
    for (int language : {0, 1}) {
        program.UseLanguage(language);
        fmGhost->Show();
        SaveScreenshot(fmGhost, language ? "ghost_settings_ru.png" : "ghost_settings.png");
        fmGhost->close();
    }
    program.UseLanguage(0);
    fmNastr->Show();
    SaveScreenshot(fmNastr, "program_settings.png");
    fmNastr->close();

    fmSound->Show();
    fmSound->RadioButtonClick(80);
    fmSound->Button1Click();
    fmSound->Player.LeftLevel = 50;
    fmSound->Player.NewVol(0);
    SaveScreenshot(fmSound, "sound_service.png");
    fmSound->close();
}
