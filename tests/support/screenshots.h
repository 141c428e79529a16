#pragma once
// Screenshots go into the build tree's screenshots folder, for anyone to look at.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QString>

inline QString ScreenshotPath(const char* name)
{
    const QString folder = QStringLiteral(TARQUELL_BUILD_DIR "/screenshots");
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + QLatin1String(name);
}

// The whole screen as the X server shows it now.
inline QImage GrabScreen() { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); }
