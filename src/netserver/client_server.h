#pragma once
// The client server's protocol: LF-terminated lines with fields split at SOH, the
// sessions of the connections, logins against the register, the logged lists, the
// message relay, the client-action record and the permission check of commands.
// Plain logic over the server socket; the window binds its lists to it.
#include "netserver/client_session.h"
#include "netserver/peer_limits.h"
#include "netserver/user_register.h"
#include "platform/server_socket.h"

#include <QByteArray>
#include <QList>
#include <functional>
#include <memory>

// The longest line a client may send (without its LF); a connection that goes past it
// is closed.
inline constexpr qsizetype kMaxLineLength = ServerSocket::kMaxLineLength;

// The line every connection gets after every handled line: always these 527 bytes.
const QByteArray& UserVariablesLine();

class ClientServer {
public:
    explicit ClientServer(UserRegister& users, QObject* socketOwner = nullptr);

    ServerSocket NetServer;
    UserRegister& Users;

    // The active-client list: one entry per distinct logged-in name (any letter case),
    // with the operator's tick.
    struct ActiveClient {
        QByteArray name;
        bool checked = false;
    };
    QList<ActiveClient> ActiveClients;
    // The client-action record: "name:text" lines, one per sender.
    QList<QByteArray> ClientActions;
    std::function<void()> OnActiveClientsChanged;
    std::function<void()> OnClientActionsChanged;

    // Assigns the connect, disconnect and read handlers (the error handler is assigned
    // from the start).
    void AttachClientEvents();
    void ClearClientActions();

    // Server socket events.
    void ServerClientConnect(ClientSocket* socket);
    void ServerClientDisconnect(ClientSocket* socket);
    void ServerClientError(ClientSocket* socket, SocketErrorEvent errorEvent, int& errorCode);
    void ServerClientRead(ClientSocket* socket);
    void ProcessClientLine(ClientSocket* socket);

    // Commands and replies.
    void DoLogin(ClientSocket* socket, const QByteArray& line);
    void DoExecCommand(ClientSocket* socket, const QByteArray& line);
    void RunClientCommand(int n);
    void DoSendMessageTo(ClientSocket* socket, const QByteArray& line);
    void DoClientAction(ClientSocket* socket, const QByteArray& line);
    void SendPrivileges(ClientSocket* socket, const TNetUser& user);
    void SendLoggedList(ClientSocket* socket);
    void RefreshActiveClients();
    void SendUserVariables();

    // Close operations of the window: only logged-in connections, matched by their
    // user's name exactly (all) or in any case (ticked).
    void CloseAllClients();
    void CloseCheckedClients();
    // Deletes a registered client, closing its connections first; saves in any case.
    void DeleteUser(int index);

    // What the executor ran, for whoever watches it (the executor itself does nothing).
    std::function<void(int n)> OnClientCommand;

private:
    static TClientSession* SessionOf(ClientSocket* socket);
    static bool IsLoggedIn(ClientSocket* socket);
    void CloseLoggedInWhere(const std::function<bool(const QByteArray& name)>& match);
    void SetClientAction(const QByteArray& sender, const QByteArray& text);

    // Shared with the server's connection thread, which holds lines back by them.
    std::shared_ptr<PeerLimits> limits_ = std::make_shared<PeerLimits>();
};
