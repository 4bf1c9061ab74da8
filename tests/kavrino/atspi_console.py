#!/usr/bin/python3
# The console as a screen reader sees it, through AT-SPI: every control named and described in
# Polish, an event for each new line of the text screen while the focus stays in the input line,
# and the canvas telling the turtle's state as it moves. Run on a private X server and session bus:
#   scripts/with-xvfb.sh dbus-run-session -- tests/kavrino/atspi_console.py build/kavrino/Kavrino
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)


context = GLib.MainContext.default()


def pump(seconds):
    end = time.time() + seconds
    while time.time() < end:
        while context.iteration(False):
            pass
        time.sleep(0.01)


def pump_until(condition, seconds=10):
    end = time.time() + seconds
    while time.time() < end and not condition():
        pump(0.05)
    return condition()


def find(node, name, role=None):
    if node.name == name and (role is None or node.getRole() == role):
        return node
    for child in node:
        if child is not None:
            found = find(child, name, role)
            if found is not None:
                return found
    return None


def controls(node):
    for child in node:
        if child is None:
            continue
        yield child
        yield from controls(child)


def check_names(window):
    # Menu items are named by their text; Qt gives them no description. What is not on the screen
    # (a closed menu's items, hidden scroll bars) and the parts Qt makes inside a combo box (named
    # by its current text) are left out.
    for control in controls(window):
        role = control.getRole()
        if not control.getState().contains(pyatspi.STATE_SHOWING) and role != pyatspi.ROLE_MENU_ITEM:
            continue
        if control.parent is not None and control.parent.getRole() == pyatspi.ROLE_COMBO_BOX:
            continue
        if role in (pyatspi.ROLE_SEPARATOR, pyatspi.ROLE_POPUP_MENU, pyatspi.ROLE_SCROLL_BAR, pyatspi.ROLE_LIST_ITEM):
            continue
        # A label is named by its text: one that shows nothing yet (the reference's fields before a
        # choice) has nothing to read.
        if role == pyatspi.ROLE_LABEL and control.name == "":
            continue
        check(control.name != "",
            "%s: a %s without a name, in %r" % (window.name, control.getRoleName(), control.parent.name))
        if role != pyatspi.ROLE_MENU_ITEM:
            check(control.description != "",
                "%s: %s %r without a description" % (window.name, control.getRoleName(), control.name))


descriptions = []  # (source name, description) of every description change, in order


def on_description(event):
    try:
        descriptions.append((event.source.name, event.source.description))
    except Exception as error:  # a source gone meanwhile
        descriptions.append(("?", repr(error)))


pyatspi.Registry.registerEventListener(on_description, "object:property-change:accessible-description")

environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
program = subprocess.Popen([sys.argv[1]], env=environment)
try:
    app = None

    def kavrino_up():
        global app
        for candidate in pyatspi.Registry.getDesktop(0):
            if candidate is not None and candidate.name == "Kavrino":
                app = candidate
        return app is not None and find(app, "OK!", pyatspi.ROLE_PUSH_BUTTON) is not None

    if not pump_until(kavrino_up, 30):
        print("FAIL: Kavrino did not appear on the accessibility bus")
        sys.exit(1)
    pump(0.5)

    # Names and descriptions: every control of the window has both.
    # The caption is animated: the window is found by its role.
    frame = next(window for window in app if window is not None and window.getRole() == pyatspi.ROLE_FRAME)
    check_names(frame)
    edit = find(app, "Wiersz poleceń", pyatspi.ROLE_TEXT)
    button = find(app, "OK!", pyatspi.ROLE_PUSH_BUTTON)
    screen = find(app, "Ekran tekstowy")
    canvas = find(app, "Ekran graficzny")
    check(None not in (edit, button, screen, canvas), "input line, OK!, text screen and canvas found by name")
    check(canvas.description == "Żółw: x 0, y 0, kierunek 180, pisak opuszczony", "canvas at start: %r" % canvas.description)
    descriptions.clear()

    # Lines typed into the input line and confirmed with Enter, as a user does: each new line of the
    # text screen is announced, one event a line, a line repeated at once too; the focus stays put.
    extents = edit.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    subprocess.run(["xdotool", "mousemove", str(extents.x + 20), str(extents.y + extents.height // 2), "click", "1"],
        check=True)
    check(pump_until(lambda: edit.getState().contains(pyatspi.STATE_FOCUSED), 5), "the input line takes the focus")
    for line, answers in (
        ("pw", ["Podaj kąt:"]),
        ("90", ["90"]),
        ("np", ["Podaj parametr:"]),
        ("50", ["Żółw poszedł do przodu o :50"]),
        ("pisz", ["pisz", "Jaki tekst mam wypisać ?"]),
        ("pisz", ["pisz"]),  # the answer: the text written
        ("pisz", ["pisz", "Jaki tekst mam wypisać ?"]),  # "pisz" again, right below the same line
    ):
        before = len([d for d in descriptions if d[0] == "Ekran tekstowy"])
        subprocess.run(["xdotool", "type", "--delay", "5", line], check=True)
        subprocess.run(["xdotool", "key", "Return"], check=True)
        expected = before + len(answers)
        arrived = pump_until(lambda: len([d for d in descriptions if d[0] == "Ekran tekstowy"]) >= expected, 5)
        pump(0.2)  # time for an event too many to arrive
        count = len([d for d in descriptions if d[0] == "Ekran tekstowy"])
        check(arrived and count == expected, "%r: %d new-line events, expected %d" % (line, count - before, len(answers)))
        check(screen.description == "Nowy wiersz: " + answers[-1], "%r: the text screen tells %r" % (line, screen.description))
    check(edit.getState().contains(pyatspi.STATE_FOCUSED), "the input line keeps the focus")

    # The companion windows the words bring up (the first line answers the question "pisz" asked).
    for line, title in (("dom", None), ("tekst", "Edytor tekstu dla Kavrino"), ("spis", "Spis procedur"),
                        ("QW", "Kavrino")):
        subprocess.run(["xdotool", "mousemove", str(extents.x + 20), str(extents.y + extents.height // 2), "click", "1"],
            check=True)
        subprocess.run(["xdotool", "type", "--delay", "5", line], check=True)
        subprocess.run(["xdotool", "key", "Return"], check=True)
        if title is None:
            continue

        def shown():
            return [w for w in app if w is not None and w.name == title and w.description != frame.description]

        check(pump_until(lambda: shown(), 5),
            "%r shows %r: %r" % (line, title, [(w.name, w.getRoleName()) for w in app if w is not None]))
        for window in shown():
            check_names(window)

    turtle = "Żółw: x 50, y 0, kierunek 90, pisak opuszczony"
    check(("Ekran graficzny", turtle) in descriptions, "the turtle's step announced: %r" % descriptions)
    check(canvas.description == turtle, "canvas after the step: %r" % canvas.description)
finally:
    program.terminate()
    program.wait(10)

print("%d failures" % len(failures))
sys.exit(1 if failures else 0)
