// A process that plays a wave as the program's test sound, through the sound player and
// the program's sound service, for tests that stop and resume the player as a busy
// desktop would:
//   sound_play_process FILE.wav [COUNT EVERY_MS]
// asks for the wave COUNT times (default once), EVERY_MS apart, each with the test
// sound's pan; prints "asked" as each request goes out, and ends once all has played.
#include <QCoreApplication>
#include <QFile>
#include <chrono>
#include <cstdio>
#include <thread>

#include "attraction/sound_player.h"
#include "platform/alsa_sound.h"
#include "platform/sound_service.h"

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: sound_play_process FILE.wav [COUNT EVERY_MS]\n");
        return 2;
    }
    QCoreApplication app(argc, argv);
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const int count = argc == 4 ? std::atoi(argv[2]) : 1;
    const auto every = std::chrono::milliseconds(argc == 4 ? std::atoi(argv[3]) : 0);
    SoundSettings settings;
    settings.Value_Max = 100;
    SoundPlayer player(settings);
    player.WaveList_Ghost.Append().Wave = file.readAll();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) {
        std::this_thread::sleep_until(start + i * every);
        std::puts("asked");
        std::fflush(stdout);
        player.PlaySystemSound(0);
    }
    auto* service = dynamic_cast<AlsaSoundService*>(&Sound());
    return service && service->WaitUntilIdle(60000) ? 0 : 1;
}
