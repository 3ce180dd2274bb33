/*
 * Runs a private Xvfb as a child process and feeds it pointer, button, key and focus requests over
 * the connection SDL itself uses. The order is fixed: startPrivateServer sets the environment that
 * SDL reads in startPlatformOnServer, and a top-level window has to exist before any input call,
 * because the connection is found through such a window. Each input call that succeeds ends in
 * finish, which waits for the server. The child's process id is the one piece of state kept
 * between calls.
 */
#include "platform/desktop/x11_test_input.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/desktop/sdl_backend.h"
#include "platform/keys.h"
#include "platform/message_loop.h"

namespace zem::platform::x11test {
namespace {

pid_t serverPid = 0;
constexpr int kExecFailed = 127;

void stopServer() {
  // kill with 0 would signal the test's whole process group, so 0 stands for no server and is not
  // passed on.
  if (serverPid <= 0) return;
  kill(serverPid, SIGTERM);
  waitpid(serverPid, nullptr, 0);
  serverPid = 0;
}

// SDL's own connection: injecting on it and syncing it puts the generated
// events into the queue SDL reads next, so no test has to wait and hope.
Display* sdlDisplay(SDL_Window* sdl) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!sdl || !SDL_GetWindowWMInfo(sdl, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  return info.info.x11.display;
}

Display* anyDisplay() {
  Window windows[16];
  const std::size_t count = topLevelWindows(windows, 16);
  for (std::size_t i = 0; i < count && i < 16; ++i) {
    if (Display* display = sdlDisplay(sdlWindowOf(windows[i]))) return display;
  }
  return nullptr;
}

bool finish(Display* display) {
  XSync(display, False);
  return true;
}

struct KeyPair {
  std::uint32_t virtualKey;
  KeySym symbol;
};

// Only keys that symbolFor does not compute; letters, digits and F1 to F12 form runs and need no
// rows.
constexpr KeyPair kKeys[] = {
    {kKeyBackspace, XK_BackSpace}, {kKeyTab, XK_Tab},         {kKeyReturn, XK_Return},
    {kKeyShift, XK_Shift_L},       {kKeyControl, XK_Control_L}, {kKeyAlt, XK_Alt_L},
    {kKeyEscape, XK_Escape},       {kKeySpace, XK_space},     {kKeyPageUp, XK_Prior},
    {kKeyPageDown, XK_Next},       {kKeyEnd, XK_End},         {kKeyHome, XK_Home},
    {kKeyLeft, XK_Left},           {kKeyUp, XK_Up},           {kKeyRight, XK_Right},
    {kKeyDown, XK_Down},           {kKeyInsert, XK_Insert},   {kKeyDelete, XK_Delete},
};

KeySym symbolFor(std::uint32_t virtualKey) {
  // 'D' is 3 past 'A' and gives XK_d. The small letter's symbol is enough to find the physical
  // key, and no Shift is pressed with it.
  if (virtualKey >= 'A' && virtualKey <= 'Z') return XK_a + (virtualKey - 'A');
  if (virtualKey >= '0' && virtualKey <= '9') return XK_0 + (virtualKey - '0');
  if (virtualKey >= kKeyF1 && virtualKey <= kKeyF12) return XK_F1 + (virtualKey - kKeyF1);
  for (const KeyPair& pair : kKeys) {
    if (pair.virtualKey == virtualKey) return pair.symbol;
  }
  return NoSymbol;
}

}  // namespace

bool startPrivateServer() {
  if (serverPid > 0) return true;
  int fds[2];
  if (pipe(fds) != 0) return false;
  char fdText[16];
  // The child gets the write end by number, as text; the descriptor stays open across exec.
  std::snprintf(fdText, sizeof fdText, "%d", fds[1]);
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return false;
  }
  if (pid == 0) {
    // The server dies with the test even when the test is killed, and keeps
    // no handle on the test runner's output.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    close(fds[0]);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    execlp("Xvfb", "Xvfb", "-displayfd", fdText, "-screen", "0", "1280x800x24", "-nolisten",
           "tcp", static_cast<char*>(nullptr));
    // Reached only when execlp fails. _exit skips the exit handlers and stdio buffers copied from
    // the test, and the status tells the parent that Xvfb could not be run.
    _exit(kExecFailed);
  }
  // If the parent kept this end open, the read loop would never see end of file after the child
  // died.
  close(fds[1]);
  serverPid = pid;
  std::atexit(stopServer);
  // Xvfb writes the display number once it accepts connections; the pipe
  // closes without a word when it cannot be started.
  char number[16] = {};
  std::size_t length = 0;
  // A read may bring only part of the number, so reading goes on to the newline; one byte is kept
  // free for the terminating zero. The text 99 and a newline become display :99.
  while (length + 1 < sizeof number) {
    const ssize_t got = read(fds[0], number + length, sizeof number - 1 - length);
    if (got <= 0) break;
    length += static_cast<std::size_t>(got);
    if (std::memchr(number, '\n', length)) break;
  }
  close(fds[0]);
  if (length == 0) {
    int status = 0;
    waitpid(serverPid, &status, 0);
    // The child is already reaped: the registered stopServer must not signal an id that may since
    // belong to another process.
    serverPid = 0;
    if (WIFEXITED(status) && WEXITSTATUS(status) == kExecFailed) {
      std::fputs("Xvfb is not installed (Debian package xvfb): desktop tests skipped\n", stderr);
      return false;
    }
    // An installed server that fails to start is a broken test machine, not
    // a reason to skip.
    std::fputs("Xvfb did not start\n", stderr);
    std::exit(1);
  }
  char display[24];
  std::snprintf(display, sizeof display, ":%d", std::atoi(number));
  setenv("DISPLAY", display, 1);
  unsetenv("WAYLAND_DISPLAY");
  // Naming the driver makes SDL use X11, and so the DISPLAY set above, whatever the developer's
  // session runs on.
  setenv("SDL_VIDEODRIVER", "x11", 1);
  return true;
}

bool startPlatformOnServer() {
  for (int attempt = 0; attempt < 40; ++attempt) {
    if (startPlatform()) return true;
    usleep(50 * 1000);
  }
  return false;
}

bool movePointer(Point screen) {
  Display* display = anyDisplay();
  if (!display) return false;
  XTestFakeMotionEvent(display, DefaultScreen(display), screen.x, screen.y, CurrentTime);
  return finish(display);
}

bool setButton(std::int32_t button, bool down) {
  // X numbers the middle button 2 and the right one 3, so the last two entries swap: button 1 here
  // is X's Button3.
  static constexpr unsigned kButtons[3] = {Button1, Button3, Button2};
  Display* display = anyDisplay();
  if (!display || button < 0 || button > 2) return false;
  XTestFakeButtonEvent(display, kButtons[button], down ? True : False, CurrentTime);
  return finish(display);
}

bool turnWheel(std::int32_t notches) {
  Display* display = anyDisplay();
  if (!display) return false;
  // X reports a wheel notch as a click of button 4 or 5. A value of -2 sends two press and release
  // pairs of Button5; 0 sends nothing and still returns true.
  const unsigned button = notches > 0 ? Button4 : Button5;
  for (std::int32_t i = 0; i < std::abs(notches); ++i) {
    XTestFakeButtonEvent(display, button, True, CurrentTime);
    XTestFakeButtonEvent(display, button, False, CurrentTime);
  }
  return finish(display);
}

bool setKey(std::uint32_t virtualKey, bool down) {
  Display* display = anyDisplay();
  const KeySym symbol = symbolFor(virtualKey);
  if (!display || symbol == NoSymbol) return false;
  const KeyCode code = XKeysymToKeycode(display, symbol);
  if (code == 0) return false;
  XTestFakeKeyEvent(display, code, down ? True : False, CurrentTime);
  return finish(display);
}

bool focusElsewhere() {
  Display* display = anyDisplay();
  if (!display) return false;
  XSetInputFocus(display, DefaultRootWindow(display), RevertToPointerRoot, CurrentTime);
  return finish(display);
}

_XDisplay* displayOf(Window topLevel) { return sdlDisplay(sdlWindowOf(topLevel)); }

unsigned long x11WindowOf(Window topLevel) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  SDL_Window* sdl = sdlWindowOf(topLevel);
  if (!sdl || !SDL_GetWindowWMInfo(sdl, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
  return info.info.x11.window;
}

bool focusWindow(Window topLevel) {
  Display* display = sdlDisplay(sdlWindowOf(topLevel));
  const ::Window window = x11WindowOf(topLevel);
  if (!display || window == 0) return false;
  // The window must be viewable by the time the server handles this, or X answers with a BadMatch
  // error.
  XSetInputFocus(display, window, RevertToParent, CurrentTime);
  return finish(display);
}

Colour screenPixel(Window topLevel, Point client) {
  Display* display = sdlDisplay(sdlWindowOf(topLevel));
  const ::Window window = x11WindowOf(topLevel);
  // 0 is also the value of a black pixel, so a failure looks like black to the caller.
  if (!display || window == 0) return 0;
  const std::int32_t scale = windowScale(topLevel);
  // Drawing sent earlier on this connection has to be carried out before the screen is read.
  XSync(display, False);
  // Read from the root window: what the screen shows there, whichever
  // window that is.
  const ::Window root = DefaultRootWindow(display);
  int x = 0, y = 0;
  ::Window child = 0;
  // Client 10 at scale 2 is server pixel 20 of the window, the first of its block in each
  // direction.
  if (!XTranslateCoordinates(display, window, root, client.x * scale, client.y * scale, &x, &y,
                             &child)) {
    return 0;
  }
  XImage* image = XGetImage(display, root, x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return 0;
  const unsigned long pixel = XGetPixel(image, 0, 0);
  XDestroyImage(image);
  // Xvfb's 24-bit TrueColor visual: 0x00RRGGBB.
  return rgb((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

}  // namespace zem::platform::x11test
