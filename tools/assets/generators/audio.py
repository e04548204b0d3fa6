"""The shell's sounds: the music loops "MenuMusic", "MapMusic", "ComicsMusic", "MapAmbient" and
the levels' "GameMusicSetting1" to "GameMusicSetting4" as Ogg Vorbis from the tracker, and the
effects of the menus, results and map as WAV. Their cues are written into the sound pack by the
sounds generator.

A loop is slow to make, so each is kept in the work folder under a key of everything that
decides its bytes; a change to one song or to an effect leaves the other loops as they are.
"""

import concurrent.futures
import os
import shutil
import subprocess
import sys

import numpy as np

from generators import sounds, tracker
from lib import out, synth
from tables import music as M
from tables.audio import EFFECTS, MUSIC, PEAK_DB, RATE


def samples_for(ms):
    return int(round(RATE * ms / 1000.0))


def notes_in_turn(notes, spacing, n, voice):
    x = np.zeros(n)
    for k, f in enumerate(notes):
        start = samples_for(spacing * 1000.0 * k)
        if start < n:
            x[start:] += voice(f, n - start)
    return x


def periodic_noise(n, seed, k):
    return tracker.smooth_circular(synth.noise(n, seed), k)


def make_effect(name, recipe, n):
    kind = recipe[0]
    seed = out.seed("sounds/" + name)
    if kind == "chime":
        return sounds.make_effect(name, recipe, n)
    if kind == "tick":
        hi, lo = recipe[1], recipe[2]
        x = synth.tone(hi, n, RATE) * synth.decay(n, 10) + 0.8 * synth.tone(lo, n, RATE) * synth.decay(n, 5)
        x += 0.3 * tracker.bright(synth.noise(n, seed), 2) * synth.decay(n, 20)
        x *= synth.attack(n, 6)
    elif kind == "blip":
        f = recipe[1]
        x = (synth.tone(f, n, RATE) + 0.25 * synth.tone(2.0 * f, n, RATE)) * synth.decay(n, 3)
        x *= synth.attack(n, 40)
    elif kind == "swish":
        noise = synth.noise(n, seed)
        t = synth.ramp(n)
        dark, light = tracker.smooth(noise, 8), tracker.bright(noise, 3)
        mix = recipe[1]
        x = ((1.0 - t) * dark + mix * t * light) * synth.attack(n, n // 2) * synth.decay(n, 2)
    elif kind == "bell":
        x = notes_in_turn(recipe[1], recipe[2], n, lambda f, m: tracker.inst_bell(f, m, RATE, seed, {}))
    elif kind == "fanfare":
        notes, spacing = recipe[1], recipe[2]
        x = notes_in_turn(notes, spacing, n, lambda f, m: tracker.inst_pluck(f, m, RATE, seed, {}))
        start = samples_for(spacing * 1000.0 * len(notes))
        m = n - start
        chord = sum(tracker.inst_lead(f, m, RATE, seed, {}) for f in notes)
        x[start:] += 0.5 * chord * synth.decay(m, 1)
    elif kind == "droop":
        notes, spacing = recipe[1], recipe[2]
        x = np.zeros(n)
        for k, f in enumerate(notes):
            start = samples_for(spacing * 1000.0 * k)
            m = n - start if k == len(notes) - 1 else samples_for(spacing * 1000.0)
            bend = f * (1.0 - (0.06 * synth.ramp(m) if k == len(notes) - 1 else 0.0))
            phase = synth.phase_of(bend, RATE)
            voice = synth.sine_from_phase(phase) + 0.4 * synth.sine_from_phase(2.0 * phase)
            voice += 0.2 * synth.sine_from_phase(3.0 * phase)
            x[start:start + m] += voice * synth.attack(m, 300) * synth.decay(m, 1 if k == len(notes) - 1 else 2)
    elif kind == "whoosh":
        noise = synth.noise(n, seed)
        t = synth.ramp(n)
        rise = tracker.smooth(noise, 12) * (1.0 - t) + tracker.bright(noise, 4) * t
        x = rise * synth.attack(n, int(n * 0.4)) * synth.decay(n, 3)
        stab = samples_for(450)
        m = n - stab
        x[stab:] += sum(tracker.inst_pluck(f, m, RATE, seed, {}) for f in recipe[1]) * 0.7
    elif kind == "drone":
        # Whole cycles of every part in the loop's length, so its end meets its start.
        f, wobble = recipe[1], recipe[2]
        phase = synth.phase_of(np.full(n, f), RATE)
        x = np.zeros(n)
        for h, w in ((1, 1.0), (2, 0.6), (3, 0.4), (4, 0.25), (6, 0.12)):
            x += w * synth.sine_from_phase(phase * h)
        swing = 1.0 + 0.3 * synth.tone(wobble, n, RATE)
        x = x * swing + 0.5 * periodic_noise(n, seed, 6) * swing
        return synth.normalise(x, PEAK_DB)
    else:
        out.fail("unknown sound recipe " + kind)
    x[-1] = 0.0
    return synth.normalise(x, PEAK_DB)


def package_versions():
    result = subprocess.run(["dpkg-query", "-W", "-f", "${Package} ${Version}\\n", "sox", "vorbis-tools"],
                            capture_output=True, text=True)
    return result.stdout


def make_loop(name, song_name, length_ms, cache, versions):
    song = getattr(M, song_name)
    n = tracker.pass_samples(song, M.RATE)
    if abs(n * 1000.0 / M.RATE - length_ms) > 1.0:
        raise RuntimeError("%s lasts %.1f ms, its table says %d" % (name, n * 1000.0 / M.RATE, length_ms))
    rel = "sounds/%s.ogg" % name
    serial = out.seed(rel) & 0x7FFFFFFF
    key = tracker.song_key(song, name, M.RATE, M.RMS_DB, M.CEILING_DB, M.OGG_QUALITY, serial, versions)
    kept = os.path.join(cache, "%s-%s.ogg" % (name, key[:24]))
    if not os.path.isfile(kept):
        for old in os.listdir(cache):
            if old.startswith(name + "-"):
                os.remove(os.path.join(cache, old))
        loop = tracker.master(tracker.loop_from(song, M.RATE, out.seed(rel)), M.RMS_DB, M.CEILING_DB)
        temp = kept + ".tmp"
        tracker.encode_ogg(loop, M.RATE, M.OGG_QUALITY, serial, temp)
        os.replace(temp, kept)
    shutil.copyfile(kept, out.path(rel))
    return rel


def main():
    out.init(sys.argv[1])
    cache = os.path.join(os.path.dirname(os.path.abspath(sys.argv[2])), "audio-loops")
    os.makedirs(cache, exist_ok=True)
    versions = package_versions()
    jobs = max(1, len(os.sched_getaffinity(0)))
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        futures = [pool.submit(make_loop, name, song, ms, cache, versions) for name, _, _, _, ms, song in MUSIC]
        for future in futures:
            try:
                out.record(future.result())
            except (RuntimeError, ValueError) as e:
                out.fail(str(e))
    for name, _, _, _, ms, recipe in EFFECTS:
        out.write("sounds/%s.wav" % name, synth.wav_bytes(make_effect(name, recipe, samples_for(ms)), RATE))
    out.finish(sys.argv[2])


if __name__ == "__main__":
    main()
