#include "rooms/RedisDirectory.h"

#include <hiredis/hiredis.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace rooms {

namespace {

constexpr const char* kPrefix = "brovanta:";
constexpr int kCommandTimeoutMs = 250;  // the server thread waits no longer for Redis
constexpr int kHeartbeatTimeoutMs = 1000;

// Shared by the scripts that open a room: registers it for its process and lists it by name. A
// room its process holds already gets its free seats counted again from the seats taken and held.
#define OPEN_ROOM                                                                              \
  "local function open_room(p, id, name, proc, cap, seated, listed, byid)\n"                  \
  "  local rk = p .. 'room:' .. id\n"                                                          \
  "  if redis.call('EXISTS', rk) == 1 then\n"                                                  \
  "    if redis.call('HGET', rk, 'proc') ~= proc then return end\n"                            \
  "    local free = cap - seated - redis.call('ZCARD', p .. 'pending:' .. id)\n"               \
  "    redis.call('HSET', rk, 'free', free)\n"                                                 \
  "    local order = redis.call('HGET', rk, 'order')\n"                                        \
  "    if listed == '1' and order and free > 0 then\n"                                         \
  "      redis.call('ZADD', p .. 'open:' .. name, order, id)\n"                                \
  "    else redis.call('ZREM', p .. 'open:' .. name, id) end\n"                                \
  "    return\n"                                                                               \
  "  end\n"                                                                                    \
  "  redis.call('HSET', rk, 'name', name, 'proc', proc, 'free', cap - seated, 'listed', listed,"\
  " 'byid', byid)\n"                                                                           \
  "  redis.call('SADD', p .. 'rooms:' .. proc, id)\n"                                          \
  "  if listed == '1' then\n"                                                                  \
  "    local order = redis.call('INCR', p .. 'order')\n"                                       \
  "    redis.call('HSET', rk, 'order', order)\n"                                               \
  "    if cap > seated then redis.call('ZADD', p .. 'open:' .. name, order, id) end\n"              \
  "  end\n"                                                                                    \
  "end\n"

// A seat taken in room id hosted by proc: one fewer free, unlisted when none is left, and held as
// pending until redeemed when another process hands it out.
#define TAKE_SEAT                                                                              \
  "local function take_seat(p, id, name, proc, self, seat, expires)\n"                         \
  "  local free = redis.call('HINCRBY', p .. 'room:' .. id, 'free', -1)\n"                     \
  "  if free <= 0 then redis.call('ZREM', p .. 'open:' .. name, id) end\n"                     \
  "  if proc ~= self then redis.call('ZADD', p .. 'pending:' .. id, expires, seat) end\n"      \
  "end\n"

// Takes room id out of the listing by name and forgets it and its held seats (the caller removes
// it from its process's set).
#define DROP_ROOM                                                                              \
  "local function drop_room(p, id)\n"                                                         \
  "  local rk = p .. 'room:' .. id\n"                                                         \
  "  local name = redis.call('HGET', rk, 'name')\n"                                           \
  "  if name then redis.call('ZREM', p .. 'open:' .. name, id) end\n"                         \
  "  redis.call('DEL', rk, p .. 'pending:' .. id)\n"                                          \
  "end\n"

// ARGV: prefix, name, self, new id, capacity, seat id, expires, byid.
const char* kTakeByName = OPEN_ROOM TAKE_SEAT R"(
local p, name, self = ARGV[1], ARGV[2], ARGV[3]
local openKey = p .. 'open:' .. name
for _, id in ipairs(redis.call('ZRANGE', openKey, 0, 31)) do
  local rk = p .. 'room:' .. id
  local r = redis.call('HMGET', rk, 'proc', 'free')
  local addr = r[1] and redis.call('HGET', p .. 'proc:' .. r[1], 'addr')
  if addr and tonumber(r[2]) > 0 then
    take_seat(p, id, name, r[1], self, ARGV[6], ARGV[7])
    return {'taken', id, r[1], addr, name}
  end
  redis.call('ZREM', openKey, id)
end
open_room(p, ARGV[4], name, self, tonumber(ARGV[5]), 1, '1', ARGV[8])
return {'opened', ARGV[4], self, '', name}
)";

// ARGV: prefix, id, self, seat id, expires.
const char* kTakeById = TAKE_SEAT R"(
local p, id, self = ARGV[1], ARGV[2], ARGV[3]
local r = redis.call('HMGET', p .. 'room:' .. id, 'proc', 'free', 'name', 'byid')
if not r[1] or r[4] ~= '1' or tonumber(r[2]) <= 0 then return {'none'} end
local addr = redis.call('HGET', p .. 'proc:' .. r[1], 'addr')
if not addr then return {'none'} end
take_seat(p, id, r[3], r[1], self, ARGV[4], ARGV[5])
return {'taken', id, r[1], addr, r[3]}
)";

// ARGV: prefix, id, name, self, capacity, seated, listed, byid.
const char* kOpen = OPEN_ROOM R"(
open_room(ARGV[1], ARGV[2], ARGV[3], ARGV[4], tonumber(ARGV[5]), tonumber(ARGV[6]), ARGV[7], ARGV[8])
return 1
)";

// ARGV: prefix, self, then id, name, capacity, seated, listed, byid for each room the process has
// open. After Redis did not answer for a while: what it holds of this process is made to match
// (rooms closed meanwhile go, a take that timed out here but ran there is undone, rooms Redis lost
// come back, free seats are counted again).
const char* kSync = OPEN_ROOM DROP_ROOM R"(
local p, self = ARGV[1], ARGV[2]
local keep = {}
for i = 3, #ARGV, 6 do
  keep[ARGV[i]] = true
  open_room(p, ARGV[i], ARGV[i + 1], self, tonumber(ARGV[i + 2]), tonumber(ARGV[i + 3]), ARGV[i + 4], ARGV[i + 5])
end
local set = p .. 'rooms:' .. self
for _, id in ipairs(redis.call('SMEMBERS', set)) do
  if not keep[id] then
    drop_room(p, id)
    redis.call('SREM', set, id)
  end
end
return 1
)";

// ARGV: prefix, id.
const char* kClose = R"(
local p, id = ARGV[1], ARGV[2]
local rk = p .. 'room:' .. id
local r = redis.call('HMGET', rk, 'name', 'proc')
if r[1] then redis.call('ZREM', p .. 'open:' .. r[1], id) end
if r[2] then redis.call('SREM', p .. 'rooms:' .. r[2], id) end
redis.call('DEL', rk, p .. 'pending:' .. id)
return 1
)";

// ARGV: prefix, id, seat id.
const char* kRedeem = R"(
return redis.call('ZREM', ARGV[1] .. 'pending:' .. ARGV[2], ARGV[3])
)";

// ARGV: prefix, name. Returns id, process, address, free for each open room on a live process.
const char* kList = R"(
local p = ARGV[1]
local out = {}
for _, id in ipairs(redis.call('ZRANGE', p .. 'open:' .. ARGV[2], 0, -1)) do
  local r = redis.call('HMGET', p .. 'room:' .. id, 'proc', 'free')
  local addr = r[1] and redis.call('HGET', p .. 'proc:' .. r[1], 'addr')
  if addr then
    out[#out + 1] = id; out[#out + 1] = r[1]; out[#out + 1] = addr; out[#out + 1] = r[2]
  end
end
return out
)";

// ARGV: prefix, self, address, players, rooms, time to live (ms), now (Unix s).
// Renews this process, gives back the seats it hosts whose reservations expired unredeemed, and
// sweeps out every process whose heartbeat ran out, with its rooms.
const char* kBeat = DROP_ROOM R"(
local p, self = ARGV[1], ARGV[2]
local pk = p .. 'proc:' .. self
redis.call('HSET', pk, 'addr', ARGV[3], 'players', ARGV[4], 'rooms', ARGV[5])
redis.call('PEXPIRE', pk, ARGV[6])
redis.call('SADD', p .. 'procs', self)
for _, id in ipairs(redis.call('SMEMBERS', p .. 'rooms:' .. self)) do
  local back = redis.call('ZREMRANGEBYSCORE', p .. 'pending:' .. id, '-inf', '(' .. ARGV[7])
  if back > 0 then
    local rk = p .. 'room:' .. id
    local free = redis.call('HINCRBY', rk, 'free', back)
    local r = redis.call('HMGET', rk, 'name', 'listed', 'order')
    if r[2] == '1' and free > 0 then redis.call('ZADD', p .. 'open:' .. r[1], r[3], id) end
  end
end
for _, other in ipairs(redis.call('SMEMBERS', p .. 'procs')) do
  if redis.call('EXISTS', p .. 'proc:' .. other) == 0 then
    local set = p .. 'rooms:' .. other
    for _, id in ipairs(redis.call('SMEMBERS', set)) do drop_room(p, id) end
    redis.call('DEL', set)
    redis.call('SREM', p .. 'procs', other)
  end
end
return 1
)";

// ARGV: prefix, self. A process that stops leaves at once, with its rooms.
const char* kLeave = DROP_ROOM R"(
local p, self = ARGV[1], ARGV[2]
local set = p .. 'rooms:' .. self
for _, id in ipairs(redis.call('SMEMBERS', set)) do drop_room(p, id) end
redis.call('DEL', set, p .. 'proc:' .. self)
redis.call('SREM', p .. 'procs', self)
return 1
)";

int64_t UnixNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::string Text(const redisReply* r) {
  return r && (r->type == REDIS_REPLY_STRING || r->type == REDIS_REPLY_STATUS) ? std::string(r->str, r->len)
                                                                               : std::string();
}

timeval Millis(int ms) { return timeval{ms / 1000, (ms % 1000) * 1000}; }

}  // namespace

bool ParseRedisUrl(const std::string& url, RedisEndpoint& out, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = "--redis " + url + ": " + why;
    return false;
  };
  const std::string scheme = "redis://";
  if (url.rfind(scheme, 0) != 0) return fail("expected redis://HOST:PORT");
  std::string rest = url.substr(scheme.size());
  if (!rest.empty() && rest.back() == '/') rest.pop_back();
  if (rest.find('@') != std::string::npos) return fail("passwords in the address are not supported");
  if (rest.find('/') != std::string::npos) return fail("database numbers are not supported");
  RedisEndpoint e;
  const auto colon = rest.rfind(':');
  e.host = rest.substr(0, colon);
  if (colon != std::string::npos) {
    const std::string digits = rest.substr(colon + 1);
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos)
      return fail("bad port");
    const int port = std::stoi(digits);
    if (port < 1 || port > 65535) return fail("bad port");
    e.port = uint16_t(port);
  }
  if (e.host.empty()) return fail("no host");
  out = e;
  return true;
}

RedisDirectory::RedisDirectory(Options options, Log& log) : opt_(std::move(options)), log_(log) {}

RedisDirectory::~RedisDirectory() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) {
    thread_.join();
    if (redisReply* r = Eval(kLeave, {kPrefix, opt_.process})) freeReplyObject(r);
  }
  if (ctx_) redisFree(ctx_);
  if (beat_) redisFree(beat_);
}

std::string RedisDirectory::Where() const {
  return "the room directory (Redis at " + opt_.redis.host + ":" + std::to_string(opt_.redis.port) + ")";
}

void RedisDirectory::Down(const std::string& why) {
  up_ = false;
  if (!saidDown_.exchange(true))
    log_.Warn(Where() + " does not answer (" + why + "); matchmaking is refused until it does");
}

void RedisDirectory::Up() {
  up_ = true;
  if (saidDown_.exchange(false)) ++generation_, log_.Warn(Where() + " answers again; matchmaking is open");
}

bool RedisDirectory::Connected(redisContext*& ctx, int timeoutMs) {
  if (ctx) return true;
  ctx = redisConnectWithTimeout(opt_.redis.host.c_str(), opt_.redis.port, Millis(timeoutMs));
  if (!ctx || ctx->err) {
    Down(ctx ? ctx->errstr : "no memory for the connection");
    if (ctx) redisFree(ctx);
    ctx = nullptr;
    return false;
  }
  redisSetTimeout(ctx, Millis(timeoutMs));
  return true;
}

void RedisDirectory::Append(redisContext* ctx, const char* script, const std::vector<std::string>& args) {
  std::vector<const char*> argv = {"EVAL", script, "0"};
  std::vector<size_t> lens = {4, std::strlen(script), 1};
  for (const std::string& a : args) {
    argv.push_back(a.data());
    lens.push_back(a.size());
  }
  redisAppendCommandArgv(ctx, int(argv.size()), argv.data(), lens.data());
}

redisReply* RedisDirectory::Read(redisContext*& ctx) {
  void* raw = nullptr;
  if (redisGetReply(ctx, &raw) != REDIS_OK || !raw) {
    Down(ctx->err ? ctx->errstr : "no answer");
    redisFree(ctx);
    ctx = nullptr;
    return nullptr;
  }
  auto* reply = static_cast<redisReply*>(raw);
  if (reply->type == REDIS_REPLY_ERROR) {
    // A Redis that wants a password, is read-only, or out of memory: as good as not answering.
    Down("it answered: " + std::string(reply->str, std::min<size_t>(reply->len, 200)));
    freeReplyObject(reply);
    return nullptr;
  }
  return reply;
}

redisReply* RedisDirectory::EvalOn(redisContext*& ctx, int timeoutMs, const char* script,
                                   const std::vector<std::string>& args) {
  if (!Connected(ctx, timeoutMs)) return nullptr;
  Append(ctx, script, args);
  return Read(ctx);
}

redisReply* RedisDirectory::Eval(const char* script, const std::vector<std::string>& args) {
  // While Redis is down only the heartbeat tries it, so a dead Redis costs the server thread
  // nothing; it comes back here once a heartbeat got through.
  if (!up_) return nullptr;
  return EvalOn(ctx_, kCommandTimeoutMs, script, args);
}

void RedisDirectory::Start() {
  Beat();
  thread_ = std::thread([this] { HeartbeatLoop(); });
}

bool RedisDirectory::Connect() {
  if (ctx_) redisFree(ctx_);
  ctx_ = redisConnectWithTimeout(opt_.redis.host.c_str(), opt_.redis.port, Millis(kHeartbeatTimeoutMs));
  if (!ctx_ || ctx_->err) {
    if (ctx_) redisFree(ctx_);
    ctx_ = nullptr;
    return false;
  }
  redisSetTimeout(ctx_, Millis(kHeartbeatTimeoutMs));
  up_ = true;
  return true;
}

void RedisDirectory::Beat() {
  redisReply* r = EvalOn(beat_, kHeartbeatTimeoutMs, kBeat,
                         {kPrefix, opt_.process, opt_.address, std::to_string(players_.load()),
                          std::to_string(rooms_.load()), std::to_string(opt_.heartbeatMs), std::to_string(UnixNow())});
  if (r) {
    freeReplyObject(r);
    Up();
  }
}

void RedisDirectory::HeartbeatLoop() {
  const auto period = std::chrono::milliseconds(std::max(50, opt_.heartbeatMs / 3));
  std::unique_lock lock(mutex_);
  while (!wake_.wait_for(lock, period, [this] { return stop_; })) {
    lock.unlock();
    Beat();
    lock.lock();
  }
}

Placement RedisDirectory::ToPlacement(redisReply* r, const std::string& name) {
  Placement p;
  if (!r) {
    p.where = Placement::Where::Unavailable;
    return p;
  }
  if (r->type == REDIS_REPLY_ARRAY && r->elements == 5) {
    const std::string what = Text(r->element[0]);
    p.roomId = Text(r->element[1]);
    const std::string proc = Text(r->element[2]);
    p.address = Text(r->element[3]);
    p.roomName = Text(r->element[4]);
    if (what == "opened") p.where = Placement::Where::Opened;
    else if (proc == opt_.process) p.where = Placement::Where::Here;
    else p.where = Placement::Where::Elsewhere;
  }
  if (p.roomName.empty()) p.roomName = name;
  freeReplyObject(r);
  return p;
}

std::pair<const char*, std::vector<std::string>> RedisDirectory::Script(const DirectoryCall& c) const {
  using Op = DirectoryCall::Op;
  const DirectoryRoom& room = c.room;
  switch (c.op) {
    case Op::TakeByName:
      return {kTakeByName, {kPrefix, room.name, opt_.process, room.id, std::to_string(room.capacity), c.seatId,
                            std::to_string(c.expires), room.byId ? "1" : "0"}};
    case Op::TakeById: return {kTakeById, {kPrefix, c.roomId, opt_.process, c.seatId, std::to_string(c.expires)}};
    case Op::Open:
      return {kOpen, {kPrefix, room.id, room.name, opt_.process, std::to_string(room.capacity),
                      std::to_string(room.seated), room.listed ? "1" : "0", room.byId ? "1" : "0"}};
    case Op::Close: return {kClose, {kPrefix, c.roomId}};
    case Op::Redeem: return {kRedeem, {kPrefix, c.roomId, c.seatId}};
  }
  return {kRedeem, {kPrefix, c.roomId, c.seatId}};
}

void RedisDirectory::Answer(DirectoryCall& c, redisReply* r) {
  switch (c.op) {
    case DirectoryCall::Op::TakeByName: c.placement = ToPlacement(r, c.room.name); return;
    case DirectoryCall::Op::TakeById: c.placement = ToPlacement(r, {}); return;
    case DirectoryCall::Op::Open: c.ok = r != nullptr; break;
    case DirectoryCall::Op::Close: break;
    case DirectoryCall::Op::Redeem: c.ok = r && r->type == REDIS_REPLY_INTEGER && r->integer == 1; break;
  }
  if (r) freeReplyObject(r);
}

void RedisDirectory::Run(std::vector<DirectoryCall>& calls) {
  if (calls.empty()) return;
  // While Redis is down only the heartbeat tries it (see Eval()).
  if (!up_ || !Connected(ctx_, kCommandTimeoutMs)) {
    for (DirectoryCall& c : calls) Answer(c, nullptr);
    return;
  }
  // All the scripts go out in one write and their answers come back in order: one round trip for
  // the batch. Each script still runs alone in Redis, as it would sent by itself.
  for (const DirectoryCall& c : calls) {
    const auto [script, args] = Script(c);
    Append(ctx_, script, args);
  }
  for (DirectoryCall& c : calls) Answer(c, ctx_ ? Read(ctx_) : nullptr);
}

Placement RedisDirectory::TakeByName(const DirectoryRoom& room, const std::string& seatId, int64_t expires) {
  std::vector<DirectoryCall> one(1);
  one[0].op = DirectoryCall::Op::TakeByName;
  one[0].room = room;
  one[0].seatId = seatId;
  one[0].expires = expires;
  Run(one);
  return one[0].placement;
}

Placement RedisDirectory::TakeById(const std::string& roomId, const std::string& seatId, int64_t expires) {
  std::vector<DirectoryCall> one(1);
  one[0].op = DirectoryCall::Op::TakeById;
  one[0].roomId = roomId;
  one[0].seatId = seatId;
  one[0].expires = expires;
  Run(one);
  return one[0].placement;
}

bool RedisDirectory::Open(const DirectoryRoom& room) {
  std::vector<DirectoryCall> one(1);
  one[0].op = DirectoryCall::Op::Open;
  one[0].room = room;
  Run(one);
  return one[0].ok;
}

void RedisDirectory::Close(const std::string& roomId) {
  // While Redis does not answer, the room stays listed there until Sync() once it answers again
  // (meanwhile a seat handed out for it is refused here as a room that is gone).
  std::vector<DirectoryCall> one(1);
  one[0].op = DirectoryCall::Op::Close;
  one[0].roomId = roomId;
  Run(one);
}

void RedisDirectory::Sync(const std::vector<DirectoryRoom>& open) {
  std::vector<std::string> args = {kPrefix, opt_.process};
  for (const DirectoryRoom& room : open) {
    args.insert(args.end(), {room.id, room.name, std::to_string(room.capacity), std::to_string(room.seated),
                             room.listed ? "1" : "0", room.byId ? "1" : "0"});
  }
  if (redisReply* r = Eval(kSync, args)) freeReplyObject(r);
}

bool RedisDirectory::Redeem(const std::string& roomId, const std::string& seatId) {
  std::vector<DirectoryCall> one(1);
  one[0].op = DirectoryCall::Op::Redeem;
  one[0].roomId = roomId;
  one[0].seatId = seatId;
  Run(one);
  return one[0].ok;
}

std::vector<ListedRoom> RedisDirectory::List(const std::string& name) {
  std::vector<ListedRoom> out;
  redisReply* r = Eval(kList, {kPrefix, name});
  if (!r) return out;
  if (r->type == REDIS_REPLY_ARRAY)
    for (size_t i = 0; i + 3 < r->elements; i += 4) {
      ListedRoom l;
      l.id = Text(r->element[i]);
      l.process = Text(r->element[i + 1]);
      l.address = Text(r->element[i + 2]);
      const std::string free = Text(r->element[i + 3]);
      l.free = free.empty() ? 0 : std::atoi(free.c_str());
      out.push_back(l);
    }
  freeReplyObject(r);
  return out;
}

}  // namespace rooms
