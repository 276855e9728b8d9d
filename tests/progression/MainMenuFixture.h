#pragma once
#include <gtest/gtest.h>

#include <string>

#include "content/FireStoreData.h"
#include "content/GameData.h"
#include "platform/headless/TestDriver.h"
#include "progression/MainMenuController.h"
#include "progression/MainMenuView.h"
#include "progression/PopUp.h"
#include "progression/PopUpManager.h"
#include "progression/PopUpView.h"
#include "rewards/AdsManager.h"

namespace marbleth {

// A plain pop-up for the queue tests; its panel has an "okButton" that
// counts taps.
class TestPopUp : public PopUp {
 public:
  static inline int okTaps = 0;
  Node* okButton = nullptr;
  void Start() override {
    PopUp::Start();
    okButton->button()->AddListener([] { ++okTaps; });
  }
};

// The main-menu scene loaded on the headless platform, with fresh records.
// `RegisterTestPopUp` gives an id of the table a simple look.
class MainMenuFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    GameData::ResetForTests();
    FireStoreData::ResetForTests();
    AdsManager::rewardedNotWorkCount = 0;
    TestPopUp::okTaps = 0;
  }

  void TearDown() override {
    GameData::ResetForTests();
    FireStoreData::ResetForTests();
  }

  // Loads scene 2 and runs its first frame (the menu's start).
  void LoadMenu() {
    driver.engine().RegisterScene(2, &MainMenuView::BuildScene);
    driver.engine().LoadSceneAsync(2);
    driver.Step();
    driver.Step();
    menu = MainMenuController::instance;
    popUps = PopUpManager::Instance;
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(popUps, nullptr);
  }

  static void RegisterTestPopUp(const std::string& id, bool canClose = true) {
    Engine::Get().RegisterTemplate(id, [id, canClose](Node* parent) {
      PopUpFrame frame = PopUpView::BuildFrame(parent, "popUp_" + id, 600, true);
      frame.title->text()->SetText(id);
      Node* ok = frame.content->CreateChild("okButton");
      ok->SetFixed({0.5f, 0.5f}, {300, 140});
      ok->AddImage();
      ok->AddButton();
      auto* popUp = frame.root->AddBehaviour<TestPopUp>();
      PopUpView::Bind(*popUp, frame);
      popUp->canClosePopUp = canClose;
      popUp->okButton = ok;
      return frame.root;
    });
  }

  // A point on the dimmed background, outside every panel and the header.
  static Vec2 Backdrop() { return {540, 200}; }

  bool Shown(Node* node) const { return node && node->ActiveInHierarchy(); }

  TestDriver driver;
  MainMenuController* menu = nullptr;
  PopUpManager* popUps = nullptr;
};

}  // namespace marbleth
