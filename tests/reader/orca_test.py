#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 the Lampenring developers
# SPDX-License-Identifier: MIT
# A blind player's whole game, heard through Orca itself: the keys alone, and what Orca says
# after each of them, as its debug output has it ("SPEECH OUTPUT: '...'"). Each lamp's name as
# Tab reaches it, a press's three changes, the pattern disc that appears and the pattern read
# out, F6 to "neues Muster", each message once, and Ende. The pattern is learnt from what Orca
# says, as the player learns it. Run inside a session bus of its own (dbus-run-session), with a
# private X server, openbox, the accessibility bus, and speech-dispatcher's dummy output; under
# de_DE.UTF-8 where the machine has it (Orca's own words follow the locale; the game's are
# checked). Every wait ends on a line Orca says, or on the game's end. With --page, the same game
# on the page, served on 127.0.0.1, in a headed Chromium that speaks to readers; there Orca's
# browse mode also reads each disc a line at a time (Down, Up) and by its buttons (B, Shift+B):
# each lamp a line of its own with its name and state.
#   orca_test.py LAMPENRING LAYOUT.json
#   orca_test.py --page SITE LAYOUT.json
import ctypes
import functools
import gettext
import http.server
import json
import os
import pty
import re
import signal
import subprocess
import sys
import tempfile
import threading
import time
import tty

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

# Orca waits for nothing; a loaded machine may keep it busy for a while, and a sanitized game
# more so (LAMPENRING_TEST_TIME_SCALE, as every wait of the tests: tests/support/Budget.h).
PATIENCE = 90.0 * max(1.0, float(os.environ.get("LAMPENRING_TEST_TIME_SCALE") or 1))
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL: " + what, flush=True)
    return condition


class Speech:
    """What Orca says, line by line, as it says it: its debug output goes to a terminal of ours,
    which Python writes a line at a time (a file would get it in blocks of 8 KiB)."""

    LINE = re.compile(r"^(\d\d:\d\d:\d\d\.\d+) - SPEECH OUTPUT: '(.*)$")
    # Orca takes a key for a command of its own (browse mode's Down, B): what it says for the
    # command comes after this line, what it said for the key before, before it.
    COMMAND = re.compile(r"^vvvvv CONSUME ATSPI_KEY_PRESSED_EVENT: '(.+?)'")

    def __init__(self, log_path):
        self.master, slave = pty.openpty()
        tty.setraw(slave)
        self.device = os.ttyname(slave)
        # Kept open all along: with no end of the terminal open, reading it fails, and Orca
        # opens it by its name only once it is up.
        self.slave = slave
        self.said = []  # (time stamp, words)
        self.commands = []  # (key, how many lines had been said when Orca took it)
        self.cond = threading.Condition()
        self.log = open(log_path, "w", encoding="utf-8")
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        pending = b""
        while True:
            try:
                chunk = os.read(self.master, 65536)
            except OSError:
                break
            if not chunk:
                break
            pending += chunk
            *lines, pending = pending.split(b"\n")
            for raw in lines:
                line = raw.decode("utf-8", "replace").rstrip("\r")
                self.log.write(line + "\n")
                command = self.COMMAND.match(line)
                if command:
                    with self.cond:
                        self.commands.append((command.group(1), len(self.said)))
                        self.cond.notify_all()
                    continue
                found = self.LINE.match(line)
                if not found:
                    continue
                # What follows the words' closing quote is Orca's voice ({...}), not speech.
                words = found.group(2)
                if words.endswith("}") and "{" in words:
                    words = words[:words.rfind("{")]
                words = words.rstrip()
                if words.endswith("'"):
                    words = words[:-1]
                with self.cond:
                    self.said.append((found.group(1), words.strip()))
                    self.cond.notify_all()

    def mark(self):
        with self.cond:
            return len(self.said)

    def wait_for(self, wanted, after, what):
        """The first line from `after` on for which `wanted(words)` holds; None if Orca says no
        such thing within PATIENCE."""
        end = time.monotonic() + PATIENCE
        with self.cond:
            while True:
                for _, words in self.said[after:]:
                    if wanted(words):
                        return words
                left = end - time.monotonic()
                if left <= 0:
                    check(False, "Orca said %s; after that it said %s" %
                          (what, [w for _, w in self.said[after:]]))
                    return None
                self.cond.wait(left)

    def commands_mark(self):
        with self.cond:
            return len(self.commands)

    def wait_for_command(self, key, after, what):
        """Where Orca's speech stood when it took `key` for a command, the first time from the
        `after`th command on; None if it never does within PATIENCE."""
        end = time.monotonic() + PATIENCE
        with self.cond:
            while True:
                for taken, at in self.commands[after:]:
                    if taken.lower() == key.lower():
                        return at
                left = end - time.monotonic()
                if left <= 0:
                    check(False, "Orca took %s for a command (%s); it took %s" %
                          (key, what, [k for k, _ in self.commands[after:]]))
                    return None
                self.cond.wait(left)

    def lines(self, after=0):
        with self.cond:
            return [w for _, w in self.said[after:]]


def ring_mask(lamp):
    return {(lamp - 1) % 7, lamp, (lamp + 1) % 7}


def presses_for(target):
    for presses in range(128):
        lit = set()
        for lamp in range(7):
            if presses & (1 << lamp):
                lit ^= ring_mask(lamp)
        if lit == target:
            return [lamp for lamp in range(7) if presses & (1 << lamp)]
    return []


def listed(names):
    """The game's list: "a, b und c"."""
    if len(names) == 1:
        return names[0]
    return ", ".join(names[:-1]) + " und " + names[-1]


def switched_news(before, after):
    """What the game tells after a press that took the lit lamps from `before` to `after`."""
    changed = sorted(before ^ after)
    return listed(["Lampe %d %s" % (lamp + 1, "an" if lamp in after else "aus")
                   for lamp in changed]) + "."


def pattern_of(words):
    found = re.search(r"Muster: (.*?) an\.", words)
    if not found:
        return None
    return {int(n) - 1 for n in re.findall(r"Lampe (\d)", found.group(1))}


def orca_states(language):
    """Orca's own words for a toggle button that is pressed and one that is not, in the language
    it speaks: its catalogue's."""
    words = gettext.translation("orca", "/usr/share/locale", languages=[language.split(".")[0]],
                                fallback=True)
    return words.pgettext("togglebutton", "pressed"), words.pgettext("togglebutton", "not pressed")


def german_available():
    said = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.split()
    return any(name.lower().replace("-", "") in ("de_de.utf8",) for name in said)


class Site:
    """The page's folder served on 127.0.0.1, on a port of its own, while the test runs."""

    def __init__(self, folder):
        handler = functools.partial(Quiet, directory=folder)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.url = "http://127.0.0.1:%d/lampenring.html" % self.server.server_address[1]


class Quiet(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{".wasm": "application/wasm", ".js": "text/javascript"})

    def log_message(self, *args):
        pass


def main():
    page = sys.argv[1] == "--page"
    args = sys.argv[2:] if page else sys.argv[1:]
    game_path = args[0]
    with open(args[1], encoding="utf-8") as data:
        known = json.load(data)["texts"]
    work = tempfile.mkdtemp(prefix="lampenring-orca-")
    runtime = os.path.join(work, "runtime")
    os.mkdir(runtime, 0o700)
    language = "de_DE.UTF-8" if german_available() else "C.UTF-8"
    print("locale: " + language, flush=True)
    env = dict(os.environ, XDG_RUNTIME_DIR=runtime, HOME=work, XDG_CACHE_HOME=work + "/cache",
               XDG_CONFIG_HOME=work + "/config", XDG_DATA_HOME=work + "/data",
               LANG=language, LC_ALL=language, LANGUAGE="")
    env.pop("NO_AT_BRIDGE", None)
    os.environ.update(env)  # pyatspi looks at the page on the test's own bus and display
    # speech-dispatcher's dummy output, which loads only with libao where there is no PulseAudio.
    os.makedirs(work + "/config/speech-dispatcher")
    with open(work + "/config/speech-dispatcher/speechd.conf", "w", encoding="utf-8") as conf:
        conf.write('AddModule "dummy" "sd_dummy" ""\nDefaultModule dummy\n'
                   'AudioOutputMethod "libao"\n')
    # Orca's settings as a new user's, but for reading a page out as it loads: a player may like
    # that, but Orca's place in the page would then be on a lamp before Tab reaches it, and Tab
    # there says nothing.
    os.makedirs(work + "/data/orca")
    with open(work + "/data/orca/user-settings.conf", "w", encoding="utf-8") as prefs:
        json.dump({"general": {"sayAllOnLoad": False}, "pronunciations": {}, "keybindings": {},
                   "profiles": {"default": {"profile": ["Default", "default"],
                                            "sayAllOnLoad": False, "pronunciations": {},
                                            "keybindings": {}}}}, prefs)
    # Orca refuses to start beside another Orca of the same user, and would kill it to start.
    others = subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"],
                            capture_output=True, text=True).stdout.split()
    if not check(not others, "no other Orca of this user runs (%s)" % others):
        return
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24",
                             "-nolisten", "tcp", "-noreset"], pass_fds=[write],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as pipe:
        env["DISPLAY"] = ":" + pipe.readline().strip()
    os.environ["DISPLAY"] = env["DISPLAY"]
    started = []
    speech = Speech(work + "/orca.log")
    game = None
    try:
        started.append(subprocess.Popen(["openbox"], env=env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL))
        started.append(subprocess.Popen(["/usr/libexec/at-spi-bus-launcher",
                                         "--launch-immediately"], env=env,
                                        stderr=subprocess.DEVNULL))
        bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        end = time.monotonic() + PATIENCE
        while not enable(bus) and time.monotonic() < end:
            time.sleep(0.1)
        orca = subprocess.Popen(["orca", "--debug-file", speech.device], env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                start_new_session=True, preexec_fn=dies_with_this_test)
        started.append(orca)
        if speech.wait_for(lambda w: True, 0, "anything at its start") is None:
            return

        def key(name, wanted, what):
            at = speech.mark()
            subprocess.run(["xdotool", "key", name], env=env, check=True)
            return speech.wait_for(wanted, at, what)

        def command(name, wanted, what):
            """A key Orca takes for a command of its own; what it says for that command."""
            taken = speech.commands_mark()
            subprocess.run(["xdotool", "key", name], env=env, check=True)
            at = speech.wait_for_command(name.split("+")[-1], taken, what)
            return None if at is None else speech.wait_for(wanted, at, what)

        pressed, not_pressed = orca_states(language)

        def lines(move, lamps, lit, where):
            """Browse mode's `move` (Down or Up), once for each of `lamps` (0 for Lampe 1), in the
            order they are reached: each is a line of its own, its name first, then its state."""
            for lamp in lamps:
                name = "Lampe %d" % (lamp + 1)
                line = command(move, lambda w, n=name: w.startswith(n + " "),
                               "%s of %s as the line after %s" % (name, where, move))
                if line is None:
                    return False
                state = pressed if lamp in lit else not_pressed
                check(state in line and (lamp not in lit or not_pressed not in line),
                      "%s of %s said with its state %r: %r" % (name, where, state, line))
            return True

        at = speech.mark()
        if page:
            site = Site(game_path)
            # Its offer to translate the page would come first, as an alert, and take the keys.
            # A German player's browser: the page follows the languages it asks pages for, which
            # are Chromium's own (English) where it has no translation of itself for the locale.
            os.makedirs(work + "/chromium/Default")
            with open(work + "/chromium/Default/Preferences", "w", encoding="utf-8") as prefs:
                json.dump({"translate": {"enabled": False},
                           "intl": {"accept_languages": "de-DE,de"}}, prefs)
            # Headed, as a player's browser is, and speaking to readers from the start.
            game = subprocess.Popen(
                ["chromium", "--no-sandbox", "--force-renderer-accessibility", "--no-first-run",
                 "--no-default-browser-check", "--disable-gpu", "--password-store=basic",
                 "--disable-features=Translate", "--lang=de",
                 "--user-data-dir=" + work + "/chromium", "--window-size=1280,1000",
                 "--app=" + site.url], env=env, stdout=subprocess.DEVNULL,
                stderr=subprocess.DEVNULL)
        else:
            game = subprocess.Popen([game_path], env=env)
        started.append(game)
        # The board's name, then its description, the task.
        speech.wait_for(lambda w: known["boardTitle"] in w, at, "the board's name")
        speech.wait_for(lambda w: "Schalte mit sieben Klicks alle Lampen an!" in w, at,
                        "the task at the start")

        def browse_board():
            """From Lampe 1, the board read in browse mode: a line for each lamp, each off, and
            for each line of the task and for "Ende"; the buttons found by B and Shift+B. The
            game's focus stays on Lampe 1, which Space then presses."""
            if not check(wait_until(lambda: lines_apart(group_items(known["boardTitle"]))),
                         "each of the board's items on a line of its own for AT-SPI: %s" %
                         group_items(known["boardTitle"])):
                return False
            if not lines("Down", range(1, 7), set(), "the board"):
                return False
            for words in ("Schalte mit sieben", "Klicks alle Lampen an!", "Ende"):
                if command("Down", lambda w, t=words: w.startswith(t),
                           "the line %r after Down" % words) is None:
                    return False
            for move, name in (("shift+b", "Lampe 7"), ("shift+b", "Lampe 6"), ("b", "Lampe 7")):
                if command(move, lambda w, n=name: w.startswith(n + " "),
                           "%s as the button %s finds" % (name, move)) is None:
                    return False
            return True

        # The first stage: Tab to each lamp in turn and Space on it. Each lamp is said with its
        # name as Tab reaches it; each press, with the three lamps it switched.
        lit = set()
        presses = 0
        for lamp in range(7):
            name = "Lampe %d" % (lamp + 1)
            if key("Tab", lambda w, n=name: w.startswith(n + " "), name + " as Tab reaches it")\
                    is None:
                return
            if page and lamp == 0 and not browse_board():
                return
            before = set(lit)
            lit ^= ring_mask(lamp)
            presses += 1
            if lamp < 6:
                news = switched_news(before, lit)
                if key("space", lambda w, n=news: n in w, "the press's changes: " + news) is None:
                    return
            else:
                message = known["allLitText"][7]
                at = speech.mark()
                subprocess.run(["xdotool", "key", "space"], env=env, check=True)
                if speech.wait_for(lambda w: message in w, at, "the message " + message) is None:
                    return

        # Return closes the message; the board is cleared, and the pattern disc appears with
        # its pattern read out.
        heard = key("Return", lambda w: "„Muster“ ist erschienen, F6 wechselt dorthin." in w,
                    "that the pattern disc appeared")
        if heard is None:
            return
        target = pattern_of(heard)
        check(target and 1 <= len(target) <= 5, "the pattern read out: %s" % heard)
        if not target:
            return
        check("Lampenring: alle aus." in heard or all(
            "Lampe %d aus" % (n + 1) in heard for n in range(7)), "the board cleared: " + heard)

        # F6 to the pattern disc's "neues Muster"; Tab on its lamps, in ring order; back.
        key("F6", lambda w: "neues Muster" in w, "neues Muster after F6")
        key("Tab", lambda w: w.startswith("Lampe 1 "), "the pattern's Lampe 1")
        key("Tab", lambda w: w.startswith("Lampe 2 "), "the pattern's Lampe 2")
        if page:
            # Browse mode reads the pattern as a line for each lamp, each with the pattern's state.
            if not lines("Up", [0], target, "the pattern") or \
                    not lines("Down", range(1, 7), target, "the pattern"):
                return
            # Chromium tells Orca of no focus moving back into a group it left: Orca says the
            # key, and Tab below shows where the focus is.
            key("F6", lambda w: w.startswith("F6"), "the key F6")
        else:
            key("F6", lambda w: w.startswith("Lampe 7 "), "the board's Lampe 7 again after F6")

        # The pattern, built from what was heard: Tab round the ring ("Ende" after Lampe 7).
        lit = set()
        at_lamp = 6
        needed = presses_for(target)
        count = 0
        graded = None
        for lamp in needed:
            while at_lamp != lamp:
                at_lamp = (at_lamp + 1) % 8
                name = "Lampe %d" % (at_lamp + 1) if at_lamp < 7 else "Ende"
                if key("Tab", lambda w, n=name: w.startswith(n), name + " as Tab reaches it")\
                        is None:
                    return
            before = set(lit)
            lit ^= ring_mask(lamp)
            count += 1
            if lit != target:
                news = switched_news(before, lit)
                if key("space", lambda w, n=news: n in w, "the press's changes: " + news) is None:
                    return
            else:
                graded = known["gradedText"][count]
                if key("space", lambda w, g=graded: g in w, "the grade " + graded) is None:
                    return
        if graded is None:
            check(False, "the pattern was never matched")
            return
        # Closed, a new pattern comes, read out.
        heard = key("Return", lambda w: pattern_of(w) is not None, "the new pattern")
        check(heard is not None and pattern_of(heard), "a new pattern read out: %s" % heard)

        # Tab on to "Ende", Return: the game ends.
        while at_lamp != 7:
            at_lamp = (at_lamp + 1) % 8
            name = "Lampe %d" % (at_lamp + 1) if at_lamp < 7 else "Ende"
            if key("Tab", lambda w, n=name: w.startswith(n), name) is None:
                return
        if page:
            # The page cannot close itself: it says that the game is over and offers another
            # game, with the keys on that button, which Orca takes over without a word at times:
            # that button is looked for in the reader's tree.
            subprocess.run(["xdotool", "key", "Return"], env=env, check=True)
            check(wait_until(lambda: page_ended(speech)), "the page says the game is over")
        else:
            subprocess.run(["xdotool", "key", "Return"], env=env, check=True)
            try:
                code = game.wait(PATIENCE)
            except subprocess.TimeoutExpired:
                code = None
            check(code == 0, "Ende ends the game with exit code 0: %s" % code)

        # Each message said once, its words apart from its title.
        said = speech.lines()
        for text in (known["allLitText"][7], graded):
            times = sum(text in w for w in said)
            check(times == 1, "%r said once, not %d times" % (text, times))
    finally:
        if failures:
            speech.log.flush()
            with open(work + "/orca.log", encoding="utf-8", errors="replace") as log:
                print("The end of Orca's debug output:\n" + "".join(log.readlines()[-40:]),
                      flush=True)
        print("What Orca said:", flush=True)
        for stamp, words in list(speech.said):
            print("  %s %s" % (stamp, words), flush=True)
        for process in reversed(started):
            if process.poll() is None:
                process.send_signal(signal.SIGTERM)
            try:
                process.wait(10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        xvfb.kill()
        xvfb.wait()
        # The launcher leaves the accessibility bus's daemon behind, and speech-dispatcher its
        # server: both are known by this run's own runtime directory and home.
        subprocess.run(["pkill", "-f", runtime + "/at-spi"])
        subprocess.run(["pkill", "-u", str(os.getuid()), "-f", "speech-dispatcher.*" + work])
        subprocess.run(["rm", "-rf", work])


def dies_with_this_test():
    """In a child about to run a program: the program is killed when this test's process ends,
    however it ends. A test killed at its time-out would otherwise leave its Orca running, and
    every later Orca test of the user would find it and fail (Orca refuses a second Orca)."""
    pr_set_pdeathsig = 1
    ctypes.CDLL("libc.so.6", use_errno=True).prctl(pr_set_pdeathsig, signal.SIGKILL)


def wait_until(condition):
    end = time.monotonic() + PATIENCE
    while time.monotonic() < end:
        if condition():
            return True
        time.sleep(0.2)
    return condition()


def group_items(title):
    """The items of Chromium's group `title` as AT-SPI has them: (name, top, height) each, on
    the screen; None while there is no such group."""
    import pyatspi

    for app in pyatspi.Registry.getDesktop(0):
        if app is None or app.name != "Chromium":
            continue
        group = pyatspi.findDescendant(app, lambda a: a is not None and a.name == title and
                                       a.getRole() == pyatspi.ROLE_PANEL)
        if group is None:
            continue
        items = []
        for item in group:
            box = item.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            items.append((item.name, box.y, box.height))
        return items
    return None


def lines_apart(items):
    """Each item below the one before it, with a height of its own: no two on a line, as a
    reader's line movement takes them (the board has seven lamps, its task and "Ende")."""
    if not items or len(items) < 8:
        return False
    return all(height > 0 for _, _, height in items) and \
        all(top >= above + height for (_, above, height), (_, top, _) in zip(items, items[1:]))


def page_ended(speech):
    if any("Noch einmal spielen" in w for w in speech.lines()):
        return True
    import pyatspi

    for app in pyatspi.Registry.getDesktop(0):
        if app is None or app.name != "Chromium":
            continue
        found = pyatspi.findDescendant(app, lambda a: a is not None and
                                       a.name == "Noch einmal spielen" and
                                       a.getState().contains(pyatspi.STATE_SHOWING))
        if found is not None:
            return True
    return False


def enable(bus):
    try:
        for name in ("IsEnabled", "ScreenReaderEnabled"):
            bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties",
                          "Set", GLib.Variant("(ssv)", ("org.a11y.Status", name,
                                                        GLib.Variant("b", True))),
                          None, 0, 2000, None)
        return True
    except GLib.Error:
        return False


if __name__ == "__main__":
    main()
    print("%d failures" % len(failures), flush=True)
    sys.exit(1 if failures else 0)
