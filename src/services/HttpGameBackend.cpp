/*
 * Account calls become jobs for a single worker thread, which performs each HTTP request and
 * returns a closure holding the result; that closure waits in a second queue until the game thread
 * runs it. Game callbacks are therefore called from DeliverAnswers, even when a request is refused
 * for lack of room. One mutex guards both queues, the title and the stop and running flags, and it
 * is not held during network traffic or callbacks. The login token stays on the worker, so a data
 * call queued right after a login already finds it. The last part holds the process-wide backend
 * pointer and title.
 */
#include "services/HttpGameBackend.h"

#include <httplib.h>

#include <chrono>

#include "platform/Json.h"

namespace {

// Code 0 marks failures without any HTTP status, which keeps them apart from refusals, where the
// code is the status itself.
BackendError NoAnswer(httplib::Error error) {
  return {0, "no answer from the account service (" + httplib::to_string(error) + ")"};
}

// The service's own words for a refusal, else the status.
BackendError Refusal(const httplib::Response& res) {
  // Parsing with exceptions off gives a discarded value for a body that is not JSON, and
  // is_object() then fails. A 409 with {"error":"taken"} becomes "the account service answered
  // 409: taken"; an HTML page leaves just the status.
  Json body = Json::parse(res.body, nullptr, false);
  std::string message = "the account service answered " + std::to_string(res.status);
  if (body.is_object() && body.contains("error") && body["error"].is_string())
    message += ": " + body["error"].get<std::string>();
  return {res.status, message};
}

// Callers index the result with [], which throws on anything but an object or null, so arrays and
// plain values are turned away here.
std::optional<Json> JsonObject(const httplib::Response& res) {
  Json body = Json::parse(res.body, nullptr, false);
  if (body.is_discarded() || !body.is_object()) return std::nullopt;
  return body;
}

}  // namespace

// Lives on the worker's stack in Work(). Other threads may touch it only through session_ under
// the mutex, and the destructor does so just to stop the client.
struct HttpGameBackend::Session {
  explicit Session(const Options& o) : client(o.baseUrl) {
    // Fractions of a second survive the conversion: 0.25 becomes 250 ms.
    client.set_connection_timeout(std::chrono::milliseconds(long(o.connectSeconds * 1000)));
    client.set_read_timeout(std::chrono::milliseconds(long(o.answerSeconds * 1000)));
    client.set_write_timeout(std::chrono::milliseconds(long(o.answerSeconds * 1000)));
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    client.enable_server_certificate_verification(true);
    if (!o.caFile.empty()) client.set_ca_cert_path(o.caFile.c_str());
  }

  httplib::Client client;
  std::string token;     // the session token of the last login; a secret, never logged
  std::string customId;  // kept to log in again when the session expires
  bool create = false;
  std::string title;

  httplib::Headers Authorised() const { return {{"Authorization", "Bearer " + token}}; }

  // Logs in; the error when it did not work.
  std::optional<BackendError> Login(std::optional<LoginResult>* result) {
    const Json body = {{"title_id", title}, {"custom_id", customId}, {"create", create}};
    httplib::Result res = client.Post("/v1/login", body.dump(), "application/json");
    if (!res) return NoAnswer(res.error());
    if (res->status != 200) return Refusal(*res);
    std::optional<Json> answer = JsonObject(*res);
    // On a non-const object, [] adds a null for a missing key instead of throwing, so an absent
    // token and one of the wrong type both end here.
    if (!answer || !(*answer)["session_token"].is_string())
      return BackendError{res->status, "the account service's login answer is not readable"};
    token = (*answer)["session_token"].get<std::string>();
    LoginResult r;
    if ((*answer)["player_id"].is_string()) r.playerId = (*answer)["player_id"].get<std::string>();
    r.newlyCreated = (*answer)["newly_created"].is_boolean() && (*answer)["newly_created"].get<bool>();
    *result = r;
    return std::nullopt;
  }

  // A data call with the session; an expired session is renewed once with the same custom id.
  template <typename Call>
  httplib::Result WithSession(Call call) {
    // The call runs at most twice. If the renewal fails, the caller gets the original 401, not the
    // login's error.
    httplib::Result res = call();
    if (res && res->status == 401 && !customId.empty()) {
      std::optional<LoginResult> ignored;
      if (!Login(&ignored)) res = call();
    }
    return res;
  }
};

HttpGameBackend::HttpGameBackend(Options options) : options_(std::move(options)) {
  // Started in the body, once every member that Work() uses has been constructed.
  worker_ = std::thread([this] { Work(); });
}

HttpGameBackend::~HttpGameBackend() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    // Jobs still waiting are discarded and their callbacks never run.
    jobs_.clear();
    if (session_) session_->client.stop();  // a request in flight ends now, not at its timeout
  }
  wake_.notify_all();
  worker_.join();
}

void HttpGameBackend::SetTitleId(std::string_view titleId) {
  std::lock_guard lock(mutex_);
  titleId_ = titleId;
}

void HttpGameBackend::Post(Job job, std::function<void()> refused) {
  {
    std::lock_guard lock(mutex_);
    // Only waiting jobs count, not the one being worked on: with a limit of 8, one running and
    // eight waiting, the next is refused. The refusal joins the answers, so it can be delivered
    // before those of earlier requests.
    if (jobs_.size() >= options_.maxWaiting) {
      answers_.push_back(std::move(refused));
      return;
    }
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void HttpGameBackend::Work() {
  Session session(options_);
  {
    std::lock_guard lock(mutex_);
    session_ = &session;
  }
  bool first = true;
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stop_ || !jobs_.empty(); });
      if (stop_) {
        // The Session is a local of this function, so the pointer must be cleared under the lock
        // before it goes out of scope.
        session_ = nullptr;
        return;
      }
      job = std::move(jobs_.front());
      jobs_.pop_front();
      // Set under the same lock as the pop, so WaitIdle cannot see an empty queue while a job is
      // in hand.
      running_ = true;
      // The title is read when a job starts, so SetTitleId also affects jobs queued before it.
      session.title = titleId_;
    }
    if (first && options_.beforeFirstRequest) options_.beforeFirstRequest();
    first = false;
    std::function<void()> answer = job(session);
    {
      std::lock_guard lock(mutex_);
      if (stop_) {
        session_ = nullptr;
        return;
      }
      answers_.push_back(std::move(answer));
      running_ = false;
    }
    idle_.notify_all();
  }
}

void HttpGameBackend::DeliverAnswers() {
  std::deque<std::function<void()>> ready;
  {
    std::lock_guard lock(mutex_);
    // Callbacks run after the lock is released because they may post new requests, which take the
    // same mutex. Answers arriving meanwhile wait for the next call.
    ready.swap(answers_);
  }
  for (auto& answer : ready) answer();
}

bool HttpGameBackend::WaitIdle(double seconds) {
  std::unique_lock lock(mutex_);
  return idle_.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return jobs_.empty() && !running_; });
}

void HttpGameBackend::LoginWithCustomId(
    std::string_view customId, bool createAccount,
    std::function<void(std::optional<LoginResult>, std::optional<BackendError>)> done) {
  auto busy = [done] { done(std::nullopt, BackendError{0, "too many account requests waiting"}); };
  Post(
      [this, id = std::string(customId), createAccount, done](Session& s) -> std::function<void()> {
        ++requestsMade_;
        s.customId = id;
        s.create = createAccount;
        // After a failed login no token is left, so later data calls are answered with 401 without
        // reaching the network.
        s.token.clear();
        std::optional<LoginResult> result;
        std::optional<BackendError> error = s.Login(&result);
        if (error) s.customId.clear();  // only a login that worked is renewed later
        return [this, done, result, error] {
          // loggedIn_ is a plain bool owned by the game thread, hence the write here rather than
          // in the job. It precedes done so that the callback sees the new value.
          loggedIn_ = !error;
          done(result, error);
        };
      },
      busy);
}

void HttpGameBackend::GetUserData(const std::vector<std::string>& keys,
                                  std::function<void(std::optional<UserData>, std::optional<BackendError>)> done) {
  auto busy = [done] { done(std::nullopt, BackendError{0, "too many account requests waiting"}); };
  Post(
      [this, keys, done](Session& s) -> std::function<void()> {
        if (s.token.empty()) return [done] { done(std::nullopt, BackendError{401, "not logged in"}); };
        ++requestsMade_;
        std::string path = "/v1/user-data";
        // Keys a and b give "?key=a&key=b"; an empty list sends no query at all.
        for (size_t i = 0; i < keys.size(); ++i)
          path += (i ? "&key=" : "?key=") + httplib::detail::encode_query_param(keys[i]);
        // The headers are built inside the lambda so that a repeat after a renewed login carries
        // the new token.
        httplib::Result res = s.WithSession([&] { return s.client.Get(path.c_str(), s.Authorised()); });
        std::optional<BackendError> error;
        UserData data;
        if (!res) {
          error = NoAnswer(res.error());
        } else if (res->status != 200) {
          error = Refusal(*res);
        } else if (std::optional<Json> body = JsonObject(*res); !body || !(*body)["data"].is_object()) {
          error = BackendError{res->status, "the account service's user data is not readable"};
        } else {
          // Values that are not strings are left out without an error.
          for (const auto& [key, value] : (*body)["data"].items())
            if (value.is_string()) data.emplace(key, value.get<std::string>());
        }
        if (error) return [done, error] { done(std::nullopt, error); };
        return [done, data = std::move(data)] { done(data, std::nullopt); };
      },
      busy);
}

void HttpGameBackend::UpdateUserData(const UserData& data, std::function<void(std::optional<BackendError>)> done) {
  auto busy = [done] { done(BackendError{0, "too many account requests waiting"}); };
  Post(
      [this, data, done](Session& s) -> std::function<void()> {
        if (s.token.empty()) return [done] { done(BackendError{401, "not logged in"}); };
        ++requestsMade_;
        // Starting from an object makes an empty update go out as {"data":{}} rather than with a
        // null.
        Json values = Json::object();
        for (const auto& [key, value] : data) values[key] = value;
        const std::string body = Json{{"data", values}}.dump();
        httplib::Result res =
            s.WithSession([&] { return s.client.Post("/v1/user-data", s.Authorised(), body, "application/json"); });
        std::optional<BackendError> error;
        if (!res) error = NoAnswer(res.error());
        else if (res->status != 200) error = Refusal(*res);
        return [done, error] { done(error); };
      },
      busy);
}

// ---- the backend the game uses ----

namespace {
// Not owned: whoever sets it keeps the backend alive and sets null before destroying it.
GameBackend* current = nullptr;
std::string currentTitle = "brovanta";
}

std::unique_ptr<GameBackend> CreateGameBackend(std::string_view baseUrl) {
  HttpGameBackend::Options options;
  options.baseUrl = baseUrl;
  return std::make_unique<HttpGameBackend>(std::move(options));
}

GameBackend* GameBackendService() { return current; }
const std::string& GameBackendTitleId() { return currentTitle; }
void SetGameBackendService(GameBackend* backend, std::string titleId) {
  current = backend;
  currentTitle = std::move(titleId);
}
