#!/usr/bin/env python3
"""Writes a large, realistic input for one program to standard output.

    generate.py recipe_totals LINES [SHAPE...]
    generate.py hemisphere_finder LINES [SHAPE...]
    generate.py city_prize_ranking RECORDS CITIES [CITY_SHAPE...]
    generate.py city_prize_ranking_colliding CITIES
    generate.py city_prize_ranking_long_colliding PIECE
    generate.py city_prize_ranking_long_names PIECE
    generate.py fuel_economy_report CARS [SHAPE...]

Each SHAPE writes the same kind of records another way:
    crlf      every line ends in CR LF, as files written on Windows do;
    widths    figures of every width from 1 to 9 digits (in
              hemisphere_finder, where a field is cut to a few characters:
              degrees of 1 to 3 digits, minutes of 1 or 2, seconds of 1 to 9
              digits, the later ones decimals);
    decimals  a decimal point in every field;
    left-out  fields left out where the program allows: order lines of one
              number (recipe_totals), degrees alone or degrees and minutes
              (hemisphere_finder), car lines without their fuel
              (fuel_economy_report);
    plus      (hemisphere_finder) a '+' on degrees of no '-';
    semicolon-space  (hemisphere_finder) a space after the ';', which the
              program reads as empty longitude degrees;
    near-zero (hemisphere_finder) degrees -1, -0, 0 or 1 with minutes and
              seconds of either sign;
    block=N   blocks of up to N orders (recipe_totals) or of N cars
              (fuel_economy_report; block=CARS: one block of all the cars);
              block=LOW-HIGH (recipe_totals): blocks of LOW to HIGH orders;
    batches=N (recipe_totals) orders of 0 to N batches of each recipe;
    plus      (recipe_totals) a '+' on every figure ("+2 +3");
    padded    figures padded with zeros: to two digits (recipe_totals,
              "03 01"), to 5 digits of distance and 3 of fuel
              (fuel_economy_report, "00300 020.5");
    trailing  a space or a tab at the end of every line: count and order
              lines (recipe_totals), car and count lines
              (fuel_economy_report), before the newline (hemisphere_finder);
    refused=KIND  (fuel_economy_report) every car line of a kind that its
              quick way leaves to the plain way: exponent (a figure such as
              3e2), hex (0x12c), 20-digits (a distance of 20 digits) or
              64-bytes (the figures followed by a note, 64 to 80 bytes);
    seed=N    another seed.

Each CITY_SHAPE writes the prize lines another way:
    extra-fields        6 to 15 more fields after the prize, the numbers
                        drawn;
    trailing-separator  a ';' at the end of every line.

The same arguments always give the same bytes: every choice comes from
random.Random(seed).random(), whose sequence Python keeps stable across
versions (its other methods may change).
"""

import sys
from random import Random

SEED = 20240601


def chooser(seed=SEED):
    uniform = Random(seed).random

    def below(n):
        return int(uniform() * n)

    return uniform, below


def write_lines(lines, end="\n"):
    """Each character of the lines is written as the byte of its code, so
    that a generator may write any byte; each line ends in END."""
    out = sys.stdout.buffer
    batch = []
    for line in lines:
        batch.append(line)
        if len(batch) == 65536:
            out.write((end.join(batch) + end).encode("latin-1"))
            batch.clear()
    if batch:
        out.write((end.join(batch) + end).encode("latin-1"))


def figure(below, width):
    """A whole number of WIDTH digits, without a leading zero but for 0."""
    if width == 1:
        return str(below(10))
    return str(1 + below(9)) + "".join(str(below(10)) for _ in range(width - 1))


def digits(below, count):
    return "".join(str(below(10)) for _ in range(count))


def recipe_order(below, shape):
    """One order line: by default 0 to 3 batches of each recipe, "2 1"."""
    if "widths" in shape:
        # Half the orders below zero (returned batches), so that the totals
        # wander about zero and stay within the 2^53 where mawk's doubles,
        # which the bench's outputs are checked against, are exact.
        corn, coconut = (("-" if below(2) else "") + figure(below, 1 + below(9)) for _ in range(2))
    elif "decimals" in shape:
        corn, coconut = (f"{below(4)}.{digits(below, 1 + below(3))}" for _ in range(2))
    elif "left-out" in shape:
        corn, coconut = str(below(100)), str(below(100))
        if below(3) == 0:
            return corn  # "12": no coconut batch
    elif "batches" in shape:
        corn, coconut = below(shape["batches"] + 1), below(shape["batches"] + 1)
    else:
        corn, coconut = below(4), below(4)
    if "padded" in shape:
        corn, coconut = f"{corn:02d}", f"{coconut:02d}"
    if "plus" in shape:
        corn, coconut = f"+{corn}", f"+{coconut}"
    return f"{corn} {coconut}"


def recipe_totals(total_lines, shape):
    """Blocks of 1 to 20 orders (block=N: 1 to N, block=LOW-HIGH: LOW to
    HIGH) of 0 to 3 batches of each recipe, or of another SHAPE; the totals
    of two million lines of the first shape stay within a 32-bit int, those
    of twenty million pass 10^8 eggs."""
    _, below = chooser(shape.get("seed", SEED))
    low, high = shape.get("block", (1, 20))
    end = (lambda: " " if below(2) else "\t") if "trailing" in shape else (lambda: "")
    left = total_lines - 1  # the terminating line
    while left >= 2:
        q = min(low + below(high - low + 1), left - 1)
        yield str(q) + end()
        for _ in range(q):
            yield recipe_order(below, shape) + end()
        left -= q + 1
    yield "0"


def dms_field(below, degrees_limit):
    degrees = below(degrees_limit)
    minutes = below(60)
    seconds = str(below(60))
    if below(10) < 3:
        seconds += f".{below(10)}"
    sign = "-" if below(2) else ""
    if degrees == 0 and below(4) == 0:
        sign = "-"  # "-0 30 0": the sign stays with the degrees
    return f"{sign}{degrees} {minutes} {seconds}"


def dms_widths(below, degrees_limit):
    """Degrees of 1 to 3 digits and minutes of 1 or 2, with leading zeros
    where the value is shorter; seconds of 1 to 9 digits, the first one or
    two whole, the rest decimals."""
    degrees_width = 1 + below(3)
    degrees = str(below(min(degrees_limit, 10 ** degrees_width))).zfill(degrees_width)
    minutes_width = 1 + below(2)
    minutes = str(below(min(60, 10 ** minutes_width))).zfill(minutes_width)
    seconds_width = 1 + below(9)
    whole = 1 if seconds_width == 1 else 1 + below(2)
    seconds = str(below(10 ** whole if whole == 1 else 60)).zfill(whole)
    if seconds_width > whole:
        seconds += "." + digits(below, seconds_width - whole)
    sign = "-" if below(2) else ""
    return f"{sign}{degrees} {minutes} {seconds}"


def dms_decimals(below, degrees_limit):
    """"-23.5 32.25 51.125": a point and 1 to 3 decimals in every field."""
    degrees = f"{below(degrees_limit)}.{digits(below, 1 + below(3))}"
    minutes = f"{below(60)}.{digits(below, 1 + below(3))}"
    seconds = f"{below(60)}.{digits(below, 1 + below(3))}"
    sign = "-" if below(2) else ""
    return f"{sign}{degrees} {minutes} {seconds}"


def dms_near_zero(below, degrees_limit):
    """"-1 -30 15": degrees -1 to 1, minutes and seconds of either sign, a
    few seconds with tenths."""
    degrees = ("-1", "-0", "0", "1")[below(4)]
    minutes = ("-" if below(2) else "") + str(below(60))
    seconds = ("-" if below(2) else "") + str(below(60))
    if below(10) < 3:
        seconds += f".{below(10)}"
    return f"{degrees} {minutes} {seconds}"


def with_plus(text):
    return text if text.startswith("-") else "+" + text


def dms_left_out(below, degrees_limit):
    """Degrees alone ("-23"), degrees and minutes ("12 30") or all three."""
    field = dms_field(below, degrees_limit)
    return " ".join(field.split(" ")[:1 + below(3)])


def hemisphere_finder(total_lines, shape):
    """Positions in degrees, minutes and seconds, some with tenths of a
    second, a few on the Equator or the Greenwich meridian; or of another
    SHAPE."""
    _, below = chooser(shape.get("seed", SEED))
    field = dms_field
    if "widths" in shape:
        field = dms_widths
    elif "decimals" in shape:
        field = dms_decimals
    elif "left-out" in shape:
        field = dms_left_out
    elif "near-zero" in shape:
        field = dms_near_zero
    separator = "; " if "semicolon-space" in shape else ";"
    for _ in range(total_lines - 1):
        if below(1000) == 0:
            latitude = "0 0 0"
        else:
            latitude = field(below, 90)
        if below(1000) == 0:
            longitude = "0 0 0"
        else:
            longitude = field(below, 180)
        if "plus" in shape:
            latitude, longitude = with_plus(latitude), with_plus(longitude)
        line = f"{latitude}{separator}{longitude}"
        if "trailing" in shape:
            line += " \t"[below(2)]
        yield line
    yield "0"


STATES = ("AC AL AP AM BA CE DF ES GO MA MT MS MG PA PB PR PE PI RJ RN RS RO RR "
          "SC SP SE TO").split()
SYLLABLES = ("i ta pe ti nin ga a ra cu ja ru bu qua mi pi po ca tu ba jo gua ri mo "
             "to na ma cai u be la ran ju ci xi pa ne so va di ro lu ge bo").split()
PREFIXES = ("Sao ", "Santa ", "Santo ", "Nova ", "Porto ", "Campo ", "Vila ", "Barra ",
            "Serra ", "Lagoa ", "Monte ", "Bom Jesus do ")
SUFFIXES = (" do Sul", " do Norte", " de Minas", " da Serra", " do Oeste", " Paulista",
            " das Flores", " do Campo")


def city_name(below):
    name = "".join(SYLLABLES[below(len(SYLLABLES))] for _ in range(2 + below(3)))
    name = name.capitalize()
    if below(4) == 0:
        name = PREFIXES[below(len(PREFIXES))] + name
    if below(6) == 0:
        name += SUFFIXES[below(len(SUFFIXES))]
    return name


def distinct_cities(below, count):
    seen = set()
    cities = []
    while len(cities) < count:
        city = (city_name(below), STATES[below(len(STATES))])
        if city not in seen:
            seen.add(city)
            cities.append(city)
    return cities


def city_prize_ranking(records, city_count, shape=()):
    """Lottery prize lines "draw;date;winners;city;state;prize", or of
    another CITY_SHAPE. Every city wins at least once; the other records
    favour the first cities, as big cities win more often."""
    uniform, below = chooser()
    cities = distinct_cities(below, city_count)
    picks = list(range(city_count))
    picks += [int(city_count * uniform() ** 2) for _ in range(records - city_count)]
    for i in range(len(picks) - 1, 0, -1):
        j = below(i + 1)
        picks[i], picks[j] = picks[j], picks[i]
    for n, pick in enumerate(picks):
        draw = 1000 + n * 5000 // records
        date = f"{1 + draw % 28:02d}/{1 + draw // 28 % 12:02d}/{1996 + draw // 336}"
        winners = 1 if below(4) else 2 + below(4)
        prize = 10 ** (3 + 3 * uniform())
        city, state = cities[pick]
        line = f"{draw};{date};{winners};{city};{state};{prize:.2f}"
        if "extra-fields" in shape:
            line += "".join(f";{1 + below(60):02d}" for _ in range(6 + below(10)))
        if "trailing-separator" in shape:
            line += ";"
        yield line
    yield "0"


MASK64 = (1 << 64) - 1


def letters_word(n):
    """The number n written in eight letters a to z, lowest first, as a
    little-endian 64-bit word."""
    word = 0
    for i in range(8):
        word |= (ord("a") + n % 26) << (8 * i)
        n //= 26
    return word

def colliding_names(count):
    """Names of sixteen bytes that city_prize_ranking's fast hash, which the
    source shows, folds into one value: with one state, every such pair has
    the same hash. The fold of a name read as two words a and b is
    ((16 ^ a) * M1) ^ ((b ^ S) * M2); multiplying by an odd number can be
    undone, so for each b, here a number in letters, one a gives the chosen
    value. Names holding a ';', a newline or a NUL are left out."""
    m1, m2, s = 0x9E3779B97F4A7C15, 0xC2B2AE3D27D4EB4F, 0x243F6A8885A308D3
    undo_m1 = pow(m1, -1, 1 << 64)
    target = 0x5EED
    n = 0
    while count > 0:
        b = letters_word(n)
        n += 1
        a = 16 ^ (((target ^ (((b ^ s) * m2) & MASK64)) * undo_m1) & MASK64)
        name = a.to_bytes(8, "little") + b.to_bytes(8, "little")
        if b";" in name or b"\n" in name or b"\0" in name:
            continue
        count -= 1
        yield name.decode("latin-1")


def city_prize_ranking_colliding(city_count):
    """Prize lines as above, each of its own city, all of one state, every
    city named by colliding_names: an input written to flood the index."""
    uniform, below = chooser()
    for n, city in enumerate(colliding_names(city_count)):
        draw = 1000 + n * 5000 // city_count
        date = f"{1 + draw % 28:02d}/{1 + draw // 28 % 12:02d}/{1996 + draw // 336}"
        winners = 1 if below(4) else 2 + below(4)
        prize = 10 ** (3 + 3 * uniform())
        yield f"{draw};{date};{winners};{city};SP;{prize:.2f}"
    yield "0"


LONG_PIECES = 65520 // 16


def long_names(piece, colliding):
    """127 names of 65,520 bytes that differ only in their sixteen bytes from
    16 * PIECE on. Colliding, that piece is chosen as in colliding_names, from
    the fold of the bytes before it, so every name shares the fast hash;
    otherwise it is letters, and the hashes are as any names' are."""
    m1, m2, s = 0x9E3779B97F4A7C15, 0xC2B2AE3D27D4EB4F, 0x243F6A8885A308D3
    before = bytes(ord("a") + i * 7 % 26 for i in range(16 * piece))
    after = b"z" * (16 * (LONG_PIECES - piece - 1))
    h = LONG_PIECES * 16
    for i in range(0, len(before), 16):
        a = int.from_bytes(before[i : i + 8], "little")
        b = int.from_bytes(before[i + 8 : i + 16], "little")
        h = (((h ^ a) * m1) & MASK64) ^ (((b ^ s) * m2) & MASK64)
    undo_m1 = pow(m1, -1, 1 << 64)
    names = []
    n = 0
    while len(names) < 127:
        b = letters_word(n)
        n += 1
        if colliding:
            a = h ^ (((0x5EED ^ (((b ^ s) * m2) & MASK64)) * undo_m1) & MASK64)
        else:
            a = b ^ 0x0101010101010101
        middle = a.to_bytes(8, "little") + b.to_bytes(8, "little")
        if b";" in middle or b"\n" in middle or b"\0" in middle:
            continue
        names.append((before + middle + after).decode("latin-1"))
    return names


def city_prize_ranking_long(piece, colliding):
    """Each long name, then 200 records of the last, each line of them after
    40 records of 8 short cities: what all searches read stays within what
    they may, and no search reads more positions than one may."""
    names = long_names(piece, colliding)
    cheap = 0

    def cheap_lines():
        nonlocal cheap
        for _ in range(40):
            yield f"2;b;1;Cidade {cheap % 8};RJ;5"
            cheap += 1

    for name in names:
        yield from cheap_lines()
        yield f"1;a;1;{name};SP;100"
    for _ in range(200):
        yield from cheap_lines()
        yield f"1;a;1;{names[-1]};SP;1"
    yield "0"


def city_prize_ranking_long_colliding(piece):
    return city_prize_ranking_long(piece, True)


def city_prize_ranking_long_names(piece):
    return city_prize_ranking_long(piece, False)


def plate(below):
    letters = "".join(chr(ord("A") + below(26)) for _ in range(3))
    return f"{letters}{below(10000):04d}"


def fuel_figure(below, low, high):
    whole = low + below(high - low)
    return f"{whole}.{below(10)}" if below(2) else str(whole)


def refused_figures(below, kind):
    """A distance and a fuel the quick way refuses: in half the lines the
    distance, in the other half the fuel, of KIND."""
    distance = fuel_figure(below, 100, 900)
    fuel = fuel_figure(below, 8, 60)
    if kind == "64-bytes":
        note = "".join(chr(ord("a") + below(26)) for _ in range(50 + below(12)))
        return distance, f"{fuel} {note}"
    if kind == "exponent":
        odd = f"{1 + below(9)}{digits(below, below(2))}e{below(3)}"
    elif kind == "hex":
        odd = "0x" + "".join("0123456789abcdef"[below(16)] for _ in range(1 + below(3)))
    else:
        return figure(below, 20), fuel
    return (odd, fuel) if below(2) else (distance, odd)


def car_line(below, shape):
    """One car line: by default "ABC1234 300 20", a distance of 100 to 900
    and a fuel of 8 to 60, half the figures with a decimal digit."""
    car = plate(below)
    if "refused" in shape:
        distance, fuel = refused_figures(below, shape["refused"])
    elif "widths" in shape:
        distance = figure(below, 1 + below(9))
        fuel = str(1 + below(9)) + digits(below, below(9))  # never 0
    elif "decimals" in shape:
        distance = f"{1 + below(9)}{digits(below, below(4))}.{digits(below, 1 + below(4))}"
        fuel = f"{1 + below(9)}{digits(below, below(3))}.{digits(below, 1 + below(3))}"
    else:
        distance = fuel_figure(below, 100, 900)
        fuel = fuel_figure(below, 8, 60)
        if "left-out" in shape and below(500) == 0:
            return f"{car} {distance}"  # no fuel: an infinite figure
        if "padded" in shape:
            distance, fuel = padded(distance, 5), padded(fuel, 3)
    return f"{car} {distance} {fuel}"


def padded(figure, width):
    """FIGURE with its whole part padded with zeros to WIDTH digits."""
    whole, point, decimals = figure.partition(".")
    return whole.zfill(width) + point + decimals


def blank(below, shape):
    """A trailing space or tab where the shape asks for one."""
    return " \t"[below(2)] if "trailing" in shape else ""


def fuel_economy_report(cars, shape):
    """Blocks of 100 cars (block=N: N cars) of the kind car_line writes."""
    _, below = chooser(shape.get("seed", SEED))
    block = shape.get("block", (1, 100))[1]
    left = cars
    while left > 0:
        q = min(block, left)
        yield str(q) + blank(below, shape)
        for _ in range(q):
            yield car_line(below, shape) + blank(below, shape)
        left -= q
    yield "0"


GENERATORS = {
    "recipe_totals": recipe_totals,
    "hemisphere_finder": hemisphere_finder,
    "city_prize_ranking": city_prize_ranking,
    "city_prize_ranking_colliding": city_prize_ranking_colliding,
    "city_prize_ranking_long_colliding": city_prize_ranking_long_colliding,
    "city_prize_ranking_long_names": city_prize_ranking_long_names,
    "fuel_economy_report": fuel_economy_report,
}
SHAPED = ("recipe_totals", "hemisphere_finder", "fuel_economy_report")
SHAPES = ("crlf", "widths", "decimals", "left-out", "plus", "padded", "trailing", "semicolon-space", "near-zero")
NUMBERED_SHAPES = ("block", "seed", "batches")
NAMED_SHAPES = {"refused": ("exponent", "hex", "20-digits", "64-bytes")}


def bounds(value):
    """"LOW-HIGH" as (LOW, HIGH), where 0 < LOW <= HIGH; else None."""
    low, dash, high = value.partition("-")
    if dash and low.isdigit() and high.isdigit() and 0 < int(low) <= int(high):
        return int(low), int(high)
    return None


def parse_shape(words):
    """The SHAPE words as a dict: {"crlf": True, "block": 99, ...}."""
    shape = {}
    for word in words:
        name, equals, value = word.partition("=")
        if not equals and name in SHAPES:
            shape[name] = True
        elif equals and name in NUMBERED_SHAPES and value.isdigit() and int(value) > 0:
            shape[name] = (1, int(value)) if name == "block" else int(value)
        elif equals and name == "block" and bounds(value):
            shape[name] = bounds(value)
        elif equals and value in NAMED_SHAPES.get(name, ()):
            shape[name] = value
        else:
            sys.exit(f"generate.py: unknown shape '{word}'\n\n{__doc__}")
    return shape


CITY_SHAPES = ("extra-fields", "trailing-separator")


def parse_city_shape(words):
    for word in words:
        if word not in CITY_SHAPES:
            sys.exit(f"generate.py: unknown city shape '{word}'\n\n{__doc__}")
    return set(words)


def main(argv):
    if len(argv) < 3 or argv[1] not in GENERATORS:
        sys.exit(__doc__)
    name = argv[1]
    if name in SHAPED:
        shape = parse_shape(argv[3:])
        lines = GENERATORS[name](int(argv[2]), shape)
        write_lines(lines, "\r\n" if "crlf" in shape else "\n")
    elif name == "city_prize_ranking" and len(argv) >= 4:
        write_lines(city_prize_ranking(int(argv[2]), int(argv[3]), parse_city_shape(argv[4:])))
    else:
        write_lines(GENERATORS[name](*(int(a) for a in argv[2:])))


if __name__ == "__main__":
    main(sys.argv)
