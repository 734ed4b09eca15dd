"""The real program driven with the keyboard only, as a user without a mouse would.

Starts `tarnwick --simulate` on the display it is given (run it under xvfb-run inside a D-Bus
session: dbus-run-session -- xvfb-run -a python3 keyboard_test.py ...). Keys are injected with
XTest (xdotool); nothing is clicked and no control is worked through the accessible tree. The
tree is only read, to learn where the focus is after each key and what the simulated mouse holds
(the simulator window's state text). With Tab, arrows, Enter and typing only: enters the simulated
device, opens the performance page, types a DPI stage value, opens the buttons page, gives a
button a multimedia function, and checks that the simulated mouse holds both. Then opens the
profile list from its button, chooses profile 2 (the mouse gets its stage values) and profile 1
again (the stage typed before is back), and renames profile 1 in place.

Usage: keyboard_test.py --program <tarnwick> --data <data folder>
"""

import argparse
import os
import subprocess
import sys

import pyatspi

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import accessible_tree as tree  # noqa: E402
from tarnwick_session import (  # noqa: E402
    MEDIA_LABEL,
    NAME_BUTTON_LIST,
    NAME_DPI_STAGE,
    NAME_DPI_STAGES,
    NAME_PAGE_TABS,
    TAB_BUTTONS,
    TAB_PERFORMANCE,
    Session,
    first_model_name,
    key_entries,
)

PROFILE_WORD = 61
PROFILE_POPUP = "ProfileDlg"
NEW_PROFILE_NAME = "Travel"

STAGE_TO_SET = 2
DPI_TO_SET = 1300
# More Tab presses than any window has stops: a control never reached fails instead of looping.
MOST_TABS = 120
MOST_ARROWS = 10


def key(*names):
    """Presses and releases keys through XTest, to the window that has the input focus."""
    subprocess.run(["xdotool", "key", "--clearmodifiers"] + list(names), check=True)


def type_text(text):
    subprocess.run(["xdotool", "type", "--clearmodifiers", text], check=True)


class KeyboardRun(Session):
    # ---- where the focus is ----

    def focused(self):
        return tree.focused(self.main_frame())

    def focused_is(self, check):
        acc = self.focused()
        return acc if acc is not None and check(acc) else None

    def tab_to(self, what, check):
        """Presses Tab until the focused control passes `check`; each press waits for the focus to move."""
        found = self.focused_is(check)
        for _ in range(MOST_TABS):
            if found:
                return found
            before = self.focused()
            before_path = self.path_of(before)
            key("Tab")
            tree.wait_until("the focus to move from %r" % (before.name if before else None),
                            lambda: self.path_of(self.focused()) != before_path or before is None, 10)
            found = self.focused_is(check)
            if os.environ.get("TARNWICK_KEYBOARD_TRACE"):
                print("focus: %s" % self.path_of(self.focused()))
        raise tree.Timeout("Tab did not reach %s" % what)

    @staticmethod
    def path_of(acc):
        return tree.path_of(acc)

    @staticmethod
    def selected_child(container, role=None):
        return tree.selected_child(container, role)

    def arrow_to(self, what, container, arrow, check, role=None):
        """Presses `arrow` until the selected item of `container` passes `check`, one press per change."""
        for _ in range(MOST_ARROWS):
            selected = self.selected_child(container, role)
            if selected is not None and check(selected):
                return selected
            was = selected.name if selected is not None else None
            key(arrow)
            tree.wait_until("%s to change from %r" % (what, was),
                            lambda: (lambda now: now is not None and now.name != was)(self.selected_child(container, role)),
                            10)
        raise tree.Timeout("%s did not reach the wanted item" % what)

    # ---- the steps ----

    def focus_main_window(self):
        out = tree.wait_until("the main window on the display", lambda: subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--name", "^Tarnwick$"], capture_output=True, text=True
        ).stdout.split())
        subprocess.run(["xdotool", "windowfocus", "--sync", out[0]], check=True)
        tree.wait_until("the main window to be active",
                        lambda: self.main_frame().getState().contains(pyatspi.STATE_ACTIVE))

    def enter_device(self):
        model = first_model_name(self.args.data)
        tree.wait_find(self.main_frame, pyatspi.ROLE_LIST_ITEM, model)
        self.focus_main_window()
        devices = self.tab_to("the device list", lambda acc: acc.getRole() == pyatspi.ROLE_LIST and any(
            c.name == model for c in tree.children(acc)))
        self.arrow_to("the chosen device", devices, "Right", lambda item: item.name == model)
        key("Return")
        tree.wait_find(self.main_frame, pyatspi.ROLE_PAGE_TAB_LIST, self.texts(NAME_PAGE_TABS))

    def open_tab(self, number):
        name = self.texts(NAME_PAGE_TABS)
        tabs = self.tab_to("the page tabs",
                           lambda acc: acc.getRole() == pyatspi.ROLE_PAGE_TAB_LIST and acc.name == name)
        position = lambda: [t.name for t in tree.children(tabs, pyatspi.ROLE_PAGE_TAB)].index(self.texts(number))
        selected = self.selected_child(tabs, pyatspi.ROLE_PAGE_TAB)
        names = [t.name for t in tree.children(tabs, pyatspi.ROLE_PAGE_TAB)]
        arrow = "Down" if selected is None or names.index(selected.name) < position() else "Up"
        self.arrow_to("the chosen tab", tabs, arrow, lambda t: t.name == self.texts(number), pyatspi.ROLE_PAGE_TAB)

    def set_dpi_stage(self):
        self.open_tab(TAB_PERFORMANCE)
        stages_name = self.texts(NAME_DPI_STAGES)
        stages = self.tab_to("the DPI stages",
                             lambda acc: acc.getRole() == pyatspi.ROLE_LIST and acc.name == stages_name)
        stage_name = "%s %d" % (self.texts(NAME_DPI_STAGE), STAGE_TO_SET)
        names = [c.name for c in tree.children(stages)]
        selected = self.selected_child(stages)
        arrow = "Right" if selected is None or names.index(selected.name) < names.index(stage_name) else "Left"
        self.arrow_to("the chosen stage", stages, arrow, lambda s: s.name == stage_name)
        # Enter moves into the stage's value field with its text selected; Enter there confirms.
        key("Return")
        tree.wait_until("the value field to take the focus",
                        lambda: self.focused_is(lambda acc: acc.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY)))
        type_text(str(DPI_TO_SET))
        key("Return")
        self.wait_state("stage %d at %d DPI" % (STAGE_TO_SET, DPI_TO_SET),
                        r"^DPI stage %d: %d$" % (STAGE_TO_SET, DPI_TO_SET))

    def assign_media_key(self):
        self.open_tab(TAB_BUTTONS)
        list_name = self.texts(NAME_BUTTON_LIST)
        buttons = self.tab_to("the button list",
                              lambda acc: acc.getRole() == pyatspi.ROLE_LIST and acc.name == list_name)
        rows = tree.children(buttons, pyatspi.ROLE_LIST_ITEM)
        # The first button keeps its click; the second takes any function.
        self.arrow_to("the chosen button", buttons, "Down", lambda row: row.name == rows[1].name,
                      pyatspi.ROLE_LIST_ITEM)
        media_name = self.texts(MEDIA_LABEL)
        self.tab_to("the multimedia selector",
                    lambda acc: acc.getRole() == pyatspi.ROLE_COMBO_BOX and acc.name == media_name)
        # Two choices in turn (the first sends the whole key table): the second changes exactly the
        # chosen button's entry on the mouse.
        for turn in (1, 2):
            before = key_entries(self.simulator_state())
            key("Down")  # the selector's next function, as choosing it from the list would
            after = self.wait_key_entries_change(before, "multimedia key %d" % turn)
            if after is None:
                return
        changed = [now for now, was in zip(after, before) if now != was]
        print("key entries changed by the second choice: %s" % changed)
        if len(changed) != 1 or not changed[0].startswith("Key entry 1:"):
            self.fail("expected exactly the second button's entry to change, got %s" % changed)

    def open_profile_list(self):
        """Enter on the profile button opens the list with the focus in it and the active profile
        current. Qt leaves pop-ups out of the application's accessible windows, so what the keys
        did there is read on the button."""
        self.tab_to("the profile button", lambda acc: acc.getRole() == pyatspi.ROLE_PUSH_BUTTON and acc.name.startswith(
            self.texts(PROFILE_WORD)))
        key("Return")
        tree.wait_until("the profile list to show", popup_shown)

    def choose_profile(self, number, arrow):
        """One arrow press moves to the neighbouring profile and Enter chooses it."""
        self.open_profile_list()
        key(arrow, "Return")
        wanted = "%s  %d" % (self.texts(PROFILE_WORD), number)
        tree.wait_until("the profile button to show %r" % wanted, lambda: tree.find(
            self.main_frame(), pyatspi.ROLE_PUSH_BUTTON, wanted))
        tree.wait_until("the profile list to close", lambda: not popup_shown())

    def switch_profiles(self):
        self.choose_profile(2, "Down")
        self.wait_state("profile 2's value of stage %d" % STAGE_TO_SET,
                        r"^DPI stage %d: (?!%d$)\d+$" % (STAGE_TO_SET, DPI_TO_SET))
        self.choose_profile(1, "Up")
        self.wait_state("profile 1's stage %d again" % STAGE_TO_SET,
                        r"^DPI stage %d: %d$" % (STAGE_TO_SET, DPI_TO_SET))
        # F2 renames the current profile in place, Enter keeps the name, Escape closes the list.
        self.open_profile_list()
        key("F2")
        type_text(NEW_PROFILE_NAME)
        key("Return", "Escape")
        tree.wait_until("the profile button to show %r" % NEW_PROFILE_NAME, lambda: tree.find(
            self.main_frame(), pyatspi.ROLE_PUSH_BUTTON, NEW_PROFILE_NAME))
        tree.wait_until("the profile list to close", lambda: not popup_shown())

    def run(self):
        try:
            self.start()
            self.enter_device()
            self.set_dpi_stage()
            self.assign_media_key()
            # Both are held at the end.
            self.wait_state("stage %d after the assignment" % STAGE_TO_SET,
                            r"^DPI stage %d: %d$" % (STAGE_TO_SET, DPI_TO_SET))
            self.switch_profiles()
        except tree.Timeout as timeout:
            self.fail(str(timeout))
            if self.app is not None:
                focused = self.focused()
                print("focused: %s" % (self.path_of(focused),))
                print("The window's tree at that moment:\n" + tree.dump(self.main_frame()))
        finally:
            self.stop()
        return 1 if self.failures else 0


def popup_shown():
    return subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % PROFILE_POPUP],
                          capture_output=True, text=True).stdout.strip() != ""


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--data", required=True)
    args = parser.parse_args()
    args.dump_dir = None
    return KeyboardRun(args).run()


if __name__ == "__main__":
    sys.exit(main())
