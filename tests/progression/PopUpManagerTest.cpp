/*
 * Covers the pop-up queue: which pop-up is visible, what the counter holds and when the queue
 * reports that it is empty. Show creates a pop-up under the common parent, and those behind the
 * first wait hidden. Closing one lowers the counter and shows the next at once, while the closed
 * node lives on until its hide clip ends. Most tests therefore advance about 0.3 seconds before
 * they expect a node to be gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/GameHelper.h"
#include "progression/PopUpManager.h"
#include "progression/PopUpNoInternet.h"
#include "tests/progression/MainMenuFixture.h"

namespace marbleth {
namespace {

class PopUpManagerTest : public MainMenuFixture {
 protected:
  void SetUp() override {
    MainMenuFixture::SetUp();
    RegisterTestPopUp("settings");
    RegisterTestPopUp("statistics");
    // The one test pop-up that its dimmed background must not close.
    RegisterTestPopUp("reset_game", /*canClose=*/false);
    LoadMenu();
  }

  Node* CloseButtonOf(Node* popUp) { return popUp->FindDeep("closeButton"); }
};

TEST_F(PopUpManagerTest, ThreeInOneFrameShowOneAtATimeAndTheQueueEmptiesOnce) {
  int emptied = 0;
  // Counts the calls and not just the fact, so that a signal sent at each close would be noticed.
  popUps->popUpQueueEmpty.Add([&] { ++emptied; });
  Node* first = popUps->Show("settings");
  Node* second = popUps->Show("statistics");
  Node* third = popUps->Show("settings");
  ASSERT_TRUE(first && second && third);
  driver.Step();
  // The counter includes the waiting pop-ups, so it is 3 although only one is visible.
  EXPECT_EQ(popUps->openPopUpsCounter, 3);
  EXPECT_TRUE(Shown(first));
  EXPECT_FALSE(Shown(second));
  EXPECT_FALSE(Shown(third));
  EXPECT_FALSE(second->GetBehaviour<TestPopUp>()->started()) << "a queued pop-up waits to start";

  // No time passes between this tap and the checks after it, so the change of pop-ups has to
  // happen within the tap itself.
  ASSERT_TRUE(driver.Tap(CloseButtonOf(first)));
  EXPECT_TRUE(Shown(second)) << "the next one shows while the first still hides";
  EXPECT_TRUE(first->ActiveInHierarchy() && !first->IsDestroyRequested());
  EXPECT_EQ(popUps->openPopUpsCounter, 2);
  EXPECT_EQ(emptied, 0);

  driver.Advance(0.3);
  // Two pop-ups named popUp_settings existed, the first and the third. One is left after the first
  // has been destroyed.
  EXPECT_EQ(driver.FindAll("popUp_settings").size(), 1u) << "the hide clip ends in a destroy";
  EXPECT_TRUE(second->GetBehaviour<TestPopUp>()->started());

  ASSERT_TRUE(driver.Tap(CloseButtonOf(second)));
  EXPECT_TRUE(Shown(third));
  ASSERT_TRUE(driver.Tap(CloseButtonOf(third)));
  // The counter went 3, 2, 1, 0 and the signal came only with the last step.
  EXPECT_EQ(popUps->openPopUpsCounter, 0);
  EXPECT_EQ(emptied, 1);
  // The counter reaches 0 before the nodes are gone. The last hide clip still has to play before
  // the parent has no children.
  driver.Advance(0.3);
  EXPECT_EQ(popUps->popUpParent->ChildCount(), 0u);
}

TEST_F(PopUpManagerTest, DimmedBackgroundClosesOnlyPopUpsThatAllowIt) {
  Node* fixed = popUps->Show("reset_game");
  driver.Step();
  driver.TapAt(Backdrop());
  EXPECT_FALSE(fixed->GetBehaviour<PopUp>()->isClosing());
  EXPECT_EQ(popUps->openPopUpsCounter, 1);

  // Its own close button still closes it.
  ASSERT_TRUE(driver.Tap(CloseButtonOf(fixed)));
  // The close button works on a pop-up that refuses the background, so the restriction concerns
  // only taps outside the panel.
  EXPECT_EQ(popUps->openPopUpsCounter, 0);
  driver.Advance(0.3);

  Node* closable = popUps->Show("settings");
  driver.Step();
  driver.TapAt(Backdrop());
  EXPECT_TRUE(closable->GetBehaviour<PopUp>()->isClosing());
  EXPECT_EQ(popUps->openPopUpsCounter, 0);
}

TEST_F(PopUpManagerTest, ClosingSwallowsEveryTouchClicksAndCountsOnce) {
  Node* popUp = popUps->Show("settings");
  // A second pop-up keeps the counter above zero. It starts at 2, so a close that counted twice
  // would give 0 instead of 1.
  popUps->Show("statistics");
  driver.Step();
  Node* ok = popUp->FindDeep("okButton");
  ASSERT_TRUE(driver.Tap(ok));
  EXPECT_EQ(TestPopUp::okTaps, 1);
  // Removes the sound of the ok tap, so the single click expected below can only come from
  // closing.
  driver.platform().audio.effects.clear();

  popUp->GetBehaviour<PopUp>()->ClosePopUp();
  popUp->GetBehaviour<PopUp>()->ClosePopUp();  // a second close changes nothing
  EXPECT_EQ(popUps->openPopUpsCounter, 1);
  EXPECT_EQ(driver.platform().audio.effects, std::vector<std::string>{"click"});
  Node* dim = popUp->Find("closePopUpBlackButton");
  // While closing, the background button moves to the last place and thus above the panel. It
  // turns transparent and loses its listeners, so it catches touches without reacting to them.
  EXPECT_EQ(dim->SiblingIndex(), static_cast<int>(popUp->ChildCount()) - 1);
  EXPECT_EQ(dim->image()->color(), Color::Clear());
  EXPECT_EQ(dim->button()->ListenerCount(), 0u);
  EXPECT_FALSE(driver.Tap(ok)) << "the cover lies above the panel";
  EXPECT_EQ(TestPopUp::okTaps, 1);
}

TEST_F(PopUpManagerTest, IdsWithoutALookCreateNothing) {
  EXPECT_EQ(popUps->Show("Settings"), nullptr) << "ids are case-sensitive";
  EXPECT_EQ(popUps->Show("unknown"), nullptr);
  // An opener whose id has no look must cope with that by itself: nothing is created and the
  // counter stays 0.
  popUps->OpenLevelUnlocked(nullptr);
  EXPECT_EQ(popUps->OpenUserNamePopUp(), nullptr);
  EXPECT_EQ(popUps->openPopUpsCounter, 0);
  EXPECT_EQ(popUps->popUpParent->ChildCount(), 0u);

  // Every opener of the table with a look opens its pop-up.
  popUps->OpenSettingsPopup();
  popUps->OpenStatisticsPopup();
  popUps->OpenResetGamePopup();
  popUps->OpenNoInternetPopUp(nullptr);
  popUps->OpenRateUs(0);
  popUps->OpenInviteFriendsPopup();
  popUps->OpenNotificationPopUp();
  // Seven openers were called without a close in between, so the counter equals the number of
  // calls.
  EXPECT_EQ(popUps->openPopUpsCounter, 7);
  // The result is a pointer to the id, or null for an unknown one, so it has to be checked before
  // it is dereferenced.
  EXPECT_EQ(*popUps->GetPopupById("no_internet"), "no_internet");
  EXPECT_EQ(popUps->GetPopupById("nothing"), nullptr);
}

TEST_F(PopUpManagerTest, NoInternetTryAgainFetchesTimeRunsTheActionAndCloses) {
  int actions = 0;
  popUps->OpenNoInternetPopUp([&] { ++actions; });
  driver.Step();
  ASSERT_NE(driver.Find("PopUpNoInternet"), nullptr);
  EXPECT_EQ(driver.TextOf("PopUpNoInternet/panel/titleBox/title"), "NO INTERNET");
  EXPECT_EQ(driver.TextOf("mainText"), "PLEASE CHECK YOUR INTERNET CONNECTION");
  EXPECT_EQ(driver.TextOf("tryAgainText"), "TRY AGAIN");

  ASSERT_TRUE(driver.Tap("tryAgainButton"));
  // The action runs during the tap, before the hide clip has played, and it runs once.
  EXPECT_EQ(actions, 1);
  EXPECT_EQ(driver.platform().http.CountRequests("http://marbleth.test/get_time"), 1u);
  EXPECT_EQ(popUps->openPopUpsCounter, 0);
  driver.Advance(0.3);
  EXPECT_EQ(driver.Find("PopUpNoInternet"), nullptr);
}

}  // namespace
}  // namespace marbleth
