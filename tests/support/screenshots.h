#pragma once
// Screenshots go into the build tree's screenshots folder, for anyone to look at.
#include <QDir>
#include <QElapsedTimer>
#include <QString>
#include <QTest>

inline QString ScreenshotPath(const char* name)
{
    const QString folder = QStringLiteral(TARQUELL_BUILD_DIR "/screenshots");
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + QLatin1String(name);
}

// Lets the windows' timers and painting run for a moment.
inline void Settle(int ms = 400)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QTest::qWait(20);
}
