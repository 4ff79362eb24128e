#pragma once
// The "A OP B" calculator behind `pawlor-tools calc`: one expression, or a stream of them
// one per line. Results are written exactly as BigDecimal writes them, comparisons as
// "true"/"false".
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

class DecimalCalculator {
public:
    enum class Op { Add, Subtract, Multiply, Divide, Less, Greater, Equal, NotEqual };

    // "+ - x * / < > == !="; "x" and "*" both multiply.
    static std::optional<Op> ParseOp(std::string_view text);

    // Writes the result into `out`. Both operands must be numerals, also for == and !=
    // (which then compare texts). Throws DecimalFormatError or DivideByZeroError.
    static void Evaluate(std::string_view left, Op op, std::string_view right, std::string& out);

    enum class Status { Ok, Failed, BadInput };  // Failed: division by zero
    struct Outcome {
        Status status = Status::Ok;
        std::string message;  // what went wrong, with the line number in batch mode
    };

    // One expression given as its three parts.
    static Outcome EvaluateOne(std::string_view left, std::string_view op, std::string_view right,
                               std::string& out);

    // Reads "A OP B" lines from `in` and writes one result line each to `out`, in order.
    // Stops at the first bad line; the results before it are written.
    static Outcome RunBatch(std::FILE* in, std::FILE* out);
};
