#!/usr/bin/env python3
"""Prints where the starts in a `perf script` listing went: for each program, the median
time from its exec to each traced step, on its main thread or on another thread of it.

  phases.py LISTING PROGRAM...

The listing holds sched:sched_process_exec events and probes of the group muxbench; each
probe's name is the step's, a return probe's ends in __return. A start is an exec of one
of the PROGRAMs (file names); the first time each step is seen in it counts."""
import re
import statistics
import sys

EVENT = re.compile(r"^\s*\S.*?\s+(\d+)\s+\[\d+\]\s+([\d.]+):\s+(\S+):\s*(.*)$")


def starts(lines, traced):
    """Yields (program, {step: ms}) for each start in the listing."""
    program = pid = begin = None
    steps = {}
    for line in lines:
        match = EVENT.match(line)
        if not match:
            continue
        tid, seconds, event, rest = int(match[1]), float(match[2]), match[3], match[4]
        if event == "sched:sched_process_exec":
            name = re.search(r"filename=(\S+)", rest)[1].rsplit("/", 1)[-1]
            if name not in traced:
                continue
            if program:
                yield program, steps
            program, pid, begin, steps = name, tid, seconds, {}
        elif program and event.startswith("muxbench:") and pid <= tid < pid + 64:
            step = event.split(":", 1)[1].replace("__return", " returns")
            if tid != pid:
                step += " (other thread)"
            steps.setdefault(step, (seconds - begin) * 1000)
    if program:
        yield program, steps


def main():
    traced = sys.argv[2:]
    with open(sys.argv[1], encoding="utf-8", errors="replace") as listing:
        runs = list(starts(listing, traced))
    times = {}
    for program, steps in runs:
        for step, ms in steps.items():
            times.setdefault(step, {}).setdefault(program, []).append(ms)
    programs = [p for p in traced if any(r[0] == p for r in runs)]
    medians = {
        step: {p: statistics.median(v) for p, v in by_program.items()}
        for step, by_program in times.items()
    }
    print(f"  {'ms from exec, median':42s}" + "".join(f"{p[:18]:>20s}" for p in programs))
    # In the first program's order; a step that only another program has, by its own time.
    def first_time(step):
        return next(medians[step][p] for p in programs if p in medians[step])

    for step in sorted(medians, key=first_time):
        cells = "".join(
            f"{medians[step][p]:20.2f}" if p in medians[step] else " " * 20 for p in programs
        )
        print(f"  {step:42s}{cells}")
    counts = ", ".join(f"{p} {sum(1 for r in runs if r[0] == p)}" for p in programs)
    print(f"  starts traced: {counts}")


if __name__ == "__main__":
    main()
