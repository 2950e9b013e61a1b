/*
 * Writes a zip archive from a list of entries, so that a test can also have links and devices in
 * it, not just files and folders. Folders take a path of their own; the other kinds are added as
 * content, and links and devices then get a Unix mode. A failed assertion returns from makeZip
 * only, so the calling test runs on unless it checks for the failure.
 */
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace support {

struct ZipEntry {
  enum Kind { file, folder, link, device };
  std::string name;
  std::string content;
  Kind kind = file;
};

// Builds an archive with exactly these entries; libzip writes what it is given, hostile or not.
inline void makeZip(const std::string& path, const std::vector<ZipEntry>& entries) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(archive, nullptr);
  for (const ZipEntry& e : entries) {
    if (e.kind == ZipEntry::folder) {
      ASSERT_GE(zip_dir_add(archive, e.name.c_str(), ZIP_FL_ENC_UTF_8), 0);
      continue;
    }
    // libzip frees the bytes it is given, except an empty buffer's.
    void* bytes = e.content.empty() ? nullptr : std::malloc(e.content.size());
    if (bytes) std::copy(e.content.begin(), e.content.end(), static_cast<char*>(bytes));
    zip_source_t* source = zip_source_buffer(archive, bytes, e.content.size(), bytes != nullptr);
    const zip_int64_t index = zip_file_add(archive, e.name.c_str(), source, ZIP_FL_ENC_UTF_8);
    ASSERT_GE(index, 0) << e.name;
    const zip_uint32_t mode = e.kind == ZipEntry::link     ? (S_IFLNK | 0777)
                              : e.kind == ZipEntry::device ? (S_IFCHR | 0666)
                                                           : 0;
    // The Unix mode belongs in the upper 16 bits of the external attributes. Plain files have mode
    // 0 here and keep libzip's default attributes.
    if (mode)
      zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                       mode << 16);
  }
  // The archive is written out on closing, so its file is not ready before this succeeds.
  ASSERT_EQ(zip_close(archive), 0);
}

}  // namespace support
