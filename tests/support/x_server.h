#pragma once
// A private Xvfb display for one test, which the test can also kill as a dying X
// session would, and whose top-level windows it can see and ask to close. Like a
// desktop's X server, which always has clients, it does not reset when the last one
// leaves (a program's look for a server is one).
#include <sys/types.h>
#include <QList>
#include <QSize>
#include <QString>

class XServer {
public:
    XServer();
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool Running() const { return !display_.isEmpty(); }
    QString Display() const { return display_; }
    // Ends the server at once (SIGKILL), as when the X session dies.
    void Kill();

    // The sizes of the top-level windows that are shown.
    QList<QSize> ShownWindows() const;
    // Sends each shown top-level window of that size the window manager's close request;
    // returns how many.
    int CloseShownWindows(QSize size) const;

private:
    pid_t pid_ = -1;
    QString display_;
};
