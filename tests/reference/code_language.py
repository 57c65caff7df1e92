#!/usr/bin/env python3
"""Reference evaluator of the code language of コードの実行.

Written from the language's description alone: groups and calls are
evaluated first and replaced by their values in decimal; the flat text is
split at blanks (0x20 only) into tokens, every name read as it is met; the
items are reduced at three levels, "* / %", "+ -", then "=", each from the
left. rand uses the 32-bit Windows C runtime's generator.

Input (JSON): {"state": STATE, "cases": [CASE, ...]}
    STATE: {"common": {"i": v}, "stage": {"i": v} (256 variables each, 0
        unless named), "objects": {"my": OBJ, "tg": OBJ, "pl": OBJ},
        "system": {"time", "scrlx", "scrly", "autox", "autoy", "score",
        "life"}}
    OBJ: {"kind": k, "v": [v1 .. v8], "hp", "sp", "mhp", "msp", "cid", "z",
        "mark", "sight", "power", "imp", "def", "impd", "stop", "getsc"}
    CASE: {"text": code (each character one byte, U+0000-U+00FF), "seed": s,
        "self": "my" or "pl" (who runs the code), "target": name or null,
        "life": the lives instead of the state's (optional)}
Every case starts from STATE with the generator seeded by its seed.

Output, per case:
    case N
    error E                 the error flag after the evaluation
    draws D                 how many random numbers were drawn
    box TEXT                a message box (UTF-8), if one was shown
    checked I N             a failed checked access (index, element count)
    log                     a refusal written to the log (no box)
    closes C                close requests posted
    common i=v ...          the variables that are not 0
    stage i=v ...
    my|tg|pl v1..v8 hp sp mhp msp cid z mark sight power imp def impd stop getsc sightpx
    sys time scrlx scrly score life
    scroll x ON [SPEED]     the axis' auto-scroll as last switched
    scroll y ON [SPEED]
    checkhp F
    darkness N              darkness rebuilds
    gauge hp D / gauge sp D gauges started, with their change

Command line (used by the C++ tests):
    code_language.py run INPUT.json
    code_language.py selftest
"""

import json
import sys

MAX_LENGTH = 5119
MAX_DEPTH = 64
UNLIMITED = 999999
LIMIT = 999999
INT_MIN, INT_MAX = -(1 << 31), (1 << 31) - 1

FUNCTIONS = [b"rand"]
OPERATORS = [b"=", b"+", b"-", b"*", b"/", b"%"]
LEVELS = [2, 1, 1, 0, 0, 0]
OBJECTS = [b"my", b"tg", b"pl", b"sys"]
STATUS_NAMES = [b"v%d" % k for k in range(1, 9)] + [
    b"hp", b"sp", b"mhp", b"msp", b"cid", b"z", b"mark", b"sight",
    b"power", b"imp", b"def", b"impd", b"stop", b"getsc"]
FIELDS = ["hp", "sp", "mhp", "msp", "cid", "z", "mark", "sight",
          "power", "imp", "def", "impd", "stop", "getsc"]
# Ranges of an assignment; hp and sp end at the object's maximum.
RANGES = {"hp": (0, None), "sp": (0, None), "mhp": (1, LIMIT), "msp": (1, LIMIT),
          "cid": (0, 99), "z": (0, 7), "mark": (0, 119), "sight": (0, 40),
          "power": (-LIMIT, LIMIT), "imp": (-20, 20), "def": (0, LIMIT),
          "impd": (0, 20), "stop": (0, 200), "getsc": (-LIMIT, LIMIT)}
SYSTEM = [(b"time", (0, 999)), (b"scrlx", (-480, 480)), (b"scrly", (-480, 480)),
          (b"score", (0, LIMIT)), (b"life", (0, 99))]
SYSTEM_NAMES = [name for name, _ in SYSTEM]

BOX_PAREN = '")"が見つかりません！'
BOX_ARGS = "関数 %s の引数が不正です！"
BOX_OBJECT = 'オブジェクト "%s." が認識できません！'
BOX_ZERO = "0除算が行われました！(%s)"


def wrap32(value):
    value &= 0xFFFFFFFF
    return value - (1 << 32) if value & 0x80000000 else value


def clamp(value, low, high):
    return max(low, min(high, value))


def leading_number(word):
    """The leading decimal number with an optional sign, saturated at 32 bits."""
    i, sign = 0, 1
    if word[:1] in (b"-", b"+"):
        sign = -1 if word[:1] == b"-" else 1
        i = 1
    value = 0
    while i < len(word) and 0x30 <= word[i] <= 0x39:
        value = value * 10 + word[i] - 0x30
        i += 1
    return clamp(sign * value, INT_MIN, INT_MAX)


def c_divide(a, b):
    q = abs(a) // abs(b)
    return q if (a < 0) == (b < 0) else -q


def decode(text):
    return text.decode("cp932", errors="replace")


class Stop(Exception):
    """An error: the evaluation ends at once."""


class Evaluation:
    def __init__(self, state, case):
        self.common = [0] * 256
        self.stage = [0] * 256
        for name, values in (("common", self.common), ("stage", self.stage)):
            for index, value in state.get(name, {}).items():
                values[int(index)] = value
        self.objects = {}
        for name, obj in state["objects"].items():
            o = {field: obj.get(field, 0) for field in FIELDS}
            o["kind"] = obj.get("kind", 1)
            o["v"] = list(obj.get("v", [0] * 8))
            o["sightpx"] = o["sight"] * 16
            self.objects[name] = o
        s = state["system"]
        self.system = {"time": s["time"], "scrlx": s["scrlx"], "scrly": s["scrly"],
                       "score": s["score"], "life": case.get("life", s["life"])}
        self.auto = {"x": s["autox"], "y": s["autoy"]}
        self.scroll = {"x": (s["autox"], s["scrlx"]), "y": (s["autoy"], s["scrly"])}
        self.me = case.get("self", "my")
        self.target = case.get("target")
        self.seed = case["seed"] & 0xFFFFFFFF
        self.draws = 0
        self.error = 0
        self.events = []
        self.closes = 0
        self.checkhp = 0
        self.darkness = 0
        self.gauges = []

    # -- the generator
    def rand(self):
        self.seed = (self.seed * 214013 + 2531011) & 0xFFFFFFFF
        self.draws += 1
        return (self.seed >> 16) & 0x7FFF

    def random_operand(self, low, high):
        span = high - low + 1
        drawn = self.rand()
        if span == 0:
            return low
        # C's remainder of a non-negative number: the sign of the span goes.
        return wrap32(low + drawn % abs(span))

    # -- errors
    def box(self, text):
        self.events.append("box " + text)
        raise Stop()

    def refuse(self):
        self.events.append("log")
        raise Stop()

    def checked(self, index, count):
        self.events.append("checked %d %d" % (index, count))
        self.closes += 1
        raise Stop()

    # -- the first pass
    def calc(self, text, depth):
        if depth > MAX_DEPTH or len(text) > MAX_LENGTH:
            self.refuse()
        work = bytearray(text)
        word = 0
        i = 0
        while i < len(work):
            if work[i] == 0x20:
                i += 1
                word = i
                continue
            if work[i] != 0x28:
                i += 1
                continue
            close = self.matching(work, i)
            if close is None:
                self.box(BOX_PAREN)
            if i == word:
                value = self.calc(bytes(work[i + 1:close]), depth + 1)
                start = i
            else:
                name = bytes(work[word:i])
                if name not in FUNCTIONS:
                    i += 1
                    continue
                values = []
                for argument in self.arguments(bytes(work[i + 1:close])):
                    if argument:
                        values.append(self.calc(argument, depth + 1))
                if len(values) != 2:
                    self.box(BOX_ARGS % decode(name))
                value = self.random_operand(values[0], values[1])
                start = word
            work[start:close + 1] = b"%d" % value
            if len(work) > MAX_LENGTH:
                self.refuse()
            i = word
        return self.flat(bytes(work))

    @staticmethod
    def matching(work, open_at):
        depth = 0
        for j in range(open_at, len(work)):
            if work[j] == 0x28:
                depth += 1
            elif work[j] == 0x29:
                depth -= 1
                if depth == 0:
                    return j
        return None

    @staticmethod
    def arguments(inside):
        parts, depth, start = [], 0, 0
        for j, c in enumerate(inside):
            if c == 0x28:
                depth += 1
            elif c == 0x29:
                depth -= 1
            elif c == 0x2C and depth == 0:
                parts.append(inside[start:j])
                start = j + 1
        parts.append(inside[start:])
        return parts

    # -- the second pass
    def flat(self, text):
        items = []
        tokens = [t for t in text.split(b" ") if t]
        for number, token in enumerate(tokens):
            items.append(self.item(token, number == 0))
        combined, last = False, 0
        for level in (0, 1, 2):
            while True:
                k = next((n for n, it in enumerate(items)
                          if it["kind"] == "op" and LEVELS[it["op"]] == level), None)
                if k is None:
                    break
                if k == 0:
                    self.checked(-1, len(items))
                if k == len(items) - 1:
                    self.checked(len(items), len(items))
                left, right = items[k - 1], items[k + 1]
                if left["kind"] == "op" or right["kind"] == "op":
                    self.refuse()
                result = self.combine(items[k]["op"], left, right, text)
                items[k - 1:k + 2] = [{"kind": "const", "value": result}]
                combined, last = True, result
        if combined:
            return last
        return items[-1]["value"] if items else 0

    def item(self, token, first):
        parts = token.split(b".")
        obj = b"my"
        for prefix in parts[:-1]:
            if prefix in OBJECTS:
                obj = prefix
            elif first:
                self.box(BOX_OBJECT % decode(prefix))
        word = parts[-1]
        if word in OPERATORS:
            return {"kind": "op", "op": OPERATORS.index(word)}
        owner = {b"my": self.me, b"tg": self.target, b"pl": "pl", b"sys": None}[obj]
        if obj == b"tg" and owner is None:
            self.error = 1
            raise Stop()
        if word[:1] in (b"C", b"S"):
            values = self.common if word[:1] == b"C" else self.stage
            index = leading_number(word[1:])
            if not 0 <= index < len(values):
                self.checked(index, len(values))
            return {"kind": "var", "value": values[index], "list": values, "index": index,
                    "range": (-LIMIT, LIMIT)}
        if word in STATUS_NAMES:
            k = STATUS_NAMES.index(word)
            field = "v" if k < 8 else FIELDS[k - 8]
            it = {"kind": "status", "field": field, "slot": k, "owner": owner, "value": 0}
            if owner is not None:
                o = self.objects[owner]
                it["value"] = o["v"][k] if k < 8 else o[field]
                low, high = RANGES.get(field, (-LIMIT, LIMIT))
                if field == "hp":
                    high = o["mhp"]
                elif field == "sp":
                    high = o["msp"]
                it["range"] = (low, high)
            return it
        if word in SYSTEM_NAMES:
            k = SYSTEM_NAMES.index(word)
            name = word.decode()
            value = self.system[name]
            if name == "life" and value == UNLIMITED:
                value = 0
            return {"kind": "system", "name": name, "value": value, "range": SYSTEM[k][1]}
        return {"kind": "const", "value": leading_number(word)}

    def combine(self, op, left, right, text):
        a, b = left["value"], right["value"]
        if op == 0:
            return self.assign(left, right)
        if op == 1:
            return wrap32(a + b)
        if op == 2:
            return wrap32(a - b)
        if op == 3:
            return wrap32(a * b)
        if b == 0:
            self.box(BOX_ZERO % decode(text))
        quotient = c_divide(a, b)
        return wrap32(quotient if op == 4 else a - b * quotient)

    def assign(self, left, right):
        if left["kind"] == "const":
            self.refuse()
        if left["kind"] == "status" and left["owner"] is None:
            self.refuse()
        value = clamp(right["value"], *left["range"])
        if left["kind"] == "var":
            left["list"][left["index"]] = value
        elif left["kind"] == "system":
            name = left["name"]
            if not (name == "life" and self.system["life"] == UNLIMITED):
                self.system[name] = value
            if name in ("scrlx", "scrly"):
                axis = name[-1]
                self.scroll[axis] = (self.auto[axis], self.system[name])
        else:
            o = self.objects[left["owner"]]
            field = left["field"]
            if field == "v":
                o["v"][left["slot"]] = value
            else:
                o[field] = value
            if field == "hp" and left["owner"] != self.me and value < 1:
                self.checkhp = 1
            elif field == "mhp":
                o["hp"] = clamp(o["hp"], 1, value)
            elif field == "msp":
                o["sp"] = clamp(o["sp"], 1, value)
            elif field == "sight" and o["kind"] == 0:
                o["sightpx"] = value * 16
                self.darkness += 1
        return value

    def run(self, text):
        me = self.objects[self.me]
        hp, sp = me["hp"], me["sp"]
        try:
            self.calc(text, 0)
        except Stop:
            self.error = 1
            return
        if me["hp"] != hp:
            self.gauges.append("gauge hp %d" % (me["hp"] - hp))
        if me["sp"] != sp:
            self.gauges.append("gauge sp %d" % (me["sp"] - sp))

    def report(self, number):
        lines = ["case %d" % number, "error %d" % self.error, "draws %d" % self.draws]
        lines += self.events
        lines.append("closes %d" % self.closes)
        for name, values in (("common", self.common), ("stage", self.stage)):
            lines.append(" ".join([name] + ["%d=%d" % (i, v) for i, v in enumerate(values) if v]))
        for name in ("my", "tg", "pl"):
            o = self.objects[name]
            numbers = o["v"] + [o[field] for field in FIELDS] + [o["sightpx"]]
            lines.append(" ".join([name] + [str(n) for n in numbers]))
        lines.append("sys " + " ".join(str(self.system[n.decode()]) for n in SYSTEM_NAMES))
        for axis in ("x", "y"):
            on, speed = self.scroll[axis]
            lines.append("scroll %s %d %d" % (axis, 1, speed) if on else "scroll %s 0" % axis)
        lines.append("checkhp %d" % self.checkhp)
        lines.append("darkness %d" % self.darkness)
        lines += self.gauges
        return lines


def run(path):
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    out = []
    for number, case in enumerate(data["cases"]):
        evaluation = Evaluation(data["state"], case)
        evaluation.run(case["text"].encode("latin-1"))
        out += evaluation.report(number)
    sys.stdout.buffer.write(("\n".join(out) + "\n").encode("utf-8"))


def selftest():
    state = {"objects": {"my": {"mhp": 10, "hp": 10}, "tg": {"mhp": 5, "hp": 5}, "pl": {"kind": 0, "mhp": 3}},
             "system": {"time": 0, "scrlx": 0, "scrly": 0, "autox": 0, "autoy": 0, "score": 0, "life": 3}}

    def evaluate(text, **case):
        e = Evaluation(state, dict({"seed": 1, "self": "my", "target": None}, **case))
        e.run(text)
        return e

    assert evaluate(b"C1 = C1 + 2 * 3").common[1] == 6
    assert evaluate(b"v1 = 5 - 3 - 1").objects["my"]["v"][0] == 1
    assert evaluate(b"C2 = (C1 = 5) + C1").common[2] == 10
    assert evaluate(b"C1 = 2 + (3").events == ["box " + BOX_PAREN]
    assert evaluate(b"C1=5").common[1] == 0
    assert evaluate(b"tg.hp = 0").error == 1 and not evaluate(b"tg.hp = 0").events
    e = evaluate(b"C1 = C2 = 3")
    assert e.events == ["log"]
    assert evaluate(b"- 3").events == ["checked -1 2"]
    assert evaluate(b"mhp = 4").objects["my"]["hp"] == 4
    print("ok")


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "run":
        run(sys.argv[2])
    elif len(sys.argv) == 2 and sys.argv[1] == "selftest":
        selftest()
    else:
        sys.exit(__doc__)
