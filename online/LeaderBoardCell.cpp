#include "online/LeaderBoardCell.h"

#include "common/Utf8.h"
#include "online/GameHelper.h"
#include "online/LeaderBoardLook.h"
#include "platform/Node.h"
#include "platform/Tween.h"
#include "presentation/Languagecontroller.h"
#include "progression/PopUp.h"
#include "progression/PopUpManager.h"

namespace marbleth {

namespace {

void Show(Node* node, bool shown) {
  if (node) node->SetActive(shown);
}

}  // namespace

std::string LeaderBoardCell::PlaceText(int index) {
  if (index == -1 || index > kLastShownPlace - 1) return "---";
  return Languagecontroller::LocalDigits(index + 1);
}

float LeaderBoardCell::ShineDistance(std::size_t nameLength) {
  // A name of 5 characters gives 300 and one of 11 gives 450; from 12 on the distance stays at
  // 475.
  return nameLength < 12 ? 175.f + 25.f * static_cast<float>(nameLength) : 475.f;
}

void LeaderBoardCell::ConfigureCell(const LeaderBoardPlayerStats& stats, int rowIndex) {
  Show(rowBackground, !stats.isHelpCell);
  Show(highlight, !stats.isHelpCell);
  index = rowIndex;
  if (placeText) placeText->text()->SetText(stats.isHelpCell ? "" : PlaceText(rowIndex));
  Show(medalOne, !stats.isHelpCell && rowIndex == 0);
  Show(medalTwo, !stats.isHelpCell && rowIndex == 1);
  Show(medalThree, !stats.isHelpCell && rowIndex == 2);
  if (nameText) {
    nameText->text()->SetText(stats.isHelpCell ? "" : stats.userName);
    nameText->text()->SetColor(stats.isVIP ? LeaderBoardLook::kVipName
                                           : LeaderBoardLook::kRegularName);
  }
  if (stats.isVIP && !stats.isHelpCell) {
    shineName_ = stats.userName;
    StartShine(shineName_);
  } else {
    shineName_.clear();
    StopShine();
    Show(shine, false);
  }
  if (starsText)
    starsText->text()->SetText(stats.isHelpCell ? ""
                                                : Languagecontroller::LocalDigits(stats.stars));

  Show(flag, false);
  if (!stats.isHelpCell && !stats.countryCode.empty() && flag) {
    if (GameHelper* helper = GameHelper::Instance()) {
      if (std::optional<std::string> picture = helper->GetCountryFlag(stats.countryCode)) {
        flag->image()->SetSprite(*picture);
        Show(flag, true);
      }
    }
  }
  SetUserLook(stats.isUser && !stats.isHelpCell);
}

void LeaderBoardCell::SetUserLook(bool isUser) {
  Show(highlight, isUser);
  Show(editIcon, isUser);
  if (rowBackground) {
    Button* button = rowBackground->button();
    if (isUser) {
      if (!button) button = rowBackground->AddButton();
      // A reused row may still carry a listener, and one press would then open the pop-up twice.
      button->RemoveAllListeners();
      button->AddListener([] {
        if (PopUpManager* popUps = PopUpManager::Instance) {
          if (PopUp* popUp = popUps->OpenUserNamePopUp()) popUp->canClosePopUp = true;
        }
      });
    } else if (button) {
      button->RemoveAllListeners();
    }
  }
  if (nameText) {
    nameText->SetSizeDelta({isUser ? kUserNameWidth : kOtherNameWidth, kNameHeight});
  }
}

void LeaderBoardCell::StartShine(const std::string& name) {
  Show(shine, true);
  MoveShine(0, 0);
  StopShine();
  // Counts characters, not bytes, so accented letters do not lengthen the sweep.
  const float distance = ShineDistance(Utf8Length(name));
  shineTween_ = Tween::Value(0, distance, kShineSeconds);
  shineTween_->OnUpdate([this](float x) { MoveShine(x, 0); })
      .SetLoops(-1, LoopType::Restart)
      .BindTo(this);
}

void LeaderBoardCell::StopShine() {
  if (shineTween_) shineTween_->Kill();
  shineTween_.reset();
}

void LeaderBoardCell::MoveShine(float x, float y) {
  if (shine) shine->SetAnchoredPosition({x, y});
}

void LeaderBoardCell::OnEnable() {
  // The tween check keeps a sweep that is already running from starting over.
  if (!shineName_.empty() && !shineTween_) StartShine(shineName_);
}

void LeaderBoardCell::OnDisable() {
  // A pooled cell keeps no tween; showing it again configures it anew.
  StopShine();
}

}  // namespace marbleth
