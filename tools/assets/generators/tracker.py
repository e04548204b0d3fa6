"""A small pattern tracker: songs of sections, each a run of bars with a chord per bar and
patterns per track, rendered by synthesised instruments into one exactly periodic stereo pass.

Patterns are bar strings of tokens that split the bar evenly: a note ("F#5"), a chord-relative
token (bass "R", "5", "8"; arpeggio "0".."4"), a hit ("x" full, "o" soft), "." to hold what
sounds and "-" for silence. A note lasts until the next token that is not ".". Notes that ring
past the end of the pass wrap round to its start, so the pass repeats without a seam.

Everything is elementwise float64 over the int16 sine table of lib.synth, with running sums for
filters, so the same song gives the same samples on every machine.
"""

import hashlib
import math
import struct
import subprocess

import numpy as np

from lib import synth
from lib.out import seed as out_seed

NOTE_NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
# Chord qualities as semitones above the root.
QUALITIES = {
    "": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "maj7": (0, 4, 7, 11), "m7": (0, 3, 7, 10),
    "6": (0, 4, 7, 9), "m6": (0, 3, 7, 9), "9": (0, 4, 10, 14), "maj9": (0, 4, 11, 14),
    "m9": (0, 3, 10, 14), "sus2": (0, 2, 7), "sus4": (0, 5, 7), "7sus4": (0, 5, 7, 10),
    "add9": (0, 4, 7, 14), "dim": (0, 3, 6),
}


def midi_of(note):
    """"F#5" -> 78 (A4 = 69)."""
    letter, rest = note[0], note[1:]
    if letter not in NOTE_NAMES or not rest:
        raise ValueError("bad note " + note)
    shift = 0
    while rest and rest[0] in "#b":
        shift += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + NOTE_NAMES[letter] + shift


def freq_of(midi):
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


def chord_of(symbol):
    """"F#m7" -> (root pitch class, intervals)."""
    root = NOTE_NAMES[symbol[0]]
    rest = symbol[1:]
    while rest and rest[0] in "#b":
        root += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    if rest not in QUALITIES:
        raise ValueError("bad chord " + symbol)
    return root % 12, QUALITIES[rest]


# --- filters by running sums ------------------------------------------------------------------

def smooth(x, k):
    """Moving average over k samples (a gentle low pass), same length, causal."""
    if k <= 1:
        return x
    c = np.cumsum(np.concatenate([np.zeros(k), x]))
    return (c[k:] - c[:-k]) / float(k)


def smooth_circular(x, k):
    """Moving average of a periodic signal: the result is periodic too."""
    if k <= 1:
        return x
    return smooth(np.concatenate([x[-k:], x]), k)[k:]


def bright(x, k):
    """What the moving average removes: a gentle high pass."""
    return x - smooth(x, k)


def shape(n, attack, release_power=2):
    """Rise over `attack` samples, then fall to 0 at the end."""
    env = synth.decay(n, release_power)
    return env * synth.attack(n, attack)


def partials(freq, n, rate, weights, detune=0.0):
    phase = synth.phase_of(np.full(n, float(freq) * (1.0 + detune)), rate)
    x = np.zeros(n)
    for h, w in enumerate(weights, start=1):
        if w:
            x += w * synth.sine_from_phase(phase * h)
    return x


# --- instruments: (freq or None, samples, rate, seed, params) -> mono or (n, 2) ----------------

def inst_bass(f, n, rate, seed, p):
    x = partials(f, n, rate, [1.0, 0.45, 0.2, 0.1])
    return x * synth.attack(n, int(0.004 * rate)) * synth.decay(n, 1) ** 0.5


def inst_pluck(f, n, rate, seed, p):
    x = partials(f, n, rate, [1.0, 0.5, 0.3, 0.18, 0.1, 0.05])
    return x * shape(n, int(0.003 * rate), 4)


def inst_marimba(f, n, rate, seed, p):
    body = partials(f, n, rate, [1.0]) * synth.decay(n, 3)
    knock = partials(4.0 * f, n, rate, [1.0]) * synth.decay(n, 12)
    return (body + 0.35 * knock) * synth.attack(n, int(0.002 * rate))


def inst_bell(f, n, rate, seed, p):
    x = partials(f, n, rate, [1.0]) + 0.4 * partials(2.76 * f, n, rate, [1.0]) * synth.decay(n, 3)
    x += 0.2 * partials(5.4 * f, n, rate, [1.0]) * synth.decay(n, 6)
    return x * shape(n, int(0.002 * rate), 3)


def inst_lead(f, n, rate, seed, p):
    # a soft square with a late vibrato
    vib = synth.sine_from_phase(synth.phase_of(np.full(n, 5.5), rate))
    depth = 0.006 * synth.ramp(n)
    phase = synth.phase_of(f * (1.0 + depth * vib), rate)
    x = np.zeros(n)
    for h, w in ((1, 1.0), (2, 0.15), (3, 0.3), (5, 0.12), (7, 0.05)):
        x += w * synth.sine_from_phase(phase * h)
    tail = np.ones(n)
    r = min(n, int(0.08 * rate))
    tail[n - r:] = synth.decay(r, 2)
    return x * synth.attack(n, int(0.01 * rate)) * tail


def inst_pad(f, n, rate, seed, p):
    x = partials(f, n, rate, [1.0, 0.3, 0.12], -0.003) + partials(f, n, rate, [1.0, 0.3, 0.12], 0.003)
    env = synth.attack(n, min(n // 3, int(0.35 * rate)))
    r = min(n, int(0.6 * rate))
    env[n - r:] *= synth.decay(r, 2)
    return x * env


def inst_kick(f, n, rate, seed, p):
    sweep = 48.0 * (1.0 + 3.0 * synth.decay(n, 10))
    x = synth.sine_from_phase(synth.phase_of(sweep, rate))
    return x * synth.decay(n, 3) * synth.attack(n, 30)


def inst_snare(f, n, rate, seed, p):
    tone = partials(185.0, n, rate, [1.0, 0.3]) * synth.decay(n, 8)
    hiss = bright(synth.noise(n, seed), 3) * synth.decay(n, 4)
    return (0.6 * tone + 0.7 * hiss) * synth.attack(n, 20)


def inst_clap(f, n, rate, seed, p):
    hiss = smooth(bright(synth.noise(n, seed), 6), 2)
    env = synth.decay(n, 5)
    gap = int(0.011 * rate)
    for k in range(3):
        m = n - k * gap
        env[k * gap:] = np.maximum(env[k * gap:], synth.decay(m, 30) * (0.8 if k < 2 else 1.0))
    return hiss * env


def inst_hat(f, n, rate, seed, p):
    return bright(synth.noise(n, seed), 2) * synth.decay(n, p.get("power", 8)) * synth.attack(n, 8)


def inst_shaker(f, n, rate, seed, p):
    env = synth.attack(n, n // 3) * synth.decay(n, 3)
    return bright(synth.noise(n, seed), 2) * env


def inst_block(f, n, rate, seed, p):
    return partials(1250.0, n, rate, [1.0, 0.0, 0.25]) * synth.decay(n, 10) * synth.attack(n, 10)


def inst_sea(f, n, rate, seed, p):
    """A wave: dark noise that swells, breaks with a brighter wash and drains away."""
    out = np.zeros((n, 2))
    rise = int(n * 0.42)
    env = np.ones(n)
    env[:rise] = synth.ramp(rise) ** 2
    env[rise:] = synth.decay(n - rise, 2)
    wash = np.zeros(n)
    wash[rise:] = synth.decay(n - rise, 5)
    for ch in range(2):
        base = synth.noise(n, seed + 977 * ch)
        low = smooth(smooth(base, 40), 40)
        hiss = smooth(bright(base, 6), 3)
        out[:, ch] = (3.0 * low * env + 0.25 * hiss * wash * env)
    return out


def inst_gull(f, n, rate, seed, p):
    """Two to four falling cries, each a rising then dropping whistle with a rough edge."""
    calls = 2 + seed % 3
    x = np.zeros(n)
    length = int(0.28 * rate)
    gap = int(0.36 * rate)
    for k in range(calls):
        start = k * gap
        m = min(length, n - start)
        if m <= 8:
            break
        t = synth.ramp(m)
        contour = f * (1.0 + 0.35 * synth.decay(m, 1) * (1.0 - synth.decay(m, 6)) - 0.25 * t * t)
        phase = synth.phase_of(contour, rate)
        cry = (synth.sine_from_phase(phase) + 0.5 * synth.sine_from_phase(2.0 * phase)
               + 0.25 * synth.sine_from_phase(3.0 * phase))
        cry += 0.15 * bright(synth.noise(m, seed + k), 2)
        x[start:start + m] += cry * synth.attack(m, m // 6) * synth.decay(m, 2) * (1.0 - 0.15 * k)
    return x


INSTRUMENTS = {
    "bass": inst_bass, "pluck": inst_pluck, "marimba": inst_marimba, "bell": inst_bell,
    "lead": inst_lead, "pad": inst_pad, "kick": inst_kick, "snare": inst_snare, "clap": inst_clap,
    "hat": inst_hat, "shaker": inst_shaker, "block": inst_block, "sea": inst_sea, "gull": inst_gull,
}


# --- song layout --------------------------------------------------------------------------------

def bar_samples(song, rate):
    """Samples in one bar; the tempo must make it whole so every pass is the same. Tokens fall
    on bar * i // len(tokens), so a sixteenth may straddle a sample."""
    exact = rate * 240.0 / song["bpm"]
    if abs(exact - round(exact)) > 1e-9:
        raise ValueError("tempo %s gives a fractional bar at %d Hz" % (song["bpm"], rate))
    return int(round(exact))


def pass_samples(song, rate):
    bars = sum(song["sections"][s]["bars"] for s in song["form"])
    return bars * bar_samples(song, rate)


def track_events(song, rate):
    """Every note of one pass: (track, start, samples, pitch or None, velocity)."""
    bar = bar_samples(song, rate)
    events = []
    first_bar = 0
    for name in song["form"]:
        section = song["sections"][name]
        chords = section["chords"]
        if len(chords) != section["bars"]:
            raise ValueError("section %s has %d chords for %d bars" % (name, len(chords), section["bars"]))
        for track, pattern in section["tracks"].items():
            bars = pattern if isinstance(pattern, list) else [pattern] * section["bars"]
            if len(bars) != section["bars"]:
                raise ValueError("track %s of section %s has %d bars" % (track, name, len(bars)))
            spec = song["tracks"][track]
            sounding = None  # (start, pitch, velocity) of the note that holds
            for b, text in enumerate(bars):
                tokens = text.split()
                origin = (first_bar + b) * bar
                for i, token in enumerate(tokens):
                    at = origin + (i * bar) // len(tokens)
                    if token == ".":
                        continue
                    if sounding:
                        events.append((track, sounding[0], at - sounding[0], sounding[1], sounding[2]))
                        sounding = None
                    if token == "-":
                        continue
                    pitch, velocity = token_pitch(token, chords[b], spec)
                    sounding = (at, pitch, velocity)
                end = origin + bar
            if sounding:
                events.append((track, sounding[0], end - sounding[0], sounding[1], sounding[2]))
        first_bar += section["bars"]
    return events


def token_pitch(token, chord_symbol, spec):
    if token in ("x", "o"):
        return None, 1.0 if token == "x" else 0.5
    root, intervals = chord_of(chord_symbol)
    octave = spec.get("octave", 4)
    base = 12 * (octave + 1) + root
    if token in ("R", "5", "8"):
        return base + {"R": 0, "5": 7, "8": 12}[token], 1.0
    if token.isdigit():
        k = int(token)
        return base + intervals[k % len(intervals)] + 12 * (k // len(intervals)), 1.0
    if token == "C*":  # the whole chord: the pad's voicing
        return tuple(base + i for i in intervals), 1.0
    return midi_of(token), 1.0


def render_pass(song, rate, seed):
    """One pass of the song as an (n, 2) float64 array that repeats without a seam."""
    n = pass_samples(song, rate)
    out = np.zeros((n, 2))
    cache = {}
    bar = bar_samples(song, rate)
    for track, start, length, pitch, velocity in track_events(song, rate):
        spec = song["tracks"][track]
        ring = length * spec.get("gate", 1.0) + spec.get("tail", 0.0) * rate
        m = max(16, min(int(ring), n))
        pitches = pitch if isinstance(pitch, tuple) else (pitch,)
        for p in pitches:
            # hits of one track take turns among a few noise variants, so repeats are identical
            variant = (start * 16 // bar) % spec.get("variants", 1)
            key = (track, p, m, variant)
            if key not in cache:
                if p is None and "pitch" in spec:
                    p_hz = freq_of(midi_of(spec["pitch"]))
                else:
                    p_hz = freq_of(p) if p is not None else None
                voice_seed = (seed + out_seed(track) + 7919 * variant) & 0x7FFFFFFF
                wave = INSTRUMENTS[spec["instrument"]](p_hz, m, rate, voice_seed, spec)
                if wave.ndim == 1:
                    pan = spec.get("pan", 0.0)
                    angle = (pan + 1.0) * math.pi / 4.0
                    wave = np.stack([wave * math.cos(angle), wave * math.sin(angle)], axis=1)
                cache[key] = wave * spec["volume"]
            add_wrapped(out, start, cache[key] * velocity)
    return out


def add_wrapped(out, start, wave):
    n = out.shape[0]
    m = wave.shape[0]
    first = min(m, n - start)
    out[start:start + first] += wave[:first]
    if m > first:
        out[:m - first] += wave[first:]


# --- effects, mastering and encoding -----------------------------------------------------------

def sox_effects(stereo, rate, effects):
    """Runs the samples through sox's effects chain as raw 64-bit floats (no dither)."""
    peak = float(np.max(np.abs(stereo)))
    # sox works in 32-bit integers inside: keep the dry signal well under full scale
    scale = 0.25 / peak if peak > 0 else 1.0
    raw = ["-t", "raw", "-e", "floating-point", "-b", "64", "-c", "2", "-r", str(rate)]
    # through pipes: a pass runs to tens of megabytes, too much for a small /tmp
    result = subprocess.run(["sox", "-D", "-V1"] + raw + ["-"] + raw + ["-"] + list(effects),
                            input=(stereo * scale).astype("<f8").tobytes(), capture_output=True)
    stderr = result.stderr.decode("utf-8", "replace")
    if result.returncode != 0 or "clip" in stderr:
        raise RuntimeError("sox failed: " + stderr)
    wet = np.frombuffer(result.stdout, dtype="<f8").reshape(-1, 2)
    return wet


# The effects' tails die away below 16 bits within three seconds (the longest is the sea's
# reverb), so this much of the pass's own end before its start stands in for all the passes
# before it.
LEAD_IN_SECONDS = 4.0


def loop_from(song, rate, seed):
    """The loop: one pass through the effects, from the middle of the pass round to it again,
    led in by the music before it, so the reverb's tail runs on across the seam."""
    one = render_pass(song, rate, seed)
    n = one.shape[0]
    lead = min(n, int(LEAD_IN_SECONDS * rate))
    order = (np.arange(n + lead) + n // 2 - lead) % n
    wet = sox_effects(one[order], rate, song["effects"])
    return wet[lead:lead + n]


def master(stereo, rms_db, ceiling_db):
    rms = float(np.sqrt(np.mean(stereo * stereo)))
    gain = 10.0 ** (rms_db / 20.0) / rms
    out = stereo * gain
    peak = float(np.max(np.abs(out)))
    if peak > 10.0 ** (ceiling_db / 20.0):
        raise RuntimeError("the mix peaks at %.2f dBFS once at its level" % (20.0 * math.log10(peak)))
    return out


def wav_stereo_bytes(stereo, rate):
    data = synth.to_int16(stereo.reshape(-1)).tobytes()
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 2, rate, rate * 4, 4, 16)
    header += b"data" + struct.pack("<I", len(data))
    return header + data


def encode_ogg(stereo, rate, quality, serial, target):
    result = subprocess.run(["oggenc", "-Q", "-q", str(quality), "--serial", str(serial), "-o", target, "-"],
                            input=wav_stereo_bytes(stereo, rate), capture_output=True)
    if result.returncode != 0:
        raise RuntimeError("oggenc failed: " + result.stderr.decode("utf-8", "replace"))


def song_key(song, *extra):
    """What decides a loop's bytes: this module, the synthesis library, the song and the rest."""
    h = hashlib.sha256()
    for module in (__file__, synth.__file__):
        with open(module, "rb") as f:
            h.update(f.read())
    h.update(repr(sorted(song.items())).encode("utf-8"))
    for e in extra:
        h.update(repr(e).encode("utf-8"))
    return h.hexdigest()
