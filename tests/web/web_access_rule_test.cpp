#include "web/web_access_rule.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::string Basic(const QByteArray& loginAndPassword)
{
    return "Basic " + loginAndPassword.toBase64().toStdString();
}

const WebAccessRule kRule{{"user", "1"}, {"admin", "2"}};

}  // namespace

TEST(WebAccessRule, LetsInExactlyTheTwoPairs)
{
    struct Case {
        std::string header;
        bool allowed;
    };
    const Case cases[] = {
        {Basic("user:1"), true},
        {Basic("admin:2"), true},
        {"basic " + QByteArray("user:1").toBase64().toStdString(), true},  // scheme in any case
        {"  BASIC\t" + QByteArray("admin:2").toBase64().toStdString() + "  ", true},
        {"Basic YWRtaW46Mg", true},  // base64 without its padding
        {Basic("user:2"), false},  // pairs do not mix
        {Basic("admin:1"), false},
        {Basic("User:1"), false},  // letter case counts
        {Basic("user:1 "), false},
        {Basic("user:"), false},
        {Basic(":"), false},
        {Basic("user1"), false},  // no colon
        {"", false},
        {"Basic", false},
        {"Basic ", false},
        {"Bearer " + QByteArray("user:1").toBase64().toStdString(), false},
        {"Digest username=\"user\"", false},
        {"Basic dXNlcjox!!", false},      // not base64
        {"Basic dXNl cjox", false},        // blank inside
        {"Basic =dXNlcjox", false},
        {"Basicx dXNlcjox", false},
        {std::string("Basic dXNl\0cjox", 15), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kRule.Allows(c.header), c.allowed) << c.header;
}

// A pair whose login is blank is not configured: nothing the client sends matches it,
// while the other pair still gets in.
TEST(WebAccessRule, ABlankLoginNeverMatches)
{
    struct Case {
        const char* what;
        WebLoginPair user;
        std::vector<QByteArray> refused;
    };
    const Case cases[] = {
        {"login and password blank", {"", ""}, {":", ""}},
        {"login blank, password set", {"", "secret"}, {":secret", ":", "secret"}},
    };
    for (const Case& c : cases) {
        for (const bool asAdmin : {false, true}) {
            const WebLoginPair other{"other", "2"};
            const WebAccessRule rule = asAdmin ? WebAccessRule{other, c.user} : WebAccessRule{c.user, other};
            for (const QByteArray& sent : c.refused)
                EXPECT_FALSE(rule.Allows(Basic(sent))) << c.what << (asAdmin ? " (admin)" : " (user)") << ": " << sent.constData();
            EXPECT_TRUE(rule.Allows(Basic("other:2"))) << c.what;
        }
    }
    // A blank password alone does not make a pair unconfigured.
    EXPECT_TRUE(WebAccessRule({"user", ""}, {"", ""}).Allows(Basic("user:")));
}

TEST(WebAccessRule, SplitsAtTheFirstColonOnly)
{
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
    EXPECT_FALSE(rule.Allows(Basic(QStringLiteral("гость:пароль").toLatin1())));
}

TEST(WebAccessRule, AnswersOkWithoutBodyOrUnauthorizedWithChallenge)
{
    const HttpReply ok = kRule.Answer(HttpRequest{"GET", "/manage", Basic("admin:2")});
    EXPECT_EQ(ok.status, 200);
    EXPECT_TRUE(ok.headers.empty());

    const HttpReply refused = kRule.Answer(HttpRequest{"GET", "/manage", ""});
    EXPECT_EQ(refused.status, 401);
    ASSERT_EQ(refused.headers.size(), 1u);
    EXPECT_EQ(refused.headers[0].first, "WWW-Authenticate");
    // The charset makes browsers send non-ASCII logins and passwords as UTF-8.
    EXPECT_EQ(refused.headers[0].second, "Basic realm=\"Tarquell\", charset=\"UTF-8\"");
}
