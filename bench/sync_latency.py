#!/usr/bin/env python3
"""The developer mode against a tracker editor, timed: from a key sent by the
editor to the band it changes on screen, against the demo's frame interval,
and from an editor's restart to the demo connected again, for several times
the editor is away. The frame times the demo logs at its end give the frame
interval to compare the key's way to the screen with.

The editor is the one of tests/helpers/track_editor.py; the screen is read a
strip of pixels at a time straight from the X server (XGetImage through
ctypes), which costs well under a millisecond, so the figure is the demo's.

Usage: sync_latency.py PATH-TO-VELLA [--mode WxH] [--keys N]; needs a display.
"""
import argparse
import ctypes
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(SOURCE, "tests", "helpers"))
import track_editor as ed  # noqa: E402


class Screen:
    """A horizontal strip of the root window's pixels, read in one request."""

    def __init__(self):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x11.XGetImage.restype = ctypes.c_void_p
        self.x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                       ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x11.XGetPixel.restype = ctypes.c_ulong
        self.x11.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
        self.x11.XDestroyImage.argtypes = [ctypes.c_void_p]
        self.display = self.x11.XOpenDisplay(None)
        if not self.display:
            sys.exit("sync_latency: no display")
        self.root = self.x11.XDefaultRootWindow(self.display)

    def brightness(self, x, y, width):
        image = self.x11.XGetImage(self.display, self.root, x, y, width, 1, 0xFFFFFFFF, 2)
        total = 0
        for i in range(0, width, 4):
            pixel = self.x11.XGetPixel(image, i, 0)
            total += ((pixel >> 16) & 255) + ((pixel >> 8) & 255) + (pixel & 255)
        self.x11.XDestroyImage(image)
        return total / (3 * 255 * len(range(0, width, 4)))


def wait_change(screen, strip, band_wanted, seconds=5.0):
    start = time.monotonic()
    while time.monotonic() - start < seconds:
        bright = screen.brightness(*strip)
        if (bright > 0.9) == band_wanted:
            return time.monotonic() - start
    sys.exit("sync_latency: the band did not %s" % ("appear" if band_wanted else "go"))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("vella")
    parser.add_argument("--mode", default="1280x720")
    parser.add_argument("--keys", type=int, default=30)
    args = parser.parse_args()
    width, height = (int(v) for v in args.mode.split("x"))
    work = tempfile.mkdtemp(prefix="sync_latency_")
    try:
        os.makedirs(os.path.join(work, "data"))
        for name in ("fonts", "graphics", "shaders", "meshes", "audio"):
            os.symlink(os.path.join(SOURCE, "data", name), os.path.join(work, "data", name))
        shutil.copy(os.path.join(SOURCE, "data", "script.txt"), os.path.join(work, "data"))
        shutil.copytree(os.path.join(SOURCE, "data", "tracks"), os.path.join(work, "data", "tracks"))
        editor = ed.Editor()
        vella = subprocess.Popen([os.path.abspath(args.vella), "--developer", "--no-dialog", "--windowed", "--mode",
                                  args.mode, "--no-sound", "--data", work, "--sync", "127.0.0.1:%d" % editor.port],
                                 cwd=work, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            run(editor, Screen(), width, height, args.keys)
            # Escape ends the run; its log has the frame times while paused.
            subprocess.run(["xdotool", "key", "Escape"], check=True)
            vella.wait(20)
            with open(os.path.join(work, "log.txt"), errors="replace") as log:
                for line in log:
                    if " greetings 191000-212000 ms:" in line:
                        print("frames drawn meanwhile:" + line.split("greetings")[1].rstrip())
        finally:
            if vella.poll() is None:
                vella.terminate()
                vella.wait(10)
    finally:
        shutil.rmtree(work)


def run(editor, screen, width, height, keys):
    editor.accept(90)
    editor.handshake()
    editor.demo.sendall(ed.pause(True) + ed.set_row(ed.ROW_FULL_BAND) + ed.keys_of(1, ed.FADE))
    ed.wait_for("the caption at 192500", lambda: ed.caption().startswith("time = 192500 "), 20)
    strip = (width // 40, height // 2, width // 4)
    wait_change(screen, strip, False)
    latencies = []
    for i in range(keys):
        present = i % 2 == 0
        message = ed.keys_of(0, ed.RISE) if present else b"".join(
            bytes([1]) + ed.struct.pack(">II", 0, row) for row, _, _ in ed.RISE)
        sent = time.monotonic()
        editor.demo.sendall(message)
        wait_change(screen, strip, present)
        latencies.append((time.monotonic() - sent) * 1000)
        time.sleep(0.05)
    print("key to screen, %d keys at %dx%d: median %.1f ms, max %.1f ms" %
          (keys, width, height, statistics.median(latencies), max(latencies)))

    port = editor.port
    for away in (0.2, 0.5, 0.9, 1.4, 2.5):
        editor.hang_up()
        editor.listener.close()
        time.sleep(away)
        editor = ed.Editor(port)
        back = editor.reconnected(5)
        print("editor away %.1f s: connected again %.2f s after it listened again" % (away, back))
    editor.hang_up()


if __name__ == "__main__":
    main()
