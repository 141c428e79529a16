#pragma once
// Plain TCP helpers for talking to the program's listeners byte for byte on 127.0.0.1.
#include <string>

// Connects, sends `request`, reads until the server closes; the whole answer, or
// empty when the connection failed. Gives up after a few seconds of silence. `from` is
// the local loopback address to connect from.
std::string RawExchange(int port, const std::string& request, const char* from = "127.0.0.1");

// The status code of an HTTP answer; 0 when there is none.
int StatusOf(const std::string& answer);

// A connected socket that sends nothing (an idle client); -1 on failure.
int ConnectIdle(int port, const char* from = "127.0.0.1");

// A port nothing listens on right now, from outside the range the system hands out to
// outgoing connections, so that no connection of a test running in parallel sits on it.
int FreePort();
