/*
 * Speaks to Redis through hiredis and turns its replies into RedisValue copies. Command is a
 * Pipeline of one, and Pipeline is Replies plus a check for error replies, so all traffic goes
 * through Replies. A failure there passes through FailWire, which marks the connection broken;
 * later calls are then refused, because unread replies could be taken for answers to new commands.
 */
#include "server/storage/RedisConnection.h"

#include <hiredis/hiredis.h>
#include <sys/time.h>

#include "server/storage/StorageError.h"

namespace marbleth {

namespace {

timeval ToTimeval(std::chrono::milliseconds timeout) {
  timeval tv{};
  tv.tv_sec = static_cast<decltype(tv.tv_sec)>(timeout.count() / 1000);
  // The remainder below one second becomes microseconds: 2500 ms gives tv_sec 2 and tv_usec
  // 500000.
  tv.tv_usec = static_cast<decltype(tv.tv_usec)>((timeout.count() % 1000) * 1000);
  return tv;
}

RedisValue Convert(const redisReply* reply) {
  RedisValue value;
  switch (reply->type) {
    case REDIS_REPLY_STRING:
    case REDIS_REPLY_STATUS:
      value.kind = RedisValue::Kind::Text;
      // Copied by length, since a reply may contain zero bytes; the copy also lets the caller free
      // the reply at once.
      value.text.assign(reply->str, reply->len);
      break;
    case REDIS_REPLY_ERROR:
      value.kind = RedisValue::Kind::Error;
      value.text.assign(reply->str, reply->len);
      break;
    case REDIS_REPLY_INTEGER:
      value.kind = RedisValue::Kind::Integer;
      value.integer = reply->integer;
      break;
    case REDIS_REPLY_ARRAY:
      value.kind = RedisValue::Kind::Array;
      value.elements.reserve(reply->elements);
      for (std::size_t i = 0; i < reply->elements; ++i) {
        value.elements.push_back(Convert(reply->element[i]));
      }
      break;
    // A nil reply lands here, as does any reply type not listed above.
    default:
      value.kind = RedisValue::Kind::Nil;
      break;
  }
  return value;
}

}  // namespace

RedisConnection::RedisConnection(const std::string& host, int port,
                                 std::chrono::milliseconds timeout)
    : address_(host + ":" + std::to_string(port)) {
  context_ = redisConnectWithTimeout(host.c_str(), port, ToTimeval(timeout));
  if (context_ == nullptr) throw StorageError("redis " + address_ + ": out of memory");
  if (context_->err != 0) {
    // The message lives inside the context, so it is copied before the context is freed. The
    // destructor does not run when a constructor throws, hence the explicit redisFree on each
    // failing path.
    std::string message = context_->errstr;
    redisFree(context_);
    throw StorageError("redis " + address_ + ": cannot connect: " + message);
  }
  if (redisSetTimeout(context_, ToTimeval(timeout)) != REDIS_OK) {
    redisFree(context_);
    throw StorageError("redis " + address_ + ": cannot set the reply time-out");
  }
}

RedisConnection::~RedisConnection() {
  redisFree(context_);
}

RedisValue RedisConnection::Command(const std::vector<std::string>& args) {
  return std::move(Pipeline({args}).front());
}

std::vector<RedisValue> RedisConnection::Pipeline(
    const std::vector<std::vector<std::string>>& commands) {
  std::vector<RedisValue> values = Replies(commands);
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (values[i].kind == RedisValue::Kind::Error) {
      // Names only the command word, such as HSET, not its arguments. The first error in command
      // order is the one thrown.
      throw StorageError("redis " + address_ + ": " + commands[i].front() + ": " + values[i].text);
    }
  }
  return values;
}

std::vector<RedisValue> RedisConnection::Replies(
    const std::vector<std::vector<std::string>>& commands) {
  if (broken_) throw StorageError("redis " + address_ + ": connection is broken");
  std::vector<const char*> argv;
  std::vector<std::size_t> lengths;
  for (const auto& args : commands) {
    argv.clear();
    lengths.clear();
    for (const auto& arg : args) {
      argv.push_back(arg.data());
      lengths.push_back(arg.size());
    }
    // hiredis copies the formatted command into its output buffer, so `argv` and `lengths` can be
    // reused for the next one.
    if (redisAppendCommandArgv(context_, static_cast<int>(args.size()), argv.data(),
                               lengths.data()) != REDIS_OK) {
      FailWire("cannot queue a command");
    }
  }
  std::vector<RedisValue> values;
  values.reserve(commands.size());
  for (std::size_t i = 0; i < commands.size(); ++i) {
    void* reply = nullptr;
    // The first call also flushes the queued commands; exactly one reply is then read per command,
    // in the order sent.
    if (redisGetReply(context_, &reply) != REDIS_OK || reply == nullptr) FailWire("no reply");
    values.push_back(Convert(static_cast<redisReply*>(reply)));
    freeReplyObject(reply);
  }
  return values;
}

void RedisConnection::FailWire(const char* what) {
  broken_ = true;
  throw StorageError("redis " + address_ + ": " +
                     (context_->err != 0 ? std::string(context_->errstr) : std::string(what)));
}

}  // namespace marbleth
