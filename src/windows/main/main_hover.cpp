/*
 * Applies the main window's layout and each hover tick to a MainControls set. FindPanelLabels
 * resolves the quick panels' labels by name once. MainHoverTick then gathers positions and
 * visibility into a HoverInput and lets ComputeHoverLooks decide. It writes the looks back,
 * touching a widget only when its value differs. MainHoverState carries the chosen and drawn Start
 * faces from tick to tick, so ButtonFace is redrawn only when the face changes.
 */
#include "windows/main/main_hover.h"

#include "widgets/image_control.h"
#include "windows/main/main_layout.h"
#include "windows/main/quick_panel_widgets.h"
#include "windows/main/quick_panels.h"
#include "windows/main/start_face.h"

#include <QImage>
#include <QLabel>
#include <QTimer>

using namespace MainLayout;

namespace {

// A null panel yields a null label, and the tick later skips null labels.
QLabel* PanelLabel(QWidget* panel, const QString& name) { return panel ? panel->findChild<QLabel*>(name) : nullptr; }

void SetVisible(QWidget* widget, bool visible)
{
    // isHidden() == visible means the widget is not yet in the wanted state. For example, a hidden
    // widget with visible true is shown, and a shown one is left alone, so no show or hide events
    // repeat every 100 ms.
    if (widget && widget->isHidden() == visible)
        widget->setVisible(visible);
}

// A missing widget gives an empty QRect of width 0, which IsHovered can never match.
QRect Box(const QWidget* w) { return w ? w->geometry() : QRect(); }

}  // namespace

void FindPanelLabels(MainControls& c)
{
    for (size_t i = 0; i < kGhostPictures; ++i) {
        const int ghost = int(i) + 1;
        QWidget* panel = c.Panel_Ghost[i];
        c.Lbl_Test_Ghost[i] = PanelLabel(panel, QStringLiteral("Lbl_Test_Ghost_%1").arg(ghost));
        // a runs 0..7 with two slots per setting, Down at even and Up at odd. kGhostSettings must
        // hold at most four settings to fit.
        size_t a = 0;
        for (GhostSetting setting : kGhostSettings) {
            c.Arrows[i][a++] = PanelLabel(panel, QuickPanelLabelName(ghost, setting, "Down"));
            c.Arrows[i][a++] = PanelLabel(panel, QuickPanelLabelName(ghost, setting, "Up"));
        }
    }
}

void LayoutMainWindow(const MainControls& c)
{
    // Unlike the tick, the layout uses these controls without null checks. It relies on the
    // caller's Complete check, which covers exactly these controls.
    for (auto [button, box] : {std::pair{c.Sb_Close, kCloseBox}, std::pair{c.Sb_Setting, kSettingBox}}) {
        button->show();
        button->setGeometry(box);
    }
    c.Panel_Setting->hide();
    for (int n = 1; n <= kGhostPictures; ++n) {
        TImageControl* picture = c.Img_Ghost[size_t(n - 1)];
        picture->show();
        picture->setGeometry(GhostPictureBox(n));
    }
}

void MainHoverTick(const MainControls& c, QPoint cursor, MainHoverState& state)
{
    HoverInput in;
    in.cursor = cursor;
    in.window = c.window->pos();
    in.windowVisible = c.window->isVisible();
    in.subFormOpen = state.subFormOpen;
    // isVisibleTo(c.window) ignores whether the window itself is shown, so windowVisible is
    // gathered separately.
    in.startVisible = c.Sb_Attraction_Show->isVisibleTo(c.window);
    in.presentationRunning = c.Timer_Presentation->isActive();
    in.startBox = Box(c.Sb_Attraction_Show);
    in.languare = state.languare;
    in.startPressed = state.startPressed;
    in.startFace = state.startFaceIndex;
    // The close and settings buttons are tested as 50 x 50 whatever their size.
    in.closeBox = QRect(c.Sb_Close->pos(), kCloseBox.size());
    in.settingBox = QRect(c.Sb_Setting->pos(), kSettingBox.size());
    for (size_t i = 0; i < kGhostPictures; ++i) {
        QWidget* panel = c.Panel_Ghost[i];
        in.ghostBoxes[i] = Box(c.Img_Ghost[i]);
        in.ghostVisible[i] = c.Img_Ghost[i]->isVisibleTo(c.window);
        in.panelBoxes[i] = Box(panel);
        in.panelVisible[i] = panel->isVisibleTo(c.window);
        // The "Test" and arrow boxes are relative to their panel, and ComputeHoverLooks adds the
        // panel's corner to them.
        in.testBoxes[i] = Box(c.Lbl_Test_Ghost[i]);
        for (size_t a = 0; a < kArrowsPerPanel; ++a)
            in.arrowBoxes[i][a] = Box(c.Arrows[i][a]);
    }
    in.settingPanel = c.Panel_Setting->pos();
    in.langBox = Box(c.Lbl_Lang);

    const HoverLooks looks = ComputeHoverLooks(in);

    // The cast gives the initializer list one element type.
    for (QWidget* button : {c.Sb_Min, c.Sb_Help, static_cast<QWidget*>(c.Sb_Close), c.Sb_Internet})
        SetVisible(button, looks.windowButtonsVisible);
    if (looks.setButtonPictures) {
        c.Sb_Close->SetImageIndex(looks.closePicture);
        c.Sb_Setting->SetImageIndex(looks.settingPicture);
    }
    for (size_t i = 0; i < kGhostPictures; ++i)
        SetVisible(c.Panel_Ghost[i], looks.panelVisible[i]);
    // Hiding only. Nothing in the tick shows the Start control again.
    if (looks.hideStart)
        SetVisible(c.Sb_Attraction_Show, false);
    state.startFaceIndex = looks.startFace;
    // ButtonFace keeps the face drawn last: drawn again only when another one is chosen.
    if (looks.drawStartFace && looks.startFace != state.drawnStartFace && c.ButtonFace && c.BitmapList_Yellow) {
        DrawStartFace(*c.ButtonFace, *c.BitmapList_Yellow, looks.startFace);
        state.drawnStartFace = looks.startFace;
        // The overlay shows ButtonFace, so it needs a repaint after the image is redrawn in place.
        if (c.StartFace)
            c.StartFace->update();
    }
    for (size_t i = 0; i < kGhostPictures; ++i) {
        if (c.Lbl_Test_Ghost[i])
            SetLabelColour(c.Lbl_Test_Ghost[i], looks.testColours[i]);
        for (size_t a = 0; a < kArrowsPerPanel; ++a)
            if (c.Arrows[i][a])
                SetLabelColour(c.Arrows[i][a], looks.arrowColours[i][a]);
    }
    if (c.Lbl_Lang) {
        SetLabelColour(c.Lbl_Lang, looks.langColour);
        const Qt::CursorShape shape = looks.langHandCursor ? Qt::PointingHandCursor : Qt::ArrowCursor;
        // The cursor is set only when its shape changes.
        if (c.Lbl_Lang->cursor().shape() != shape)
            c.Lbl_Lang->setCursor(shape);
    }
}
