#pragma once
// A running client server on a free port over a temporary store with the three default
// clients, with the beeps and error boxes recorded.
#include "netserver/client_server.h"
#include "netserver/user_register.h"
#include "support/line_client.h"
#include "support/recorders.h"
#include "support/temp_hive.h"

#include <gtest/gtest.h>
#include <memory>

class ServerFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        users.LoadUsers();
        server.AttachClientEvents();
        server.NetServer.SetPort(0);
        server.NetServer.Open();
        port = quint16(server.NetServer.ListeningPort());
    }

    // A connected client from the given loopback address, accepted by the server (its
    // connection thread: the interface thread meets it with its first whole line).
    LineClient& Connect(const QString& address = QStringLiteral("127.0.0.1"))
    {
        clients.push_back(std::make_unique<LineClient>(address));
        LineClient& client = *clients.back();
        const int before = Connected();
        EXPECT_TRUE(client.Connect(port));
        EXPECT_TRUE(WaitUntil([&] { return Connected() > before; }));
        return client;
    }
    // A client logged in as Client_<n> (password Zt_<n>), its login replies taken.
    LineClient& LogIn(const QString& address, int n)
    {
        LineClient& client = Connect(address);
        EXPECT_TRUE(client.LogIn(n, 10000)) << client.Receive(0).join('\n').toStdString();
        return client;
    }
    // Connections open on the server, whether they have sent a line or not.
    int Connected() const { return server.NetServer.OpenConnections(); }
    QStringList ActiveNames() const
    {
        QStringList names;
        for (const auto& c : server.ActiveClients)
            names << QString::fromLatin1(c.name);
        return names;
    }

    TempHive hive;
    ShellRecorder shell;
    ErrorBoxRecorder errors;
    UserRegister users;
    ClientServer server{users};
    quint16 port = 0;
    std::vector<std::unique_ptr<LineClient>> clients;
};
