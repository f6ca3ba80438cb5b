#!/usr/bin/env python3
"""The labels of Regression for tests/calculus/RegressTest.cpp, computed outside the program.

The standard deviation and R^2 describe the formula the dialog shows as the formula engine draws it:
its value at each x is the formula's exact value (its decimal numbers, 60 digits) rounded to the twelve
significant digits the engine gives its results. The deviation is sqrt(sum of (y - value)^2 / (n - 1));
R^2 is SSreg / SStot around the mean of y (of ln y for the power and exponential types), 1 where it lies
just above 1, "Error" without spread of y. Both are written with seven decimals as the dialog writes them.

    python3 FormulaStatistics.py        # the rows of StatisticsDescribeTheFormulaAsDrawn (`five`: the
                                        # help page's five points)
"""
import re
from decimal import Decimal as D, getcontext, ROUND_HALF_EVEN

getcontext().prec = 60


def dexp(v):
    return v.exp()


def dln(v):
    return v.ln()


def value(formula, x):
    """The formula's exact value at x (60 digits)."""
    text = re.sub(r'(\d+(?:\.\d+)?)', r'D("\1")', formula)
    text = text.replace('^', '**').replace('exp(', 'dexp(').replace('ln(', 'dln(')
    return eval(text, {'D': D, 'dexp': dexp, 'dln': dln, 'x': D(x)})


def twelve(v):
    """v rounded to twelve significant digits, as the engine rounds its results."""
    if v == 0:
        return v
    return v.quantize(D(1).scaleb(v.adjusted() - 11), rounding=ROUND_HALF_EVEN)


def seven(v):
    """The text of FloatToFormulaText7: seven decimals from 0.001 to 1000000, otherwise m*10^e."""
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
    ys = [D(y) for _, y in points]
    values = [twelve(value(formula, x)) for x, _ in points]
    n = len(points)
    deviation = (sum((y - v) ** 2 for y, v in zip(ys, values)) / (n - 1)).sqrt()
    fy = [y.ln() for y in ys] if log_y else ys
    fv = [v.ln() for v in values] if log_y else values
    mean = sum(fy) / n
    total = sum((y - mean) ** 2 for y in fy)
    if all(y == ys[0] for y in ys):
        r2 = 'Error'
    else:
        r = sum((v - mean) ** 2 for v in fv) / total
        if 1 < r < D('1.0001'):
            r = D(1)
        r2 = seven(r) if 0 <= r <= 2 else 'Error'
    return f'Standard deviation={seven(deviation)}', f'R^2={r2}'


FIVE = [('1', '2.1'), ('2', '3.9'), ('3', '6.2'), ('4', '7.8'), ('5', '10.1')]
CASES = [
    # name, points, type, power, formula the dialog shows
    ('a line a million from 0', [(str(x), str(x + 9999999)) for x in range(1, 6)], 1, 2, '1*x+(9.999999*10^6)'),
    ('a constant of 1E-5', [(str(x), '0.00001') for x in range(1, 4)], 1, 2, '0*x+(1*10^(-5))'),
    ('1E60 (1E-30)^x', [(str(x), f'1E{60 - 30 * x}') for x in range(5)], 6, 2, '(1*10^60)*(1*10^(-30))^x'),
    ('help: linear', FIVE, 1, 2, '1.99*x+0.05'),
    ('help: power', FIVE, 4, 2, '2.0645148*x^0.9753847'),
    ('help: polynomial, n=2', FIVE, 7, 2, '0.0214286*x^2+1.8614286*x+0.2'),
    ('help: best fit', FIVE, 8, 2, '0.108333333*x^4-1.283333333*x^3+5.24166667*x^2-6.5666667*x+4.6'),
    ('help: exponential', [('0', '1'), ('1', '2.7'), ('2', '7.4'), ('3', '20.1'), ('4', '54.6')], 5, 2,
     '0.9975928*exp(1.0007536*x)'),
]


def main():
    for name, points, kind, power, formula in CASES:
        deviation, r2 = labels(points, formula, kind in (4, 5, 6))
        rows = 'five' if points is FIVE else '{' + ', '.join(f'{{{x}L, {y}L}}' for x, y in points) + '}'
        print(f'      {{"{name}", {rows}, {kind}, {power}, "{formula}", "{deviation}", "{r2}"}},')


if __name__ == '__main__':
    main()
