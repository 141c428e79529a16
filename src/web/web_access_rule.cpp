/*
 * Decides HTTP Basic authentication for the web listener. A header value is trimmed, its scheme is
 * checked, and its base64 is decoded and split into login and password. Both parts are hashed with
 * SHA-256 and compared with digests of the two configured pairs, which are made once at
 * construction, by a comparison that does not stop at the first difference. Answer turns the
 * outcome into a 200 or into a 401 that carries the challenge.
 */
#include "web/web_access_rule.h"

#include <QCryptographicHash>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool IsBasicScheme(std::string_view scheme)
{
    // OR-ing in the ASCII bit 0x20 folds upper case into lower, so "BASIC" and "Basic" both pass.
    constexpr std::string_view kBasic = "basic";
    if (scheme.size() != kBasic.size())
        return false;
    for (size_t i = 0; i < kBasic.size(); ++i)
        if (char(scheme[i] | 0x20) != kBasic[i])
            return false;
    return true;
}

QByteArray Digest(const QByteArray& text) { return QCryptographicHash::hash(text, QCryptographicHash::Sha256); }

// Compares two digests of equal length without stopping at the first difference.
bool SameDigest(const QByteArray& a, const QByteArray& b)
{
    // A length mismatch counts as a difference from the start; SHA-256 digests are always 32
    // bytes, so here the loop covers every byte.
    unsigned char difference = a.size() == b.size() ? 0 : 1;
    for (qsizetype i = 0; i < a.size() && i < b.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

}  // namespace

std::optional<BasicCredentials> ParseBasicCredentials(std::string_view header)
{
    header = Trimmed(header);
    const size_t blank = header.find_first_of(" \t");
    if (blank == std::string_view::npos || !IsBasicScheme(header.substr(0, blank)))
        return std::nullopt;
    // The encoded part starts after the first blank; extra blanks before it are trimmed away, but
    // a blank inside it rejects the header.
    const std::string_view encoded = Trimmed(header.substr(blank));
    if (encoded.empty() || encoded.find_first_of(" \t") != std::string_view::npos)
        return std::nullopt;

    const auto decoded = QByteArray::fromBase64Encoding(QByteArray(encoded.data(), qsizetype(encoded.size())),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    const QByteArray& text = decoded.decoded;
    const qsizetype colon = text.indexOf(':');
    if (colon < 0)
        return std::nullopt;
    // The text is split at the first colon: "admin:a:b" gives login "admin" and password "a:b",
    // and ":x" gives an empty login.
    return BasicCredentials{text.left(colon), text.mid(colon + 1)};
}

WebAccessRule::WebAccessRule(const WebLoginPair& user, const WebLoginPair& admin)
    : user_(ConfiguredDigestsOf(user)), admin_(ConfiguredDigestsOf(admin))
{
}

WebAccessRule::Digests WebAccessRule::ConfiguredDigestsOf(const WebLoginPair& pair)
{
    Digests digests = DigestsOf(pair.login.toUtf8(), pair.password.toUtf8());
    // A blank login marks the pair as not configured, so Matches rejects it whatever is sent.
    digests.configured = !pair.login.isEmpty();
    return digests;
}

WebAccessRule::Digests WebAccessRule::DigestsOf(const QByteArray& login, const QByteArray& password)
{
    return Digests{Digest(login), Digest(password)};
}

bool WebAccessRule::Matches(const Digests& expected, const Digests& given)
{
    // Both halves are always compared, so the time does not tell which one was wrong.
    const bool login = SameDigest(expected.login, given.login);
    const bool password = SameDigest(expected.password, given.password);
    return login & password & expected.configured;
}

bool WebAccessRule::Allows(std::string_view authorization) const
{
    const std::optional<BasicCredentials> credentials = ParseBasicCredentials(authorization);
    if (!credentials)
        return false;
    const Digests given = DigestsOf(credentials->login, credentials->password);
    // Both pairs are always checked, and the bitwise | does not short-circuit, so the time does
    // not tell which pair matched.
    const bool user = Matches(user_, given);
    const bool admin = Matches(admin_, given);
    return user | admin;
}

HttpReply WebAccessRule::Answer(const HttpRequest& request) const
{
    if (Allows(request.authorization))
        return HttpReply{200, {}};
    return HttpReply{401, {{"WWW-Authenticate", kChallenge}}};
}
