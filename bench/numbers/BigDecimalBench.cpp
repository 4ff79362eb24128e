// Cost of one BigDecimal operation on coin amounts of 6, 15 and 30 digits.
#include "numbers/BigDecimal.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Two amounts of `digits` digits each, the second with two decimals as prices often have.
struct Operands {
    BigDecimal left;
    BigDecimal right;
};

// Builds both numbers from repeating digits. For 6 digits a is "123456" and b is "9876.54"; after
// nine digits the pattern starts again. The right operand begins with 9, so BM_Divide never
// divides by zero. It also has two integer digits fewer than the left one, so differences are
// positive and BM_Less compares numbers of unequal length. Use at least 3 digits, or nothing
// stands before the point.
Operands Amounts(int digits) {
    std::string a;
    std::string b;
    for (int i = 0; i < digits; ++i) {
        a.push_back(static_cast<char>('1' + i % 9));
        if (i == digits - 2) b.push_back('.');
        b.push_back(static_cast<char>('9' - i % 9));
    }
    return {BigDecimal(a), BigDecimal(b)};
}

template <typename Operation>
void Run(benchmark::State& state, Operation operation) {
    // The operands are parsed once before the loop, so only the operation is timed.
    const Operands o = Amounts(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(operation(o.left, o.right));
}

void BM_Add(benchmark::State& s) { Run(s, [](const BigDecimal& l, const BigDecimal& r) { return l + r; }); }
void BM_Subtract(benchmark::State& s) { Run(s, [](const BigDecimal& l, const BigDecimal& r) { return l - r; }); }
void BM_Multiply(benchmark::State& s) { Run(s, [](const BigDecimal& l, const BigDecimal& r) { return l * r; }); }
void BM_Divide(benchmark::State& s) { Run(s, [](const BigDecimal& l, const BigDecimal& r) { return l / r; }); }
void BM_Less(benchmark::State& s) { Run(s, [](const BigDecimal& l, const BigDecimal& r) { return l < r; }); }

}  // namespace

// Each Arg is the digit count that Run reads through state.range(0).
BENCHMARK(BM_Add)->Arg(6)->Arg(15)->Arg(30);
BENCHMARK(BM_Subtract)->Arg(6)->Arg(15)->Arg(30);
BENCHMARK(BM_Multiply)->Arg(6)->Arg(15)->Arg(30);
BENCHMARK(BM_Divide)->Arg(6)->Arg(15)->Arg(30);
BENCHMARK(BM_Less)->Arg(6)->Arg(15)->Arg(30);
