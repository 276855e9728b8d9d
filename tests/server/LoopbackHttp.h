#pragma once
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/IHttp.h"

namespace marbleth {

// The game's IHttp over real TCP, for tests that run the game's clients
// against a real server on loopback (TestServer). URLs are "http://" with an
// IP address or "localhost" and a port ("http://127.0.0.1:8080/path?q").
//
// Calls go out one at a time, in the order sent, on a worker thread, each on
// its own connection, with the call's timeout for the whole exchange. The
// result is handed to Engine::Post, so the callback runs on the main thread
// at the start of a later frame, never inside Send, exactly as the page's
// client behaves; step the TestDriver until it has arrived. A call that
// cannot reach the server gets status 0 and an error (timedOut when its
// time ran out).
//
// Destroy it before the engine. The destructor waits for the call in
// progress; calls still queued then are dropped unanswered.
class LoopbackHttp : public IHttp {
 public:
  LoopbackHttp();
  ~LoopbackHttp() override;
  LoopbackHttp(const LoopbackHttp&) = delete;
  LoopbackHttp& operator=(const LoopbackHttp&) = delete;

  void Send(const HttpCall& request, Callback onDone) override;

  // Every call sent so far, in order.
  std::vector<HttpCall> Sent() const;
  // Calls whose result has not been posted to the engine yet.
  std::size_t InFlight() const;

  // One exchange, blocking on the calling thread (what the worker runs).
  static HttpResult Exchange(const HttpCall& request);

 private:
  void Work();

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::pair<HttpCall, Callback>> queue_;
  std::vector<HttpCall> sent_;
  std::size_t inFlight_ = 0;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace marbleth
