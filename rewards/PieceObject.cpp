#include "rewards/PieceObject.h"

#include "platform/Node.h"
#include "presentation/Languagecontroller.h"
#include "rewards/ShortNumberFormat.h"

namespace marbleth {

void PieceObject::SetValues(int pieceNumber, const PieceFeatures& features) {
  index = pieceNumber;
  if (backgroundImage && backgroundImage->image()) {
    backgroundImage->image()->SetSprite(features.backgroundSprite);
    backgroundImage->image()->SetColor(features.backgroundColor);
  }
  if (rewardIcon && rewardIcon->text()) {
    rewardIcon->text()->SetText("<sprite name=\"" + features.rewardIcon + "\">");
  }
  rewardCategory = features.rewardCategory;
  if (rewardAmount && rewardAmount->text()) {
    Text& amount = *rewardAmount->text();
    amount.SetColor(features.textColor);
    if (rewardCategory == RewardEnum::life) {
      Languagecontroller::Localize(amount, Languagecontroller::luckyspin_refill_hearts);
    } else {
      amount.SetText(Languagecontroller::LocalDigits(
          ShortNumberFormat::ConvertToShortFormatNum(features.originalReward)));
    }
  }
}

}  // namespace marbleth
