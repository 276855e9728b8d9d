/*
 * Plays the push server and checks that a client registers, fetches waiting messages, listens on a
 * stream and hands each message over once. Start builds a client whose hooks store the stream
 * listener and the retry actions, so a test decides when events arrive and when timers fire. HTTP
 * rules must be set before the call that triggers a request, and frames are stepped for the
 * answers to arrive. The files belong to the driver and survive a client, which lets a test act
 * out a restart.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/PushServiceClient.h"
#include "platform/headless/TestDriver.h"

namespace marbleth {
namespace {

using Data = std::map<std::string, std::string>;

const std::string kBase = "http://svc.test";
const std::string kToken(64, 'a');
const std::string kNewToken(64, 'b');

// The parts are joined without escaping, so type and amount must hold no quotes or backslashes.
// The id goes in as a number, the data as a string.
std::string MessageJson(int id, const std::string& type, const std::string& amount) {
  return "{\"id\":" + std::to_string(id) + ",\"type\":\"" + type + "\",\"data\":\"" + amount +
         "\"}";
}

// The client on scripted HTTP with a hand-driven stream and retry timer.
class PushServiceClientTest : public ::testing::Test {
 protected:
  // Acknowledgements succeed unless a test sets another rule for this path.
  void SetUp() override { http().Answer(kBase + "/push/ack", 200, R"({"removed":1})"); }

  ScriptedHttp& http() { return driver.platform().http; }
  IFileSystem& files() { return driver.platform().files; }
  // The result of the read is dropped, so an empty text does not tell an absent file from an empty
  // one.
  std::string FileText(const char* name) {
    std::string text;
    files().ReadFile(files().PersistentDataPath() + "/" + name, text);
    return text;
  }
  void StoreToken(const std::string& token) {
    files().CreateDirectory(files().PersistentDataPath());
    files().WriteFile(files().PersistentDataPath() + "/" + PushServiceClient::kTokenFile, token);
  }

  // A fresh client, as at a new start of the app, on the same files.
  PushServiceClient& Start() {
    PushServiceClient::Hooks hooks;
    // Read from the fixture at each call, so a test may change the identity before Start.
    hooks.identity = [this] { return identity; };
    hooks.openStream = [this](const std::string& url, PushServiceClient::StreamListener l) {
      streamUrls.push_back(url);
      // Keeps the newest listener, through which tests send open, event and end as the server
      // would.
      stream = std::move(l);
    };
    hooks.closeStream = [this] { ++streamsClosed; };
    hooks.after = [this](double seconds, std::function<void()> action) {
      delays.push_back(seconds);
      timers.push_back(std::move(action));
    };
    // When a client already exists, the new one is built before the old one goes. A test that
    // needs the old one gone first must reset it itself.
    client = std::make_unique<PushServiceClient>(http(), &files(), kBase, hooks);
    client->Start([this](const std::string& t) { tokens.push_back(t); },
                  [this](const Data& d) { received.push_back(d); });
    // Several frames, because one answer leads to the next request: registering, then pending
    // messages, then the acknowledgement.
    driver.StepFrames(4);
    return *client;
  }
  void RunTimers() {
    // The list is taken out first because an action may schedule another timer, which would
    // otherwise grow the vector during the loop. Timers added meanwhile wait for the next call.
    auto due = std::move(timers);
    timers.clear();
    for (auto& action : due) action();
    driver.StepFrames(4);
  }
  // Matches the start of the address, so a query after the path is accepted. Requests add up over
  // the whole test, earlier clients included.
  std::vector<HttpCall> Sent(const std::string& path) {
    std::vector<HttpCall> found;
    for (const HttpCall& r : http().requests()) {
      if (r.url.rfind(kBase + path, 0) == 0) found.push_back(r);
    }
    return found;
  }

  // Declared before the client, so it is destroyed after it: the client works on the driver's http
  // and files.
  TestDriver driver;
  PushServiceClient::Identity identity{"device-1", std::string(64, 'f')};
  std::unique_ptr<PushServiceClient> client;
  PushServiceClient::StreamListener stream;
  std::vector<std::string> streamUrls;
  int streamsClosed = 0;
  std::vector<double> delays;
  std::vector<std::function<void()>> timers;
  std::vector<std::string> tokens;
  std::vector<Data> received;
};

TEST_F(PushServiceClientTest, AFirstStartRegistersThenDeliversWhatWaitedAndListens) {
  http().Answer(kBase + "/push/register", 200, "{\"token\":\"" + kToken + "\"}");
  http().Answer(kBase + "/push/pending", 200,
                "{\"messages\":[" + MessageJson(3, "coins", "50") + "]}");
  Start();

  const std::vector<HttpCall> registrations = Sent("/push/register");
  ASSERT_EQ(registrations.size(), 1u);
  EXPECT_EQ(registrations[0].method, "POST");
  EXPECT_EQ(registrations[0].headers.at("X-Marbleth-Device-Id"), "device-1");
  EXPECT_EQ(registrations[0].headers.at("X-Marbleth-Device-Secret"), identity.secret);
  EXPECT_EQ(FileText(PushServiceClient::kTokenFile), kToken) << "kept beside the saves";
  EXPECT_EQ(tokens, std::vector<std::string>{kToken});

  ASSERT_EQ(Sent("/push/pending").size(), 1u);
  EXPECT_EQ(Sent("/push/pending")[0].headers.at("X-Marbleth-Push-Token"), kToken);
  // The app receives type and data but not the id, which serves for the acknowledgement.
  EXPECT_EQ(received, (std::vector<Data>{{{"type", "coins"}, {"data", "50"}}}));
  const std::vector<HttpCall> acks = Sent("/push/ack");
  ASSERT_EQ(acks.size(), 1u);
  EXPECT_EQ(acks[0].body, R"({"ids":[3]})");
  EXPECT_EQ(acks[0].headers.at("X-Marbleth-Push-Token"), kToken);
  EXPECT_TRUE(client->unacknowledged().empty());
  EXPECT_EQ(FileText(PushServiceClient::kAppliedFile), "") << "nothing left to confirm";
  EXPECT_EQ(streamUrls, std::vector<std::string>{kBase + "/push/stream?token=" + kToken});
}

TEST_F(PushServiceClientTest, EachMessageIsHandedOverOnceWhicheverWayItComes) {
  StoreToken(kToken);
  http().Answer(kBase + "/push/pending", 200,
                "{\"messages\":[" + MessageJson(3, "coins", "50") + "," +
                    MessageJson(4, "hints", "2") + "]}");
  Start();
  EXPECT_TRUE(Sent("/push/register").empty()) << "a kept token is used";
  ASSERT_EQ(received.size(), 2u);

  // The stream starts with what still waits, then the new ones.
  stream.onOpen();
  // Message 3 already came through the pending list, and 5 arrives twice. Together with the
  // unreadable event and the one without an id, that leaves a single new delivery: 2 + 1 = 3.
  stream.onEvent(MessageJson(3, "coins", "50"));
  stream.onEvent(MessageJson(5, "coins", "25"));
  stream.onEvent(MessageJson(5, "coins", "25"));
  stream.onEvent("not json");
  stream.onEvent(R"({"type":"coins","data":"9"})");  // no id
  driver.StepFrames(4);
  ASSERT_EQ(received.size(), 3u);
  EXPECT_EQ(received[2], (Data{{"type", "coins"}, {"data", "25"}}));
  EXPECT_TRUE(client->unacknowledged().empty());
}

TEST_F(PushServiceClientTest, AMessagePaidButNotConfirmedIsNotPaidAgainAtTheNextStart) {
  StoreToken(kToken);
  http().Answer(kBase + "/push/pending", 200,
                "{\"messages\":[" + MessageJson(7, "coins", "50") + "]}");
  http().Fail(kBase + "/push/ack");  // offline just after the payout
  Start();
  ASSERT_EQ(received.size(), 1u);
  // The id is on disk while its acknowledgement is outstanding; this record is what lets the next
  // start recognise the message.
  EXPECT_EQ(FileText(PushServiceClient::kAppliedFile), "[7]");
  EXPECT_EQ(client->unacknowledged().size(), 1u);

  // The app closes; the server still holds message 7.
  client.reset();
  received.clear();
  timers.clear();
  // The pending rule is left alone, so the server offers message 7 again, while acknowledging now
  // works. The new client must confirm it without handing it over.
  http().Answer(kBase + "/push/ack", 200, R"({"removed":1})");
  Start();
  EXPECT_TRUE(received.empty()) << "paid in the last run";
  ASSERT_FALSE(Sent("/push/ack").empty());
  EXPECT_EQ(Sent("/push/ack").back().body, R"({"ids":[7]})");
  EXPECT_TRUE(client->unacknowledged().empty());
  EXPECT_EQ(FileText(PushServiceClient::kAppliedFile), "");
}

TEST_F(PushServiceClientTest, ADroppedStreamOpensAgainWithGrowingPauses) {
  StoreToken(kToken);
  http().Answer(kBase + "/push/pending", 200, R"({"messages":[]})");
  Start();
  ASSERT_EQ(streamUrls.size(), 1u);
  // Each turn ends the current stream and fires the timer that opens the next, so 8 turns after
  // the first stream make 9. The pause doubles from 1 to 32 and then stops at 60 instead of
  // reaching 64.
  for (int i = 0; i < 8; ++i) {
    stream.onEnd(0);
    RunTimers();
  }
  EXPECT_EQ(streamUrls.size(), 9u);
  EXPECT_EQ(delays, (std::vector<double>{1, 2, 4, 8, 16, 32, 60, 60}));

  // A stream that got through starts the pauses over.
  stream.onOpen();
  stream.onEnd(0);
  EXPECT_EQ(delays.back(), 1);
}

TEST_F(PushServiceClientTest, ATokenTheServerForgotIsReplaced) {
  StoreToken(kToken);
  http().Answer(kBase + "/push/pending", 200, R"({"messages":[]})");
  Start();
  http().Answer(kBase + "/push/register", 200, "{\"token\":\"" + kNewToken + "\"}");
  // A 401 on the stream makes the client drop the stored token at once. The new one arrives during
  // the timers and frames of RunTimers, and the stream address must carry it.
  stream.onEnd(401);
  EXPECT_EQ(FileText(PushServiceClient::kTokenFile), "");
  RunTimers();
  EXPECT_EQ(FileText(PushServiceClient::kTokenFile), kNewToken);
  EXPECT_EQ(tokens.back(), kNewToken);
  EXPECT_EQ(streamUrls.back(), kBase + "/push/stream?token=" + kNewToken);
}

TEST_F(PushServiceClientTest, RegisteringRetriesOnlyWhatCanStillSucceed) {
  struct Case {
    const char* name;
    int status;
    bool retried;
  };
  const std::vector<Case> cases = {
      {"no network", 0, true},      {"server error", 503, true}, {"busy", 429, true},
      {"wrong secret", 403, false}, {"no identity", 401, false}, {"odd answer", 200, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    http().ClearRules();
    // A token kept on disk would be used as it is, and no registration would be sent.
    files().DeleteFile(files().PersistentDataPath() + "/" + PushServiceClient::kTokenFile);
    if (c.status == 0) {
      http().Fail(kBase + "/push/register");
    } else {
      // The body matters for the 200 case alone: "short" is not accepted as a token, and the
      // client does not ask again.
      http().Answer(kBase + "/push/register", c.status, R"({"token":"short"})");
    }
    // Leaves just the timers of this start to be counted.
    timers.clear();
    Start();
    EXPECT_EQ(timers.size(), c.retried ? 1u : 0u);
    std::vector<std::string> answered;
    // A caller is answered with an empty token once registering has failed for good, but is kept
    // waiting while a retry is due.
    client->GetToken([&](const std::string& t) { answered.push_back(t); });
    if (!c.retried) {
      RunTimers();
      EXPECT_EQ(answered, std::vector<std::string>{""}) << "no token will come";
    } else {
      EXPECT_TRUE(answered.empty()) << "waits for the retry";
    }
    // Holds over all the cases so far: no stream is opened without a token.
    EXPECT_TRUE(streamUrls.empty());
  }
}

TEST_F(PushServiceClientTest, WithoutAnIdentityNothingIsAsked) {
  // The device id stays set; lacking the secret is enough to keep the client from sending
  // requests. A caller asking for the token still gets an empty answer instead of waiting forever.
  identity.secret.clear();
  Start();
  EXPECT_TRUE(http().requests().empty());
  std::vector<std::string> answered;
  client->GetToken([&](const std::string& t) { answered.push_back(t); });
  RunTimers();
  EXPECT_EQ(answered, std::vector<std::string>{""});
}

}  // namespace
}  // namespace marbleth
