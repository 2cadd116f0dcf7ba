/*
 * Reads a ZIP archive strictly and fills a ZipArchive with every entry or with the first error
 * met. The end record must fill exactly the last 22 bytes. ReadZip walks the central directory and
 * checks each record against its local header. It requires the entries to lie back to back from
 * offset 0 up to the directory, and it inflates and checksums each entry's data. InflateRaw and
 * ReferenceCRC32 serve that check, while OneShotZlib and ReadFileBytes are helpers for the tests.
 * Find and Names read the entries in central directory order, and Find returns the first entry
 * with a matching name.
 */
#include "support/ZipReader.h"

#include <zlib.h>

#include <fstream>
#include <sstream>

namespace halvenk::test {

namespace {

// Little-endian: the byte at `at` is the low one, so the bytes 50 4B give 0x4B50. The caller must
// keep at + 1 inside b.
uint16_t Get16(std::string_view b, size_t at) {
  return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
}

uint32_t Get32(std::string_view b, size_t at) {
  return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 |
         uint32_t(uint8_t(b[at + 2])) << 16 | uint32_t(uint8_t(b[at + 3])) << 24;
}

}  // namespace

const ZipEntry* ZipArchive::Find(std::string_view name) const {
  for (const ZipEntry& e : entries)
    if (e.name == name) return &e;
  return nullptr;
}

std::vector<std::string> ZipArchive::Names() const {
  std::vector<std::string> names;
  for (const ZipEntry& e : entries) names.push_back(e.name);
  return names;
}

std::string OneShotZlib(std::string_view data, int level) {
  // compressBound gives the worst-case output size, so a single compress2 call always has room.
  // out is then trimmed to the bytes actually written. Any zlib error, such as a bad level, gives
  // an empty string.
  uLongf size = compressBound(uLong(data.size()));
  std::string out(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                reinterpret_cast<const Bytef*>(data.data()), uLong(data.size()), level) != Z_OK)
    return {};
  out.resize(size);
  return out;
}

std::string InflateRaw(std::string_view deflated, bool* ok) {
  z_stream zs{};
  // A negative window size of -15 selects raw deflate with a 32 KiB window and no zlib header or
  // trailer, the form ZIP entries store.
  inflateInit2(&zs, -15);
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(deflated.data()));
  zs.avail_in = uInt(deflated.size());
  std::string out;
  char buf[65536];
  int rc;
  do {
    zs.next_out = reinterpret_cast<Bytef*>(buf);
    zs.avail_out = sizeof buf;
    rc = inflate(&zs, Z_NO_FLUSH);
    out.append(buf, sizeof buf - zs.avail_out);
  } while (rc == Z_OK);
  // Success needs both the end-of-stream marker and all input consumed, so bytes after the stream
  // count as damage. Whatever was inflated is still returned, even on failure.
  bool good = rc == Z_STREAM_END && zs.avail_in == 0;
  inflateEnd(&zs);
  if (ok) *ok = good;
  return out;
}

uint32_t ReferenceCRC32(std::string_view bytes) {
  // Starting from all ones and inverting at the end are the CRC-32 preset and final XOR. For empty
  // input the loop never runs and the result is 0.
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : bytes) {
    crc ^= c;
    // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise. The reflected
    // polynomial 0xEDB88320 is therefore XORed in only for a set bit, without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

ZipArchive ReadZip(std::string_view b) {
  ZipArchive z;
  // Only the first message is kept. The lambda returns the archive as it stands, with the entries
  // read before the failure.
  auto fail = [&](std::string msg) {
    if (z.error.empty()) z.error = std::move(msg);
    return z;
  };
  if (b.size() < 22) return fail("shorter than an end record");
  // Only an end record without a comment ends exactly at the file's end, which is why a comment is
  // refused a few lines down.
  size_t end = b.size() - 22;
  if (Get32(b, end) != 0x06054B50) return fail("no end record in the last 22 bytes");
  if (Get16(b, end + 4) != 0 || Get16(b, end + 6) != 0) return fail("disk numbers not 0");
  z.disk_entries = Get16(b, end + 8);
  z.total_entries = Get16(b, end + 10);
  z.directory_size = Get32(b, end + 12);
  z.directory_offset = Get32(b, end + 16);
  if (Get16(b, end + 20) != 0) return fail("archive comment present");
  if (z.disk_entries != z.total_entries) return fail("entry counts differ");
  // The directory must end exactly where the end record starts. For example, offset 1000 with size
  // 200 needs the end record at byte 1200.
  if (size_t(z.directory_offset) + z.directory_size != end)
    return fail("directory does not end where the end record starts");
  size_t at = z.directory_offset;
  size_t expected_local = 0;
  for (unsigned i = 0; i < z.total_entries; ++i) {
    // A central directory record is 46 bytes before its name, so a shorter rest, or a wrong
    // signature, stops the walk.
    if (at + 46 > end || Get32(b, at) != 0x02014B50) return fail("bad central directory record");
    ZipEntry e;
    e.version_made_by = Get16(b, at + 4);
    uint16_t cd_version = Get16(b, at + 6), cd_flag = Get16(b, at + 8),
             cd_method = Get16(b, at + 10);
    uint32_t cd_time = Get32(b, at + 12), cd_crc = Get32(b, at + 16);
    uint32_t cd_packed = Get32(b, at + 20), cd_original = Get32(b, at + 24);
    uint16_t name_len = Get16(b, at + 28);
    if (Get16(b, at + 30) != 0 || Get16(b, at + 32) != 0)
      return fail("extra or comment in directory");
    if (Get16(b, at + 34) != 0 || Get16(b, at + 36) != 0)
      return fail("disk start or internal attributes");
    e.external_attributes = Get32(b, at + 38);
    e.local_offset = Get32(b, at + 42);
    std::string cd_name(b.substr(at + 46, name_len));
    at += 46 + name_len;

    size_t h = e.local_offset;
    // Entries must be contiguous: the first starts at 0, and each next one starts where the
    // previous entry's data ended.
    if (h != expected_local) return fail("entry " + cd_name + " does not follow the previous one");
    if (h + 30 > b.size() || Get32(b, h) != 0x04034B50)
      return fail("bad local header of " + cd_name);
    e.version_to_extract = Get16(b, h + 4);
    e.flag = Get16(b, h + 6);
    e.method = Get16(b, h + 8);
    e.dos_date_time = Get32(b, h + 10);
    e.crc32 = Get32(b, h + 14);
    e.packed_size = Get32(b, h + 18);
    e.original_size = Get32(b, h + 22);
    uint16_t local_name_len = Get16(b, h + 26);
    e.extra_length = Get16(b, h + 28);
    e.name = std::string(b.substr(h + 30, local_name_len));
    // Name, version, flag, method, time, CRC and both sizes must be identical in the directory and
    // the local header.
    if (e.name != cd_name || cd_version != e.version_to_extract || cd_flag != e.flag ||
        cd_method != e.method || cd_time != e.dos_date_time || cd_crc != e.crc32 ||
        cd_packed != e.packed_size || cd_original != e.original_size)
      return fail("directory and local header of " + cd_name + " disagree");
    // The data starts after the 30-byte fixed header, the name and the local extra field. Only the
    // local header may have an extra field, because the directory's was required to be empty.
    size_t data_at = h + 30 + local_name_len + e.extra_length;
    // An entry's data may not run into the central directory.
    if (data_at + e.packed_size > z.directory_offset)
      return fail("data of " + cd_name + " overrun");
    e.raw = std::string(b.substr(data_at, e.packed_size));
    expected_local = data_at + e.packed_size;
    // An entry with no stored bytes is not inflated. Its data stays empty, so its original_size
    // must be 0.
    if (e.packed_size > 0) {
      bool ok = false;
      e.data = InflateRaw(e.raw, &ok);
      if (!ok) return fail("entry " + cd_name + " is not a complete raw deflate stream");
    }
    if (e.data.size() != e.original_size) return fail("size of " + cd_name + " disagrees");
    // The CRC is computed over the inflated bytes with the bit-by-bit reference, not over the
    // stored ones.
    if (ReferenceCRC32(e.data) != e.crc32) return fail("CRC of " + cd_name + " disagrees");
    z.entries.push_back(std::move(e));
  }
  // After the last record the cursor must land exactly on the end record, so the records fill the
  // directory's declared size with nothing left over.
  if (at != end) return fail("directory size disagrees with its records");
  // The last entry's data must end right at the directory offset, with no gap between them.
  if (expected_local != z.directory_offset)
    return fail("bytes between the last entry and the directory");
  return z;
}

}  // namespace halvenk::test
