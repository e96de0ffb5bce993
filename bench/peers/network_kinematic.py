#!/usr/bin/python3
"""A plain Python kinematic design of a sewer network, as one would write it without Varenzo:
the reaches' CSV (name, from, to, length_m, ground_up_m, ground_down_m, section = auto, coef
as Manning's n, area_ha, runoff, inhabitants), the pipes of one series of the catalogue, the
rainfall curve i = a*tc^(n-1), Manning on part-full circles solved by bisection, the smallest
pipe within the fill and velocity limits, laid under the ground with crowns aligned.
Usage: network_kinematic.py REACHES.csv DATA_DIR SERIES_TEXT"""
import csv
import math
import sys

A, N, ENTRY = 60.0, 0.45, 8.0
ALLOCATION, RETURN, PEAK = 250.0, 0.8, 3.0
MAX_FILL, V_MIN, V_MAX = 0.7, 0.5, 4.0
COVER, MIN_SLOPE = 1.0, 0.002


def pipes_of(data, series):
    lines = open(f"{data}/tubazioni.txt", encoding="cp1252").read().splitlines()
    names = open(f"{data}/serietubi.txt", encoding="cp1252").read().splitlines()[0::5]
    diameters = set()
    for i in range(0, len(lines) - 3, 4):
        try:
            inner, number = float(lines[i + 2]), int(lines[i + 3])
        except ValueError:
            continue
        if inner > 0 and 0 < number <= len(names) and series in names[number - 1]:
            diameters.add(inner / 1000.0)
    return sorted(diameters)


def circle(d, h):
    theta = 2.0 * math.acos(1.0 - 2.0 * h / d)
    area = d * d / 8.0 * (theta - math.sin(theta))
    return area, area / (d * theta / 2.0)


def flow(d, h, n, s):
    area, radius = circle(d, h)
    return area / n * radius ** (2.0 / 3.0) * math.sqrt(s)


def depth(d, q, n, s):
    """Normal depth below the crest of the flow curve, or None when the pipe cannot carry q."""
    top = 0.938 * d
    if flow(d, top, n, s) < q:
        return None
    low, high = 0.0, top
    for _ in range(60):
        mid = (low + high) / 2.0
        if flow(d, mid, n, s) < q:
            low = mid
        else:
            high = mid
    return (low + high) / 2.0


def main():
    reaches = list(csv.DictReader(open(sys.argv[1])))
    pipes = pipes_of(sys.argv[2], sys.argv[3])
    leaving = {r["from"]: i for i, r in enumerate(reaches)}
    into = {}
    for i, r in enumerate(reaches):
        into.setdefault(r["to"], []).append(i)
    waiting = {r["from"]: len(into.get(r["from"], [])) for r in reaches}
    ready = [i for i, r in enumerate(reaches) if waiting[r["from"]] == 0]
    order = []
    while ready:
        i = ready.pop()
        order.append(i)
        down = reaches[i]["to"]
        if down in waiting:
            waiting[down] -= 1
            if waiting[down] == 0:
                ready.append(leaving[down])
    out = {}
    iterations = 0
    for i in order:
        r = reaches[i]
        length, n = float(r["length_m"]), float(r["coef"])
        ground_up, ground_down = float(r["ground_up_m"]), float(r["ground_down_m"])
        ups = [out[u] for u in into.get(r["from"], [])]
        area = float(r["area_ha"]) + sum(u["area"] for u in ups)
        phi_area = float(r["runoff"]) * float(r["area_ha"]) + sum(u["phi_area"] for u in ups)
        people = float(r["inhabitants"]) + sum(u["people"] for u in ups)
        arrival = max((u["end"] for u in ups), default=ENTRY)
        least = max((u["d"] for u in ups), default=0.0)
        sewage = people * ALLOCATION * RETURN / 86400.0 / 1000.0 * PEAK
        velocity, previous, chosen = 1.0, None, None
        for it in range(1, 51):
            tc = arrival + length / velocity / 60.0
            q = phi_area * A * (tc / 60.0) ** (N - 1.0) / 360.0 + sewage
            best = fallback = last = None
            for d in pipes:
                if d < least * (1 - 1e-12):
                    continue
                aligned = min((u["down"] + u["d"] - d for u in ups), default=math.inf)
                up = min(ground_up - COVER - d, aligned)
                down = min(up - MIN_SLOPE * length, ground_down - COVER - d)
                s = (up - down) / length
                h = depth(d, q, n, s)
                if h is not None and q / circle(d, h)[0] > V_MAX:
                    # too fast: the slope that gives the largest velocity, a drop upstream
                    low, high = MIN_SLOPE, s
                    for _ in range(60):
                        mid = math.sqrt(low * high)
                        hm = depth(d, q, n, mid)
                        if hm is not None and q / circle(d, hm)[0] > V_MAX:
                            high = mid
                        else:
                            low = mid
                    s = low
                    up = down + s * length
                    h = depth(d, q, n, s)
                last = (d, up, down, h, s)
                if h is None or h / d > MAX_FILL:
                    continue
                v = q / circle(d, h)[0]
                if V_MIN <= v <= V_MAX:
                    best = last
                    break
                fallback = fallback or last
            chosen = best or fallback or last
            iterations = max(iterations, it)
            if previous is not None and chosen[0] == previous[0] and abs(tc - previous[1]) <= 1e-9 * tc:
                break
            previous = (chosen[0], tc)
            d, h, s = chosen[0], chosen[3], chosen[4]
            velocity = q / circle(d, h)[0] if h else q / (math.pi * d * d / 4.0)
        out[i] = {"area": area, "phi_area": phi_area, "people": people, "d": chosen[0],
                  "down": chosen[2], "end": arrival + length / velocity / 60.0, "q": q}
    last = out[order[-1]]
    print(f"{len(order)} reaches, {iterations} iterations, outfall flow {last['q']:.4f} m3/s, "
          f"pipe {last['d'] * 1000:.1f} mm")


main()
