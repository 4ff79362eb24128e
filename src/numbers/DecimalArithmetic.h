#pragma once
// The arithmetic behind BigDecimal, working on numeral texts without owning them so hot
// callers (BigDecimal, the batch calculator) can reuse one output buffer per result.
//
// Operands are aligned to the larger scale, computed as integers and the point is put
// back; results keep every digit the alignment produced (no normalisation). Amounts whose
// aligned digits fit in 128 bits are computed natively, larger ones through GMP; both
// paths write identical texts.
//
// Accepted text: an optional leading "-", then digits with at most one "." among them and
// at least one digit in all (".5" reads as 0.5, "5." as 5). Anything else raises
// DecimalFormatError; a zero divisor raises DivideByZeroError.
#include <string>
#include <string_view>

class DecimalArithmetic {
public:
    static bool IsWellFormed(std::string_view text);

    // Each writes its result into `out`, replacing what was there.
    static void Add(std::string_view left, std::string_view right, std::string& out);
    static void Subtract(std::string_view left, std::string_view right, std::string& out);
    static void Multiply(std::string_view left, std::string_view right, std::string& out);
    static void Divide(std::string_view left, std::string_view right, std::string& out);

    // -1, 0 or 1 by numeric value ("2.00" and "2" compare equal).
    static int Compare(std::string_view left, std::string_view right);
};
