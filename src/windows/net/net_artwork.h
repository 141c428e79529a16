#pragma once
// The client server window's own pictures: its 139-image button list (drawn in the
// program's artwork style) and its night-sky background.
#include "widgets/bitmap_list.h"

#include <QPixmap>

// Image numbers the window uses.
namespace NetImage {
inline constexpr int CloseOver = 34, Close = 35;
inline constexpr int ReConnectPressed = 46, ReConnectOver = 47, ReConnect = 48;
inline constexpr int UserMinusOver = 69, UserMinus = 70, UserPlusOver = 71, UserPlus = 72;
inline constexpr int ConnectPressed = 81, ConnectOver = 82, Connect = 83;
inline constexpr int CloseAll = 87, CloseAllOver = 88, CloseSelect = 89, CloseSelectOver = 90;
inline constexpr int SendAll = 91, SendAllOver = 92, SendSelect = 93, SendSelectOver = 94;
inline constexpr int DownIdle = 112, Down = 113, DownOver = 114;
inline constexpr int UpIdle = 116, Up = 117, UpOver = 118;
inline constexpr int Count = 139;
}  // namespace NetImage

const TBitmapList& NetButtonPictures();
const QPixmap& NetWindowBackground();  // 942 x 353
