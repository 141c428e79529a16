/*
 * Drives message boxes from a 5 ms timer. On each tick, if the active modal widget is a visible
 * QMessageBox, its text is recorded once and the step is called on later ticks until it returns
 * true.
 */
#include "support/box_operator.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMessageBox>
#include <QPushButton>

BoxOperator::BoxOperator(Step step) : step_(std::move(step))
{
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        // A new box clears done_, so every box gets its own steps.
        if (box != current_) {
            current_ = box;
            done_ = false;
            texts << box->text();
        }
        if (!done_ && step_(box)) {
            done_ = true;
            ++ended;
        }
    });
    timer_.start();
}

void BoxOperator::PressOk(QMessageBox* box) { box->button(QMessageBox::Ok)->click(); }

void BoxOperator::CloseBox(QMessageBox* box)
{
    QCloseEvent event;
    QApplication::sendEvent(box, &event);
}
