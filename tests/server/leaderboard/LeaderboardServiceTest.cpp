#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "server/IdentityFormat.h"
#include "server/leaderboard/LeaderboardPeriods.h"
#include "server/leaderboard/LeaderboardService.h"
#include "server/storage/StorageError.h"
#include "tests/server/storage/StoreTest.h"

namespace marbleth {
namespace {

using Json = nlohmann::json;

constexpr std::int64_t kThursday = 1798070400;  // 2026-12-24 00:00 UTC, week 2026-W52
// Four days after kThursday: 1798070400 + 4 * 86400. It is 2026-12-28 00:00 UTC, the first second
// of 2026-W53, and still in December.
constexpr std::int64_t kNextMonday = 1798416000;
const std::string kSecret = "0123456789abcdef-device-secret";
// Well formed but different from kSecret, so it is refused as a mismatch and not as a missing
// secret.
const std::string kOtherSecret = "fedcba9876543210-other-secret";

Json Metadata(const std::string& name) {
  return Json{{"user_name", name}, {"is_vip", "True"}};
}

// A request object as the game writes it: every scalar as text.
Json UpdateRequest(const std::string& id, const std::string& type, const std::string& player,
                   const std::string& amount, const std::string& leaderboardId,
                   const std::string& country = "IL") {
  // The metadata is JSON dumped into a string, not a nested object; the service refuses the object
  // form. Of the two ids, "id" only pairs the reply with its request, while "leaderboardId" is the
  // period the sender believes is current.
  return Json{{"requestType", "updateLeaderboardQuiz"},
              {"type", type},
              {"userId", player},
              {"amount", amount},
              {"seconderyAmount", "120"},
              {"country", country},
              {"metadata", Metadata("name " + player).dump()},
              {"leaderboardId", leaderboardId},
              {"id", id}};
}

Json BoardRequest(const std::string& id, const std::string& type, const std::string& player) {
  return Json{
      {"requestType", "getLeaderboardQuiz"}, {"type", type}, {"userId", player}, {"id", id}};
}

Json LocalBoardRequest(const std::string& id, const std::string& type, const std::string& player,
                       const std::string& country) {
  return Json{{"requestType", "getLocalLeaderboardQuiz"},
              {"type", type},
              {"userId", player},
              {"country", country},
              {"id", id}};
}

// The held value is the period id the sender has now; the reply says whether it is still the
// current one.
Json IdRequest(const std::string& id, const std::string& type, const std::string& held) {
  return Json{{"requestType", "getLeaderboardIdService"},
              {"type", type},
              {"leaderboardId", held},
              {"id", id}};
}

// The playerId given here is the one whose scores the batch may write. Each score request names
// its player again in "userId", and the two have to agree.
Json Envelope(const std::string& player, const Json& requests, const std::string& country = "IL") {
  return Json{{"packageName", "ANDROID_test"}, {"version", "1.0.0"},     {"playerId", player},
              {"userType", "regular"},         {"countryCode", country}, {"requests", requests}};
}

// Runs on each store backend, so the service is checked against both.
class LeaderboardServiceTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    // A skip in the base SetUp returns only from that function, so without this check the code
    // below would ask for stores that may not be there.
    if (IsSkipped()) return;
    // The clock reads now_ through this on each call, so a test changes the date by assigning to
    // now_, with no need for a new service.
    service_ = std::make_unique<LeaderboardService>(
        Boards(), Devices(), [this] { return now_; }, LeaderboardServiceOptions{});
  }

  LeaderboardStore& Boards() { return Stores().Leaderboards(); }
  DeviceIdentityStore& Devices() { return Stores().Devices(); }

  // Posts `envelope`, expects a 200 with one element per request, returns them.
  // The envelope's player is registered with `secret` first unless some
  // secret is bound to it already, as the game's start does.
  Json Post(const Json& envelope, const std::string& secret = kSecret) {
    const Json player = envelope.value("playerId", Json());
    if (player.is_string() && IdentityFormat::IsValidId(player.get<std::string>()) &&
        IdentityFormat::IsValidSecret(secret) && !Devices().IsBound(player.get<std::string>())) {
      Devices().Register(player.get<std::string>(), secret);
    }
    LeaderboardReply reply = service_->Handle(envelope.dump(), secret);
    EXPECT_EQ(reply.status, 200) << reply.body;
    Json elements = Json::parse(reply.body);
    EXPECT_TRUE(elements.is_array());
    EXPECT_EQ(elements.size(), envelope["requests"].size());
    return elements;
  }

  // Sends one accepted score of `player` for the week.
  void SendWeekScore(const std::string& player, int stars, const std::string& country = "IL",
                     const std::string& secret = {}) {
    // An empty secret means the player's usual one, so this helper can't be used to test a missing
    // secret.
    Json reply =
        Post(Envelope(player, Json::array({UpdateRequest("1", "11", player, std::to_string(stars),
                                                         Week(), country)})),
             secret.empty() ? SecretOf(player) : secret);
    // ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(reply[0]["data"]["message"], "score updated") << reply;
  }

  // Follows now_, so a test that moves the clock has to save the old id first if it still needs
  // it.
  std::string Week() const { return LeaderboardPeriods::WeekId(now_); }
  // Gives each player a different secret that begins with kSecret, so a search for kSecret also
  // finds these.
  static std::string SecretOf(const std::string& player) { return kSecret + "-" + player; }

  std::int64_t now_ = kThursday;
  std::unique_ptr<LeaderboardService> service_;
};

TEST_P(LeaderboardServiceTest, AFirstStartLearnsThePeriodIdsThenItsScoresAreStored) {
  // The main-menu refresh of a new install: every held id is "0".
  Json first = Post(Envelope("p1", Json::array({UpdateRequest("0", "10", "p1", "7", "0"),
                                                UpdateRequest("1", "11", "p1", "5", "0"),
                                                UpdateRequest("2", "12", "p1", "6", "0")})),
                    SecretOf("p1"));
  const std::vector<std::string> current{"all", "2026-W52", "2026-12"};
  // An outdated period id is a normal answer and not an error: there is no errorId, and the
  // current id comes back so that the sender can try again.
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(first[i]["id"], std::to_string(i));
    EXPECT_FALSE(first[i].contains("errorId")) << first[i];
    EXPECT_EQ(first[i]["data"]["message"], "wrong leaderboard id");
    EXPECT_EQ(first[i]["data"]["leaderboardId"], current[i]);
  }
  EXPECT_TRUE(Boards().Top(LeaderboardKey{"11", "2026-W52"}, 10, "").empty()) << "nothing stored";

  // The same scores are sent again with the ids just learned. The week's amount is now "0", which
  // shows that zero is a valid score.
  Json second = Post(Envelope("p1", Json::array({UpdateRequest("3", "10", "p1", "7", current[0]),
                                                 UpdateRequest("4", "11", "p1", "0", current[1]),
                                                 UpdateRequest("5", "12", "p1", "6", current[2])})),
                     SecretOf("p1"));
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(second[i]["data"]["message"], "score updated") << second[i];
    EXPECT_EQ(second[i]["data"]["leaderboardId"], current[i]);
  }

  Json boards = Post(Envelope("p1", Json::array({BoardRequest("6", "10", "p1"),
                                                 LocalBoardRequest("7", "12", "p1", "IL")})));
  const Json& allTime = boards[0]["data"];
  ASSERT_EQ(allTime["result"].size(), 1u);
  EXPECT_EQ(allTime["result"][0]["userId"], "p1");
  EXPECT_EQ(allTime["result"][0]["amount"], 7);
  EXPECT_EQ(allTime["result"][0]["country"], "IL");
  // Metadata comes back as the string that was sent, so it has to be parsed a second time.
  EXPECT_EQ(Json::parse(allTime["result"][0]["metadata"].get<std::string>())["user_name"],
            "name p1");
  // Places count from zero, so the only player on the board is at 0.
  EXPECT_EQ(allTime["userResult"], 0);
  EXPECT_EQ(boards[1]["data"]["result"][0]["amount"], 6);
}

TEST_P(LeaderboardServiceTest, RepliesCarryTheIdAsSentAndAcceptNumbersForScalars) {
  Json numeric = UpdateRequest("x", "11", "p1", "0", Week());
  // The id keeps its JSON type in the reply: the number 7 returns as 7, and the text "7" in the
  // second request returns as text.
  numeric["id"] = 7;
  numeric["type"] = 11;
  numeric["amount"] = 42;
  Json reply =
      Post(Envelope("p1", Json::array({numeric, IdRequest("7", "12", "2026-12")})), SecretOf("p1"));
  EXPECT_EQ(reply[0]["id"], 7);
  EXPECT_EQ(reply[0]["data"]["message"], "score updated") << reply[0];
  EXPECT_EQ(reply[1]["id"], "7");
  EXPECT_EQ(reply[1]["data"]["message"], "current leaderboard id");
  EXPECT_EQ(Boards().Top(LeaderboardKey{"11", Week()}, 1, "").at(0).score, 42);
}

TEST_P(LeaderboardServiceTest, AMalformedRequestGetsAnErrorAndTheOthersAreStillAnswered) {
  struct Case {
    const char* what;
    Json request;
    const char* errorId;
  };
  // Starts from a valid request and changes a single member, so that member alone explains the
  // error. A discarded value means the member is removed.
  auto update = [&](const char* member, const Json& value) {
    Json request = UpdateRequest("9", "11", "p1", "3", Week());
    if (value.is_discarded()) {
      request.erase(member);
    } else {
      request[member] = value;
    }
    return request;
  };
  // Serves as the marker for removal because it can't come from valid JSON, whereas null could be
  // a member's real value.
  const Json gone = Json(Json::value_t::discarded);
  // Type and amount may be numbers, but only integers: 11.0 is refused although it equals 11. A
  // userId must be text. 9007199254740993 is 2^53 + 1, the first whole number a double can't hold
  // exactly, and 18446744073709551615 is 2^64 - 1, too large for a signed 64-bit integer.
  const std::vector<Case> cases{
      {"no type", update("type", gone), "bad_request"},
      {"type 13", update("type", "13"), "bad_board_type"},
      {"type as words", update("type", "week"), "bad_board_type"},
      {"type as a float", update("type", 11.0), "bad_board_type"},
      {"negative amount", update("amount", "-1"), "bad_amount"},
      {"negative amount number", update("amount", -1), "bad_amount"},
      {"fractional amount", update("amount", "1.5"), "bad_amount"},
      {"float amount", update("amount", 1.5), "bad_amount"},
      {"amount with a space", update("amount", " 3"), "bad_amount"},
      {"amount past 2^53", update("amount", "9007199254740993"), "bad_amount"},
      {"huge amount number", update("amount", 18446744073709551615u), "bad_amount"},
      {"empty amount", update("amount", ""), "bad_amount"},
      {"no amount", update("amount", gone), "bad_request"},
      {"no metadata", update("metadata", gone), "bad_request"},
      {"metadata as an object", update("metadata", Metadata("n")), "bad_request"},
      {"oversized metadata", update("metadata", std::string(1025, 'm')), "metadata_too_large"},
      {"no userId", update("userId", gone), "bad_request"},
      {"userId as a number", update("userId", 5), "bad_request"},
      {"no leaderboardId", update("leaderboardId", gone), "bad_request"},
      {"oversized country", update("country", std::string(17, 'C')), "bad_request"},
      {"no requestType", update("requestType", gone), "bad_request"},
      {"unknown requestType", update("requestType", "deleteEverything"), "unknown_request_type"},
      {"local board without country",
       Json{{"requestType", "getLocalLeaderboardQuiz"},
            {"type", "11"},
            {"userId", "p1"},
            {"id", "9"}},
       "bad_request"},
      {"board without userId",
       Json{{"requestType", "getLeaderboardQuiz"}, {"type", "11"}, {"id", "9"}}, "bad_request"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The malformed request stands between two good ones, so the test sees that processing neither
    // stops at the error nor undoes what came before it.
    Json reply = Post(Envelope("p1", Json::array({UpdateRequest("1", "11", "p1", "4", Week()),
                                                  c.request, IdRequest("2", "10", "all")})),
                      SecretOf("p1"));
    EXPECT_EQ(reply[0]["data"]["message"], "score updated") << reply[0];
    EXPECT_EQ(reply[1]["id"], "9");
    EXPECT_EQ(reply[1]["errorId"], c.errorId) << reply[1];
    EXPECT_TRUE(reply[1]["message"].is_string());
    EXPECT_FALSE(reply[1].contains("data"));
    EXPECT_EQ(reply[2]["data"]["message"], "current leaderboard id");
  }
  EXPECT_EQ(Boards().Top(LeaderboardKey{"11", Week()}, 10, "").at(0).score, 4)
      << "no malformed request wrote a score";
}

TEST_P(LeaderboardServiceTest, RequestsWithoutAUsableIdAreAnsweredWithANullId) {
  // Four ways to have no usable id: the member is missing, it is a fraction, or the element is a
  // text or a number and not an object at all. The fifth request is valid and shows that the batch
  // goes on.
  Json noId = IdRequest("x", "10", "all");
  noId.erase("id");
  Json floatId = IdRequest("x", "10", "all");
  floatId["id"] = 1.5;
  Json reply =
      Post(Envelope("p1", Json::array({noId, floatId, "text", 3, IdRequest("4", "10", "all")})));
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(reply[i]["id"].is_null()) << reply[i];
    EXPECT_EQ(reply[i]["errorId"], "bad_request");
  }
  EXPECT_EQ(reply[4]["id"], "4");
}

TEST_P(LeaderboardServiceTest, BodiesThatAreNoBatchGetAClear400) {
  struct Case {
    std::string body;
    int status;
    const char* says;
  };
  // The byte 0xff is not valid UTF-8, so that body isn't JSON. The 30000 nested arrays are valid
  // JSON, and the parser has to survive their depth before the body is refused as no object. The
  // blank body of 65537 bytes gets 413 and not "not JSON", so its size is judged before its
  // content.
  const std::vector<Case> cases{
      {"", 400, "not JSON"},
      {"{\"requests\": [", 400, "not JSON"},
      {"<html>", 400, "not JSON"},
      {"{\"playerId\": \"\xff\", \"requests\": []}", 400, "not JSON"},
      {"[]", 400, "JSON object"},
      {"\"text\"", 400, "JSON object"},
      {"{}", 400, "requests"},
      {"{\"requests\": {}}", 400, "requests"},
      {std::string(30000, '[') + std::string(30000, ']'), 400, "JSON object"},
      {std::string(64 * 1024 + 1, ' '), 413, "larger than"},
  };
  for (const Case& c : cases) {
    LeaderboardReply reply = service_->Handle(c.body, kSecret);
    EXPECT_EQ(reply.status, c.status) << c.body.substr(0, 40);
    Json body = Json::parse(reply.body);
    EXPECT_NE(body["error"].get<std::string>().find(c.says), std::string::npos) << reply.body;
  }
  // An empty list is a valid batch and gives an empty list back.
  LeaderboardReply empty = service_->Handle(Envelope("p1", Json::array()).dump(), kSecret);
  EXPECT_EQ(empty.status, 200);
  EXPECT_EQ(empty.body, "[]");
}

TEST_P(LeaderboardServiceTest, AScoreWritesOnlyTheEnvelopesPlayer) {
  SendWeekScore("victim", 50);
  // The secret is the right one for the sending player, so the refusal rests on userId differing
  // from playerId. An accepted write would have replaced the 50 with 0.
  Json reply =
      Post(Envelope("attacker", Json::array({UpdateRequest("1", "11", "victim", "0", Week())})),
           SecretOf("attacker"));
  EXPECT_EQ(reply[0]["errorId"], "wrong_player") << reply[0];
  // Without a playerId in the envelope there is nobody to check the score against, so the request
  // is refused.
  Json noPlayer = Envelope("p", Json::array({UpdateRequest("2", "11", "p", "1", Week())}));
  noPlayer.erase("playerId");
  EXPECT_EQ(Post(noPlayer, SecretOf("p"))[0]["errorId"], "bad_request");

  auto rows = Boards().Top(LeaderboardKey{"11", Week()}, 10, "");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].playerId, "victim");
  EXPECT_EQ(rows[0].score, 50);
}

TEST_P(LeaderboardServiceTest, AnUnregisteredPlayerIdStoresNoScoreAndBindsNothing) {
  Json envelope = Envelope("p9", Json::array({UpdateRequest("1", "11", "p9", "5", Week())}));
  LeaderboardReply reply = service_->Handle(envelope.dump(), kSecret);
  ASSERT_EQ(reply.status, 200) << reply.body;
  EXPECT_EQ(Json::parse(reply.body)[0]["errorId"], "device_not_registered") << reply.body;
  EXPECT_FALSE(Devices().IsBound("p9"));
  EXPECT_TRUE(Boards().Top(LeaderboardKey{"11", Week()}, 1, "").empty());
}

TEST_P(LeaderboardServiceTest, APlayerIdIsBoundToTheFirstDeviceSecret) {
  // The first accepted score binds the player to the secret sent with it; the calls below are
  // measured against that.
  SendWeekScore("p1", 10, "IL", kSecret);
  EXPECT_TRUE(Devices().IsBound("p1"));

  // Returns the score's element only. The auto return type copies it out before the temporary
  // array is destroyed.
  auto sendWith = [&](const std::string& secret, const std::string& amount) {
    return Post(Envelope("p1", Json::array({UpdateRequest("1", "11", "p1", amount, Week()),
                                            BoardRequest("2", "11", "p1")})),
                secret)[0];
  };
  EXPECT_EQ(sendWith(kOtherSecret, "0")["errorId"], "device_secret_mismatch");
  // A secret that is empty, 5 characters or 257 characters long is reported as missing, not as a
  // mismatch.
  EXPECT_EQ(sendWith("", "0")["errorId"], "device_secret_missing");
  EXPECT_EQ(sendWith("short", "0")["errorId"], "device_secret_missing");
  EXPECT_EQ(sendWith(std::string(257, 's'), "0")["errorId"], "device_secret_missing");
  EXPECT_EQ(Boards().Top(LeaderboardKey{"11", Week()}, 1, "").at(0).score, 10) << "nothing changed";

  // The refused attempts have not harmed the binding: the first secret still works.
  EXPECT_EQ(sendWith(kSecret, "11")["data"]["message"], "score updated");
  EXPECT_EQ(Boards().Top(LeaderboardKey{"11", Week()}, 1, "").at(0).score, 11);

  // Reading a board needs no secret.
  Json read = Post(Envelope("p1", Json::array({BoardRequest("3", "11", "p1")})), "");
  EXPECT_EQ(read[0]["data"]["userResult"], 0);
}

TEST_P(LeaderboardServiceTest, ANewWeekStartsAnEmptyWeekBoardAndLeavesTheOthers) {
  const std::string oldWeek = Week();
  SendWeekScore("p1", 9);
  Post(Envelope("p1", Json::array({UpdateRequest("1", "12", "p1", "30", "2026-12"),
                                   UpdateRequest("2", "10", "p1", "80", "all")})),
       SecretOf("p1"));

  // One second before the boundary, at 1798415999, the id has to be unchanged.
  now_ = kNextMonday - 1;  // Sunday 23:59:59: still the same week
  EXPECT_EQ(Week(), oldWeek);
  now_ = kNextMonday;
  // On Monday 28 December only the week has turned. The month and all-time ids are still current,
  // so those two scores are stored while the week's score is turned away.
  Json stale = Post(Envelope("p1", Json::array({UpdateRequest("3", "11", "p1", "9", oldWeek),
                                                UpdateRequest("4", "12", "p1", "30", "2026-12"),
                                                UpdateRequest("5", "10", "p1", "80", "all")})),
                    SecretOf("p1"));
  EXPECT_EQ(stale[0]["data"]["message"], "wrong leaderboard id");
  EXPECT_EQ(stale[0]["data"]["leaderboardId"], "2026-W53");
  EXPECT_EQ(stale[1]["data"]["message"], "score updated");
  EXPECT_EQ(stale[2]["data"]["message"], "score updated");

  Json board = Post(Envelope("p1", Json::array({BoardRequest("6", "11", "p1")})));
  EXPECT_TRUE(board[0]["data"]["result"].empty());
  // -1 means that the player is not on this board, as distinct from 0 for the first place.
  EXPECT_EQ(board[0]["data"]["userResult"], -1);
  EXPECT_EQ(board[0]["data"]["leaderboardId"], "2026-W53");
  // Read directly from the store, since the service answers board requests for the current period
  // only.
  EXPECT_EQ(Boards().Top(LeaderboardKey{"11", oldWeek}, 10, "").at(0).score, 9) << "old week kept";

  // A month later, and years later, all time is still the same board.
  now_ = kThursday + 400LL * 86400;
  Json later = Post(Envelope(
      "p1", Json::array({BoardRequest("7", "10", "p1"), IdRequest("8", "12", "2026-12")})));
  EXPECT_EQ(later[0]["data"]["result"][0]["amount"], 80);
  EXPECT_EQ(later[1]["data"]["message"], "wrong leaderboard id");
  EXPECT_EQ(later[1]["data"]["leaderboardId"], "2028-01");
}

TEST_P(LeaderboardServiceTest, BoardsShowTheTopRowsAndThePlayersOwnPlace) {
  LeaderboardServiceOptions options;
  options.topRows = 3;
  // The fixture's service has the default options, so this one is built with a limit of 3 rows.
  // Both use the same stores: scores go in through the fixture's service and are read through this
  // one.
  LeaderboardService service{Boards(), Devices(), [this] { return now_; }, options};
  // The scores are 10 to 50 for p1 to p5; the odd players are in IL and the even ones in FR.
  for (int i = 1; i <= 5; ++i) SendWeekScore("p" + std::to_string(i), i * 10, i % 2 ? "IL" : "FR");

  auto ask = [&](const Json& request) {
    LeaderboardReply reply =
        service.Handle(Envelope("p1", Json::array({request})).dump(), std::string());
    return Json::parse(reply.body)[0]["data"];
  };
  Json world = ask(BoardRequest("1", "11", "p1"));
  ASSERT_EQ(world["result"].size(), 3u);
  EXPECT_EQ(world["result"][0]["userId"], "p5");
  EXPECT_EQ(world["result"][2]["userId"], "p3");
  // The order is p5, p4, p3, p2, p1, so p1 is at place 4 although only three rows are returned.
  EXPECT_EQ(world["userResult"], 4) << "the place counts past the rows shown";

  Json local = ask(LocalBoardRequest("2", "11", "p1", "IL"));
  ASSERT_EQ(local["result"].size(), 3u);
  for (const auto& row : local["result"]) EXPECT_EQ(row["country"], "IL");
  // Within IL the order is p5, p3, p1, so the same player is at place 2: places are counted inside
  // the country.
  EXPECT_EQ(local["userResult"], 2);
  EXPECT_EQ(ask(LocalBoardRequest("3", "11", "p1", "FR"))["userResult"], -1);
  EXPECT_EQ(ask(BoardRequest("4", "11", "nobody"))["userResult"], -1);
}

TEST_P(LeaderboardServiceTest, RequestsPastTheBatchLimitGetAnErrorEach) {
  Json requests = Json::array();
  // Ids 0 to 31 are answered and 32 and 33 are refused, so 32 requests are processed. The others
  // still get an element each, which keeps the reply as long as the batch.
  for (int i = 0; i < 34; ++i) requests.push_back(IdRequest(std::to_string(i), "10", "all"));
  Json reply = Post(Envelope("p1", requests));
  EXPECT_EQ(reply[31]["data"]["message"], "current leaderboard id");
  EXPECT_EQ(reply[32]["id"], "32");
  EXPECT_EQ(reply[32]["errorId"], "too_many_requests");
  EXPECT_EQ(reply[33]["errorId"], "too_many_requests");
}

// A store that has gone away.
class UnavailableStore : public LeaderboardStore {
 public:
  void Put(const LeaderboardKey&, const LeaderboardEntry&) override { Fail(); }
  void PutMany(const LeaderboardKey&, const std::vector<LeaderboardEntry>&) override { Fail(); }
  std::vector<LeaderboardEntry> Top(const LeaderboardKey&, std::size_t,
                                    const std::string&) override {
    Fail();
  }
  std::int64_t PlaceOf(const LeaderboardKey&, const std::string&, const std::string&) override {
    Fail();
  }

 private:
  // The noreturn attribute lets Top and PlaceOf end with this call without returning a value.
  // PutEach is not overridden, so the base class's own version runs for this store.
  [[noreturn]] static void Fail() { throw StorageError("redis 10.0.0.1:6379: connection refused"); }
};

TEST_P(LeaderboardServiceTest, AStoreFailureIsAnErrorElementAndIsLogged) {
  UnavailableStore store;
  std::vector<std::string> logged;
  LeaderboardServiceOptions options;
  options.logError = [&](const std::string& message) { logged.push_back(message); };
  LeaderboardService service{store, Devices(), [this] { return now_; }, options};
  Devices().Register("p1", SecretOf("p1"));
  LeaderboardReply reply =
      service.Handle(Envelope("p1", Json::array({BoardRequest("1", "11", "p1"),
                                                 UpdateRequest("2", "11", "p1", "3", Week()),
                                                 IdRequest("3", "11", Week())}))
                         .dump(),
                     SecretOf("p1"));
  ASSERT_EQ(reply.status, 200);
  Json elements = Json::parse(reply.body);
  EXPECT_EQ(elements[0]["errorId"], "store_unavailable");
  EXPECT_EQ(elements[1]["errorId"], "store_unavailable");
  EXPECT_EQ(elements[0]["message"].get<std::string>().find("10.0.0.1"), std::string::npos)
      << "the store's address stays in the log";
  EXPECT_EQ(elements[2]["data"]["message"], "current leaderboard id");
  ASSERT_EQ(logged.size(), 2u);
  EXPECT_NE(logged[0].find("connection refused"), std::string::npos);
  for (const auto& line : logged) EXPECT_EQ(line.find(kSecret), std::string::npos);
}

// The backend's store, with each PutEach call recorded and the writes of
// one player refused as a failing store would.
class RecordingStore : public LeaderboardStore {
 public:
  // Keeps a reference to the inner store, which must outlive this object.
  RecordingStore(LeaderboardStore& inner, std::string refused)
      : inner_(inner), refused_(std::move(refused)) {}

  void Put(const LeaderboardKey& key, const LeaderboardEntry& entry) override {
    inner_.Put(key, entry);
  }
  void PutMany(const LeaderboardKey& key, const std::vector<LeaderboardEntry>& entries) override {
    inner_.PutMany(key, entries);
  }
  std::vector<std::exception_ptr> PutEach(const std::vector<LeaderboardWrite>& writes) override {
    // Counts the writes as they arrive, before the refused ones are taken out.
    callSizes.push_back(writes.size());
    std::vector<LeaderboardWrite> passed;
    for (const auto& write : writes) {
      if (write.entry.playerId != refused_) passed.push_back(write);
    }
    std::vector<std::exception_ptr> innerResults = inner_.PutEach(passed);
    std::vector<std::exception_ptr> results;
    std::size_t next = 0;
    for (const auto& write : writes) {
      // Puts the results back in the order of the writes. For writes a, refused, b the inner store
      // sees a, b and returns r0, r1; the result is r0, error, r1. The index next moves only for
      // writes that were passed on, which keeps the two lists in step.
      results.push_back(write.entry.playerId == refused_
                            ? std::make_exception_ptr(StorageError("disk I/O error"))
                            : innerResults[next++]);
    }
    return results;
  }
  std::vector<LeaderboardEntry> Top(const LeaderboardKey& key, std::size_t limit,
                                    const std::string& country) override {
    return inner_.Top(key, limit, country);
  }
  std::int64_t PlaceOf(const LeaderboardKey& key, const std::string& playerId,
                       const std::string& country) override {
    return inner_.PlaceOf(key, playerId, country);
  }

  // Has one entry per PutEach call; Put and PutMany leave no trace here.
  std::vector<std::size_t> callSizes;

 private:
  LeaderboardStore& inner_;
  std::string refused_;
};

TEST_P(LeaderboardServiceTest, ABatchsScoresAreStoredTogetherBeforeTheBoardReadsAfterThem) {
  RecordingStore store(Boards(), "refused");
  LeaderboardService service{store, Devices(), [this] { return now_; }, {}};
  auto post = [&](const std::string& player, const Json& requests) {
    Devices().Register(player, SecretOf(player));
    return Json::parse(service.Handle(Envelope(player, requests).dump(), SecretOf(player)).body);
  };

  // The game's batch: three scores, then the world and country boards.
  const std::string month = LeaderboardPeriods::MonthId(now_);
  Json reply = post(
      "p1", Json::array({UpdateRequest("0", "10", "p1", "30", LeaderboardPeriods::kAllTimeId),
                         UpdateRequest("1", "11", "p1", "3", Week()),
                         UpdateRequest("2", "12", "p1", "13", month), BoardRequest("3", "11", "p1"),
                         LocalBoardRequest("4", "11", "p1", "IL")}));
  EXPECT_EQ(store.callSizes, (std::vector<std::size_t>{3}));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(reply[i]["data"]["message"], "score updated") << reply;
  EXPECT_EQ(reply[3]["data"]["userResult"], 0);
  EXPECT_EQ(reply[4]["data"]["result"][0]["amount"], 3);

  // A score after a board read is stored after it; one after the last read
  // still before the reply.
  store.callSizes.clear();
  reply = post(
      "p2", Json::array({UpdateRequest("0", "11", "p2", "5", Week()), BoardRequest("1", "11", "p2"),
                         UpdateRequest("2", "11", "p2", "1", Week())}));
  EXPECT_EQ(store.callSizes, (std::vector<std::size_t>{1, 1}));
  EXPECT_EQ(reply[1]["data"]["userResult"], 0);
  EXPECT_EQ(Boards().PlaceOf(LeaderboardKey{"11", Week()}, "p2", ""), 1) << "the later 1 counts";

  // A failing write fails alone, with the store's words kept in the log.
  reply = post("refused", Json::array({UpdateRequest("0", "11", "refused", "9", Week()),
                                       IdRequest("1", "11", Week())}));
  EXPECT_EQ(reply[0]["id"], "0");
  EXPECT_EQ(reply[0]["errorId"], "store_unavailable");
  EXPECT_EQ(reply[1]["data"]["message"], "current leaderboard id");
  EXPECT_EQ(Boards().PlaceOf(LeaderboardKey{"11", Week()}, "refused", ""), -1);
}

// A TEST_P body runs only when its suite is instantiated, so without this line the tests above
// would not be run on any backend.
MB_INSTANTIATE_FOR_EACH_BACKEND(LeaderboardServiceTest);

}  // namespace
}  // namespace marbleth
