#!/usr/bin/env python3
"""A small tracker editor for the whole-program test sync_editor.sh.

It listens on loopback (the port goes to PORT_FILE), serves the running demo
the finale's two tracks and drives it: pause, rows forward and back, keys,
play, save; then misbehaves (hangs up in the middle of a command, sends
garbage, stalls, restarts) and checks that the demo comes back each time
and asks for its tracks again. It watches the screen with ImageMagick's
import and the caption with xdotool. Prints one line per measurement;
exits 1 with the reason on the first thing that is not as expected.

Usage: track_editor.py PORT_FILE DATA_DIR
"""
import socket
import struct
import subprocess
import sys
import time

TRACKS = ["greetings:band.rise", "greetings:band.fade"]
RISE = [(3056, 0.0, 2), (3072, 1.0, 0)]
FADE = [(3336, 1.0, 2), (3384, 0.0, 0)]
ROW_FULL_BAND = 3080   # 192500 ms at 16 rows a second: the band up, no name yet
ROW_LATER = 3200       # 200000 ms
# The left of the 640x360 window, where the band lies over the cube.
BAND_REGION = "200x300+0+30"


def fail(message):
    print("track_editor: " + message, file=sys.stderr)
    sys.exit(1)


def set_key(track, row, value, kind):
    return bytes([0]) + struct.pack(">IIfB", track, row, value, kind)


def set_row(row):
    return bytes([3]) + struct.pack(">I", row)


def pause(paused):
    return bytes([4, 1 if paused else 0])


def keys_of(track, keys):
    return b"".join(set_key(track, r, v, k) for r, v, k in keys)


def band_brightness():
    """Mean brightness (0 to 1) of the band's region of the window."""
    shot = subprocess.run(["import", "-window", "root", "-crop", BAND_REGION, "+repage", "png:-"],
                          capture_output=True, check=True).stdout
    mean = subprocess.run(["convert", "png:-", "-colorspace", "gray", "-format", "%[fx:mean]", "info:"],
                          input=shot, capture_output=True, check=True).stdout
    return float(mean)


def caption():
    found = subprocess.run(["xdotool", "search", "--name", "^time = ", "getwindowname"],
                           capture_output=True, text=True).stdout.splitlines()
    return found[0] if found else ""


def wait_for(what, condition, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return
        time.sleep(0.02)
    fail("not within %g s: %s" % (seconds, what))


class Editor:
    def __init__(self, port=0):
        self.listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.listener.bind(("127.0.0.1", port))
        self.listener.listen(1)
        self.port = self.listener.getsockname()[1]
        self.demo = None
        self.rows = []

    def accept(self, seconds):
        self.listener.settimeout(seconds)
        try:
            self.demo, _ = self.listener.accept()
        except socket.timeout:
            fail("no demo connected within %g s" % seconds)
        self.demo.settimeout(10)

    def read(self, size):
        data = b""
        while len(data) < size:
            more = self.demo.recv(size - len(data))
            if not more:
                fail("the demo hung up")
            data += more
        return data

    def handshake(self):
        """The greeting both ways and the demo's track requests, in order."""
        greeting = self.read(19)
        if greeting != b"hello, synctracker!":
            fail("greeting %r" % greeting)
        self.demo.sendall(b"hello, demo!")
        names = []
        while len(names) < len(TRACKS):
            command = self.read(1)[0]
            if command == 3:    # a playing demo's row
                self.rows.append(struct.unpack(">I", self.read(4))[0])
                continue
            if command != 2:
                fail("command %d where a track request was due" % command)
            names.append(self.read(struct.unpack(">I", self.read(4))[0]).decode())
        if names != TRACKS:
            fail("tracks asked for: %s" % names)

    def serve(self):
        self.demo.sendall(pause(True) + set_row(ROW_FULL_BAND) + keys_of(0, RISE) + keys_of(1, FADE))

    def reconnected(self, seconds):
        """Waits for the demo to connect again; the seconds it took."""
        start = time.monotonic()
        self.accept(seconds)
        self.handshake()
        return time.monotonic() - start

    def hang_up(self):
        self.demo.close()
        self.demo = None

    def expect_hang_up(self, seconds):
        self.demo.settimeout(seconds)
        try:
            while self.demo.recv(4096):
                pass
        except socket.timeout:
            fail("the demo kept a misbehaving editor for %g s" % seconds)
        self.hang_up()


def main():
    port_file, data_dir = sys.argv[1], sys.argv[2]
    editor = Editor()
    with open(port_file + ".tmp", "w") as out:
        out.write(str(editor.port))
    subprocess.run(["mv", port_file + ".tmp", port_file], check=True)

    editor.accept(90)
    editor.handshake()
    editor.demo.sendall(pause(True) + set_row(ROW_FULL_BAND))
    wait_for("the caption at 192500 after SET_ROW", lambda: caption().startswith("time = 192500 "), 10)
    # The demo dropped the keys of its track files on connecting: no band.
    wait_for("no band before the editor's keys", lambda: band_brightness() < 0.8, 10)

    # A key set in the editor is on screen in the next frame drawn.
    editor.demo.sendall(keys_of(1, FADE))
    time.sleep(0.3)
    if band_brightness() > 0.8:
        fail("the band shows with its rise at 0")
    grab = time.monotonic()
    band_brightness()
    grab = time.monotonic() - grab
    sent = time.monotonic()
    editor.demo.sendall(keys_of(0, RISE))
    wait_for("the band after its keys", lambda: band_brightness() > 0.9, 5)
    print("key to screen: %.0f ms (one screen grab takes %.0f ms)" % ((time.monotonic() - sent) * 1000, grab * 1000))

    # Rows forward and back: the editor's cursor is the demo's time.
    editor.demo.sendall(set_row(ROW_LATER))
    wait_for("the caption at 200000", lambda: caption().startswith("time = 200000 "), 10)
    editor.demo.sendall(set_row(ROW_FULL_BAND))
    wait_for("the caption back at 192500", lambda: caption().startswith("time = 192500 "), 10)
    wait_for("the band after the seek back", lambda: band_brightness() > 0.9, 5)

    # Playing, the demo reports its rows as they change.
    editor.demo.sendall(pause(False))
    rows = []
    while len(rows) < 3:
        command = editor.read(1)[0]
        if command != 3:
            fail("command %d from a playing demo" % command)
        row = struct.unpack(">I", editor.read(4))[0]
        # Rows sent while it played before the first pause are old news.
        if row >= ROW_FULL_BAND:
            rows.append(row)
    editor.demo.sendall(pause(True))
    if not (ROW_FULL_BAND < rows[0] < rows[1] < rows[2] < ROW_FULL_BAND + 200):
        fail("rows reported while playing: %s" % rows)
    print("rows reported while playing: %s" % rows)

    # The save writes the track files as the release reads them.
    editor.demo.sendall(bytes([5]))
    for name, keys in (("rise", RISE), ("fade", FADE)):
        path = "%s/tracks/vella_greetings-3Aband.%s.track" % (data_dir, name)
        expected = struct.pack("<I", len(keys)) + b"".join(struct.pack("<IfB", *key) for key in keys)

        def saved():
            try:
                with open(path, "rb") as saved_file:
                    return saved_file.read() == expected
            except OSError:
                return False

        wait_for("the saved " + path, saved, 5)

    # Misbehaviour: each time the demo drops the link and comes back.
    half_key = set_key(0, 5, 1.0, 0)[:6]
    editor.demo.sendall(half_key)
    editor.hang_up()
    print("back after a hang-up mid-command: %.2f s" % editor.reconnected(5))
    editor.demo.sendall(b"\x77garbage")
    editor.expect_hang_up(5)
    print("back after garbage: %.2f s" % editor.reconnected(5))
    editor.demo.sendall(half_key)
    stalled = time.monotonic()
    editor.expect_hang_up(8)
    print("stalled editor dropped after %.2f s" % (time.monotonic() - stalled))
    print("back after the stall: %.2f s" % editor.reconnected(5))

    # The editor restarts: closed, then listening again on its port.
    port = editor.port
    editor.hang_up()
    editor.listener.close()
    time.sleep(0.5)
    editor = Editor(port)
    print("back after the editor restarted: %.2f s" % editor.reconnected(5))
    wait_for("no band: keys dropped on reconnecting", lambda: band_brightness() < 0.8, 10)
    editor.serve()
    wait_for("the band served again", lambda: band_brightness() > 0.9, 5)
    editor.hang_up()


if __name__ == "__main__":
    main()
