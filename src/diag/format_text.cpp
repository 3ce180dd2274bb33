/*
 * Walks a printf-style format once, gathers each directive's flags, width, precision and length
 * into a Directive, and fetches the argument its conversion calls for. Integers become digit
 * arrays, and finite floating values are expanded and rounded by the decimal digit helpers and
 * laid out in a Text. Converted output goes through emitField for padding and from there, like
 * literal characters, through emit, which chooses between stream and buffer and advances the
 * count. formatToBuffer wraps this for a plain memory target.
 */
#include "diag/format_text.h"

#include <climits>
#include <cmath>
#include <cstdint>

#include "diag/decimal_digits.h"
#include "diag/report_stream.h"

namespace zem {

namespace {

// Widths and precisions are capped so a runaway directive cannot overflow
// the count.
constexpr int kMaxField = 1 << 20;
constexpr int kMaxFloatPrecision = 40;
// The longest floating body: 309 integer digits, the point and 40 decimals.
constexpr int kBodySize = 400;

struct Directive {
  bool space = false;
  bool alternate = false;
  bool plus = false;
  bool left = false;
  bool zero = false;
  int width = 0;
  int precision = -1;  // -1: none given
  bool wide = false;   // "l": 64-bit integer
};

struct Text {
  char chars[kBodySize];
  int length = 0;
  void put(char c) { chars[length++] = c; }
};

// Counting goes on after the buffer is full, so the caller learns the whole length; the count
// stops at INT_MAX instead of overflowing. The test stored + 1 < capacity keeps one byte for the
// terminator and also holds up for capacity 0, where capacity - 1 would wrap.
void emit(FormatSink& sink, char c) {
  if (sink.stream != nullptr) {
    streamPutChar(*sink.stream, c);
  } else if (sink.stored + 1 < sink.capacity) {
    sink.buffer[sink.stored++] = c;
  }
  if (sink.count < INT_MAX) ++sink.count;
}

void emitRepeated(FormatSink& sink, char c, int times) {
  for (int i = 0; i < times; ++i) emit(sink, c);
}

// Spaces before or after, or zeros between the prefix and the body.
void emitField(FormatSink& sink, const Directive& d, const char* prefix, int zeros,
               const char* body, int bodyLength, bool zeroPad) {
  int prefixLength = 0;
  while (prefix[prefixLength] != '\0') ++prefixLength;
  long long used = static_cast<long long>(prefixLength) + zeros + bodyLength;
  int pad = used < d.width ? static_cast<int>(d.width - used) : 0;
  if (!d.left && !zeroPad) emitRepeated(sink, ' ', pad);
  for (int i = 0; i < prefixLength; ++i) emit(sink, prefix[i]);
  // Zero padding goes after the prefix: -42 in width 5 uses 3 columns and gets 2 zeros, giving
  // -0042. The left flag overrides it.
  if (!d.left && zeroPad) emitRepeated(sink, '0', pad);
  emitRepeated(sink, '0', zeros);
  for (int i = 0; i < bodyLength; ++i) emit(sink, body[i]);
  if (d.left) emitRepeated(sink, ' ', pad);
}

const char* signPrefix(const Directive& d, bool negative) {
  if (negative) return "-";
  if (d.plus) return "+";
  if (d.space) return " ";
  return "";
}

void emitInteger(FormatSink& sink, const Directive& d, char conversion, std::uint64_t magnitude,
                 bool negative) {
  unsigned base = conversion == 'o' ? 8 : (conversion == 'x' || conversion == 'X') ? 16 : 10;
  const char* digitSet = conversion == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
  char reversed[24];
  int length = 0;
  // Zero yields no digits here; the default precision of 1 below then supplies its single 0, while
  // an explicit precision of 0 prints nothing.
  for (std::uint64_t rest = magnitude; rest != 0; rest /= base) {
    reversed[length++] = digitSet[rest % base];
  }
  char digits[24];
  for (int i = 0; i < length; ++i) digits[i] = reversed[length - 1 - i];

  int precision = d.precision < 0 ? 1 : d.precision;
  int zeros = precision > length ? precision - length : 0;
  const char* prefix = "";
  if (conversion == 'd' || conversion == 'i') {
    prefix = signPrefix(d, negative);
  } else if (d.alternate && magnitude != 0) {
    prefix = conversion == 'x' ? "0x" : conversion == 'X' ? "0X" : conversion == 'o' ? "0" : "";
  }
  emitField(sink, d, prefix, zeros, digits, length, d.zero && d.precision < 0);
}

void putFixed(Text& text, const DecimalDigits& value, int precision, bool point) {
  if (value.point <= 0) {
    text.put('0');
  } else {
    for (int i = 0; i < value.point; ++i) text.put(digitAt(value, i));
  }
  if (precision > 0 || point) text.put('.');
  // With a point below 0 the index starts negative and digitAt supplies the leading zeros: 0.05
  // has point -1, so j = 0 gives 0 and j = 1 gives 5.
  for (int j = 0; j < precision; ++j) text.put(digitAt(value, value.point + j));
}

void putMantissa(Text& text, const DecimalDigits& value, int precision, bool point) {
  text.put(digitAt(value, 0));
  if (precision > 0 || point) text.put('.');
  for (int j = 1; j <= precision; ++j) text.put(digitAt(value, j));
}

void putExponent(Text& text, int exponent, char letter) {
  text.put(letter);
  text.put(exponent < 0 ? '-' : '+');
  int magnitude = exponent < 0 ? -exponent : exponent;
  if (magnitude >= 100) text.put(static_cast<char>('0' + magnitude / 100));
  text.put(static_cast<char>('0' + magnitude / 10 % 10));
  text.put(static_cast<char>('0' + magnitude % 10));
}

// The general form drops trailing fraction zeros, and the point with them.
void trimFraction(Text& text) {
  int point = 0;
  while (point < text.length && text.chars[point] != '.') ++point;
  // Without a point the zeros belong to the integer, as in 100, and must stay. With one, the loop
  // below stops at the point at the latest.
  if (point == text.length) return;
  while (text.chars[text.length - 1] == '0') --text.length;
  if (text.length - 1 == point) --text.length;
}

void putFloatBody(Text& text, double magnitude, char conversion, int precision, bool alternate) {
  DecimalDigits value;
  exactDecimal(magnitude, value);
  char letter = (conversion == 'E' || conversion == 'G') ? 'E' : 'e';
  if (conversion == 'f') {
    // Keeps the integer digits plus the requested decimals. For 0.001 with one decimal the point
    // is -2, so keep is -1 and the value rounds to zero.
    roundDecimal(value, value.point + precision);
    putFixed(text, value, precision, alternate);
  } else if (conversion == 'e' || conversion == 'E') {
    roundDecimal(value, precision + 1);
    putMantissa(text, value, precision, alternate);
    putExponent(text, value.point - 1, letter);
  } else {
    int significant = precision == 0 ? 1 : precision;
    // Rounding comes before the choice of form because a carry can change the exponent: 999999.5
    // at six digits becomes 1 with point 7, so the exponent is 6 and the scientific form is taken.
    roundDecimal(value, significant);
    int exponent = value.point - 1;
    bool fixed = exponent >= -4 && exponent < significant;
    if (fixed) {
      // Significant digits include those before the point: 123.456 has exponent 2, so six digits
      // leave 6 - 1 - 2 = 3 decimals.
      putFixed(text, value, significant - 1 - exponent, alternate);
    } else {
      putMantissa(text, value, significant - 1, alternate);
    }
    // Trim before the exponent is added, or the zeros of the fraction would no longer be at the
    // end of the text.
    if (!alternate) trimFraction(text);
    if (!fixed) putExponent(text, exponent, letter);
  }
}

void emitFloat(FormatSink& sink, const Directive& d, char conversion, double value) {
  // signbit also sees the sign of -0.0 and of NaNs, which value < 0 would miss.
  const char* prefix = signPrefix(d, std::signbit(value));
  Text text;
  bool finite = std::isfinite(value);
  if (std::isinf(value)) {
    for (const char* c = "1.#INF"; *c != '\0'; ++c) text.put(*c);
  } else if (std::isnan(value)) {
    for (const char* c = "1.#QNAN"; *c != '\0'; ++c) text.put(*c);
  } else {
    int precision = d.precision < 0 ? 6 : d.precision;
    if (precision > kMaxFloatPrecision) precision = kMaxFloatPrecision;
    putFloatBody(text, std::fabs(value), conversion, precision, d.alternate);
  }
  emitField(sink, d, prefix, 0, text.chars, text.length, d.zero && finite);
}

// Clamping after each digit keeps the next multiplication within int. Without digits the result is
// 0, so "%.f" means precision 0.
int parseNumber(const char*& cursor) {
  int number = 0;
  for (; *cursor >= '0' && *cursor <= '9'; ++cursor) {
    number = number * 10 + (*cursor - '0');
    if (number > kMaxField) number = kMaxField;
  }
  return number;
}

int clampField(int value) { return value > kMaxField ? kMaxField : value; }

}  // namespace

void formatText(FormatSink& sink, const char* format, std::va_list args) {
  const char* cursor = format;
  while (*cursor != '\0') {
    if (*cursor != '%') {
      emit(sink, *cursor++);
      continue;
    }
    ++cursor;
    Directive d;
    for (;; ++cursor) {
      char flag = *cursor;
      if (flag == ' ') {
        d.space = true;
      } else if (flag == '#') {
        d.alternate = true;
      } else if (flag == '+') {
        d.plus = true;
      } else if (flag == '-') {
        d.left = true;
      } else if (flag == '0') {
        d.zero = true;
      } else {
        break;
      }
    }
    if (*cursor == '*') {
      ++cursor;
      // Held as long long so that negating INT_MIN does not overflow.
      long long width = va_arg(args, int);
      if (width < 0) {
        d.left = true;
        width = -width;
      }
      d.width = width > kMaxField ? kMaxField : static_cast<int>(width);
    } else {
      d.width = parseNumber(cursor);
    }
    if (*cursor == '.') {
      ++cursor;
      if (*cursor == '*') {
        ++cursor;
        int precision = va_arg(args, int);
        // As in C, a negative precision counts as none.
        d.precision = precision < 0 ? -1 : clampField(precision);
      } else {
        d.precision = parseNumber(cursor);
      }
    }
    for (; *cursor == 'h' || *cursor == 'l' || *cursor == 'L'; ++cursor) {
      if (*cursor == 'l') d.wide = true;
    }

    char conversion = *cursor;
    // The format ended inside a directive: leave the main loop and print nothing for it, but still
    // terminate the buffer.
    if (conversion == '\0') break;
    ++cursor;
    switch (conversion) {
      case 'd':
      case 'i': {
        long long value = d.wide ? va_arg(args, long) : va_arg(args, int);
        std::uint64_t magnitude = static_cast<std::uint64_t>(value);
        // Negated as unsigned, since the magnitude of the smallest long does not fit in a long.
        if (value < 0) magnitude = 0 - magnitude;
        emitInteger(sink, d, conversion, magnitude, value < 0);
        break;
      }
      case 'u':
      case 'o':
      case 'x':
      case 'X': {
        std::uint64_t value = d.wide ? va_arg(args, unsigned long) : va_arg(args, unsigned int);
        emitInteger(sink, d, conversion, value, false);
        break;
      }
      case 'c': {
        char c = static_cast<char>(va_arg(args, int));
        emitField(sink, d, "", 0, &c, 1, false);
        break;
      }
      case 's': {
        const char* text = va_arg(args, const char*);
        if (text == nullptr) text = "(null)";
        // The limit is tested before the character is read, so a text needs no terminator within
        // its precision.
        int length = 0;
        while ((d.precision < 0 || length < d.precision) && text[length] != '\0') ++length;
        emitField(sink, d, "", 0, text, length, false);
        break;
      }
      case 'p': {
        auto address = reinterpret_cast<std::uintptr_t>(va_arg(args, void*));
        char digits[2 * sizeof address];
        for (int i = static_cast<int>(sizeof digits) - 1; i >= 0; --i) {
          digits[i] = "0123456789ABCDEF"[address & 15];
          address >>= 4;
        }
        emitField(sink, d, "", 0, digits, static_cast<int>(sizeof digits), false);
        break;
      }
      case 'e':
      case 'E':
      case 'f':
      case 'g':
      case 'G':
        emitFloat(sink, d, conversion, va_arg(args, double));
        break;
      default:
        // "%%" lands here too. No argument is consumed, so "%n" prints n and writes through no
        // pointer.
        emit(sink, conversion);
        break;
    }
  }
  // emit stops storing at capacity - 1, so stored is still a valid index, provided the caller
  // started it at 0.
  if (sink.stream == nullptr && sink.capacity > 0) sink.buffer[sink.stored] = '\0';
}

int formatToBuffer(char* out, std::size_t size, const char* format, ...) {
  // Zeroed members leave stream null, which selects the buffer, and start both counters at 0.
  FormatSink sink{};
  sink.buffer = out;
  sink.capacity = size;
  std::va_list args;
  va_start(args, format);
  formatText(sink, format, args);
  va_end(args);
  return sink.count;
}

}  // namespace zem
