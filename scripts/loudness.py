"""Loudness and peak measures of 16-bit mono WAV files, for scripts/make-sounds.

Loudness is the gated integrated loudness of ITU-R BS.1770-4 (K-weighting, 400 ms blocks overlapping by 75%,
absolute gate at -70 LUFS, relative gate 10 LU under the ungated mean), in LUFS. A sound shorter than one
block is measured as one block padded with silence, i.e. its energy over the ear's 400 ms integration window.
The true peak is the peak between samples too, 4x oversampled as BS.1770 Annex 2 does.
"""
import math
import struct
import sys
import wave

RATE = 22050


def db(x):
    return 20 * math.log10(x) if x > 0 else -200.0


def k_weighting(rate):
    """The two biquads of the K-weighting filter (a high shelf, then a high pass) as ((b0, b1, b2), (a1, a2)),
    from the analogue prototype of BS.1770, so they hold at any rate; at 48 kHz they are the published ones."""
    f0, gain, q = 1681.974450955533, 3.999843853973347, 0.7071752369554196
    k = math.tan(math.pi * f0 / rate)
    vh = 10 ** (gain / 20)
    vb = vh ** 0.4996667741545416
    a0 = 1 + k / q + k * k
    shelf = (((vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0),
             (2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0))
    f0, q = 38.13547087602444, 0.5003270373238773
    k = math.tan(math.pi * f0 / rate)
    a0 = 1 + k / q + k * k
    highpass = ((1.0, -2.0, 1.0), (2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0))
    return shelf, highpass


# BS.1770-4 Table 1 and 2 (48 kHz): checked at every run, so a slip in the formulas above cannot go unseen.
PUBLISHED_48K = (((1.53512485958697, -2.69169618940638, 1.19839281085285), (-1.69065929318241, 0.73248077421585)),
                 ((1.0, -2.0, 1.0), (-1.99004745483398, 0.99007225036621)))


def check_k_weighting():
    for ours, published in zip(k_weighting(48000), PUBLISHED_48K):
        for a, b in zip(ours[0] + ours[1], published[0] + published[1]):
            if abs(a - b) > 1e-9:
                sys.exit(f"make-sounds: K-weighting coefficient {a!r} differs from the published {b!r}")


def biquad(x, coefficients):
    (b0, b1, b2), (a1, a2) = coefficients
    x1 = x2 = y1 = y2 = 0.0
    out = []
    append = out.append
    for s in x:
        y = b0 * s + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, s, y1, y
        append(y)
    return out


def block_powers(samples, rate):
    """Mean squares of the K-weighted signal over 400 ms blocks, every 100 ms."""
    block, step = int(0.4 * rate), int(0.1 * rate)
    if len(samples) < block:
        samples = list(samples) + [0.0] * (block - len(samples))
    shelf, highpass = k_weighting(rate)
    y = biquad(biquad(samples, shelf), highpass)
    cumulative, total = [0.0], 0.0
    for v in y:
        total += v * v
        cumulative.append(total)
    return [(cumulative[i + block] - cumulative[i]) / block for i in range(0, len(y) - block + 1, step)]


def lufs(power):
    return -0.691 + 10 * math.log10(power) if power > 0 else -200.0


def integrated_loudness(samples, rate=RATE):
    powers = [p for p in block_powers(samples, rate) if lufs(p) > -70]
    if not powers:
        return -200.0
    relative_gate = lufs(sum(powers) / len(powers)) - 10
    gated = [p for p in powers if lufs(p) > relative_gate]
    return lufs(sum(gated) / len(gated))


def momentary_max(samples, rate=RATE):
    return max(lufs(p) for p in block_powers(samples, rate))


def _interpolator(phases=4, taps=12):
    """Polyphase kernels of a Hann-windowed sinc: kernel p gives the value p/phases of a sample past each one."""
    kernels = []
    for p in range(1, phases):
        frac = p / phases
        kernel = []
        for j in range(-taps // 2 + 1, taps // 2 + 1):
            t = j - frac  # distance from the interpolated point to sample i + j
            window = 0.5 + 0.5 * math.cos(math.pi * t / (taps / 2 + 1))
            kernel.append((j, window * (math.sin(math.pi * t) / (math.pi * t))))
        kernels.append(kernel)
    return kernels


INTERPOLATOR = _interpolator()


def true_peak(samples):
    """The peak of the signal between samples too (4x oversampled). A peak between two samples can only lie near
    a sample that is itself loud, so only the neighbourhoods of samples within 6 dB of the sample peak are
    oversampled, which keeps this quick on the long music loops."""
    sample_peak = max((abs(s) for s in samples), default=0.0)
    peak, n = sample_peak, len(samples)
    for i, s in enumerate(samples):
        if abs(s) < 0.5 * sample_peak:
            continue
        for base in (i - 1, i):
            for kernel in INTERPOLATOR:
                v = 0.0
                for j, w in kernel:
                    k = base + j
                    if 0 <= k < n:
                        v += w * samples[k]
                if abs(v) > peak:
                    peak = abs(v)
    return peak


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
