"""Reading a running program's accessible tree over AT-SPI (pyatspi): find the application, walk
what is showing, find controls by role and name, work them, and write the tree as text.

Every wait polls the tree until a condition holds, with a generous cap; nothing sleeps for a
fixed time to let something happen.
"""

import time

import pyatspi

# Roles a user works; each must carry a name.
OPERABLE_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON,
    pyatspi.ROLE_TOGGLE_BUTTON,
    pyatspi.ROLE_CHECK_BOX,
    pyatspi.ROLE_RADIO_BUTTON,
    pyatspi.ROLE_COMBO_BOX,
    pyatspi.ROLE_PAGE_TAB,
    pyatspi.ROLE_LIST,
    pyatspi.ROLE_LIST_ITEM,
    pyatspi.ROLE_SLIDER,
    pyatspi.ROLE_SPIN_BUTTON,
    pyatspi.ROLE_COLOR_CHOOSER,
    pyatspi.ROLE_LINK,
    pyatspi.ROLE_ENTRY,
}

POLL_SECONDS = 0.1


class Timeout(Exception):
    pass


def wait_until(what, condition, cap_seconds=30):
    """Polls `condition` until it returns something true; returns that, or raises Timeout."""
    deadline = time.monotonic() + cap_seconds
    while True:
        try:
            result = condition()
        except Exception:  # the tree changes under us while we read it
            result = None
        if result:
            return result
        if time.monotonic() > deadline:
            raise Timeout("waited %d s for %s" % (cap_seconds, what))
        time.sleep(POLL_SECONDS)


def find_application(name, cap_seconds=60):
    def look():
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and (app.name or "") == name:
                return app
        return None

    return wait_until("application %r on the accessibility bus" % name, look, cap_seconds)


def is_showing(acc):
    states = acc.getState()
    return states.contains(pyatspi.STATE_SHOWING) or states.contains(pyatspi.STATE_VISIBLE)


def is_hidden(acc):
    states = acc.getState()
    return not states.contains(pyatspi.STATE_VISIBLE) and not states.contains(pyatspi.STATE_SHOWING)


def is_editable(acc):
    return acc.getState().contains(pyatspi.STATE_EDITABLE)


def walk(acc, depth=0, max_depth=20):
    """Yields (depth, accessible) for `acc` and every shown descendant, depth first."""
    if acc is None or depth > max_depth:
        return
    try:
        acc.clearCache()
    except Exception:
        pass
    yield depth, acc
    for index in range(acc.childCount):
        child = acc.getChildAtIndex(index)
        if child is None or is_hidden(child):
            continue
        yield from walk(child, depth + 1, max_depth)


def frame(app, name):
    for index in range(app.childCount):
        child = app.getChildAtIndex(index)
        if child is not None and child.name == name:
            return child
    return None


def find(root, role, name):
    for _, acc in walk(root):
        if acc.getRole() == role and acc.name == name:
            return acc
    return None


def wait_find(root_fn, role, name, cap_seconds=30):
    return wait_until("role %s named %r" % (role, name), lambda: find(root_fn(), role, name), cap_seconds)


def children(acc, role=None):
    acc.clearCache()
    out = []
    for index in range(acc.childCount):
        child = acc.getChildAtIndex(index)
        if child is not None and (role is None or child.getRole() == role):
            out.append(child)
    return out


def press(acc):
    """Runs the control's press action (the same path as a click)."""
    action = acc.queryAction()
    for index in range(action.nActions):
        if action.getName(index) in ("press", "Press"):
            action.doAction(index)
            return
    raise AssertionError("%r has no press action" % acc.name)


def unnamed_operable(root):
    """Shown controls a user works that have no name: (role name, path of names)."""
    missing = []
    path = []
    for depth, acc in walk(root):
        del path[depth:]
        path.append(acc.name or "?")
        role = acc.getRole()
        operable = role in OPERABLE_ROLES or (role == pyatspi.ROLE_TEXT and is_editable(acc))
        if operable and is_showing(acc) and not (acc.name or "").strip():
            missing.append((acc.getRoleName(), " / ".join(path)))
    return missing


def dump(root):
    """The shown tree as indented lines: [role] name (= value)."""
    lines = []
    for depth, acc in walk(root):
        line = "  " * depth + "[%s] %s" % (acc.getRoleName(), acc.name or "")
        try:
            value = acc.queryValue().currentValue
            line += " = %g" % value
        except NotImplementedError:
            pass
        except Exception:
            pass
        lines.append(line)
    return "\n".join(lines) + "\n"


def selected_child(container, role=None):
    """The child of `container` (of `role`, if given) that reports itself selected."""
    for child in children(container, role):
        if child.getState().contains(pyatspi.STATE_SELECTED):
            return child
    return None


def focused(root):
    """The shown accessible under `root` that has the keyboard focus."""
    for _, acc in walk(root):
        if acc.getState().contains(pyatspi.STATE_FOCUSED):
            return acc
    return None


def path_of(acc):
    """role:name:index of `acc` and its parents, to tell two places in the tree apart."""
    if acc is None:
        return None
    names = []
    while acc is not None and len(names) < 30:
        names.append("%s:%s:%s" % (acc.getRoleName(), acc.name, acc.getIndexInParent()))
        acc = acc.parent
    return "/".join(names)
