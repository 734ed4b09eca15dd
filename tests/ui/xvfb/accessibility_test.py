"""The real program through its accessible tree only, as a screen reader user would drive it.

Starts `tarnwick --simulate` on the display it is given (run it under xvfb-run inside a D-Bus
session: dbus-run-session -- xvfb-run -a python3 accessibility_test.py ...), then by names only:
checks that no shown control a user works is unnamed (on the home view, on every page and in the
open profile list), enters the simulated device, sets a DPI stage on the performance page, assigns
a multimedia function to a button on the buttons page, and reads off the simulator window that the
simulated mouse holds both. The profile list, a pop-up window, is found under the profile button.
With --dump-dir it writes the tree of each page there as text.

Usage: accessibility_test.py --program <tarnwick> --data <data folder> [--dump-dir <folder>]
"""

import argparse
import os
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
    SIMULATOR_WINDOW,
    TAB_BUTTONS,
    TAB_DEVICE,
    TAB_LIGHTING,
    TAB_MACROS,
    TAB_PERFORMANCE,
    Session,
    first_model_name,
    key_entries,
)

# Text numbers only this test looks for (app/text_ids.h).
PROFILE_WORD = 61
NAME_PROFILE_LIST = 1422

STAGE_TO_SET = 2
DPI_TO_SET = 1200


class Run(Session):
    # ---- helpers ----

    def check_names(self, where):
        for role, path in tree.unnamed_operable(self.main_frame()):
            self.fail("%s: unnamed %s at %s" % (where, role, path))

    def open_tab(self, number):
        tabs = tree.wait_find(self.main_frame, pyatspi.ROLE_PAGE_TAB_LIST, self.texts(NAME_PAGE_TABS))
        tab = tree.wait_until(
            "tab %r" % self.texts(number),
            lambda: next((t for t in tree.children(tabs, pyatspi.ROLE_PAGE_TAB) if t.name == self.texts(number)), None),
        )
        tree.press(tab)
        tree.wait_until(
            "tab %r selected" % self.texts(number), lambda: tab.getState().contains(pyatspi.STATE_SELECTED)
        )

    def write_dump(self, file_name, root):
        if not self.args.dump_dir:
            return
        os.makedirs(self.args.dump_dir, exist_ok=True)
        with open(os.path.join(self.args.dump_dir, file_name), "w", encoding="utf-8") as handle:
            handle.write(tree.dump(root))

    # ---- the steps ----

    def enter_device(self):
        model = first_model_name(self.args.data)
        card = tree.wait_find(self.main_frame, pyatspi.ROLE_LIST_ITEM, model)
        self.check_names("home")
        self.write_dump("home.txt", self.main_frame())
        self.write_dump("simulator.txt", tree.frame(self.app, SIMULATOR_WINDOW))
        tree.press(card)
        tree.wait_find(self.main_frame, pyatspi.ROLE_PAGE_TAB_LIST, self.texts(NAME_PAGE_TABS))

    def set_dpi_stage(self):
        self.open_tab(TAB_PERFORMANCE)
        stages = tree.wait_find(self.main_frame, pyatspi.ROLE_LIST, self.texts(NAME_DPI_STAGES))
        stage_name = "%s %d" % (self.texts(NAME_DPI_STAGE), STAGE_TO_SET)
        stage = tree.wait_until(
            stage_name, lambda: next((s for s in tree.children(stages) if s.name == stage_name), None)
        )
        self.check_names("performance page")
        stage.queryValue().currentValue = DPI_TO_SET
        self.wait_state("stage %d at %d DPI" % (STAGE_TO_SET, DPI_TO_SET),
                        r"^DPI stage %d: %d$" % (STAGE_TO_SET, DPI_TO_SET))
        if stage.queryValue().currentValue != DPI_TO_SET:
            self.fail("the stage shows %g, not %d" % (stage.queryValue().currentValue, DPI_TO_SET))
        self.write_dump("performance.txt", self.main_frame())

    def assign_media_key(self):
        self.open_tab(TAB_BUTTONS)
        buttons = tree.wait_find(self.main_frame, pyatspi.ROLE_LIST, self.texts(NAME_BUTTON_LIST))
        rows = tree.wait_until("rows of the button list", lambda: tree.children(buttons, pyatspi.ROLE_LIST_ITEM))
        # The first button keeps its click; the second takes any function.
        row = rows[1]
        tree.press(row)
        tree.wait_until("%r selected" % row.name, lambda: row.getState().contains(pyatspi.STATE_SELECTED))
        self.check_names("buttons page")
        media = tree.wait_find(self.main_frame, pyatspi.ROLE_COMBO_BOX, self.texts(MEDIA_LABEL))
        entries = tree.wait_until("multimedia entries", lambda: tree.children(media, pyatspi.ROLE_LIST_ITEM))
        # Two assignments in turn: the second changes exactly the chosen button's entry on the mouse.
        for entry in (entries[-2], entries[-1]):
            before = key_entries(self.simulator_state())
            print("assigning %r to %r" % (entry.name, row.name))
            tree.press(entry)
            after = self.wait_key_entries_change(before, "assigning %r" % entry.name)
            if after is None:
                return
            tree.wait_until("the row to describe %r" % entry.name, lambda: entry.name in row.description, 10)
        changed = [now for now, was in zip(after, before) if now != was]
        print("key entries changed by the second assignment: %s" % changed)
        if len(changed) != 1:
            self.fail("expected exactly one changed key entry, got %s" % changed)
        self.write_dump("buttons.txt", self.main_frame())

    def other_pages(self):
        for number, file_name in ((TAB_MACROS, "macros.txt"), (TAB_LIGHTING, "lighting.txt"),
                                  (TAB_DEVICE, "device.txt")):
            self.open_tab(number)
            tree.wait_until("page %r shown" % self.texts(number),
                            lambda: len(tree.dump(self.main_frame()).splitlines()) > 20)
            self.check_names("%s page" % self.texts(number))
            self.write_dump(file_name, self.main_frame())

    def profile_popup(self):
        word = self.texts(PROFILE_WORD)
        button = tree.wait_until(
            "the profile button",
            lambda: next((acc for _, acc in tree.walk(self.main_frame())
                          if acc.getRole() == pyatspi.ROLE_PUSH_BUTTON and (acc.name or "").startswith(word)), None),
        )
        tree.press(button)
        # A pop-up window: Qt lists it under no application, so only the button leads to it.
        popup = tree.wait_until(
            "the profile list under the profile button",
            lambda: next((c for c in tree.children(button) if c.name == self.texts(NAME_PROFILE_LIST)), None),
        )
        profiles = tree.wait_find(lambda: popup, pyatspi.ROLE_LIST, self.texts(NAME_PROFILE_LIST))
        rows = tree.wait_until("the profile rows", lambda: tree.children(profiles, pyatspi.ROLE_LIST_ITEM))
        self.check_names("profile list")
        self.write_dump("profile_popup.txt", self.main_frame())
        if len(rows) != 4 or not all(row.name.startswith(word) for row in rows):
            self.fail("the profile list shows %s" % [row.name for row in rows])
        # Choosing the active profile closes the list; it leaves the tree with it.
        tree.press(rows[0])
        try:
            tree.wait_until("the profile list to leave the tree",
                            lambda: not any(c.name == self.texts(NAME_PROFILE_LIST) for c in tree.children(button)))
        except tree.Timeout as timeout:
            self.fail(str(timeout))

    def run(self):
        try:
            self.start()
            self.enter_device()
            self.set_dpi_stage()
            # What was set stays: the stage still reads the same after the page changed.
            self.wait_state("stage %d kept" % STAGE_TO_SET, r"^DPI stage %d: %d$" % (STAGE_TO_SET, DPI_TO_SET))
            self.assign_media_key()
            self.wait_state("stage %d after the assignment" % STAGE_TO_SET,
                            r"^DPI stage %d: %d$" % (STAGE_TO_SET, DPI_TO_SET))
            self.other_pages()
            self.profile_popup()
            self.wait_state("stage %d after the profile was chosen again" % STAGE_TO_SET,
                            r"^DPI stage %d: %d$" % (STAGE_TO_SET, DPI_TO_SET))
        except tree.Timeout as timeout:
            self.fail(str(timeout))
            if self.app is not None:
                print("The window's tree at that moment:\n" + tree.dump(self.main_frame()))
        finally:
            self.stop()
        return 1 if self.failures else 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--data", required=True)
    parser.add_argument("--dump-dir")
    return Run(parser.parse_args()).run()


if __name__ == "__main__":
    sys.exit(main())
