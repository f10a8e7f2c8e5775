// A save file replaced under the running game: noticed at the next commit, and written afresh at its path.
//
// The store keeps its connection to the file it opened even when that file is gone from the path (deleted,
// moved, a folder or a link to /dev/null in its place): writes would go on into a file no start will
// find. So each commit first checks that the file at the path is still the one open, and when it is not,
// keeps whatever is there (moved aside as "<name>.replaced-<time>", never deleted), copies the whole save
// as the open file holds it (every row exactly, values the game cannot read included) to a new file,
// moves that into place and goes on with it.
#include "platform/core/Log.h"
#include "platform/store/SaveFiles.h"
#include "platform/store/SqliteFile.h"
#include "platform/store/SqliteStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {
namespace {

// What is at the path instead of the save, for the log.
std::string WhatIsThere(const std::filesystem::path& path) {
  std::error_code ec;
  switch (std::filesystem::symlink_status(path, ec).type()) {
    case std::filesystem::file_type::not_found:
      return "nothing is there any more";
    case std::filesystem::file_type::directory:
      return "a folder is there";
    case std::filesystem::file_type::symlink:
      return "a link is there";
    case std::filesystem::file_type::regular:
      return "another file is there";
    default:
      return "something other than a file is there";
  }
}

// Makes a rename in `folder` last through a power cut.
void SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

void SqliteStore::RememberOpenFile() {
  struct stat info {};
  if (::stat(path_.c_str(), &info) == 0) {
    openFile_ = FileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
  } else {
    openFile_.reset();
  }
}

bool SqliteStore::OpenFileIsAtPath() const {
  if (!openFile_) return true;  // nothing to compare with: never seen, so never reported
  struct stat info {};
  return ::stat(path_.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         static_cast<std::uint64_t>(info.st_dev) == openFile_->device &&
         static_cast<std::uint64_t>(info.st_ino) == openFile_->inode;
}

bool SqliteStore::WriteFreshSave(std::string& why) {
  if (!replacementReported_) {
    LOG_WARN("save store {} is no longer the file this run opened ({}); writing the whole progress to a fresh "
             "save there",
             path_.string(), WhatIsThere(path_));
    replacementReported_ = true;
  }
  std::error_code ec;
  const auto folder = path_.parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);

  // The copy is made beside the path and moved into place whole, so a start never finds half of it.
  const auto fresh = save_files::WithSuffix(path_, ".fresh");
  for (const char* leftover : {"", "-journal"}) std::filesystem::remove(save_files::WithSuffix(fresh, leftover), ec);
  if (db_->CopyTo(fresh, why) != SQLITE_OK) {
    std::filesystem::remove(fresh, ec);
    return false;
  }
  if (save_files::MoveAside(path_, "replaced").empty()) {
    why = "what is in the save's place cannot be moved aside";
    std::filesystem::remove(fresh, ec);
    return false;
  }
  std::filesystem::rename(fresh, path_, ec);
  if (ec) {
    why = "cannot move the fresh save into place: " + ec.message();
    std::filesystem::remove(fresh, ec);
    return false;
  }
  SyncFolder(folder);

  std::unique_ptr<sqlite_file::Connection> opened;
  if (sqlite_file::Connection::OpenForWriting(path_, busyTimeout_, opened, why) != sqlite_file::Outcome::Ok) {
    return false;  // tried again at the next commit, from the file still open
  }
  // The old connection's journal files were moved aside with whatever took the save's place, or went
  // with it: closing must not fold them into anything or delete a file by their old names.
  db_->KeepJournalOnClose();
  db_ = std::move(opened);
  RememberOpenFile();
  replacementReported_ = false;
  LOG_INFO("save store {}: the fresh save holds the whole progress", path_.string());
  return true;
}

}  // namespace engine
