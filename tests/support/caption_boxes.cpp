/*
 * Measures where label, button and group box captions are drawn and checks what could hide them.
 * CaptionBoxOf polishes the widget and, by its type, returns the glyph box and the room its style
 * gives it, both in widget coordinates. CaptionProblems collects the window's visible widgets. For
 * each visible captioned widget, CheckCaption maps the box into window coordinates and reports
 * overflow of the room, clipping by an ancestor, or overlap with another control's cover. Each
 * problem is one line naming the widget, its caption and the box.
 */
#include "support/caption_boxes.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocumentFragment>
#include <QVariant>

namespace {
// The glyphs' own box of a caption laid out in room: for one line its ink, which is what
// another control can hide; for several lines the box of their layout.
QRect InkBox(const QFontMetrics& metrics, const QRect& room, int flags, const QString& text)
{
    // layout is the box the lines take in room with the given alignment. For one unwrapped line,
    // the glyphs' tight box is placed into it from the baseline.
    const QRect layout = metrics.boundingRect(room, flags, text);
    // Wrapping only happens when the line's advance exceeds the room's width.
    const bool wraps = (flags & Qt::TextWordWrap) && metrics.horizontalAdvance(text) > room.width();
    if (text.contains(QLatin1Char('\n')) || wraps)
        return layout;
    const QRect tight = metrics.tightBoundingRect(text);
    // tight.top() is negative above the baseline: a layout top of 10, ascent 12 and tight top of
    // -9 put the ink's top at 13.
    const int baseline = layout.top() + metrics.ascent();
    return {layout.left() + tight.left(), baseline + tight.top(), tight.width(), tight.height()};
}

QString PlainCaption(const QLabel* label)
{
    const QString text = label->text();
    // AutoText counts as rich only when Qt guesses markup. Rich text is measured as plain text, so
    // tags add no width.
    const bool rich =
        label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    return rich ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

CaptionBox LabelBox(const QLabel* label)
{
    const QString text = PlainCaption(label);
    // A blank caption gives a null box and is never checked.
    if (text.trimmed().isEmpty())
        return {};
    const QFontMetrics metrics(label->font());
    const int margin = label->margin();
    const QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
    // visualAlignment mirrors left and right in right-to-left layouts, so the box sits where the
    // text is drawn.
    int flags = int(QStyle::visualAlignment(label->layoutDirection(), label->alignment()));
    if (label->wordWrap())
        flags |= Qt::TextWordWrap;
    return {InkBox(metrics, room, flags, text), room};
}

CaptionBox ButtonBox(const QAbstractButton* button)
{
    const QString text = button->text();
    if (text.trimmed().isEmpty())
        return {};
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = text;
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    int flags = Qt::AlignCenter;
    // Check and radio boxes place their text left-aligned in their contents element, while push
    // buttons centre it. Any other button kind is not measured.
    if (qobject_cast<const QCheckBox*>(button)) {
        contents = QStyle::SE_CheckBoxContents;
        flags = Qt::AlignLeft | Qt::AlignVCenter;
    } else if (qobject_cast<const QRadioButton*>(button)) {
        contents = QStyle::SE_RadioButtonContents;
        flags = Qt::AlignLeft | Qt::AlignVCenter;
    } else if (!qobject_cast<const QPushButton*>(button)) {
        return {};
    }
    const QRect room = button->style()->subElementRect(contents, &option, button);
    return {InkBox(QFontMetrics(button->font()), room, flags, text), room};
}

CaptionBox GroupBox(const QGroupBox* group)
{
    if (group->title().trimmed().isEmpty())
        return {};
    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.text = group->title();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    option.textAlignment = group->alignment();
    if (group->isFlat())
        option.features |= QStyleOptionFrame::Flat;
    // The style's label rect gives the title's position, but its width becomes the title's
    // advance. The room is the whole group.
    const QRect label = group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
    const QFontMetrics metrics(group->font());
    const QRect text(label.topLeft(), QSize(metrics.horizontalAdvance(group->title()), label.height()));
    return {text, group->rect()};
}

// Walks only the parents, so a widget is never its own ancestor.
bool IsAncestor(const QWidget* ancestor, const QWidget* widget)
{
    for (const QWidget* w = widget->parentWidget(); w; w = w->parentWidget())
        if (w == ancestor)
            return true;
    return false;
}

// What of the widget can be seen inside the window: its box cut by every parent's.
QRect SeenBox(const QWidget* widget, const QWidget* window)
{
    QRect seen(widget->mapTo(window, QPoint(0, 0)), widget->size());
    // Each parent up to the window clips it. A 100-wide child at x 80 inside a 120-wide parent at
    // x 0 is seen from 80 to 119.
    for (const QWidget* w = widget->parentWidget(); w && w != window; w = w->parentWidget())
        seen &= QRect(w->mapTo(window, QPoint(0, 0)), w->size());
    return seen & window->rect();
}

// What of another widget can hide a caption: a bare label only its own glyphs, any other
// widget its whole box as seen.
QRect CoverOf(const QWidget* other, const QWidget* window)
{
    auto* label = qobject_cast<const QLabel*>(other);
    // A label with a filled background or a pixmap covers its whole box, like any other widget.
    if (!label || label->autoFillBackground() || !label->pixmap().isNull())
        return SeenBox(other, window);
    const CaptionBox box = CaptionBoxOf(label);
    if (box.IsNull())
        return {};
    return box.text.translated(label->mapTo(window, QPoint(0, 0))) & SeenBox(other, window);
}

QString Name(const QWidget* widget)
{
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                          : widget->objectName();
}

QString Box(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

void CheckCaption(const QWidget* window, const QWidget* widget, const QList<QWidget*>& others, QStringList& problems)
{
    const CaptionBox box = CaptionBoxOf(widget);
    if (box.IsNull())
        return;
    const QRect inWindow = box.text.translated(widget->mapTo(window, QPoint(0, 0)));
    const QVariant text = widget->property(qobject_cast<const QGroupBox*>(widget) ? "title" : "text");
    const QString caption = QStringLiteral("%1 \"%2\" at %3").arg(Name(widget), text.toString(), Box(inWindow));
    const QRect seen = SeenBox(widget, window);
    if (!inWindow.intersects(seen))
        return;  // placed out of sight on purpose (below a child window's 520 pixels)
    // A glyph's antialiased edge may pass its advance by a pixel.
    if (!box.room.adjusted(-1, -1, 1, 1).contains(box.text))
        problems << caption + QStringLiteral(": wider or taller than its room %1").arg(Box(box.room));
    else if (!seen.adjusted(-1, -1, 1, 1).contains(inWindow))
        problems << caption + QStringLiteral(": cut off by the edge of a widget around it");
    // own is the widget's whole box in window coordinates, used to spot backgrounds below.
    const QRect own(widget->mapTo(window, QPoint(0, 0)), widget->size());
    for (const QWidget* other : others) {
        // The widget itself and its ancestors and descendants never count as covering its caption.
        if (other == widget || IsAncestor(other, widget) || IsAncestor(widget, other))
            continue;
        if (SeenBox(other, window).contains(own))
            continue;  // the caption sits on it: a background
        const QRect otherBox = CoverOf(other, window);
        if (!otherBox.intersects(inWindow))
            continue;
        // Reported once, for the outermost control that covers the caption.
        const QWidget* parent = other->parentWidget();
        // Skips other when its parent, which is neither the window, an ancestor, nor a background,
        // also covers the caption, so the report names the parent.
        if (parent && parent != window && !IsAncestor(parent, widget) && !SeenBox(parent, window).contains(own) &&
            CoverOf(parent, window).intersects(inWindow))
            continue;
        problems << caption + QStringLiteral(": runs under %1 at %2").arg(Name(other), Box(otherBox));
    }
}
}  // namespace

CaptionBox CaptionBoxOf(const QWidget* widget)
{
    // Polishing applies the style's font and margins first, so the measurements match the drawing.
    // ensurePolished is not const, hence the cast.
    const_cast<QWidget*>(widget)->ensurePolished();
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return LabelBox(label);
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        return ButtonBox(button);
    if (auto* group = qobject_cast<const QGroupBox*>(widget))
        return GroupBox(group);
    return {};
}

// Checks every descendant of the window.
QStringList CaptionProblems(const QWidget* window) { return CaptionProblems(window, window->findChildren<QWidget*>()); }

QStringList CaptionProblems(const QWidget* window, const QList<QWidget*>& captioned)
{
    QList<QWidget*> visible;
    // Only visible widgets can cover a caption, and only visible captioned widgets are checked.
    for (QWidget* w : window->findChildren<QWidget*>())
        if (w->isVisible())
            visible << w;
    QStringList problems;
    for (const QWidget* widget : captioned)
        if (widget->isVisible())
            CheckCaption(window, widget, visible, problems);
    return problems;
}
