#pragma once
// Who the web listener lets in: a request whose HTTP Basic credentials equal the user's
// or the administrator's login and password. The rule keeps its own copy of the two
// pairs, taken when the listener starts, and is only read afterwards, so the listener's
// worker threads may share it.
#include "platform/http_listener.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <string_view>

struct BasicCredentials {
    QByteArray login;
    QByteArray password;
};

// The login and password of an Authorization header value of the Basic scheme: the
// scheme (any letter case), blanks, then base64 of "login:password", split at the first
// colon, so a password may hold colons. Nothing for another scheme, bad base64 or a
// decoded text without a colon.
std::optional<BasicCredentials> ParseBasicCredentials(std::string_view header);

struct WebLoginPair {
    QString login;
    QString password;
};

class WebAccessRule {
public:
    WebAccessRule(const WebLoginPair& user, const WebLoginPair& admin);

    // True when the header carries one of the two pairs exactly (letter case counts).
    // A pair with a blank login is not configured and matches nothing. Takes the same
    // time whichever part of a pair differs.
    bool Allows(std::string_view authorization) const;

    // 200 without a body for the two pairs; 401 with a Basic challenge for the rest.
    HttpReply Answer(const HttpRequest& request) const;

    // The charset has browsers send non-ASCII logins and passwords as UTF-8.
    static constexpr const char* kChallenge = "Basic realm=\"Tarquell\", charset=\"UTF-8\"";

private:
    struct Digests {
        QByteArray login;
        QByteArray password;
        bool configured = true;
    };
    static Digests DigestsOf(const QByteArray& login, const QByteArray& password);
    static Digests ConfiguredDigestsOf(const WebLoginPair& pair);
    static bool Matches(const Digests& expected, const Digests& given);

    Digests user_;
    Digests admin_;
};
