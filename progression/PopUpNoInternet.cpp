/*
 * Tells the player that there is no connection and offers another try. Each text and the button
 * are optional. A tap asks for the time, runs the opener's action and closes, without looking at
 * the outcome of the request.
 */
#include "progression/PopUpNoInternet.h"

#include "online/GameHelper.h"
#include "platform/Node.h"
#include "presentation/Languagecontroller.h"

namespace marbleth {

void PopUpNoInternet::Start() {
  PopUp::Start();
  if (mainText)
    Languagecontroller::Localize(*mainText->text(), Languagecontroller::no_internet_description);
  if (tryAgainText)
    Languagecontroller::Localize(*tryAgainText->text(), Languagecontroller::no_internet_try_again);
  if (title) Languagecontroller::Localize(*title->text(), Languagecontroller::no_internet_title);
  if (tryAgainButton && tryAgainButton->button()) {
    tryAgainButton->button()->AddListener([this] { TryAgainNotLoading(); });
  }
}

void PopUpNoInternet::TryAgainNotLoading() {
  if (GameHelper* helper = GameHelper::Instance()) helper->GetInternetTime();
  // Calling an empty std::function throws, so an opener that passed no action needs this test.
  if (action) action();
  ClosePopUp();
}

}  // namespace marbleth
