/*
 * Turns two decimal texts into integers of one common scale, computes on those, and writes the
 * answer back as text. Split only takes views into the operands, Align picks the scale,
 * TryFastMagnitude or ToBig builds the integers, and PlacePoint formats the result. An operation
 * stays native while both aligned operands have at most 38 significant digits; otherwise it goes
 * through GMP, as does a division whose scaled numerator overflows. The output string is first
 * touched in PlacePoint, after the operands have been read, so a format or zero-divisor error
 * leaves it unchanged.
 */
#include "numbers/DecimalArithmetic.h"

#include "numbers/DecimalFormatError.h"
#include "numbers/Digits.h"
#include "numbers/DivideByZeroError.h"

#include <gmp.h>

#include <array>
#include <cstdint>
#include <cstring>

namespace {

using u128 = unsigned __int128;

// 10^38 < 2^128 < 10^39: any 38-digit magnitude fits, and so does the sum of two.
constexpr std::size_t kFastDigits = 38;
constexpr std::size_t kChunkDigits = 19;  // largest power of ten below 2^64 is 10^19

// Entry i is 10^i, for i from 0 to 38. The multiplication after the last slot exceeds 128 bits,
// but unsigned arithmetic wraps and that value is not stored.
constexpr std::array<u128, kFastDigits + 1> MakePowersOfTen() {
    std::array<u128, kFastDigits + 1> powers{};
    u128 p = 1;
    for (auto& slot : powers) {
        slot = p;
        p *= 10;
    }
    return powers;
}
constexpr auto kPow10 = MakePowersOfTen();

// A validated numeral, viewed in place.
struct Numeral {
    std::string_view text;
    bool negative = false;  // the text begins with "-" (kept even for zero: "-0")
    // Both digit views point into the caller's text, so a Numeral must not outlive it. Either one
    // may be empty, but not both once Split has succeeded.
    std::string_view intDigits;
    std::string_view fracDigits;
    std::size_t Scale() const { return fracDigits.size(); }
};

// Succeeds only if the scan reaches the end of the text with at least one digit seen. "-12.50"
// gives the digits "12" and "50"; "1.2.3" stops at the second point and fails; "-" and "." fail
// for lack of digits.
bool Split(std::string_view text, Numeral& n) {
    n.text = text;
    std::size_t i = 0;
    n.negative = !text.empty() && text[0] == '-';
    if (n.negative) i = 1;
    const std::size_t intStart = i;
    i = Digits::Skip(text, i);
    n.intDigits = text.substr(intStart, i - intStart);
    n.fracDigits = {};
    if (i < text.size() && text[i] == '.') {
        const std::size_t fracStart = ++i;
        i = Digits::Skip(text, i);
        n.fracDigits = text.substr(fracStart, i - fracStart);
    }
    return i == text.size() && n.intDigits.size() + n.fracDigits.size() > 0;
}

Numeral Parse(std::string_view text) {
    Numeral n;
    if (!Split(text, n)) throw DecimalFormatError(text);
    return n;
}

// Zero comes back as an empty view: "007" gives "7", "000" gives nothing. Callers test for zero by
// emptiness.
std::string_view StripLeadingZeros(std::string_view digits) {
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string_view::npos ? std::string_view{} : digits.substr(first);
}

bool IsZero(const Numeral& n) {
    return StripLeadingZeros(n.intDigits).empty() && StripLeadingZeros(n.fracDigits).empty();
}

// Eight ASCII digits at once (little-endian SWAR): pairs, then quads, then the octet.
std::uint64_t ParseEightDigits(const char* p) {
    // memcpy because p may be unaligned. The bytes must all be digits, or the subtraction would
    // borrow across them.
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    v -= 0x3030303030303030ULL;
    // For "12345678" the bytes 0, 2, 4 and 6 now hold 12, 34, 56 and 78. No byte exceeds 99, so
    // nothing carries into a neighbour.
    v = v * 10 + (v >> 8);
    // The wanted sum forms in the upper 32 bits: 12 x 1000000 + 56 x 100 from the first product,
    // 34 x 10000 + 78 from the second, together 12345678. The lower half holds just 1234 and
    // cannot carry upward.
    v = (((v & 0x000000FF000000FFULL) * (100 + (1000000ULL << 32))) +
         (((v >> 16) & 0x000000FF000000FFULL) * (1 + (10000ULL << 32)))) >> 32;
    return v;
}

// At most 19 digits, so the value stays below 10^19 and fits in 64 bits; a count of 0 gives 0.
// Nineteen digits are read as 8, 8 and then 3 single ones.
std::uint64_t ParseChunk(const char* p, std::size_t count) {
    std::uint64_t chunk = 0;
    for (; count >= 8; count -= 8, p += 8) chunk = chunk * 100000000ULL + ParseEightDigits(p);
    for (; count > 0; --count, ++p) chunk = chunk * 10 + static_cast<unsigned>(*p - '0');
    return chunk;
}

// Appends digits to value, front first: 25 digits go in as 19 and then 6, the second step
// multiplying by 10^6. The caller keeps the total within 38 digits.
void Accumulate(u128& value, std::string_view digits) {
    while (!digits.empty()) {
        const std::size_t count = digits.size() < kChunkDigits ? digits.size() : kChunkDigits;
        const std::uint64_t chunk = ParseChunk(digits.data(), count);
        value = value == 0 ? chunk : value * kPow10[count] + chunk;
        digits.remove_prefix(count);
    }
}

// The magnitude of `n` times 10^pad, when it has at most 38 significant digits.
bool TryFastMagnitude(const Numeral& n, std::size_t pad, u128& out) {
    std::string_view intPart = StripLeadingZeros(n.intDigits);
    // Leading zeros of the fraction may go only when no integer digit precedes them: "0.05"
    // shrinks to "5", but "1.05" must keep its zero to read as 105.
    std::string_view fracPart = intPart.empty() ? StripLeadingZeros(n.fracDigits) : n.fracDigits;
    const std::size_t significant = intPart.size() + fracPart.size();
    out = 0;
    // Zero is accepted before the size test, so it takes the fast path whatever the padding.
    if (significant == 0) return true;
    if (significant + pad > kFastDigits) return false;
    if (significant + pad <= kChunkDigits) {  // the common case: all in one 64-bit word
        std::uint64_t word = ParseChunk(intPart.data(), intPart.size());
        // "12.5" with a pad of 1 becomes 12 x 10 + 5 = 125, then 1250. The digit total of at most
        // 19 keeps every step below 10^19.
        word = word * static_cast<std::uint64_t>(kPow10[fracPart.size()]) + ParseChunk(fracPart.data(), fracPart.size());
        out = word * static_cast<std::uint64_t>(kPow10[pad]);
        return true;
    }
    Accumulate(out, intPart);
    Accumulate(out, fracPart);
    out *= kPow10[pad];
    return true;
}

// The two characters of n start at offset 2n, so 42 is found at 84.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes w with exactly `count` digits (leading zeros) ending at `end`.
char* WriteFixed(std::uint64_t w, std::size_t count, char* end) {
    char* p = end;
    for (; count >= 2; count -= 2) {
        const std::size_t pair = static_cast<std::size_t>(w % 100) * 2;
        w /= 100;
        *--p = kDigitPairs[pair + 1];
        *--p = kDigitPairs[pair];
    }
    // An odd count, such as the 19 of a full chunk, leaves one leading digit after the pairs.
    if (count == 1) *--p = static_cast<char>('0' + w % 10);
    return p;
}

// Writes the digits of w without leading zeros ending at `end`.
char* WriteMinimal(std::uint64_t w, char* end) {
    char* p = end;
    while (w >= 100) {
        const std::size_t pair = static_cast<std::size_t>(w % 100) * 2;
        w /= 100;
        *--p = kDigitPairs[pair + 1];
        *--p = kDigitPairs[pair];
    }
    if (w >= 10) {
        *--p = kDigitPairs[w * 2 + 1];
        *--p = kDigitPairs[w * 2];
    } else {
        *--p = static_cast<char>('0' + w);
    }
    return p;
}

// Writes the decimal digits of v so that they end at `end`; returns where they begin.
char* WriteDigits(u128 v, char* end) {
    constexpr std::uint64_t kChunk = 10000000000000000000ULL;  // 10^19
    char* p = end;
    // Lower chunks need their leading zeros: 5 x 10^19 + 7 must print eighteen zeros between the 5
    // and the 7. A value above UINT64_MAX also exceeds 10^19, so the quotient left for
    // WriteMinimal is never zero here.
    while (v > UINT64_MAX) {
        const auto chunk = static_cast<std::uint64_t>(v % kChunk);
        v /= kChunk;
        p = WriteFixed(chunk, kChunkDigits, p);
    }
    return WriteMinimal(static_cast<std::uint64_t>(v), p);
}

// Writes the integer magnitude `digits` with `scale` digits after the point.
void PlacePoint(std::string& out, bool negative, std::string_view digits, std::size_t scale) {
    // The digits must not be a view into out, which is emptied first.
    out.clear();
    // The 3 covers "-", a leading "0" and the point.
    out.reserve(digits.size() + scale + 3);
    if (negative) out.push_back('-');
    if (scale == 0) {
        out.append(digits);
    } else if (digits.size() < scale) {
        out.append("0.");
        // "5" at scale 3 gets two zeros and becomes "0.005".
        out.append(scale - digits.size(), '0');
        out.append(digits);
    } else {
        // "1250" at scale 2 becomes "12.50"; "25" has no integer digits left and becomes "0.25".
        const std::size_t intLen = digits.size() - scale;
        if (intLen == 0) out.push_back('0');
        out.append(digits.substr(0, intLen));
        out.push_back('.');
        out.append(digits.substr(intLen));
    }
}

void PlacePoint(std::string& out, bool negative, u128 magnitude, std::size_t scale) {
    // The largest 128-bit value has 39 digits.
    char buffer[48];
    char* end = buffer + sizeof buffer;
    const char* begin = WriteDigits(magnitude, end);
    PlacePoint(out, negative, std::string_view(begin, static_cast<std::size_t>(end - begin)), scale);
}

// GMP integer with scope-bound lifetime.
class BigInt {
public:
    BigInt() { mpz_init(m_z); }
    ~BigInt() { mpz_clear(m_z); }
    // A copied mpz_t would share its limbs, and both destructors would free them.
    BigInt(const BigInt&) = delete;
    BigInt& operator=(const BigInt&) = delete;
    mpz_ptr get() { return m_z; }

private:
    mpz_t m_z;
};

// Sets z to the numeral's digits times 10^pad; signed when `withSign`.
void ToBig(const Numeral& n, std::size_t pad, bool withSign, mpz_ptr z) {
    std::string digits;
    digits.reserve(n.intDigits.size() + n.fracDigits.size() + pad + 1);
    // "1.5" with a pad of 2 becomes "1500". Leading zeros do no harm, because the explicit base 10
    // keeps GMP from reading them as an octal prefix.
    digits.append(n.intDigits).append(n.fracDigits).append(pad, '0');
    mpz_set_str(z, digits.c_str(), 10);  // digits were validated by Split
    if (withSign && n.negative) mpz_neg(z, z);
}

void PlacePoint(std::string& out, bool negative, mpz_ptr magnitude, std::size_t scale) {
    // Two extra bytes for a sign and the terminator, as mpz_get_str requires. mpz_sizeinbase may
    // overestimate by one, so the real length is measured afterwards.
    std::string digits(mpz_sizeinbase(magnitude, 10) + 2, '\0');
    mpz_get_str(digits.data(), 10, magnitude);
    digits.resize(std::strlen(digits.c_str()));
    PlacePoint(out, negative, std::string_view(digits), scale);
}

// The 256-bit product of two 128-bit magnitudes, written without heap use: products of
// two 20-digit coin amounts land here. It is built from 64-bit words and handed to GMP in
// its limbs: one a word with GMP's 64-bit limbs, two with mini-gmp's 32-bit ones (the web).
constexpr int kLimbBits = static_cast<int>(sizeof(mp_limb_t) * 8);
static_assert(kLimbBits == 64 || kLimbBits == 32, "the wide product needs 32- or 64-bit limbs");

void PlaceWideProduct(std::string& out, bool negative, u128 a, u128 b, std::size_t scale) {
    const auto lo = [](u128 v) { return static_cast<std::uint64_t>(v); };
    const auto hi = [](u128 v) { return static_cast<std::uint64_t>(v >> 64); };
    const u128 p00 = static_cast<u128>(lo(a)) * lo(b);
    const u128 p01 = static_cast<u128>(lo(a)) * hi(b);
    const u128 p10 = static_cast<u128>(hi(a)) * lo(b);
    const u128 p11 = static_cast<u128>(hi(a)) * hi(b);
    // Schoolbook multiplication in 64-bit halves: mid collects what belongs at 2^64, upper what
    // belongs at 2^128, and the high half of each sum is carried on. Summing in 128 bits keeps
    // those carries. With a = b = 2^64 only p11 is 1, giving the words 0, 0, 1, 0.
    const u128 mid = static_cast<u128>(hi(p00)) + lo(p01) + lo(p10);
    const u128 upper = static_cast<u128>(hi(mid)) + hi(p01) + hi(p10) + lo(p11);
    const std::uint64_t words[4] = {lo(p00), lo(mid), lo(upper), hi(upper) + hi(p11)};
    mp_limb_t limbs[8];
    mp_size_t size = 0;
    for (std::uint64_t w : words) {
        // Limbs go least significant first, as GMP expects. The trimming below is needed because
        // mpn_get_str demands a nonzero top limb.
        limbs[size++] = static_cast<mp_limb_t>(w);
        if constexpr (kLimbBits == 32) limbs[size++] = static_cast<mp_limb_t>(w >> 32);
    }
    while (size > 1 && limbs[size - 1] == 0) --size;

    unsigned char raw[96];  // 2^256 has 78 digits
    std::size_t count = mpn_get_str(raw, 10, limbs, size);
    std::size_t first = 0;
    while (first + 1 < count && raw[first] == 0) ++first;  // mpn_get_str may lead with zeros
    char text[96];
    // mpn_get_str yields digit values 0 to 9, not characters.
    for (std::size_t i = first; i < count; ++i) text[i - first] = static_cast<char>('0' + raw[i]);
    PlacePoint(out, negative, std::string_view(text, count - first), scale);
}

// Two operands with the zeros each needs to reach the common scale: "1.5" and "2.25" give scale 2
// and pads 1 and 0.
struct Aligned {
    Numeral left;
    Numeral right;
    std::size_t scale;
    std::size_t LeftPad() const { return scale - left.Scale(); }
    std::size_t RightPad() const { return scale - right.Scale(); }
};

Aligned Align(std::string_view left, std::string_view right) {
    Aligned a{Parse(left), Parse(right), 0};
    a.scale = a.left.Scale() > a.right.Scale() ? a.left.Scale() : a.right.Scale();
    return a;
}

// Signed sum of the aligned operands, the right one negated when `subtract`.
void AddSigned(std::string_view left, std::string_view right, bool subtract, std::string& out) {
    const Aligned a = Align(left, right);
    const bool leftNeg = a.left.negative;
    // Subtracting flips the right sign, so 5 - (-3) adds magnitudes. "1.5" - "2.25" compares 150
    // with 225 under opposite signs and yields "-0.75".
    const bool rightNeg = a.right.negative != subtract;
    u128 l = 0;
    u128 r = 0;
    if (TryFastMagnitude(a.left, a.LeftPad(), l) && TryFastMagnitude(a.right, a.RightPad(), r)) {
        if (leftNeg == rightNeg) {
            const u128 sum = l + r;  // both below 10^38: cannot wrap
            // A zero sum loses its minus: "-0" + "-0" is "0", with the scale kept.
            PlacePoint(out, leftNeg && sum != 0, sum, a.scale);
        } else if (l >= r) {
            const u128 diff = l - r;
            PlacePoint(out, leftNeg && diff != 0, diff, a.scale);
        } else {
            PlacePoint(out, rightNeg, r - l, a.scale);
        }
        return;
    }
    BigInt bl, br;
    ToBig(a.left, a.LeftPad(), true, bl.get());
    ToBig(a.right, a.RightPad(), true, br.get());
    // ToBig applied the signs as written, not rightNeg, so the subtraction still has to happen
    // here.
    if (subtract)
        mpz_sub(bl.get(), bl.get(), br.get());
    else
        mpz_add(bl.get(), bl.get(), br.get());
    const bool negative = mpz_sgn(bl.get()) < 0;
    // PlacePoint adds the minus itself and needs a bare magnitude.
    mpz_abs(bl.get(), bl.get());
    PlacePoint(out, negative, bl.get(), a.scale);
}

}  // namespace

bool DecimalArithmetic::IsWellFormed(std::string_view text) {
    Numeral n;
    return Split(text, n);
}

void DecimalArithmetic::Add(std::string_view left, std::string_view right, std::string& out) {
    AddSigned(left, right, false, out);
}

void DecimalArithmetic::Subtract(std::string_view left, std::string_view right, std::string& out) {
    AddSigned(left, right, true, out);
}

void DecimalArithmetic::Multiply(std::string_view left, std::string_view right, std::string& out) {
    const Aligned a = Align(left, right);
    // The sign follows the texts, not the values: "-1" x "0" is "-0".
    const bool negative = a.left.negative != a.right.negative;
    // Both operands were padded to the larger scale, so the product carries it twice: "1.5" x "2"
    // is 15 x 20 = 300 at scale 2, "3.00".
    const std::size_t scale = 2 * a.scale;
    u128 l = 0;
    u128 r = 0;
    u128 product = 0;
    if (TryFastMagnitude(a.left, a.LeftPad(), l) && TryFastMagnitude(a.right, a.RightPad(), r)) {
        // True when the product does not fit in 128 bits; l and r are intact and are multiplied
        // again at full width.
        if (__builtin_mul_overflow(l, r, &product))
            PlaceWideProduct(out, negative, l, r, scale);
        else
            PlacePoint(out, negative, product, scale);
        return;
    }
    BigInt bl, br;
    ToBig(a.left, a.LeftPad(), false, bl.get());
    ToBig(a.right, a.RightPad(), false, br.get());
    mpz_mul(bl.get(), bl.get(), br.get());
    PlacePoint(out, negative, bl.get(), scale);
}

void DecimalArithmetic::Divide(std::string_view left, std::string_view right, std::string& out) {
    const Aligned a = Align(left, right);
    // Comes after Align, so a malformed operand is reported ahead of a zero divisor. The divisions
    // below rely on it.
    if (IsZero(a.right)) throw DivideByZeroError();
    // Taken from the texts as in Multiply, so "-1" / "1000" gives "-0.00".
    const bool negative = a.left.negative != a.right.negative;
    // Quotients carry at least two decimals and are truncated, never rounded.
    const std::size_t scale = a.scale < 2 ? 2 : a.scale;
    u128 l = 0;
    u128 r = 0;
    // The scale test guards the index into kPow10: a text with 40 decimals can still have one
    // significant digit and pass TryFastMagnitude.
    if (scale <= kFastDigits && TryFastMagnitude(a.left, a.LeftPad(), l) &&
        TryFastMagnitude(a.right, a.RightPad(), r)) {
        u128 numerator = 0;
        if (!__builtin_mul_overflow(l, kPow10[scale], &numerator)) {
            // The common scale cancels out, leaving only the 10^scale factor: "2" / "3" is 200 / 3
            // = 66, written "0.66".
            PlacePoint(out, negative, numerator / r, scale);
            return;
        }
    }
    BigInt bl, br;
    ToBig(a.left, a.LeftPad() + scale, false, bl.get());  // L x 10^scale
    ToBig(a.right, a.RightPad(), false, br.get());
    // Truncates toward zero, like the native division above.
    mpz_tdiv_q(bl.get(), bl.get(), br.get());
    PlacePoint(out, negative, bl.get(), scale);
}

int DecimalArithmetic::Compare(std::string_view left, std::string_view right) {
    const Aligned a = Align(left, right);
    u128 l = 0;
    u128 r = 0;
    if (TryFastMagnitude(a.left, a.LeftPad(), l) && TryFastMagnitude(a.right, a.RightPad(), r)) {
        const bool leftNeg = a.left.negative && l != 0;  // "-0" is zero
        const bool rightNeg = a.right.negative && r != 0;
        if (leftNeg != rightNeg) return leftNeg ? -1 : 1;
        // Between two negatives the larger magnitude is the smaller number: for -3 and -5 this is
        // -1, and the result is 1.
        const int byMagnitude = l < r ? -1 : (l > r ? 1 : 0);
        return leftNeg ? -byMagnitude : byMagnitude;
    }
    BigInt bl, br;
    ToBig(a.left, a.LeftPad(), true, bl.get());
    ToBig(a.right, a.RightPad(), true, br.get());
    const int c = mpz_cmp(bl.get(), br.get());
    // mpz_cmp promises only the sign of its result, so it is reduced to -1, 0 or 1.
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}
