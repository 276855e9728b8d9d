/*
 * Runs RedisClient against the shared redis-server. SetUp skips the test when there is no server
 * and otherwise empties it, so keys never leak from one test into the next. Each test then builds
 * its own client on the server's port and looks at replies, thrown StorageErrors or the state of
 * pooled connections.
 */
#include <gtest/gtest.h>

#include <string>

#include "server/storage/RedisClient.h"
#include "server/storage/StorageError.h"
#include "tests/server/storage/RedisTestServer.h"

namespace marbleth {
namespace {

class RedisClientTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    server_ = RedisTestServer::Shared(&why);
    if (server_ == nullptr) GTEST_SKIP() << why;
    server_->Flush();
  }

  RedisTestServer* server_ = nullptr;
};

TEST_F(RedisClientTest, ArgumentsTravelAsBytesNeverAsCommandSyntax) {
  RedisClient client("127.0.0.1", server_->Port(), "t:");
  // The explicit length of 15 keeps the bytes after the embedded zero: five up to the first line
  // break, seven for SET x y, two for the next break, and one 0xff.
  const std::string value("a\0b\r\nSET x y\r\n\xff", 15);
  client.Command({"SET", client.Key("k"), value});
  EXPECT_EQ(client.Command({"GET", client.Key("k")}).text, value);
  EXPECT_TRUE(client.Command({"GET", client.Key("x")}).IsNil());
  EXPECT_TRUE(client.Command({"GET", "x"}).IsNil()) << "the embedded SET never ran";
}

TEST_F(RedisClientTest, AnErrorReplyThrowsAndTheClientGoesOn) {
  RedisClient client("127.0.0.1", server_->Port());
  client.Command({"SET", "text", "v"});
  try {
    client.Command({"INCR", "text"});
    FAIL() << "INCR of a text succeeded";
  } catch (const StorageError& e) {
    EXPECT_NE(std::string(e.what()).find("INCR"), std::string::npos) << e.what();
  }
  EXPECT_EQ(client.Command({"PING"}).text, "PONG");
}

TEST_F(RedisClientTest, AfterTheServerDropsEveryConnectionOnlyOneCallFails) {
  RedisClient client("127.0.0.1", server_->Port());
  // Three connections at once, all pooled afterwards.
  client.WithConnection([&](RedisConnection&) {
    // Each callback keeps its connection borrowed while the next one is taken, and the PING inside
    // needs a third.
    client.WithConnection([&](RedisConnection&) { client.Command({"PING"}); });
  });
  RedisClient killer("127.0.0.1", server_->Port());
  // CLIENT KILL spares the connection that sends it by default, so the killer still gets its
  // count.
  EXPECT_GE(killer.Command({"CLIENT", "KILL", "TYPE", "normal"}).integer, 3);

  // This call meets a dead pooled connection; the two after it must not meet the others.
  EXPECT_THROW(client.Command({"PING"}), StorageError);
  EXPECT_EQ(client.Command({"PING"}).text, "PONG");
  EXPECT_EQ(client.Command({"PING"}).text, "PONG");
}

}  // namespace
}  // namespace marbleth
