#pragma once
// Screenshots go into the build tree's screenshots folder, for anyone to look at.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QString>
#include <cstdlib>

inline QString ScreenshotPath(const char* name)
{
    const QString folder = QStringLiteral(TARQUELL_BUILD_DIR "/screenshots");
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + QLatin1String(name);
}

// Two colours that differ by more than rounding.
inline bool Unlike(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) > 2 || std::abs(qGreen(a) - qGreen(b)) > 2 || std::abs(qBlue(a) - qBlue(b)) > 2;
}

// The whole screen as the X server shows it now.
inline QImage GrabScreen() { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); }
