/*
 * Runs the admin check over pairs of a configured token and an Authorization header, where near
 * misses in scheme, case, length or trailing space must fail, and then tests its text comparison
 * alone.
 */
#include <gtest/gtest.h>

#include "server/AdminToken.h"
#include "server/ServerSettings.h"
#include "server/http/HttpRequest.h"

namespace marbleth {
namespace {

TEST(AdminToken, OnlyTheExactBearerTokenOfANonEmptySettingPasses) {
  struct Case {
    const char* setting;
    const char* header;  // null: no Authorization header
    bool allowed;
  };
  // With an empty setting, the header "Bearer " carries a token equal to it, so equality alone
  // would let the request in; the empty setting has to refuse by itself.
  const Case cases[] = {
      {"s3cret-token", "Bearer s3cret-token", true},
      {"s3cret-token", nullptr, false},
      {"s3cret-token", "Bearer ", false},
      {"s3cret-token", "Bearer s3cret-tokeN", false},
      {"s3cret-token", "Bearer s3cret-token ", false},
      {"s3cret-token", "Bearer s3cret", false},
      {"s3cret-token", "Basic s3cret-token", false},
      {"s3cret-token", "s3cret-token", false},
      {"", "Bearer ", false},
      {"", "Bearer anything", false},
  };
  for (const Case& c : cases) {
    ServerSettings settings;
    settings.adminToken = c.setting;
    HttpRequest request;
    if (c.header) request.headers.push_back({"Authorization", c.header});
    EXPECT_EQ(AdminToken::Allows(settings, request), c.allowed)
        << "setting \"" << c.setting << "\", header " << (c.header ? c.header : "(none)");
  }
}

TEST(AdminToken, SameTextComparesWholeTexts) {
  EXPECT_TRUE(AdminToken::SameText("", ""));
  EXPECT_TRUE(AdminToken::SameText("abc", "abc"));
  EXPECT_FALSE(AdminToken::SameText("abc", "abd"));
  EXPECT_FALSE(AdminToken::SameText("ab", "abc"));
  // The explicit length 4 keeps the NUL inside the string; a comparison that stopped at it would
  // see "ab" twice.
  EXPECT_FALSE(AdminToken::SameText(std::string("ab\0c", 4), std::string("ab\0d", 4)));
}

}  // namespace
}  // namespace marbleth
