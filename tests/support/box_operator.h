#pragma once
// Plays the operator at the program's real message boxes. A box runs its own event
// loop, so the test cannot wait for it in line: a timer looks, from whatever loop is
// running (the box's own included), for an application-modal message box and, while one
// is up, calls the step with it; the step ends the box (PressOk, CloseBox, or a signal)
// and returns true, or returns false to be called again on the next look.
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <functional>

class QMessageBox;

class BoxOperator {
public:
    using Step = std::function<bool(QMessageBox* box)>;
    explicit BoxOperator(Step step);

    static void PressOk(QMessageBox* box);
    // What the window's close button in its title bar does.
    static void CloseBox(QMessageBox* box);

    QStringList texts;  // of every box seen, in order
    int ended = 0;      // boxes the step ended

private:
    Step step_;
    QTimer timer_;
    QPointer<QMessageBox> current_;
    bool done_ = false;  // the step has ended the current box
};
