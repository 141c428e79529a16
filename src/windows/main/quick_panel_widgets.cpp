/*
 * Builds the ghost quick panels in code and names every label so it can be found by name. Then it
 * wires the arrow labels to the row handlers and gives the rows' view onto those labels.
 * BuildQuickPanel must run before BindQuickPanelArrows and before QuickPanelLabels is used,
 * because both look labels up with findChild and skip names they cannot find.
 */
#include "windows/main/quick_panel_widgets.h"

#include "widgets/click_label.h"
#include "widgets/shape.h"

#include <QLabel>
#include <QPainterPath>
#include <QRegion>

namespace {

inline constexpr quint32 kPanelColour = 0x2EADFB;  // panels 1..4
inline constexpr quint32 kRowText = 0x521D27;
inline constexpr quint32 kPlainPanelColours[] = {0x3333FF, 0xFF6633, 0x0099FF, 0xFF98CC};  // panels 5..8
// 190 - 174 = 16 pixels from the plain panel's right edge.
inline constexpr int kPlainPanelUpLeft = 174;                                              // of 190

QFont PixelFont(const char* family, int pixels, bool bold = false)
{
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// The panel becomes the label's parent and owns it; the label is sized to the text given here.
template <class Label = QLabel>
Label* AddLabel(QWidget* panel, const QString& name, QPoint at, const QFont& font, quint32 colour,
                const QString& text = QString())
{
    auto* label = new Label(text, panel);
    label->setObjectName(name);
    label->setFont(font);
    label->move(at);
    SetLabelColour(label, colour);
    label->adjustSize();
    return label;
}

void FillPanel(QWidget* panel, quint32 bgr)
{
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, ColorFromBgr(bgr));
    panel->setPalette(palette);
    panel->setAutoFillBackground(true);
}

}  // namespace

void SetLabelColour(QLabel* label, quint32 bgr)
{
    QPalette palette = label->palette();
    const QColor colour = ColorFromBgr(bgr);
    // An unchanged colour leaves the palette alone, so repeated calls with the same colour change
    // nothing.
    if (palette.color(QPalette::WindowText) == colour)
        return;
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

quint32 LabelColour(const QLabel* label)
{
    const QColor c = label->palette().color(QPalette::WindowText);
    // Packs the colour back into 0x00BBGGRR with red in the low byte: QColor(255, 0, 0) gives
    // 0x0000FF, the hovered text colour.
    return quint32(c.red()) | quint32(c.green()) << 8 | quint32(c.blue()) << 16;
}

void BuildQuickPanel(QWidget* panel, int ghost)
{
    const bool overPicture = ghost <= 4;
    // A press on a panel belongs to the panel: it does not drag the window.
    panel->setAttribute(Qt::WA_NoMousePropagation);
    if (overPicture) {
        FillPanel(panel, kPanelColour);
        QPainterPath outline;
        // Panels 1..4 are clipped to a 120 x 120 outline with 14-pixel rounded corners, so
        // whatever lies beneath shows at the corners.
        outline.addRoundedRect(QRectF(0, 0, 120, 120), 14, 14);
        panel->setMask(QRegion(outline.toFillPolygon().toPolygon()));
    } else {
        panel->resize(190, 100);
        FillPanel(panel, kPlainPanelColours[ghost - 5]);
    }

    // The language switch writes the title and "Test" captions without resizing the
    // labels, so those two get room for the words of either language.
    const QString title = QStringLiteral("Lbl_Ghost_%1_Name_2").arg(ghost);
    if (overPicture)
        AddLabel(panel, title, {8, 2}, PixelFont("Verdana", 16, true), 0)->resize(108, 20);
    else
        AddLabel(panel, title, {2, 0}, PixelFont("Verdana", 16), 0, QStringLiteral("Призрак %1").arg(ghost));

    const QFont arrowFont = overPicture ? PixelFont("Courier", 16, true) : PixelFont("Verdana", 13, true);
    const QFont valueFont = overPicture ? PixelFont("Verdana", 11) : PixelFont("Verdana", 13);
    const quint32 text = overPicture ? kRowText : 0;
    const int down = overPicture ? 8 : 44, value = overPicture ? 26 : 58;
    // Rows are 16 pixels apart: on panel 1 they sit at 28, 44, 60 and 76, and on panel 5 at 32,
    // 48, 64 and 80.
    int row = overPicture ? 28 : 32;
    // On the plain panels the ">" sits at the right edge, so that the longest caption
    // of either language ("Occasionally", "Водопров.") lies whole between the arrows.
    const int up = overPicture ? 104 : kPlainPanelUpLeft;
    for (GhostSetting setting : kGhostSettings) {
        // The caption first, so that the arrows lie on top of it and take the clicks.
        AddLabel(panel, QuickPanelLabelName(ghost, setting, "Nastr"), {value, row}, valueFont, text);
        QLabel* arrows[] = {
            AddLabel<TClickLabel>(panel, QuickPanelLabelName(ghost, setting, "Down"), {down, row}, arrowFont, text,
                                  "<"),
            AddLabel<TClickLabel>(panel, QuickPanelLabelName(ghost, setting, "Up"), {up, row}, arrowFont, text, ">"),
        };
        if (overPicture)
            for (QLabel* arrow : arrows)
                arrow->setCursor(Qt::PointingHandCursor);
        row += 16;
    }
    // Only panels 1..4 get the "Test" label, fixed at 32 x 14 with no text set here.
    if (overPicture)
        AddLabel<TClickLabel>(panel, QStringLiteral("Lbl_Test_Ghost_%1").arg(ghost), {86, 104},
                              PixelFont("Verdana", 11), kRowText)
            ->resize(32, 14);
}

void BindQuickPanelArrows(QWidget* window, std::function<void(const QuickPanelHandler&)> click)
{
    for (const QuickPanelHandler& handler : QuickPanelHandlers()) {
        // The arrow's name is the handler's name without its trailing "Click":
        // Lbl_Ghost_1_Special_UpClick finds Lbl_Ghost_1_Special_Up.
        QString label = QString::fromLatin1(handler.name);
        label.chop(int(qstrlen("Click")));
        if (auto* arrow = window->findChild<TClickLabel*>(label))
            QObject::connect(arrow, &TClickLabel::clicked, window, [click, &handler] { click(handler); });
    }
}

QLabel* QuickPanelLabels::ValueLabel(int ghost, GhostSetting setting) const
{
    return window_->findChild<QLabel*>(QuickPanelLabelName(ghost, setting, "Nastr"));
}

void QuickPanelLabels::SetValueCaption(int ghost, GhostSetting setting, const QString& text)
{
    // A missing label is skipped, so rows without a built panel change nothing.
    if (QLabel* label = ValueLabel(ghost, setting)) {
        label->setText(text);
        label->adjustSize();
    }
}

void QuickPanelLabels::SetValueHint(int ghost, GhostSetting setting, const QString& text)
{
    if (QLabel* label = ValueLabel(ghost, setting))
        label->setToolTip(text);
}
