// A PNG encoder small enough to trust: 8-bit RGB or RGBA, no filtering, stored
// (uncompressed) deflate blocks. Test images are tiny; size does not matter.

#include <array>
#include <vector>

#include "platform/file.h"
#include "platform/headless/headless.h"

namespace zem::platform::headless {

namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0) {
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

void put32(Bytes& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void chunk(Bytes& out, const char* type, const Bytes& data) {
  put32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  put32(out, crc32(out.data() + start, out.size() - start));
}

Bytes zlibStored(const Bytes& raw) {
  Bytes out{0x78, 0x01};
  constexpr std::size_t kBlock = 65535;
  std::size_t pos = 0;
  do {
    const std::size_t n = std::min(kBlock, raw.size() - pos);
    const bool last = pos + n == raw.size();
    out.push_back(last ? 1 : 0);
    out.push_back(static_cast<std::uint8_t>(n));
    out.push_back(static_cast<std::uint8_t>(n >> 8));
    out.push_back(static_cast<std::uint8_t>(~n));
    out.push_back(static_cast<std::uint8_t>(~n >> 8));
    out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos),
               raw.begin() + static_cast<std::ptrdiff_t>(pos + n));
    pos += n;
  } while (pos < raw.size());
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  put32(out, (b << 16) | a);
  return out;
}

bool writePng(const Surface& surface, const char* path, bool alpha) {
  if (surface.width <= 0 || surface.height <= 0) return false;
  const std::size_t channels = alpha ? 4 : 3;
  Bytes raw;
  raw.reserve(static_cast<std::size_t>(surface.height) * (1 + channels * surface.width));
  for (std::int32_t y = 0; y < surface.height; ++y) {
    raw.push_back(0);  // no filter
    for (std::int32_t x = 0; x < surface.width; ++x) {
      Colour c = surface.pixels[static_cast<std::size_t>(y) * surface.width + x];
      raw.push_back(static_cast<std::uint8_t>(redOf(c)));
      raw.push_back(static_cast<std::uint8_t>(greenOf(c)));
      raw.push_back(static_cast<std::uint8_t>(blueOf(c)));
      if (alpha) raw.push_back(static_cast<std::uint8_t>(alphaOf(c)));
    }
  }
  Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes header;
  put32(header, static_cast<std::uint32_t>(surface.width));
  put32(header, static_cast<std::uint32_t>(surface.height));
  // 8 bits; colour type 2 is RGB, 6 RGB with alpha.
  header.insert(header.end(), {8, static_cast<std::uint8_t>(alpha ? 6 : 2), 0, 0, 0});
  chunk(png, "IHDR", header);
  chunk(png, "IDAT", zlibStored(raw));
  chunk(png, "IEND", {});

  FileHandle file = openFile(path, kFileWrite | kFileCreate | kFileTruncate);
  if (file == kNoFile) return false;
  const bool written = writeAll(file, png.data(), png.size());
  return closeFile(file) && written;
}

}  // namespace

bool savePng(const Surface& surface, const char* path) { return writePng(surface, path, false); }

bool savePngWithAlpha(const Surface& surface, const char* path) {
  return writePng(surface, path, true);
}

}  // namespace zem::platform::headless
