#include "progression/PopUpNoInternet.h"

#include "online/GameHelper.h"
#include "platform/Node.h"
#include "progression/MenuTexts.h"

namespace marbleth {

void PopUpNoInternet::Start() {
  PopUp::Start();
  if (mainText) MenuTexts::Localize(*mainText->text(), "no_internet_description");
  if (tryAgainText) MenuTexts::Localize(*tryAgainText->text(), "no_internet_try_again");
  if (title) MenuTexts::Localize(*title->text(), "no_internet_title");
  if (tryAgainButton && tryAgainButton->button()) {
    tryAgainButton->button()->AddListener([this] { TryAgainNotLoading(); });
  }
}

void PopUpNoInternet::TryAgainNotLoading() {
  if (GameHelper* helper = GameHelper::Instance()) helper->GetInternetTime();
  if (action) action();
  ClosePopUp();
}

}  // namespace marbleth
