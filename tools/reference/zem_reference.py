#!/usr/bin/env python3
"""A second, deliberately plain implementation of ZEM's render path.

It turns a WAVE file and zem-render's options into the bytes of the 16-bit
output file: the settings snapshot, the curves, the two-voice grain engine
frame by frame, the 16-bit conversions and the output header. It exists to be
compared byte for byte with zem-render, so every formula is written out in the
order of its operations, with 64-bit floats for the engine and 32-bit floats
exactly where ZEM keeps samples as 32-bit floats.

Usage: zem_reference.py --seed N [zem-render options] INPUT OUTPUT
"""

import math
import struct
import sys

_F32 = struct.Struct('<f')


def f32(x):
    """x rounded to the nearest 32-bit float, widened back."""
    return _F32.unpack(_F32.pack(x))[0]


# Source samples are 16-bit values times this 32-bit float, in 32-bit arithmetic.
K_SCALE = f32(0.9 / 32768)


# ---------------------------------------------------------------------------
# Input: the WAVE files that the tests write (well-formed ones only).

class WaveError(Exception):
    pass


def _u16(b, o):
    return b[o] | (b[o + 1] << 8)


def _u32(b, o):
    return b[o] | (b[o + 1] << 8) | (b[o + 2] << 16) | (b[o + 3] << 24)


_SUBFORMAT_TAIL = bytes([0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA,
                         0x00, 0x38, 0x9B, 0x71])


def pcm_to_int16(raw, offset, bits):
    """One little-endian integer PCM sample reduced to 16 bits."""
    if bits == 8:
        return (raw[offset] - 128) * 256
    if bits == 16:
        v = raw[offset] | (raw[offset + 1] << 8)
        return v - 65536 if v >= 32768 else v
    if bits == 24:
        v = raw[offset] | (raw[offset + 1] << 8) | (raw[offset + 2] << 16)
        if v >= 1 << 23:
            v -= 1 << 24
        # Integer division of non-negative numbers: halves go away from zero.
        m = (v + 128) // 256 if v >= 0 else -((128 - v) // 256)
        return max(-32768, min(32767, m))
    if bits == 32:
        v = _u32(raw, offset)
        if v >= 1 << 31:
            v -= 1 << 32
        m = (abs(v) + 32768) // 65536
        if v < 0:
            m = -m
        return max(-32768, min(32767, m))
    raise WaveError('unsupported width')


def float_to_int16(raw, offset):
    """One little-endian 32-bit IEEE sample reduced to 16 bits."""
    x = _F32.unpack_from(raw, offset)[0]
    if math.isnan(x) or math.isinf(x):
        x = 0.0
    x = max(-1.0, min(1.0, x))
    y = x * 32768
    if y < -32768:
        return -32768
    if y > 32767:
        return 32767
    return int(y + 0.5) if y >= 0 else int(y - 0.5)


def read_wave(path):
    """(channels, rate, interleaved 16-bit values) of a clean WAVE file."""
    with open(path, 'rb') as f:
        b = f.read()
    if len(b) < 12 or b[0:4] != b'RIFF' or b[8:12] != b'WAVE':
        raise WaveError('malformed wave file')
    fmt = None
    data = None
    pos = 12
    while len(b) - pos >= 8:
        cid = b[pos:pos + 4]
        size = _u32(b, pos + 4)
        body = pos + 8
        if size > len(b) - body:
            raise WaveError('chunk runs past the end')
        if cid == b'fmt ' and fmt is None:
            fmt = b[body:body + size] + b'\0\0'
        elif cid == b'data' and data is None and size:
            data = b[body:body + size]
        pos = body + size + (size & 1)
    if fmt is None or data is None:
        raise WaveError('malformed wave file')
    fmt_size = len(fmt) - 2
    tag = _u16(fmt, 0)
    channels = _u16(fmt, 2)
    rate = _u32(fmt, 4)
    bits = _u16(fmt, 14)
    if channels not in (1, 2) or not 1 <= rate <= 768000:
        raise WaveError('unsupported wave file')
    if tag == 0xFFFE:
        ok = (fmt_size >= 40 and 22 <= _u16(fmt, 16) <= fmt_size - 18
              and _u16(fmt, 18) == bits and fmt[28:40] == _SUBFORMAT_TAIL)
        sub = _u32(fmt, 24)
        tag = sub if ok and sub in (1, 3) else 0
    if not ((tag == 1 and bits in (8, 16, 24, 32)) or (tag == 3 and bits == 32)):
        raise WaveError('unsupported wave file')
    block = channels * bits // 8
    frames = len(data) // block
    if frames < 1:
        raise WaveError('malformed wave file')
    width = bits // 8
    count = frames * channels
    if tag == 3:
        values = [float_to_int16(data, i * 4) for i in range(count)]
    else:
        values = [pcm_to_int16(data, i * width, bits) for i in range(count)]
    return channels, rate, values


def source_floats(values16):
    """The engine's 32-bit float samples: each 16-bit value times k in float32."""
    return [f32(v * K_SCALE) for v in values16]


# ---------------------------------------------------------------------------
# Curves.

SHAPES = ('linear', 'log', 'exp', 'smooth')
PITCH, DURATION, GRAIN = 0, 1, 2


def reset_curve():
    return [(0.0, 0.0, 0), (1.0, 0.0, 0)]


def shape_value(shape, u):
    u = max(0.0, min(1.0, u))
    if shape == 1:
        return math.log10(9 * u + 1)
    if shape == 2:
        return (math.pow(10, u) - 1) / 9
    if shape == 3:
        return u * u * (3 - 2 * u)
    return u


def evaluate_curve(points, x):
    n = len(points)
    if n < 1:
        return 0.0
    if x <= points[0][0]:
        return points[0][1]
    if x >= points[n - 1][0]:
        return points[n - 1][1]
    for i in range(n - 1):
        x0, y0, shape = points[i]
        x1, y1, _ = points[i + 1]
        if x0 <= x <= x1:
            d = x1 - x0
            u = (x - x0) / d if d > 0 else 0.0
            return y0 + shape_value(shape, u) * (y1 - y0)
    return 0.0


def pitch_semitones_at(curves, x):
    return 24 * evaluate_curve(curves[PITCH], x)


def duration_at(curves, x):
    y = evaluate_curve(curves[DURATION], x)
    return math.pow(10, y) if y >= 0 else math.pow(4, y)


def grain_ms_at(curves, x):
    y = evaluate_curve(curves[GRAIN], x)
    return 80 + 120 * y if y >= 0 else 80 + 76 * y


def mean_duration(curves):
    total = 0.0
    for i in range(4096):
        total += duration_at(curves, (i + 0.5) / 4096)
    return total * (1 / 4096)


class CurvesFileError(Exception):
    pass


def parse_curves_file(text):
    """The three curves of a zem-render curves file; unmentioned ones are reset."""
    found = {}
    names = {'pitch': PITCH, 'duration': DURATION, 'grain': GRAIN}
    for number, line in enumerate(text.splitlines(), 1):
        fields = line.split()
        if not fields or fields[0].startswith('#'):
            continue
        if len(fields) != 4 or fields[0] not in names or fields[3] not in SHAPES:
            raise CurvesFileError('line %d: expected "curve x y shape"' % number)
        found.setdefault(names[fields[0]], []).append(
            (float(fields[1]), float(fields[2]), SHAPES.index(fields[3])))
    return [found.get(i, reset_curve()) for i in (PITCH, DURATION, GRAIN)]


# ---------------------------------------------------------------------------
# Options and the settings snapshot.

DEFAULT_OPTIONS = {
    'duration': 100, 'pitch_cents': 0, 'grain': 80, 'spacing': 0, 'xfade': 100,
    'dur_rnd': 0, 'pitch_rnd': 0, 'grain_rnd': 0, 'interpolation': 1,
    'equal_power': 0, 'reverse': 0, 'curves': None, 'seed': None,
}


def pitch_ratio(semitones):
    return math.pow(2, semitones * (1 / 12))


def build_snapshot(options, rate):
    """The snapshot that zem-render hands to the engine for a file of `rate` Hz."""
    rate = float(rate)
    grain_ms = float(options['grain'])
    low = 8000 / rate
    high = 96000000 / rate
    if grain_ms < low:
        grain_ms = low
    elif grain_ms > high:
        grain_ms = high
    semitones = options['pitch_cents'] * 0.01
    return {
        'duration': options['duration'] * 0.01,
        'pitchRatio': pitch_ratio(semitones),
        'grainFrames': rate * grain_ms * 0.001,
        'equalPower': options['equal_power'],
        'interpolation': options['interpolation'],
        'curvesOn': 1 if options['curves'] is not None else 0,
        'reverseGrains': 1 if options['reverse'] else 0,
        'durRandom': options['dur_rnd'] * 0.01,
        'pitchRandom': options['pitch_rnd'] * 0.01,
        'grainRandom': options['grain_rnd'] * 0.01,
        'spacing': options['spacing'] * 0.01,
        'xfade': options['xfade'] * 0.01,
        'seed': options['seed'] & 0xFFFFFFFF,
        'curves': options['curves'] if options['curves'] is not None
                  else [reset_curve(), reset_curve(), reset_curve()],
    }


# ---------------------------------------------------------------------------
# The grain engine.

def to_int16(s):
    """A mixed value, already a 32-bit float, to a 16-bit sample."""
    if s > 1:
        return 32767
    if s < -1:
        return -32768
    if s >= 0:
        return int(s * 32767.0)
    return int(s * 32768.0)


class GrainEngine:
    def __init__(self, samples, channels, rate, snap):
        self.x = samples
        self.channels = channels
        self.rate = rate
        self.snap = snap
        self.curves = snap['curves']
        self.curves_on = snap['curvesOn']
        self.n = len(samples) // channels
        if self.curves_on:
            base = grain_ms_at(self.curves, 0) * rate * 0.001
        else:
            base = snap['grainFrames']
        self.base_length = base if base >= 8 else 8.0
        self.advance = snap['pitchRatio'] * snap['duration']
        self.pitch = snap['pitchRatio']
        self.current = 0
        self.equal_power = snap['equalPower']
        self.interpolation = snap['interpolation']
        self.reverse = snap['reverseGrains']
        self.dur_random = snap['durRandom']
        self.pitch_random = snap['pitchRandom']
        self.grain_random = snap['grainRandom']
        self.spacing = snap['spacing']
        self.xfade = snap['xfade']
        self.rng = snap['seed']
        self.sine = [math.sin(i * math.pi / 512) for i in range(257)]
        self.phase = [0.0, -1.0]
        self.start = [0.0, 0.0]
        self.length = [0.0, self.base_length]
        self.dur_jitter = [0.0, 1.0]
        self.pitch_jitter = [0.0, 1.0]
        self.draw_grain(0)
        self.produced = 0
        self.time = 0.0
        self.stretch = snap['duration']
        u = mean_duration(self.curves) if self.curves_on else snap['duration']
        v = math.floor(u * self.n + 0.5)
        if v < 1 or v > 2147483647 or v * channels * 2 > 4294967259:
            self.output_length = 0
        else:
            self.output_length = v

    def draw(self):
        self.rng = (self.rng * 1664525 + 1013904223) & 0xFFFFFFFF
        return (self.rng >> 16) / 32768 - 1

    def draw_grain(self, v):
        r1 = self.draw()
        r2 = self.draw()
        r3 = self.draw()
        self.dur_jitter[v] = r1 * self.dur_random + 1
        if self.pitch_random > 0:
            self.pitch_jitter[v] = math.pow(2, self.pitch_random * r2)
        else:
            self.pitch_jitter[v] = 1.0
        self.length[v] = max(8.0, self.base_length * (self.grain_random * r3 + 1))

    def fade(self, v):
        return self.length[v] * self.xfade * 0.4

    def sine_of(self, g):
        k = g * 256
        i = min(int(k), 255)
        return self.sine[i] + (self.sine[i + 1] - self.sine[i]) * (k - i)

    def window(self, v):
        f = self.fade(v)
        ph = self.phase[v]
        if f > 0:
            w = min(ph / f, (self.length[v] - ph) / f)
            return max(0.0, min(1.0, w))
        return 1.0 if 0 <= ph < self.length[v] else 0.0

    def voice_sample(self, v, ch):
        if self.reverse:
            p = self.start[v] + self.length[v] - 1 - self.phase[v]
        else:
            p = self.start[v] + self.phase[v]
        n = self.n
        if p < 0 or p > n - 1:
            return 0.0
        i0 = math.floor(p)
        a = p - i0
        i1 = i0 + 1 if i0 + 1 < n else i0
        c = self.channels
        if self.interpolation:
            return (1 - a) * self.x[i0 * c + ch] + a * self.x[i1 * c + ch]
        return self.x[i0 * c + ch]

    def mix(self, ch):
        c = self.current
        o = 1 - c
        fc = self.fade(c)
        f = max(0.0, min(1.0, self.phase[c] / fc)) if fc > 0 else 1.0
        o_active = self.phase[o] >= 0
        if self.spacing > 0:
            ga = self.window(c)
            gb = min(self.window(o), 1 - f) if o_active else 0.0
            if self.equal_power:
                ga = self.sine_of(ga)
                gb = self.sine_of(gb)
            value = 0.0
            if ga > 0:
                value = ga * self.voice_sample(c, ch)
            if gb > 0:
                value = value + gb * self.voice_sample(o, ch)
            return value
        sc = self.voice_sample(c, ch)
        if not o_active:
            return sc
        so = self.voice_sample(o, ch)
        if self.equal_power:
            return sc * self.sine_of(f) + so * self.sine_of(1 - f)
        return (1 - f) * so + f * sc

    def advance_voices(self):
        c = self.current
        o = 1 - c
        self.phase[c] += self.pitch * self.pitch_jitter[c]
        if self.phase[o] >= 0:
            self.phase[o] += self.pitch * self.pitch_jitter[o]
            if self.phase[c] >= self.fade(c):
                self.phase[o] = -1.0
        l = self.length[c]
        x = self.xfade
        s = self.spacing
        e = l * x * 0.4
        a = 0.4 * l - e
        g = (1.4 * l - a) * s
        t = (0.6 * l + g) + a
        if self.phase[c] < t:
            return
        h = self.phase[c] - t
        m = self.pitch_jitter[c] * self.advance
        if self.dur_random > 0:
            stretch = self.advance / self.pitch
            d = max(0.1 * stretch, min(4 * stretch, self.dur_jitter[c]))
            m = m / d
        self.start[o] = self.start[c] + t / m
        self.draw_grain(o)
        self.phase[o] = h
        self.current = o
        if self.fade(o) <= 0:
            self.phase[c] = -1.0

    def render_all(self):
        """Every output sample, interleaved, as 16-bit integers."""
        out = []
        curves = self.curves
        for _ in range(self.output_length):
            if self.curves_on and self.produced % 32 == 0:
                self.stretch = duration_at(curves, self.time)
                self.pitch = math.pow(2, pitch_semitones_at(curves, self.time) / 12)
                self.advance = self.pitch * self.stretch
                base = grain_ms_at(curves, self.time) * self.rate * 0.001
                self.base_length = base if base >= 8 else 8.0
            for ch in range(self.channels):
                out.append(to_int16(f32(self.mix(ch))))
            self.advance_voices()
            self.produced += 1
            self.time += 1 / (self.n * self.stretch)
        return out


# ---------------------------------------------------------------------------
# Output.

def wave_bytes(channels, rate, samples16):
    frames = len(samples16) // channels
    data = channels * frames * 2
    header = (b'RIFF' + struct.pack('<I', data + 36) + b'WAVEfmt '
              + struct.pack('<IHHIIHH', 16, 1, channels, rate, rate * channels * 2,
                            channels * 2, 16)
              + b'data' + struct.pack('<I', data))
    return header + struct.pack('<%dh' % len(samples16), *samples16)


def render(path, options):
    """The bytes of the file zem-render writes for `path` and `options`,
    or None when the engine's output length is 0 ("output too large")."""
    channels, rate, values = read_wave(path)
    snap = build_snapshot(options, rate)
    engine = GrainEngine(source_floats(values), channels, rate, snap)
    if engine.output_length == 0:
        return None
    return wave_bytes(channels, rate, engine.render_all())


# ---------------------------------------------------------------------------
# Command line, for trying single cases by hand.

_INT_OPTIONS = {'--duration': 'duration', '--grain': 'grain', '--spacing': 'spacing',
                '--xfade': 'xfade', '--dur-rnd': 'dur_rnd', '--pitch-rnd': 'pitch_rnd',
                '--grain-rnd': 'grain_rnd', '--seed': 'seed'}
_FLAGS = {'--no-interpolation': ('interpolation', 0), '--equal-power': ('equal_power', 1),
          '--reverse': ('reverse', 1)}


def cents_of(text):
    """Semitones text to cents, rounded half away from zero on the decimal text."""
    negative = text.startswith('-')
    whole, _, fraction = text.lstrip('+-').partition('.')
    digits = (fraction + '000')[:3]
    cents = int(whole or '0') * 100 + int(digits[:2]) + (1 if digits[2] >= '5' else 0)
    return -cents if negative else cents


def options_from_args(args):
    options = dict(DEFAULT_OPTIONS)
    operands = []
    i = 0
    while i < len(args):
        arg = args[i]
        if arg in _FLAGS:
            key, value = _FLAGS[arg]
            options[key] = value
        elif arg in ('-q', '--quiet', '-v', '--verbose'):
            pass
        elif arg in _INT_OPTIONS or arg in ('--pitch', '--curves'):
            i += 1
            value = args[i]
            if arg == '--pitch':
                options['pitch_cents'] = cents_of(value)
            elif arg == '--curves':
                with open(value) as f:
                    options['curves'] = parse_curves_file(f.read())
            else:
                options[_INT_OPTIONS[arg]] = int(value)
        else:
            operands.append(arg)
        i += 1
    return options, operands


def main(argv):
    options, operands = options_from_args(argv[1:])
    if len(operands) != 2 or options['seed'] is None:
        sys.stderr.write(__doc__)
        return 2
    try:
        result = render(operands[0], options)
    except (WaveError, CurvesFileError, OSError) as error:
        sys.stderr.write('zem_reference: %s\n' % error)
        return 1
    if result is None:
        sys.stderr.write('zem_reference: output too large\n')
        return 1
    with open(operands[1], 'wb') as f:
        f.write(result)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
