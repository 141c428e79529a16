#pragma once
// Building blocks shared by the skinned child windows (ghost settings, program
// settings): their colours, fonts and the screen box the hover polling tests.
#include <QPoint>
#include <QRect>
#include <QString>

class QGroupBox;
class QLineEdit;
class QWidget;
class TBitmapList;
class TClickLabel;
class TGradientLabel;
class TImageControl;

// Colours as the program stores them (0x00BBGGRR).
inline constexpr quint32 kChildWindowColour = 0xB36A36;
inline constexpr quint32 kGroupBoxColour = 0xA15B12;
inline constexpr quint32 kLabelColour = 0xBBE1C8;
inline constexpr quint32 kEditColour = 0xC08000;
inline constexpr quint32 kEditTextColour = 0xFFEDD7;

void PaintWindowColour(QWidget* window, quint32 bgr);
// Verdana 11 px label; underlined unless told otherwise.
TClickLabel* MakeLabel(QWidget* parent, const char* name, QPoint at, const QString& caption,
                       quint32 colour = kLabelColour, bool underlined = true);
// Group box with its caption in Verdana 12 px.
QGroupBox* MakeGroupBox(QWidget* parent, const char* name, const QRect& box, const QString& caption);
TImageControl* MakeImage(QWidget* parent, const char* name, const QRect& box, const TBitmapList* list, int index);
QLineEdit* MakeEdit(QWidget* parent, const char* name, const QRect& box, bool readOnly);
// The windows' title: Verdana 19 px bold, silver, on the blue-to-pale gradient.
TGradientLabel* MakeTitle(QWidget* parent, const QRect& box, const QString& caption);

// A control's box on the screen: the window's Left/Top plus the Left/Top of every
// parent in between plus the control's own.
QRect ScreenBox(const QWidget* control);
