// XInjector: a second client of the test's X display that types keys through the XTest
// extension, owns a plain X window that can take the focus away from the program, and sets the
// server's keyboard controls. Test helper; one thread.
#pragma once

struct _XDisplay;

namespace tarnwick::testing {

class XInjector {
  public:
    XInjector();
    ~XInjector();
    XInjector(const XInjector&) = delete;
    XInjector& operator=(const XInjector&) = delete;

    // Whether the display answered and offers XTest.
    bool ok() const;
    // Maps a window of its own and gives it the keyboard focus.
    void FocusOwnWindow();
    void Focus(unsigned long window);
    // Keys by evdev code.
    void Press(int evdev_code);
    void Release(int evdev_code);
    void Tap(int evdev_code);
    void SetAutoRepeat(unsigned delay_ms, unsigned interval_ms);
    void SetNumLock(bool on);

  private:
    void Send(int evdev_code, bool press);
    _XDisplay* display_;
    unsigned long window_ = 0;
};

}  // namespace tarnwick::testing
