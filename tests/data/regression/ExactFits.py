#!/usr/bin/env python3
"""Exact least-squares fits for tests/calculus/RegressTest.cpp, computed outside the program.

Makes the test tables (decimal data), fits each model by solving its normal equations exactly in
rational arithmetic (fractions.Fraction) on the decimal values, or at 80 digits with mpmath where the
model takes logarithms, and prints the rows of FormulaDrawsTheExactLeastSquaresFit: X, Y and the exact
fit's value at X, with R^2 of the exact fit. Best Fit Curve lists every candidate's exact R^2.

    python3 ExactFits.py            # the C++ rows
    python3 ExactFits.py --best     # the exact R^2 of the candidates of each best-fit case
    python3 ExactFits.py --rows noisy_years 7 5 > NoisyYearsDegree5.txt
                                    # X, Y and the exact fit, the rows file of the end-to-end test
    python3 ExactFits.py --centred .
                                    # the files of the polynomial fits of data far from 0, near 0 and
                                    # exactly on polynomials, with the round numbers they may be
                                    # written about
"""
import sys
from fractions import Fraction as F

import mpmath

mpmath.mp.dps = 80


def noise(i, amplitude):
    """Deterministic noise in thousandths of the amplitude."""
    return F((i * 7919 + 13) % 1000 - 500, 1000) * amplitude


def decimal(v, places):
    q = round(F(v) * 10**places)
    sign = '-' if q < 0 else ''
    q = abs(q)
    return f"{sign}{q // 10**places}.{q % 10**places:0{places}d}".rstrip('0').rstrip('.')


def tables():
    near0 = [(decimal(F(i - 9, 10), 1), decimal(2 - F(i - 9, 20) + 3 * F(i - 9, 10) ** 2 + noise(i, F(1, 5)), 4))
             for i in range(19)]
    noisy20 = [(str(x), decimal(10 + 2 * x - F(5, 100) * x * x + noise(x, 3), 4)) for x in range(1, 21)]
    cubic_years = [(str(x), decimal(F(1, 100) * (x - 2001) ** 3 - F(3, 10) * (x - 2001) ** 2
                                    + F(5, 100) * (x - 2001) + 7, 2)) for x in range(1990, 2013)]
    noisy_years = [(str(x), decimal(100 + 2 * (x - 2001) - F(1, 10) * (x - 2001) ** 2 + noise(x, 5), 4))
                   for x in range(1990, 2013)]
    # A line a thousand million away from x = 0, where sums of x^2 cancel all but a few digits.
    far_line = [(str(1000000000 + x), decimal(3 + F(x, 2) + noise(x * x, 1), 4)) for x in range(1, 11)]
    # y = exp(20000 - 10 x) as a table shows it, x = 2000..2006.
    steep = [('2000', '1'), ('2001', '4.539993e-5'), ('2002', '2.0611536e-9'), ('2003', '9.357623e-14'),
             ('2004', '4.2483543e-18'), ('2005', '1.9287498e-22'), ('2006', '8.7565108e-27')]
    # Polynomials over years and large x, which powers of x cannot draw: the noisy years over eight
    # decades, smooth growth over 36 years, 41 points at x near a million.
    wide_years = [(str(x), decimal(100 + 2 * (x - 2001) - F(1, 10) * (x - 2001) ** 2 + noise(x, 5), 4))
                  for x in range(1950, 2031)]
    smooth_years = [(str(x), decimal(F(mpmath.nstr(100 * mpmath.exp(mpmath.mpf(3) / 100 * (x - 1990)), 40)), 4))
                    for x in range(1990, 2026)]
    million = [(str(1000000 + t), decimal(5 + F(3, 10) * t - F(2, 1000) * t * t + noise(t, F(1, 2)), 4))
               for t in range(41)]
    # Data exactly on a polynomial of a lower degree than asked: the exact fit is that polynomial.
    sextic_years = [(str(x), decimal(F(1, 10**6) * (x - 2000) ** 6 - F(2, 10**5) * (x - 2000) ** 5
                                     - F(3, 10**4) * (x - 2000) ** 4 + F(1, 100) * (x - 2000) ** 3
                                     + F(2, 10) * (x - 2000) ** 2 - 3 * (x - 2000) + 500, 6))
                    for x in range(1970, 2031)]
    line_thousand = [(str(x), decimal(F(5, 2) * x, 1)) for x in range(1000, 1011)]
    # More data exactly on polynomials of short decimal coefficients: in powers of x over years and over
    # Julian days, and about a round number.
    quadratic_fives = [(str(x), decimal(-F('0.015') * x * x + F('63.4') * x - F('66514.5'), 6))
                       for x in range(1950, 2031, 5)]
    quartic_years = [(str(x), decimal(-F(2, 10**5) * (x - 2000) ** 4 + F(3, 10) * (x - 2000) ** 2
                                      + F(3, 2) * (x - 2000) + 100, 6)) for x in range(1960, 2021, 2)]
    line_years = [(str(x), decimal(2 * x - F('2999.75'), 2)) for x in range(1985, 2026)]
    julian = [(decimal(F('2459000.5') + k, 1), decimal(-F(1, 100) * (F('2459000.5') + k - 2459015) ** 2
                                                      - F(4, 100) * (F('2459000.5') + k - 2459015)
                                                      + F('4.5225'), 6)) for k in range(30)]
    # Exact data at x that binary numbers do not hold (tenths), through y = 0, and at a few uneven x.
    line_tenths = [(decimal(F(k, 10), 1), decimal(350 * F(k, 10) - 105, 1)) for k in range(-10, 11)]
    quartic_zero = [(str(x), decimal(450 * (x - 1995) - F(1, 100) * (x - 1995) ** 2 + F(25, 2) * (x - 1995) ** 3
                                     + F(5, 10**4) * (x - 1995) ** 4, 6)) for x in range(1990, 2013)]
    line_uneven = [(str(x), str(7 * x)) for x in (3, 5, 6, 9, 14)]
    # A quartic of small coefficients in powers of x over the years: the fit's rounding is far smaller
    # than the share a coefficient may have of a millionth of the spread.
    quartic_small = [(str(x), decimal(15 - F(3, 10) * x - F(125, 10**5) * x ** 2 + F(15, 10**8) * x ** 3
                                      - F(125, 10**13) * x ** 4, 13)) for x in range(1990, 2013)]
    # Noisy data whose x lie far from 0, below 0, close together, or mostly together.
    years_below_zero = [(str(x), decimal(100 - 2 * (x + 2001) - F(1, 10) * (x + 2001) ** 2 + noise(x, 5), 4))
                        for x in range(-2012, -1989)]
    cubic_below_zero = [(str(x), decimal(5 + F(3, 10) * (x + 1000150) - F(2, 1000) * (x + 1000150) ** 2
                                         + F(1, 10**5) * (x + 1000150) ** 3 + noise(x, F(1, 2)), 4))
                        for x in range(-1000300, -999999, 10)]
    near_a_half = [(decimal(F(1, 2) + F(k, 10**6), 6),
                    decimal(1 + 5000 * (F(k - 50, 10**6)) + 2 * 10**7 * F(k - 50, 10**6) ** 2 + noise(k, F(1, 100)), 5))
                   for k in range(101)]
    clustered = [F(1900)] + [F(1990) + F(k, 100) for k in range(40)] + [F(2030)]
    clustered_years = [(decimal(x, 2), decimal(100 + F(1, 2) * (x - 1990) - F(1, 100) * (x - 1990) ** 2
                                               + noise(i, F(1, 20)), 4)) for i, x in enumerate(clustered)]
    one_far_point = [(str(x), decimal(10 + F(2, 100) * x + noise(x, 1), 4)) for x in list(range(1, 31)) + [1000]]
    # Millionths over x from 1 to 60: in powers of x, each coefficient within its own share of the tolerance
    # takes the scientific form and too many digits for a formula.
    small_values = [(str(x), decimal((7 + F(3 * (x - 1), 59) + noise(x, F(28, 100))) / 10**6, 11)) for x in range(1, 61)]
    # Values near 1.2E9 over x from 100000 to 1000000, their scatter a hundred thousand.
    large_values = [(str(x), decimal(F(12, 10) * 10**9 + 300 * x - F(1, 10**4) * x * x + noise(x // 10000, 10**5), 2))
                    for x in range(100000, 1000001, 10000)]
    return {'near0': near0, 'noisy20': noisy20, 'cubic_years': cubic_years, 'noisy_years': noisy_years,
            'far_line': far_line, 'steep': steep, 'wide_years': wide_years, 'smooth_years': smooth_years,
            'million': million, 'sextic_years': sextic_years, 'line_thousand': line_thousand,
            'quadratic_fives': quadratic_fives, 'quartic_years': quartic_years, 'line_years': line_years,
            'julian': julian, 'years_below_zero': years_below_zero, 'cubic_below_zero': cubic_below_zero,
            'near_a_half': near_a_half, 'clustered_years': clustered_years, 'one_far_point': one_far_point,
            'large_values': large_values, 'small_values': small_values, 'line_tenths': line_tenths, 'quartic_zero': quartic_zero,
            'line_uneven': line_uneven, 'quartic_small': quartic_small}


def solve(m, r):
    """Gaussian elimination: exact on Fractions, 80 digits on mpf."""
    n = len(m)
    a = [row[:] + [r[i]] for i, row in enumerate(m)]
    for k in range(n):
        p = max(range(k, n), key=lambda i: abs(a[i][k]))
        a[k], a[p] = a[p], a[k]
        for i in range(k + 1, n):
            f = a[i][k] / a[k][k]
            for j in range(k, n + 1):
                a[i][j] -= f * a[k][j]
    x = [0] * n
    for i in range(n - 1, -1, -1):
        x[i] = (a[i][n] - sum(a[i][j] * x[j] for j in range(i + 1, n))) / a[i][i]
    return x


def normal_equations(xs, ys, degree):
    p = [sum(x ** k for x in xs) for k in range(2 * degree + 1)]
    m = [[p[i + j] for j in range(degree + 1)] for i in range(degree + 1)]
    return solve(m, [sum(y * x ** i for x, y in zip(xs, ys)) for i in range(degree + 1)])


def fit(points, kind, degree):
    """The exact fit's values at the X, and its R^2 (in ln y for kinds 4 to 6)."""
    if kind == 7:
        xs = [F(a) for a, _ in points]
        ys = [F(b) for _, b in points]
        degree = min(degree, len(set(xs)) - 1)
        c = normal_equations(xs, ys, degree)
        fitted = [sum(ck * x ** k for k, ck in enumerate(c)) for x in xs]
        fy, py = ys, fitted
    else:
        x = [mpmath.mpf(a) for a, _ in points]
        y = [mpmath.mpf(b) for _, b in points]
        tx = {1: lambda: x, 2: lambda: [1 / v for v in x], 3: lambda: [mpmath.log(v) for v in x],
              4: lambda: [mpmath.log(v) for v in x], 5: lambda: x, 6: lambda: x}[kind]()
        fy = y if kind <= 3 else [mpmath.log(v) for v in y]
        b, a = normal_equations(tx, fy, 1)
        py = [a * t + b for t in tx]
        fitted = py if kind <= 3 else [mpmath.exp(v) for v in py]
    mean = sum(fy) / len(fy)
    total = sum((v - mean) ** 2 for v in fy)
    r2 = sum((v - mean) ** 2 for v in py) / total if total else None
    return fitted, r2, degree


def text(v, digits=21):
    if isinstance(v, F):
        v = mpmath.mpf(v.numerator) / v.denominator
    return mpmath.nstr(v, digits)


CASES = [
    ('points near 0, cubic: the text of seven decimals', 'near0', 7, 3, 7, 3,
     '"0.0883447*x^3+3.058971*x^2-0.5411084*x+1.9917403"'),
    ('points near 0, line: the text of seven decimals', 'near0', 1, 2, 1, 2, '"-0.4935789*x+2.9094316"'),
    ('noisy points at x = 1..20, best fit', 'noisy20', 8, 2, 7, 9, 'nullptr'),
    ('exact cubic over the years', 'cubic_years', 7, 3, 7, 3,
     '"0.01*x^3-60.33*x^2+121320.68*x-(8.132135336*10^7)"'),
    ('noisy years, degree 5', 'noisy_years', 7, 5, 7, 5, 'nullptr'),
    ('noisy years, best fit: the polynomial of degree 9, written about 2001', 'noisy_years', 8, 2, 7, 9, 'nullptr'),
    ('line far from 0', 'far_line', 1, 2, 1, 2, 'nullptr'),
    ('steep exponential over years, best fit: the exponentials overflow, degree 6 passes through the points',
     'steep', 8, 2, 7, 6, 'nullptr'),
]


# The polynomial fits, a file of rows each: file, table, the degrees asked.
CENTRED = [
    ('NoisyYears.txt', 'noisy_years', [6, 7, 9]),
    ('NoisyWideYears.txt', 'wide_years', [3, 4, 5, 6, 7, 8, 9]),
    ('SmoothYears.txt', 'smooth_years', [3, 4, 5, 6, 7, 8, 9]),
    ('NearAMillion.txt', 'million', [3, 4, 5, 6, 7, 8]),
    ('NoisyYearsBelowZero.txt', 'years_below_zero', [3, 7]),
    ('NoisyCubicBelowZero.txt', 'cubic_below_zero', [3, 4, 5]),
    ('NoisyQuadraticNearAHalf.txt', 'near_a_half', [2, 3]),
    ('ClusteredYears.txt', 'clustered_years', [2, 3, 4, 5, 6, 7]),
    ('OneFarPoint.txt', 'one_far_point', [8]),
    ('LargeValues.txt', 'large_values', [2, 3, 4]),
    ('SmallValues.txt', 'small_values', [9]),
    ('ExactSexticOverYears.txt', 'sextic_years', [6, 7, 8, 9]),
    ('ExactQuadraticEveryFiveYears.txt', 'quadratic_fives', [2, 3, 6, 9]),
    ('ExactQuarticOverYears.txt', 'quartic_years', [4, 5, 9]),
    ('ExactLineOverYears.txt', 'line_years', [2, 5, 9]),
    ('ExactLineNearAThousand.txt', 'line_thousand', [2, 4, 8, 9]),
    ('ExactQuadraticOverJulianDays.txt', 'julian', [2, 3, 5, 6, 9]),
    ('ExactLineOverTenths.txt', 'line_tenths', [2, 9]),
    ('ExactQuarticThroughZero.txt', 'quartic_zero', [4, 9]),
    ('ExactLineAtUnevenX.txt', 'line_uneven', [2, 4]),
    ('ExactQuarticOfSmallCoefficients.txt', 'quartic_small', [4, 9]),
]


def extended(v):
    """v rounded to an Extended (64 significant bits)."""
    with mpmath.workprec(64):
        return +mpmath.mpf(v)


def origin_text(x, spread):
    """x rounded to a tenth of the order of magnitude of the spread, in the Extended arithmetic of the
    program, and written with the decimals that place has (trailing zeros removed)."""
    if spread <= 0:
        return None
    order = int(mpmath.floor(mpmath.log10(spread))) - 1
    if order > 0:
        with mpmath.workprec(64):
            place = mpmath.mpf(10) ** order
            x = mpmath.nint(x / place) * place
    decimals = max(0, -order)
    sign, man, exp, _ = x._mpf_
    return decimal((-1) ** sign * F(man) * F(2) ** exp, decimals)


def origins(points):
    """The round numbers the program may write a polynomial of the points about: the middle of the x
    (the half-range as its spread) and their median (the median distance from it as its spread)."""
    xs = sorted(extended(a) for a, _ in points)
    with mpmath.workprec(64):
        centre = xs[0] / 2 + xs[-1] / 2
        scale = xs[-1] / 2 - xs[0] / 2
        half = len(xs) // 2
        median = xs[half] if len(xs) % 2 else xs[half - 1] / 2 + xs[half] / 2
        distances = sorted(abs(x - median) for x in xs)
    found = []
    for text in (origin_text(centre, scale), origin_text(median, distances[half])):
        if text and text not in found:
            found.append(text)
    return found


def write_centred(folder):
    """The files of CENTRED: '# origin' (the round numbers a formula may be written about), '# degrees'
    and '# r2' lines (the exact fit's degree after lowering and R^2 for each degree asked), then X, Y and
    the exact fit of each degree, a row a line."""
    data = tables()
    for name, table, degrees in CENTRED:
        points = data[table]
        columns, r2s, lowered = [], [], []
        for degree in degrees:
            fitted, r2, d = fit(points, 7, degree)
            columns.append(fitted)
            r2s.append(text(r2, 25))
            lowered.append(str(d))
        with open(f'{folder}/{name}', 'w') as out:
            out.write(f'# exact least-squares polynomials of the table {table} (ExactFits.py --centred)\n')
            out.write('# origin ' + ' '.join(origins(points)) + '\n')
            out.write('# degrees ' + ' '.join(str(d) for d in degrees) + '\n')
            out.write('# fitted ' + ' '.join(lowered) + '\n')
            out.write('# r2 ' + ' '.join(r2s) + '\n')
            for i, (a, b) in enumerate(points):
                out.write(' '.join([a, b] + [text(c[i], 25) for c in columns]) + '\n')


def main():
    if sys.argv[1:2] == ['--centred']:
        write_centred(sys.argv[2] if len(sys.argv) > 2 else '.')
        return
    data = tables()
    if sys.argv[1:2] == ['--rows']:
        name, kind, degree = sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
        fitted, _, _ = fit(data[name], kind, degree)
        for (a, b), f in zip(data[name], fitted):
            print(a, b, text(f))
        return
    if '--best' in sys.argv:
        for title, name, kind, _, _, _, _ in CASES:
            if kind != 8:
                continue
            print(title)
            for k in range(1, 15):
                try:
                    _, r2, d = fit(data[name], k if k <= 6 else 7, 2 if k <= 6 else k - 5)
                except (ValueError, ZeroDivisionError):
                    continue
                print(f'  candidate {k}: kind {k if k <= 6 else 7} degree {d} R^2 {text(r2, 30)}')
        return
    for title, name, kind, power, fitted_kind, degree, formula in CASES:
        fitted, r2, d = fit(data[name], fitted_kind, degree)
        assert d == degree
        print(f'      {{"{title}",')
        print(f'       {kind}, {power}, {fitted_kind}, {degree}, {text(r2)}L, {formula},')
        rows = [f'{{{a}L, {b}L, {text(f)}L}}' for (a, b), f in zip(data[name], fitted)]
        print('       {' + ',\n        '.join(rows) + '}},')


if __name__ == '__main__':
    main()
