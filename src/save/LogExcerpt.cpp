#include "save/LogExcerpt.h"

#include <cstdio>

std::string LogExcerpt(std::string_view text, std::size_t limit) {
  std::string out;
  out.reserve(limit + 40);
  out += '"';
  // `limit` bounds what is written, escapes included: a text of control bytes shows 4 characters each.
  std::size_t shown = 0;
  for (; shown < text.size(); ++shown) {
    const auto byte = static_cast<unsigned char>(text[shown]);
    const bool control = byte < 0x20 || byte == 0x7f;
    if (out.size() - 1 + (control ? 4 : 1) > limit) break;
    if (control) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      out += escaped;
    } else {
      out += static_cast<char>(byte);
    }
  }
  out += '"';
  if (shown < text.size()) out += "... (" + std::to_string(text.size()) + " bytes in all)";
  return out;
}
