// brovanta-accounts as a client meets it: the real program on loopback, over SQLite and over a
// PostgreSQL server the test starts.
#include <gtest/gtest.h>

#include <thread>

#include "AccountsProcesses.h"
#include "AccountsService.h"

using nlohmann::json;

namespace {

std::string WriteBody(const json& data) { return json{{"data", data}}.dump(); }

// The database a service of the parameter's kind runs on, fresh for each test.
class StorageTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    if (GetParam() == "postgres") {
      PostgresServer& pg = PostgresServer::Shared();
      if (!pg.available()) GTEST_SKIP() << "no PostgreSQL server for this test: " << pg.reason();
      // A database of its own per test, so accounts do not carry over.
      database_ = pg.url();
      title_ = "test-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
    } else {
      database_ = dir_.File("accounts.db");
      title_ = "brovanta";
    }
  }

  std::vector<std::string> Args(std::vector<std::string> more = {}) const {
    std::vector<std::string> args{"--database", database_};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }
  std::string Login(const AccountsProcess& s, const std::string& id) const { return LoginToken(s.url(), id, title_); }

  TempDir dir_;
  std::string database_, title_;
};

TEST_P(StorageTest, LoginCreatesOnceAndTheDataKeepsWhatWasWritten) {
  AccountsProcess service(Args());
  ASSERT_TRUE(service.ok()) << service.firstLine();

  // Without create, an unknown id is not an account.
  Reply missing = Call(service.url(), "POST", "/v1/login",
                       json{{"title_id", title_}, {"custom_id", "device-a"}, {"create", false}}.dump());
  EXPECT_EQ(missing.status, 404);

  const json login = {{"title_id", title_}, {"custom_id", "device-a"}, {"create", true}};
  Reply first = Call(service.url(), "POST", "/v1/login", login.dump());
  ASSERT_EQ(first.status, 200);
  EXPECT_TRUE(first.body["newly_created"].get<bool>());
  Reply again = Call(service.url(), "POST", "/v1/login", login.dump());
  ASSERT_EQ(again.status, 200);
  EXPECT_FALSE(again.body["newly_created"].get<bool>());
  EXPECT_EQ(again.body["player_id"], first.body["player_id"]);
  EXPECT_NE(again.body["session_token"], first.body["session_token"]);

  const std::string token = again.body["session_token"];
  EXPECT_EQ(Call(service.url(), "GET", "/v1/user-data", "", token).body["data"], json::object());
  ASSERT_EQ(Call(service.url(), "POST", "/v1/user-data", WriteBody({{"coins", "10"}, {"win", "2"}}), token).status,
            200);
  // The keys sent replace the stored ones; the others stay.
  ASSERT_EQ(Call(service.url(), "POST", "/v1/user-data", WriteBody({{"coins", "7"}}), token).status, 200);
  EXPECT_EQ(Call(service.url(), "GET", "/v1/user-data", "", token).body["data"],
            (json{{"coins", "7"}, {"win", "2"}}));
  EXPECT_EQ(Call(service.url(), "GET", "/v1/user-data?key=win&key=lose", "", token).body["data"], (json{{"win", "2"}}));

  // Another device's account sees none of it.
  const std::string other = Login(service, "device-b");
  EXPECT_EQ(Call(service.url(), "GET", "/v1/user-data", "", other).body["data"], json::object());
}

TEST_P(StorageTest, RefusesCallsWithoutAValidSessionAndOversizedRequests) {
  AccountsProcess service(Args());
  ASSERT_TRUE(service.ok()) << service.firstLine();
  const std::string token = Login(service, "device-a");
  ASSERT_FALSE(token.empty());

  const std::string big(70 * 1024, 'x');
  json manyKeys = json::object();
  for (int i = 0; i < 65; ++i) manyKeys["k" + std::to_string(i)] = "1";
  struct Case {
    const char* what;
    std::string method, path, body, token;
    int status;
  } cases[] = {
      {"read without a token", "GET", "/v1/user-data", "", "", 401},
      {"write without a token", "POST", "/v1/user-data", WriteBody({{"coins", "1"}}), "", 401},
      {"a wrong token", "GET", "/v1/user-data", "", std::string(64, 'a'), 401},
      {"a token with one character changed", "GET", "/v1/user-data", "",
       (token[0] == 'a' ? "b" : "a") + token.substr(1), 401},
      {"a body over 64 KiB", "POST", "/v1/user-data", WriteBody({{"coins", big}}), token, 413},
      {"a value over 16 KiB", "POST", "/v1/user-data", WriteBody({{"coins", std::string(17 * 1024, '1')}}), token, 413},
      {"more than 64 keys in one write", "POST", "/v1/user-data", WriteBody(manyKeys), token, 413},
      {"a key over 128 bytes", "POST", "/v1/user-data", WriteBody({{std::string(129, 'k'), "1"}}), token, 413},
      {"a login over 64 KiB", "POST", "/v1/login", json{{"custom_id", big}, {"create", true}}.dump(), "", 413},
      {"a custom id over 256 bytes", "POST", "/v1/login",
       json{{"custom_id", std::string(257, 'd')}, {"create", true}}.dump(), "", 413},
      {"a body that is not JSON", "POST", "/v1/user-data", "{coins: 1", token, 400},
      {"a value that is not a text", "POST", "/v1/user-data", WriteBody({{"coins", 5}}), token, 400},
      {"a login without a custom id", "POST", "/v1/login", json{{"create", true}}.dump(), "", 400},
  };
  for (const Case& c : cases) {
    Reply r = Call(service.url(), c.method, c.path, c.body, c.token);
    EXPECT_EQ(r.status, c.status) << c.what;
    if (c.status == 401) EXPECT_EQ(r.header("WWW-Authenticate"), "Bearer") << c.what;
    EXPECT_TRUE(r.body.is_object() && r.body.contains("error")) << c.what;
  }
  // Nothing refused was stored; an account holds at most 256 keys.
  EXPECT_EQ(Call(service.url(), "GET", "/v1/user-data", "", token).body["data"], json::object());
  for (int round = 0; round < 4; ++round) {
    json keys = json::object();
    for (int i = 0; i < 64; ++i) keys["k" + std::to_string(round * 64 + i)] = "1";
    EXPECT_EQ(Call(service.url(), "POST", "/v1/user-data", WriteBody(keys), token).status, 200);
  }
  EXPECT_EQ(Call(service.url(), "POST", "/v1/user-data", WriteBody({{"one_more", "1"}}), token).status, 413);
  EXPECT_EQ(Call(service.url(), "GET", "/v1/user-data", "", token).body["data"].size(), 256u);
}

TEST_P(StorageTest, SessionsExpire) {
  // 3.6 s, kept to whole seconds: a token stays good for at least 2 s after its login.
  AccountsProcess service(Args({"--session-hours", "0.001"}));
  ASSERT_TRUE(service.ok()) << service.firstLine();
  const std::string token = Login(service, "device-a");
  EXPECT_EQ(Call(service.url(), "GET", "/v1/user-data", "", token).status, 200);
  std::this_thread::sleep_for(std::chrono::milliseconds(4100));
  EXPECT_EQ(Call(service.url(), "GET", "/v1/user-data", "", token).status, 401);
  EXPECT_EQ(Call(service.url(), "GET", "/v1/user-data", "", Login(service, "device-a")).status, 200);
}

TEST_P(StorageTest, LoginsAreLimitedPerAddress) {
  AccountsProcess service(Args({"--login-rate", "0.5", "--login-burst", "3"}));
  ASSERT_TRUE(service.ok()) << service.firstLine();
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Login(service, "device-" + std::to_string(i)).empty()) << i;
  Reply refused = Call(service.url(), "POST", "/v1/login", json{{"custom_id", "device-9"}, {"create", true}}.dump());
  EXPECT_EQ(refused.status, 429);
  EXPECT_GE(std::stoi(refused.header("Retry-After")), 1);
}

INSTANTIATE_TEST_SUITE_P(Storage, StorageTest, ::testing::Values("sqlite", "postgres"),
                         [](const auto& info) { return info.param; });

// Several service processes share a PostgreSQL database (an SQLite file belongs to one process).
class SharedDatabaseTest : public StorageTest {};

TEST_P(SharedDatabaseTest, TwoServicesOverOneDatabaseServeOneAccount) {
  AccountsProcess a(Args()), b(Args());
  ASSERT_TRUE(a.ok() && b.ok()) << a.firstLine() << " / " << b.firstLine();

  // The same new device logs in at both at once: one account.
  std::string tokenA, tokenB;
  std::thread ta([&] { tokenA = Login(a, "device-both"); });
  std::thread tb([&] { tokenB = Login(b, "device-both"); });
  ta.join();
  tb.join();
  ASSERT_FALSE(tokenA.empty());
  ASSERT_FALSE(tokenB.empty());

  ASSERT_EQ(Call(a.url(), "POST", "/v1/user-data", WriteBody({{"coins", "100"}}), tokenA).status, 200);
  EXPECT_EQ(Call(b.url(), "GET", "/v1/user-data", "", tokenB).body["data"], (json{{"coins", "100"}}));
  // A session opened at one is good at the other.
  ASSERT_EQ(Call(b.url(), "POST", "/v1/user-data", WriteBody({{"coins", "90"}, {"win", "1"}}), tokenA).status, 200);
  EXPECT_EQ(Call(a.url(), "GET", "/v1/user-data", "", tokenB).body["data"], (json{{"coins", "90"}, {"win", "1"}}));

  const json login = {{"title_id", title_}, {"custom_id", "device-both"}, {"create", true}};
  EXPECT_EQ(Call(a.url(), "POST", "/v1/login", login.dump()).body["player_id"],
            Call(b.url(), "POST", "/v1/login", login.dump()).body["player_id"]);
  EXPECT_EQ(Call(a.url(), "POST", "/v1/login", login.dump()).body["newly_created"], false);
}

INSTANTIATE_TEST_SUITE_P(Storage, SharedDatabaseTest, ::testing::Values("postgres"),
                         [](const auto& info) { return info.param; });

TEST(AccountsStorage, TheDatabaseFileNeverHoldsACustomIdOrTokenInTheClear) {
  TempDir dir;
  const std::string id = "8f0c2d4e-1b7a-4c55-9e21-d3a0b6f7c912";
  std::string token;
  {
    AccountsProcess service({"--database", dir.File("accounts.db")});
    ASSERT_TRUE(service.ok()) << service.firstLine();
    token = LoginToken(service.url(), id);
    ASSERT_FALSE(token.empty());
    ASSERT_EQ(Call(service.url(), "POST", "/v1/user-data", WriteBody({{"coins", "5"}}), token).status, 200);
    // Read while running (the journal holds the newest pages) and after a clean stop.
    std::string bytes;
    for (const char* f : {"accounts.db", "accounts.db-wal"}) bytes += ReadWholeFile(dir.path() / f);
    EXPECT_EQ(bytes.find(id), std::string::npos);
    EXPECT_EQ(bytes.find(token), std::string::npos);
    EXPECT_NE(bytes.find("coins"), std::string::npos);  // the data is there, so the search is real
  }
  const std::string bytes = ReadWholeFile(dir.path() / "accounts.db");
  EXPECT_EQ(bytes.find(id), std::string::npos);
  EXPECT_EQ(bytes.find(token), std::string::npos);
}

TEST(AccountsStorage, OverTls) {
  TempDir dir;
  const std::string cert = dir.File("cert.pem"), key = dir.File("key.pem");
  const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
                           "-addext subjectAltName=IP:127.0.0.1 -keyout " + key + " -out " + cert + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(make.c_str()), 0) << "openssl could not make a test certificate";

  AccountsProcess service({"--database", dir.File("accounts.db"), "--tls-cert", cert, "--tls-key", key});
  ASSERT_TRUE(service.ok()) << service.firstLine();
  EXPECT_EQ(service.url().rfind("https://", 0), 0u) << service.url();
  const std::string token = LoginToken(service.url(), "device-a", "brovanta", cert);
  ASSERT_FALSE(token.empty());
  EXPECT_EQ(Call(service.url(), "POST", "/v1/user-data", WriteBody({{"coins", "3"}}), token, cert).status, 200);
  // A client that does not trust the certificate gets no answer; plain HTTP gets none either.
  EXPECT_EQ(Call(service.url(), "GET", "/v1/health").status, 0);
  EXPECT_EQ(Call("http://127.0.0.1:" + std::to_string(service.port()), "GET", "/v1/health").status, 0);
}

TEST(AccountsProgram, BadOptionsAreNamed) {
  TempDir dir;
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string says;
  } cases[] = {
      {{"--port", "http"}, 2, "--port must be a whole number"},
      {{"--database"}, 2, "--database needs a value"},
      {{"--tls-cert", dir.File("c.pem")}, 2, "--tls-cert and --tls-key go together"},
      {{"--login-rate", "-1"}, 2, "--login-rate must be"},
      {{"--session-hours", "1e7"}, 2, "--session-hours must be a positive number up to 87600"},
      {{"--frobnicate"}, 2, "unknown option --frobnicate"},
      {{"--database", "/proc/brovanta/accounts.db"}, 1, "cannot open the database /proc/brovanta/accounts.db"},
      {{"--database", "postgres://nobody:secret@127.0.0.1:1/none"}, 1, "postgres://nobody:***@127.0.0.1:1/none"},
      {{"--database", dir.File("a.db"), "--tls-cert", dir.File("c.pem"), "--tls-key", dir.File("k.pem")}, 1,
       "cannot read"},
  };
  for (const Case& c : cases) {
    auto [code, err] = RunAccountsProgram(c.args);
    EXPECT_EQ(code, c.code) << err;
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    EXPECT_EQ(err.find("secret"), std::string::npos) << "a password reached the output: " << err;
  }
}

// The game embeds the service without the PostgreSQL client (it opens accounts.db only): a
// PostgreSQL address is refused with a reason, and its password stays out of it.
TEST(AccountsService, WithoutThePostgresStoreAPostgresAddressIsRefused) {
  AccountsOptions options;
  options.database = "postgres://nobody:secret@127.0.0.1:1/none";
  std::string error;
  EXPECT_EQ(AccountsService::Create(options, &error), nullptr);
  EXPECT_NE(error.find("serves SQLite databases only"), std::string::npos) << error;
  EXPECT_EQ(error.find("secret"), std::string::npos) << error;
}

}  // namespace
