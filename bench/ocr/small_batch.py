#!/usr/bin/env python3
"""A batch as a user hands it over: different scanner cards given to a freshly started Pelmora.

  bench/ocr/small_batch.py STAGE CARDS [--count 20] [--rounds 3] [--processes N]

CARDS is a folder of scanner card PDFs (the first COUNT by name; a folder mixing Latin and
Japanese cards gives a mixed batch). Each round starts STAGE/Pelmora in a new temporary home
(automatic language), waits for its database, hands it the cards with a second launch and times
until every card is stored with the fields read; then times `tesseract -l eng+jpn` (one thread per
process, as the OCR applications read) on the same images: one process, or N at once each reading
its share. Prints both times and their ratio, the OCR applications' processor seconds per card,
their peak resident sizes added up (VmHWM) and the peak of their proportional set sizes added up
(Pss: memory they share counted once), and the load average before and after. A benchmark: it
prints figures and never fails on a time.
"""
import argparse
import os
import plistlib
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

DOMAIN = "com.orvane.zor.Pelmora"
PREFS = {"recognize language": 2048, "Auto run merge card function items": 0}
TICK = os.sysconf("SC_CLK_TCK")


def first_jpeg(path):
    data = open(path, "rb").read()
    start = data.find(b"\xff\xd8\xff")
    end = data.find(b"endstream", start)
    return data[start:end].rstrip(b"\r\n ") if start >= 0 and end > start else None


def read(path):
    try:
        with open(path) as f:
            return f.read()
    except OSError:
        return ""


def field(text, name):
    for line in text.splitlines():
        if line.startswith(name + ":"):
            return int(line.split()[1])
    return 0


class OcrWatch:
    """The OCR applications of a session: processor time, peak resident size, summed Pss."""

    def __init__(self, session):
        self.session = session
        self.cpu = {}
        self.hwm = {}
        self.peak_pss = 0

    def sample(self):
        pss = 0
        for pid in filter(str.isdigit, os.listdir("/proc")):
            try:
                if os.getsid(int(pid)) != self.session or "Quillant" not in os.readlink("/proc/%s/exe" % pid):
                    continue
            except OSError:
                continue
            stat = read("/proc/%s/stat" % pid).rsplit(")", 1)
            if len(stat) == 2:
                f = stat[1].split()
                self.cpu[pid] = max(self.cpu.get(pid, 0), (int(f[11]) + int(f[12])) / TICK)
            self.hwm[pid] = max(self.hwm.get(pid, 0), field(read("/proc/%s/status" % pid), "VmHWM") / 1024.0)
            pss += field(read("/proc/%s/smaps_rollup" % pid), "Pss") / 1024.0
        self.peak_pss = max(self.peak_pss, pss)


def run_pelmora(stage, cards):
    home = tempfile.mkdtemp(prefix="small-batch.")
    try:
        for d in ("Documents", ".config", ".local/share", "run", "in"):
            os.makedirs(os.path.join(home, d), exist_ok=True)
        os.chmod(os.path.join(home, "run"), 0o700)
        with open(os.path.join(home, ".config", DOMAIN + ".plist"), "wb") as f:
            plistlib.dump(PREFS, f)
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=home + "/.config", XDG_DATA_HOME=home + "/.local/share",
                   XDG_RUNTIME_DIR=home + "/run", XDG_DOCUMENTS_DIR=home + "/Documents", QT_QPA_PLATFORM="offscreen")
        store = os.path.join(home, "Documents", "Pelmora", "Pelmora DB.cxdb", "Pelmora1.sqldb")
        log = open(os.path.join(home, "app.log"), "ab")
        proc = subprocess.Popen([os.path.join(stage, "Pelmora")], env=env, stdout=log, stderr=subprocess.STDOUT,
                                stdin=subprocess.DEVNULL, start_new_session=True)
        watch = OcrWatch(proc.pid)
        try:
            for _ in range(240):
                if os.path.isfile(store) or proc.poll() is not None:
                    break
                time.sleep(0.25)
            if not os.path.isfile(store):
                sys.exit("Pelmora made no database (see %s/app.log)" % home)
            paths = []
            for card in cards:
                paths.append(os.path.join(home, "in", os.path.basename(card)))
                shutil.copyfile(card, paths[-1])
            t0 = time.monotonic()
            subprocess.run([os.path.join(stage, "Pelmora")] + paths, env=env, stdout=log, stderr=subprocess.STDOUT,
                           stdin=subprocess.DEVNULL, timeout=120)
            # Done when every card is stored and recognised (a name, company or e-mail address read).
            done = 0
            while time.monotonic() - t0 < 60 + 10 * len(cards) and proc.poll() is None:
                watch.sample()
                try:
                    con = sqlite3.connect("file:%s?mode=ro" % store, uri=True, timeout=5)
                    done = con.execute("select count(*) from ZCARD where coalesce(ZFULL_NAME, '') != '' "
                                       "or coalesce(ZCOMPANY, '') != '' or coalesce(ZE_MAIL, '') != ''").fetchone()[0]
                    con.close()
                except sqlite3.Error:
                    done = 0
                if done >= len(cards):
                    break
                time.sleep(0.05)
            elapsed = time.monotonic() - t0
            watch.sample()
            return elapsed, done, watch
        finally:
            if proc.poll() is None:
                os.killpg(proc.pid, signal.SIGTERM)
                try:
                    proc.wait(20)
                except subprocess.TimeoutExpired:
                    pass
            try:
                os.killpg(proc.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
    finally:
        shutil.rmtree(home, ignore_errors=True)


def run_tesseract(cards, processes):
    folder = tempfile.mkdtemp(prefix="small-batch-tess.")
    try:
        names = []
        for i, card in enumerate(cards):
            names.append(os.path.join(folder, "card-%03d.jpg" % i))
            open(names[-1], "wb").write(first_jpeg(card))
        running = []
        t0 = time.monotonic()
        for p in range(processes):
            share = names[p::processes]
            if not share:
                continue
            listing = os.path.join(folder, "list%d.txt" % p)
            open(listing, "w").write("\n".join(share) + "\n")
            # One thread, as the OCR applications run it: the engine's OpenMP threads spin while they
            # wait, and on a busy machine make one card take minutes.
            running.append(subprocess.Popen(["tesseract", listing, "stdout", "-l", "eng+jpn"], stdout=subprocess.DEVNULL,
                                            stderr=subprocess.DEVNULL, env=dict(os.environ, OMP_THREAD_LIMIT="1")))
        for process in running:
            process.wait()
        return time.monotonic() - t0
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("stage")
    ap.add_argument("cards")
    ap.add_argument("--count", type=int, default=20)
    ap.add_argument("--rounds", type=int, default=3)
    ap.add_argument("--processes", type=int, default=1)
    args = ap.parse_args()
    cards = sorted(os.path.join(args.cards, n) for n in os.listdir(args.cards) if n.endswith(".pdf"))[:args.count]
    if not cards:
        sys.exit("no card PDFs in %s" % args.cards)
    for r in range(args.rounds):
        load_before = os.getloadavg()[0]
        ours, done, watch = run_pelmora(args.stage, cards)
        anchor = run_tesseract(cards, args.processes)
        cpu = sum(watch.cpu.values())
        print("round %d: %d cards (%d read), Pelmora %.2f s, tesseract -l eng+jpn x%d %.2f s, ratio %.2f; "
              "OCR %.3f CPU s/card; %d OCR processes, peak memory %.0f MiB summed VmHWM, %.0f MiB summed Pss; "
              "load average %.2f, %.2f"
              % (r + 1, len(cards), done, ours, args.processes, anchor, ours / anchor, cpu / len(cards), len(watch.hwm),
                 sum(watch.hwm.values()), watch.peak_pss, load_before, os.getloadavg()[0]), flush=True)


if __name__ == "__main__":
    main()
