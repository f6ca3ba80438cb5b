#!/usr/bin/env python3
"""The labels of Regression for tests/calculus/RegressTest.cpp, computed outside the program.

The standard deviation and R^2 describe the text the dialog shows: its own value at each x of the
table is the exact value of the text (its decimal numbers as written, 120 digits) at x as typed,
rounded once to an Extended (64 significant bits), the precision in which the table holds y. The deviation is sqrt(sum of (y - value)^2 / (n - 1)); R^2
is SSreg / SStot around the mean of y (of ln y for the power and exponential types), 1 where it lies
just above 1, "Error" without spread of y. Both are written with seven decimals as the dialog writes
them, from their exact values.

    python3 FormulaStatistics.py        # the rows of StatisticsAreThoseOfTheTextShown (`five`: the help
                                        # page's five points; a file name: the points of that file)
"""
import os
import re
from decimal import Decimal as D, ROUND_HALF_EVEN

import mpmath

mpmath.mp.dps = 120
HERE = os.path.dirname(os.path.abspath(__file__))


def extended(v):
    """v rounded to an Extended (64 significant bits)."""
    with mpmath.workprec(64):
        return +mpmath.mpf(v)


def value(formula, x):
    """The text's exact value at x."""
    text = re.sub(r'(\d+(?:\.\d+)?)', r'N("\1")', formula)
    text = text.replace('^', '**').replace('exp(', 'E(').replace('ln(', 'L(')
    return eval(text, {'N': mpmath.mpf, 'E': mpmath.exp, 'L': mpmath.log, 'x': x})


def seven(v):
    """The text of FloatToFormulaText7: seven decimals from 0.001 to 1000000, otherwise m*10^e."""
    v = D(mpmath.nstr(v, 60, min_fixed=-10**6, max_fixed=10**6))
    if v == 0 or D('0.001') <= abs(v) <= D(1000000):
        t = format(v.quantize(D('1E-7'), rounding=ROUND_HALF_EVEN), 'f')
    else:
        e = v.adjusted()
        m = (v.scaleb(-e)).quantize(D('1E-7'), rounding=ROUND_HALF_EVEN)
        mt = format(m, 'f').rstrip('0').rstrip('.')
        return f"{mt}*10^{e if e >= 0 else f'({e})'}"
    if '.' in t:
        t = t.rstrip('0').rstrip('.')
    return '0' if t == '-0' else t


def labels(points, formula, log_y):
    xs = [mpmath.mpf(x) for x, _ in points]
    ys = [extended(y) for _, y in points]
    values = [extended(value(formula, x)) for x in xs]
    n = len(points)
    deviation = mpmath.sqrt(sum((y - v) ** 2 for y, v in zip(ys, values)) / (n - 1))
    fy = [mpmath.log(y) for y in ys] if log_y else ys
    fv = [mpmath.log(v) for v in values] if log_y else values
    mean = sum(fy) / n
    total = sum((y - mean) ** 2 for y in fy)
    if all(y == ys[0] for y in ys):
        r2 = 'Error'
    else:
        r = sum((v - mean) ** 2 for v in fv) / total
        if 1 < r < mpmath.mpf('1.0001'):
            r = mpmath.mpf(1)
        r2 = seven(r) if 0 <= r <= 2 else 'Error'
    return f'Standard deviation={seven(deviation)}', f'R^2={r2}'


def read(name):
    """The points of a file of tests/data/regression: its first two columns."""
    with open(os.path.join(HERE, name)) as lines:
        return [tuple(line.split()[:2]) for line in lines if line.strip() and not line.startswith('#')]


FIVE = [('1', '2.1'), ('2', '3.9'), ('3', '6.2'), ('4', '7.8'), ('5', '10.1')]
TEN_YEARS = [('2010', '86.812'), ('2011', '89.488'), ('2012', '92.164'), ('2013', '98.84'), ('2014', '101.516'),
             ('2015', '104.192'), ('2016', '106.868'), ('2017', '109.544'), ('2018', '112.22'), ('2019', '114.896')]
CASES = [
    # name, points (a file's name: its points), type, power, formula the dialog shows
    ('a line a million from 0', [(str(x), str(x + 9999999)) for x in range(1, 6)], 1, 2, '1*x+(9.999999*10^6)'),
    ('a constant of 1E-5', [(str(x), '0.00001') for x in range(1, 4)], 1, 2, '0*x+(1*10^(-5))'),
    ('1E60 (1E-30)^x', [(str(x), f'1E{60 - 30 * x}') for x in range(5)], 6, 2, '(1*10^60)*(1*10^(-30))^x'),
    ('2.5 x at 1000..1010, n=9', 'ExactLineNearAThousand.txt', 7, 9,
     '0*x^9+0*x^8+0*x^7+0*x^6+0*x^5+0*x^4+0*x^3+0*x^2+2.5*x+0'),
    ('the exact quartic, n=4', 'ExactQuarticOverYears.txt', 7, 4,
     '-(2*10^(-5))*x^4+0.16*x^3-479.7*x^2+638801.5*x-(3.188029*10^8)'),
    ('the exact quadratic over Julian days, n=2', 'ExactQuadraticOverJulianDays.txt', 7, 2,
     '-0.01*(x-2459015)^2-0.04*(x-2459015)+4.5225'),
    ('noisy years, n=6', 'NoisyYears.txt', 7, 6,
     '-(3.073*10^(-6))*(x-2001)^6+(6.9921*10^(-5))*(x-2001)^5+(6.3871*10^(-4))*(x-2001)^4'
     '-0.01376173*(x-2001)^3-0.1372456*(x-2001)^2+2.490079*(x-2001)+100.1894'),
    ('values near 1.2E9 at x to a million, n=3', 'LargeValues.txt', 7, 3,
     '(8.171266*10^(-14))*x^3-(1.0013716*10^(-4))*x^2+300.0673767*x+(1.1999913*10^9)'),
    ('an exponential to 1E52', [('0', '1'), ('0.005', '1.1420074E26'), ('0.01', '1.3041809E52')], 5, 2,
     '1*exp(12000.0000017*x)'),
    ('ten years, n=9', TEN_YEARS, 7, 9,
     '(3.0864*10^(-4))*(x-2014.5)^9-(6.94444*10^(-4))*(x-2014.5)^8-0.01124331*(x-2014.5)^7'
     '+0.02569443*(x-2014.5)^6+0.1130778*(x-2014.5)^5-0.2662325*(x-2014.5)^4-0.2227009*(x-2014.5)^3'
     '+0.5283414*(x-2014.5)^2+2.72478*(x-2014.5)+102.738157'),
    ('clustered years, n=7', 'ClusteredYears.txt', 7, 7,
     '-0.0468*(x-1990.19)^7-2.36962*(x-1990.19)^6+167.440123*(x-1990.19)^5+42.6336144*(x-1990.19)^4'
     '-9.7133357*(x-1990.19)^3-1.252981804*(x-1990.19)^2+0.591205*(x-1990.19)+100.09905'),
    ('help: linear', FIVE, 1, 2, '1.99*x+0.05'),
    ('help: power', FIVE, 4, 2, '2.0645148*x^0.9753847'),
    ('help: polynomial, n=2', FIVE, 7, 2, '0.0214286*x^2+1.8614286*x+0.2'),
    ('help: best fit', FIVE, 8, 2, '0.108333333*x^4-1.283333333*x^3+5.24166667*x^2-6.5666667*x+4.6'),
    ('help: exponential', [('0', '1'), ('1', '2.7'), ('2', '7.4'), ('3', '20.1'), ('4', '54.6')], 5, 2,
     '0.9975928*exp(1.0007536*x)'),
]


def main():
    for name, points, kind, power, formula in CASES:
        rows = points if isinstance(points, list) else read(points)
        log_y = kind in (4, 5, 6) or (kind == 8 and 'exp(' in formula)
        deviation, r2 = labels(rows, formula, log_y)
        if points is FIVE:
            source = 'five, nullptr'
        elif isinstance(points, str):
            source = '{}, "' + points + '"'
        else:
            source = '{' + ', '.join(f'{{{x}L, {y}L}}' for x, y in points) + '}, nullptr'
        print(f'      {{"{name}", {source}, {kind}, {power}, "{formula}", "{deviation}", "{r2}"}},')


if __name__ == '__main__':
    main()
