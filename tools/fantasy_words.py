#!/usr/bin/env python3
"""Makes the word lists of the dwarf, elf and orc names: game/names/GeneratedFantasyWords.h.

The game fixes only how many words each list holds (and the two orc surname prefixes, which are
written in the tables themselves); the words are ours. Each list is built from its own syllable
inventory and letter rules, so that dwarf names sound hard, elf names soft and orc names harsh, and
elf prefixes ending in a consonant meet suffixes starting with a vowel (and the other way round).

Deterministic: one fixed seed, our own generator (splitmix64) and no library randomness, so every
machine and every Python 3 writes the same file.

    python3 tools/fantasy_words.py           # rewrite the header
    python3 tools/fantasy_words.py --check   # exit 1 when the committed header is not current
"""

import argparse
import pathlib
import re
import sys

SEED = 20240617
OUTPUT = pathlib.Path(__file__).resolve().parent.parent / "game" / "names" / "GeneratedFantasyWords.h"
VOWELS = set("aeiouy")
MASK = (1 << 64) - 1


class SplitMix64:
    def __init__(self, seed):
        self.state = seed & MASK

    def next(self):
        self.state = (self.state + 0x9E3779B97F4A7C15) & MASK
        z = self.state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & MASK
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & MASK
        return z ^ (z >> 31)

    def below(self, n):
        return self.next() % n

    def pick(self, items):
        return items[self.below(len(items))]


def fnv1a(text):
    h = 0xCBF29CE484222325
    for b in text.encode("ascii"):
        h = ((h ^ b) * 0x100000001B3) & MASK
    return h


def L(text):
    """A space-separated inventory; "-" stands for the empty piece."""
    return ["" if piece == "-" else piece for piece in text.split()]


# Each list: its name in the header, its size, and how a word is put together:
# onset + nucleus + (medial + nucleus) * (syllables - 1) + coda, kept when its length is within
# `length` and it obeys `first` / `last` ("vowel" or "consonant").
LISTS = [
    dict(name="kDwarfForenames", count=51, length=(3, 9), syllables=(1, 2),
         onsets=L("b br d dr dw f fr g gl gr h k kh m n r t th thr v"),
         nuclei=L("a a o o u i e ai au"),
         medials=L("l r n m d g k th rg nd rn ld ng"),
         codas=L("- r n m k d in li rin ur ok im ic")),
    dict(name="kDwarfPrefixAdjectives", count=45, length=(3, 7), syllables=(1, 2),
         onsets=L("b br d dr gr h k kr st th thr gl sk"),
         nuclei=L("a o u e i"),
         medials=L("r l d g k m n"),
         codas=L("en ar um ul ik ir an ak")),
    dict(name="kDwarfSuffixNouns", count=43, length=(3, 6), syllables=(1, 1),
         onsets=L("b d g h k m r st th v dr gr br"),
         nuclei=L("a o u e i ai"),
         medials=L("-"),
         codas=L("d k rn th m ld rd nd r n g rk")),
    dict(name="kDwarfPrefixNouns", count=33, length=(3, 7), syllables=(1, 2),
         onsets=L("b br d dr g gr h k kr m st th z"),
         nuclei=L("a o u e"),
         medials=L("r l d g z"),
         codas=L("d k rn th m ld rd nd rg")),
    dict(name="kDwarfSuffixAdjectives", count=34, length=(3, 8), syllables=(1, 2),
         onsets=L("b br d dr gr h k st th thr"),
         nuclei=L("a o u e i"),
         medials=L("r l d g m"),
         codas=L("en ar ig ul um ard ok")),
    dict(name="kElfForenamePrefixConsonants", count=64, length=(2, 6), syllables=(1, 2), last="consonant",
         onsets=L("- c f g gl l m n r s t th v el"),
         nuclei=L("a e i o ae ea ia y"),
         medials=L("l n r th s d v"),
         codas=L("l n r s th d nd ld rn ss")),
    dict(name="kElfForenamePrefixVowels", count=36, length=(2, 5), syllables=(1, 2), last="vowel",
         onsets=L("- c f g l m n r s t th v"),
         nuclei=L("a e i o ae ea ia y"),
         medials=L("l n r th s v"),
         codas=L("-")),
    dict(name="kElfForenameSuffixVowels", count=130, length=(2, 6), syllables=(1, 2), first="vowel",
         onsets=L("-"),
         nuclei=L("a e i o ae ea ia ie y"),
         medials=L("l n r th s d v w"),
         codas=L("- l n r s th nd ss el on iel")),
    dict(name="kElfForenameSuffixConsonants", count=92, length=(2, 6), syllables=(1, 2), first="consonant",
         onsets=L("d dr f l m n r s th v w"),
         nuclei=L("a e i o ae ia y"),
         medials=L("l n r s th"),
         codas=L("- l n r s th ss")),
    dict(name="kElfSurnames", count=47, length=(5, 11), syllables=(2, 3),
         onsets=L("- a c g l m n s t th"),
         nuclei=L("a e i o ae ia ie y"),
         medials=L("l n r th s v nd ld"),
         codas=L("- el dil ion orn eth ir ar")),
    dict(name="kOrcMaleForenames", count=737, length=(3, 9), syllables=(1, 3),
         onsets=L("b br d dr dh g gh gr k kr l m n r s sh t th u z"),
         nuclei=L("a a o o u u i e"),
         medials=L("g k r z sh d b l m n gg rg zg rk"),
         codas=L("- g k r sh z d b m l th gh nk rz ug")),
    dict(name="kOrcFemaleForenames", count=539, length=(3, 9), syllables=(1, 3),
         onsets=L("b d g gh gr k l m n r s sh t u z"),
         nuclei=L("a a o u i e"),
         medials=L("g k r z sh d l m n rg"),
         codas=L("a ra sha ga ka tha ula ura ash ush")),
    dict(name="kOrcSurnames", count=314, length=(4, 9), syllables=(2, 2),
         onsets=L("b br d dr g gh gr k kr l m n r s sh t th u y z"),
         nuclei=L("a o u i e au"),
         medials=L("g k r z sh d b l m n gg rg rb rk"),
         codas=L("- g k r sh z d b m l ol ub uk akh")),
]


def obeys(word, rule, letter):
    if rule is None:
        return True
    return (letter in VOWELS) == (rule == "vowel")


def pleasant(word):
    """No three vowels or four consonants in a row and no vowel written twice ("aa", "ii")."""
    if re.search("[aeiouy]{3}|[^aeiouy]{4}|([aeiouy])\\1", word):
        return False
    return True


def make_word(rng, rules):
    syllables = rules["syllables"][0] + rng.below(rules["syllables"][1] - rules["syllables"][0] + 1)
    word = rng.pick(rules["onsets"]) + rng.pick(rules["nuclei"])
    for _ in range(syllables - 1):
        word += rng.pick(rules["medials"]) + rng.pick(rules["nuclei"])
    return word + rng.pick(rules["codas"])


def make_list(rules):
    rng = SplitMix64(SEED ^ fnv1a(rules["name"]))
    low, high = rules["length"]
    words = set()
    tries = 0
    while len(words) < rules["count"]:
        tries += 1
        if tries > 1_000_000:
            sys.exit(f"{rules['name']}: the inventory cannot make {rules['count']} distinct words")
        word = make_word(rng, rules)
        if not (low <= len(word) <= high and re.fullmatch("[a-z]+", word) and pleasant(word)):
            continue
        if not (obeys(word, rules.get("first"), word[0]) and obeys(word, rules.get("last"), word[-1])):
            continue
        words.add(word)
    return sorted(words)


def render():
    out = [
        "#pragma once",
        "// GENERATED by tools/fantasy_words.py: do not edit; run `python3 tools/fantasy_words.py` to remake it.",
        "// The word lists of the dwarf, elf and orc names: sorted, distinct, lower-case a to z.",
        "#include <array>",
        "#include <string_view>",
        "",
        "// clang-format off",
        "namespace game::RandomGenerator::Scripts::FantasyNameGenerators::generated {",
        "",
    ]
    for rules in LISTS:
        words = make_list(rules)
        out.append(f"inline constexpr std::array<std::string_view, {len(words)}> {rules['name']} = {{")
        line = "   "
        for word in words:
            piece = f' "{word}",'
            if len(line) + len(piece) > 112:
                out.append(line)
                line = "   "
            line += piece
        out.append(line)
        out.append("};")
        out.append("")
    out.append("}  // namespace game::RandomGenerator::Scripts::FantasyNameGenerators::generated")
    out.append("// clang-format on")
    return "\n".join(out) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare with the committed header instead of writing")
    parser.add_argument("--output", type=pathlib.Path, default=OUTPUT)
    args = parser.parse_args()
    text = render()
    if args.check:
        current = args.output.read_text(encoding="ascii") if args.output.exists() else ""
        if current != text:
            sys.exit(f"{args.output} is not current: run python3 tools/fantasy_words.py")
        return
    args.output.write_text(text, encoding="ascii")


if __name__ == "__main__":
    main()
