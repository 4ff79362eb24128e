// The tables of cases that hold the web edition to the desktop's output, run under node
// (ctest in build-web): number texts, the cipher and digests, decimal amounts whose
// products go through GMP's limbs (32-bit ones in mini-gmp), and the stored save texts. Prints "N passed, N failed".
#include "engine/core/NumberCharsCases.h"
#include "engine/crypto/CryptoChecks.h"
#include "numbers/BigDecimal.h"
#include "player/SaveTextCases.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Product {
    const char* left;
    const char* op;
    const char* right;
    const char* result;
};
// The same answers the desktop's GMP gives (tests/numbers): the wide product of two
// 20-digit amounts, carries across every limb, and the other operations on long amounts.
const Product kAmounts[] = {
    {"12345678901234567890", "*", "98765432109876543210", "1219326311370217952237463801111263526900"},
    {"99999999999999999999", "*", "99999999999999999999", "9999999999999999999800000000000000000001"},
    {"4294967296", "*", "4294967296", "18446744073709551616"},
    {"-18446744073709551616", "*", "18446744073709551616", "-340282366920938463463374607431768211456"},
    {"1.5", "*", "2.25", "3.3750"},
    {"340282366920938463463374607431768211456", "/", "18446744073709551616", "18446744073709551616.00"},
    {"99999999999999999999999999", "+", "1", "100000000000000000000000000"},
    {"1", "-", "100000000000000000000000000", "-99999999999999999999999999"},
};

std::vector<std::string> AmountFailures() {
    std::vector<std::string> failures;
    for (const Product& p : kAmounts) {
        const BigDecimal l(p.left), r(p.right);
        const std::string op = p.op;
        const BigDecimal got = op == "*" ? l * r : op == "/" ? l / r : op == "+" ? l + r : l - r;
        if (got.GetValue() != p.result) {
            failures.push_back(std::string(p.left) + " " + p.op + " " + p.right + " gave " + got.GetValue());
        }
    }
    return failures;
}

}  // namespace

int main() {
    struct Group {
        const char* name;
        std::vector<std::string> failures;
    };
    const Group groups[] = {
        {"number texts", NumberCharsCases::Failures()},
        {"cipher and digests", CryptoChecks::Failures()},
        {"decimal amounts", AmountFailures()},
        {"save texts", SaveTextCases::Failures()},
    };
    int passed = 0, failed = 0;
    for (const Group& g : groups) {
        for (const std::string& f : g.failures) std::printf("FAIL %s: %s\n", g.name, f.c_str());
        (g.failures.empty() ? passed : failed) += 1;
        std::printf("%s %s\n", g.failures.empty() ? "ok  " : "FAIL", g.name);
    }
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
