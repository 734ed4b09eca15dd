"""One run of the real program for the real-window tests that read its accessible tree: starts
`tarnwick --simulate` in a scratch home, finds it on the accessibility bus, reads the simulator
window's "Simulated mouse state" and waits on it, and stops the program at the end.

Also the texts the tests look for by number (app/text_ids.h), read from the English language file.
Every wait polls with a generous cap (accessible_tree.wait_until); nothing sleeps a fixed time.
"""

import configparser
import os
import re
import shutil
import subprocess
import tempfile
import xml.etree.ElementTree as ElementTree

import pyatspi

import accessible_tree as tree

# Text numbers of the names the tests look for.
TAB_HOME, TAB_BUTTONS, TAB_PERFORMANCE, TAB_MACROS, TAB_LIGHTING, TAB_DEVICE = 71, 72, 73, 74, 75, 76
MEDIA_LABEL = 116
NAME_BUTTON_LIST = 1414
NAME_DPI_STAGES = 1417
NAME_DPI_STAGE = 1418
NAME_PAGE_TABS = 1420

MAIN_WINDOW = "Tarnwick"
SIMULATOR_WINDOW = "Tarnwick simulator"
MOUSE_STATE_NAME = "Simulated mouse state"


class Texts:
    """The program's texts by number, from a language file."""

    def __init__(self, lan_file):
        parser = configparser.ConfigParser(interpolation=None, strict=False)
        parser.optionxform = str
        with open(lan_file, encoding="utf-8-sig") as handle:
            parser.read_file(handle)
        self.section = parser["LAN"]

    def __call__(self, number):
        return self.section[str(number)]


def first_model_name(data_folder):
    config = ElementTree.parse(os.path.join(data_folder, "config.xml"))
    return config.getroot().find("./device/mouse").get("name")


def key_entries(state):
    """The "Key entry N: .." lines of the simulator's state text."""
    return re.findall(r"^Key entry \d+: .*$", state, re.M)


class Session:
    """The program under test; subclasses add the steps. `args` has .program and .data."""

    def __init__(self, args):
        self.args = args
        self.texts = Texts(os.path.join(args.data, "language", "1033.lan"))
        self.failures = []
        self.scratch = tempfile.mkdtemp(prefix="tarnwick-xvfb-")
        self.process = None
        self.app = None
        self.log = None

    # ---- the program ----

    def start(self):
        env = dict(os.environ)
        env.update(
            HOME=self.scratch,
            XDG_CONFIG_HOME=os.path.join(self.scratch, "config"),
            XDG_DATA_HOME=os.path.join(self.scratch, "data"),
            XDG_RUNTIME_DIR=os.path.join(self.scratch, "run"),
            QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
        )
        env.pop("QT_QPA_PLATFORM", None)
        env["ASAN_OPTIONS"] = (env.get("ASAN_OPTIONS", "") + ":detect_leaks=0").lstrip(":")
        os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
        self.log = open(os.path.join(self.scratch, "program.log"), "w")
        self.process = subprocess.Popen([self.args.program, "--simulate"], env=env, stdout=self.log, stderr=self.log)
        self.app = tree.find_application("tarnwick")

    def stop(self):
        if self.process is not None and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=20)
            except subprocess.TimeoutExpired:
                self.process.kill()
        if self.process is not None and self.process.returncode not in (0, -15, None):
            self.fail("the program ended with %s" % self.process.returncode)
        if self.log is not None:
            self.log.close()
        shutil.rmtree(self.scratch, ignore_errors=True)

    def fail(self, message):
        print("FAIL: " + message)
        self.failures.append(message)

    # ---- its windows ----

    def main_frame(self):
        return tree.frame(self.app, MAIN_WINDOW)

    def simulator_state(self):
        """What the simulated mouse holds, as the simulator window shows it."""
        label = tree.find(tree.frame(self.app, SIMULATOR_WINDOW), pyatspi.ROLE_LABEL, MOUSE_STATE_NAME)
        return label.description if label is not None else ""

    def wait_state(self, what, pattern):
        """Waits until a line of the state text matches `pattern`; fails the run when none does."""
        try:
            return tree.wait_until(what, lambda: re.search(pattern, self.simulator_state(), re.M), 30)
        except tree.Timeout:
            self.fail("the simulated mouse does not hold %s; it shows:\n%s" % (what, self.simulator_state()))
            return None

    def wait_key_entries_change(self, before, what):
        """Waits until the mouse's key entries differ from `before`; returns them, or None (failed)."""
        try:
            return tree.wait_until(
                "a key entry of the simulated mouse to change",
                lambda: (lambda now: now if now != before else None)(key_entries(self.simulator_state())),
            )
        except tree.Timeout:
            self.fail("no key entry of the simulated mouse changed after %s" % what)
            return None
