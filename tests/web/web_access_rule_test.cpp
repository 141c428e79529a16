/*
 * Checks the rule that lets in exactly two configured login/password pairs from an HTTP Basic
 * Authorization value. A table of header texts runs through a parameterised suite that calls
 * Allows directly. Other tests cover pairs with a blank login, which never match, and splitting at
 * the first colon through ParseBasicCredentials. They also cover UTF-8 comparison of non-ASCII
 * text and the reply that Answer builds for success and refusal.
 */
#include "web/web_access_rule.h"
#include "support/named_rows.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Encodes the raw bytes it is given, so the tests can send the UTF-8 or the Latin-1 form of the
// same text.
std::string Basic(const QByteArray& loginAndPassword) { return "Basic " + loginAndPassword.toBase64().toStdString(); }

// The first pair is the user pair and the second the admin pair, which the mixing rows below rely
// on.
const WebAccessRule kRule{{"user", "1"}, {"admin", "2"}};

struct HeaderCase {
    const char* name;
    std::string header;
    bool allowed;
};
// Lets gtest print a failing row by its name instead of dumping the struct's bytes.
void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.name; }

// The scheme word matches in any letter case, and blanks around the scheme and the credentials are
// skipped. The base64 must be exact: padding may be left out but may not come first, and blanks,
// NULs or other characters inside it refuse the header. Login and password compare byte for byte,
// so letter case and a trailing blank count. The NUL row's explicit length keeps the NUL in the
// string.
const HeaderCase kHeaders[] = {
    {"UserPair", Basic("user:1"), true},
    {"AdminPair", Basic("admin:2"), true},
    {"SchemeInAnyCase", "basic " + QByteArray("user:1").toBase64().toStdString(), true},
    {"BlanksAroundTheParts", "  BASIC\t" + QByteArray("admin:2").toBase64().toStdString() + "  ", true},
    {"Base64WithoutPadding", "Basic YWRtaW46Mg", true},
    {"PairsDoNotMixUserWithAdminPassword", Basic("user:2"), false},
    {"PairsDoNotMixAdminWithUserPassword", Basic("admin:1"), false},
    {"LetterCaseCounts", Basic("User:1"), false},
    {"TrailingBlankInThePassword", Basic("user:1 "), false},
    {"NoPassword", Basic("user:"), false},
    {"OnlyTheColon", Basic(":"), false},
    {"NoColon", Basic("user1"), false},
    {"EmptyHeader", "", false},
    {"SchemeAlone", "Basic", false},
    {"SchemeAndBlank", "Basic ", false},
    {"OtherScheme", "Bearer " + QByteArray("user:1").toBase64().toStdString(), false},
    {"DigestScheme", "Digest username=\"user\"", false},
    {"NotBase64", "Basic dXNlcjox!!", false},
    {"BlankInsideTheCredentials", "Basic dXNl cjox", false},
    {"PaddingFirst", "Basic =dXNlcjox", false},
    {"SchemeRunOn", "Basicx dXNlcjox", false},
    {"NulInsideTheCredentials", std::string("Basic dXNl\0cjox", 15), false},
};

class WebAccessHeader : public ::testing::TestWithParam<HeaderCase> {};
}  // namespace

TEST_P(WebAccessHeader, LetsInExactlyTheTwoPairs)
{
    EXPECT_EQ(kRule.Allows(GetParam().header), GetParam().allowed) << GetParam().header;
}

INSTANTIATE_TEST_SUITE_P(Rows, WebAccessHeader, ::testing::ValuesIn(kHeaders), RowName());

// A pair whose login is blank is not configured: nothing the client sends matches it,
// while the other pair still gets in.
TEST(WebAccessRule, ABlankLoginNeverMatches)
{
    struct Case {
        const char* what;
        WebLoginPair user;
        std::vector<QByteArray> refused;
    };
    // The refused texts include an empty login with the stored password, and the password alone
    // with no colon.
    const Case cases[] = {
        {"login and password blank", {"", ""}, {":", ""}},
        {"login blank, password set", {"", "secret"}, {":secret", ":", "secret"}},
    };
    for (const Case& c : cases) {
        for (const bool asAdmin : {false, true}) {
            const WebLoginPair other{"other", "2"};
            // The blank pair is tried in the user place and in the admin place, so neither place
            // treats it as configured.
            const WebAccessRule rule = asAdmin ? WebAccessRule{other, c.user} : WebAccessRule{c.user, other};
            for (const QByteArray& sent : c.refused)
                EXPECT_FALSE(rule.Allows(Basic(sent)))
                    << c.what << (asAdmin ? " (admin)" : " (user)") << ": " << sent.constData();
            EXPECT_TRUE(rule.Allows(Basic("other:2"))) << c.what;
        }
    }
    // A blank password alone does not make a pair unconfigured.
    EXPECT_TRUE(WebAccessRule({"user", ""}, {"", ""}).Allows(Basic("user:")));
}

TEST(WebAccessRule, SplitsAtTheFirstColonOnly)
{
    // The login stops at the first colon, and everything after it, including the trailing colon,
    // becomes the password.
    const auto parsed = ParseBasicCredentials(Basic("user:pa:ss:"));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->login, "user");
    EXPECT_EQ(parsed->password, "pa:ss:");

    const WebAccessRule rule{{"user", "pa:ss"}, {"a:dmin", "x"}};
    EXPECT_TRUE(rule.Allows(Basic("user:pa:ss")));
    // A login with a colon can never be sent: the split puts the rest in the password.
    EXPECT_FALSE(rule.Allows(Basic("a:dmin:x")));
}

TEST(WebAccessRule, ComparesNonAsciiTextsAsUtf8)
{
    const WebAccessRule rule{{QStringLiteral("гость"), QStringLiteral("пароль")}, {"admin", "2"}};
    EXPECT_TRUE(rule.Allows(Basic(QStringLiteral("гость:пароль").toUtf8())));
    // The Latin-1 bytes of the same text differ from the UTF-8 ones, so the stored pair does not
    // match them.
    EXPECT_FALSE(rule.Allows(Basic(QStringLiteral("гость:пароль").toLatin1())));
}

TEST(WebAccessRule, AnswersOkWithoutBodyOrUnauthorizedWithChallenge)
{
    const HttpReply ok = kRule.Answer(HttpRequest{"GET", "/manage", Basic("admin:2")});
    EXPECT_EQ(ok.status, 200);
    // A success carries no header at all, not even the challenge.
    EXPECT_TRUE(ok.headers.empty());

    const HttpReply refused = kRule.Answer(HttpRequest{"GET", "/manage", ""});
    EXPECT_EQ(refused.status, 401);
    ASSERT_EQ(refused.headers.size(), 1u);
    EXPECT_EQ(refused.headers[0].first, "WWW-Authenticate");
    // The charset makes browsers send non-ASCII logins and passwords as UTF-8.
    EXPECT_EQ(refused.headers[0].second, "Basic realm=\"Tarquell\", charset=\"UTF-8\"");
}
