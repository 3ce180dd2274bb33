/*
 * Checks the helpers of the fault hook that can run without a fault. The executable's address
 * range is compared with the kernel's own list of mappings, and the word reader is tried on both
 * sides of a page boundary whose far side is protected. No handler is installed, so a read that
 * really faulted would end the test program.
 */
#include "platform/fault_hook.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace zem::platform {
namespace {

int gImageGlobal = 7;

TEST(FaultHook, ExecutableImageIsTheProgramsOwnMapping) {
  std::uintptr_t base = 0;
  std::size_t size = 0;
  ASSERT_TRUE(executableImage(base, size));
  EXPECT_EQ(base % static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE)), 0u);

  // The lowest and highest mapping of our own file, read independently.
  char self[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(length, 0);
  self[length] = '\0';
  std::ifstream maps("/proc/self/maps");
  std::string line;
  std::uintptr_t low = UINTPTR_MAX;
  std::uintptr_t high = 0;
  while (std::getline(maps, line)) {
    std::size_t slash = line.find('/');
    // Anonymous mappings have no slash, and other files differ in the path, which runs from the
    // first slash to the end of the line.
    if (slash == std::string::npos || line.substr(slash) != self) continue;
    unsigned long start = 0;
    unsigned long end = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), "%lx-%lx", &start, &end), 2);
    if (start < low) low = start;
    if (end > high) high = end;
  }
  EXPECT_EQ(base, low);
  // Zero-filled data past the file's last page is mapped without a name.
  EXPECT_GE(base + size, high);

  auto code = reinterpret_cast<std::uintptr_t>(&executableImage);
  auto data = reinterpret_cast<std::uintptr_t>(&gImageGlobal);
  EXPECT_TRUE(code > base && code < base + size);
  EXPECT_TRUE(data > base && data < base + size);
}

TEST(FaultHook, ReadMemoryWordRefusesUnreadableMemory) {
  long page = sysconf(_SC_PAGESIZE);
  void* mapping =
      mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(mapping, MAP_FAILED);
  auto* bytes = static_cast<unsigned char*>(mapping);
  ASSERT_EQ(mprotect(bytes + page, page, PROT_NONE), 0);
  std::uint64_t stored = 0x0123456789abcdefull;
  // The last eight bytes of the readable page: with 4096-byte pages, offsets 4088 to 4095.
  std::memcpy(bytes + page - 8, &stored, sizeof stored);

  auto address = reinterpret_cast<std::uintptr_t>(bytes);
  std::uint64_t word = 0;
  EXPECT_TRUE(readMemoryWord(address + page - 8, word));
  EXPECT_EQ(word, stored);
  // A marker that none of the refused reads below may overwrite.
  word = 1;
  EXPECT_FALSE(readMemoryWord(address + page, word));
  EXPECT_FALSE(readMemoryWord(address + page - 4, word));  // straddles into the guard
  EXPECT_FALSE(readMemoryWord(0, word));
  EXPECT_EQ(word, 1u);
  // A refused read leaves nothing behind for the next one.
  EXPECT_TRUE(readMemoryWord(address + page - 8, word));
  EXPECT_EQ(word, stored);
  munmap(mapping, 2 * page);
}

}  // namespace
}  // namespace zem::platform
