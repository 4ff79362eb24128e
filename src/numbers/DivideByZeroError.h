#pragma once
// Raised by BigDecimal division when the divisor is zero ("0", "0.0", "-0", ...).
#include <stdexcept>

class DivideByZeroError : public std::domain_error {
public:
    DivideByZeroError() : std::domain_error("DivideByZeroError") {}
};
