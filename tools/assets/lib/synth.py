"""Sound synthesis with elementwise float64 arithmetic over an int16 sine table: phases are
running sums and envelopes are products, so no vectorised transcendental function (whose
last bits may differ between CPUs) touches a sample."""

import math
import struct

import numpy as np

TABLE_BITS = 12
TABLE_SIZE = 1 << TABLE_BITS
# Filled by scalar calls, one per entry, then kept as integers.
SINE = np.array([int(round(32767.0 * math.sin(2.0 * math.pi * i / TABLE_SIZE))) for i in range(TABLE_SIZE)],
                dtype=np.int16)


def sine_from_phase(phase):
    """phase in cycles (float64 array) -> sine values in [-1, 1]."""
    frac = phase - np.floor(phase)
    index = np.floor(frac * TABLE_SIZE).astype(np.int64) & (TABLE_SIZE - 1)
    return SINE[index].astype(np.float64) / 32767.0


def phase_of(freq, rate):
    """Running phase (cycles) of a frequency that may change per sample."""
    step = np.asarray(freq, dtype=np.float64) / float(rate)
    return np.cumsum(step) - step


def tone(freq, n, rate):
    return sine_from_phase(phase_of(np.full(n, float(freq)), rate))


def ramp(n):
    """0 .. 1 over n samples."""
    if n <= 1:
        return np.ones(n)
    return np.arange(n, dtype=np.float64) / float(n - 1)


def decay(n, power=3):
    """(1 - t)^power: a decay that reaches exactly 0 at the end."""
    d = 1.0 - ramp(n)
    out = np.ones(n)
    for _ in range(power):
        out = out * d
    return out


def attack(n, samples):
    env = np.ones(n)
    samples = min(samples, n)
    if samples > 1:
        env[:samples] = ramp(samples)
    return env


def noise(n, seed):
    gen = np.random.Generator(np.random.PCG64(seed))
    return gen.integers(-32767, 32768, size=n).astype(np.float64) / 32767.0


def lowpass(x, a):
    """One-pole low pass; a in (0, 1], smaller is darker. A running loop keeps the order fixed."""
    y = np.empty_like(x)
    acc = 0.0
    for i in range(len(x)):
        acc = acc + a * (x[i] - acc)
        y[i] = acc
    return y


def normalise(x, peak_db):
    peak = float(np.max(np.abs(x)))
    if peak == 0.0:
        return x
    target = 10.0 ** (peak_db / 20.0)
    return x * (target / peak)


def to_int16(x):
    return np.clip(np.floor(x * 32767.0 + 0.5), -32768, 32767).astype("<i2")


def wav_bytes(samples, rate):
    data = to_int16(samples).tobytes()
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, rate, rate * 2, 2, 16)
    header += b"data" + struct.pack("<I", len(data))
    return header + data
