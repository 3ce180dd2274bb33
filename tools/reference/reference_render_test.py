#!/usr/bin/env python3
"""Renders generated WAVE files with zem-render and with zem_reference.py and
demands identical bytes.

Usage: reference_render_test.py ZEM_RENDER [CASE_FILTER]

The inputs are written here from a fixed-seed generator: mixed sines, noise,
full-scale runs and values beyond full scale, in every integer width, 32-bit
float and the extensible header. A table of option sets is run over them,
then a fixed-seed draw of further inputs and option combinations. Every
option set carries an explicit seed. On a mismatch the option set, the first
differing frame and both values are printed. CASE_FILTER keeps only the cases
whose label contains it.
"""

import math
import os
import random
import struct
import subprocess
import sys
import tempfile

# The source tree stays clean: no __pycache__ beside the reference.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import zem_reference as ref  # noqa: E402


# ---------------------------------------------------------------------------
# Input signals.

class Noise:
    """A small fixed-seed generator, so the inputs are the same on every run."""

    def __init__(self, seed):
        self.state = seed

    def next(self):
        self.state = (self.state * 1103515245 + 12345) & 0x7FFFFFFF
        return self.state / 0x7FFFFFFF * 2 - 1


def signal(frames, channels, seed):
    """Frames of values nominally in [-1, 1], with stretches beyond it.

    The sound changes along its length so that a grain read from the wrong
    place shows: mixed sines, then noise, a full-scale square wave, a clipped
    sine at 1.5 times full scale and a little silence.
    """
    noise = Noise(seed)
    out = []
    for i in range(frames):
        part = i * 6 // frames
        for ch in range(channels):
            t = i + 17 * ch
            if part in (0, 1):
                v = (0.5 * math.sin(t * 0.031) + 0.3 * math.sin(t * 0.173 + ch)
                     + 0.15 * math.sin(t * 0.9))
            elif part == 2:
                v = noise.next()
            elif part == 3:
                v = 1.0 if (t // 23) % 2 else -1.0
            elif part == 4:
                v = 1.5 * math.sin(t * 0.05)
            else:
                v = 0.0 if i % 97 < 40 else 0.7 * noise.next()
            out.append(v)
    return out


def clamp(v, lo, hi):
    return max(lo, min(hi, v))


def encode(values, bits, is_float):
    if is_float:
        special = [float('nan'), float('inf'), -float('inf'), 2.5, -3.0, 1.0, -1.0, 0.5]
        floats = list(values)
        # Non-finite and out-of-range floats, spread over the sound.
        for j, v in enumerate(special):
            floats[(j * 331 + 50) % len(floats)] = v
        return b''.join(struct.pack('<f', v) for v in floats)
    if bits == 8:
        return bytes(clamp(int(round(v * 127)) + 128, 0, 255) for v in values)
    top = (1 << (bits - 1)) - 1
    ints = [clamp(int(round(v * top)), -top - 1, top) for v in values]
    # Both extremes and the values next to each rounding boundary of the
    # reduction to 16 bits.
    edges = {16: [32767, -32768, 1, -1],
             24: [8388607, -8388608, 128, 127, -128, -129, 384, -384],
             32: [2147483647, -2147483648, 32768, 32767, -32768, -32769, 98304, -98304]}
    for j, v in enumerate(edges[bits]):
        ints[(j * 211 + 30) % len(ints)] = v
    return b''.join(v.to_bytes(bits // 8, 'little', signed=True) for v in ints)


def wave_file(path, channels, rate, bits, is_float=False, extensible=False, frames=3000,
              seed=1):
    data = encode(signal(frames, channels, seed), bits, is_float)
    tag = 3 if is_float else 1
    block = channels * bits // 8
    common = struct.pack('<HIIHH', channels, rate, rate * block, block, bits)
    if extensible:
        fmt = (struct.pack('<H', 0xFFFE) + common
               + struct.pack('<HHI', 22, bits, 3 if channels == 2 else 4)
               + struct.pack('<I', tag) + bytes([0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA,
                                                 0x00, 0x38, 0x9B, 0x71]))
    else:
        fmt = struct.pack('<H', tag) + common
    body = b'WAVE' + b'fmt ' + struct.pack('<I', len(fmt)) + fmt
    body += b'data' + struct.pack('<I', len(data)) + data
    if len(data) % 2:
        body += b'\0'
    with open(path, 'wb') as f:
        f.write(b'RIFF' + struct.pack('<I', len(body)) + body)


# ---------------------------------------------------------------------------
# Curves files: every shape on every curve, the interior points close together
# and far apart, y over its whole range.

CURVES_FILES = {
    'all_shapes': """# every shape on every curve
pitch 0 -0.5 linear
pitch 0.2 0.25 log
pitch 0.45 -1 exp
pitch 0.7 1 smooth
pitch 1 0.1 linear

duration 0 0 smooth
duration 0.3 0.6 exp
duration 0.55 -1 log
duration 0.8 0.2 linear
duration 1 -0.4 linear

grain 0 -1 log
grain 0.25 1 linear
grain 0.5 0 smooth
grain 0.75 -0.3 exp
grain 1 0.8 linear
""",
    'pitch_only': """pitch 0 0 exp
pitch 0.5 0.5 log
pitch 0.50001 -0.5 smooth
pitch 1 0.25 linear
""",
    'duration_flat': """duration 0 0.5 linear
duration 1 0.5 linear
""",
    'grain_extremes': """# grain from 4 to 200 ms and back
grain 0 -1 smooth
grain 0.5 1 exp
grain 1 -1 linear
duration 0 -1 linear
duration 1 1 log
""",
}


# ---------------------------------------------------------------------------
# Option sets. Each is (name, arguments); every one names its seed.

MAIN_SETS = [
    ('defaults', ['--seed', '1']),
    ('duration 25', ['--duration', '25', '--seed', '2']),
    ('duration 35', ['--duration', '35', '--seed', '41']),
    ('duration 200', ['--duration', '200', '--seed', '3']),
    ('duration 1000', ['--duration', '1000', '--seed', '4']),
    ('pitch -24', ['--pitch', '-24', '--seed', '5']),
    ('pitch -3.5', ['--pitch', '-3.5', '--seed', '6']),
    ('pitch +7.25', ['--pitch', '+7.25', '--seed', '7']),
    ('pitch 24', ['--pitch', '24', '--seed', '8']),
    # Three decimals: the cents are rounded half away from zero, to -13.
    ('pitch -0.125', ['--pitch', '-0.125', '--grain', '15', '--seed', '40']),
    ('grain 1', ['--grain', '1', '--seed', '9']),
    ('grain 8', ['--grain', '8', '--seed', '10']),
    ('grain 2000', ['--grain', '2000', '--seed', '11']),
    ('grain 2000 pitch 24 duration 1000', ['--grain', '2000', '--pitch', '24',
                                           '--duration', '1000', '--xfade', '40',
                                           '--seed', '39']),
    ('spacing 50 xfade 0', ['--spacing', '50', '--xfade', '0', '--seed', '12']),
    ('spacing 50 xfade 40', ['--spacing', '50', '--xfade', '40', '--seed', '13']),
    ('spacing 50 xfade 100', ['--spacing', '50', '--xfade', '100', '--seed', '14']),
    ('spacing 100 xfade 0', ['--spacing', '100', '--xfade', '0', '--seed', '15']),
    ('spacing 100 xfade 40', ['--spacing', '100', '--xfade', '40', '--seed', '16']),
    ('spacing 100 xfade 100', ['--spacing', '100', '--xfade', '100', '--seed', '17']),
    # Small spacing with long fades: grains overlap in windowed mode, and with
    # random lengths the fading-out grain's own window can be the smaller gain.
    ('spacing 10 grain-rnd 80', ['--spacing', '10', '--grain-rnd', '80', '--grain', '30',
                                 '--seed', '37']),
    ('spacing 5 equal power pitch-rnd', ['--spacing', '5', '--equal-power', '--pitch-rnd', '60',
                                         '--grain-rnd', '40', '--grain', '25', '--seed', '38']),
    ('xfade 0', ['--xfade', '0', '--seed', '18']),
    ('xfade 40', ['--xfade', '40', '--seed', '19']),
    ('dur-rnd 100', ['--dur-rnd', '100', '--seed', '20']),
    ('dur-rnd 37', ['--dur-rnd', '37', '--duration', '300', '--seed', '4294967295']),
    ('pitch-rnd 100', ['--pitch-rnd', '100', '--seed', '21']),
    ('pitch-rnd 50', ['--pitch-rnd', '50', '--seed', '0']),
    ('grain-rnd 100', ['--grain-rnd', '100', '--seed', '22']),
    ('grain-rnd 50', ['--grain-rnd', '50', '--grain', '20', '--seed', '23']),
    ('all random', ['--dur-rnd', '60', '--pitch-rnd', '40', '--grain-rnd', '80',
                    '--seed', '2718281828']),
    ('equal power', ['--equal-power', '--seed', '24']),
    ('equal power spacing 30', ['--equal-power', '--spacing', '30', '--xfade', '70',
                                '--seed', '25']),
    ('no interpolation', ['--no-interpolation', '--pitch', '-3.5', '--seed', '26']),
    ('reverse', ['--reverse', '--seed', '27']),
    ('reverse pitch 5 no interpolation', ['--reverse', '--pitch', '5', '--no-interpolation',
                                          '--seed', '28']),
    ('stretch and shift', ['--duration', '250', '--pitch', '-7', '--grain', '40',
                           '--seed', '29']),
    # Values whose engine quantities depend on the order of the multiplications
    # (cents times 0.01 and then 1/12, percent times 0.01, rate times ms times
    # 0.001); the difference is a unit in the last place and seldom reaches
    # the 16-bit output.
    ('rounding-sensitive 1', ['--pitch', '17.15', '--duration', '113', '--grain', '37',
                              '--seed', '35']),
    ('rounding-sensitive 2', ['--pitch', '-23.9', '--duration', '57', '--grain', '11',
                              '--seed', '36']),
    # Trigger distances that land on a whole frame under one order of
    # operations and a unit in the last place past it under another, so a
    # different reading starts the next grain one frame later. At 48000 Hz
    # a 35 ms grain is 1680 frames and triggers after exactly 1008.
    ('grain 35', ['--grain', '35', '--seed', '42']),
    ('grain 24 spacing 25 xfade 0', ['--grain', '24', '--spacing', '25', '--xfade', '0',
                                     '--seed', '43']),
    ('grain 45 spacing 100 xfade 40', ['--grain', '45', '--spacing', '100', '--xfade', '40',
                                       '--seed', '44']),
    ('everything', ['--duration', '175', '--pitch', '3', '--grain', '30', '--spacing', '20',
                    '--xfade', '60', '--dur-rnd', '50', '--pitch-rnd', '50',
                    '--grain-rnd', '50', '--equal-power', '--reverse', '--seed', '30']),
    ('curves all shapes', ['@all_shapes', '--seed', '31']),
    ('curves pitch only', ['@pitch_only', '--seed', '32']),
    ('curves flat duration', ['@duration_flat', '--seed', '33']),
    ('curves grain extremes random', ['@grain_extremes', '--dur-rnd', '70',
                                      '--pitch-rnd', '30', '--grain-rnd', '90',
                                      '--equal-power', '--seed', '34']),
]



def pick(*names):
    chosen = [entry for entry in MAIN_SETS if entry[0] in names]
    assert len(chosen) == len(names), names
    return chosen


# A shorter table for the inputs that differ only in how they are decoded.
FORMAT_SETS = pick('defaults', 'equal power', 'reverse pitch 5 no interpolation')

# (name, channels, rate, bits, float, extensible, frames, option sets)
INPUTS = [
    ('mono16_44100', 1, 44100, 16, False, False, 12000, MAIN_SETS),
    ('stereo16_44100', 2, 44100, 16, False, False, 9000, MAIN_SETS),
    ('mono16_22050', 1, 22050, 16, False, False, 6000, MAIN_SETS),
    ('stereo16_22050', 2, 22050, 16, False, False, 5000, MAIN_SETS),
    ('mono8_44100', 1, 44100, 8, False, False, 2000, FORMAT_SETS),
    ('stereo24_44100', 2, 44100, 24, False, False, 2000, FORMAT_SETS),
    ('mono32_22050', 1, 22050, 32, False, False, 2000, FORMAT_SETS),
    ('stereo_float_44100', 2, 44100, 32, True, False, 2000, FORMAT_SETS),
    ('stereo24_extensible', 2, 48000, 24, False, True, 4000, pick('defaults', 'grain 35')),
    ('mono_float_extensible', 1, 8000, 32, True, True, 1500, FORMAT_SETS[:1]),
    # At 96000 Hz the longest grain is clamped to 96000 frames.
    ('mono16_96000', 1, 96000, 16, False, False, 5000,
     pick('grain 2000 pitch 24 duration 1000', 'grain 1', 'defaults')),
    # More samples than one slot of the streaming cache holds: grains read
    # across slot boundaries, forwards, backwards and far ahead.
    ('stereo16_long', 2, 44100, 16, False, False, 70000,
     pick('reverse', 'pitch 24', 'dur-rnd 100', 'everything')),
    # 90 frames at 35 %: 35 x 0.01 is a little above 0.35, and the output is
    # 32 frames long; with 35 / 100 it would be 31.
    ('ninety_frames', 1, 44100, 16, False, False, 90, pick('duration 35')),
    # Tiny sources: one frame reads as frame 0 twice; duration 25 of one
    # frame rounds to no output at all.
    ('one_frame', 1, 44100, 16, False, False, 1,
     pick('defaults', 'duration 25', 'pitch 24')),
    ('three_frames', 2, 44100, 16, False, False, 3, pick('defaults', 'equal power spacing 30')),
]


# ---------------------------------------------------------------------------

def first_difference(expected, actual):
    """A line saying where two output files first differ."""
    limit = min(len(expected), len(actual))
    at = next((i for i in range(limit) if expected[i] != actual[i]), limit)
    if at < 44:
        return 'header differs at byte %d (%d bytes expected, %d written)' % (
            at, len(expected), len(actual))
    channels = ref._u16(expected, 22)
    sample = (at - 44) // 2
    frame, ch = divmod(sample, channels)
    offset = 44 + sample * 2

    def value(b):
        if offset + 2 > len(b):
            return 'none'
        return str(struct.unpack_from('<h', b, offset)[0])
    return 'first difference at frame %d channel %d: reference %s, zem-render %s' % (
        frame, ch, value(expected), value(actual))


def run_case(zem_render, work, input_path, args, curves_files=CURVES_FILES):
    """None when both agree, otherwise a description of the mismatch."""
    options_args = []
    for arg in args:
        if arg.startswith('@'):
            curves = os.path.join(work, arg[1:] + '.txt')
            with open(curves, 'w') as f:
                f.write(curves_files[arg[1:]])
            options_args += ['--curves', curves]
        else:
            options_args.append(arg)
    options, _ = ref.options_from_args(options_args)
    expected = ref.render(input_path, options)
    out_path = os.path.join(work, 'out.wav')
    if os.path.exists(out_path):
        os.remove(out_path)
    proc = subprocess.run([zem_render, '-q'] + options_args + [input_path, out_path],
                          capture_output=True, text=True)
    if expected is None:
        if proc.returncode == 1 and proc.stderr == 'zem-render: %s: output too large\n' % out_path:
            return None
        return 'expected "output too large" and status 1, got status %d: %s' % (
            proc.returncode, proc.stderr.strip())
    if proc.returncode != 0:
        return 'zem-render failed with status %d: %s' % (proc.returncode, proc.stderr.strip())
    with open(out_path, 'rb') as f:
        actual = f.read()
    if actual == expected:
        return None
    return first_difference(expected, actual)


# ---------------------------------------------------------------------------
# Combinations that no table lists: inputs and option sets drawn from a
# fixed-seed generator, the same on every run.

RANDOM_CASES = 150


def random_curve(rng, name):
    xs = [0.0]
    for _ in range(rng.randint(0, 5)):
        x = round(rng.uniform(xs[-1] + 0.001, 0.999), 4)
        if x >= 0.999:
            break
        xs.append(x)
    xs.append(1.0)
    return ['%s %r %r %s' % (name, x, round(rng.uniform(-1, 1), 3), rng.choice(ref.SHAPES))
            for x in xs]


def random_case(rng):
    """(input description, arguments, curves text or None) of one drawn case."""
    channels = rng.choice((1, 2))
    rate = rng.choice((8000, 11025, 22050, 44100, 48000, 96000))
    bits, is_float = rng.choice(((16, False), (16, False), (8, False), (24, False),
                                 (32, False), (32, True)))
    frames = rng.choice((1, 2, 5, 50, 500, 3000, 8000))
    wave = (channels, rate, bits, is_float, rng.random() < 0.2, frames, rng.randint(1, 10**6))
    args = []
    if rng.random() < 0.6:
        args += ['--duration', str(rng.randint(25, 300 if frames > 1000 else 1000))]
    if rng.random() < 0.6:
        args += ['--pitch', '%.2f' % rng.uniform(-24, 24)]
    if rng.random() < 0.6:
        args += ['--grain', str(rng.choice((rng.randint(1, 2000), rng.randint(1, 120))))]
    for option in ('--spacing', '--xfade', '--dur-rnd', '--pitch-rnd', '--grain-rnd'):
        if rng.random() < 0.4:
            args += [option, str(rng.choice((0, 100, rng.randint(0, 100))))]
    for flag in ('--no-interpolation', '--equal-power', '--reverse'):
        if rng.random() < 0.3:
            args.append(flag)
    curves = None
    if rng.random() < 0.3:
        lines = []
        for name in ('pitch', 'duration', 'grain'):
            if rng.random() < 0.7:
                lines += random_curve(rng, name)
        curves = '\n'.join(lines) + '\n'
        # The curves replace these three; zem-render refuses them together.
        # They are drawn all the same, so that every later case stays as it was.
        for option in ('--duration', '--pitch', '--grain'):
            if option in args:
                at = args.index(option)
                del args[at:at + 2]
        args.append('@random')
    args += ['--seed', str(rng.randint(0, 4294967295))]
    return wave, args, curves


def main(argv):
    if len(argv) < 2:
        sys.stderr.write(__doc__)
        return 2
    zem_render = argv[1]
    pattern = argv[2] if len(argv) > 2 else ''
    failures = 0
    cases = 0
    with tempfile.TemporaryDirectory(prefix='zem-reference-') as work:
        for (input_name, channels, rate, bits, is_float, extensible, frames,
             sets) in INPUTS:
            input_path = os.path.join(work, input_name + '.wav')
            wave_file(input_path, channels, rate, bits, is_float, extensible, frames,
                      seed=len(input_name))
            for set_name, args in sets:
                label = '%s: %s' % (input_name, set_name)
                if pattern not in label:
                    continue
                cases += 1
                problem = run_case(zem_render, work, input_path, args)
                if problem:
                    failures += 1
                    shown = ' '.join('--curves ' + a[1:] if a.startswith('@') else a
                                     for a in args)
                    print('MISMATCH %s [%s]\n    %s' % (label, shown, problem))
        rng = random.Random(20261230)
        for number in range(RANDOM_CASES):
            wave, args, curves = random_case(rng)
            label = 'random %d' % number
            if pattern not in label:
                continue
            cases += 1
            channels, rate, bits, is_float, extensible, frames, seed = wave
            input_path = os.path.join(work, 'random.wav')
            wave_file(input_path, channels, rate, bits, is_float, extensible, frames, seed)
            problem = run_case(zem_render, work, input_path, args, {'random': curves})
            if problem:
                failures += 1
                print('MISMATCH %s: %d channels, %d Hz, %d bits%s%s, %d frames, seed %d [%s]\n'
                      '    %s' % (label, channels, rate, bits, ' float' if is_float else '',
                                  ' extensible' if extensible else '', frames, seed,
                                  ' '.join(args), problem))
                if curves:
                    print('    curves file:\n        ' + curves.strip().replace('\n', '\n        '))
    print('%d of %d cases agree byte for byte' % (cases - failures, cases))
    return 1 if failures or cases == 0 else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
