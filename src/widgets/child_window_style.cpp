/*
 * Creates and styles the controls the skinned child windows are built from. Each maker creates a
 * widget on its parent, names it, places it in a fixed box and sets Verdana pixel fonts and style
 * sheets from the stored colours. The close button and OnClick connect mouse signals to a flag or
 * a handler. ScreenBox gives the on-screen box that the hover polling tests against.
 */
#include "widgets/child_window_style.h"

#include "widgets/child_window_faces.h"
#include "widgets/click_label.h"
#include "widgets/form.h"
#include "widgets/gradient_label.h"
#include "widgets/image_control.h"
#include "widgets/shape.h"

#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace {
// Style sheets take colour names, so a stored colour goes through ColorFromBgr and comes out as
// QColor's #rrggbb name.
QString Css(quint32 bgr) { return ColorFromBgr(bgr).name(); }

// Pixel sizes rather than point sizes keep text matched to the fixed pixel geometry of the
// controls.
QFont Verdana(int pixels, bool bold = false, bool underlined = false)
{
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setUnderline(underlined);
    return font;
}

void StyleLabel(QLabel* label, const char* name, int pixels, quint32 colour, bool underlined)
{
    label->setObjectName(QLatin1String(name));
    label->setFont(Verdana(pixels, false, underlined));
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(Css(colour)));
}
}  // namespace

void PaintWindowColour(QWidget* window, quint32 bgr)
{
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, ColorFromBgr(bgr));
    window->setPalette(palette);
    // Setting autoFillBackground makes the widget fill its background with the palette's Window
    // colour, so this works for child widgets as well as windows.
    window->setAutoFillBackground(true);
}

TClickLabel* MakeLabel(QWidget* parent, const char* name, QPoint at, const QString& caption, quint32 colour,
                       bool underlined)
{
    auto* label = new TClickLabel(caption, parent);
    StyleLabel(label, name, 11, colour, underlined);
    label->move(at);
    // Sizing after the caption is set makes the label's box, and so the area its click test
    // accepts, just fit the text.
    label->adjustSize();
    return label;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QRect& box, int pixels, quint32 colour)
{
    auto* label = new QLabel(parent);
    StyleLabel(label, name, pixels, colour, true);
    label->setGeometry(box);
    return label;
}

QGroupBox* MakeGroupBox(QWidget* parent, const char* name, const QRect& box, const QString& caption)
{
    auto* group = new QGroupBox(caption, parent);
    group->setObjectName(QLatin1String(name));
    group->setGeometry(box);
    group->setFont(Verdana(12));
    // The rules are scoped to QGroupBox#name, so they style this box alone and do not cascade to
    // nested group boxes. margin-top leaves room above the border for the title, which sits 10 px
    // in from the left in the label colour.
    group->setStyleSheet(
        QStringLiteral("QGroupBox#%1 { background-color: %2; border: 1px solid %3;"
                       " border-radius: 6px; margin-top: 7px; }"
                       "QGroupBox#%1::title { subcontrol-origin: margin; left: 10px;"
                       " padding: 0 2px; color: %4; }")
            .arg(QLatin1String(name), Css(kGroupBoxColour), QStringLiteral("#e7b53c"), Css(kLabelColour)));
    return group;
}

TImageControl* MakeImage(QWidget* parent, const char* name, const QRect& box, const TBitmapList* list, int index)
{
    auto* image = new TImageControl(parent, list, index);
    image->setObjectName(QLatin1String(name));
    image->setGeometry(box);
    return image;
}

QLineEdit* MakeEdit(QWidget* parent, const char* name, const QRect& box, bool readOnly, EditBorder border)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setGeometry(box);
    edit->setReadOnly(readOnly);
    edit->setFont(Verdana(11));
    if (border == EditBorder::Thin) {
        edit->setStyleSheet(QStringLiteral("QLineEdit { background-color: %1; color: %2; border: 1px solid #0a1631;"
                                           " padding: 0 1px; }")
                                .arg(Css(kEditColour), Css(kEditTextColour)));
    } else {
        // The borderless variant also drops the native frame; the thin one keeps a dark 1 px
        // border with one pixel of padding.
        edit->setFrame(false);
        edit->setStyleSheet(QStringLiteral("QLineEdit { background-color: %1; color: %2; border: none; }"
                                           "QLineEdit:disabled { color: #C8C8C8; }")
                                .arg(Css(kEditColour), Css(kEditTextColour)));
    }
    return edit;
}

TGradientLabel* MakeTitle(QWidget* parent, const QRect& box, const QString& caption)
{
    auto* title = new TGradientLabel(parent, kTitleFromColour, kTitleToColour);
    title->setObjectName(QStringLiteral("Lbl_Ghost_Title"));
    title->setGeometry(box);
    title->setText(caption);
    title->setFont(Verdana(19, true));
    // TGradientLabel's painting insets the text by its own 4 px; colour comes from it, and only
    // font and text come from here.
    title->setIndent(4);
    return title;
}

void FrameChildWindow(QWidget* window)
{
    window->setWindowFlag(Qt::FramelessWindowHint);
    window->setFixedSize(790, 520);
    PaintWindowColour(window, kChildWindowColour);
}

TImageControl* MakeCloseButton(QWidget* window, bool& pressed)
{
    // With no bitmap list yet, the button draws only its background. Index 6 is CloseFace for
    // language 0, not hovered and not pressed.
    TImageControl* button =
        MakeImage(window, "Sb_Close", QRect(608, 460, 164, 50), nullptr, CloseFace(0, false, false));
    button->setCursor(Qt::PointingHandCursor);
    // pressed is captured by reference, so the caller's flag must outlive the button; only the
    // left button sets or clears it.
    QObject::connect(button, &TImageControl::mouseDown, window, [&pressed](Qt::MouseButton mouse) {
        if (mouse == Qt::LeftButton)
            pressed = true;
    });
    QObject::connect(button, &TImageControl::mouseUp, window, [&pressed](Qt::MouseButton mouse) {
        if (mouse == Qt::LeftButton)
            pressed = false;
    });
    return button;
}

void OnClick(TImageControl* image, std::function<void()> handler)
{
    QObject::connect(image, &TImageControl::clicked, image, GuardedSlot(std::move(handler)));
}

void OnClick(TClickLabel* label, std::function<void()> handler)
{
    QObject::connect(label, &TClickLabel::clicked, label, GuardedSlot(std::move(handler)));
}

QRect ScreenBox(const QWidget* control)
{
    // mapTo sums the positions of every parent up to the top-level window; the window's pos() then
    // places the box on the screen. Example: a window at (100, 50) and a control at (20, 30)
    // inside a group box at (10, 40) give a top-left of (130, 120).
    const QWidget* window = control->window();
    return QRect(window->pos() + control->mapTo(window, QPoint(0, 0)), control->size());
}
