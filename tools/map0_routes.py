"""The auto-drive routes of map 0's fields (tools/gen_map0_fields.py places
them under each field's "AutoDrive"): lanes across the field joined by
headland turns that every rig of the roster drives through its own steering.

A route runs up and down lanes LANE metres apart (closer than the narrowest
brush), visiting them interleaved (0, h, 1, h + 1, ...) so that consecutive
lanes lie about half the field apart. Each turn leaves a lane end straight
into the headland, bends on a quarter circle of TURN_RADIUS, runs along the
headland and bends back into the next lane on another quarter circle: no
turn is tighter than TURN_RADIUS, wider than the tightest circle of any
tractor with its implement or combine with its header at working speed.
The lane count is even, so the last lane ends where the first begins and a
last turn closes the loop: the route repeats without a jump.

Not a generator of its own.
"""
import math

LANE = 8.0          # metres between the lanes of a route
STEP = 10.0         # spacing of the points along a lane and the headland
ARC_STEP = 2.0      # spacing of the points along a turn's bends
TURN_RADIUS = 7.5   # metres: the bends of every headland turn
EDGE = 2.0          # the outer lanes lie this far inside the field
RUN_OUT = 0.0       # lanes run this far past the field's ends before they turn:
                    # a combine's header stays inside the field's trigger (12 m
                    # out) at the far point of a turn


def lane_xs(size):
    """Lane positions across a field, from EDGE inside one edge to the other,
    an even number of them."""
    xs = []
    x = EDGE
    while x < size - EDGE + 1e-6:
        xs.append(x)
        x += LANE
    if xs[-1] < size - EDGE - 1e-6:
        xs.append(size - EDGE)
    if len(xs) % 2:
        # One more lane between the last two keeps the count even.
        xs.insert(-1, (xs[-1] + xs[-2]) / 2)
    return xs


def lane_order(n):
    h = (n + 1) // 2
    order = []
    for i in range(h):
        order.append(i)
        if i + h < n:
            order.append(i + h)
    return order


def _straight(a, b, step):
    """Points after a, up to and with b, at most `step` apart."""
    n = max(1, int(math.ceil(math.hypot(b[0] - a[0], b[1] - a[1]) / step - 1e-9)))
    return [(a[0] + (b[0] - a[0]) * k / n, a[1] + (b[1] - a[1]) * k / n) for k in range(1, n + 1)]


def _bend(centre, start_angle, sweep, radius):
    """Points after the start on a circular bend of `sweep` radians, up to
    and with its end."""
    n = max(1, int(math.ceil(abs(sweep) * radius / ARC_STEP - 1e-9)))
    return [(centre[0] + radius * math.cos(start_angle + sweep * k / n),
             centre[1] + radius * math.sin(start_angle + sweep * k / n)) for k in range(1, n + 1)]


def turn(xa, xb, z, up, radius=TURN_RADIUS):
    """From the end (xa, z) of a lane driven up (+z) or down to the start
    (xb, z) of the next one, driven the other way: the points after the
    first, up to and with the last. Needs |xb - xa| >= 2 radius."""
    s = 1.0 if xb > xa else -1.0
    d = 1.0 if up else -1.0
    zh = z + d * radius  # the headland's line
    # Angles in the (x, z) plane, 0 along +x; both bends turn the same way.
    sweep = -s * d * math.pi / 2
    pts = _bend((xa + s * radius, z), math.pi if s > 0 else 0.0, sweep, radius)
    if abs(xb - xa) > 2 * radius + 1e-6:
        pts += _straight((xa + s * radius, zh), (xb - s * radius, zh), STEP)
    pts += _bend((xb - s * radius, z), d * math.pi / 2, sweep, radius)
    return pts


def route(size):
    """A route over a field of `size` metres, in the field's coordinates
    (its corner at the origin, lanes along z): a list of (x, z)."""
    xs = lane_xs(size)
    order = lane_order(len(xs))
    z0, z1 = -RUN_OUT, size + RUN_OUT
    pts = [(xs[order[0]], z0)]
    up = True
    for k, li in enumerate(order):
        x = xs[li]
        a, b = (z0, z1) if up else (z1, z0)
        pts += _straight((x, a), (x, b), STEP)
        nxt = xs[order[(k + 1) % len(order)]]
        pts += turn(x, nxt, b, up)
        up = not up
    # The last turn ends where the route begins.
    pts.pop()
    return pts
