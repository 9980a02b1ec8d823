#!/usr/bin/python3
"""Scripts Groundel over D-Bus: opens a model, analyses it, reads a result and exports the
report of all results.

    /usr/bin/python3 docs/automation-example.py MODEL.gnd OUTPUT_FOLDER

Needs Debian's python3-gi. The program is started by the bus when it is registered
(groundel --register), or is already running (groundel --automation, or with its window).
"""

import csv
import pathlib
import sys

from gi.repository import Gio, GLib

BUS_NAME = "com.tarvex.Groundel"
OBJECT_PATH = "/com/tarvex/Groundel"
INTERFACE = "com.tarvex.Groundel.Application"

# Analyse answers when the analysis ends; give it time.
ANALYSE_TIMEOUT_MS = 30 * 60 * 1000


class Groundel:
    """One connection, so one document: it stays this script's until the script ends."""

    def __init__(self):
        self.bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)

    def call(self, method, signature="", *args, timeout_ms=-1):
        parameters = GLib.Variant(f"({signature})", args) if signature else None
        reply = self.bus.call_sync(BUS_NAME, OBJECT_PATH, INTERFACE, method, parameters, None,
                                   Gio.DBusCallFlags.NONE, timeout_ms, None)
        values = reply.unpack()
        # The last value is the error flag: 0 success, -1 failure, -2 the document is busy.
        if values and values[-1] != 0:
            sys.exit(f"{method} failed with {values[-1]} (the program's error output says why)")
        return values[:-1]


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    model = pathlib.Path(sys.argv[1]).resolve()
    output = pathlib.Path(sys.argv[2]).resolve()
    groundel = Groundel()

    groundel.call("Open", "s", str(model))
    (count,) = groundel.call("NumPolygonalExcavations")
    print(f"polygonal excavations: {count}")

    groundel.call("Analyse", timeout_ms=ANALYSE_TIMEOUT_MS)
    print("analysis: done")

    # Output item 55 (displacement points) of all stages as CSV; the path has no extension.
    points = output / f"{model.stem}-points"
    groundel.call("ExportTextOutput", "siinn", str(points), 0, 55, -1, -1)
    with open(points.with_suffix(".csv"), newline="", encoding="utf-8") as table:
        rows = [row for row in csv.reader(table) if any(cell.strip() for cell in row)]
    # A title line, the column names, their units, then one row per stage and point.
    names = next(row for row in rows if "Disp. Point: Name" in row)
    units = rows[rows.index(names) + 1]
    first = dict(zip(names, rows[rows.index(names) + 2]))
    vertical = names.index("δz")
    print(f"first displacement point: {first['Disp. Point: Name']} in stage {first['Stage: Name']}: "
          f"δz = {first['δz']} {units[vertical].strip('[]')}")

    # The report of all results of all stages as plain text (format 3).
    report = output / f"{model.stem}-results"
    groundel.call("ExportAllResults", "sin", str(report), 3, -1)
    print(f"report: {report.with_suffix('.txt')}")

    groundel.call("Close")


if __name__ == "__main__":
    main()
