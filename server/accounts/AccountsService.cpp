/*
 * Serves the account API over HTTP or HTTPS on top of an AccountStore. Login turns a custom id
 * into a signed token; the user-data calls take that token back, recover the account number from
 * it and read or write that account's keys. Create does the setup in a fixed order: store, salt
 * and signing key, server, handlers, then the port, so Run has only to serve. Handlers run on
 * several pool threads and share one Impl, whose options and keys are set before serving starts.
 */
#include "AccountsService.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "AccountStore.h"
#include "Crypto.h"
#include "LoginRateLimiter.h"

using Json = nlohmann::json;

namespace {

// Whole seconds since the epoch, the unit of both the token expiry and LoginRequest::now.
int64_t Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void Reply(httplib::Response& res, int status, const Json& body) {
  res.status = status;
  res.set_content(body.dump(), "application/json");
}

void Fail(httplib::Response& res, int status, const std::string& message) { Reply(res, status, {{"error", message}}); }

// The whole text must be a number: for "5x" from_chars stops before the end and the result is
// false, as it is for an empty text.
bool ParseNumber(const std::string& text, double* out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, *out);
  return ec == std::errc() && p == end;
}

// Session tokens carry their account and expiry, a random part, and a signature over all three
// with the database's signing key: any service process over the same database can check them,
// and none is stored anywhere. 128 hex digits.
constexpr size_t kTokenPayload = 64;

// Zero-padded to 16 digits so that the fields of a token sit at fixed positions: 255 becomes
// 00000000000000ff.
std::string Hex16(uint64_t v) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

// The payload is 16 digits of account, 16 of expiry and 32 of random data (16 bytes), which must
// add up to kTokenPayload. The random part makes two logins of one account in the same second give
// different tokens.
std::string MakeToken(const std::string& key, int64_t account, int64_t expiresAt) {
  const std::string payload = Hex16(uint64_t(account)) + Hex16(uint64_t(expiresAt)) + accounts_crypto::RandomHex(16);
  return payload + accounts_crypto::HmacSha256Hex(key, payload);
}

std::optional<int64_t> CheckToken(const std::string& key, std::string_view token, int64_t now) {
  // The exact length comes first: the substr calls and the fixed offsets below rely on it.
  if (token.size() != kTokenPayload + 64) return std::nullopt;
  const std::string_view payload = token.substr(0, kTokenPayload);
  // The signature is checked before the fields are read. Only a payload signed with this key gets
  // further, so the from_chars results below are not tested again.
  if (!accounts_crypto::SameText(accounts_crypto::HmacSha256Hex(key, payload), token.substr(kTokenPayload)))
    return std::nullopt;
  uint64_t account = 0, expires = 0;
  std::from_chars(payload.data(), payload.data() + 16, account, 16);
  std::from_chars(payload.data() + 16, payload.data() + 32, expires, 16);
  // The expiry second itself is already too late: a token expiring at 1000 passes at 999 and fails
  // at 1000.
  if (int64_t(expires) <= now) return std::nullopt;
  return int64_t(account);
}

// As ParseNumber, for whole numbers; a value too large for int sets ec and so fails as well.
bool ParseInt(const std::string& text, int* out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, *out);
  return ec == std::errc() && p == end;
}

}  // namespace

// ---- options ----

const char* AccountsOptions::Usage() {
  return "usage: brovanta-accounts [options]\n"
         "  --bind ADDRESS        address to listen on (default 127.0.0.1)\n"
         "  --port N              port to listen on (default 0: any free port, printed at start)\n"
         "  --database PATH|URL   an SQLite file (default accounts.db) or postgres://user@host:port/db\n"
         "  --tls-cert FILE       PEM certificate; with --tls-key the service speaks HTTPS\n"
         "  --tls-key FILE        PEM private key of the certificate\n"
         "  --session-hours H     how long a login's session token stays valid (default 24)\n"
         "  --login-rate N        logins per second allowed per client address (default 5; 0 = no limit)\n"
         "  --login-burst N       logins an address may make at once (default 20)\n"
         "  --threads N           request threads (default 8)\n"
         "  --help                this text\n";
}

// Values are stored as they are met, so a repeated option keeps its last value, and a failed parse
// leaves the earlier options already changed.
bool AccountsOptions::Parse(const std::vector<std::string>& args, std::string* error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as the value and moves i past it, so the loop does not read it as an
    // option. It is taken even when it begins with dashes.
    auto value = [&](std::string* out) {
      if (i + 1 >= args.size()) {
        *error = a + " needs a value";
        return false;
      }
      *out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--bind") {
      if (!value(&bind)) return false;
    } else if (a == "--database") {
      if (!value(&database)) return false;
      if (database.empty()) {
        *error = "--database needs a file or a postgres:// address";
        return false;
      }
    } else if (a == "--tls-cert") {
      if (!value(&tlsCert)) return false;
    } else if (a == "--tls-key") {
      if (!value(&tlsKey)) return false;
    } else if (a == "--port" || a == "--threads") {
      if (!value(&v)) return false;
      int n = 0;
      // Port 0 is allowed and asks for any free port; at least one thread is needed to answer
      // requests.
      const int high = a == "--port" ? 65535 : 256, low = a == "--port" ? 0 : 1;
      if (!ParseInt(v, &n) || n < low || n > high) {
        *error = a + " must be a whole number " + std::to_string(low) + ".." + std::to_string(high) + " (got " + v + ")";
        return false;
      }
      (a == "--port" ? port : threads) = n;
    } else if (a == "--session-hours" || a == "--login-rate" || a == "--login-burst") {
      if (!value(&v)) return false;
      double d = 0;
      // Ten years of hours is 87600, or 315360000 seconds, which still fits the int
      // sessionSeconds.
      const double most = a == "--session-hours" ? 24 * 365 * 10 : 1e6;
      // Zero is accepted for --login-rate alone, where it means no limit.
      if (!ParseNumber(v, &d) || d < 0 || d > most || (a != "--login-rate" && d <= 0)) {
        *error = a + " must be a positive number up to " + std::to_string(int(most)) + " (got " + v + ")";
        return false;
      }
      // The conversion drops fractions, so 0.0001 hours (0.36 s) would become 0 and give tokens
      // that are expired when issued; the minimum is one second.
      if (a == "--session-hours") sessionSeconds = std::max(1, int(d * 3600));
      else if (a == "--login-rate") loginsPerSecond = d;
      else loginBurst = d;
    } else {
      *error = "unknown option " + a;
      return false;
    }
  }
  // True when exactly one of the two is set.
  if (tlsCert.empty() != tlsKey.empty()) {
    *error = "--tls-cert and --tls-key go together";
    return false;
  }
  return true;
}

// ---- the service ----

struct AccountsService::Impl {
  AccountsOptions options;
  std::unique_ptr<AccountStore> store;
  std::unique_ptr<httplib::Server> server;
  LoginRateLimiter limiter;
  // Filled by Create before the server runs and only read by the handlers, so they need no lock.
  std::string salt, signingKey;
  // Stays 0 until the bind succeeds; Create treats 0 or less as a failure.
  int port = 0;

  // Members are initialised in the order they are declared, so options must stay above limiter,
  // which reads its rates from it.
  Impl(AccountsOptions o, std::unique_ptr<AccountStore> s)
      : options(std::move(o)), store(std::move(s)), limiter(options.loginsPerSecond, options.loginBurst) {}

  // The account of the request's bearer token, or a 401 reply.
  std::optional<int64_t> Authorise(const httplib::Request& req, httplib::Response& res) {
    // A missing header reads as an empty text and ends in the same 401 as a bad signature or an
    // expired token.
    const std::string header = req.get_header_value("Authorization");
    constexpr std::string_view kBearer = "Bearer ";
    std::optional<int64_t> account;
    if (header.size() > kBearer.size() && header.compare(0, kBearer.size(), kBearer) == 0)
      account = CheckToken(signingKey, std::string_view(header).substr(kBearer.size()), Now());
    if (!account) {
      res.set_header("WWW-Authenticate", "Bearer");
      Fail(res, 401, "a valid session token is needed: log in first");
    }
    return account;
  }

  // A JSON object body, or a 400 reply.
  static std::optional<Json> Body(const httplib::Request& req, httplib::Response& res) {
    // With false as the last argument a syntax error gives a discarded value instead of an
    // exception, which the exception handler would report as a 503.
    Json body = Json::parse(req.body, nullptr, false);
    if (body.is_discarded() || !body.is_object()) {
      Fail(res, 400, "the body must be a JSON object");
      return std::nullopt;
    }
    return body;
  }

  void Login(const httplib::Request& req, httplib::Response& res) {
    int retryAfter = 1;
    // Asked before the body is parsed, so a refused address costs no parsing and no database work.
    if (!limiter.Allow(req.remote_addr, &retryAfter)) {
      res.set_header("Retry-After", std::to_string(retryAfter));
      return Fail(res, 429, "too many logins from this address; try again later");
    }
    auto body = Body(req, res);
    if (!body) return;
    // On a non-const object, operator[] adds a null for a missing key, so null below means absent
    // or null. Adding a key leaves the earlier references valid, because the object is a std::map.
    const Json& id = (*body)["custom_id"];
    const Json& title = (*body)["title_id"];
    const Json& create = (*body)["create"];
    if (!id.is_string() || id.get_ref<const std::string&>().empty())
      return Fail(res, 400, "custom_id must be a non-empty text");
    if (!title.is_null() && !title.is_string()) return Fail(res, 400, "title_id must be a text");
    if (!create.is_null() && !create.is_boolean()) return Fail(res, 400, "create must be true or false");
    const std::string& customId = id.get_ref<const std::string&>();
    const std::string titleId = title.is_string() ? title.get<std::string>() : "";
    if (customId.size() > options.maxIdBytes || titleId.size() > options.maxIdBytes)
      return Fail(res, 413, "custom_id and title_id are at most " + std::to_string(options.maxIdBytes) + " bytes");

    // Read once, so that the store's time and the token's expiry start from the same second.
    const int64_t now = Now();
    AccountStore::LoginRequest r;
    r.title = titleId;
    // Salted with this database's salt and bound to the title: the id itself is never stored.
    r.idHash = accounts_crypto::HmacSha256Hex(salt, titleId + '\n' + customId);
    // An absent create counts as false, and an unknown id then gets the 404 below.
    r.create = create.is_boolean() && create.get<bool>();
    r.newPlayerId = accounts_crypto::RandomHex(8);
    r.now = now;
    // Empty means that the id is unknown and create was false; a storage failure throws and
    // reaches the exception handler instead.
    std::optional<AccountStore::LoginRow> row = store->Login(r);
    if (!row) return Fail(res, 404, "there is no account for this id");
    Reply(res, 200,
          {{"session_token", MakeToken(signingKey, row->account, now + options.sessionSeconds)},
           {"player_id", row->playerId},
           {"newly_created", row->created},
           {"expires_in", options.sessionSeconds}});
  }

  void ReadData(const httplib::Request& req, httplib::Response& res) {
    auto account = Authorise(req, res);
    if (!account) return;
    std::vector<std::string> keys;
    // The key parameter may be repeated, as in ?key=a&key=b. With none, the list stays empty and
    // the store returns all keys.
    const size_t n = req.get_param_value_count("key");
    if (n > options.maxKeysPerAccount) return Fail(res, 413, "too many keys asked for");
    for (size_t i = 0; i < n; ++i) keys.push_back(req.get_param_value("key", i));
    // Starts as an object so that an account without data gets {} and not null.
    Json data = Json::object();
    for (auto& [key, value] : store->ReadUserData(*account, keys)) data[key] = std::move(value);
    Reply(res, 200, {{"data", std::move(data)}});
  }

  void WriteData(const httplib::Request& req, httplib::Response& res) {
    auto account = Authorise(req, res);
    if (!account) return;
    auto body = Body(req, res);
    if (!body) return;
    // A missing "data" becomes null here and fails the object test.
    const Json& data = (*body)["data"];
    if (!data.is_object()) return Fail(res, 400, "data must be an object of texts");
    if (data.size() > options.maxKeysPerWrite)
      return Fail(res, 413, "at most " + std::to_string(options.maxKeysPerWrite) + " keys per write");
    // Collected in full before the store is called, so one bad entry refuses the request with
    // nothing written.
    AccountStore::UserData values;
    for (const auto& [key, value] : data.items()) {
      if (!value.is_string()) return Fail(res, 400, "the value of " + key.substr(0, 64) + " must be a text");
      if (key.empty() || key.size() > options.maxKeyBytes)
        return Fail(res, 413, "a key is 1 to " + std::to_string(options.maxKeyBytes) + " bytes");
      if (value.get_ref<const std::string&>().size() > options.maxValueBytes)
        return Fail(res, 413, "a value is at most " + std::to_string(options.maxValueBytes) + " bytes");
      values.emplace(key, value.get<std::string>());
    }
    // The limit counts the keys held after the write: with 250 stored, 10 new ones make 260, over
    // the default 256, and nothing changes, while rewriting 10 existing ones passes.
    if (!store->WriteUserData(*account, values, options.maxKeysPerAccount))
      return Fail(res, 413, "an account holds at most " + std::to_string(options.maxKeysPerAccount) + " keys");
    Reply(res, 200, {{"ok", true}});
  }

  void Install() {
    httplib::Server& s = *server;
    const int threads = options.threads;
    // The server takes ownership of the pool returned here.
    s.new_task_queue = [threads] { return new httplib::ThreadPool(size_t(threads)); };
    s.set_payload_max_length(options.maxBodyBytes);  // larger bodies get 413 before a handler runs
    // A connection holds a pool thread while it is served, so these five-second limits stop a
    // stalled client from keeping one.
    s.set_read_timeout(5);
    s.set_write_timeout(5);
    s.set_keep_alive_max_count(1000);
    s.set_tcp_nodelay(true);
    // Address reuse lets a restarted service take its port back at once; port sharing is left off,
    // so a second service on a taken port fails instead of splitting the requests.
    s.set_socket_options([](int sock) {
      int yes = 1;
      setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    // The handlers keep a pointer to this Impl. It lives on the heap and owns the server, so its
    // address stays the same when the unique_ptr is moved.
    s.Post("/v1/login", [this](const httplib::Request& q, httplib::Response& r) { Login(q, r); });
    s.Get("/v1/user-data", [this](const httplib::Request& q, httplib::Response& r) { ReadData(q, r); });
    s.Post("/v1/user-data", [this](const httplib::Request& q, httplib::Response& r) { WriteData(q, r); });
    // Needs no token and does not touch the store, so it tells that the process answers, not that
    // the database does.
    s.Get("/v1/health", [](const httplib::Request&, httplib::Response& r) {
      Reply(r, 200, {{"service", "brovanta-accounts"}});
    });
    // Whatever a handler throws ends here. The real text goes to stderr, and the client gets a
    // fixed sentence without database details.
    s.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr ep) {
      std::string what = "unknown error";
      try {
        std::rethrow_exception(ep);
      } catch (const std::exception& e) {
        what = e.what();
      } catch (...) {
      }
      std::fprintf(stderr, "brovanta-accounts: %s\n", what.c_str());
      Fail(res, 503, "the service cannot reach its database; try again later");
    });
    s.set_error_handler([](const httplib::Request&, httplib::Response& res) {
      // The library calls this for Fail's replies too; the test keeps their message and fills in
      // only replies without a body, such as an unknown path.
      if (res.body.empty()) {
        const char* what = res.status == 413 ? "the request is too large"
                           : res.status == 404 ? "no such call"
                                               : "the request was refused";
        res.set_content(Json{{"error", what}}.dump(), "application/json");
      }
    });
  }
};

AccountsService::AccountsService(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// The server is freed with impl_ right after this, so a thread in Run must have returned by then.
AccountsService::~AccountsService() { Stop(); }

std::unique_ptr<AccountsService> AccountsService::Create(const AccountsOptions& options, std::string* error) {
  std::unique_ptr<AccountStore> store = OpenAccountStore(options.database, options.openPostgres, error);
  if (!store) return nullptr;
  return Create(options, std::move(store), error);
}

std::unique_ptr<AccountsService> AccountsService::Create(const AccountsOptions& options,
                                                         std::unique_ptr<AccountStore> store, std::string* error) {
  auto impl = std::make_unique<Impl>(options, std::move(store));
  try {
    // Either call may throw on a storage failure, which becomes a message in *error as the other
    // setup failures do.
    impl->salt = impl->store->Salt();
    impl->signingKey = impl->store->SigningKey();
  } catch (const std::exception& e) {
    *error = e.what();
    return nullptr;
  }
  if (!options.tlsCert.empty()) {
    // Checked first so that the message can name the file at fault; is_valid below gives just a
    // yes or no.
    for (const std::string& f : {options.tlsCert, options.tlsKey}) {
      std::error_code ec;
      if (!std::filesystem::is_regular_file(f, ec)) {
        *error = "cannot read " + f;
        return nullptr;
      }
    }
    auto tls = std::make_unique<httplib::SSLServer>(options.tlsCert.c_str(), options.tlsKey.c_str());
    if (!tls->is_valid()) {
      *error = "the certificate " + options.tlsCert + " and key " + options.tlsKey + " do not make a usable TLS setup";
      return nullptr;
    }
    impl->server = std::move(tls);
  } else {
    impl->server = std::make_unique<httplib::Server>();
  }
  // Must come before the bind: the socket options are applied when the listening socket is made.
  impl->Install();
  if (options.port == 0) {
    // Returns the port the system picked, or a negative number on failure.
    impl->port = impl->server->bind_to_any_port(options.bind);
  } else if (impl->server->bind_to_port(options.bind, options.port)) {
    impl->port = options.port;
  }
  if (impl->port <= 0) {
    *error = "cannot listen on " + options.bind + ":" + std::to_string(options.port) + " (in use, or not an address here)";
    return nullptr;
  }
  // The constructor is private, so make_unique cannot call it.
  return std::unique_ptr<AccountsService>(new AccountsService(std::move(impl)));
}

int AccountsService::port() const { return impl_->port; }

std::string AccountsService::address() const {
  const std::string host = impl_->options.bind.find(':') != std::string::npos ? "[" + impl_->options.bind + "]"
                                                                                : impl_->options.bind;
  return (impl_->options.tlsCert.empty() ? "http://" : "https://") + host + ":" + std::to_string(impl_->port);
}

const AccountStore& AccountsService::store() const { return *impl_->store; }

// Blocks the calling thread until Stop; the port was already bound by Create.
void AccountsService::Run() { impl_->server->listen_after_bind(); }

bool AccountsService::running() const { return impl_->server->is_running(); }

void AccountsService::Stop() {
  if (impl_ && impl_->server) impl_->server->stop();
}
