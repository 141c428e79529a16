// The web access window's controls: where they sit, their fonts and colours. Every
// control carries its name, so the language switch finds it.
#include "windows/web/fm_web_server.h"

#include "widgets/child_window_style.h"
#include "widgets/image_control.h"
#include "widgets/shape.h"
#include "windows/web/web_hover.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace {

// Style sheets take colour names, so a colour kept as BGR goes through ColorFromBgr and comes out
// in the #rrggbb form that QColor::name gives.
QString Css(quint32 bgr) { return ColorFromBgr(bgr).name(); }

// Text colour shared by the labels of the two role switches and by GB_2's two column headings.
constexpr quint32 kRoleLabelColour = 0x00D9D9;

// Sets the name the language switch looks up and the box in the parent's coordinates. It hands the
// same pointer back, so it can wrap a new expression in one line.
template <class Control>
Control* Named(Control* control, const char* name, QRect box)
{
    control->setObjectName(QLatin1String(name));
    control->setGeometry(box);
    return control;
}

// The web access window's edits have no border.
QLineEdit* BorderlessEdit(QWidget* parent, const char* name, const QRect& box, bool readOnly = false)
{
    return MakeEdit(parent, name, box, readOnly, EditBorder::None);
}

// The name is a QString rather than a char pointer because the permission boxes' names are built
// with arg in a loop. The colour sets only the text; the indicator colours are fixed.
QCheckBox* MakeCheckBox(QWidget* parent, const QString& name, QRect box, quint32 colour)
{
    auto* check = new QCheckBox(parent);
    check->setObjectName(name);
    check->setGeometry(box);
    // The box is drawn here, as the role switches are: the platform's own would not show
    // on this background.
    check->setStyleSheet(
        QStringLiteral("QCheckBox { color: %1; font-family: Verdana; font-size: 11px; background: transparent; }"
                       "QCheckBox::indicator { width: 11px; height: 11px; border: 1px solid #FBAD2E; "
                       "border-radius: 3px; background: #FFF6D8; }"
                       "QCheckBox::indicator:checked { background: #FBAD2E; image: url(:/art/box_tick.svg); }"
                       "QCheckBox::indicator:disabled { border-color: #C8C8C8; }")
            .arg(Css(colour)));
    return check;
}

QGroupBox* MakeGroup(QWidget* parent, const char* name, QRect box, const QString& title)
{
    // The frame and the title share kLabelColour. The 7px top margin leaves the band in which the
    // title, placed by its margin origin, is drawn over the frame line.
    auto* group = Named(new QGroupBox(title, parent), name, box);
    group->setStyleSheet(
        QStringLiteral("QGroupBox { background: %1; border: 1px solid %2; margin-top: 7px; font-family: Verdana; "
                       "font-size: 12px; }"
                       "QGroupBox::title { subcontrol-origin: margin; left: 8px; color: %2; }")
            .arg(Css(kGroupBoxColour), Css(kLabelColour)));
    return group;
}

// Its pictures come from the main window's lists later.
TImageControl* ImageButton(QWidget* parent, const char* name, const QRect& box, int index, bool hand)
{
    // The index picks the picture within that list. The hand flag gives the clickable images the
    // pointing-hand cursor.
    auto* image = MakeImage(parent, name, box, nullptr, index);
    if (hand)
        image->setCursor(Qt::PointingHandCursor);
    return image;
}

}  // namespace

// Controls are built in parent order: the window first, then the two groups, then what lives
// inside GB_1, Panel_IP and GB_2. Each box is in its own parent's coordinates, so moving a group
// moves everything in it.
void TfmWebServer::BuildControls()
{
    // The address list as the edits: no border, pale text on the blue.
    setStyleSheet(QStringLiteral("QListWidget { background: %1; color: %2; border: none; "
                                 "font-family: Verdana; font-size: 11px; }")
                      .arg(Css(kEditColour), Css(kEditTextColour)));

    Img_Fon = ImageButton(this, "Img_Fon", {13, 40, 764, 410}, 49, false);
    Lbl_Ghost_Title =
        Named(new QLabel(QStringLiteral("Доступ через Интернет:"), this), "Lbl_Ghost_Title", {8, 0, 266, 25});
    Lbl_Ghost_Title->setStyleSheet(
        QStringLiteral("color: silver; font-family: Verdana; font-size: 19px; font-weight: bold; "
                       "background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 %1, stop:1 %2);")
            .arg(Css(kTitleFromColour), Css(kTitleToColour)));
    // Starts on picture 6, kCloseEnglish, which is the idle picture WebHoverTick gives the close
    // button in English before any hover.
    Sb_Close = ImageButton(this, "Sb_Close", {608, 460, 164, 50}, 6, false);

    // The two groups are equal and sit side by side. GB_2 starts at 404, 17 pixels after GB_1 ends
    // at 22 + 365 = 387.
    GB_1 = MakeGroup(this, "GB_1", {22, 60, 365, 380}, QStringLiteral(" Веб Сервер "));
    GB_2 = MakeGroup(this, "GB_2", {404, 60, 365, 380}, QStringLiteral(" Веб Доступ "));

    // Stored further down, out of sight; here they fit under the server group.
    ListBox_IP = Named(new QListWidget(this), "ListBox_IP", {22, 462, 153, 52});
    // Its letters just below the frame of the background picture, which ends at 450.
    Lbl_12 = MakeLabel(this, "Lbl_12", {111, 448, 120, 16});
    Lbl_12->setText(QStringLiteral("Ваши IP:"));

    Cb_Web_Autoconnect = MakeCheckBox(GB_1, QStringLiteral("Cb_Web_Autoconnect"), {10, 20, 343, 14}, 0xFFFFFF);
    Lbl_Port = MakeLabel(GB_1, "Lbl_Port", {12, 42, 46, 16});
    Lbl_Page = MakeLabel(GB_1, "Lbl_Page", {58, 42, 150, 16});
    Lbl_IP = MakeLabel(GB_1, "Lbl_IP", {216, 42, 130, 16});
    // Panel_IP's children are placed inside it, so Sb_IP_Up's left edge lies at 22 + 12 + 321 =
    // 355 in the window. Hover testing has to add both offsets.
    Panel_IP = Named(new QWidget(GB_1), "Panel_IP", {12, 58, 344, 22});
    // Wide enough for a five-digit port in the fonts of this platform; the page field
    // still begins at 47.
    Edit_Port = BorderlessEdit(Panel_IP, "Edit_Port", {2, 1, 44, 20});
    Edit_Page = BorderlessEdit(Panel_IP, "Edit_Page", {47, 1, 127, 20});
    Edit_IP = BorderlessEdit(Panel_IP, "Edit_IP", {202, 1, 116, 20}, true);
    // The two arrows stack at the panel's right end: up covers 1 to 10 and down covers 11 to 20,
    // each 10 high.
    Sb_IP_Up = ImageButton(Panel_IP, "Sb_IP_Up", {321, 1, 19, 10}, WebHover::kIpUpIdle, true);
    Sb_IP_Down = ImageButton(Panel_IP, "Sb_IP_Down", {321, 11, 19, 10}, WebHover::kIpDownIdle, true);
    for (TImageControl* arrow : {Sb_IP_Up, Sb_IP_Down})
        arrow->SetFitToBox(true);  // the arrows share the 50 x 50 round pictures

    // Picture 57 serves both role switches. Lbl_User gets the hand cursor as well, like the image
    // beside it.
    Cb_User = ImageButton(GB_1, "Cb_User", {20, 125, 23, 23}, 57, true);
    Lbl_User = MakeLabel(GB_1, "Lbl_User", {44, 127, 250, 16}, 11, kRoleLabelColour);
    Lbl_User->setCursor(Qt::PointingHandCursor);
    Lbl_User_Login = MakeLabel(GB_1, "Lbl_User_Login", {32, 150, 82, 16});
    Lbl_User_Pass = MakeLabel(GB_1, "Lbl_User_Pass", {114, 150, 150, 16});
    Edit_User_Login = BorderlessEdit(GB_1, "Edit_User_Login", {32, 166, 80, 20});
    Edit_User_Pass = BorderlessEdit(GB_1, "Edit_User_Pass", {114, 166, 80, 20});
    Lbl_User_URL = MakeLabel(GB_1, "Lbl_User_URL", {32, 190, 250, 16});
    Edit_User_URL = BorderlessEdit(GB_1, "Edit_User_URL", {32, 206, 250, 20}, true);

    Cb_Admin = ImageButton(GB_1, "Cb_Admin", {20, 255, 23, 23}, 57, true);
    Lbl_Admin = MakeLabel(GB_1, "Lbl_Admin", {44, 257, 250, 16}, 11, kRoleLabelColour);
    Lbl_Admin->setCursor(Qt::PointingHandCursor);
    Lbl_Admin_Login = MakeLabel(GB_1, "Lbl_Admin_Login", {32, 280, 82, 16});
    Lbl_Admin_Pass = MakeLabel(GB_1, "Lbl_Admin_Pass", {114, 280, 150, 16});
    Edit_Admin_Login = BorderlessEdit(GB_1, "Edit_Admin_Login", {32, 296, 80, 20});
    Edit_Admin_Pass = BorderlessEdit(GB_1, "Edit_Admin_Pass", {114, 296, 69, 20});
    Lbl_Admin_URL = MakeLabel(GB_1, "Lbl_Admin_URL", {32, 320, 250, 16});
    Edit_Admin_URL = BorderlessEdit(GB_1, "Edit_Admin_URL", {32, 336, 250, 20}, true);

    Lbl_Web_Connect = MakeLabel(GB_1, "Lbl_Web_Connect", {321, 320, 44, 14});
    // Starts on kConnectStopped, the picture WebHoverTick gives an idle button while the listener
    // is stopped. Img_09 and Img_12 are narrow strips on either side: the left one overlaps the
    // button by one pixel (311 + 6 = 317), and the right one starts at its edge (316 + 40 = 356).
    Sb_Web_Connect = ImageButton(GB_1, "Sb_Web_Connect", {316, 334, 40, 40}, WebHover::kConnectStopped, true);
    Img_09 = ImageButton(GB_1, "Img_09", {311, 334, 6, 40}, 18, true);
    Img_12 = ImageButton(GB_1, "Img_12", {356, 334, 5, 40}, 19, true);

    Lbl_User_Dostup_2 = MakeLabel(GB_2, "Lbl_User_Dostup_2", {12, 20, 170, 18}, 13, kRoleLabelColour);
    Lbl_Admin_Dostup_2 = MakeLabel(GB_2, "Lbl_Admin_Dostup_2", {191, 20, 170, 18}, 13, kRoleLabelColour);
    Lbl_User_Dostup_1 = MakeLabel(GB_2, "Lbl_User_Dostup_1", {12, 42, 170, 16});
    Lbl_Admin_Dostup_1 = MakeLabel(GB_2, "Lbl_Admin_Dostup_1", {188, 42, 170, 16});
    // Rows are 16 pixels apart, so k = 1 sits at 62 and k = 8 at 62 + 16 × 7 = 174. Names run from
    // Cb_Web_User_01 to _08 and fill array slots 0 to 7.
    for (int k = 1; k <= 8; ++k) {
        const int top = 62 + 16 * (k - 1);
        Cb_Web_User[size_t(k - 1)] =
            MakeCheckBox(GB_2, QStringLiteral("Cb_Web_User_0%1").arg(k), {12, top, 150, 16}, kEditTextColour);
        Cb_Web_Admin[size_t(k - 1)] =
            MakeCheckBox(GB_2, QStringLiteral("Cb_Web_Admin_0%1").arg(k), {188, top, 150, 16}, kEditTextColour);
    }
    Lbl_User_Dostup_3 = MakeLabel(GB_2, "Lbl_User_Dostup_3", {12, 246, 170, 16});
    Lbl_Admin_Dostup_3 = MakeLabel(GB_2, "Lbl_Admin_Dostup_3", {188, 246, 170, 16});
    // A ninth pair goes in slot 8, set apart under Lbl_User_Dostup_3 at 266 and named _50 rather
    // than _09.
    Cb_Web_User[8] = MakeCheckBox(GB_2, QStringLiteral("Cb_Web_User_50"), {12, 266, 150, 16}, kEditTextColour);
    Cb_Web_Admin[8] = MakeCheckBox(GB_2, QStringLiteral("Cb_Web_Admin_50"), {188, 266, 150, 16}, kEditTextColour);
}
