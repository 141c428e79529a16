#pragma once
// The record of one accepted connection, held in its data slot from the accept until
// the connection ends.
#include "platform/server_socket.h"

#include <QByteArray>

class TNetUser;

class TClientSession : public SocketData {
public:
    TNetUser* User = nullptr;  // the registered client logged in as; not owned
    QByteArray LineBuffer;     // bytes received since the last LF
    bool LoggedIn = false;     // set together with User, never cleared
};
