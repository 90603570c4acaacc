#!/usr/bin/env python3
"""The table of RandomTest.cpp, computed from the definitions alone: MT19937-64 as the C++ standard defines
std::mt19937_64 ([rand.eng.mers], [rand.predef]; checked here against the standard's 10000th output for the
default seed), and Random's mapping as platform/core/Random.h states it. Python's floats are IEEE doubles and
struct's 'f' rounds to the nearest float, as the C++ cast does.

  python3 tests/platform/core/random_reference.py
"""
import struct

MASK = (1 << 64) - 1


class MT64:
    n, m, r = 312, 156, 31
    a = 0xB5026F5AA96619E9
    u, d, s, b, t, c, l = 29, 0x5555555555555555, 17, 0x71D67FFFEDA60000, 37, 0xFFF7EEE000000000, 43
    f = 6364136223846793005

    def __init__(self, seed):
        self.x = [seed & MASK]
        for i in range(1, self.n):
            prev = self.x[-1]
            self.x.append((self.f * (prev ^ (prev >> 62)) + i) & MASK)
        self.i = 0

    def __call__(self):
        n, i = self.n, self.i
        upper = self.x[i] & ~((1 << self.r) - 1) & MASK
        lower = self.x[(i + 1) % n] & ((1 << self.r) - 1)
        y = upper | lower
        self.x[i] = self.x[(i + self.m) % n] ^ (y >> 1) ^ (self.a if y & 1 else 0)
        z = self.x[i]
        self.i = (i + 1) % n
        z ^= (z >> self.u) & self.d
        z ^= (z << self.s) & self.b & MASK
        z ^= (z << self.t) & self.c & MASK
        z ^= z >> self.l
        return z & MASK


def to_float(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def rng_range(g, lo, hi):
    lo, hi = to_float(lo), to_float(hi)
    if not hi > lo:
        return lo
    u = float(g() >> 40)
    out = to_float(lo + u * (hi - lo) / 16777215.0)
    return min(max(out, lo), hi)


def rng_int(g, lo, hi):
    n = hi - lo
    if n <= 1:
        return lo
    rest = (1 << 64) % n
    x = g()
    while rest and x >= (1 << 64) - rest:
        x = g()
    return lo + x % n


g = MT64(5489)
for _ in range(9999):
    g()
assert g() == 9981545732273789042, "not the standard's mt19937_64"

for seed in (5489, 0, 42, 1 << 63):
    g = MT64(seed)
    print("seed %d: bits %s" % (seed, ", ".join("%du" % g() for _ in range(2))))
    g = MT64(seed)
    print("  range(-1, 1): %s" % ", ".join("%.9g" % rng_range(g, -1.0, 1.0) for _ in range(3)))
    g = MT64(seed)
    print("  range(2.5, 7.25): %s" % ", ".join("%.9g" % rng_range(g, 2.5, 7.25) for _ in range(3)))
    g = MT64(seed)
    print("  rangeInt(0, 3): %s" % ", ".join(str(rng_int(g, 0, 3)) for _ in range(8)))
    g = MT64(seed)
    print("  rangeInt(-1000, 1000000): %s" % ", ".join(str(rng_int(g, -1000, 1000000)) for _ in range(3)))
