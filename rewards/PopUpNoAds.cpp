/*
 * Adds localized texts and a closing button to the base pop-up's start, which runs first; a node
 * that is unset or lacks its component is skipped without stopping the others.
 */
#include "rewards/PopUpNoAds.h"

#include "platform/Node.h"
#include "presentation/Languagecontroller.h"

namespace marbleth {

void PopUpNoAds::Start() {
  PopUp::Start();
  if (title && title->text()) {
    Languagecontroller::Localize(*title->text(), Languagecontroller::no_ads_available_title);
  }
  if (tryAgainText && tryAgainText->text()) {
    Languagecontroller::Localize(*tryAgainText->text(),
                                 Languagecontroller::no_ads_available_button);
  }
  if (tryAgainButton && tryAgainButton->button()) {
    tryAgainButton->button()->AddListener([this] { ClosePopUp(); });
  }
}

}  // namespace marbleth
