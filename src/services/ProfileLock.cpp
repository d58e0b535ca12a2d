/*
 * Take opens or creates the lock file and locks its descriptor; the returned object owns that
 * descriptor until its destructor closes it.
 */
#include "services/ProfileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

std::unique_ptr<ProfileLock> ProfileLock::Take(const std::string& profilePath, std::string* error) {
  const std::string lockPath = profilePath + ".lock";
  // O_CLOEXEC keeps a program started from this process from inheriting the descriptor and holding
  // the lock on.
  const int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    *error = "cannot open the profile " + profilePath + ": cannot create its lock file " + lockPath + " (" +
             std::strerror(errno) + ")";
    return nullptr;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved first because close may overwrite errno.
    const int why = errno;
    close(fd);
    *error = why == EWOULDBLOCK
                 ? "the profile " + profilePath + " is in use by another copy of the game; quit that one first"
                 : "cannot lock the profile " + profilePath + " (" + std::strerror(why) + ")";
    return nullptr;
  }
  return std::unique_ptr<ProfileLock>(new ProfileLock(fd));
}

// Closing releases the lock; the lock file itself stays.
ProfileLock::~ProfileLock() { close(fd_); }
