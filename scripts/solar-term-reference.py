#!/usr/bin/python3
"""Reference instants of the solar terms, 1900-2100, for the solar-term test.

The sun's apparent geocentric longitude (true equinox of date) comes from
the Swiss Ephemeris (Debian swetest with swe-basic-data, a compression of
JPL's DE431), a theory and code of its own, independent of the ERFA routines
Halvorn computes with. Each instant is where that longitude reaches a
multiple of 15 degrees, interpolated between minutes. UTC is TT less
32.184 s and the leap seconds (python3-erfa's table), where those define it.

Every year has 大寒 (300) and 冬至 (270); every fifth year has all 24.
Rows: year, longitude (degrees), the instant as a Julian date in TT, and the
same instant as a Julian date in UTC (1962-2026; empty elsewhere).

    /usr/bin/python3 scripts/solar-term-reference.py > tests/quantities/data/solar-term-instants.csv
"""
import subprocess
import sys

import erfa

EPHE = "/usr/share/libswe/ephe"
MINUTE = 1.0 / 1440.0


def longitudes(jd_first, count, step):
    out = subprocess.run(["swetest", "-edir" + EPHE, f"-bj{jd_first:.8f}", f"-n{count}", f"-s{step:.10f}",
                          "-p0", "-fl", "-head"], check=True, capture_output=True, text=True).stdout
    values = [float(line) for line in out.split()]
    if len(values) != count:
        raise RuntimeError(f"swetest gave {len(values)} values, wanted {count}")
    return values


def gap(value, target):
    return (value - target + 180.0) % 360.0 - 180.0


def crossing(target, jd_guess):
    # Whole days around the guess, then minutes through the day of the crossing.
    days = longitudes(jd_guess - 10.0, 21, 1.0)
    day = next(i for i in range(20) if gap(days[i], target) < 0.0 <= gap(days[i + 1], target))
    start = jd_guess - 10.0 + day
    minutes = longitudes(start, 1441, MINUTE)
    m = next(i for i in range(1440) if gap(minutes[i], target) < 0.0 <= gap(minutes[i + 1], target))
    a, b = gap(minutes[m], target), gap(minutes[m + 1], target)
    return start + (m + (-a) / (b - a)) * MINUTE


def utc_of(jd_tt):
    tai = erfa.tttai(jd_tt, 0.0)
    u1, u2 = erfa.taiutc(*tai)
    return u1 + u2


def main():
    out = sys.stdout
    out.write("year,longitude,tt_jd,utc_jd\n")
    for year in range(1900, 2101):
        jd_year = erfa.cal2jd(year, 1, 1)
        jd0 = jd_year[0] + jd_year[1]
        for k in range(24):
            lon = (285.0 + 15.0 * k) % 360.0  # 小寒 (about 5 January) first
            if year % 5 != 0 and lon not in (270.0, 300.0):
                continue
            t = crossing(lon, jd0 + 4.5 + k * 365.2422 / 24.0)
            utc = f"{utc_of(t):.7f}" if 1962 <= year <= 2026 else ""
            out.write(f"{year},{lon:.0f},{t:.7f},{utc}\n")


if __name__ == "__main__":
    main()
