#!/usr/bin/env python3
"""Values of about 38 digits for tests/calculus/DoubleExtendedTest.cpp, computed outside the program.

Each row is e^x, ln x, or the value of a number's text, at 400 bits (mpmath), split as the program holds
it: Hi the value rounded to 64 significant bits (an Extended), Lo the rest rounded to 64 bits; both are
written as exact hexadecimal literals.

    python3 WideNumbers.py      # the rows of WideNumbers.AgreeWithValuesComputedOutside
"""
import mpmath

mpmath.mp.prec = 400


def split(v):
    with mpmath.workprec(64):
        hi = +v
    lo = v - hi
    with mpmath.workprec(64):
        lo = +lo
    return hi, lo


def literal(v):
    if v == 0:
        return '0.0L'
    sign, man, exp, _ = v._mpf_
    return ('-' if sign else '') + f'0x{int(man):x}p{exp}L'


def number(text):
    """The value of a number as a formula's text writes it: "-(2*10^(-5))"."""
    return mpmath.mpf(text.replace('*10^', 'E').replace('(', '').replace(')', ''))


def row(kind, text, v):
    hi, lo = split(v)
    return f'      {{"{kind}", "{text}", {literal(hi)}, {literal(lo)}}},'


def main():
    for t in ['1', '-0.5', '120.000000017', '-60.123456789', '11000.5', '-11000.25', '0.00001', '700']:
        print(row('exp', t, mpmath.exp(number(t))))
    for t in ['2', '0.5', '(1.2*10^(-4000))', '123456.789', '1.0000001', '(4.5*10^4000)']:
        print(row('ln', t, mpmath.log(number(t))))
    for t in ['-66514.5', '0.1602', '(1.64622*10^(-6))', '-(2*10^(-5))', '(1*10^60)', '(1*10^(-30))', '0',
              '12345678901234567890123456789012345678', '(2.65*10^(-261))']:
        print(row('read', t, number(t)))


if __name__ == '__main__':
    main()
