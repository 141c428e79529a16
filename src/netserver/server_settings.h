#pragma once
// The client server's own settings under ServerKey: three options the window only shows
// and the listener's port.
#include <QtGlobal>
#include <optional>

inline constexpr qint32 kDefaultServerPort = 25963;

struct ServerSettings {
    bool AutoSocket = false;
    bool SocketJurnal = false;
    bool SocketError = false;
    // "ServerSocket"; nothing while it has not been read.
    std::optional<qint32> ServerSocket;

    // Reads "AutoSocket", "SocketJurnal", "SocketError", "ServerSocket" in this order; a
    // missing value gives its default (true, true, false, 25963), and a missing port is
    // written at once. A value of another type throws: it and the values after it keep
    // their empty state (unticked, no port) and nothing is written back.
    void LoadSettings();
    // Writes the three options and, when there is one, the port, in the same order.
    void SaveSettings() const;
};
