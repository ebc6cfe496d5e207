#!/usr/bin/python3
"""CPU time (user and system, milliseconds) of one run of a program on one core, its output
discarded:  run_cpu.py CORE PROGRAM [ARGUMENTS...]"""

import os
import resource
import subprocess
import sys


def main():
    core, program = sys.argv[1:3]
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    subprocess.run(["taskset", "-c", core, program, *sys.argv[3:]], stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL, check=True, cwd=os.getcwd())
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = after.ru_utime + after.ru_stime - before.ru_utime - before.ru_stime
    print(f"{cpu * 1000:.2f}")


if __name__ == "__main__":
    main()
