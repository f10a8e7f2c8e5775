/*
 * Reads the rows of one key-value table straight from the bytes of a SQLite file and its
 * write-ahead log, without calling the SQLite library. Reader's constructor settles the page size
 * and count and lays the log's committed pages over the file's; ReadTable then finds the table's
 * root page in the schema and walks its b-tree. Damage noticed on the way is thrown and becomes an
 * error text in ReadKeyValueTable. Pages and columns are views into the caller's buffers, which
 * must outlive the Reader, while the returned rows own their bytes.
 */
#include "platform/store/SqliteKvReader.h"

#include <algorithm>
#include <deque>
#include <map>
#include <set>
#include <stdexcept>

// The layout read here is SQLite's documented file format (database header, b-tree pages, record
// format, overflow pages, write-ahead log frames and their checksums).
namespace engine::sqlite_kv {
namespace {

// The length is given because the zero byte at the end is part of the magic.
constexpr std::string_view kMagic{"SQLite format 3\0", 16};
constexpr std::uint32_t kWalMagic = 0x377f0682;  // the lowest bit says how the log's checksums read words
constexpr std::uint32_t kWalVersion = 3007000;
constexpr int kMaxDepth = 40;  // far deeper than any b-tree a file of this size can hold

enum PageType : std::uint8_t { kIndexInterior = 2, kTableInterior = 5, kIndexLeaf = 10, kTableLeaf = 13 };

struct Corrupt {
  std::string why;
};

std::uint32_t Be(std::string_view bytes, std::size_t at, int width) {
  if (at + std::size_t(width) > bytes.size()) throw Corrupt{"a field runs past the end of its page"};
  std::uint32_t value = 0;
  for (int i = 0; i < width; ++i) value = value << 8 | std::uint8_t(bytes[at + std::size_t(i)]);
  return value;
}

// SQLite's variable-length integer: up to 8 bytes of 7 bits, a ninth of 8. Advances `at`.
std::uint64_t Varint(std::string_view bytes, std::size_t& at) {
  std::uint64_t value = 0;
  for (int i = 0; i < 9; ++i) {
    if (at >= bytes.size()) throw Corrupt{"a number runs past the end of its page"};
    const std::uint8_t byte = std::uint8_t(bytes[at++]);
    // Eight bytes of 7 bits and these 8 bits make 64, so a ninth byte has no continuation flag. A
    // short case: 0x81 0x00 gives 1 << 7 | 0 = 128.
    if (i == 8) return value << 8 | byte;
    value = value << 7 | (byte & 0x7f);
    if ((byte & 0x80) == 0) return value;
  }
  return value;
}

// The log's running checksum over `bytes` (a multiple of 8 long), words read in the log's byte order.
void WalChecksum(std::string_view bytes, bool bigEndian, std::uint32_t& s0, std::uint32_t& s1) {
  auto word = [&](std::size_t at) {
    std::uint32_t w = 0;
    for (int i = 0; i < 4; ++i) {
      const std::uint32_t byte = std::uint8_t(bytes[at + std::size_t(bigEndian ? i : 3 - i)]);
      w = w << 8 | byte;
    }
    return w;
  };
  for (std::size_t at = 0; at + 8 <= bytes.size(); at += 8) {
    // The sums wrap at 32 bits, and s1 uses the s0 just updated, so the two lines cannot be
    // swapped.
    s0 += word(at) + s1;
    s1 += word(at + 4) + s0;
  }
}

bool ValidPageSize(std::uint32_t size) { return size >= 512 && size <= 65536 && (size & (size - 1)) == 0; }

class Reader {
 public:
  Reader(std::string_view database, std::string_view wal) : database_(database) {
    // A file without a usable start is not refused yet: the log may supply page 1 and the page
    // size.
    if (database_.size() >= 100 && database_.substr(0, 16) == kMagic) {
      const std::uint32_t raw = Be(database_, 16, 2);
      // 65536 does not fit the two-byte field and is stored as 1.
      pageSize_ = raw == 1 ? 65536 : raw;
      if (!ValidPageSize(pageSize_)) throw Corrupt{"its page size is " + std::to_string(raw)};
      pageCount_ = std::uint32_t(database_.size() / pageSize_);
    }
    ReadLog(wal);
    if (pageSize_ == 0) {
      throw Corrupt{database_.size() < 100 ? "it is too short (" + std::to_string(database_.size()) + " bytes)"
                                           : "it does not start as a SQLite database"};
    }
    // Read through Page, so a newer page 1 from the log is the one checked here.
    const std::string_view first = Page(1);
    if (first.substr(0, 16) != kMagic) throw Corrupt{"it does not start as a SQLite database"};
    const std::uint32_t reserved = std::uint8_t(first[20]);
    // With 512-byte pages 31 bytes pass and 32 do not: usable_ stays above 480, which keeps the
    // unsigned subtractions in Payload from wrapping.
    if (reserved >= pageSize_ - 480) throw Corrupt{"its pages keep too many bytes aside"};
    usable_ = pageSize_ - reserved;
    const std::uint32_t encoding = Be(first, 56, 4);
    if (encoding != 1 && encoding != 0) throw Corrupt{"its text is not UTF-8"};
  }

  std::vector<Row> ReadTable(std::string_view table) {
    std::optional<std::uint32_t> root;
    std::set<std::uint32_t> visited;
    Walk(1, visited, 0, [&](std::string_view record) {
      // A schema row starts with type, name, table name and root page, hence column 3 for the
      // root.
      const std::vector<Column> columns = Columns(record, 4);
      if (columns.size() >= 4 && columns[0].Text() == "table" && columns[1].Text() == table && columns[3].IsInt()) {
        root = std::uint32_t(columns[3].integer);
      }
    });
    if (!root) throw Corrupt{"it has no table " + std::string(table)};
    const std::uint8_t type = std::uint8_t(Page(*root).at(0));
    // Only a WITHOUT ROWID table passes, since it keeps whole rows in an index b-tree; an ordinary
    // table's root has type 5 or 13.
    if (type != kIndexInterior && type != kIndexLeaf) throw Corrupt{"its table " + std::string(table) + " is not ours"};
    std::vector<Row> rows;
    // The schema walk's pages must not count as a loop in this second walk.
    visited.clear();
    Walk(*root, visited, 0, [&](std::string_view record) {
      std::vector<Column> columns = Columns(record, 2);
      if (columns.size() < 2 || columns[0].serial < 13 || columns[0].serial % 2 == 0) {
        throw Corrupt{"a row of table " + std::string(table) + " has no text key"};
      }
      rows.push_back(Row{std::string(columns[0].bytes), columns[1].Value()});
    });
    return rows;
  }

 private:
  struct Column {
    std::uint64_t serial = 0;
    std::int64_t integer = 0;
    std::string_view bytes;
    bool IsInt() const { return (serial >= 1 && serial <= 6) || serial == 8 || serial == 9; }
    std::string_view Text() const { return serial >= 13 && serial % 2 == 1 ? bytes : std::string_view(); }
    decltype(Row::value) Value() const {
      // Integers go first: serials 2, 4, 6 and 8 are even and would otherwise be taken for binary
      // data below.
      if (IsInt()) return integer;
      if (serial == 0) return OtherValue{"holds no value"};
      if (serial == 7) return OtherValue{"holds a real number"};
      if (serial % 2 == 0) return OtherValue{"holds binary data"};
      return std::string(bytes);
    }
  };

  // The pages of the log's last complete commit stand in for the file's own; frames after it (a commit
  // cut short), frames of an older log (other salts) and frames whose checksum fails are not part of it.
  void ReadLog(std::string_view wal) {
    // Each early return leaves the file's own pages in force; having no log is a normal case.
    if (wal.size() < 32) return;
    const std::uint32_t magic = Be(wal, 0, 4);
    if ((magic & ~1u) != kWalMagic || Be(wal, 4, 4) != kWalVersion) return;  // SQLite ignores such a log too
    const bool bigEndian = (magic & 1) != 0;
    const std::uint32_t size = Be(wal, 8, 4);
    if (!ValidPageSize(size) || (pageSize_ != 0 && size != pageSize_)) return;
    std::uint32_t s0 = 0, s1 = 0;
    // These sums carry on into the frames, so each frame's checksum depends on all that came
    // before it and nothing after a bad frame can be accepted.
    WalChecksum(wal.substr(0, 24), bigEndian, s0, s1);
    if (s0 != Be(wal, 24, 4) || s1 != Be(wal, 28, 4)) return;
    const std::uint32_t salt1 = Be(wal, 16, 4), salt2 = Be(wal, 20, 4);
    std::map<std::uint32_t, std::string_view> uncommitted;
    // With 4096-byte pages the frames start at 32, 4152, 8272 and so on; a last frame that is cut
    // short is not read.
    for (std::size_t at = 32; at + 24 + size <= wal.size(); at += 24 + size) {
      const std::string_view header = wal.substr(at, 24), page = wal.substr(at + 24, size);
      if (Be(header, 8, 4) != salt1 || Be(header, 12, 4) != salt2) break;
      // Only the page number and the commit field are summed, not the salts or the checksum
      // itself.
      WalChecksum(header.substr(0, 8), bigEndian, s0, s1);
      WalChecksum(page, bigEndian, s0, s1);
      if (s0 != Be(header, 16, 4) || s1 != Be(header, 20, 4)) break;
      uncommitted[Be(header, 0, 4)] = page;
      // A non-zero field marks the last frame of a commit and gives the database's length in
      // pages, which can differ from the file's. Only now do the collected pages count, the latest
      // copy of each winning.
      if (const std::uint32_t pagesAfterCommit = Be(header, 4, 4); pagesAfterCommit != 0) {
        for (const auto& [number, bytes] : uncommitted) logged_[number] = bytes;
        uncommitted.clear();
        pageCount_ = pagesAfterCommit;
        pageSize_ = size;
      }
    }
  }

  std::string_view Page(std::uint32_t number) const {
    if (number == 0 || number > pageCount_) throw Corrupt{"it points to page " + std::to_string(number) + " of " +
                                                          std::to_string(pageCount_)};
    if (auto logged = logged_.find(number); logged != logged_.end()) return logged->second;
    // Pages are numbered from 1: page 3 of 4096 bytes starts at 8192.
    const std::size_t at = std::size_t(number - 1) * pageSize_;
    if (at + pageSize_ > database_.size()) throw Corrupt{"page " + std::to_string(number) + " is missing"};
    return database_.substr(at, pageSize_);
  }

  // Calls `onRecord` with every record of the b-tree at `number`, in order.
  template <typename OnRecord>
  void Walk(std::uint32_t number, std::set<std::uint32_t>& visited, int depth, const OnRecord& onRecord) {
    // The set also holds overflow pages. No page may be used twice in one walk, so damaged links
    // cannot make it run forever.
    if (depth > kMaxDepth || !visited.insert(number).second) throw Corrupt{"its pages form a loop"};
    const std::string_view page = Page(number).substr(0, usable_);
    // Page 1 carries the 100-byte database header first, yet its cell pointers still count from
    // the start of the page.
    const std::size_t header = number == 1 ? 100 : 0;
    const std::uint8_t type = std::uint8_t(page.at(header));
    const bool interior = type == kIndexInterior || type == kTableInterior;
    const bool index = type == kIndexInterior || type == kIndexLeaf;
    if (!interior && type != kIndexLeaf && type != kTableLeaf) {
      throw Corrupt{"page " + std::to_string(number) + " is not a b-tree page"};
    }
    const std::uint32_t cells = Be(page, header + 3, 2);
    const std::size_t pointers = header + (interior ? 12 : 8);
    for (std::uint32_t i = 0; i < cells; ++i) {
      std::size_t at = Be(page, pointers + 2 * i, 2);
      if (interior) {
        // The child holds the keys before this cell's own, so visiting it first keeps the records
        // in key order.
        Walk(Be(page, at, 4), visited, depth + 1, onRecord);
        at += 4;
        if (!index) continue;  // a table's interior cell holds only a row number
      }
      const std::uint64_t size = Varint(page, at);
      if (!index) Varint(page, at);  // the row number
      onRecord(Payload(page, at, size, index, visited));
    }
    // The rightmost child has no cell; its number is in the page header, which is why an interior
    // header takes 12 bytes instead of 8.
    if (interior) Walk(Be(page, header + 8, 4), visited, depth + 1, onRecord);
  }

  // A cell's payload: the part on its page, then the chain of overflow pages when it is long.
  std::string_view Payload(std::string_view page, std::size_t at, std::uint64_t size, bool index,
                           std::set<std::uint32_t>& visited) {
    const std::uint64_t u = usable_;
    // For 4096 usable bytes an index cell keeps at most 1002 bytes on its page, a table cell 4061,
    // and a payload that spills at least 489.
    const std::uint64_t most = index ? (u - 12) * 64 / 255 - 23 : u - 35;
    const std::uint64_t least = (u - 12) * 32 / 255 - 23;
    if (size <= most) {
      if (at + size > page.size()) throw Corrupt{"a value runs past the end of its page"};
      return page.substr(at, size);
    }
    if (size > 1u << 30) throw Corrupt{"a value claims to be " + std::to_string(size) + " bytes long"};
    // Tries to fill the last overflow page exactly. With 4096 usable bytes, an index payload of
    // 5000 gives 489 + 4511 % 4092 = 908, which fits, leaving 4092 for one overflow page; one of
    // 2000 gives 2000, over 1002, so only 489 stay.
    const std::uint64_t fit = least + (size - least) % (u - 4);
    const std::uint64_t local = fit <= most ? fit : least;
    if (at + local + 4 > page.size()) throw Corrupt{"a value runs past the end of its page"};
    // A deque does not move its strings when it grows at the end, so views returned for earlier
    // payloads stay valid.
    scratch_.emplace_back(page.substr(at, local));
    std::string& bytes = scratch_.back();
    std::uint32_t next = Be(page, at + local, 4);
    while (bytes.size() < size) {
      // A chain that ends too early leads to page 0, which Page refuses.
      if (!visited.insert(next).second) throw Corrupt{"its overflow pages form a loop"};
      const std::string_view overflow = Page(next).substr(0, usable_);
      const std::size_t take = std::size_t(std::min<std::uint64_t>(size - bytes.size(), u - 4));
      bytes.append(overflow.substr(4, take));
      next = Be(overflow, 0, 4);
    }
    return bytes;
  }

  // The first `wanted` columns of a record.
  static std::vector<Column> Columns(std::string_view record, std::size_t wanted) {
    std::size_t at = 0;
    const std::uint64_t headerSize = Varint(record, at);
    if (headerSize > record.size()) throw Corrupt{"a record's header runs past the record"};
    std::vector<Column> columns;
    // Two positions advance together: `at` through the serials in the header, `body` through the
    // values behind it. A record with fewer columns gives a shorter result, which callers check.
    std::size_t body = std::size_t(headerSize);
    while (at < headerSize && columns.size() < wanted) {
      Column column;
      column.serial = Varint(record, at);
      std::size_t width = 0;
      if (column.serial >= 1 && column.serial <= 6) {
        constexpr std::size_t kWidths[] = {0, 1, 2, 3, 4, 6, 8};
        width = kWidths[column.serial];
      } else if (column.serial == 7) {
        width = 8;
      } else if (column.serial == 10 || column.serial == 11) {
        throw Corrupt{"a record holds a reserved kind of value"};
      } else if (column.serial >= 12) {
        // Even serials are binary and odd ones text: 18 and 19 both mean 3 bytes, 12 and 13 an
        // empty value.
        width = std::size_t((column.serial - 12) / 2);
      }
      if (body + width > record.size()) throw Corrupt{"a value runs past the end of its record"};
      column.bytes = record.substr(body, width);
      if (column.serial >= 1 && column.serial <= 6) {
        // Starting from all ones extends a negative number to 64 bits: the single byte 0xFE
        // becomes -2.
        std::uint64_t value = std::uint8_t(column.bytes[0]) & 0x80 ? ~std::uint64_t(0) : 0;  // the sign
        for (char c : column.bytes) value = value << 8 | std::uint8_t(c);
        column.integer = std::int64_t(value);
      } else if (column.serial == 8 || column.serial == 9) {
        // Serials 8 and 9 stand for 0 and 1 and take no bytes in the body.
        column.integer = std::int64_t(column.serial - 8);
      }
      body += width;
      columns.push_back(column);
    }
    return columns;
  }

  std::string_view database_;
  // A page size of 0 means that neither the file nor the log has given one yet.
  std::uint32_t pageSize_ = 0, usable_ = 0, pageCount_ = 0;
  std::map<std::uint32_t, std::string_view> logged_;  // page number -> its bytes in the log's last commit
  std::deque<std::string> scratch_;                   // long payloads put together from their overflow pages
};

}  // namespace

ReadResult ReadKeyValueTable(std::string_view database, std::string_view wal, std::string_view table) {
  ReadResult result;
  try {
    Reader reader(database, wal);
    // Assigned only after the whole walk, so an error cannot leave a half-read table.
    result.rows = reader.ReadTable(table);
  } catch (const Corrupt& corrupt) {
    result.error = corrupt.why;
  } catch (const std::out_of_range&) {
    result.error = "a field runs past the end of its page";
  }
  if (!result.ok()) result.rows.clear();
  return result;
}

}  // namespace engine::sqlite_kv
