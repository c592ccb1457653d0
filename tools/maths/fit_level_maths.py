#!/usr/bin/env python3
"""Fits the polynomials of dsp/LevelMaths.h and prints them as C++ hex-float constants.

exp: 2^f = 1 + f * P(f) for f in [-1/2, 1/2] (the remainder after taking out a whole power of two).
log: ln((1 + s) / (1 - s)) = s * (2 + z * Q(z)), z = s * s, for |s| <= (sqrt 2 - 1) / (sqrt 2 + 1)
     (a mantissa m in [sqrt 1/2, sqrt 2) gives s = (m - 1) / (m + 1)).

Each fit is a least-squares fit of the relative error over Chebyshev nodes, which lands close to
the minimax polynomial; the constant terms are fixed so that exp (0) and log10 (1) are exact.
Run with Debian's python3 (it has numpy): /usr/bin/python3 tools/maths/fit_level_maths.py
"""
import numpy as np

NODES = 4000


def chebyshev_nodes(low, high, count=NODES):
    k = np.arange(count)
    return 0.5 * (low + high) + 0.5 * (high - low) * np.cos(np.pi * (k + 0.5) / count)


def weighted_fit(columns, target, weight):
    solution, *_ = np.linalg.lstsq(columns * weight[:, None], target * weight, rcond=None)
    return solution


def fit_exp2(degree=6):
    f = chebyshev_nodes(-0.5, 0.5)
    exact = np.exp2(f)
    columns = np.stack([f ** (n + 1) for n in range(degree)], axis=1)
    coefficients = weighted_fit(columns, exact - 1.0, 1.0 / exact)
    fitted = 1.0 + columns @ coefficients
    return coefficients, np.max(np.abs(fitted / exact - 1.0))


def fit_log(degree=4):
    bound = (np.sqrt(2.0) - 1.0) / (np.sqrt(2.0) + 1.0)
    s = chebyshev_nodes(-bound, bound)
    s = s[s != 0.0]
    z = s * s
    exact = np.log((1.0 + s) / (1.0 - s))
    columns = np.stack([s * z ** (n + 1) for n in range(degree)], axis=1)
    coefficients = weighted_fit(columns, exact - 2.0 * s, 1.0 / np.abs(exact))
    fitted = 2.0 * s + columns @ coefficients
    return coefficients, np.max(np.abs(fitted / exact - 1.0))


def print_constants(name, coefficients, error):
    print(f"// {name}: largest relative error of the fit {error:.2e}")
    print("static constexpr double " + name + "[] { " + ", ".join(float(c).hex() for c in coefficients) + " };")


if __name__ == "__main__":
    print_constants("exp2Terms", *fit_exp2())
    print_constants("logTerms", *fit_log())
