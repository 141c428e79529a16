// A process that plays a wave through the program's sound service, for tests that stop
// and resume the player as a busy desktop would:
//   sound_play_process FILE.wav [COUNT EVERY_MS]
// asks for the wave COUNT times (default once), EVERY_MS apart, each with the test
// sound's pan (left rising, then over to the right), and ends once all has played.
#include <QFile>
#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/alsa_sound.h"

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: sound_play_process FILE.wav [COUNT EVERY_MS]\n");
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray wave = file.readAll();
    const int count = argc == 4 ? std::atoi(argv[2]) : 1;
    const auto every = std::chrono::milliseconds(argc == 4 ? std::atoi(argv[3]) : 0);
    AlsaSoundService service;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) {
        std::this_thread::sleep_until(start + i * every);
        // The test sound's pan, as the sound player makes it: the same steps and pauses.
        for (int s = 1; s <= 150; ++s) {
            const int left = s <= 50 ? s : s <= 100 ? 50 : 150 - s;
            const int right = s <= 100 ? 0 : s - 100;
            service.SetVolume(quint16(left * 655), quint16(right * 655));
            if (s == 1)
                service.PlayWave(wave);
            if (s <= 50 || s > 100)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    return service.WaitUntilIdle(60000) ? 0 : 1;
}
