// The fixed-capacity natural number against 128-bit arithmetic for values
// that fit in it, and against identities of powers for the sizes the exact
// paths reach: 5^1074 * 2^1074 is 10^1074, and shifts undo each other.
#include "textio/numeric/big_integer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "textio/numeric/powers_of_ten.h"

namespace {

using textio::BigInteger;
using textio::Wide;

constexpr std::uint32_t BILLION = 1'000'000'000;

// The digits in chunks of nine, least significant first; none for zero.
std::vector<std::uint32_t> chunksOf(BigInteger number) {
  std::vector<std::uint32_t> chunks;
  while (!number.isZero())
    chunks.push_back(number.divideWithRemainder(BILLION));
  return chunks;
}

std::vector<std::uint32_t> chunksOf(Wide number) {
  std::vector<std::uint32_t> chunks;
  for (; number != 0; number /= BILLION)
    chunks.push_back(static_cast<std::uint32_t>(number % BILLION));
  return chunks;
}

// value limb by limb, by the operations under test: a shift by a limb and
// the addition of the next one.
BigInteger bigOf(Wide value) {
  BigInteger number;
  for (int shift = 96; shift >= 0; shift -= 32) {
    number.shiftLeft(32);
    number.multiplyAdd(1, static_cast<std::uint32_t>(value >> shift));
  }
  return number;
}

int bitLengthOf(Wide value) {
  int length = 0;
  for (; value != 0; value >>= 1)
    ++length;
  return length;
}

TEST(BigInteger, AgreesWithWideArithmeticWhereItFits) {
  std::mt19937_64 random(19);
  for (int count = 0; count < 20000; ++count) {
    // Operands of every length up to 94 bits, so that products stay in 128.
    const int bits = 1 + static_cast<int>(random() % 94);
    const Wide value = ((Wide{random()} << 64) | random()) >> (128 - bits);
    const auto factor = static_cast<std::uint32_t>(random());
    const auto addend = static_cast<std::uint32_t>(random());
    Wide other = ((Wide{random()} << 64) | random()) >> (128 - bits);
    // Often equal low limbs, through which a subtraction must not borrow.
    const int sharedBits = static_cast<int>(random() % 4) * 32;
    const Wide sharedMask = sharedBits == 0 ? 0 : (Wide{1} << sharedBits) - 1;
    other = (other & ~sharedMask) | (value & sharedMask);

    BigInteger number = bigOf(value);
    ASSERT_EQ(chunksOf(number), chunksOf(value));
    ASSERT_EQ(number.bitLength(), bitLengthOf(value));
    ASSERT_EQ(number >= bigOf(other), value >= other);

    BigInteger product = number;
    product.multiplyAdd(factor, addend);
    ASSERT_EQ(chunksOf(product), chunksOf(value * factor + addend));

    BigInteger quotient = number;
    const std::uint32_t divisor = factor | 1;
    ASSERT_EQ(quotient.divideWithRemainder(divisor), static_cast<std::uint32_t>(value % divisor));
    ASSERT_EQ(chunksOf(quotient), chunksOf(value / divisor));

    const int shift = static_cast<int>(random() % (128 - static_cast<unsigned>(bits)));
    BigInteger shifted = number;
    shifted.shiftLeft(shift);
    ASSERT_EQ(chunksOf(shifted), chunksOf(value << shift));
    shifted = number;
    shifted.shiftRightOne();
    ASSERT_EQ(chunksOf(shifted), chunksOf(value >> 1));

    BigInteger difference = bigOf(value > other ? value : other);
    difference.subtract(bigOf(value > other ? other : value));
    ASSERT_EQ(chunksOf(difference), chunksOf(value > other ? value - other : other - value));
  }
}

TEST(BigInteger, PowersOfFiveTimesPowersOfTwoAreTheirPowerOfTen) {
  for (const int power : {1, 13, 14, 26, 27, 340, 1074}) {
    BigInteger number(1);
    number.multiplyByPower(5, power);
    number.shiftLeft(power);
    // 10^power: chunks of nine zeros, then the power of ten that is left.
    const std::vector<std::uint32_t> chunks = chunksOf(number);
    ASSERT_EQ(chunks.size(), static_cast<std::size_t>(power / 9 + 1)) << power;
    for (std::size_t index = 0; index + 1 < chunks.size(); ++index)
      ASSERT_EQ(chunks[index], 0u) << power;
    EXPECT_EQ(chunks.back(), textio::POWERS_OF_TEN[static_cast<std::size_t>(power % 9)]) << power;

    BigInteger tens(1);
    tens.multiplyByPower(10, power);
    EXPECT_EQ(chunksOf(tens), chunks) << power;
  }
}

TEST(BigInteger, ShiftsAcrossLimbsUndoEachOther) {
  const std::uint64_t value = 0x9e3779b97f4a7c15;
  for (const int shift : {0, 1, 31, 32, 33, 63, 64, 65, 1000, 3700}) {
    BigInteger number(value);
    number.shiftLeft(shift);
    EXPECT_EQ(number.bitLength(), 64 + shift) << shift;
    for (int step = 0; step < shift; ++step)
      number.shiftRightOne();
    EXPECT_EQ(chunksOf(number), chunksOf(Wide{value})) << shift;
  }
  BigInteger zero;
  zero.shiftLeft(100);
  EXPECT_TRUE(zero.isZero());
  EXPECT_EQ(zero.bitLength(), 0);
}

TEST(BigInteger, SubtractsWithBorrowsThroughEveryLimb) {
  // 2^3000 - 1 is all ones: the borrow runs from the lowest limb to the top.
  BigInteger power(1);
  power.shiftLeft(3000);
  BigInteger allOnes = power;
  allOnes.subtract(BigInteger(1));
  EXPECT_EQ(allOnes.bitLength(), 3000);
  EXPECT_TRUE(power >= allOnes);
  EXPECT_FALSE(allOnes >= power);
  allOnes.multiplyAdd(1, 1);
  EXPECT_TRUE(allOnes >= power && power >= allOnes);
  allOnes.subtract(power);
  EXPECT_TRUE(allOnes.isZero());
}

} // namespace
