#pragma once
// Where the captions of a window's labels, buttons and group boxes are drawn, measured
// with their own fonts, and what would hide part of one: the room its widget gives it,
// the edge of a widget around it, or another control lying over it.
#include <QList>
#include <QRect>
#include <QStringList>

class QWidget;

struct CaptionBox {
    QRect text;  // where the caption's glyphs go, in the widget's coordinates
    QRect room;  // where the widget can draw them
    bool IsNull() const { return text.isNull(); }
};

// The caption box of a label, button, check box, radio button or group box; null for
// other widgets and for an empty caption.
CaptionBox CaptionBoxOf(const QWidget* widget);

// One line per visible caption of the window (or of the given widgets) that is cut off
// or runs under another visible control; empty when every caption is whole and clear.
QStringList CaptionProblems(const QWidget* window);
QStringList CaptionProblems(const QWidget* window, const QList<QWidget*>& captioned);
