/*
 * Plays the source's half of an XDND drag on a connection of its own. A short-lived object creates
 * a hidden window, takes the XdndSelection and sends the enter, position and drop messages in that
 * order. After position and drop it loops: the caller's pump lets the target react, then arriving
 * events are drained and their content goes straight into the result. The target's request for the
 * data is answered inside that same loop, so no separate step delivers it.
 */
#include "platform/desktop/xdnd_source_test_util.h"

#include <chrono>
#include <thread>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace zem::platform::x11test {
namespace {

constexpr long kXdndVersion = 5;
constexpr auto kPatience = std::chrono::seconds(5);

struct Atoms {
  Atom aware, selection, enter, position, status, leave, drop, finished, actionCopy, uriList;
};

Atoms internAtoms(Display* display) {
  const auto atom = [display](const char* name) { return XInternAtom(display, name, False); };
  // Filled by position: this order must match the fields of Atoms, and since they share one type a
  // swap would still compile.
  return {atom("XdndAware"),      atom("XdndSelection"), atom("XdndEnter"), atom("XdndPosition"),
          atom("XdndStatus"),     atom("XdndLeave"),     atom("XdndDrop"),  atom("XdndFinished"),
          atom("XdndActionCopy"), atom("text/uri-list")};
}

std::string atomName(Display* display, Atom atom) {
  if (atom == None) return "None";
  char* name = XGetAtomName(display, atom);
  std::string result = name ? name : "";
  if (name) XFree(name);
  return result;
}

long awareVersion(Display* display, ::Window target, Atom aware) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  long version = -1;
  if (XGetWindowProperty(display, target, aware, 0, 1, False, XA_ATOM, &type, &format, &count,
                         &after, &data) == Success &&
      data && format == 32 && count == 1) {
    // Xlib hands format 32 items back as longs, 8 bytes wide on 64-bit Linux, so the value is read
    // as a long and not as a 32-bit integer.
    version = static_cast<long>(*reinterpret_cast<const unsigned long*>(data));
  }
  if (data) XFree(data);
  return version;
}

// A file manager stamps the drag with the time of the click that began it;
// a property change on our own window yields such a server time.
Time serverTime(Display* display, ::Window source) {
  const Atom stamp = XInternAtom(display, "ZEM_TEST_TIMESTAMP", False);
  XChangeProperty(display, source, stamp, XA_STRING, 8, PropModeReplace, nullptr, 0);
  XEvent event;
  // Blocks until the event comes, so the window must already have PropertyChangeMask selected, as
  // the Source constructor sees to.
  XWindowEvent(display, source, PropertyChangeMask, &event);
  return event.xproperty.time;
}

void sendClientMessage(Display* display, ::Window to, Atom type, const long (&data)[5]) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.display = display;
  event.xclient.window = to;
  event.xclient.message_type = type;
  event.xclient.format = 32;
  for (int i = 0; i < 5; ++i) event.xclient.data.l[i] = data[i];
  XSendEvent(display, to, False, NoEventMask, &event);
  XFlush(display);
}

// One object serves one drag: the received flags in the result are not reset, so a second drag
// would take the first one's answers for its own. The list, the pump and the result are held by
// reference and must outlive the object, as must the connection.
class Source {
 public:
  Source(Display* display, ::Window target, const std::string& uriList,
         const std::function<void()>& pump, XdndDragResult& result)
      : display_(display), atoms_(internAtoms(display)), target_(target), uriList_(uriList),
        pump_(pump), result_(result) {
    source_ = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    // Needed by serverTime; client messages and selection requests arrive without any mask.
    XSelectInput(display, source_, PropertyChangeMask);
  }
  ~Source() {
    XSetSelectionOwner(display_, atoms_.selection, None, CurrentTime);
    XDestroyWindow(display_, source_);
    // Makes the server carry out both requests before the caller closes the connection.
    XSync(display_, False);
  }

  void drag(Point root) {
    result_.awareVersion = awareVersion(display_, target_, atoms_.aware);
    if (result_.awareVersion < kXdndVersion) {
      result_.failure = "the target does not speak XDND version 5";
      return;
    }
    const Time time = serverTime(display_, source_);
    XSetSelectionOwner(display_, atoms_.selection, source_, time);
    // The server silently ignores a claim with an outdated time, so ownership is confirmed by
    // asking back.
    if (XGetSelectionOwner(display_, atoms_.selection) != source_) {
      result_.failure = "XdndSelection could not be owned";
      return;
    }
    const long source = static_cast<long>(source_);
    // Three types or fewer travel in the message itself (bit 0 clear).
    sendClientMessage(display_, target_, atoms_.enter,
                      {source, kXdndVersion << 24, static_cast<long>(atoms_.uriList), 0, 0});
    // x goes in the upper 16 bits and y in the lower: (300, 200) becomes 0x012C00C8.
    sendClientMessage(display_, target_, atoms_.position,
                      {source, 0, (static_cast<long>(root.x) << 16) | root.y,
                       static_cast<long>(time), static_cast<long>(atoms_.actionCopy)});
    if (!waitFor([this] { return result_.statusReceived; })) {
      result_.failure = "no XdndStatus";
      return;
    }
    if (!result_.accepted) {
      sendClientMessage(display_, target_, atoms_.leave, {source, 0, 0, 0, 0});
      result_.failure = "the target refused the drag";
      return;
    }
    sendClientMessage(display_, target_, atoms_.drop, {source, 0, static_cast<long>(time), 0, 0});
    // The target's request for the data can come during this wait; handle and answer serve it from
    // inside the loop.
    if (!waitFor([this] { return result_.finishedReceived; })) {
      result_.failure = "no XdndFinished";
    }
  }

 private:
  // Tests the condition before the clock, so an answer that is already there counts even when the
  // time has run out. The limit starts afresh for each wait.
  template <typename Done>
  bool waitFor(Done done) {
    const auto giveUp = std::chrono::steady_clock::now() + kPatience;
    while (!done()) {
      if (std::chrono::steady_clock::now() > giveUp) return false;
      pump_();
      bool handled = false;
      while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        handle(event);
        handled = true;
      }
      if (!handled) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  void handle(const XEvent& event) {
    if (event.type == SelectionRequest) {
      answer(event.xselectionrequest);
      return;
    }
    // Status and finished messages name the target window in their first item; one that names
    // another window is dropped.
    if (event.type != ClientMessage || static_cast<::Window>(event.xclient.data.l[0]) != target_) {
      return;
    }
    const long* data = event.xclient.data.l;
    if (event.xclient.message_type == atoms_.status) {
      result_.statusReceived = true;
      result_.accepted = (data[1] & 1) != 0;
      result_.statusAction = atomName(display_, static_cast<Atom>(data[4]));
    } else if (event.xclient.message_type == atoms_.finished) {
      result_.finishedReceived = true;
      result_.finishedAccepted = (data[1] & 1) != 0;
      result_.finishedAction = atomName(display_, static_cast<Atom>(data[2]));
    }
  }

  // Only text/uri-list is on offer; any other target is refused, as the
  // selection protocol says, with no property.
  void answer(const XSelectionRequestEvent& request) {
    // Noted before the decision, so refused types show up in the result as well.
    result_.requestedTypes.push_back(atomName(display_, request.target));
    // Obsolete requestors leave the property out and mean the target.
    Atom property = request.property == None ? request.target : request.property;
    if (request.selection == atoms_.selection && request.target == atoms_.uriList) {
      XChangeProperty(display_, request.requestor, property, atoms_.uriList, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(uriList_.data()),
                      static_cast<int>(uriList_.size()));
    } else {
      property = None;
    }
    // Sent for refusals too, since the requestor waits for this event; the data must be in its
    // property before it goes out.
    XEvent notify{};
    notify.xselection.type = SelectionNotify;
    notify.xselection.display = display_;
    notify.xselection.requestor = request.requestor;
    notify.xselection.selection = request.selection;
    notify.xselection.target = request.target;
    notify.xselection.property = property;
    notify.xselection.time = request.time;
    XSendEvent(display_, request.requestor, False, NoEventMask, &notify);
    XFlush(display_);
  }

  Display* display_;
  Atoms atoms_;
  ::Window target_;
  ::Window source_ = 0;
  const std::string& uriList_;
  const std::function<void()>& pump_;
  XdndDragResult& result_;
};

}  // namespace

XdndDragResult dragUriList(unsigned long target, Point root, const std::string& uriList,
                           const std::function<void()>& pump) {
  XdndDragResult result;
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    result.failure = "no X display";
    return result;
  }
  {
    // This inner scope ends the Source before XCloseDisplay, because its destructor still uses the
    // connection.
    Source source(display, target, uriList, pump, result);
    source.drag(root);
  }
  XCloseDisplay(display);
  return result;
}

}  // namespace zem::platform::x11test
