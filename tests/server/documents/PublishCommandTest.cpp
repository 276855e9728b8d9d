/*
 * Runs the publish command inside the test process against a temporary data folder, then reads the
 * database back to compare what was stored. The expected exit codes are 0 for success, 1 for
 * content that is refused and 2 for a command line that can't be used. The last two tests start
 * the real server as a child process and read its log and its HTTP replies, covering seeding at
 * start, publishing beside a running server, a restart and a start without content.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "server/documents/PublishCommand.h"
#include "tests/server/TestClient.h"
#include "tests/server/documents/ContentFixture.h"

extern char** environ;

namespace marbleth {
namespace {

using nlohmann::json;

// Hides the real environment, so a variable set on the machine can't change what a test sees.
EnvLookup NoEnvironment() {
  return [](const std::string&) -> std::optional<std::string> { return std::nullopt; };
}

std::string WriteJson(const TempDir& dir, const std::string& name, const json& value) {
  return dir.Write(name, value.dump()).string();
}

// Gives -1 when there is no data_en entry. Callers compare with the built-in version plus one, so
// an entry missing on both sides compares -1 with 0 and still fails.
long long DataEnVersion(const json& general) {
  for (const json& entry : general["dbInfo"]) {
    if (entry["code"] == "data_en") return entry["version"].get<long long>();
  }
  return -1;
}

// The command against a fresh data folder, with the repository's content.
class PublishCommandTest : public ::testing::Test {
 protected:
  int Publish(const std::string& database, const std::string& file,
              std::vector<std::string> extra = {}) {
    std::vector<std::string> args{"--data",    dir_.Path().string() + "/data",
                                  "--content", ContentFixture::ResourcePath(),
                                  "--emoji",   emoji_};
    // Extras come after the defaults but before the two positional arguments, so a test can give
    // an option a second time with another value.
    args.insert(args.end(), extra.begin(), extra.end());
    args.push_back(database);
    args.push_back(file);
    return PublishCommand::Run(args, NoEnvironment());
  }
  std::optional<json> Stored(const std::string& id) {
    // The file is opened anew on each call, so the result is what reached the database and not
    // something the command held in memory.
    Database database(dir_.Path().string() + "/data/marbleth.sqlite");
    return Storage::Open("", database)->Documents().Get("General", id);
  }

  TempDir dir_;
  // Must stay below dir_: members are initialised in declaration order, and this one writes into
  // that folder.
  std::string emoji_ = ContentFixture::WriteSpriteFolder(dir_);
};

TEST_F(PublishCommandTest, PublishesIntoAFreshStoreAfterLoadingTheBuiltInContent) {
  const json document = ContentFixture::DataEnWithExtraQuestion();
  ASSERT_EQ(Publish("data_en", WriteJson(dir_, "data_en.json", document)), 0);
  EXPECT_EQ(Stored("data_en"), document);
  // Only data_en was published, so data_fr must come from the built-in content loaded into the
  // fresh store.
  EXPECT_EQ(Stored("data_fr"), ContentFixture::Resource()["data_fr"]);
  const json& builtIn = ContentFixture::Resource()["generalData"];
  const json general = *Stored("generalData");
  EXPECT_EQ(DataEnVersion(general), DataEnVersion(builtIn) + 1);
  EXPECT_EQ(general["generalDBVersion"], builtIn["generalDBVersion"].get<long long>() + 1);
}

TEST_F(PublishCommandTest, RefusesBadContentAndBadCommandLines) {
  ASSERT_EQ(Publish("data_en", WriteJson(dir_, "good.json", ContentFixture::Resource()["data_en"])),
            0);
  // Taken after a successful publish, these two documents are the state that the refused calls
  // below must leave as it is.
  const json general = *Stored("generalData");
  const json dataEn = *Stored("data_en");

  EXPECT_EQ(Publish("data_en",
                    WriteJson(dir_, "bad.json", ContentFixture::DataEnWithExtraQuestion("o w l"))),
            1);
  EXPECT_EQ(Publish("data_en", dir_.Write("broken.json", "{\"levels\": [").string()), 1);
  EXPECT_EQ(Publish("data_en", (dir_.Path() / "absent.json").string()), 1);
  // The content is valid here, which leaves the unknown name data_zz as the reason for the
  // refusal.
  EXPECT_EQ(Publish("data_zz", WriteJson(dir_, "zz.json", dataEn)), 1);
  EXPECT_EQ(Stored("generalData"), general);
  EXPECT_EQ(Stored("data_en"), dataEn);

  // Run is called directly, because Publish would add the very options and arguments that are
  // missing or misused here.
  EXPECT_EQ(PublishCommand::Run({"data_en"}, NoEnvironment()), 2);
  EXPECT_EQ(PublishCommand::Run({"--colour", "red", "data_en", "x.json"}, NoEnvironment()), 2);
  EXPECT_EQ(PublishCommand::Run({"--data"}, NoEnvironment()), 2);
  EXPECT_EQ(PublishCommand::Run({"--help"}, NoEnvironment()), 0);
  EXPECT_EQ(Publish("data_en", WriteJson(dir_, "ok.json", dataEn),
                    {"--emoji", (dir_.Path() / "nowhere").string()}),
            2);
}

TEST_F(PublishCommandTest, SettingsComeFromTheEnvironmentToo) {
  const std::string file =
      WriteJson(dir_, "data_en.json", ContentFixture::DataEnWithExtraQuestion());
  const std::map<std::string, std::string> variables{
      {"MARBLETH_DATA", dir_.Path().string() + "/data"},
      {"MARBLETH_CONTENT", ContentFixture::ResourcePath()},
      {"MARBLETH_EMOJI", emoji_},
  };
  // Captures the map by reference, so the map has to outlive the lookup.
  const EnvLookup env = [&](const std::string& name) -> std::optional<std::string> {
    auto it = variables.find(name);
    return it == variables.end() ? std::nullopt : std::optional<std::string>(it->second);
  };
  ASSERT_EQ(PublishCommand::Run({"data_en", file}, env), 0);
  EXPECT_EQ(DataEnVersion(*Stored("generalData")),
            DataEnVersion(ContentFixture::Resource()["generalData"]) + 1);
}

// The built server, started on a free port with its output in a file.
class ServerBinary {
 public:
  explicit ServerBinary(const std::vector<std::string>& args, const std::string& logPath)
      : logPath_(logPath) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in this order in the child: stdout is pointed at the log, then stderr is
    // duplicated from it. Swapped, stderr would keep the test's own stream.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    // Port 0 lets the system pick a free port, so the real number has to be read from the log.
    std::vector<std::string> store{MARBLETH_SERVER_BINARY, "serve", "--port", "0"};
    store.insert(store.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers refer to the strings in store, which must not be changed or destroyed before
    // posix_spawn returns. The null pointer ends the list.
    for (auto& arg : store) argv.push_back(arg.data());
    argv.push_back(nullptr);
    // The -1 makes the destructor skip its kill, which with pid -1 would signal every process the
    // test may reach.
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~ServerBinary() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      // Waits until the old server has really exited, so a following one doesn't share the data
      // folder with it.
      waitpid(pid_, nullptr, 0);
    }
  }
  std::string Output() const {
    std::ifstream in(logPath_);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The bound port once the server reports it; 0 after 20 s.
  int WaitForPort() const {
    const std::regex listening("listening on http://127\\.0\\.0\\.1:([0-9]+)");
    for (int i = 0; i < 400; ++i) {
      std::smatch match;
      // Needs a name of its own, because match holds iterators into this string.
      const std::string output = Output();
      if (std::regex_search(output, match, listening)) return std::stoi(match[1]);
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return 0;
  }

 private:
  std::string logPath_;
  pid_t pid_ = -1;
};

TEST_F(PublishCommandTest, ARunningServerSeedsOnStartAndServesWhatIsPublished) {
  const std::string data = dir_.Path().string() + "/data";
  std::optional<int> port;
  {
    ServerBinary server({"--data", data, "--content", ContentFixture::ResourcePath()},
                        (dir_.Path() / "first.log").string());
    port = server.WaitForPort();
    ASSERT_GT(*port, 0) << server.Output();
    EXPECT_NE(server.Output().find("10 documents loaded, 0 kept"), std::string::npos)
        << server.Output();
    TestClient client(*port);
    auto general = client.Get("/doc/General/generalData");
    ASSERT_TRUE(general);
    EXPECT_EQ(general->status, 200);
    EXPECT_EQ(json::parse(general->body), ContentFixture::Resource()["generalData"]);

    // Published while the server runs (a second process on the same file).
    const json document = ContentFixture::DataEnWithExtraQuestion();
    ASSERT_EQ(Publish("data_en", WriteJson(dir_, "data_en.json", document)), 0);
    auto dataEn = client.Get("/doc/General/data_en");
    ASSERT_TRUE(dataEn);
    EXPECT_EQ(json::parse(dataEn->body), document);
    EXPECT_EQ(DataEnVersion(json::parse(client.Get("/doc/General/generalData")->body)),
              DataEnVersion(ContentFixture::Resource()["generalData"]) + 1);
  }
  // The next start keeps what was published.
  ServerBinary again({"--data", data, "--content", ContentFixture::ResourcePath()},
                     (dir_.Path() / "second.log").string());
  ASSERT_GT(again.WaitForPort(), 0) << again.Output();
  // All ten documents are kept, although the stored data_en now differs from the one in the
  // content file.
  EXPECT_NE(again.Output().find("0 documents loaded, 10 kept"), std::string::npos)
      << again.Output();
  EXPECT_EQ(Stored("data_en"), ContentFixture::DataEnWithExtraQuestion());
}

TEST_F(PublishCommandTest, AServerWithoutContentServesNoDocuments) {
  ServerBinary server({"--data", dir_.Path().string() + "/data", "--content",
                       (dir_.Path() / "absent.json").string()},
                      (dir_.Path() / "server.log").string());
  const int port = server.WaitForPort();
  ASSERT_GT(port, 0) << server.Output();
  // A missing content file is reported but doesn't stop the start; the server still listens and
  // answers 404 for documents.
  EXPECT_NE(server.Output().find("documents not seeded"), std::string::npos) << server.Output();
  auto res = TestClient(port).Get("/doc/General/generalData");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 404);
}

}  // namespace
}  // namespace marbleth
