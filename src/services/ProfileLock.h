#pragma once
// Keeps a second copy of the game off a profile that one copy is playing on. Each copy reads the
// whole profile into memory at start and writes its own changes back, so two copies on one file
// would each overwrite the other's coins and results. The lock is an advisory lock on a file
// beside the profile ("profile.db.lock"), held for as long as this object lives; the system drops
// it when the process ends however it ends, so a crash never leaves the profile locked.
#include <memory>
#include <string>

class ProfileLock {
 public:
  // The lock on the profile at profilePath, or null with one line in *error: another copy holds
  // it, or the lock file cannot be made.
  static std::unique_ptr<ProfileLock> Take(const std::string& profilePath, std::string* error);
  ~ProfileLock();
  ProfileLock(const ProfileLock&) = delete;
  ProfileLock& operator=(const ProfileLock&) = delete;

 private:
  explicit ProfileLock(int fd) : fd_(fd) {}
  int fd_;
};
