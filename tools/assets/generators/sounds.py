"""The sound pack "sounds/SoundPack.xml": level effects and client voices as WAV, with the cues
of the sounds the audio generator makes (the music, the levels' tunes among it)."""

import sys

import numpy as np

from lib import out, synth, xml
from tables import audio as shell
from tables.sounds import EFFECTS, PEAK_DB, RATE


def samples_for(ms):
    return int(round(RATE * ms / 1000.0))


def make_effect(name, recipe, n):
    kind = recipe[0]
    seed = out.seed("sounds/" + name)
    x = np.zeros(n)
    if kind == "chime":
        notes, spacing = recipe[1], recipe[2]
        for k, f in enumerate(notes):
            start = samples_for(spacing * 1000.0 * k)
            m = n - start
            if m <= 0:
                continue
            body = synth.tone(f, m, RATE) + 0.35 * synth.tone(2.0 * f, m, RATE) + 0.12 * synth.tone(3.0 * f, m, RATE)
            x[start:] += body * synth.decay(m, 3) * synth.attack(m, 40)
    elif kind == "sweep":
        f = recipe[1] + (recipe[2] - recipe[1]) * synth.ramp(n)
        x = synth.sine_from_phase(synth.phase_of(f, RATE)) * synth.decay(n, 2) * synth.attack(n, 60)
    elif kind == "noise":
        x = synth.lowpass(synth.noise(n, seed), recipe[1]) * synth.decay(n, 2) * synth.attack(n, 200)
    elif kind == "thud":
        f = recipe[1] * (1.0 + synth.decay(n, 2))
        x = synth.sine_from_phase(synth.phase_of(f, RATE)) * synth.decay(n, 4) * synth.attack(n, 20)
        x = x + 0.2 * synth.noise(n, seed) * synth.decay(n, 8)
    elif kind == "click":
        x = synth.tone(recipe[1], n, RATE) * synth.decay(n, 6) * synth.attack(n, 8)
    elif kind == "steps":
        half = n // 2
        for start in (0, half):
            m = min(half, n - start)
            x[start:start + m] += synth.lowpass(synth.noise(m, seed + start), 0.2) * synth.decay(m, 6) * synth.attack(m, 10)
    elif kind == "beat":
        beats = recipe[1]
        step = n // beats
        for b in range(beats):
            m = n - b * step
            f = 60.0 * (1.0 + 2.0 * synth.decay(m, 6))
            hit = synth.sine_from_phase(synth.phase_of(f, RATE)) * synth.decay(m, 6) * synth.attack(m, 20)
            x[b * step:] += hit
    elif kind == "voice":
        base, bend = recipe[1], recipe[2]
        contour = base * (1.0 + (bend - 1.0) * synth.ramp(n))
        phase = synth.phase_of(contour, RATE)
        # a vowel-like colour: harmonics weighted towards a formant near 700 Hz
        for h in range(1, 12):
            weight = 1.0 / (1.0 + ((h * base - 700.0) / 400.0) ** 2) / h
            x += weight * synth.sine_from_phase(phase * h)
        x = x * synth.decay(n, 2) * synth.attack(n, 300)
    else:
        out.fail("unknown sound recipe " + kind)
    x[-1] = 0.0
    return synth.normalise(x, PEAK_DB)


def main():
    out.init(sys.argv[1])
    root = xml.Element("SoundPack")
    for name, group, vol, loop, ms, recipe in EFFECTS:
        n = samples_for(ms)
        out.write("sounds/%s.wav" % name, synth.wav_bytes(make_effect(name, recipe, n), RATE))
        cue = root.add("SoundCue", [("Name", name), ("GroupID", str(group)), ("Vol", xml.fmt_float(vol)),
                                    ("Loop", "true" if loop else "false")])
        cue.add("Sound", {"Filename": "%s.wav" % name}, leaf=True)
    # The shell's sounds, made by the audio generator.
    for name, group, vol, loop, _, _ in shell.MUSIC:
        cue = root.add("SoundCue", [("Name", name), ("GroupID", str(group)), ("Vol", xml.fmt_float(vol)),
                                    ("Loop", "true" if loop else "false"),
                                    ("StreamingType", str(shell.MUSIC_STREAMING_TYPE))])
        cue.add("Sound", {"Filename": name + ".ogg"}, leaf=True)
    for name, group, vol, loop, _, _ in shell.EFFECTS:
        cue = root.add("SoundCue", [("Name", name), ("GroupID", str(group)), ("Vol", xml.fmt_float(vol)),
                                    ("Loop", "true" if loop else "false")])
        cue.add("Sound", {"Filename": name + ".wav"}, leaf=True)
    out.write("sounds/SoundPack.xml", xml.document(root))
    out.finish(sys.argv[2])


if __name__ == "__main__":
    main()
