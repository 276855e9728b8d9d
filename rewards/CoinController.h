#pragma once
#include <cstdint>
#include <vector>

#include "platform/Behaviour.h"

namespace marbleth {

class Node;

// A coin counter: shows the player's coins in short form. It shows the
// booked value whenever it becomes active and then moves only by arriving
// coins, so during a flight it lags behind the record; it never shows more
// than the record holds. Any number may exist; Instance is the last one
// created.
class CoinController : public Behaviour {
 public:
  static inline CoinController* Instance = nullptr;

  Node* coinText = nullptr;
  int64_t coinTextAmount = 0;

  ~CoinController() override;
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

  // Shows the player record's coins.
  void UpdateCoins();
  // Adds n to the shown number, up to the player record's coins.
  void UpdateTextCoinsAnim(int64_t n);

  // On every coin counter that exists.
  static void UpdateAll();
  static void UpdateTextCoinsAnimAll(int64_t n);
  static const std::vector<CoinController*>& All() { return all_; }

 private:
  void Show();
  void Forget();
  static inline std::vector<CoinController*> all_;
};

}  // namespace marbleth
