#pragma once
// A stored text made fit for one log line: quoted, control bytes escaped, cut so that the quoted part
// holds at most `limit` characters, escapes included.
#include <cstddef>
#include <string>
#include <string_view>

std::string LogExcerpt(std::string_view text, std::size_t limit = 200);
