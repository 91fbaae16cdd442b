// Tests of decimal text to double: the grammar of a number, correct rounding
// checked bit for bit against the C library's correctly rounded strtod, and
// conversion of the dangerous magnitudes with the floating-point traps on.
#include "textio/numeric/decimal_number.h"

#include <gtest/gtest.h>

#include <bit>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fenv.h>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace textio {
namespace {

// Comparing bit patterns tells 0.0 from -0.0, which == treats as equal, so a lost sign fails a
// test.
std::uint64_t bitsOf(double value) {
  return std::bit_cast<std::uint64_t>(value);
}

// Statuses are compared as names so that a failed assertion prints a readable word. The switch has
// no default, which lets a compiler warn when an enumerator is added but not handled; the "?"
// after it still gives such a value a result.
std::string statusName(NumberStatus status) {
  switch (status) {
  case NumberStatus::Converted:
    return "Converted";
  case NumberStatus::NotANumber:
    return "NotANumber";
  case NumberStatus::OutOfRange:
    return "OutOfRange";
  }
  return "?";
}

// Rewrites a text of our grammar into strtod's: D and d become e, and a sign
// standing directly after the mantissa gets the e that was left out.
std::string strtodText(const std::string &text) {
  // Works one character at a time and looks back only in the source text, not in the result.
  // "0012-003" becomes "0012e-003" and "5.-1" becomes "5.e-1". In "1d-3" the sign follows a
  // letter, so it gets no second e and the result is "1e-3".
  std::string result;
  for (std::size_t index = 0; index < text.size(); ++index) {
    const char character = text[index];
    if (character == 'D' || character == 'd') {
      result += 'e';
      // The letter has been replaced, so the copy at the end of the loop must be skipped;
      // otherwise both e and d would be written.
      continue;
    }
    // The index test leaves a leading sign alone and keeps the look back inside the string. The
    // cast is needed because isdigit is undefined for negative char values.
    const bool signAfterMantissa =
        (character == '+' || character == '-') && index > 0 &&
        (std::isdigit(static_cast<unsigned char>(text[index - 1])) || text[index - 1] == '.');
    if (signAfterMantissa) {
      result += 'e';
    }
    result += character;
  }
  return result;
}

// The reference: Converted with strtod's value, or OutOfRange when strtod
// overflows to infinity.
NumberConversion referenceConversion(const std::string &text) {
  // With a null end pointer, strtod does not report where it stopped, so a malformed text would
  // quietly yield the value of its valid prefix. Pass only texts that are valid in the grammar;
  // invalid ones belong in the table test with an explicit status.
  const double value = std::strtod(strtodText(text).c_str(), nullptr);
  // Infinity of either sign counts as out of range. Underflow does not: strtod then returns a
  // subnormal or a zero, which stays a converted value.
  if (std::isinf(value)) {
    return {NumberStatus::OutOfRange, 0.0};
  }
  return {NumberStatus::Converted, value};
}

// The ASSERT macros return from this helper only, so a caller's loop goes on to its next text
// after a failure. The value is compared only when the reference converted.
void expectSameAsReference(const std::string &text) {
  const NumberConversion expected = referenceConversion(text);
  const NumberConversion actual = convertNumber(text);
  ASSERT_EQ(statusName(actual.status), statusName(expected.status)) << text;
  if (expected.status == NumberStatus::Converted) {
    ASSERT_EQ(bitsOf(actual.value), bitsOf(expected.value))
        << text << " gave " << actual.value << ", expected " << expected.value;
  }
}

// One text with its expected outcome. The table test ignores value unless the status is OK, but
// the overflow boundary test compares it for RANGE rows too, where it must be the bits of positive
// zero.
struct GrammarCase {
  std::string text;
  NumberStatus status;
  double value;
};

constexpr auto OK = NumberStatus::Converted;
constexpr auto INVALID = NumberStatus::NotANumber;
constexpr auto RANGE = NumberStatus::OutOfRange;

TEST(DecimalNumberGrammar, TableOfTexts) {
  // An exponent may follow the mantissa with only its sign: "12345+3" is 12345e3, and "0012+345"
  // is 12e345, which is out of range. "9007199254740993" is 2^53 + 1, a tie that goes to the even
  // 2^53. The texts ending in 328e-324 and 327e-324 lie on either side of half the smallest
  // subnormal, so one rounds up to it and the other to zero.
  const std::vector<GrammarCase> cases = {
      {"00012345", OK, 12345.0},
      {"09012345", OK, 9012345.0},
      {"00000000", OK, 0.0},
      {"12", OK, 12.0},
      {"12.", OK, 12.0},
      {"12.5", OK, 12.5},
      {".5", OK, 0.5},
      {"007", OK, 7.0},
      {"+7", OK, 7.0},
      {"-7", OK, -7.0},
      {"-.25", OK, -0.25},
      {"1E3", OK, 1000.0},
      {"1e3", OK, 1000.0},
      {"1D3", OK, 1000.0},
      {"1d-3", OK, 0.001},
      {"1.5e+2", OK, 150.0},
      {"12345+3", OK, 12345000.0},
      {"0012-003", OK, 0.012},
      {"5.-1", OK, 0.5},
      {".5+1", OK, 5.0},
      {"1e000000000000000000005", OK, 100000.0},
      {"000000000000000000000000000000001234567", OK, 1234567.0},
      {"9007199254740993", OK, 9007199254740992.0},
      {"123456789012345678901234567890", OK, 123456789012345678901234567890.0},
      {"", INVALID, 0.0},
      {".", INVALID, 0.0},
      {"+", INVALID, 0.0},
      {"-", INVALID, 0.0},
      {"+.", INVALID, 0.0},
      {"e5", INVALID, 0.0},
      {".e5", INVALID, 0.0},
      {"12A45678", INVALID, 0.0},
      {"1.2.3", INVALID, 0.0},
      {"12..", INVALID, 0.0},
      {"12+", INVALID, 0.0},
      {"12-", INVALID, 0.0},
      {"12e", INVALID, 0.0},
      {"12e+", INVALID, 0.0},
      {"12d-", INVALID, 0.0},
      {"1e5.", INVALID, 0.0},
      {"1e5e5", INVALID, 0.0},
      {"1e+-5", INVALID, 0.0},
      {"1+5+5", INVALID, 0.0},
      {"1e5x", INVALID, 0.0},
      {"++1", INVALID, 0.0},
      {" 1", INVALID, 0.0},
      {"1 ", INVALID, 0.0},
      {"1,5", INVALID, 0.0},
      {"0x10", INVALID, 0.0},
      {"inf", INVALID, 0.0},
      {"nan", INVALID, 0.0},
      {"1f5", INVALID, 0.0},
      {"1q5", INVALID, 0.0},
      {"0012+345", RANGE, 0.0},
      {"1e309", RANGE, 0.0},
      {"1.8e308", RANGE, 0.0},
      {"-1.8e308", RANGE, 0.0},
      {"1e99999999999999999999", RANGE, 0.0},
      {"1.7976931348623157e308", OK, DBL_MAX},
      {"-1.7976931348623157e308", OK, -DBL_MAX},
      {"2.2250738585072014e-308", OK, DBL_MIN},
      {"4.9e-324", OK, std::numeric_limits<double>::denorm_min()},
      {"2.4703282292062328e-324", OK, std::numeric_limits<double>::denorm_min()},
      {"2.4703282292062327e-324", OK, 0.0},
      {"1e-400", OK, 0.0},
      {"1e-99999999999999999999", OK, 0.0},
  };
  for (const GrammarCase &testCase : cases) {
    const NumberConversion result = convertNumber(testCase.text);
    EXPECT_EQ(statusName(result.status), statusName(testCase.status)) << testCase.text;
    // Both statuses must be OK, so a row that already failed on its status does not also report a
    // meaningless value.
    if (testCase.status == OK && result.status == OK) {
      EXPECT_EQ(bitsOf(result.value), bitsOf(testCase.value)) << testCase.text;
    }
  }
}

// A zero mantissa converts even with an exponent that would put other digits out of range, and a
// nonzero value that underflows keeps its sign: "-1e-400" gives -0.0.
TEST(DecimalNumberGrammar, ZeroKeepsItsSignWhateverTheExponent) {
  struct ZeroCase {
    const char *text;
    bool negative;
  };
  const std::vector<ZeroCase> cases = {
      {"0", false},
      {"-0", true},
      {"+0.000", false},
      {"-.0", true},
      {"0e999999", false},
      {"-0e999999", true},
      {"0+99999999999999999999", false},
      {"-1e-400", true},
      {"1e-400", false},
      {"-2.4703282292062327e-324", true},
      {"-0d-5", true},
      {"00000000", false},
  };
  for (const ZeroCase &testCase : cases) {
    const NumberConversion result = convertNumber(testCase.text);
    ASSERT_EQ(statusName(result.status), "Converted") << testCase.text;
    // Equality accepts either zero, so the sign needs the separate signbit check that follows.
    EXPECT_EQ(result.value, 0.0) << testCase.text;
    EXPECT_EQ(std::signbit(result.value), testCase.negative) << testCase.text;
  }
}

// 2^1024 - 2^970 lies halfway between the largest double and 2^1024; the
// largest double has an odd significand, so the tie goes up and out of range.
TEST(DecimalNumberRounding, OverflowBoundaryIsExact) {
  const std::string boundary =
      "179769313486231580793728971405303415079934132710037826936173778980444968292764750946649017"
      "977587207096330286416692887910946555547851940402630657488671505820681908902000708383676273"
      "854845817711531764475730270069855571366959622842914819860834936475292719074168444365510704"
      "342711559699508093042880177904174497792";
  std::string justBelow = boundary;
  // The boundary ends in 2, so lowering its last character gives a 1 and borrows nothing. The
  // result is the integer just below the tie, and it stays below the tie however many nines follow
  // its decimal point.
  justBelow.back() = static_cast<char>(justBelow.back() - 1);
  const std::vector<GrammarCase> cases = {
      {boundary, RANGE, 0.0},
      {justBelow, OK, DBL_MAX},
      {justBelow + ".99999999999999999999999999999999", OK, DBL_MAX},
  };
  for (const GrammarCase &testCase : cases) {
    const NumberConversion result = convertNumber(testCase.text);
    EXPECT_EQ(statusName(result.status), statusName(testCase.status)) << testCase.text;
    EXPECT_EQ(bitsOf(result.value), bitsOf(testCase.value)) << testCase.text;
  }
  // The boundary has 309 digits, so placing them all after the point and scaling by e309 gives the
  // same value. This checks that the exact decision does not depend on where the point stands.
  expectSameAsReference("0." + boundary + "e309");
  expectSameAsReference("0." + justBelow + "9999999999999999999999999999999999999999e309");
}

TEST(DecimalNumberRounding, HalfwayCasesGoToEven) {
  // The first text is 2^53 + 1, halfway between 2^53 and 2^53 + 2, and goes down to the even
  // significand. 9007199254740995 is halfway between ...994 and ...996 and goes up for the same
  // reason. The text starting 0.5000 and ending in 5625 is 0.5 + 2^-54, another tie; its two
  // longer variants differ from it only in far digits and must round in opposite directions.
  const std::vector<std::string> texts = {
      "9007199254740993",
      "9007199254740993.000000000000000000000000000000000000000000000000000000000001",
      "9007199254740992.999999999999999999999999999999999999999999999999999999999999",
      "9007199254740995",
      "0.500000000000000055511151231257827021181583404541015625",
      "0.5000000000000000555111512312578270211815834045410156250000000000000000001",
      "0.5000000000000000555111512312578270211815834045410156249999999999999999999",
      "2.470328229206232720882538124e-324",
      "7.410984687618698162648e-324",
      "2.225073858507201136057409796709131975934819546351645648e-308",
      "1.00000000000000011102230246251565404236316680908203125",
      "123456789012345678901234567890123456789e-30",
  };
  for (const std::string &text : texts) {
    expectSameAsReference(text);
  }
}

// Just above, at and just below half the smallest subnormal (2^-1075), with
// the distance written at many depths: the rounding then sees the tie at
// different bit positions of its working quotient.
TEST(DecimalNumberRounding, HalfOfSmallestSubnormalAtEveryDepth) {
  const std::string half = "2.4703282292062327208828439643411068618252990130716238221279284125033"
                           "775363510437593264991818081799618989828234772285886546332835517796989"
                           "819938739800539093906315035659515570226392290858392449105184435931802"
                           "849936536152500319370457678249219365623669863658480757001585769269903"
                           "706311928279558551332927834338409351978015531246597263579574622766465"
                           "272827220056374006485499977096599470454020828166226237857393450736339"
                           "007967761930577506740176324673600968951340535537458516661134223766678"
                           "604162159680461914467291840300530057530849048765391711386591646239524"
                           "912623653881879636239373280423891018672348497668235089863388587925628"
                           "302755995657524455507255189313690836254779186948667994968324049705821"
                           "028513185451396213837722826145437693412532098591327667236328125";
  for (std::size_t depth = 0; depth < 60; ++depth) {
    const std::string zeros(depth, '0');
    // Each depth tries three neighbours. A trailing 1 lifts the value above the tie, so it rounds
    // to the smallest subnormal. The bare negative tie goes to the even -0.0. Changing the final 5
    // to 4 before the zeros and the 9 keeps the value below the tie, so it rounds to zero.
    expectSameAsReference(half + zeros + "1e-324");
    expectSameAsReference("-" + half + zeros + "e-324");
    expectSameAsReference(half.substr(0, half.size() - 1) + "4" + zeros + "9e-324");
  }
}

// Random digit strings with their decimal point and exponent placed so that
// the values cover the whole range, from beyond overflow to below the
// smallest subnormal, in every spelling of the exponent.
TEST(DecimalNumberRounding, RandomTextsMatchReference) {
  // The fixed seed makes a failure repeatable with the same standard library. The sequence of
  // uniform_int_distribution is not fixed by the standard, so another library may produce other
  // texts.
  std::mt19937_64 generator(20240611);
  auto uniform = [&generator](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(generator);
  };
  const std::vector<std::string> exponentSpellings = {"e", "E", "d", "D", ""};
  for (int round = 0; round < 6000; ++round) {
    const int digitCount = round % 20 == 0 ? uniform(200, 250) : uniform(1, 40);
    std::string digits;
    for (int index = 0; index < digitCount; ++index) {
      digits += static_cast<char>('0' + uniform(0, 9));
    }
    // Runs of nines and zeros make values close to powers of ten and ties.
    if (round % 7 == 0) {
      // The run is at most digitCount - 1 long, so at least the first random digit survives.
      const int run = uniform(0, digitCount - 1);
      const char filler = round % 2 == 0 ? '9' : '0';
      for (int index = digitCount - run; index < digitCount; ++index) {
        digits[static_cast<std::size_t>(index)] = filler;
      }
    }
    // The point may stand before the first digit or after the last, giving texts such as ".123" or
    // "123."; with at least one digit in total, the mantissa is still valid.
    const int point = uniform(0, digitCount);
    const auto split = static_cast<std::size_t>(point);
    std::string text =
        (uniform(0, 3) == 0 ? "-" : "") + digits.substr(0, split) + "." + digits.substr(split);
    const int targetMagnitude = round % 5 == 0   ? uniform(300, 312) * (uniform(0, 1) ? 1 : -1)
                                : round % 5 == 1 ? uniform(-345, -300)
                                                 : uniform(-330, 320);
    // Subtracting the point's position makes the value 0.digits times 10^targetMagnitude wherever
    // the point falls. Digits 12345 with point 2 and target 300 give 12.345e298, which is
    // 0.12345e300.
    const int exponent = targetMagnitude - point;
    const std::string spelling =
        exponentSpellings[static_cast<std::size_t>(round) % exponentSpellings.size()];
    // Without a letter the sign is what separates exponent from mantissa, so a plus is then
    // required; leaving it out would run the exponent's digits into the mantissa. With a letter
    // the plus is optional and is written at random.
    const std::string sign = exponent < 0 ? "-" : (spelling.empty() || uniform(0, 1) ? "+" : "");
    text += spelling + sign + std::to_string(std::abs(exponent));
    expectSameAsReference(text);
  }
}

// The exact decimal expansion of the point halfway between a double and its
// successor, written with every digit; the long double holds it exactly.
std::string halfwayText(double value) {
  // Subnormals share one spacing, 2^-1074; a normal double's spacing is 52 binary places below its
  // leading bit. For 1.0 that is 2^-52, so half of it gives the tie 1 + 2^-53.
  const int ulpExponent = value < DBL_MIN ? -1074 : std::ilogb(value) - 52;
  // The half step must be computed as a long double: for subnormals it is 2^-1075, which a double
  // cannot hold.
  const long double halfway = static_cast<long double>(value) + std::ldexp(1.0L, ulpExponent - 1);
  // Room for the 801 digits that "%.800Le" writes, with the point, the exponent and the
  // terminator.
  std::vector<char> buffer(1200);
  std::snprintf(buffer.data(), buffer.size(), "%.800Le", halfway);
  std::string text(buffer.data());
  const std::size_t exponentAt = text.find('e');
  std::string mantissa = text.substr(0, exponentAt);
  // Trimming leaves a nonzero last digit, so that dropping or lowering it really reduces the
  // value. The loop stops at the decimal point at the latest.
  while (mantissa.back() == '0') {
    mantissa.pop_back();
  }
  return mantissa + text.substr(exponentAt);
}

// Exact ties, and the same digits nudged up by a trailing 1 or down by
// dropping the last digit, for random doubles of every magnitude (including
// subnormals, whose ties run to some 750 significant digits).
TEST(DecimalNumberRounding, ExactHalfwayPointsMatchReference) {
  // A tie needs one bit more than a double's 53 and an exponent below a double's smallest. Where
  // long double is no wider than double, the sum would round and the text would no longer be a
  // tie.
  if (std::numeric_limits<long double>::digits < 64 ||
      std::numeric_limits<long double>::min_exponent > -16000) {
    GTEST_SKIP() << "long double cannot hold the halfway points exactly";
  }
  std::mt19937_64 generator(977);
  std::vector<double> values = {
      DBL_MAX, DBL_MIN, std::numeric_limits<double>::denorm_min(), 0.5, 9007199254740992.0, 1.0};
  for (int round = 0; round < 400; ++round) {
    // The remainder is below the bits of DBL_MAX, so the pattern is never negative, infinite or
    // NaN. Drawing bits rather than values spreads the doubles over all exponents.
    const std::uint64_t bits = generator() % bitsOf(DBL_MAX);
    values.push_back(std::bit_cast<double>(bits));
  }
  for (const double value : values) {
    const std::string tie = halfwayText(value);
    const std::size_t exponentAt = tie.find('e');
    const std::string mantissa = tie.substr(0, exponentAt);
    const std::string exponent = tie.substr(exponentAt);
    expectSameAsReference(tie);
    expectSameAsReference(mantissa + "0000000000000000000000000000001" + exponent);
    // Here the 1 comes after 900 zeros, so the digit that breaks the tie lies far beyond the tie's
    // own digits.
    expectSameAsReference(mantissa + std::string(900, '0') + "1" + exponent);
    expectSameAsReference(mantissa.substr(0, mantissa.size() - 1) + exponent);
    std::string lower = mantissa;
    // The test skips a mantissa that ends in its decimal point, which has no digit to lower.
    // Otherwise a tie ending in 5 becomes one ending in 4 followed by nines, just below the tie.
    if (lower.back() > '0' && lower.back() <= '9') {
      lower.back() = static_cast<char>(lower.back() - 1);
      expectSameAsReference(lower + "999999999999999999999999999" + exponent);
    }
  }
}

TEST(DecimalNumberTraps, DangerousMagnitudesRaiseNoFlag) {
  // These include long digit strings whose size is offset by the exponent: 250 nines with e60 are
  // about 1e310 and overflow, while 200 sevens with e-530 are about 7.8e-331 and underflow to
  // zero.
  const std::vector<std::string> texts = {
      "0012+345",
      "1e309",
      "1.8e308",
      "-1.8e308",
      "1.7976931348623157e308",
      "1.7976931348623158e308",
      "1e-400",
      "-1e-400",
      "4.9e-324",
      "2.4703282292062328e-324",
      "1e99999999999999999999",
      "1e-99999999999999999999",
      "0e99999999999999999999",
      std::string(250, '9'),
      std::string(250, '9') + "e60",
      "." + std::string(249, '9') + "-324",
      std::string(200, '7') + "e-530",
      "9007199254740993e22",
      "4503599627370495e-22",
      "1d22",
      "1d-22",
  };
  // Flags are sticky, so any left by earlier code are cleared first; otherwise they would be
  // counted against the conversions.
  feclearexcept(FE_ALL_EXCEPT);
  // While these traps are on, an offending operation raises SIGFPE and ends the process instead of
  // failing an assertion. Underflow and inexact are left out, since ordinary rounding may raise
  // them.
  feenableexcept(FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO);
  // Results are only collected here. The reference must wait until the traps are off, because
  // strtod itself may raise overflow on these texts.
  std::vector<NumberConversion> results;
  for (const std::string &text : texts) {
    results.push_back(convertNumber(text));
  }
  const int raised = fetestexcept(FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO);
  fedisableexcept(FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO);
  EXPECT_EQ(raised, 0);
  for (std::size_t index = 0; index < texts.size(); ++index) {
    const NumberConversion expected = referenceConversion(texts[index]);
    EXPECT_EQ(statusName(results[index].status), statusName(expected.status)) << texts[index];
    if (expected.status == NumberStatus::Converted) {
      EXPECT_EQ(bitsOf(results[index].value), bitsOf(expected.value)) << texts[index];
    }
  }
}

// A tie whose deciding digit lies beyond the 800 significant digits that
// are kept: 1 + 2^-53, halfway between 1 and the next double, written out
// and followed by zeros up to digit 810. A nonzero digit after them, though
// dropped, still lifts the value above the tie; zeros leave the tie to go to
// the even 1; nines after a digit less than the tie's keep it below.
TEST(DecimalNumberRounding, ADigitBeyondTheKeptDigitsDecidesATie) {
  const std::string tie = "1.00000000000000011102230246251565404236316680908203125";
  const std::string belowTie = "1.00000000000000011102230246251565404236316680908203124";
  // The tie's length less its point is 54 significant digits, so pad is 756 and whatever is
  // appended starts at digit 811. Both constants have the same length, so one pad serves both.
  const std::size_t pad = 810 - (tie.size() - 1);
  struct Case {
    std::string text;
    double expected;
  };
  const double next = std::nextafter(1.0, 2.0);
  // The row with "1E0" checks that a dropped digit still counts when an exponent follows it. The
  // negative row rounds away from zero to -next, as its positive counterpart does.
  const Case cases[] = {
      {tie + std::string(pad, '0'), 1.0},
      {tie + std::string(pad, '0') + "1", next},
      {tie + std::string(pad, '0') + "1E0", next},
      {belowTie + std::string(pad, '9'), 1.0},
      {"-" + tie + std::string(pad, '0') + "7", -next},
  };
  for (const Case &example : cases) {
    const NumberConversion conversion = convertNumber(example.text);
    // The texts run to over 800 characters, so a failure prints only the length or the last four
    // characters, and those four differ from row to row.
    EXPECT_EQ(conversion.status, NumberStatus::Converted) << example.text.size() << " bytes";
    EXPECT_EQ(conversion.value, example.expected) << example.text.substr(example.text.size() - 4);
  }
}

} // namespace
} // namespace textio
