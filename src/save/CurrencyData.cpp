#include "save/CurrencyData.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "platform/core/Log.h"

namespace {

// Value of a character as a digit; anything that is not '0'..'9' reads as 0 so damaged text cannot derail the
// arithmetic.
int DigitValue(char c) { return c >= '0' && c <= '9' ? c - '0' : 0; }

// Digit at `position` counted from the right end (0 = units); positions past the text read as 0.
int DigitFromRight(const std::string& s, std::size_t position) {
  return position < s.size() ? DigitValue(s[s.size() - 1 - position]) : 0;
}

struct DivisionStep {
  int quotientDigit;
  std::uint64_t remainder;
};

// One step of long division: (remainder * 10 + digit) / divisor, given remainder < divisor.
// The quotient digit is always 0..9. When remainder * 10 could exceed 64 bits (divisors near the int64 limit)
// the product is built by ten additions modulo the divisor, counting how often it wraps.
DivisionStep DivideStep(std::uint64_t remainder, int digit, std::uint64_t divisor) {
  constexpr std::uint64_t kSafeRemainder = (std::numeric_limits<std::uint64_t>::max() - 9) / 10;
  if (remainder <= kSafeRemainder) {
    const std::uint64_t value = remainder * 10 + static_cast<std::uint64_t>(digit);
    return {static_cast<int>(value / divisor), value % divisor};
  }
  // Here divisor > remainder > kSafeRemainder > 9, so every addend is below the divisor.
  DivisionStep step{0, 0};
  const auto addModulo = [&](std::uint64_t addend) {
    if (step.remainder >= divisor - addend) {
      step.remainder -= divisor - addend;
      ++step.quotientDigit;
    } else {
      step.remainder += addend;
    }
  };
  for (int i = 0; i < 10; ++i) addModulo(remainder);
  addModulo(static_cast<std::uint64_t>(digit));
  return step;
}

}  // namespace

std::string CurrencyData::Reverse(const std::string& s) { return {s.rbegin(), s.rend()}; }

std::string CurrencyData::RemoveUnnecessaryZero(const std::string& s) {
  const std::size_t first = s.find_first_not_of('0');
  return first == std::string::npos ? std::string("0") : s.substr(first);
}

std::string CurrencyData::AddCurrency(const std::string& A, const std::string& B) {
  const std::size_t n = std::max(A.size(), B.size()) + 1;
  std::string digits(n, '0');  // most significant first
  int carry = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const int sum = DigitFromRight(A, i) + DigitFromRight(B, i) + carry;
    carry = sum >= 10 ? 1 : 0;
    digits[n - 1 - i] = static_cast<char>('0' + sum - 10 * carry);
  }
  std::string result = RemoveUnnecessaryZero(digits);
  if (result.size() > kMaxDigits) return std::string(kMaxDigits, '9');
  return result;
}

std::string CurrencyData::SubtractCurrency(const std::string& A, const std::string& B) {
  const std::size_t n = std::max(A.size(), B.size());
  std::string digits(n, '0');
  int borrow = 0;
  for (std::size_t i = 0; i < n; ++i) {
    int d = DigitFromRight(A, i) - DigitFromRight(B, i) - borrow;
    borrow = d < 0 ? 1 : 0;
    digits[n - 1 - i] = static_cast<char>('0' + d + 10 * borrow);
  }
  // A borrow left over means B > A; an amount cannot go below zero.
  if (borrow != 0) return "0";
  return RemoveUnnecessaryZero(digits);
}

std::string CurrencyData::multiply(const std::string& num1, const std::string& num2) {
  if (num1.empty() || num2.empty()) return "0";
  const std::size_t len1 = num1.size();
  const std::size_t len2 = num2.size();
  // cells[k] holds the digit for 10^k; every cell stays within 0..9 between steps.
  std::vector<int> cells(len1 + len2, 0);
  for (std::size_t i = 0; i < len1; ++i) {
    const int digit1 = DigitFromRight(num1, i);
    int carry = 0;
    for (std::size_t j = 0; j < len2; ++j) {
      const int sum = digit1 * DigitFromRight(num2, j) + cells[i + j] + carry;
      cells[i + j] = sum % 10;
      carry = sum / 10;
    }
    if (carry > 0) cells[i + len2] += carry;
  }
  std::size_t top = cells.size();
  while (top > 0 && cells[top - 1] == 0) --top;
  if (top == 0) return "0";
  std::string result;
  result.reserve(top);
  for (std::size_t k = top; k > 0; --k) result.push_back(static_cast<char>('0' + cells[k - 1]));
  return result;
}

std::string CurrencyData::DivideValue(const std::string& number, std::int64_t divisor) {
  if (divisor < 1) {
    LOG_ERROR("CurrencyData::DivideValue: divisor {} is below 1; returning 0", divisor);
    return "0";
  }
  const auto d = static_cast<std::uint64_t>(divisor);
  std::string quotient;
  quotient.reserve(number.size());
  std::uint64_t remainder = 0;
  for (const char c : number) {
    const DivisionStep step = DivideStep(remainder, DigitValue(c), d);
    remainder = step.remainder;
    // Leading zero digits of the quotient are not written; a number below the divisor leaves nothing.
    if (step.quotientDigit != 0 || !quotient.empty()) quotient.push_back(static_cast<char>('0' + step.quotientDigit));
  }
  return quotient.empty() ? std::string("0") : quotient;
}

bool CurrencyData::GreateNumberCheck(const std::string& A, const std::string& B) {
  if (A.size() != B.size()) return A.size() > B.size();
  for (std::size_t i = 0; i < A.size(); ++i) {
    if (A[i] != B[i]) return A[i] > B[i];
  }
  return true;
}

std::string CurrencyData::ConvertedCurrency(const std::string& s) {
  const std::size_t length = s.size();
  if (length > kMaxDigits) return "999.9 " + std::string(currencySuffix.back());
  const std::size_t step = length == 0 ? 0 : (length - 1) / 3;
  if (step < 1) return s;
  const std::size_t head = length % 3 == 0 ? 3 : length % 3;
  std::string result = s.substr(0, head);
  result += '.';
  result += s[head];
  result += ' ';
  result += currencySuffix[step - 1];
  return result;
}
