#include "server/leaderboard/LeaderboardService.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "server/IdentityFormat.h"
#include "server/leaderboard/LeaderboardPeriods.h"
#include "server/storage/StorageError.h"

namespace marbleth {

namespace {

using Json = nlohmann::json;

constexpr const char* kWrongId = "wrong leaderboard id";
// The cap also keeps std::stoll in WholeNumber from overflowing: sixteen digits reach at most
// 9999999999999999, far below the signed 64-bit limit of about 9.2e18.
constexpr std::size_t kMaxDecimalDigits = 16;  // kMaxScore has 16 digits

// A request the service cannot answer with data: its element gets
// `errorId` = code and `message`.
struct RequestError {
  // Points at a string literal in each throw here, so it stays valid while the error travels.
  const char* code;
  std::string message;
};

enum class EmptyText { Refused, Allowed };

// The replace handler writes U+FFFD for bytes that are not valid UTF-8, where the default handler
// would throw. An indent of -1 gives compact output.
std::string Dump(const Json& json) {
  // Stored texts came in as JSON, but a damaged store must not stop a reply.
  return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

LeaderboardReply BodyError(int status, const std::string& message) {
  return LeaderboardReply{status, Dump(Json{{"error", message}})};
}

// The id is passed as JSON, not text, so a number goes back as a number and null can stand for an
// id that could not be read.
Json ErrorElement(const Json& id, const char* code, const std::string& message) {
  return Json{{"id", id}, {"errorId", code}, {"message", message}};
}

// Returns a copy of a required text member or throws bad_request. Lengths count UTF-8 bytes, not
// characters: a 16-byte limit holds 16 ASCII letters but 8 two-byte ones.
std::string Text(const Json& request, const char* name, std::size_t maxBytes, EmptyText empty) {
  auto member = request.find(name);
  if (member == request.end()) {
    throw RequestError{"bad_request", std::string("the request needs \"") + name + "\""};
  }
  if (!member->is_string()) {
    throw RequestError{"bad_request", std::string("\"") + name + "\" must be text"};
  }
  const auto& text = member->get_ref<const std::string&>();
  if (text.empty() && empty == EmptyText::Refused) {
    throw RequestError{"bad_request", std::string("\"") + name + "\" must not be empty"};
  }
  if (text.size() > maxBytes) {
    throw RequestError{"bad_request", std::string("\"") + name + "\" is longer than " +
                                          std::to_string(maxBytes) + " bytes"};
  }
  return text;
}

// A request's `userId`: a player id of IdentityFormat's shape.
std::string UserId(const Json& request) {
  std::string id = Text(request, "userId", IdentityFormat::kMaxIdLength, EmptyText::Refused);
  if (!IdentityFormat::IsValidId(id)) {
    throw RequestError{"bad_request", IdentityFormat::IdRule("\"userId\"")};
  }
  return id;
}

// A whole number sent as decimal text ("7") or as a JSON number (7).
std::optional<std::int64_t> WholeNumber(const Json& value) {
  // Parsed integers without a minus sign are stored as unsigned, so 7 comes here and -7 goes to
  // the next test. The bound is checked before the cast, because 18446744073709551615 would
  // otherwise turn into -1.
  if (value.is_number_unsigned()) {
    auto number = value.get<std::uint64_t>();
    if (number > static_cast<std::uint64_t>(LeaderboardStore::kMaxScore)) return std::nullopt;
    return static_cast<std::int64_t>(number);
  }
  if (value.is_number_integer()) return value.get<std::int64_t>();
  if (!value.is_string()) return std::nullopt;
  const auto& text = value.get_ref<const std::string&>();
  // Signs, spaces, points and exponents fail the digit test, so "-5", " 7" and "1e3" give nothing,
  // while "007" gives 7.
  if (text.empty() || text.size() > kMaxDecimalDigits ||
      text.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  return std::stoll(text);
}

std::int64_t Amount(const Json& request) {
  auto member = request.find("amount");
  if (member == request.end()) throw RequestError{"bad_request", "the request needs \"amount\""};
  auto amount = WholeNumber(*member);
  // Both ends need testing here: a negative JSON number comes through WholeNumber unchanged, and a
  // sixteen-digit text may still exceed kMaxScore.
  if (!amount || *amount < 0 || *amount > LeaderboardStore::kMaxScore) {
    throw RequestError{"bad_amount", "\"amount\" must be a whole number from 0 to " +
                                         std::to_string(LeaderboardStore::kMaxScore)};
  }
  return *amount;
}

LeaderboardType BoardType(const Json& request) {
  auto member = request.find("type");
  if (member == request.end()) throw RequestError{"bad_request", "the request needs \"type\""};
  auto number = WholeNumber(*member);
  // An unreadable value and a number that is no board type both end up as an empty optional, so
  // "abc" and 99 get the same error.
  auto type = number ? LeaderboardPeriods::TypeOf(*number) : std::nullopt;
  if (!type) {
    throw RequestError{"bad_board_type", "\"type\" must be 10 (all time), 11 (week) or 12 (month)"};
  }
  return *type;
}

// The shown name is the metadata's `user_name` when the metadata is a JSON
// object that has one.
std::string NameFromMetadata(const std::string& metadata) {
  // With exceptions off, bad JSON gives a discarded value, which is not an object. Free-text
  // metadata therefore yields an empty name and does not fail the update.
  Json parsed = Json::parse(metadata, nullptr, /*allow_exceptions=*/false);
  if (!parsed.is_object()) return {};
  auto name = parsed.find("user_name");
  return name != parsed.end() && name->is_string() ? name->get<std::string>() : std::string();
}

// The name that Update extracts from the metadata is left out of the row; the metadata text goes
// out whole.
Json Row(const LeaderboardEntry& entry) {
  return Json{{"userId", entry.playerId},
              {"amount", entry.score},
              {"country", entry.country},
              {"metadata", entry.metadata}};
}

}  // namespace

// One envelope being answered: what every request of it shares.
class LeaderboardService::Batch {
 public:
  // Missing or non-text envelope members leave their fields empty instead of failing the batch,
  // since board reads and period requests need no player; Update refuses an unusable playerId
  // itself. The service and the secret are kept by reference and must outlive the batch.
  Batch(const LeaderboardService& service, const Json& envelope, const std::string& secret)
      : service_(service), secret_(secret), now_(service.unixNow_()) {
    auto player = envelope.find("playerId");
    if (player != envelope.end() && player->is_string()) playerId_ = player->get<std::string>();
    auto country = envelope.find("countryCode");
    if (country != envelope.end() && country->is_string()) country_ = country->get<std::string>();
  }

  // Answers one request into the reply, in request order.
  void Add(const Json& request) { reply_.push_back(Answer(request)); }

  // The reply array, once every queued score is stored.
  Json Finish() {
    // Has to come before the reply is handed over, because a failed write turns its element into
    // an error. The move below gives reply_ away, so Finish is the last call on a batch.
    StoreQueuedScores();
    return std::move(reply_);
  }

  // Answers a request past the batch's limit with an error element.
  void RefuseOverLimit(const Json& request) {
    // Applies the id rule of Answer without a separate error: an unusable id becomes null. With a
    // limit of 32, a batch of 35 requests gets its last 3 elements from here.
    Json id = nullptr;
    if (request.is_object()) {
      auto member = request.find("id");
      if (member != request.end() && (member->is_string() || member->is_number_integer())) {
        id = *member;
      }
    }
    reply_.push_back(ErrorElement(id, "too_many_requests",
                                  "at most " +
                                      std::to_string(service_.options_.maxRequestsPerBatch) +
                                      " requests are answered per batch"));
  }

 private:
  // A checked score waiting to be stored; its reply element says "score
  // updated" until the store says otherwise.
  struct QueuedScore {
    LeaderboardWrite write;
    // Taken as reply_.size() before Add appends the answer: for the third request two elements
    // exist, so the index is 2. An index stays right when the array reallocates, where a pointer
    // would not.
    std::size_t element;  // in reply_
  };

  Json Answer(const Json& request) {
    if (!request.is_object()) {
      return ErrorElement(nullptr, "bad_request", "a request must be a JSON object");
    }
    auto id = request.find("id");
    // Checked before Dispatch, so no work starts for a request whose answer could not be matched
    // by id. A fraction such as 1.5 is not an integer and is refused.
    if (id == request.end() || !(id->is_string() || id->is_number_integer())) {
      return ErrorElement(nullptr, "bad_request", "a request needs an \"id\", as text or a number");
    }
    try {
      return Json{{"id", *id}, {"data", Dispatch(request)}};
    } catch (const RequestError& error) {
      return ErrorElement(*id, error.code, error.message);
    } catch (...) {
      // Hands over the exception being handled as a pointer, the same form in which PutEach
      // reports a failed score.
      return FailedElement(*id, std::current_exception());
    }
  }

  // The element of a request the store or the service failed.
  Json FailedElement(const Json& id, const std::exception_ptr& failure) const {
    // Rethrowing lets the catch clauses sort the failure by type. They are tried in order, so
    // StorageError is matched before the broader std::exception. The detail goes to the log, while
    // the client gets a fixed text.
    try {
      std::rethrow_exception(failure);
    } catch (const StorageError& error) {
      Log(error.what());
      return ErrorElement(id, "store_unavailable",
                          "the leaderboard store is unavailable; try again later");
    } catch (const std::exception& error) {
      // A fault of ours; the other requests of the batch are still answered.
      Log(std::string("leaderboard request failed: ") + error.what());
      return ErrorElement(id, "server_error", "the request could not be answered");
    } catch (...) {
      Log("leaderboard request failed");
      return ErrorElement(id, "server_error", "the request could not be answered");
    }
  }

  // Stores the queued scores with one store call, so a batch's updates
  // share one commit (or one round trip), and turns the elements of those
  // that failed into errors.
  void StoreQueuedScores() {
    if (queued_.empty()) return;
    std::vector<LeaderboardWrite> writes;
    writes.reserve(queued_.size());
    for (QueuedScore& score : queued_) writes.push_back(std::move(score.write));
    const std::vector<std::exception_ptr> failures = service_.boards_.PutEach(writes);
    bool stored = false;
    for (std::size_t i = 0; i < queued_.size(); ++i) {
      if (!failures[i]) {
        stored = true;
        continue;
      }
      Json& element = reply_[queued_[i].element];
      element = FailedElement(element["id"], failures[i]);
    }
    queued_.clear();
    if (stored) TellScored();
  }

  void TellScored() {
    if (toldScored_ || !service_.options_.onScored) return;
    toldScored_ = true;
    try {
      service_.options_.onScored(playerId_);
    } catch (const std::exception& e) {
      // The score is stored; what follows from it is retried at the next one.
      Log(std::string("after a score of a player: ") + e.what());
    }
  }

  void Log(const std::string& message) const {
    if (service_.options_.logError) service_.options_.logError(message);
  }

  Json Dispatch(const Json& request) {
    const std::string type = Text(request, "requestType", kMaxIdBytes, EmptyText::Refused);
    if (type == "updateLeaderboardQuiz") return Update(request);
    if (type == "getLeaderboardQuiz") return Board(request, /*country=*/std::string());
    if (type == "getLocalLeaderboardQuiz") {
      // The country must be in the request; the envelope's countryCode is no fallback here, unlike
      // in Update.
      return Board(request, Text(request, "country", kMaxCountryBytes, EmptyText::Refused));
    }
    if (type == "getLeaderboardIdService") return PeriodId(request);
    throw RequestError{"unknown_request_type", "unknown requestType \"" + type + "\""};
  }

  Json Update(const Json& request) {
    const LeaderboardType type = BoardType(request);
    const std::string userId = UserId(request);
    const std::int64_t amount = Amount(request);
    const std::string metadata = Metadata(request);
    const std::string heldId = Text(request, "leaderboardId", kMaxIdBytes, EmptyText::Allowed);
    const std::string country = request.contains("country")
                                    ? Text(request, "country", kMaxCountryBytes, EmptyText::Allowed)
                                    : country_;
    const std::string current = LeaderboardPeriods::CurrentId(type, now_);
    if (heldId != current) return Json{{"message", kWrongId}, {"leaderboardId", current}};

    if (playerId_.empty()) throw RequestError{"bad_request", "the envelope needs a \"playerId\""};
    if (userId != playerId_) {
      throw RequestError{"wrong_player", "a score can only be sent for the envelope's playerId"};
    }
    CheckIdentity();
    // Stored with the batch's other scores, before the next board read and
    // before the reply goes out.
    queued_.push_back(QueuedScore{
        LeaderboardWrite{
            Key(type, current),
            LeaderboardEntry{playerId_, amount, country, NameFromMetadata(metadata), metadata}},
        reply_.size()});
    return Json{{"message", "score updated"}, {"leaderboardId", current}};
  }

  Json Board(const Json& request, const std::string& country) {
    StoreQueuedScores();  // a board read sees the scores sent before it
    const LeaderboardType type = BoardType(request);
    const std::string userId = UserId(request);
    const std::string current = LeaderboardPeriods::CurrentId(type, now_);
    const LeaderboardKey key = Key(type, current);
    LeaderboardView view = service_.boards_.View(key, service_.options_.topRows, country, userId);
    Json rows = Json::array();
    for (const auto& entry : view.rows) rows.push_back(Row(entry));
    return Json{
        {"result", std::move(rows)}, {"userResult", view.place}, {"leaderboardId", current}};
  }

  // Compares ids as Update does, but needs neither the stores nor a secret. An empty leaderboardId
  // is accepted, so a client that holds no id yet can ask for one.
  Json PeriodId(const Json& request) const {
    const LeaderboardType type = BoardType(request);
    const std::string heldId = Text(request, "leaderboardId", kMaxIdBytes, EmptyText::Allowed);
    const std::string current = LeaderboardPeriods::CurrentId(type, now_);
    return Json{{"message", heldId == current ? "current leaderboard id" : kWrongId},
                {"leaderboardId", current}};
  }

  // Differs from Text in that the limit comes from the options and an oversized value has its own
  // error code, metadata_too_large. Empty text is allowed.
  std::string Metadata(const Json& request) const {
    auto member = request.find("metadata");
    if (member == request.end())
      throw RequestError{"bad_request", "the request needs \"metadata\""};
    if (!member->is_string()) throw RequestError{"bad_request", "\"metadata\" must be text"};
    const auto& metadata = member->get_ref<const std::string&>();
    if (metadata.size() > service_.options_.maxMetadataBytes) {
      throw RequestError{"metadata_too_large",
                         "\"metadata\" is longer than " +
                             std::to_string(service_.options_.maxMetadataBytes) + " bytes"};
    }
    return metadata;
  }

  // The device secret is checked once per batch, at the first write.
  void CheckIdentity() {
    if (!IdentityFormat::IsValidSecret(secret_)) {
      throw RequestError{"device_secret_missing",
                         std::string("scores need the device secret in the ") +
                             kDeviceSecretHeader + " header: " + IdentityFormat::SecretRule()};
    }
    if (!identity_) identity_ = service_.devices_.Verify(playerId_, secret_);
    if (*identity_ == DeviceIdentityStore::Check::Unregistered) {
      throw RequestError{"device_not_registered",
                         "this playerId is not registered; register the device first"};
    }
    if (*identity_ == DeviceIdentityStore::Check::Mismatch) {
      throw RequestError{"device_secret_mismatch",
                         "this playerId belongs to another device secret"};
    }
  }

  // Update and Board both build their keys here, which keeps reads and writes on the same board.
  static LeaderboardKey Key(LeaderboardType type, const std::string& period) {
    return LeaderboardKey{std::to_string(static_cast<int>(type)), period};
  }

  const LeaderboardService& service_;
  const std::string& secret_;
  const std::int64_t now_;  // one moment for the whole batch
  std::string playerId_;
  std::string country_;
  std::optional<DeviceIdentityStore::Check> identity_;
  bool toldScored_ = false;
  Json reply_ = Json::array();
  std::vector<QueuedScore> queued_;
};

LeaderboardService::LeaderboardService(LeaderboardStore& boards, DeviceIdentityStore& devices,
                                       Clock unixNow, LeaderboardServiceOptions options)
    : boards_(boards),
      devices_(devices),
      unixNow_(std::move(unixNow)),
      options_(std::move(options)) {}

LeaderboardReply LeaderboardService::Handle(const std::string& body,
                                            const std::string& deviceSecret) const {
  if (body.size() > options_.maxBodyBytes) {
    return BodyError(413,
                     "the body is larger than " + std::to_string(options_.maxBodyBytes) + " bytes");
  }
  Json envelope = Json::parse(body, nullptr, /*allow_exceptions=*/false);
  if (envelope.is_discarded()) return BodyError(400, "the body is not JSON");
  if (!envelope.is_object()) return BodyError(400, "the body must be a JSON object");
  auto requests = envelope.find("requests");
  if (requests == envelope.end() || !requests->is_array()) {
    return BodyError(400, "the body needs a \"requests\" array");
  }
  // Checked before any request: every score and row of the batch is this
  // player's.
  auto player = envelope.find("playerId");
  if (player != envelope.end() &&
      !(player->is_string() && IdentityFormat::IsValidId(player->get<std::string>()))) {
    return BodyError(400, IdentityFormat::IdRule("\"playerId\""));
  }

  Batch batch(*this, envelope, deviceSecret);
  for (std::size_t i = 0; i < requests->size(); ++i) {
    const Json& request = (*requests)[i];
    if (i < options_.maxRequestsPerBatch) {
      batch.Add(request);
    } else {
      batch.RefuseOverLimit(request);
    }
  }
  return LeaderboardReply{200, Dump(batch.Finish())};
}

}  // namespace marbleth
