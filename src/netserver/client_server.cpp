/*
 * Serves the line-based client protocol, where each line is SOH-separated fields ending in LF and
 * the first field names the command. ServerClientRead cuts arrivals into lines, and
 * ProcessClientLine hands each line to a Do handler and then broadcasts the user-variables line. A
 * TClientSession attached to each socket holds its line and, after login, its user. Login,
 * disconnect and the operator's close actions rebuild ActiveClients and send every logged-in
 * client the list of logged-in names. ClientActions keeps one entry per sender, found by name
 * through SameTextCp1251.
 */
#include "netserver/client_server.h"

#include "netserver/cp1251.h"
#include "netserver/strtok.h"
#include "platform/app_error.h"
#include "platform/monotonic_clock.h"
#include "platform/shell.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace {
constexpr char SOH = '\x01';
constexpr char LF = '\n';

// Field 1 holds the command word, and the arguments start at field 2.
QByteArray Field(const QByteArray& line, int n) { return ExtractToken(SOH, n, line); }

// A decimal integer with an optional sign, within 32 bits.
std::optional<qint32> ParseInteger(const QByteArray& text)
{
    const char* first = text.constData();
    const char* last = first + text.size();
    // The plus sign is stripped by hand because from_chars accepts only a minus, and "+-5" is
    // refused so the sign cannot appear twice.
    const bool plus = first != last && *first == '+';
    if (plus)
        ++first;
    if (first == last || (plus && *first == '-'))
        return std::nullopt;
    qint32 value = 0;
    // Trailing characters, overflow and a bare sign all give nullopt: "12x", "3000000000" and "+"
    // each fail.
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last)
        return std::nullopt;
    return value;
}

// Text that cannot be encoded in CP1251 becomes an empty array instead of failing.
QByteArray Cp1251(const QString& text) { return ToCp1251(text).value_or(QByteArray()); }

QByteArray BuildUserVariablesLine()
{
    QByteArray line = "UserVariables";
    // 160 fields follow the word. Fields 5 and 10 hold "0", fields 12 through 20 are empty, and
    // each other field holds its own number, so the line runs "…4 SOH 0 SOH 6…".
    for (int k = 1; k <= 160; ++k) {
        line += SOH;
        if (k == 5 || k == 10)
            line += '0';
        else if (k < 12 || k > 20)
            line += QByteArray::number(k);
    }
    line += LF;
    return line;
}
}  // namespace

const QByteArray& UserVariablesLine()
{
    // Built once, on first use, and then shared by every broadcast.
    static const QByteArray line = BuildUserVariablesLine();
    return line;
}

ClientServer::ClientServer(UserRegister& users, QObject* socketOwner) : NetServer(socketOwner), Users(users)
{
    // The same limits object gates incoming lines and records failed logins.
    NetServer.SetLineGate(limits_);
    // Only the error handler is set here. The connect, read and disconnect handlers wait for
    // AttachClientEvents, so no client is served until that runs.
    NetServer.OnClientError = [this](ClientSocket* socket, SocketErrorEvent event, int& code) {
        ServerClientError(socket, event, code);
    };
}

void ClientServer::AttachClientEvents()
{
    NetServer.OnClientConnect = [this](ClientSocket* socket) { ServerClientConnect(socket); };
    NetServer.OnClientDisconnect = [this](ClientSocket* socket) { ServerClientDisconnect(socket); };
    NetServer.OnClientRead = [this](ClientSocket* socket) { ServerClientRead(socket); };
}

void ClientServer::ClearClientActions()
{
    ClientActions.clear();
    if (OnClientActionsChanged)
        OnClientActionsChanged();
}

// The cast assumes the only data ever set on a socket is the TClientSession from
// ServerClientConnect.
TClientSession* ClientServer::SessionOf(ClientSocket* socket) { return static_cast<TClientSession*>(socket->Data()); }

bool ClientServer::IsLoggedIn(ClientSocket* socket)
{
    const TClientSession* session = SessionOf(socket);
    // A session with a user counts only while its socket is still connected.
    return socket->Connected() && session && session->User;
}

// ---- connection events ----------------------------------------------------------

void ClientServer::ServerClientConnect(ClientSocket* socket) { socket->SetData(std::make_unique<TClientSession>()); }

void ClientServer::ServerClientDisconnect(ClientSocket* socket)
{
    // The session is read before it is destroyed, because only it tells whether this client had
    // logged in.
    std::unique_ptr<SocketData> record = socket->TakeData();
    const auto* session = static_cast<const TClientSession*>(record.get());
    const bool wasLoggedIn = session && session->User;
    Beep();
    record.reset();
    // A connection that never logged in changes no list: nobody is told.
    if (wasLoggedIn)
        RefreshActiveClients();
}

void ClientServer::ServerClientError(ClientSocket* socket, SocketErrorEvent, int& errorCode)
{
    socket->Close();
    errorCode = 0;
}

void ClientServer::ServerClientRead(ClientSocket* socket)
{
    if (!socket->Connected())
        return;
    TClientSession* session = SessionOf(socket);
    if (!session)
        return;
    // The server hands over whole lines only, a few at a time; each is handled whole
    // (its replies and the user-variables line) before the next.
    const QByteArray arrival = socket->ReceiveText();
    // Each line is appended without its LF, so handlers see only its fields.
    for (qsizetype pos = 0, lf; (lf = arrival.indexOf(LF, pos)) >= 0; pos = lf + 1) {
        session->LineBuffer.append(arrival.constData() + pos, lf - pos);
        try {
            ProcessClientLine(socket);
        } catch (...) {
            // The rest of the arrival is dropped; the next line starts afresh.
            if (SessionOf(socket) == session)
                session->LineBuffer.clear();
            throw;
        }
        if (SessionOf(socket) != session)
            return;  // closed while its line was handled: the rest is dropped
        session->LineBuffer.clear();
    }
}

void ClientServer::ProcessClientLine(ClientSocket* socket)
{
    // A copy, because the handler may end the session that holds the buffer.
    const QByteArray line = SessionOf(socket)->LineBuffer;
    const QByteArray word = Field(line, 1);
    if (word == "login")
        DoLogin(socket, line);
    else if (word == "ExecCommand")
        DoExecCommand(socket, line);
    else if (word == "SendMessageTo")
        DoSendMessageTo(socket, line);
    else if (word == "ClientAction")
        DoClientAction(socket, line);
    // Sent after every line, whether or not the command word was known, but not after a line whose
    // handler threw.
    SendUserVariables();
}

// ---- commands -------------------------------------------------------------------

void ClientServer::DoLogin(ClientSocket* socket, const QByteArray& line)
{
    const QByteArray name = Field(line, 2);
    const QByteArray password = Field(line, 3);
    const QString address = socket->RemoteAddress();
    // Only one logged-in client is allowed per remote address: a second login from that address is
    // refused before the name and password are looked up.
    for (int i = 0; i < NetServer.ActiveConnections(); ++i) {
        ClientSocket* other = NetServer.Connections(i);
        if (IsLoggedIn(other) && other->RemoteAddress() == address) {
            socket->SendText(QByteArrayLiteral("AlreadyConnected\n"));
            return;
        }
    }
    TNetUser* user = Users.Find(name, password);
    if (!user) {
        // Only an unknown name or wrong password is reported to the limits, not the
        // AlreadyConnected refusal.
        limits_->LoginFailed(address, MonotonicMillis());
        socket->SendText(QByteArrayLiteral("AcsessDeny\n"));
        return;
    }
    TClientSession* session = SessionOf(socket);
    session->LoggedIn = true;
    session->User = user;
    socket->SetTrusted(true);
    // The refresh comes first, so the new client gets the logged list before its privileges and
    // its LoggedAs reply.
    RefreshActiveClients();
    SendPrivileges(socket, *user);
    socket->SendText("LoggedAs" + QByteArray(1, SOH) + name + LF);
}

void ClientServer::DoExecCommand(ClientSocket* socket, const QByteArray& line)
{
    if (!IsLoggedIn(socket))
        return;
    const QByteArray field = Field(line, 2);
    const auto n = ParseInteger(field);
    // A non-numeric argument throws, and ServerClientRead drops the line's buffer and passes the
    // exception on.
    if (!n)
        throw AppError(QStringLiteral("'%1' is not a valid integer value").arg(FromCp1251(field)));
    // Numbers outside 1..4, and commands the user's record does not allow, are ignored without a
    // reply.
    if (*n >= 1 && *n <= 4 && SessionOf(socket)->User->Command(*n))
        RunClientCommand(*n);
}

void ClientServer::RunClientCommand(int n)
{
    // No command has an action yet.
    if (OnClientCommand)
        OnClientCommand(n);
}

void ClientServer::DoSendMessageTo(ClientSocket* socket, const QByteArray& line)
{
    if (!IsLoggedIn(socket))
        return;
    const QByteArray target = Field(line, 2);
    const QByteArray message =
        "ShowMessageFrom" + QByteArray(1, SOH) + SessionOf(socket)->User->Name() + SOH + Field(line, 3) + LF;
    for (int i = 0; i < NetServer.ActiveConnections(); ++i) {
        ClientSocket* other = NetServer.Connections(i);
        // Every other logged-in connection whose user has exactly the target name gets the
        // message; this comparison is byte for byte, not through SameTextCp1251.
        if (other != socket && IsLoggedIn(other) && SessionOf(other)->User->Name() == target)
            other->SendText(message);
    }
}

void ClientServer::DoClientAction(ClientSocket* socket, const QByteArray& line)
{
    if (!IsLoggedIn(socket))
        return;
    const QByteArray sender = SessionOf(socket)->User->Name();
    // A missing or non-numeric field becomes 0 here instead of throwing, so "abc" gives "0".
    auto number = [&](int n) { return QByteArray::number(ParseInteger(Field(line, n)).value_or(0)); };
    auto quoted = [&](int n) { return '"' + Field(line, n) + '"'; };
    static const QByteArray from = Cp1251(QStringLiteral("От "));
    static const QByteArray received = Cp1251(QStringLiteral(" получено: "));
    // With sender Bob and fields 1, 2, 3, a, b, c this gives the CP1251 text От Bob получено:
    // 1,2,3,"a","b","c".
    const QByteArray text = from + sender + received + number(2) + ',' + number(3) + ',' + number(4) + ',' + quoted(5) +
                            ',' + quoted(6) + ',' + quoted(7) + '.';
    SetClientAction(sender, text);
}

void ClientServer::SetClientAction(const QByteArray& sender, const QByteArray& text)
{
    const QByteArray entry = sender + ':' + text;
    bool replaced = false;
    for (QByteArray& existing : ClientActions) {
        // An entry's sender is the text before its first colon.
        const qsizetype colon = existing.indexOf(':');
        if (colon >= 0 && SameTextCp1251(existing.left(colon), sender)) {
            existing = entry;
            replaced = true;
            break;
        }
    }
    if (!replaced)
        ClientActions.append(entry);
    if (OnClientActionsChanged)
        OnClientActionsChanged();
}

void ClientServer::SendPrivileges(ClientSocket* socket, const TNetUser& user)
{
    socket->SendText(QByteArrayLiteral("BeginPrivileges\n"));
    // One line per command number 1..4, with 1 where the user may run it and 0 where not.
    for (int i = 1; i <= 4; ++i)
        socket->SendText("Privilege" + QByteArray(1, SOH) + QByteArray::number(i) + SOH +
                         (user.Command(i) ? '1' : '0') + LF);
    if (user.EditEnable())
        socket->SendText(QByteArrayLiteral("EditEnable\n"));
    socket->SendText(QByteArrayLiteral("EndPrivileges\n"));
}

void ClientServer::SendLoggedList(ClientSocket* socket)
{
    TClientSession* receiver = SessionOf(socket);
    if (!receiver || !receiver->User)
        return;
    const QByteArray own = receiver->User->Name();
    socket->SendText(QByteArrayLiteral("BeginLogged\n"));
    // Names already sent are skipped, so a user on several connections is listed once, and the
    // receiver's own name is never listed.
    QList<QByteArray> sent;
    for (int i = 0; i < NetServer.ActiveConnections(); ++i) {
        // Sending can close the receiver, so its session is checked again before each step, and
        // EndLogged is not sent once it is gone.
        if (SessionOf(socket) != receiver)
            return;  // the receiver was closed meanwhile
        ClientSocket* other = NetServer.Connections(i);
        if (!IsLoggedIn(other))
            continue;
        const QByteArray name = SessionOf(other)->User->Name();
        if (name == own ||
            std::any_of(sent.begin(), sent.end(), [&](const QByteArray& s) { return SameTextCp1251(s, name); }))
            continue;
        socket->SendText("Logged" + QByteArray(1, SOH) + name + LF);
        sent.append(name);
    }
    if (SessionOf(socket) == receiver)
        socket->SendText(QByteArrayLiteral("EndLogged\n"));
}

void ClientServer::RefreshActiveClients()
{
    // The list is rebuilt from nothing, so every checked mark is cleared.
    ActiveClients.clear();
    for (int i = 0; i < NetServer.ActiveConnections(); ++i) {
        ClientSocket* socket = NetServer.Connections(i);
        if (!IsLoggedIn(socket))
            continue;
        const QByteArray name = SessionOf(socket)->User->Name();
        if (std::none_of(ActiveClients.begin(), ActiveClients.end(),
                         [&](const ActiveClient& c) { return SameTextCp1251(c.name, name); }))
            ActiveClients.append(ActiveClient{name, false});
    }
    if (OnActiveClientsChanged)
        OnActiveClientsChanged();
    // Each logged-in client then gets the whole list again.
    for (int i = 0; i < NetServer.ActiveConnections(); ++i) {
        ClientSocket* socket = NetServer.Connections(i);
        if (IsLoggedIn(socket))
            SendLoggedList(socket);
    }
}

void ClientServer::SendUserVariables()
{
    // Every open connection, also those that have sent no whole line yet.
    NetServer.SendToAll(UserVariablesLine());
}

// ---- operator's actions ---------------------------------------------------------

void ClientServer::CloseLoggedInWhere(const std::function<bool(const QByteArray& name)>& match)
{
    // Every matching connection is closed first, and the lists are rebuilt only once at the end.
    for (int i = 0; i < NetServer.ActiveConnections(); ++i) {
        ClientSocket* socket = NetServer.Connections(i);
        if (IsLoggedIn(socket) && match(SessionOf(socket)->User->Name()))
            socket->Close();
    }
    RefreshActiveClients();
}

void ClientServer::CloseAllClients()
{
    // The names are copied first because closing and refreshing rebuild ActiveClients while the
    // match runs. Here a name matches only exactly, whereas CloseCheckedClients compares through
    // SameTextCp1251.
    QList<QByteArray> names;
    for (const ActiveClient& client : ActiveClients)
        names.append(client.name);
    CloseLoggedInWhere([&](const QByteArray& name) { return names.contains(name); });
}

void ClientServer::CloseCheckedClients()
{
    QList<QByteArray> names;
    for (const ActiveClient& client : ActiveClients)
        if (client.checked)
            names.append(client.name);
    CloseLoggedInWhere([&](const QByteArray& name) {
        return std::any_of(names.begin(), names.end(), [&](const QByteArray& n) { return SameTextCp1251(n, name); });
    });
}

void ClientServer::DeleteUser(int index)
{
    // An index outside the register skips the removal, but the users are still saved.
    if (index >= 0 && index < Users.Count()) {
        const TNetUser* record = Users.Record(index);
        for (int i = 0; i < NetServer.ActiveConnections(); ++i) {
            ClientSocket* socket = NetServer.Connections(i);
            const TClientSession* session = SessionOf(socket);
            // Connections are matched by the record's address, so only sessions of that exact
            // record are closed, and that happens before the record is removed.
            if (socket->Connected() && session && session->User == record)
                socket->Close();
        }
        Users.RemoveAt(index);
    }
    Users.SaveUsers();
}
