// The least a Qt program with a window and a 100-ms cursor poll costs at rest: one
// window shown and one timer reading the cursor position, nothing else. The idle
// benchmark measures the program beside it.
#include <QApplication>
#include <QCursor>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(800, 600);
    window.show();
    QPoint last;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] { last = QCursor::pos(); });
    poll.start(100);
    return QApplication::exec();
}
