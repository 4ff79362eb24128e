#!/usr/bin/env python3
"""The work of `pawlor-tools calc --batch` done with Python's decimal module.

Reads "A OP B" lines of integer amounts from standard input and prints one result per
line: exact sums, differences and products, "true"/"false" for comparisons.
"""
import decimal
import operator
import sys

decimal.getcontext().prec = 1000  # exact for every amount the comparison generates

OPS = {
    "+": operator.add,
    "-": operator.sub,
    "x": operator.mul,
    "*": operator.mul,
    "<": lambda a, b: "true" if a < b else "false",
    ">": lambda a, b: "true" if a > b else "false",
}


def main():
    D = decimal.Decimal
    out = []
    append = out.append
    for line in sys.stdin:
        a, op, b = line.split()
        append(str(OPS[op](D(a), D(b))))
    out.append("")
    sys.stdout.write("\n".join(out))


if __name__ == "__main__":
    main()
