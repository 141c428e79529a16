/*
 * Builds the controls of one quick-settings panel as named labels, then finds them again by name.
 * Arrow clicks reach the window through an event filter that maps each arrow label to its handler.
 * The caption and hint setters look up the value label at every call. Colours are held as
 * 0x00BBGGRR values.
 */
#include "ui/quick_panel_widgets.h"

#include "ui/shape.h"

#include <QEvent>
#include <QHash>
#include <QLabel>
#include <QMouseEvent>
#include <QPainterPath>
#include <QRegion>

namespace {

// These are BGR values, like every colour in this file.
inline constexpr quint32 kPanelColour = 0x2EADFB;  // panels 1..4
inline constexpr quint32 kRowText = 0x521D27;
// Indexed by ghost - 5, so only ghosts 5..8 may use it.
inline constexpr quint32 kPlainPanelColours[] = {0x3333FF, 0xFF6633, 0x0099FF, 0xFF98CC};  // panels 5..8

QFont PixelFont(const char* family, int pixels, bool bold = false)
{
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// adjustSize fits the label to its text and font. Callers that need more room resize it
// afterwards.
QLabel* AddLabel(QWidget* panel, const QString& name, QPoint at, const QFont& font, quint32 colour,
                 const QString& text = QString())
{
    auto* label = new QLabel(text, panel);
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
    // Without autofill, the palette's Window colour would not be painted behind the panel.
    panel->setAutoFillBackground(true);
}

// Watches the arrow labels for left clicks and hands on the arrow's handler.
class ArrowClickFilter : public QObject {
public:
    ArrowClickFilter(QObject* parent, std::function<void(const QuickPanelHandler&)> click)
        : QObject(parent), click_(std::move(click))
    {
    }
    void Watch(QLabel* label, const QuickPanelHandler& handler)
    {
        // Only the handler's address is stored. The filter, owned by the window, dereferences it
        // on every click.
        handlers_.insert(label, &handler);
        label->installEventFilter(this);
    }

protected:
    // A click counts only when the left button is released inside the label, so pressing and then
    // dragging off it does nothing. Returning false still lets the label handle the event.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonRelease)
            return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        auto* label = static_cast<QLabel*>(watched);
        if (mouse->button() == Qt::LeftButton && label->rect().contains(mouse->position().toPoint()))
            click_(*handlers_.value(watched));
        return false;
    }

private:
    std::function<void(const QuickPanelHandler&)> click_;
    QHash<QObject*, const QuickPanelHandler*> handlers_;
};

}  // namespace

void SetLabelColour(QLabel* label, quint32 bgr)
{
    QPalette palette = label->palette();
    const QColor colour = ColorFromBgr(bgr);
    // Skipping an unchanged colour avoids setting the palette again on every repeated call.
    if (palette.color(QPalette::WindowText) == colour)
        return;
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

quint32 LabelColour(const QLabel* label)
{
    const QColor c = label->palette().color(QPalette::WindowText);
    // Packs the colour back into BGR. For example, red 0x27, green 0x1D and blue 0x52 give
    // 0x521D27.
    return quint32(c.red()) | quint32(c.green()) << 8 | quint32(c.blue()) << 16;
}

void BuildQuickPanel(QWidget* panel, int ghost)
{
    // Ghosts 1..4 get the masked panel over a picture. Any higher number is treated as a plain
    // panel and needs a colour from kPlainPanelColours.
    const bool overPicture = ghost <= 4;
    if (overPicture) {
        FillPanel(panel, kPanelColour);
        QPainterPath outline;
        outline.addRoundedRect(QRectF(0, 0, 120, 120), 14, 14);
        // The mask rounds the 120 x 120 panel's corners with a 14 px radius, so clicks and drawing
        // outside the rounded shape fall through.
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
    // Rows are 16 px apart: over a picture they sit at y = 28, 44, 60 and so on; on plain panels,
    // at 32, 48 and so on.
    int row = overPicture ? 28 : 32;
    for (GhostSetting setting : kGhostSettings) {
        // The up arrow sits at x = 104 over a picture. On plain panels it sits at 136, except for
        // ghost 8's Special row, which uses 128.
        const int up = overPicture ? 104 : ghost == 8 && setting == GhostSetting::Special ? 128 : 136;
        QLabel* arrows[] = {
            AddLabel(panel, QuickPanelLabelName(ghost, setting, "Down"), {down, row}, arrowFont, text, "<"),
            AddLabel(panel, QuickPanelLabelName(ghost, setting, "Up"), {up, row}, arrowFont, text, ">"),
        };
        if (overPicture)
            for (QLabel* arrow : arrows)
                arrow->setCursor(Qt::PointingHandCursor);
        AddLabel(panel, QuickPanelLabelName(ghost, setting, "Nastr"), {value, row}, valueFont, text);
        row += 16;
    }
    // The Test caption is fixed at 32 x 14 so the language switch can write it without resizing.
    if (overPicture)
        AddLabel(panel, QStringLiteral("Lbl_Test_Ghost_%1").arg(ghost), {86, 104}, PixelFont("Verdana", 11), kRowText)
            ->resize(32, 14);
}

void BindQuickPanelArrows(QWidget* window, std::function<void(const QuickPanelHandler&)> click)
{
    auto* filter = new ArrowClickFilter(window, std::move(click));
    for (const QuickPanelHandler& handler : QuickPanelHandlers()) {
        QString label = QString::fromLatin1(handler.name);
        // A handler name is its arrow label's name plus "Click", so removing the last five
        // characters turns "XClick" into "X". Handlers whose label is not found are skipped.
        label.chop(int(qstrlen("Click")));
        if (auto* arrow = window->findChild<QLabel*>(label))
            filter->Watch(arrow, handler);
    }
}

QLabel* QuickPanelLabels::ValueLabel(int ghost, GhostSetting setting) const
{
    // Returns null when the panel for that ghost has not been built.
    return window_->findChild<QLabel*>(QuickPanelLabelName(ghost, setting, "Nastr"));
}

void QuickPanelLabels::SetValueCaption(int ghost, GhostSetting setting, const QString& text)
{
    if (QLabel* label = ValueLabel(ghost, setting)) {
        label->setText(text);
        // Value labels have no fixed width, so each new caption resizes the label to fit.
        label->adjustSize();
    }
}

void QuickPanelLabels::SetValueHint(int ghost, GhostSetting setting, const QString& text)
{
    if (QLabel* label = ValueLabel(ghost, setting))
        label->setToolTip(text);
}
