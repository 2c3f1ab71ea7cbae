#!/usr/bin/env python3
"""Prints the figures of Google Benchmark JSON files, each beside its floor.

A benchmark names what it is judged against in its label, in parts separated by ";":
"floor: BM_A, BM_B/2000 (<= 1.5x)" names floors measured by the same program in the same run
(with the ratio figure / floor allowed, if any), "beside: BM_C" benchmarks of the same run it is
compared with that are not its floor (the same forms), "first floor: BM_D" the floor of its
first run (counter first_ms), "budget: 5 ms" a fixed target, and "ratio: a_MB / b_MB <= 1.3" a
bound on two of its own counters. Each line shows the figure, the first run beside it, every
floor and comparison with the ratio, the budget and the bounds with "within" or "OVER", and the
other counters. With repetitions, the medians are shown.
"""
import json
import re
import sys

UNIT_TO_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def runs_of(path):
    try:
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
    except (OSError, ValueError):
        return []  # nothing matched the filter in this program
    runs = data.get("benchmarks", [])
    medians = [r for r in runs if r.get("run_type") == "aggregate" and r.get("aggregate_name") == "median"]
    if medians:
        for r in medians:
            r["name"] = r.get("run_name", r["name"])
        return medians
    return [r for r in runs if r.get("run_type", "iteration") == "iteration"]


# What Google Benchmark appends to a name for the run's settings (UseRealTime(), Iterations(n),
# MinTime(t), Repetitions(n), MeasureProcessCPUTime()).
SETTINGS = re.compile(r"/(real_time|manual_time|process_time|iterations:\d+|min_time:[0-9.]+|"
                      r"min_warmup_time:[0-9.]+|repeats:\d+)$")


def key(name):
    """The name a label refers to: without the run's settings."""
    while True:
        stripped = SETTINGS.sub("", name)
        if stripped == name:
            return name
        name = stripped


def ms(run):
    return float(run["real_time"]) * UNIT_TO_MS.get(run.get("time_unit", "ns"), 1e-6)


def label_part(run, key):
    for part in run.get("label", "").split(";"):
        part = part.strip()
        if part.startswith(key + ":"):
            return part[len(key) + 1:].strip()
    return None


def floors_of(run, part="floor"):
    """[(name, largest ratio or None)] of the label's floor part (or another part of that form)."""
    names = label_part(run, part)
    floors = []
    for part in (names.split(",") if names else []):
        m = re.match(r"\s*(\S+)\s*(?:\(\s*<=\s*([0-9.]+)\s*x\s*\))?\s*$", part)
        if m:
            floors.append((m.group(1), float(m.group(2)) if m.group(2) else None))
        elif part.strip():
            floors.append((part.strip(), None))
    return floors


def ratios_of(run):
    """[(text, value or None, bound)] of the label's "ratio: a / b <= n" parts."""
    found = []
    for part in run.get("label", "").split(";"):
        m = re.match(r"\s*ratio:\s*(\S+)\s*/\s*(\S+)\s*<=\s*([0-9.]+)\s*$", part)
        if not m:
            continue
        a, b, bound = run.get(m.group(1)), run.get(m.group(2)), float(m.group(3))
        value = a / b if isinstance(a, (int, float)) and isinstance(b, (int, float)) and b else None
        found.append(("%s / %s" % (m.group(1), m.group(2)), value, bound, {m.group(1), m.group(2)}))
    return found


def verdict(value, bound):
    return "within" if value <= bound else "OVER"


def budget_ms(run):
    """The budget in ms, or None; "0.05 ms", "500 us", "2 s"."""
    text = label_part(run, "budget")
    if not text:
        return None
    parts = text.split()
    try:
        value = float(parts[0])
    except (IndexError, ValueError):
        return None
    unit = parts[1] if len(parts) > 1 else "ms"
    return value * UNIT_TO_MS.get(unit, 1.0)


def counters_of(run):
    skip = {"name", "run_name", "run_type", "repetitions", "repetition_index", "threads", "iterations",
            "real_time", "cpu_time", "time_unit", "label", "family_index", "per_family_instance_index",
            "aggregate_name", "aggregate_unit", "error_occurred", "error_message", "bytes_per_second",
            "items_per_second", "first_ms"}
    parts = []
    for key, value in run.items():
        if key in skip or not isinstance(value, (int, float)):
            continue
        parts.append("%s=%.4g" % (key, value))
    if "bytes_per_second" in run:
        parts.append("%.0f MB/s" % (float(run["bytes_per_second"]) / 1e6))
    return ", ".join(parts)


def main(paths):
    if not paths:
        print("usage: bench_table.py result.json...", file=sys.stderr)
        return 2
    failed = False
    for path in paths:
        runs = runs_of(path)
        if not runs:
            continue
        by_name = {key(r["name"]): r for r in runs}
        named_floors = {f for r in runs for part in ("floor", "first floor") for f, _ in floors_of(r, part)}
        compared = {f for r in runs for f, _ in floors_of(r, "beside")}
        program = path.rsplit("/", 1)[-1].rsplit(".", 1)[0]
        print("\n%s" % program)
        print("  %-36s %12s   %s" % ("benchmark", "figure (ms)", "floors (ms, figure / floor) or budget (ms)"))
        for run in runs:
            if run.get("error_occurred"):
                failed = True
                print("  %-36s %12s   %s" % (run["name"], "error", run.get("error_message", "")))
                continue
            figure = ms(run)
            beside = []
            def against(value, name, most, prefix=""):
                other = by_name.get(name)
                if other is None or other.get("error_occurred"):
                    return "%s%s: not measured" % (prefix, name)
                ratio = value / ms(other) if ms(other) > 0 else float("inf")
                text = "%s%s %.4f (x%.2f" % (prefix, name, ms(other), ratio)
                if most is not None:
                    text += " <= %g: %s" % (most, verdict(ratio, most))
                return text + ")"

            first = run.get("first_ms")
            if isinstance(first, (int, float)):
                beside.append("first run %.4f (x%.2f)" % (first, first / figure if figure > 0 else float("inf")))
                for floor, most in floors_of(run, "first floor"):
                    beside.append(against(first, floor, most, "first beside "))
            for floor, most in floors_of(run):
                beside.append(against(figure, floor, most))
            for other, most in floors_of(run, "beside"):
                beside.append(against(figure, other, most, "beside "))
            budget = budget_ms(run)
            if budget is not None:
                beside.append("budget %.4f (%s)" % (budget, verdict(figure, budget)))
            for text, value, bound, _ in ratios_of(run):
                if value is None:
                    beside.append("%s: not measured" % text)
                else:
                    beside.append("%s %.2f (<= %g: %s)" % (text, value, bound, verdict(value, bound)))
            if key(run["name"]) in named_floors:
                beside.insert(0, "(a floor)")
            elif key(run["name"]) in compared:
                beside.insert(0, "(compared)")
            if not beside:
                beside.append("no floor")
            line = "  %-36s %12.4f   %s" % (key(run["name"]), figure, "; ".join(beside))
            counters = counters_of(run)
            if counters:
                line += "   [" + counters + "]"
            print(line)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
