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

// The longest line a client may send (without its LF); a connection that goes past it
// is closed.
inline constexpr qsizetype kMaxLineLength = 64 * 1024;

// Lines of one connection handled in one turn of the event loop, at most kLinesPerTurn
// and for no longer than kTurnMillis (a line can cost a send to every connection); the
// rest wait for the next turn, so that other connections, timers and painting go on.
inline constexpr int kLinesPerTurn = 16;
inline constexpr int kTurnMillis = 5;
// A connection held back by a limit looks again this often, so that it goes on as soon
// as the limit lets it.
inline constexpr int kRecheckMillis = 50;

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
    // How long the next whole line of a connection that has not logged in must wait for
    // the peer limits; when 0, the line is counted as handled.
    qint64 WaitBeforeLine(ClientSocket* socket, const QByteArray& line);

    static TClientSession* SessionOf(ClientSocket* socket);
    static bool IsLoggedIn(ClientSocket* socket);
    void CloseLoggedInWhere(const std::function<bool(const QByteArray& name)>& match);
    void SetClientAction(const QByteArray& sender, const QByteArray& text);

    PeerLimits limits_;
};
