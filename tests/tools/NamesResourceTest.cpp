#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "online/UserNameRules.h"
#include "online/UserNamesData.h"

namespace marbleth {
namespace {

// The shipped word lists of random player names: enough words, and no pair
// of them makes a name the rules refuse (a blocked word may hide across
// the two words, so every pair is tried).
TEST(NamesResourceTest, EveryRandomNameTheShippedListsCanMakeIsAccepted) {
  std::ifstream file(std::string(MB_SOURCE_DIR) + "/assets/resources/names.json");
  std::stringstream text;
  text << file.rdbuf();
  UserData words;
  ASSERT_TRUE(UserNamesData::Parse(text.str(), words));
  EXPECT_GE(words.first_word.size(), 50u);
  EXPECT_GE(words.second_word.size(), 50u);
  for (const std::string& a : words.first_word) {
    EXPECT_EQ(UserNameRules::Filter(a), a) << "only typeable characters";
    for (const std::string& b : words.second_word) {
      ASSERT_EQ(UserNameRules::Check(a + "_" + b + "000"), UserNameRules::Verdict::Accepted)
          << a << "_" << b;
    }
  }
}

}  // namespace
}  // namespace marbleth
