#pragma once
// Where the open rooms are: which rooms of a name still have a free seat, which process hosts
// each room, and who takes which seat. A process asks it before it seats anyone, so with a
// directory shared by several processes (RedisDirectory) two players who ask different processes
// for the same room name still meet; alone (MemoryDirectory) it keeps the process's own rooms.
//
// Seats are counted here, not in the rooms: taking a seat is one atomic step, so two processes
// never hand out the same seat, and a room of a name is opened only when no room of that name
// has one free.
#include <cstdint>
#include <string>
#include <vector>

namespace rooms {

// A room as the directory keeps it.
struct DirectoryRoom {
  std::string id, name;
  int capacity = 2;
  bool listed = true;  // found by name (public matchmaking); otherwise only by id
  bool byId = true;    // reachable by its id (match rooms; not tournaments)
  int seated = 1;      // seats already taken when it is opened
};

// Where a seat was found.
struct Placement {
  enum class Where {
    Here,         // in a room this process hosts: seat the player now
    Opened,       // no room had a free seat: the new room (id given by the caller) opens here
    Elsewhere,    // in a room another process hosts: hand out a reservation for it
    NotFound,     // no such open room
    Unavailable,  // the directory cannot be reached: no matchmaking now
  } where = Where::NotFound;
  std::string roomId, roomName;
  std::string address;  // Elsewhere: the hosting process's public address, "host:port"
};

// An open room in a listing.
struct ListedRoom {
  std::string id, process, address;
  int free = 0;
};

// One request in a batch for RoomDirectory::Run(), with its answer.
struct DirectoryCall {
  enum class Op { TakeByName, TakeById, Open, Close, Redeem } op = Op::Close;
  DirectoryRoom room;    // TakeByName (the room opened when none has a free seat), Open
  std::string roomId;    // TakeById, Close, Redeem
  std::string seatId;    // TakeByName, TakeById, Redeem
  int64_t expires = 0;   // TakeByName, TakeById
  Placement placement;   // the answer of TakeByName and TakeById
  bool ok = false;       // the answer of Open and Redeem
};

class RoomDirectory {
 public:
  virtual ~RoomDirectory() = default;

  // A free seat in the oldest open listed room named room.name, taken for this request; when
  // there is none, room (with room.id, one seat taken) is opened here. seatId and expires name the
  // reservation that will carry the seat if it is elsewhere: unredeemed by then, the seat is free
  // again.
  virtual Placement TakeByName(const DirectoryRoom& room, const std::string& seatId, int64_t expires) = 0;
  // A free seat in the open room with that id, on any process.
  virtual Placement TakeById(const std::string& roomId, const std::string& seatId, int64_t expires) = 0;
  // A room opened here (by a create request, room.seated seats taken); a room the directory
  // already holds stays as it is. False when the directory is unavailable.
  virtual bool Open(const DirectoryRoom& room) = 0;
  // The room takes nobody any more (full, started, someone left, gone). Safe to repeat.
  virtual void Close(const std::string& roomId) = 0;
  // A reservation taken by another process for a room here arrives: true while its seat is held
  // (it was not given back on expiry). Each seat redeems once.
  virtual bool Redeem(const std::string& roomId, const std::string& seatId) = 0;

  // Carries out the calls in their order, each exactly as its own method would, and fills in
  // their answers. A shared directory sends them all at once and waits for the answers once, so a
  // batch costs one round trip; another process's calls may still come between two of them.
  virtual void Run(std::vector<DirectoryCall>& calls);

  // Open listed rooms of that name on live processes, oldest first.
  virtual std::vector<ListedRoom> List(const std::string& name) = 0;
  // What this process carries, for the directory's view of the processes.
  virtual void SetLoad(int players, int rooms) = 0;
  // False while the directory cannot be reached.
  virtual bool available() const = 0;
  // Changes when the directory may have lost what this process told it, or heard of it late (it
  // came back after not answering): the process then tells it again which rooms it has open.
  virtual uint64_t generation() const { return 0; }
  // These are all the rooms this process has open: the directory opens the ones it lost, counts
  // their free seats again and drops any other room it holds for this process.
  virtual void Sync(const std::vector<DirectoryRoom>&) {}
  virtual const char* kind() const = 0;
};

}  // namespace rooms
