/*
 * Sends reward pictures along curves to a counter. Animation splits the amount into shares and
 * launches one coin for each, while StarAnimation launches a single star with the whole amount.
 * Both create the picture with MakeFlying and hand a path to Fly, which moves it by a tween and,
 * on arrival, lets the picture's own behaviour update the counters. Positions are canvas points
 * until PlaceAt converts them for the parent.
 */
#include "rewards/CounterAnimations.h"

#include <memory>

#include "core/GameConsts.h"
#include "platform/Engine.h"
#include "platform/Platform.h"
#include "presentation/Utilities.h"
#include "rewards/CoinAnim.h"
#include "rewards/StarAnim.h"

namespace marbleth {

namespace {

// A point of a cubic curve at t in [0, 1].
Vec2 Cubic(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float t) {
  // The four weights add up to 1, so the path starts exactly at p0 and ends exactly at p3; p1 and
  // p2 only pull it sideways.
  const float u = 1 - t;
  return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
}

Vec2 Quadratic(Vec2 p0, Vec2 p1, Vec2 p2, float t) {
  const float u = 1 - t;
  return p0 * (u * u) + p1 * (2 * u * t) + p2 * (t * t);
}

float Uniform(float low, float high) {
  IRandom* random = Platform::Get().random;
  // Without a random source the middle of the range is used, e.g. 1.35 s for a coin's flight time.
  const double v = random ? random->Value() : 0.5;
  return low + static_cast<float>(v) * (high - low);
}

// A flying picture made from the template at the start's place, no
// rotation, scale 1.5.
Node* MakeFlying(const std::string& templateName, Node* start, Node* parent) {
  if (!start || !parent || !Engine::Get().templates().Has(templateName)) return nullptr;
  Node* flying = Engine::Get().Instantiate(templateName, parent);
  if (!flying) return nullptr;
  flying->SetRotation(0);
  flying->SetLocalScale({CounterAnimations::kFlightScale, CounterAnimations::kFlightScale,
                         CounterAnimations::kFlightScale});
  CounterAnimations::PlaceAt(flying, CounterAnimations::CenterOf(start));
  return flying;
}

// Moves the node along `point(t)` over `seconds`, then calls `arrived`;
// nothing more happens once the node is gone.
void Fly(Node* node, std::function<Vec2(float)> point, float seconds, Ease ease,
         std::function<void()> arrived) {
  // With reduced motion nothing travels: the picture shows at its target for
  // a moment (at most 0.3 s), then counts as arrived.
  if (Utilities::PrefersReducedMotion()) {
    // The end point is read before the path is replaced by one that returns it for every t.
    const Vec2 end = point(1.f);
    point = [end](float) { return end; };
    seconds = Utilities::MotionSeconds(seconds);
  }
  NodeHandle handle = node->Handle();
  auto& tween = *Tween::Value(0.f, 1.f, seconds);
  tween.SetEase(ease)
      .OnUpdate([handle, point](float t) {
        if (Node* n = handle.Get()) CounterAnimations::PlaceAt(n, point(t));
      })
      .OnComplete([handle, arrived = std::move(arrived)] {
        // The behaviour captured by the callers is a raw pointer owned by the node, so arrival
        // must not run once the node is gone. The amount then never reaches the counters through
        // this flight.
        if (handle.Get() && arrived) arrived();
      });
}

}  // namespace

Vec2 CounterAnimations::CenterOf(Node* node) {
  return node->WorldRect().Center();
}

void CounterAnimations::PlaceAt(Node* node, Vec2 canvasPoint) {
  Node* parent = node->Parent();
  const Rect parentRect = parent ? parent->WorldRect() : Rect{};
  // With both anchors at the parent's lower left corner, the anchored position is simply the
  // distance from that corner.
  node->SetAnchors({0, 0}, {0, 0});
  // The last term is the distance from pivot to centre at unscaled size: a width of 100 with pivot
  // 0 shifts the pivot 50 to the left, and a centred pivot needs no shift.
  node->SetAnchoredPosition(
      {canvasPoint.x - parentRect.x - node->sizeDelta().x * (0.5f - node->pivot().x),
       canvasPoint.y - parentRect.y - node->sizeDelta().y * (0.5f - node->pivot().y)});
}

std::vector<int64_t> CounterAnimations::CoinShares(int64_t amount) {
  constexpr int64_t kBulk = GameConsts::MAX_ANIM_AMOUNT;
  if (amount <= 0) return {};
  if (amount <= kBulk) return std::vector<int64_t>(static_cast<size_t>(amount), 1);
  // For 40 this gives 18 coins of 2 and 4 coins of 1, which again add up to 40. The remainder is
  // at most 17, so no amount launches more than 35 coins.
  std::vector<int64_t> shares(static_cast<size_t>(kBulk), amount / kBulk);
  shares.insert(shares.end(), static_cast<size_t>(amount % kBulk), 1);
  return shares;
}

void CounterAnimations::Animation(const std::string& coinTemplate, Node* start, Node* parent,
                                  Node* target, int64_t amount) {
  if (!target) return;
  for (int64_t share : CoinShares(amount)) {
    Node* coin = MakeFlying(coinTemplate, start, parent);
    if (!coin) return;
    CoinAnim(coin, CenterOf(start), target, share);
  }
}

void CounterAnimations::CoinAnim(Node* coin, Vec2 from, Node* target, int64_t amountPerCoin) {
  // Each axis is drawn separately, up to 1.3 * 192 = 249.6 canvas units either way, so coins
  // launched together spread out.
  const Vec2 offset{Uniform(-kCoinOffset, kCoinOffset) * kSceneUnit,
                    Uniform(-kCoinOffset, kCoinOffset) * kSceneUnit};
  const Vec2 bend = from + offset;
  // The target is measured once at launch; a counter that moves later is not followed.
  const Vec2 to = CenterOf(target);
  const float seconds = Uniform(kCoinMinSeconds, kCoinMaxSeconds);
  auto* behaviour = coin->GetBehaviour<marbleth::CoinAnim>();
  if (!behaviour) behaviour = coin->AddBehaviour<marbleth::CoinAnim>();
  Fly(
      coin, [from, bend, to](float t) { return Cubic(from, bend, bend, to, t); }, seconds,
      Ease::OutQuad, [behaviour, amountPerCoin] { behaviour->OnMoveComplete(amountPerCoin); });
}

void CounterAnimations::StarAnimation(const std::string& starTemplate, Node* start, Node* parent,
                                      Node* target, int64_t amount) {
  if (!target) return;
  Node* star = MakeFlying(starTemplate, start, parent);
  if (!star) return;
  const Vec2 from = CenterOf(start);
  const Vec2 canvas = Engine::Get().canvasSize();
  // The bend point lies 1.5 * 192 = 288 canvas units left of the centre, at mid height.
  const Vec2 bend = Vec2{canvas.x / 2, canvas.y / 2} + kStarBend * kSceneUnit;
  const Vec2 to = CenterOf(target);
  auto* behaviour = star->GetBehaviour<StarAnim>();
  if (!behaviour) behaviour = star->AddBehaviour<StarAnim>();
  Fly(
      star, [from, bend, to](float t) { return Quadratic(from, bend, to, t); }, kStarSeconds,
      Ease::InOutQuad, [behaviour, amount] { behaviour->OnMoveComplete(amount); });
}

}  // namespace marbleth
