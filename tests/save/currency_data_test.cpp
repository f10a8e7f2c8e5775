/*
 * Checks arithmetic, comparison and display of amounts held as strings of decimal digits, which
 * can be far larger than a built-in integer. Most tests walk a table of inputs and expected texts
 * and print the operands on failure. The tables pin shared rules: a non-digit counts as the digit
 * 0, results carry no leading zeros, sums stop at 96 nines and differences stop at zero, while
 * products are not capped. Division is also checked by building a number from a known quotient and
 * remainder with multiply and AddCurrency.
 */
#include "save/CurrencyData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "platform/core/Log.h"

namespace {

// The largest amount a sum can reach: anything that would need a 97th digit comes back as this
// value.
const std::string kNines96(96, '9');

std::string Ones(std::size_t n) { return std::string(n, '1'); }

struct BinaryCase {
  std::string a;
  std::string b;
  std::string expected;
};

TEST(CurrencyDataTest, AddCurrency) {
  // The cap depends on the value, not the text length: 200 zeros before "12" still add up to 15. A
  // 9 with 95 zeros plus 95 nines is exactly 96 nines, the largest sum that fits.
  const BinaryCase cases[] = {
      {"999", "1", "1000"},
      {"250", "75", "325"},
      {"75", "250", "325"},
      {"0", "0", "0"},
      {"", "", "0"},
      {"", "5", "5"},
      {"007", "3", "10"},   // leading zeros dropped from the result
      {"1a", "1", "11"},    // a non-digit reads as 0
      {kNines96, "1", kNines96},
      {kNines96, kNines96, kNines96},
      // 96-digit sums come back in full; only 97 digits or more hit the cap.
      {Ones(96), Ones(96), std::string(96, '2')},
      {"9" + std::string(95, '0'), std::string(95, '9'), kNines96},
      {std::string(200, '0') + "12", "3", "15"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CurrencyData::AddCurrency(c.a, c.b), c.expected) << c.a << " + " << c.b;
  }
}

TEST(CurrencyDataTest, SubtractCurrency) {
  // In 1000 - 1 the borrow runs through three zeros and the leading 1 disappears, so the result is
  // one digit shorter.
  const BinaryCase cases[] = {
      {"1000", "1", "999"},
      {"250", "75", "175"},
      {"5", "5", "0"},
      {"100", "99", "1"},
      {kNines96, kNines96, "0"},
      {kNines96, "1", std::string(95, '9') + "8"},
      {"", "", "0"},
      {"12", "", "12"},
      {"1a", "1", "9"},  // "1a" reads as 10
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CurrencyData::SubtractCurrency(c.a, c.b), c.expected) << c.a << " - " << c.b;
  }
}

TEST(CurrencyDataTest, SubtractingMoreThanThereIsGivesZero) {
  EXPECT_EQ(CurrencyData::SubtractCurrency("99", "100"), "0");
  EXPECT_EQ(CurrencyData::SubtractCurrency("41", "42"), "0");
  EXPECT_EQ(CurrencyData::SubtractCurrency("", "1"), "0");
  EXPECT_EQ(CurrencyData::SubtractCurrency("1", kNines96), "0");
}

// True means a is at least b, so equal amounts pass. The 19 and 91 rows have equal length and must
// be decided by the first digit; deciding by the last would swap both answers.
TEST(CurrencyDataTest, GreateNumberCheck) {
  struct Case {
    std::string a;
    std::string b;
    bool expected;
  };
  const Case cases[] = {
      {"100", "99", true}, {"99", "100", false}, {"42", "42", true}, {"41", "42", false},
      {"999", "11", true}, {"11", "999", false}, {"", "", true},     {"1000", "999", true},
      {"19", "91", false}, {"91", "19", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CurrencyData::GreateNumberCheck(c.a, c.b), c.expected) << c.a << " >= " << c.b;
  }
}

TEST(CurrencyDataTest, ConvertedCurrency) {
  struct Case {
    std::string amount;
    std::string shown;
  };
  // Digits are grouped in threes from the right, and the suffix follows the number of full groups
  // behind the leading one to three digits. 12345 splits into 12 and 345, giving 12.3 K; a 1 with
  // 92 zeros is 100 followed by 30 groups, giving the 30th suffix, YY.
  const Case cases[] = {
      {"", ""},
      {"0", "0"},
      {"7", "7"},
      {"999", "999"},
      {"1000", "1.0 K"},
      {"1234", "1.2 K"},
      {"1999", "1.9 K"},  // cut, never rounded up
      {"12345", "12.3 K"},
      {"123456", "123.4 K"},
      {"1000000", "1.0 M"},
      {"1999999", "1.9 M"},
      {"1" + std::string(9, '0'), "1.0 B"},
      {"1" + std::string(12, '0'), "1.0 T"},
      {"1" + std::string(15, '0'), "1.0 Q"},
      {"1" + std::string(18, '0'), "1.0 AA"},
      {"1" + std::string(21, '0'), "1.0 BB"},
      {"1" + std::string(93, '0'), "1.0 ZZ"},
      {"1" + std::string(92, '0'), "100.0 YY"},
      {kNines96, "999.9 ZZ"},
      // Past the 96-digit cap the display stays at the largest amount.
      {"1" + std::string(96, '0'), "999.9 ZZ"},
      {std::string(1000, '5'), "999.9 ZZ"},
  };
  for (const auto& c : cases) EXPECT_EQ(CurrencyData::ConvertedCurrency(c.amount), c.shown) << c.amount;
}

TEST(CurrencyDataTest, EverySuffixIsReachedInOrder) {
  // 31 suffixes of three digits each plus up to three leading digits make 96, the same length as
  // the cap.
  ASSERT_EQ(CurrencyData::currencySuffix.size(), 31u);
  EXPECT_EQ(CurrencyData::currencySuffix.front(), "K");
  EXPECT_EQ(CurrencyData::currencySuffix[4], "Q");
  EXPECT_EQ(CurrencyData::currencySuffix[5], "AA");
  for (std::size_t k = 1; k <= 31; ++k) {
    // A 4 followed by 3 * k twos has k full groups behind it: k = 1 gives 4222, shown as 4.2 K,
    // and k = 31 gives 94 digits, still below the cap.
    const std::string amount = "4" + std::string(3 * k, '2');
    EXPECT_EQ(CurrencyData::ConvertedCurrency(amount), "4.2 " + std::string(CurrencyData::currencySuffix[k - 1]));
  }
}

TEST(CurrencyDataTest, Multiply) {
  // The minus sign in "-5" is just another non-digit, so it reads as 05 and doubles to 10. 96
  // nines squared has 192 digits, twice the length at which sums are capped.
  const BinaryCase cases[] = {
      {"12", "34", "408"},
      {"99", "99", "9801"},
      {"0", "55", "0"},
      {"55", "0", "0"},
      {"", "5", "0"},
      {"5", "", "0"},
      {"000", "000", "0"},
      {"007", "2", "14"},
      {"1x", "3", "30"},  // a non-digit reads as 0 rather than producing garbage
      {"-5", "2", "10"},
      {kNines96, kNines96, std::string(95, '9') + "8" + std::string(95, '0') + "1"},  // uncapped
      {"123456789", "987654321", "121932631112635269"},
  };
  for (const auto& c : cases) EXPECT_EQ(CurrencyData::multiply(c.a, c.b), c.expected) << c.a << " * " << c.b;
}

TEST(CurrencyDataTest, DivideValue) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  struct Case {
    std::string number;
    std::int64_t divisor;
    std::string expected;
  };
  // Quotients are cut, not rounded: 7 / 2 gives 3. A remainder just below kMax, times ten, no
  // longer fits in 64 bits, which the rows with huge divisors test.
  const Case cases[] = {
      {"1000", 8, "125"},
      {"1234", 12, "102"},
      {"10", 3, "3"},
      {"7", 2, "3"},
      {"7", 1, "7"},
      {"100", 100, "1"},
      {"0012", 3, "4"},
      {"3", 7, "0"},  // below the divisor
      {"", 7, "0"},
      {"0", 7, "0"},
      {"123456789123456789123456789123456789123456789123456789123456789123456789123456789123456789", 1000000007,
       "123456788259259271308641889962963559382711873444473675012141064038469340854171403"},
      // Divisors near the int64 limit: the running value must not overflow.
      {kNines96, kMax, "108420217248550443412500223595217046223539963901128418599947938582816555773581"},
      {kNines96, kMax - 1, "108420217248550443424255167103439921307050749860068760843971157983350517120355"},
      {std::to_string(kMax), kMax, "1"},
      {std::to_string(kMax - 1), kMax, "0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CurrencyData::DivideValue(c.number, c.divisor), c.expected) << c.number << " / " << c.divisor;
  }
}

// number = q * d + r with r < d must divide back to q, for divisors on both sides of the 64-bit headroom limit.
TEST(CurrencyDataTest, DivideValueUndoesMultiplyForLargeDivisors) {
  // The fixed seed gives the same numbers on every run, so a failure can be repeated.
  std::mt19937_64 rng(12345);
  std::uniform_int_distribution<int> digit(0, 9);
  // The two middle divisors straddle the limit: with the largest remainder, (d - 1) * 10 + 9 is
  // 18446744073709551609 for the first, which fits in an unsigned 64-bit value, and
  // 18446744073709551619 for the second, which does not.
  const std::int64_t divisors[] = {std::numeric_limits<std::int64_t>::max(), 1844674407370955161,
                                   1844674407370955162, 999999999999999989, 9};
  for (const std::int64_t d : divisors) {
    for (int round = 0; round < 20; ++round) {
      // Starts with 1 to 10, never 0, because a quotient comes back without leading zeros and
      // could not equal a q that had them.
      std::string q = std::to_string(1 + digit(rng));
      for (int i = 0; i < 60; ++i) q.push_back(static_cast<char>('0' + digit(rng)));
      const std::string r = std::to_string(static_cast<std::int64_t>(rng() % static_cast<std::uint64_t>(d)));
      // q has at most 62 digits and d at most 19, so the number stays under the 96 digits at which
      // AddCurrency would cap it and spoil the check.
      const std::string number = CurrencyData::AddCurrency(CurrencyData::multiply(q, std::to_string(d)), r);
      EXPECT_EQ(CurrencyData::DivideValue(number, d), q) << number << " / " << d;
    }
  }
}

TEST(CurrencyDataTest, DivideByLessThanOneLogsOneErrorAndGivesZero) {
  // The minimum is included because its negation does not fit in an int64.
  for (const std::int64_t divisor : {std::int64_t{0}, std::int64_t{-3}, std::numeric_limits<std::int64_t>::min()}) {
    // Cleared per divisor, so the count of one holds for each call and not for the loop.
    engine::log::Clear();
    EXPECT_EQ(CurrencyData::DivideValue("1000", divisor), "0");
    EXPECT_EQ(engine::log::CountAtLeast(spdlog::level::err), 1u) << "divisor " << divisor;
  }
}

TEST(CurrencyDataTest, ReverseAndRemoveUnnecessaryZero) {
  EXPECT_EQ(CurrencyData::Reverse(""), "");
  // Reverse keeps the zero that ends up in front; dropping it is left to RemoveUnnecessaryZero,
  // which keeps one digit even when all are zero.
  EXPECT_EQ(CurrencyData::Reverse("1230"), "0321");
  EXPECT_EQ(CurrencyData::RemoveUnnecessaryZero(""), "0");
  EXPECT_EQ(CurrencyData::RemoveUnnecessaryZero("0000"), "0");
  EXPECT_EQ(CurrencyData::RemoveUnnecessaryZero("000120"), "120");
  EXPECT_EQ(CurrencyData::RemoveUnnecessaryZero("5"), "5");
}

}  // namespace
