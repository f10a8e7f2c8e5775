#pragma once
// A small disk of its own for a test: a tmpfs of a given size mounted on a folder, unmounted again at the
// end. Where mounting is refused (no privilege in this sandbox), Mounted() is false and Why() says why, so
// the test can skip with that reason.
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

class SmallVolume {
 public:
  SmallVolume(const std::filesystem::path& folder, std::size_t kib) : folder_(folder) {
    std::filesystem::create_directories(folder_);
    const std::string options = "size=" + std::to_string(kib) + "k";
    if (mount("tmpfs", folder_.c_str(), "tmpfs", 0, options.c_str()) == 0) {
      mounted_ = true;
    } else {
      why_ = std::string("cannot mount a small tmpfs here (") + std::strerror(errno) + ")";
    }
  }
  ~SmallVolume() {
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
  }
  SmallVolume(const SmallVolume&) = delete;
  SmallVolume& operator=(const SmallVolume&) = delete;

  bool Mounted() const { return mounted_; }
  const std::string& Why() const { return why_; }
  const std::filesystem::path& Path() const { return folder_; }

  // Fills what is left of the volume with one file.
  void Fill(const std::filesystem::path& filler) const {
    std::ofstream out(filler, std::ios::binary | std::ios::trunc);
    const std::string block(64 * 1024, 'f');
    for (int i = 0; i < 4096 && out; ++i) out.write(block.data(), static_cast<std::streamsize>(block.size()));
  }
  // Bytes of the volume in use, in whole blocks as the file system counts them.
  std::uintmax_t Used() const {
    const auto space = std::filesystem::space(folder_);
    return space.capacity - space.free;
  }

 private:
  std::filesystem::path folder_;
  bool mounted_ = false;
  std::string why_;
};
