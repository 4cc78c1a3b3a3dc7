#include "platform/file/FileSystem.h"

#include <unistd.h>

#include <cstdio>

namespace {

FileSystem realSystem;
FileSystem* installed = nullptr;

}  // namespace

FileSystem::~FileSystem() = default;

int FileSystem::OpenAt(int folder, const char* path, int flags, mode_t mode) {
  return ::openat(folder, path, flags, mode);
}

int FileSystem::StatAt(int folder, const char* path, struct stat* status, int flags) {
  return ::fstatat(folder, path, status, flags);
}

ssize_t FileSystem::ReadlinkAt(int folder, const char* path, char* buffer, std::size_t size) {
  return ::readlinkat(folder, path, buffer, size);
}

int FileSystem::WriteAccessAt(int folder, const char* path) {
  return ::faccessat(folder, path, W_OK, AT_EACCESS);
}

int FileSystem::RenameAt(int folder, const char* from, const char* to) {
  return ::renameat(folder, from, folder, to);
}

int FileSystem::UnlinkAt(int folder, const char* path) {
  return ::unlinkat(folder, path, 0);
}

ssize_t FileSystem::Read(int descriptor, void* buffer, std::size_t count) {
  return ::read(descriptor, buffer, count);
}

ssize_t FileSystem::Write(int descriptor, const void* buffer, std::size_t count) {
  return ::write(descriptor, buffer, count);
}

int FileSystem::Fsync(int descriptor) {
  return ::fsync(descriptor);
}

int FileSystem::Close(int descriptor) {
  return ::close(descriptor);
}

int FileSystem::Fstat(int descriptor, struct stat* status) {
  return ::fstat(descriptor, status);
}

int FileSystem::Fchmod(int descriptor, mode_t mode) {
  return ::fchmod(descriptor, mode);
}

FileSystem& CurrentFileSystem() noexcept {
  return installed ? *installed : realSystem;
}

FileSystem* InstallFileSystem(FileSystem* system) noexcept {
  FileSystem* previous = installed;
  installed = system;
  return previous;
}
