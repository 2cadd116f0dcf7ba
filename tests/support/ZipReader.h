// A strict reader of the archives the writer produces: walks the end record, the central
// directory and every local header, checks that they agree, inflates each raw deflate entry and
// checks its CRC and size. Independent of the writer's code (it uses zlib's inflate only).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace halvenk::test {

struct ZipEntry {
  std::string name;
  // Local header fields.
  uint16_t version_to_extract = 0, flag = 0, method = 0, extra_length = 0;
  uint32_t dos_date_time = 0, crc32 = 0, packed_size = 0, original_size = 0;
  uint32_t local_offset = 0;  // from the central directory; checked against the header position
  // Central directory fields that differ from the local header.
  uint16_t version_made_by = 0;
  uint32_t external_attributes = 0;
  std::string raw;   // the stored (deflated) bytes
  std::string data;  // inflated
};

struct ZipArchive {
  std::vector<ZipEntry> entries;  // in central directory order
  uint32_t directory_offset = 0, directory_size = 0;
  uint16_t disk_entries = 0, total_entries = 0;
  std::string error;  // empty when every check held

  bool ok() const { return error.empty(); }
  const ZipEntry* Find(std::string_view name) const;
  std::vector<std::string> Names() const;
};

ZipArchive ReadZip(std::string_view bytes);
std::string ReadFileBytes(const std::string& path);

// Raw deflate (RFC 1951) to bytes; sets `ok` false on a damaged stream.
std::string InflateRaw(std::string_view deflated, bool* ok = nullptr);

// zlib's one-shot compressor (compress2) at `level`: the bytes of a stream fed whole.
std::string OneShotZlib(std::string_view data, int level);

// The reference CRC-32, bit by bit (independent of the table-driven one under test).
uint32_t ReferenceCRC32(std::string_view bytes);

}  // namespace halvenk::test
