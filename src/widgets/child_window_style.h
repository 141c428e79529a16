#pragma once
// Building blocks shared by the skinned child windows (ghost settings, program
// settings, web access): their colours, fonts and the screen box the hover polling tests.
#include <QPoint>
#include <QRect>
#include <QString>
#include <functional>

class QGroupBox;
class QLabel;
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
// The title's gradient, left to right.
inline constexpr quint32 kTitleFromColour = 0xBF5C02;
inline constexpr quint32 kTitleToColour = 0xFCFFE1;

enum class EditBorder { Thin, None };

void PaintWindowColour(QWidget* window, quint32 bgr);
// Borderless, 790 x 520, in the child-window colour.
void FrameChildWindow(QWidget* window);
// The close button at the bottom right, showing the idle English face; pressed follows
// the left button on it, for the face the polling chooses.
TImageControl* MakeCloseButton(QWidget* window, bool& pressed);
// Verdana 11 px label; underlined unless told otherwise.
TClickLabel* MakeLabel(QWidget* parent, const char* name, QPoint at, const QString& caption,
                       quint32 colour = kLabelColour, bool underlined = true);
// Underlined Verdana label in a fixed box, captioned later by the language switch.
QLabel* MakeLabel(QWidget* parent, const char* name, const QRect& box, int pixels = 11, quint32 colour = kLabelColour);
// Group box with its caption in Verdana 12 px.
QGroupBox* MakeGroupBox(QWidget* parent, const char* name, const QRect& box, const QString& caption);
TImageControl* MakeImage(QWidget* parent, const char* name, const QRect& box, const TBitmapList* list, int index);
// Verdana 11 px, pale text on the blue; without a border its disabled text turns grey.
QLineEdit* MakeEdit(QWidget* parent, const char* name, const QRect& box, bool readOnly,
                    EditBorder border = EditBorder::Thin);
// The windows' title: Verdana 19 px bold, silver, on the blue-to-pale gradient.
TGradientLabel* MakeTitle(QWidget* parent, const QRect& box, const QString& caption);

// A click on the control runs handler through the program's guard.
void OnClick(TImageControl* image, std::function<void()> handler);
void OnClick(TClickLabel* label, std::function<void()> handler);

// A control's box on the screen: the window's Left/Top plus the Left/Top of every
// parent in between plus the control's own.
QRect ScreenBox(const QWidget* control);
