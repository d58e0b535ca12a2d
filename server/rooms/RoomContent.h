#pragma once
// What the room server needs of the game's content: which heads exist with the playing values each
// can reach (base values, and the shot angle after every upgrade), and how many stadiums and balls
// there are. Read from the content folder at start; a fault names the file and field.
#include <optional>
#include <string>
#include <vector>

namespace rooms {

struct HeadValues {
  float velocity = 0, shoot = 0, jumpForce = 0, angleShot = 0;
};

struct HeadRange {
  HeadValues min, max;  // a fresh head and a fully upgraded one
};

class RoomContent {
 public:
  static std::optional<RoomContent> Load(const std::string& contentDir, std::string* error);
  // A small catalogue for tests of the server's own rules.
  static RoomContent ForTests(int heads, int stadiums, int balls);

  bool HasHead(int id) const { return id >= 1 && id <= int(heads_.size()); }
  const HeadRange& Head(int id) const { return heads_[size_t(id - 1)]; }
  int headCount() const { return int(heads_.size()); }
  int stadiumCount() const { return stadiums_; }
  int ballCount() const { return balls_; }
  // value clamped into what head id can reach
  HeadValues Clamp(int id, HeadValues v) const;

 private:
  std::vector<HeadRange> heads_;
  int stadiums_ = 0, balls_ = 0;
};

}  // namespace rooms
