#pragma once
#include <string>
#include <vector>

#include "platform/IHttp.h"

namespace marbleth {

// HTTP with scripted answers. A rule answers every request whose URL starts
// with its prefix (the most recently added matching rule wins); a request
// without a rule fails as if the network were down (status 0), except the
// device's registration (a URL ending in kRegisterPath), which the scripted
// service accepts with 201 unless a rule says otherwise. Answers are
// delivered through Engine::Post, so they arrive at the start of the next
// frame on the main thread, never inside Send.
class ScriptedHttp : public IHttp {
 public:
  struct Rule {
    std::string urlPrefix;
    HttpResult response;
    bool hold = false;  // keep the request pending until ReleaseHeld()
  };

  static constexpr const char* kRegisterPath = "/devices/register";

  void Send(const HttpCall& request, Callback onDone) override;

  void Answer(const std::string& urlPrefix, int status, const std::string& body);
  void Fail(const std::string& urlPrefix, bool timedOut = false);
  void Hold(const std::string& urlPrefix);
  // Answers every request held so far with this status and body.
  void ReleaseHeld(int status, const std::string& body);
  void ClearRules() { rules_.clear(); }

  const std::vector<HttpCall>& requests() const { return requests_; }
  size_t CountRequests(const std::string& urlPrefix) const;

 private:
  const Rule* Match(const std::string& url) const;
  std::vector<Rule> rules_;
  std::vector<HttpCall> requests_;
  std::vector<Callback> held_;
};

}  // namespace marbleth
