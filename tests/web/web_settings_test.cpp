/*
 * Checks loading and saving the web settings through a temporary registry hive that records each
 * write. An empty hive loads as the defaults and receives no writes. Saving writes every setting
 * in a fixed order, with the permission boxes last, each named by its number. A value of the wrong
 * type ends the reading at that point, so the fields read after it stay off instead of taking
 * their defaults.
 */
#include "web/web_settings.h"
#include "platform/registry_keys.h"
#include "support/temp_hive.h"

#include <gtest/gtest.h>

namespace {
// True when every one of the kWebPermissions boxes has the given value.
bool All(const std::array<bool, kWebPermissions>& boxes, bool value)
{
    return std::all_of(boxes.begin(), boxes.end(), [value](bool b) { return b == value; });
}
}  // namespace

TEST(WebSettings, FirstStartGivesTheDefaults)
{
    TempHive hive;
    const WebSettings s = LoadWebSettings();
    EXPECT_EQ(s.Port, "8012");
    EXPECT_EQ(s.Page, "manage");
    EXPECT_EQ(s.User_Login, "user");
    EXPECT_EQ(s.User_Pass, "1");
    EXPECT_EQ(s.Admin_Login, "admin");
    EXPECT_EQ(s.Admin_Pass, "2");
    EXPECT_FALSE(s.Web_Autoconnect);
    EXPECT_FALSE(s.User_OK);
    EXPECT_FALSE(s.Admin_OK);
    EXPECT_TRUE(All(s.Web_User, true));
    EXPECT_TRUE(All(s.Web_Admin, true));
    // Nothing is stored on first start, and the defaults are not written back.
    EXPECT_TRUE(hive.writes.isEmpty());  // reading writes nothing
}

TEST(WebSettings, WritesEverySettingInOrderAndReadsItBack)
{
    TempHive hive;
    WebSettings s = WebSettings::Defaults();
    s.Port = "9000";
    s.Page = "p";
    s.User_Login = "guest";
    s.User_Pass = "a:b";
    s.Admin_Login = "boss";
    s.Admin_Pass = "";
    s.Web_Autoconnect = true;
    s.User_OK = true;
    s.Web_User[8] = false;   // Web_User_50
    s.Web_Admin[2] = false;  // Web_Admin_03
    SaveWebSettings(s);

    QStringList names;
    for (const QString& w : hive.writes)
        names << w.section('|', 1);
    EXPECT_EQ(names.join(','),
              "Port,Page,User_Login,User_Pass,Admin_Login,Admin_Pass,User_OK,Admin_OK,Web_Autoconnect,"
              "Web_User_01,Web_User_02,Web_User_03,Web_User_04,Web_User_05,Web_User_06,Web_User_07,Web_User_08,"
              "Web_User_50,Web_Admin_01,Web_Admin_02,Web_Admin_03,Web_Admin_04,Web_Admin_05,Web_Admin_06,"
              "Web_Admin_07,Web_Admin_08,Web_Admin_50");
    // Switches are stored as integers, with true as 1.
    EXPECT_EQ(hive.Get(WebKey, "User_OK")->number, 1);

    const WebSettings back = LoadWebSettings();
    EXPECT_EQ(back.Port, "9000");
    EXPECT_EQ(back.User_Pass, "a:b");
    // An empty password survives the round trip instead of falling back to the default "2".
    EXPECT_EQ(back.Admin_Pass, "");
    EXPECT_TRUE(back.Web_Autoconnect);
    EXPECT_TRUE(back.User_OK);
    EXPECT_FALSE(back.Admin_OK);
    EXPECT_EQ(back.Web_User, s.Web_User);
    EXPECT_EQ(back.Web_Admin, s.Web_Admin);
}

TEST(WebSettings, AWrongTypedValueEndsTheReadingThere)
{
    TempHive hive;
    hive.PutString(WebKey, "Port", "81");
    hive.PutInteger(WebKey, "Web_Autoconnect", 5);  // any value but 0 is on
    hive.PutString(WebKey, "User_OK", "1");
    hive.PutInteger(WebKey, "Admin_OK", 1);
    const WebSettings s = LoadWebSettings();
    EXPECT_EQ(s.Port, "81");
    // Admin_Pass is absent from the hive and is read before the faulty value, so it takes its
    // default.
    EXPECT_EQ(s.Admin_Pass, "2");
    EXPECT_TRUE(s.Web_Autoconnect);
    EXPECT_FALSE(s.User_OK);
    // Admin_OK stays off even though 1 is stored, because the string in User_OK stopped the
    // reading.
    EXPECT_FALSE(s.Admin_OK);
    // The boxes are all off rather than at their default of on, since the reading stopped before
    // them.
    EXPECT_TRUE(All(s.Web_User, false));
    EXPECT_TRUE(All(s.Web_Admin, false));
}
