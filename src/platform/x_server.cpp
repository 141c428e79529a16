/*
 * Returns false at once when DISPLAY is unset or empty. Otherwise it makes one XCB connection to
 * test for errors and always disconnects it.
 */
#include "platform/x_server.h"

#include <xcb/xcb.h>
#include <cstdlib>

bool XServerReachable()
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        return false;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool reachable = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return reachable;
}
