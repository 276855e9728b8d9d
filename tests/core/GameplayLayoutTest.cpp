#include <string>
#include <vector>

#include "tests/core/GameplayFixture.h"
#include "tests/presentation/ScreenLayout.h"

namespace marbleth {
namespace {

using screen_layout::Drawn;
using screen_layout::Overlap;

// The question screen on the reference stage and on a tall phone: what a
// solve shows must leave the answer, and each other, in view.
class GameplayLayoutTest : public GameplayFixture,
                           public ::testing::WithParamInterface<screen_layout::Screen> {
 protected:
  void SetUp() override {
    GameplayFixture::SetUp();
    driver_.engine().SetScreen(GetParam().width, GetParam().height);
  }

  // Level 1 of `questions`, and a locked level 2 that the next-level line
  // names; the next solve is the sixth, which brings a present.
  void SetUpLevels(std::vector<QuestionProgress> questions) {
    AddLevel(std::move(questions), 1);
    LevelProgress& locked = AddLevel({Question("EMU", "EMUABCDFGH")}, 2);
    locked.levelState = LevelState::locked;
    locked.starAmount = 10;
    Menu().nextUnlockedLevel = &Db().levelProgresses[1];
    Db().questionSolved = 5;
  }

  struct Shape {
    std::string name;
    Rect rect;
  };

  // Every element of the solve now on screen, keys and tiles one by one.
  std::vector<Shape> ShownShapes() {
    std::vector<Shape> shapes;
    auto add = [&](Node* node, const std::string& name) {
      if (node != nullptr && node->ActiveInHierarchy()) shapes.push_back({name, Drawn(*node)});
    };
    for (Node* row : gameplay_->tileParents) {
      for (size_t i = 0; i < row->ChildCount(); ++i) add(row->Child(i), "tile");
    }
    // A pressed key's letter stands in its tile: it counts as the tile.
    for (Letter* key : gameplay_->keyboardObjects) {
      if (key->IsKeyBoard()) add(key->node(), "key");
    }
    for (const char* name : {"toUnlockObject", "present", "claim", "next", "shareLink",
                             "imageParent", "videoButton", "bottomButtons"}) {
      add(driver_.Find(name), name);
    }
    return shapes;
  }

  // Checks every frame for `seconds` that no two kinds of element overlap.
  void ExpectNothingOverlapsFor(double seconds) {
    const double end = driver_.engine().time() + seconds;
    while (driver_.engine().time() < end) {
      const std::vector<Shape> shapes = ShownShapes();
      for (size_t a = 0; a < shapes.size(); ++a) {
        for (size_t b = a + 1; b < shapes.size(); ++b) {
          if (shapes[a].name == shapes[b].name) continue;
          ASSERT_FALSE(Overlap(shapes[a].rect, shapes[b].rect))
              << shapes[a].name << " " << shapes[a].rect << " over " << shapes[b].name << " "
              << shapes[b].rect << " at " << driver_.engine().time() << " s";
        }
      }
      driver_.Step();
    }
  }
};

TEST_P(GameplayLayoutTest, ASolveWithAPresentCoversNeitherTheAnswerNorTheNextLevelLine) {
  const std::vector<const char*> answers = {"CAT", "HOT DOG"};
  for (const char* answer : answers) {
    SCOPED_TRACE(answer);
    Db().levelProgresses.clear();
    SetUpLevels({Question(answer, "HOTDOGCABE")});
    Enter(0, 0);
    std::string typed(answer);
    std::erase(typed, ' ');
    Press(typed);
    ASSERT_TRUE(driver_.IsShown("toUnlockObject"));
    // The star, the present bar, the opening, the claim and its buttons.
    ExpectNothingOverlapsFor(10.0);
    ASSERT_TRUE(driver_.IsShown("claim"));
    ASSERT_TRUE(driver_.IsShown("noThanksButton"));
    ASSERT_TRUE(driver_.Tap(gameplay_->noThanksButton));
    ExpectNothingOverlapsFor(1.5);
    ASSERT_TRUE(driver_.IsShown("next"));
  }
}

TEST_P(GameplayLayoutTest, TheFirstQuestionsFingerHidesNoKeysLetter) {
  struct Case {
    const char* name;
    const char* answer;
    const char* keys;  // five to a row
  };
  const Case cases[] = {
      {"a key of the upper row", "CAT", "XYZCATQRSW"},
      {"a key of the lower row", "SUN", "XYZQRSUNAB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameData::Instance().isFingerTutorial = false;
    Db().levelProgresses.clear();
    AddLevel({Question(c.answer, c.keys)});
    Enter();
    ASSERT_NE(gameplay_->finger, nullptr);
    const Rect finger = Drawn(*gameplay_->finger);
    for (Letter* key : gameplay_->keyboardObjects) {
      const Rect letter = key->label->node()->WorldRect();
      EXPECT_FALSE(Overlap(finger, letter))
          << "finger " << finger << " over the letter " << key->label->text() << " " << letter;
    }
    for (Node* row : gameplay_->tileParents) {
      for (size_t i = 0; i < row->ChildCount(); ++i) {
        EXPECT_FALSE(Overlap(finger, row->Child(i)->WorldRect())) << "finger over a tile";
      }
    }
    const Rect bottom = driver_.Find("bottomButtons")->WorldRect();
    EXPECT_FALSE(Overlap(finger, bottom)) << "finger over the hint row";
    // Leave the question so the next case's finger starts afresh.
    screen_->SetActive(false);
    driver_.Step();
    gameplay_->finishFingerTutorial = false;
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, GameplayLayoutTest, ::testing::ValuesIn(screen_layout::kScreens),
                         [](const auto& info) {
                           return std::string(info.param.name[0] == 'r' ? "Reference" : "Phone");
                         });

}  // namespace
}  // namespace marbleth
