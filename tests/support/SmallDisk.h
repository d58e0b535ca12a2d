#pragma once
// A tiny file system of its own (a tmpfs mounted for the test, unmounted afterwards), so a test
// can fill it up and see what the game does when the disk is full. Mounting needs root; where
// that is not possible, available() is false and the test skips.
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

class SmallDisk {
 public:
  explicit SmallDisk(size_t bytes = 1 << 20) {
    std::string pattern = (std::filesystem::temp_directory_path() / "brovanta-disk-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
    mounted_ = mount("tmpfs", path_.c_str(), "tmpfs", 0, options.c_str()) == 0;
  }
  ~SmallDisk() {
    if (mounted_) umount2(path_.c_str(), MNT_DETACH);
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool available() const { return mounted_; }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

  // Takes every free byte with a filler file.
  void Fill() {
    FILE* f = std::fopen(File("filler").c_str(), "ab");
    if (!f) throw std::runtime_error("cannot create the filler");
    std::vector<char> block(4096, 'x');
    while (std::fwrite(block.data(), 1, block.size(), f) == block.size() && std::fflush(f) == 0) {
    }
    // Whatever is left below a block goes too.
    std::clearerr(f);
    while (std::fputc('x', f) != EOF && std::fflush(f) == 0) {
    }
    std::fclose(f);
  }
  // Gives back `bytes` of the space taken by Fill.
  void Release(size_t bytes) {
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(File("filler"), ec);
    if (!ec) std::filesystem::resize_file(File("filler"), size > bytes ? size - bytes : 0, ec);
  }
  // Gives the space back.
  void Free() {
    std::error_code ec;
    std::filesystem::remove(File("filler"), ec);
  }

 private:
  std::filesystem::path path_;
  bool mounted_ = false;
};
