#pragma once
#include <cstdint>
#include <string>

#include "platform/Behaviour.h"

namespace marbleth {

class Text;
struct QuestionProgress;

// The heart bar's countdown to the next heart of the question on screen
// (Gameplay::Instance->questionProgress). The moment the next heart is due
// is stored in the question twice: on the network clock (timeNextLifeURL)
// and on the device clock (timeNextLifeLocal). The countdown compares the
// network one with the network now while network time is known and the
// device one with the device now otherwise, so moving the device clock
// forward does not bring hearts sooner while the network clock is known.
//
// TakeInternetTime recomputes the countdown and grants every heart that is
// due; it also runs after each network-time fetch attempt (the component
// listens from its creation to its destruction). In between, the countdown
// ticks once per gathered second of frame time and recomputes when it
// reaches the moment. Main thread only.
class LifeTimerController : public Behaviour {
 public:
  int64_t currentTime = 0;        // the clock's now, advanced by the ticks
  int64_t lifeHoursInterval = 0;  // when the next heart is due
  float oneSec = 0;               // frame time gathered towards the next tick
  bool isTimerOn = false;
  int lifeNum = 8;  // the heart ceiling
  Text* timer = nullptr;
  float fontSize = 48;  // of the countdown while it shows a time
  // The offline label shrinks down to this to stay on one line in the
  // countdown's box, in every language.
  static constexpr float kNoInternetMinFontSize = 16;

  // What a recomputation grants: the question's new hearts and the moment
  // of the next heart (0 when the hearts are full again).
  struct Refill {
    int lifeNum = 0;
    int64_t nextMoment = 0;
    bool operator==(const Refill&) const = default;
  };
  // Hearts due at `now` for a question with `hearts` whose next heart was
  // due at `moment`, one every `interval` seconds after it.
  static Refill HeartsDue(int hearts, int64_t moment, int64_t now, int64_t interval);
  // "MM:SS" under an hour, "HH:MM:SS" (all the whole hours) from an hour on.
  static std::string FormatTime(int64_t seconds);

  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update(float dt) override;

  void StartLifeTimer();
  void TakeInternetTime();
  // Seconds until the next heart.
  int64_t GetTime() const { return lifeHoursInterval - currentTime; }
  // The countdown shows the no-internet text.
  void NoInternet();

 private:
  static QuestionProgress* Question();
  // The next heart `remaining` seconds from now on both clocks (none on the
  // network clock while network time is unknown); both cleared unless
  // `pending`.
  static void StoreNextMoment(QuestionProgress& q, int64_t remaining, bool pending);
  void ShowRemaining(int64_t seconds);
  void Tick();

  int listener_ = 0;
};

}  // namespace marbleth
