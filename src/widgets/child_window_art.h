#pragma once
// The pictures the child windows bring themselves, drawn from the SVG artwork: the ghost
// settings window's tab faces, passport pictures, picker arrows, ghost photos and the
// fill of its small rows.
#include "widgets/bitmap_list.h"

#include <QPixmap>
#include <QSize>

// 33 pictures: 0 the tab strip, 1..8 English idle tabs, 9..16 Russian idle tabs,
// 17..24 English highlighted, 25..32 Russian highlighted.
void DrawYellowMenu(TBitmapList& list);
// 23 pictures: regimes 1..5, specialty 0 and 11..15; the others are empty.
void DrawGhostPassport(TBitmapList& list);
// 6 pictures: 0 the picker track, 1 / 3 up arrow idle / hovered, 2 / 4 down arrow.
void DrawScroll(TBitmapList& list);
// 9 pictures: the photo of ghost k at index k (index 0 is empty).
void DrawGhostFoto(TBitmapList& list);
// The fill of the hours and sensor rows.
QPixmap RowPanelPicture(QSize size);
