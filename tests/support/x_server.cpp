/*
 * Starts Xvfb as a child process, reads the display number it reports through a pipe, and kills
 * and reaps it on demand or on destruction. Each window query opens a new XCB connection, walks
 * the root window's direct children that are mapped and not override-redirect, and passes each one
 * to a callback that reads its geometry or sends it a WM_DELETE_WINDOW client message. XCB replies
 * are owned by unique_ptr and released with free.
 */
#include "support/x_server.h"

#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <QByteArray>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {
struct XcbFree {
    void operator()(void* p) const { std::free(p); }
};
template <class T>
using XcbReply = std::unique_ptr<T, XcbFree>;

xcb_atom_t Atom(xcb_connection_t* c, const char* name)
{
    XcbReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr));
    // XCB_ATOM_NONE when the server gives no reply.
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Runs f(connection, window) for each shown top-level window.
template <class F>
int ForEachShownWindow(const QString& display, F f)
{
    xcb_connection_t* c = xcb_connect(display.toLatin1().constData(), nullptr);
    // xcb_connect returns a connection object even on failure, which must still be disconnected;
    // with no server running this gives a count of 0.
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return 0;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    int count = 0;
    XcbReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr));
    if (tree) {
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
            XcbReply<xcb_get_window_attributes_reply_t> attributes(
                xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), nullptr));
            // Unmapped windows and override-redirect ones, which set their own place without a
            // window manager, are not counted.
            if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE || attributes->override_redirect)
                continue;
            f(c, children[i]);
            ++count;
        }
    }
    // Sends any queued requests, such as the close messages, before the connection goes.
    xcb_flush(c);
    xcb_disconnect(c);
    return count;
}
}  // namespace

XServer::XServer()
{
    int pipeFds[2];
    // On failure pid_ stays -1 and display_ stays empty, so Running() is false and Kill() does
    // nothing.
    if (::pipe(pipeFds) != 0)
        return;
    const QByteArray fd = QByteArray::number(pipeFds[1]);
    pid_ = ::fork();
    // If exec fails the child exits with 127; its end of the pipe closes and the parent reads
    // end-of-file with no number.
    if (pid_ == 0) {
        ::close(pipeFds[0]);
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.constData(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                 "-noreset", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    // Xvfb writes its display number once it accepts connections.
    QByteArray number;
    char ch;
    // Blocks until Xvfb writes its line or exits; for example "1\n" gives the display ":1".
    while (::read(pipeFds[0], &ch, 1) == 1 && ch != '\n')
        number += ch;
    ::close(pipeFds[0]);
    if (!number.isEmpty())
        display_ = QStringLiteral(":") + QString::fromLatin1(number);
}

XServer::~XServer() { Kill(); }

void XServer::Kill()
{
    // Covers a failed fork as well as a second call; waitpid reaps the child so it is not left as
    // a zombie.
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

QList<QSize> XServer::ShownWindows() const
{
    QList<QSize> sizes;
    ForEachShownWindow(display_, [&sizes](xcb_connection_t* c, xcb_window_t window) {
        XcbReply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
        if (geometry)
            sizes << QSize(geometry->width, geometry->height);
    });
    return sizes;
}

int XServer::CloseShownWindows(QSize size) const
{
    int closed = 0;
    ForEachShownWindow(display_, [size, &closed](xcb_connection_t* c, xcb_window_t window) {
        XcbReply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
        // Only an exact width and height match is sent the request.
        if (!geometry || QSize(geometry->width, geometry->height) != size)
            return;
        ++closed;
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        // Format 32 makes the server read data32, which holds the protocol atom and then the
        // timestamp.
        event.format = 32;
        event.window = window;
        event.type = Atom(c, "WM_PROTOCOLS");
        event.data.data32[0] = Atom(c, "WM_DELETE_WINDOW");
        event.data.data32[1] = XCB_CURRENT_TIME;
        // With an empty event mask the event goes to the client that created the window.
        xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    });
    // This counts the requests sent, not the windows that actually closed.
    return closed;
}
