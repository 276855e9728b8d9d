#include "online/LeaderBoardButton.h"

#include "content/GameData.h"
#include "online/LeaderBoardLook.h"
#include "platform/Node.h"
#include "presentation/Languagecontroller.h"

namespace marbleth {

void LeaderBoardButton::OnEnable() {
  ShowLook();
}

void LeaderBoardButton::ShowLook() {
  const bool entered = GameData::Instance().isEnterLeaderBoard;
  if (icon && icon->text()) {
    icon->text()->SetText(std::string("<sprite name=\"") + kLeaderBoardSprite + "\">");
  }
  if (label && label->text()) {
    Languagecontroller::Localize(*label->text(),
                                 entered ? Languagecontroller::leaderboard_title
                                         : Languagecontroller::champions_quiz_unlock_enter);
    label->text()->SetColor(entered ? LeaderBoardLook::kOrangeText : LeaderBoardLook::kGreenText);
  }
}

}  // namespace marbleth
