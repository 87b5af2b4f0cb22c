#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 the Lampenring developers
# SPDX-License-Identifier: MIT
# The game as a screen reader reads it over AT-SPI, with a real client (pyatspi): the board
# "Lampenring" with its seven lamps "Lampe 1" to "Lampe 7" and their states, the task text and
# "Ende"; a reader's press presses; the keyboard focus is told; the message is an alert with its
# text; the pattern disc's lamps are read-only with the pattern's state. Run inside a session bus
# of its own (dbus-run-session), with a private X server and openbox, switched on as a screen
# reader switches accessibility on. What the other suites know of the game (titles, messages, the
# words in each language from the catalogues) it reads from their JSON
# (tests/support/layout_json.cpp). The game speaks German, its own language, or the LANGUAGE given.
#   screen_reader_test.py LAMPENRING LAYOUT.json [LANGUAGE]
import json
import os
import subprocess
import sys
import tempfile
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL: " + what, flush=True)


# As every wait of the tests: longer on a slow machine and in the sanitized build, whose game is
# some times slower (tests/support/Budget.h).
TIME_SCALE = max(1.0, float(os.environ.get("LAMPENRING_TEST_TIME_SCALE") or 1))


def wait_until(condition, seconds=20.0):
    end = time.monotonic() + seconds * TIME_SCALE
    while time.monotonic() < end:
        value = condition()
        if value:
            return value
        time.sleep(0.05)
    return condition()


def window_manager_up(env):
    said = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env,
                          capture_output=True, text=True).stdout
    return "window id" in said


def states(accessible):
    import pyatspi

    have = accessible.getState()
    return {name for name, state in (("checked", pyatspi.STATE_CHECKED),
                                     ("focused", pyatspi.STATE_FOCUSED),
                                     ("focusable", pyatspi.STATE_FOCUSABLE),
                                     ("read-only", pyatspi.STATE_READ_ONLY),
                                     ("showing", pyatspi.STATE_SHOWING)) if have.contains(state)}


def children(accessible):
    return [accessible.getChildAtIndex(i) for i in range(accessible.childCount)]


def main():
    game_path = sys.argv[1]
    with open(sys.argv[2], encoding="utf-8") as data:
        known = json.load(data)["texts"]
    language = sys.argv[3] if len(sys.argv) > 3 else "de"
    words = known["languages"][language]
    work = tempfile.mkdtemp(prefix="lampenring-reader-")
    runtime = os.path.join(work, "runtime")
    os.mkdir(runtime, 0o700)
    env = dict(os.environ, XDG_RUNTIME_DIR=runtime, HOME=work, XDG_CACHE_HOME=work + "/cache")
    env.pop("NO_AT_BRIDGE", None)
    # The language chosen as GNU's LANGUAGE chooses it, whatever this machine's locale says.
    env.update(LC_ALL="C.UTF-8", LANGUAGE=language)
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24",
                             "-nolisten", "tcp", "-noreset"], pass_fds=[write],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as pipe:
        env["DISPLAY"] = ":" + pipe.readline().strip()
    started = []
    try:
        started.append(subprocess.Popen(["openbox"], env=env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL))
        # The accessibility bus, switched on as a screen reader does when it starts.
        started.append(subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                                        env=env))
        bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        enabled = wait_until(lambda: try_enable(bus), 10)
        check(enabled, "the accessibility bus could be switched on")
        os.environ.update(env)
        import pyatspi

        # The game comes to a desktop whose window manager is up, as a player's is.
        check(wait_until(lambda: window_manager_up(env), 10), "openbox came up")
        game = subprocess.Popen([game_path], env=env)
        started.append(game)
        desktop = pyatspi.Registry.getDesktop(0)
        app = wait_until(lambda: next((a for a in children(desktop)
                                       if a is not None and a.name == "lampenring"), None))
        check(app is not None, "the game is among the desktop's applications")
        if app is None:
            return
        board = wait_until(lambda: next((w for w in children(app) if w.name == known["boardTitle"]
                                         and "showing" in states(w)), None))
        check(board is not None, "the board's window is called %s" % known["boardTitle"])
        # The task's lines as one sentence ("Schalte mit sieben Klicks alle Lampen an!").
        task = " ".join(words["task"])
        check(board.description == task,
              "the board's description is its task %r: %r" % (task, board.description))
        items = children(board)
        lamps = [c for c in items if c.getRoleName() == "check box"]
        check([c.name for c in lamps] == words["lamps"],
              "the board's lamps are %s in ring order: %s" % (words["lamps"],
                                                               [c.name for c in lamps]))
        check(all(c.getRoleName() == "check box" for c in lamps),
              "each lamp is a control with an on and off state: %s" % [c.getRoleName() for c in lamps])
        check(all("checked" not in states(c) and "focusable" in states(c) for c in lamps),
              "all off at the start, each can take the focus")
        texts = [c.name for c in items if c.getRoleName() == "label"]
        check(texts == words["task"], "the task text: %s" % texts)
        ende = [c for c in items if c.getRoleName() == "push button"]
        check([c.name for c in ende] == [words["ende"]], "%s is a button" % words["ende"])

        def lit():
            return {c.name for c in lamps if "checked" in states(c)}

        # A reader's press presses: Lampe 1 switches itself and its neighbours 2 and 7.
        lamps[0].queryAction().doAction(0)
        first = {words["lamps"][0], words["lamps"][1], words["lamps"][6]}
        check(wait_until(lambda: lit() == first, 10),
              "a press on Lampe 1 lights Lampe 1, 2 and 7: %s" % lit())

        # The keys move the focus, and the reader is told where it is. The board has the keyboard
        # first, as after a click on it: a reader's presses do not give it the keyboard, and
        # under load the window manager may not have given it yet.
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name",
                        "^%s$" % known["boardTitle"], "windowfocus", "--sync"],
                       env=env, check=True, timeout=20)
        subprocess.run(["xdotool", "key", "Tab"], env=env, check=True)
        check(wait_until(lambda: "focused" in states(lamps[0]), 10), "Tab gives Lampe 1 the focus")
        subprocess.run(["xdotool", "key", "Down"], env=env, check=True)
        check(wait_until(lambda: "focused" in states(lamps[1]) and "focused" not in states(lamps[0]),
                         10), "the arrow key moves it to Lampe 2")

        # Each of the others once: all seven lit, and the message is read as an alert.
        for lamp in lamps[1:]:
            lamp.queryAction().doAction(0)
        alert = wait_until(lambda: next((w for w in children(app) if w.getRoleName() == "alert"),
                                        None))
        check(alert is not None and alert.name == words["messageTitle"],
              "the message opens as an alert")
        if alert is None:
            return
        said = [c.name for c in children(alert) if c.getRoleName() == "label"]
        check(said == [words["allLitText"][7]], "the message's text: %s" % said)
        # While the message has the game, a reader's press of a lamp is refused, and never
        # carried out later: the board is found cleared below.
        try:
            refused = not lamps[0].queryAction().doAction(0)
        except (GLib.Error, NotImplementedError):
            refused = True
        check(refused, "a reader's press while the message is open is refused")
        ok = next(c for c in pyatspi.findAllDescendants(alert, lambda a: a.getRoleName() == "push button"))
        ok.queryAction().doAction(0)

        # The pattern stage: the pattern disc's lamps are only shown.
        pattern = wait_until(lambda: next((w for w in children(app) if w.name == words["patternName"]
                                           and "showing" in states(w)), None))
        check(pattern is not None, "the pattern disc shows, called %s" % words["patternName"])
        if pattern is None:
            return
        shown = [c for c in children(pattern) if c.getRoleName() == "check box"]
        check(sorted(c.name for c in shown) == sorted(words["lamps"]),
              "the pattern's lamps: %s" % [c.name for c in shown])
        check(all("read-only" in states(c) for c in shown), "they are read-only")
        on = sum("checked" in states(c) for c in shown)
        check(1 <= on <= 5, "one to five of them are on: %d" % on)
        check(any(c.getRoleName() == "push button" and c.name == words["newPattern"]
                  for c in children(pattern)), "%s is a button" % words["newPattern"])
        check(wait_until(lambda: not lit(), 10), "the board is cleared: %s" % lit())

        # Ende, pressed by the reader, ends the game: so quickly, at times, that its answer to
        # the press never leaves it. What counts is that it ended, and how.
        try:
            ende[0].queryAction().doAction(0)
        except GLib.Error as error:
            if "disconnected" not in str(error):
                raise
        try:
            code = game.wait(10)
        except subprocess.TimeoutExpired:
            code = None
        check(code == 0, "Ende ends the game with exit code 0: %s" % code)
    finally:
        # Asked to end, so that the accessibility bus's launcher takes its bus down with it.
        for process in reversed(started):
            process.terminate()
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        xvfb.kill()
        xvfb.wait()
        # The launcher leaves the accessibility bus's daemon behind; it is known by its socket,
        # in this run's own runtime directory.
        subprocess.run(["pkill", "-f", runtime + "/at-spi"])
        subprocess.run(["rm", "-rf", work])


def try_enable(bus):
    try:
        bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                      GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled", GLib.Variant("b", True))),
                      None, 0, 2000, None)
        return True
    except GLib.Error:
        return False


if __name__ == "__main__":
    main()
    print("%d failures" % len(failures), flush=True)
    sys.exit(1 if failures else 0)
