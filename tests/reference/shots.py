#!/usr/bin/env python3
"""Reference model of shot launching and of a shot's counters.

Written from the description of the firing patterns, the edge points, the
rotated launch point, the plain aim, a new shot's life and range counters
and the wave terms, not from the game's code, to compare with the game's
placements exactly (the same libm, the same order of operations).

Angles are degrees; a velocity of speed v at angle t is (-v cos t, -v sin t).
Positions are the top-left of a shot in map pixels. Integer conversions
truncate toward zero.

The table (printed by "table"), one line a shot:
    "shot P C M A R N K X Y VX VY"
for pattern P (0-5), direction code C (2, 3, 6-11), mirror M (0: the owner
faces left, angle 0; 1: it faces right, angle 20 mirrored), aim A, rotated
launch R, shots per volley N (1 or 3), K the shot's place in the volley.
The owner's sprite is 32 x 32 at (300, 200) on the screen, no scroll; its
target's centre (400, 240); shots 16 x 16; 3 px a frame; offsets (5, -3),
the X offset mirrored; pattern parameters: 1 hbl apart (0, 1), 30 degrees
(2), 2 rows 1 hbl apart (3), 6 hbl around (5).
Then the counters and the wave terms:
    "life LIFE RATE N COUNTER"
    "range RANGE SPEED WIDTH N COUNTER"     speed in tenths of a px a frame
    "wave R F A0 N CIRCLE WAVE"             radius, degrees a frame, accumulator

Command line: shots.py table
"""

import math
import sys

K = 0.7071067811865476
OX, OY, OW, OH = 300, 200, 32, 32
R_, B_ = OX + OW - 1, OY + OH - 1
TCX, TCY = 400, 240
W = H = 16
SPEED = 3.0
CODES = [2, 3, 6, 7, 8, 9, 10, 11]
BASE = {2: 0, 3: 180, 6: 90, 7: 270, 8: 45, 9: 315, 10: 135, 11: 225}


def trunc(v):
    return int(v)


def half(v):
    # Integer halves of the sizes (all positive here).
    return v // 2


def rad(deg):
    return deg * math.pi / 180


def at_angle(theta, v):
    r = rad(theta)
    return (-v * math.cos(r), -v * math.sin(r))


def by_code(code, v):
    return {2: (-v, 0.0), 3: (v, 0.0), 6: (0.0, -v), 7: (0.0, v),
            8: (-K * v, -K * v), 9: (-K * v, K * v), 10: (K * v, -K * v), 11: (K * v, K * v)}[code]


def edge(code):
    mid_x = OX + half(OW) - half(W)
    mid_y = OY + half(OH) - half(H)
    if code == 2:
        return OX + 1 - W, mid_y
    if code == 3:
        return R_ + 1, mid_y
    if code == 6:
        return mid_x, OY - H
    if code == 7:
        return mid_x, B_ + 1
    left = code in (8, 9)
    top = code in (8, 10)
    x = trunc(mid_x - K * (half(OW) + half(W) - 1)) if left else trunc(mid_x + K * (R_ - OX + 1 - half(OW) + half(W)))
    y = trunc(mid_y - K * (half(OH) + half(H))) if top else trunc(mid_y + K * (B_ - OY + 1 - half(OH) + half(H)))
    return x, y


def aim(x, y):
    # The plain formula: no scroll.
    return trunc(math.atan2(TCY - y, TCX - x) * 180 / math.pi + 180 + 0.5)


def rotate(theta):
    r = K * (half(W) + R_ - OX - half(OW) + 1)
    o = K * (half(H) + B_ - OY - half(OH) + 1)
    phi = rad(theta + 225)
    x = trunc(OX + half(OW) + 0.0 + o * math.sin(phi) + r * math.cos(phi) - half(W))
    y = trunc(OY + half(OH) + 0.0 + r * math.sin(phi) - o * math.cos(phi) - half(H))
    return x, y


def row_velocity(x, y, code, angle, aimed):
    # The straight patterns: at the angle (aimed from the first shot's centre)
    # when there is one, else by the code.
    if angle != 0 or aimed:
        base = aim(x + half(W), y + half(H)) if aimed else BASE[code]
        return at_angle(base + angle, SPEED)
    return by_code(code, SPEED)


def volley(pattern, code, mirror, aimed, rotated, n):
    angle = 340 if mirror else 0
    offx, offy = (-5 if mirror else 5), -3
    angled = angle != 0 or aimed
    owner_cx, owner_cy = OX + half(OW), OY + half(OH)
    shots = []
    if pattern == 0:
        s = 16
        if angled and rotated:
            theta1 = aim(owner_cx + offx, owner_cy + offy) + angle if aimed else angle + BASE[code]
            x, y = rotate(theta1)
            theta = aim(x + offx + half(W), y + offy + half(H)) + angle if aimed else theta1
            d, c = math.sin(rad(theta)), math.cos(rad(theta))
            if (d >= 0) == (c >= 0):
                x = trunc(x - d * (half(s) + half(W)) * (n - 1))
                y = trunc(y + c * (half(s) + half(H)) * (n - 1))
                step = (trunc(d * (s + W)), trunc(-c * (s + H)))
            else:
                x = trunc(x + d * (half(s) + half(W)) * (n - 1))
                y = trunc(y - c * (half(s) + half(H)) * (n - 1))
                step = (trunc(-d * (s + W)), trunc(c * (s + H)))
            x, y = x + offx, y + offy
            v = at_angle(theta, SPEED)
        else:
            x, y = edge(code)
            if code in (2, 3):
                y -= (n - 1) * (half(s) + half(H))
                step = (0, s + H)
            elif code in (6, 7):
                x -= (n - 1) * (half(s) + half(W))
                step = (s + W, 0)
            else:
                ax = trunc(K * (n - 1) * (half(s) + half(W)))
                ay = trunc(K * (n - 1) * (half(s) + half(H)))
                up_right = code in (8, 11)
                x -= ax
                y = y + ay if up_right else y - ay
                dy = trunc(K * (s + H))
                step = (trunc(K * (s + W)), -dy if up_right else dy)
            x, y = x + offx, y + offy
            v = row_velocity(x, y, code, angle, aimed)
        for _ in range(n):
            shots.append((x, y) + v)
            x, y = x + step[0], y + step[1]
    elif pattern == 1:
        s = 16
        left = code in (2, 8, 9) or (code in (6, 7) and not mirror)
        x = (OX + 1 - W if left else R_ + 1) + offx
        y = B_ - H + 1 + offy
        v = row_velocity(x, y, code, angle, aimed)
        for _ in range(n):
            shots.append((x, y) + v)
            y -= s + H
    elif pattern == 2:
        c = 30
        x, y = edge(code)
        if rotated and angled:
            start = aim(owner_cx + offx, owner_cy + offy) if aimed else BASE[code]
            x, y = rotate(start + angle)
        x, y = x + offx, y + offy
        d = aim(x + half(W), y + half(H)) if aimed else BASE[code]
        first = d + angle - c * (n // 2 if n % 2 else n // 2 - 0.5)
        for k in range(n):
            shots.append((x, y) + at_angle(first + c * k, abs(SPEED)))
    elif pattern == 3:
        rows, c = 2, 16
        f = ((rows - 1) // 2) * c + (half(c) if rows % 2 == 0 else 0)
        cx, cy = TCX, TCY
        kk = lambda v: trunc(K * v)  # noqa: E731
        if code == 2:
            start, col, row, shift = (640 - W, cy - half(H)), (-W, 0), (0, c), (0, -f)
        elif code == 3:
            start, col, row, shift = (0, cy - half(H)), (W, 0), (0, c), (0, -f)
        elif code == 6:
            start, col, row, shift = (cx - half(W), 480 - H), (0, -H), (c, 0), (-f, 0)
        elif code == 7:
            start, col, row, shift = (cx - half(W), 0), (0, H), (c, 0), (-f, 0)
        elif code == 8:
            a, b = 640 - cx, 480 - cy
            start = (640 - W, cy + a - H) if a < b else (cx + b - W, 480 - H)
            col, row, shift = (kk(-W), kk(-H)), (kk(c), kk(-c)), (kk(-f), kk(f))
        elif code == 9:
            a, b = 640 - cx, cy
            start = (640 - W, cy - a) if a < b else (cx + b - W, 0)
            col, row, shift = (kk(-W), kk(H)), (kk(c), kk(c)), (kk(-f), kk(-f))
        elif code == 10:
            a, b = cx, 480 - cy
            start = (0, cy + a - H) if a < b else (cx - b, 480 - H)
            col, row, shift = (kk(W), kk(-H)), (kk(c), kk(c)), (kk(-f), kk(-f))
        else:
            a, b = cx, cy
            start = (0, cy - a) if a < b else (cx - b, 0)
            col, row, shift = (kk(W), kk(H)), (kk(c), kk(-c)), (kk(-f), kk(f))
        v = at_angle(BASE[code] + angle, SPEED) if angle != 0 else by_code(code, SPEED)
        for column in range(n):
            x = start[0] + offx + column * col[0] + shift[0]
            y = start[1] + offy + column * col[1] + shift[1]
            for _ in range(rows):
                shots.append((x, y) + v)
                x, y = x + row[0], y + row[1]
    elif pattern == 4:
        x = OX + half(OW) - half(W) + offx
        y = OY + half(OH) - half(H) + offy
        for k in range(n):
            shots.append((x, y) + at_angle(BASE[code] + angle + k * (360.0 / n), abs(SPEED)))
    else:
        cx, cy = TCX - half(W) + offx, TCY - half(H) + offy
        r = 6 * 16
        for k in range(n):
            theta = BASE[code] + angle + k * (360.0 / n)
            x = cx + trunc(r * math.cos(rad(theta)) + 0.5)
            y = cy + trunc(r * math.sin(rad(theta)) + 0.5)
            shots.append((x, y) + at_angle(theta, abs(SPEED)))
    return shots


def life_counter(life, rate, n):
    return ((life * rate) // 10) * n


def range_counter(rng, speed_tenths, width, n):
    d = max(rng * 16 - width, 0)
    v = abs(speed_tenths * 0.1) / n
    if d > 0 and v > 0:
        counter = trunc(d / v)
    else:
        counter = n
        if v > 0 and trunc(n * v) > width:
            counter = trunc(width / v)
    # Reached within one frame: the velocity is shortened to cover it in n.
    return n if counter < n else counter


def circle(radius, freq, a0, n, phase=0):
    h = freq * math.pi / 180
    return h * math.cos(h * (a0 / n + phase)) * radius / n


def wave(radius, freq, a0, n, phase=0):
    h = freq * math.pi / 180
    return -(h * math.sin(h * (a0 / n + phase)) * (h / n) * radius) / n


def table():
    lines = []
    for p in range(6):
        for c in CODES:
            for m in (0, 1):
                for a in (0, 1):
                    for r in (0, 1):
                        for n in (1, 3):
                            for k, (x, y, vx, vy) in enumerate(volley(p, c, m, a, r, n)):
                                lines.append("shot %d %d %d %d %d %d %d %d %d %r %r" % (p, c, m, a, r, n, k, x, y,
                                                                                        float(vx), float(vy)))
    for life, rate, n in [(3, 55, 3), (3, 60, 1), (7, 30, 10), (0, 60, 4), (1, 59, 2)]:
        lines.append("life %d %d %d %d" % (life, rate, n, life_counter(life, rate, n)))
    for rng, sp, width, n in [(4, 3, 16, 1), (2, 600, 16, 2), (0, 30, 16, 3), (1, 30, 16, 1), (10, 7, 48, 10),
                              (3, 0, 16, 1), (1, 400, 16, 1)]:
        lines.append("range %d %d %d %d %d" % (rng, sp, width, n, range_counter(rng, sp, width, n)))
    for radius, freq, a0, n in [(64, 4, 0, 1), (64, 4, 45, 1), (1600, 30, 359, 2), (16, 100, 7, 10)]:
        lines.append("wave %d %d %d %d %r %r" % (radius, freq, a0, n, circle(radius, freq, a0, n),
                                                 wave(radius, freq, a0, n)))
    print("\n".join(lines))


if __name__ == "__main__":
    if len(sys.argv) == 2 and sys.argv[1] == "table":
        table()
    else:
        sys.exit(__doc__)
