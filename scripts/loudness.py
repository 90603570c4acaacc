"""Loudness and peak measures of 16-bit mono WAV files, for scripts/make-sounds, by libebur128 (the EBU R 128 /
ITU-R BS.1770-4 meter that ffmpeg's and other players' loudness filters are built on), loaded with ctypes.

Loudness is the gated integrated loudness of BS.1770-4 (K-weighting, 400 ms blocks overlapping by 75%, absolute
gate at -70 LUFS, relative gate 10 LU under the ungated mean), in LUFS. A sound shorter than one block is measured
as one block padded with silence, i.e. its energy over the ear's 400 ms integration window (the meter alone
would give no block and no loudness). The true peak is the peak between samples too, as the meter oversamples
it (BS.1770 Annex 2).
"""
import array
import ctypes
import ctypes.util
import math
import struct
import sys
import wave

RATE = 22050

# libebur128's modes (ebur128.h).
_MODE_M = 1 << 0
_MODE_I = (1 << 2) | _MODE_M
_MODE_SAMPLE_PEAK = (1 << 4) | _MODE_M
_MODE_TRUE_PEAK = (1 << 5) | _MODE_M | _MODE_SAMPLE_PEAK


def _library():
    name = ctypes.util.find_library("ebur128") or "libebur128.so.1"
    try:
        lib = ctypes.CDLL(name)
    except OSError:
        sys.exit("make-sounds: libebur128 is not installed (Debian: apt-get install libebur128-1; scripts/deps.sh "
                 "lists it)")
    lib.ebur128_init.restype = ctypes.c_void_p
    lib.ebur128_init.argtypes = [ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    lib.ebur128_destroy.argtypes = [ctypes.POINTER(ctypes.c_void_p)]
    lib.ebur128_add_frames_double.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_double), ctypes.c_size_t]
    for f in ("ebur128_loudness_global", "ebur128_loudness_momentary"):
        getattr(lib, f).argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_double)]
    lib.ebur128_true_peak.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.POINTER(ctypes.c_double)]
    return lib


_LIB = _library()


class _Meter:
    """One libebur128 state over mono samples at `rate`, fed in pieces."""

    def __init__(self, rate, mode):
        self.state = ctypes.c_void_p(_LIB.ebur128_init(1, rate, mode))
        if not self.state:
            sys.exit("make-sounds: libebur128 could not start a meter")

    def __enter__(self):
        return self

    def __exit__(self, *_):
        _LIB.ebur128_destroy(ctypes.byref(self.state))

    def add(self, samples):
        data = array.array("d", samples)
        if data:
            address, n = data.buffer_info()
            _LIB.ebur128_add_frames_double(self.state, ctypes.cast(address, ctypes.POINTER(ctypes.c_double)), n)

    def read(self, what, *args):
        out = ctypes.c_double()
        if getattr(_LIB, what)(self.state, *args, ctypes.byref(out)) != 0:
            sys.exit(f"make-sounds: libebur128's {what} failed")
        return out.value


def db(x):
    return 20 * math.log10(x) if x > 0 else -200.0


def _finite(lufs_value):
    return lufs_value if math.isfinite(lufs_value) else -200.0


def _padded(samples, rate):
    block = int(0.4 * rate)
    return list(samples) + [0.0] * (block - len(samples)) if len(samples) < block else samples


def check_meter():
    """BS.1770's calibration: a 997 Hz sine at full scale reads -3.01 LUFS. Checked at every run, so a meter
    that measures otherwise (a wrong library, a changed call) cannot go unseen."""
    rate = 48000
    sine = [math.sin(2 * math.pi * 997 * i / rate) for i in range(2 * rate)]
    measured = integrated_loudness(sine, rate)
    if abs(measured - (-3.01)) > 0.02:
        sys.exit(f"make-sounds: libebur128 reads a full-scale 997 Hz sine as {measured:.3f} LUFS, not -3.01")


def integrated_loudness(samples, rate=RATE):
    with _Meter(rate, _MODE_I) as m:
        m.add(_padded(samples, rate))
        return _finite(m.read("ebur128_loudness_global"))


def momentary_max(samples, rate=RATE):
    """The loudest 400 ms block, the blocks every 100 ms as the gating uses them."""
    samples = _padded(samples, rate)
    block, step = int(0.4 * rate), int(0.1 * rate)
    loudest = -200.0
    with _Meter(rate, _MODE_M) as m:
        m.add(samples[:block])
        loudest = max(loudest, _finite(m.read("ebur128_loudness_momentary")))
        for at in range(block, len(samples) - step + 1, step):
            m.add(samples[at:at + step])
            loudest = max(loudest, _finite(m.read("ebur128_loudness_momentary")))
    return loudest


def true_peak(samples):
    """The peak of the signal between samples too, linear (1.0 is full scale)."""
    with _Meter(RATE, _MODE_TRUE_PEAK) as m:
        m.add(samples)
        return m.read("ebur128_true_peak", 0)


def read_wav(path):
    """(problems, samples in -1..1). problems names what is off about the format the game loads."""
    problems = []
    try:
        with wave.open(path, "rb") as w:
            channels, width, rate, frames = w.getnchannels(), w.getsampwidth(), w.getframerate(), w.getnframes()
            data = w.readframes(frames)
    except (wave.Error, EOFError, OSError) as e:
        return [f"cannot be read as a WAV file ({e})"], []
    if (channels, width, rate) != (1, 2, RATE):
        problems.append(f"is {channels} channel(s), {8 * width}-bit, {rate} Hz; the game's sounds are mono, 16-bit, "
                        f"{RATE} Hz")
        return problems, []
    n = len(data) // 2
    return problems, [v / 32768.0 for v in struct.unpack(f"<{n}h", data[: 2 * n])]


def measure(samples):
    mean_square = sum(s * s for s in samples) / max(1, len(samples))
    return {
        "seconds": len(samples) / RATE,
        "lufs": integrated_loudness(samples),
        "momentary_max": momentary_max(samples),
        "rms": 10 * math.log10(mean_square) if mean_square > 0 else -200.0,
        "sample_peak": db(max((abs(s) for s in samples), default=0.0)),
        "true_peak": db(true_peak(samples)),
    }
