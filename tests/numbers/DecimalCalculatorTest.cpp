/*
 * Drives the calculator's batch mode through in-memory streams and compares the whole output, the
 * status and the message. The large batch takes its expected answers from the single-expression
 * evaluator, so it checks line reading and order rather than arithmetic. The smaller batches fix
 * what is written and reported when a line cannot be answered.
 */
#include "numbers/DecimalCalculator.h"

#include "numbers/BigDecimal.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct BatchRun {
    DecimalCalculator::Outcome outcome;
    std::string output;
};

// The output stream must be closed before buffer and size are read, because open_memstream only
// guarantees them after a flush or close. The buffer then belongs to the caller, hence the free
// after copying it. The input is opened for reading only, so the const_cast leads to no write.
BatchRun RunBatch(const std::string& input) {
    std::FILE* in = fmemopen(const_cast<char*>(input.data()), input.size(), "r");
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    BatchRun run{DecimalCalculator::RunBatch(in, out), {}};
    std::fclose(out);
    std::fclose(in);
    run.output.assign(buffer, size);
    std::free(buffer);
    return run;
}

TEST(DecimalCalculatorTest, BatchAnswersEveryLineInOrderAcrossReadChunks) {
    // Enough lines to cross the reader's buffer many times, one of them far longer than it.
    std::string input;
    std::string expected;
    for (int i = 0; i < 20000; ++i) {
        const std::string a = std::to_string(i) + "123456789012345678";
        const std::string b = std::to_string(i * 7) + ".5";
        const char* ops[] = {"+", "-", "x", "/", "<", ">"};
        // Cycles through six operators, with "x" as multiplication, so numbers and true/false
        // answers alternate in the output.
        const std::string op = ops[i % 6];
        input += a + " " + op + " " + b + "\n";
        std::string result;
        DecimalCalculator::Evaluate(a, *DecimalCalculator::ParseOp(op), b, result);
        expected += result + "\n";
    }
    // Adding 1 to 200000 nines carries through every digit and gives a 1 followed by 200000 zeros.
    // The answer must end in a newline although the input line does not.
    const std::string huge(200000, '9');
    input += huge + " + 1";  // no final newline
    expected += "1" + std::string(200000, '0') + "\n";

    const BatchRun run = RunBatch(input);
    EXPECT_EQ(run.outcome.status, DecimalCalculator::Status::Ok) << run.outcome.message;
    // A plain truth check keeps a mismatch from printing both very long texts.
    EXPECT_TRUE(run.output == expected);
}

// Lines are counted from 1. A division by zero ends as Failed, while a line that cannot be read
// ends as BadInput. In the first case "3 + 3" is never answered, so the output stops at "2".
TEST(DecimalCalculatorTest, BatchStopsAtTheFirstBadLineAfterWritingTheResultsBefore) {
    struct Case {
        std::string input;
        DecimalCalculator::Status status;
        std::string message;
        std::string output;
    };
    using S = DecimalCalculator::Status;
    const Case cases[] = {
        {"1 + 1\n2 / 0.00\n3 + 3\n", S::Failed, "line 2: DivideByZeroError", "2\n"},
        {"1 + 1\n2 + 2\n1 + x\n", S::BadInput, "line 3: malformed decimal text \"x\"", "2\n4\n"},
        {"1 plus 1\n", S::BadInput, "line 1: unknown operator \"plus\" (use + - x * / < > == !=)", ""},
        {"1 +\n", S::BadInput, "line 1: expected \"A OP B\", got \"1 +\"", ""},
        {"1 + 1 + 1\n", S::BadInput, "line 1: expected \"A OP B\", got \"1 + 1 + 1\"", ""},
        {"   \n", S::BadInput, "line 1: expected \"A OP B\", got \"   \"", ""},
    };
    for (const Case& c : cases) {
        const BatchRun run = RunBatch(c.input);
        EXPECT_EQ(run.outcome.status, c.status) << c.input;
        EXPECT_EQ(run.outcome.message, c.message) << c.input;
        EXPECT_EQ(run.output, c.output) << c.input;
    }
}

TEST(DecimalCalculatorTest, EqualityComparesTextsOfWellFormedOperands) {
    std::string out;
    EXPECT_EQ(DecimalCalculator::EvaluateOne("2.00", "==", "2", out).status, DecimalCalculator::Status::Ok);
    EXPECT_EQ(out, "false");
    EXPECT_EQ(DecimalCalculator::EvaluateOne("2.00", "!=", "2", out).status, DecimalCalculator::Status::Ok);
    EXPECT_EQ(out, "true");
    // Identical texts are still rejected when they are not numerals, so equality checks the form
    // of its operands first.
    EXPECT_EQ(DecimalCalculator::EvaluateOne("a", "==", "a", out).status, DecimalCalculator::Status::BadInput);
}

}  // namespace
