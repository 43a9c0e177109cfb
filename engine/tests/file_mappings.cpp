// Writers through shared mappings (POSIX systems): see temporary_folder.h.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

#include "temporary_folder.h"

namespace engine::testing {

void rewriteThroughMapping(const std::filesystem::path& path, const std::string& text) {
  const int fd = ::open(path.c_str(), O_RDWR);
  if (fd < 0) throw std::runtime_error("cannot open " + path.string());
  if (std::filesystem::file_size(path) != text.size()) {
    ::close(fd);
    throw std::runtime_error("the mapping keeps the size of " + path.string());
  }
  void* mapped = ::mmap(nullptr, text.size(), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  ::close(fd);
  if (mapped == MAP_FAILED) throw std::runtime_error("cannot map " + path.string());
  std::copy(text.begin(), text.end(), static_cast<char*>(mapped));
  const bool synced = ::msync(mapped, text.size(), MS_SYNC) == 0;
  ::munmap(mapped, text.size());
  if (!synced) throw std::runtime_error("cannot sync " + path.string());
}

MappingWriter::MappingWriter(const std::filesystem::path& path)
    : fd_(::open(path.c_str(), O_RDWR)), size_(std::filesystem::file_size(path)) {
  if (fd_ < 0) throw std::runtime_error("cannot open " + path.string());
  void* mapped = ::mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
  if (mapped == MAP_FAILED) {
    ::close(fd_);
    throw std::runtime_error("cannot map " + path.string());
  }
  mapped_ = static_cast<char*>(mapped);
}

MappingWriter::~MappingWriter() {
  ::munmap(mapped_, size_);
  ::close(fd_);
}

void MappingWriter::rewrite(const std::string& text) {
  if (text.size() != size_) throw std::runtime_error("the mapping keeps the file's size");
  std::copy(text.begin(), text.end(), mapped_);
  if (::msync(mapped_, size_, MS_SYNC) != 0) throw std::runtime_error("cannot sync");
}

}  // namespace engine::testing
