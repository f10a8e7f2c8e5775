#pragma once
// A stored text made fit for one log line: control bytes escaped, cut to a sane length.
#include <cstddef>
#include <string>
#include <string_view>

std::string LogExcerpt(std::string_view text, std::size_t limit = 200);
