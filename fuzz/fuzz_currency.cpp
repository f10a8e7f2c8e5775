// Amount arithmetic: any text is handled without a fault, and on amounts as the game holds them
// (digits, no leading zeros, at most 96 digits) the operations keep their promises: (a+b)-b = a below
// the cap, (a*b)/b = a, a consistent order, and every result normalised.
#include "FuzzCheck.h"
#include "save/CurrencyData.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

using C = CurrencyData;
constexpr std::size_t kMax = C::kMaxDigits;
const std::string kNines(kMax, '9');

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsNormalised(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), IsDigit) && (s.size() == 1 || s[0] != '0');
}

// Non-digit characters count as 0 in addition, subtraction and multiplication.
std::string Zeroed(std::string s) {
  for (char& c : s) c = IsDigit(c) ? c : '0';
  return s;
}

// An amount as the game holds one, made from any bytes.
std::string AsAmount(const std::string& raw, std::size_t most = kMax) {
  std::string digits;
  for (const char c : raw) {
    if (digits.size() == most) break;
    digits.push_back(static_cast<char>('0' + static_cast<unsigned char>(c) % 10));
  }
  return C::RemoveUnnecessaryZero(digits);
}

bool AtLeast(const std::string& a, const std::string& b) { return C::GreateNumberCheck(a, b); }

// Whatever the texts hold, nothing faults and the arithmetic results are normalised digit texts.
void CheckAnyTexts(const std::string& a, const std::string& b, std::int64_t divisor) {
  const std::string sum = C::AddCurrency(a, b);
  FUZZ_CHECK(IsNormalised(sum) && sum.size() <= kMax);
  FUZZ_CHECK(sum == C::AddCurrency(Zeroed(a), Zeroed(b)));

  const std::string difference = C::SubtractCurrency(a, b);
  FUZZ_CHECK(IsNormalised(difference) && difference.size() <= std::max<std::size_t>(1, std::max(a.size(), b.size())));
  FUZZ_CHECK(difference == C::SubtractCurrency(Zeroed(a), Zeroed(b)));

  const std::string product = C::multiply(a, b);
  FUZZ_CHECK(IsNormalised(product) && product.size() <= std::max<std::size_t>(1, a.size() + b.size()));
  FUZZ_CHECK(product == C::multiply(Zeroed(a), Zeroed(b)));

  FUZZ_CHECK(IsNormalised(C::DivideValue(a, divisor)));
  FUZZ_CHECK(C::Reverse(C::Reverse(a)) == a);
  const std::string trimmed = C::RemoveUnnecessaryZero(a);
  FUZZ_CHECK(trimmed == "0" || (trimmed[0] != '0' && a.ends_with(trimmed)));
  (void)C::GreateNumberCheck(a, b);
  (void)C::ConvertedCurrency(a);
}

void CheckOrder(const std::string& a, const std::string& b, const std::string& c) {
  const bool ab = AtLeast(a, b);
  const bool ba = AtLeast(b, a);
  FUZZ_CHECK(ab || ba);               // total
  FUZZ_CHECK((ab && ba) == (a == b));  // antisymmetric: ties only for equal amounts
  if (a.size() != b.size()) FUZZ_CHECK(ab == (a.size() > b.size()));
  if (ab && AtLeast(b, c)) FUZZ_CHECK(AtLeast(a, c));    // transitive
  if (!ab && !AtLeast(b, c)) FUZZ_CHECK(!AtLeast(a, c));
}

void CheckAddSubtract(const std::string& a, const std::string& b) {
  const std::string sum = C::AddCurrency(a, b);
  FUZZ_CHECK(IsNormalised(sum) && sum.size() <= kMax);
  FUZZ_CHECK(sum == C::AddCurrency(b, a));
  FUZZ_CHECK(C::AddCurrency(a, "0") == a && C::AddCurrency(a, "") == a);
  if (sum != kNines) {
    FUZZ_CHECK(C::SubtractCurrency(sum, b) == a);
    FUZZ_CHECK(C::SubtractCurrency(sum, a) == b);
  } else {
    FUZZ_CHECK(AtLeast(a, C::SubtractCurrency(kNines, b)));  // the true sum reaches the cap
  }
  FUZZ_CHECK(AtLeast(sum, a) && AtLeast(sum, b));

  const std::string difference = C::SubtractCurrency(a, b);
  FUZZ_CHECK(IsNormalised(difference));
  if (AtLeast(a, b)) {
    FUZZ_CHECK(C::AddCurrency(difference, b) == a);
  } else {
    FUZZ_CHECK(difference == "0");  // an amount never goes below zero
  }
  FUZZ_CHECK(C::SubtractCurrency(a, a) == "0");
}

void CheckMultiplyDivide(const std::string& a, const std::string& b, const std::string& c, std::int64_t divisor) {
  const std::string product = C::multiply(a, b);
  FUZZ_CHECK(IsNormalised(product));
  FUZZ_CHECK(product == C::multiply(b, a));
  FUZZ_CHECK(C::multiply(a, "1") == a && C::multiply(a, "0") == "0" && C::multiply(a, "") == "0");
  if (a.size() < kMax) FUZZ_CHECK(C::multiply(a, "2") == C::AddCurrency(a, a));
  if (a.size() <= 40 && b.size() <= 40 && c.size() <= 40) {  // small enough that no sum reaches the cap
    FUZZ_CHECK(C::multiply(a, C::AddCurrency(b, c)) == C::AddCurrency(product, C::multiply(a, c)));
  }
  // (a*b)/b = a for every divisor an int64 holds.
  if (b != "0" && b.size() <= 18) FUZZ_CHECK(C::DivideValue(product, std::stoll(b)) == a);

  // a = q*d + r with 0 <= r < d.
  if (divisor < 1) return;
  const std::string d = std::to_string(divisor);
  const std::string quotient = C::DivideValue(a, divisor);
  FUZZ_CHECK(IsNormalised(quotient));
  const std::string whole = C::multiply(quotient, d);
  FUZZ_CHECK(AtLeast(a, whole));
  const std::string remainder = C::SubtractCurrency(a, whole);
  FUZZ_CHECK(AtLeast(d, remainder) && remainder != d);
}

// The display form shows the leading digits, one more after the point, and the suffix of the power.
void CheckDisplay(const std::string& a) {
  const std::string shown = C::ConvertedCurrency(a);
  if (a.size() <= 3) {
    FUZZ_CHECK(shown == a);
    return;
  }
  const std::size_t point = shown.find('.');
  FUZZ_CHECK(point >= 1 && point <= 3 && point + 3 < shown.size());
  FUZZ_CHECK(a.compare(0, point + 1, shown.substr(0, point) + shown[point + 1]) == 0);
  FUZZ_CHECK(shown[point + 2] == ' ');
  const std::string suffix = shown.substr(point + 3);
  const auto& table = C::currencySuffix;
  const auto entry = std::find(table.begin(), table.end(), suffix);
  FUZZ_CHECK(entry != table.end());
  FUZZ_CHECK(point + 3 * static_cast<std::size_t>(entry - table.begin() + 1) == a.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::int64_t divisor = input.ConsumeIntegral<std::int64_t>();
  const std::string rawA = input.ConsumeRandomLengthString(512);
  const std::string rawB = input.ConsumeRandomLengthString(512);
  const std::string rawC = input.ConsumeRemainingBytesAsString();
  engine::log::Clear();
  CheckAnyTexts(rawA, rawB, divisor);

  // Short amounts are where carries, borrows and ties meet; the rest reach the 96-digit cap.
  const std::string a = AsAmount(rawA);
  const std::string b = AsAmount(rawB);
  const std::string c = AsAmount(rawC);
  CheckOrder(a, b, c);
  CheckOrder(AsAmount(rawA, 3), AsAmount(rawB, 3), AsAmount(rawC, 3));
  CheckAddSubtract(a, b);
  CheckAddSubtract(std::string(kMax - std::min(kMax, a.size() % 3), '9'), b);
  CheckMultiplyDivide(a, b, c, divisor);
  CheckMultiplyDivide(a, AsAmount(rawB, 18), c, divisor);
  CheckDisplay(a);
  return 0;
}
