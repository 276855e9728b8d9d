/*
 * Runs the built server as a child process and judges it from outside, by its output, its HTTP
 * replies and its exit code. ServerProcess starts the child in its constructor and reads stdout
 * and stderr through one pipe; WaitForLine and Wait both move that text into Output. A test that
 * needs the server up first waits for the listening line, which also tells it the port. The exit
 * codes expected are 0 for a normal stop or help, 1 for a port that is taken and 2 for bad
 * settings.
 */
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/server/TempDir.h"
#include "tests/server/TestClient.h"

// POSIX defines this variable but leaves its declaration to the program.
extern char** environ;

namespace marbleth {
namespace {

// Each WaitForLine or Wait call measures this from its own start.
constexpr auto kDeadline = std::chrono::seconds(30);

// The built marbleth-server, run with `args` and `extraEnv` added to this
// process's environment; stdout and stderr arrive on one pipe.
class ServerProcess {
 public:
  ServerProcess(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);

    std::vector<std::string> argStore{MARBLETH_SERVER_BINARY};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // Pointers are taken only once argStore is complete, because adding a string could move the
    // others. The environment below is built in the same order for the same reason.
    for (auto& arg : argStore) argv.push_back(arg.data());
    argv.push_back(nullptr);
    // The extra entries come first, so a lookup that scans from the front finds them before an
    // inherited entry of the same name.
    std::vector<std::string> envStore(extraEnv);
    for (char** e = environ; *e != nullptr; ++e) envStore.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& entry : envStore) envp.push_back(entry.data());
    envp.push_back(nullptr);

    // The first argument is used as a path, with no search through PATH. Failure is reported by
    // the return value, not through errno.
    int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to give up its copy of the write end, or reading would never reach end of
    // output after the child exits.
    close(fds[1]);
    out_ = fds[0];
    if (rc != 0) throw std::runtime_error("cannot start " + std::string(argv[0]));
  }

  ~ServerProcess() {
    // Wait sets pid_ to -1 once the child is collected. The check matters because kill with -1
    // signals every process the caller is allowed to signal.
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(out_);
  }

  // Reads output until a line starting with `prefix` arrives; returns the
  // rest of that line, or nothing on end of output or time-out.
  std::optional<std::string> WaitForLine(const std::string& prefix) {
    auto deadline = std::chrono::steady_clock::now() + kDeadline;
    for (;;) {
      // Consumes whole lines up to the match and leaves later ones in pending_, so successive
      // calls must ask for lines in the order they are printed. Skipped lines can still be found
      // in Output.
      for (std::size_t nl; (nl = pending_.find('\n')) != std::string::npos;) {
        std::string line = pending_.substr(0, nl);
        pending_.erase(0, nl + 1);
        output_ += line + "\n";
        if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
      }
      if (std::chrono::steady_clock::now() > deadline || !ReadSome()) return std::nullopt;
    }
  }

  // Waits for the process to end and returns its exit code (-1 if killed by
  // a signal or still running at the deadline).
  int Wait() {
    auto deadline = std::chrono::steady_clock::now() + kDeadline;
    // Reads before collecting the child, since a child blocked on a full pipe would never exit.
    while (ReadSome() && std::chrono::steady_clock::now() < deadline) {
    }
    // Keeps a last line that has no newline, so failure messages show it too.
    output_ += pending_;
    pending_.clear();
    int status = 0;
    if (waitpid(pid_, &status, 0) != pid_) return -1;
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // Has to be called before Wait, which clears pid_.
  void Signal(int sig) const { kill(pid_, sig); }
  const std::string& Output() const { return output_; }

 private:
  // False at end of output.
  bool ReadSome() {
    pollfd pfd{out_, POLLIN, 0};
    // A quiet 200 ms counts as "not finished", which lets the callers look at their deadline. A
    // closed pipe wakes poll as well, and read then returns 0.
    if (poll(&pfd, 1, 200) <= 0) return true;
    char buffer[4096];
    ssize_t n = read(out_, buffer, sizeof buffer);
    if (n <= 0) return false;
    pending_.append(buffer, static_cast<std::size_t>(n));
    return true;
  }

  pid_t pid_ = -1;
  int out_ = -1;
  std::string pending_;
  std::string output_;
};

TEST(ServerBinary, ServesThenExitsCleanlyOnSigtermAndSigint) {
  for (int sig : {SIGTERM, SIGINT}) {
    TempDir dir;
    std::filesystem::create_directories(dir.Path() / "web");
    dir.Write("web/index.html", "<p>game</p>");
    // Neither folder exists yet, so the server has to create both levels before it can put its
    // database there.
    auto dataDir = dir.Path() / "fresh" / "data";
    // Port 0 lets the system pick a free port, so tests can run side by side; the real number is
    // read from the listening line.
    ServerProcess server({"serve", "--host", "127.0.0.1", "--port", "0", "--data", dataDir.string(),
                          "--web", (dir.Path() / "web").string()},
                         {"MARBLETH_ADMIN_TOKEN=sekrit-admin-token"});

    auto port = server.WaitForLine("marbleth-server listening on http://127.0.0.1:");
    ASSERT_TRUE(port) << server.Output();
    TestClient client(std::stoi(*port));
    auto health = client.Get("/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    auto page = client.Get("/");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->body, "<p>game</p>");
    ASSERT_TRUE(server.WaitForLine("GET / 200 ")) << server.Output();

    server.Signal(sig);
    // A process that simply died of the signal would give -1 here, so 0 shows that the server
    // handled it and exited by itself.
    EXPECT_EQ(server.Wait(), 0) << "signal " << sig << "\n" << server.Output();
    EXPECT_NE(server.Output().find("GET /health 200 "), std::string::npos) << server.Output();
    EXPECT_EQ(server.Output().find("sekrit-admin-token"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(dataDir / "marbleth.sqlite"));
  }
}

TEST(ServerBinary, BadSettingsExitWithCode2AndSayWhy) {
  TempDir dir;
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> env;
    std::string mentions;
  };
  const std::vector<Case> cases{
      {{"serve", "--port", "abc"}, {}, "--port"},
      {{"serve", "--unknown"}, {}, "--unknown"},
      {{}, {}, "serve"},
      {{"serve", "--data", dir.Path().string()}, {"MARBLETH_MAX_BODY=lots"}, "MARBLETH_MAX_BODY"},
      {{"serve", "--data", dir.Path().string(), "--web", (dir.Path() / "none").string()},
       {},
       "web folder"},
  };
  // The child must stop by itself in each case; a server that started in spite of the bad setting
  // would never close its output.
  for (const auto& c : cases) {
    ServerProcess process(c.args, c.env);
    EXPECT_EQ(process.Wait(), 2) << process.Output();
    EXPECT_NE(process.Output().find(c.mentions), std::string::npos) << process.Output();
  }
}

TEST(ServerBinary, ASecondServerOnATakenPortExitsWithAnError) {
  TempDir dir;
  ServerProcess first(
      {"serve", "--host", "127.0.0.1", "--port", "0", "--data", (dir.Path() / "one").string()}, {});
  auto port = first.WaitForLine("marbleth-server listening on http://127.0.0.1:");
  ASSERT_TRUE(port) << first.Output();

  // A data folder of its own leaves the port as the only thing the two servers compete for.
  ServerProcess second(
      {"serve", "--host", "127.0.0.1", "--port", *port, "--data", (dir.Path() / "two").string()},
      {});
  EXPECT_EQ(second.Wait(), 1) << second.Output();
  EXPECT_NE(second.Output().find("cannot listen on http://127.0.0.1:" + *port), std::string::npos)
      << second.Output();
  EXPECT_NE(second.Output().find("already in use"), std::string::npos) << second.Output();
  // The refusal says "listen on", not "listening on", so this search does not match the error text
  // itself.
  EXPECT_EQ(second.Output().find("listening on"), std::string::npos) << second.Output();

  // The first one still has the port to itself.
  auto res = TestClient(std::stoi(*port)).Get("/probe");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->body, "ok");
}

TEST(ServerBinary, HelpPrintsUsageAndExitsZero) {
  ServerProcess process({"--help"}, {});
  EXPECT_EQ(process.Wait(), 0);
  EXPECT_NE(process.Output().find("Usage: marbleth-server serve"), std::string::npos);
}

}  // namespace
}  // namespace marbleth
