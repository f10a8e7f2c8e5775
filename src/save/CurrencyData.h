#pragma once
// Arithmetic, comparison and display of amounts held as decimal text.
//
// Gold and prices are unbounded non-negative whole numbers written as digits, most significant first, no sign,
// no leading zeros ("0" for zero). Every operation returns a new normalised text and never changes its inputs.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class CurrencyData {
 public:
  CurrencyData() = delete;

  // Longest amount the game keeps or shows; sums beyond it become this many nines.
  static constexpr std::size_t kMaxDigits = 96;

  // Entry k (from 1) stands for 10^(3k).
  static constexpr std::array<std::string_view, 31> currencySuffix{
      "K",  "M",  "B",  "T",  "Q",  "AA", "BB", "CC", "DD", "EE", "FF", "GG", "HH", "II", "JJ", "KK",
      "LL", "MM", "NN", "OO", "PP", "QQ", "RR", "SS", "TT", "UU", "VV", "WW", "XX", "YY", "ZZ"};

  // A + B; a sum longer than kMaxDigits gives kMaxDigits nines. Non-digit characters count as 0.
  static std::string AddCurrency(const std::string& A, const std::string& B);
  // A - B; "0" when B is larger than A (an amount never goes negative). Non-digit characters count as 0.
  static std::string SubtractCurrency(const std::string& A, const std::string& B);
  // num1 * num2, uncapped; "0" when either is empty. Non-digit characters count as 0.
  static std::string multiply(const std::string& num1, const std::string& num2);
  // Whole-number quotient, remainder dropped; "0" when number < divisor, and "0" with an error logged when
  // divisor < 1. Any divisor up to the int64 maximum works without overflow.
  static std::string DivideValue(const std::string& number, std::int64_t divisor);
  // A >= B for normalised amounts: the longer text wins, equal lengths compare digit by digit, ties are true.
  static bool GreateNumberCheck(const std::string& A, const std::string& B);
  // Short display form: "999", "1.2 K", "123.4 K", ... "999.9 ZZ". The digit after the point is cut, not rounded.
  // Texts longer than kMaxDigits show as the largest amount, "999.9 ZZ".
  static std::string ConvertedCurrency(const std::string& s);
  static std::string Reverse(const std::string& s);
  // s without its leading '0' characters; "0" when nothing is left.
  static std::string RemoveUnnecessaryZero(const std::string& s);
};
