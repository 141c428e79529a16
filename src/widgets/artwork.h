#pragma once
// The program's pictures, drawn from the SVG files of the artwork resource at the
// sizes the windows show them. Each list is rendered once per run and then shared.
#include "widgets/bitmap_list.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QRegion>
#include <QString>
#include <utility>
#include <vector>

using ArtworkFill = std::vector<std::pair<QString, QString>>;

// Renders res/art/<name>.svg into a transparent picture of the given size, with every
// "{{KEY}}" of the file replaced by its value first.
QImage RenderArtwork(const QString& name, QSize size, const ArtworkFill& fill = {});

// The three lists the main window shares with the other windows.
const TBitmapList& ButtonPictures();  // small window buttons, picker arrows, the web start / stop button
const TBitmapList& YellowPictures();  // 62 button faces, check images, knobs, backgrounds
const TBitmapList& GhostPictures();   // 40: ten per ghost picture

// Indices into the yellow list.
inline constexpr int kYellowStartEnglish = 15;  // idle, hovered, pressed follow
inline constexpr int kYellowStartRussian = 33;
inline constexpr int kYellowCloseEnglish = 6;
inline constexpr int kYellowCloseRussian = 21;

// The main window's 800 x 600 picture; transparent outside the window's outline.
const QImage& MainWindowPicture();
// Where a picture is not transparent.
QRegion OutlineOf(const QImage& picture);

const QPixmap& SplashPicture();  // 400 x 300
const QPixmap& LoadingSign();    // 33 x 49
const QPixmap& DoneSign();       // 25 x 49
const QPixmap& GaugeTexture();   // fill of the splash's progress bar
QIcon TrayIconPicture();
