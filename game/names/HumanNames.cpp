/*
 * Keeps the four human word lists and builds three name parts from them: a forename with a male
 * and a female list, a surname prefix and a surname suffix. The lists are compile-time constants.
 * Get() wraps them in one static table on the first accessor call and passes the three parts to
 * ClearGeneratorsOnReset once. Later calls return references into the same table, so state kept in
 * a part is shared by its users.
 */
#include "game/names/HumanNames.h"

#include <array>
#include <string_view>

#include "game/names/PartTables.h"

namespace game::RandomGenerator::Scripts::FantasyNameGenerators {

namespace {

// The lists exactly as stored: alphabetical, no word twice, lower-case a to z.
constexpr std::array<std::string_view, 128> kMaleForenames = {
    "aaron",   "adam",        "aidan",   "aiden",    "alex",    "alexander", "alfie",    "andrew",
    "anthony", "archie",      "arthur",  "ashton",   "bailey",  "ben",       "benjamin", "billy",
    "blake",   "bobby",       "bradley", "brandon",  "caleb",   "callum",    "cameron",  "charles",
    "charlie", "christopher", "cody",    "connor",   "corey",   "daniel",    "david",    "declan",
    "dexter",  "dominic",     "dylan",   "edward",   "elliot",  "ellis",     "ethan",    "evan",
    "ewan",    "finlay",      "finley",  "frankie",  "freddie", "frederick", "gabriel",  "george",
    "harley",  "harrison",    "harry",   "harvey",   "hayden",  "henry",     "isaac",    "jack",
    "jackson", "jacob",       "jake",    "james",    "jamie",   "jay",       "jayden",   "jenson",
    "joe",     "joel",        "john",    "jonathan", "jordan",  "joseph",    "josh",     "joshua",
    "jude",    "kai",         "kayden",  "kian",     "kieran",  "kyle",      "leo",      "leon",
    "lewis",   "liam",        "logan",   "louie",    "louis",   "luca",      "lucas",    "luke",
    "mason",   "matthew",     "max",     "michael",  "morgan",  "nathan",    "nicholas", "noah",
    "oliver",  "ollie",       "oscar",   "owen",     "patrick", "peter",     "reece",    "reuben",
    "rhys",    "riley",       "robert",  "rory",     "ryan",    "sam",       "samuel",   "scott",
    "sean",    "sebastian",   "spencer", "stanley",  "taylor",  "theo",      "thomas",   "tiberius",
    "toby",    "tom",         "tommy",   "tyler",    "william", "zac",       "zachary",  "zak",
};

// The size is written by hand: 17 rows of 8 and "zoe" make 137. A word too many fails to compile,
// but a word too few compiles and leaves an empty entry at the end, so the number has to change
// with the list. "alex", "charlie" and "morgan" also stand in the male list; the two lists stay
// apart under their own keys.
constexpr std::array<std::string_view, 137> kFemaleForenames = {
    "abbie",    "abby",      "abigail",  "aimee",   "alex",      "alexandra", "alice",     "alicia",
    "alisha",   "amber",     "amelia",   "amelie",  "amy",       "anna",      "ava",       "bella",
    "bethany",  "brooke",    "caitlin",  "cerys",   "charlie",   "charlotte", "chelsea",   "chloe",
    "courtney", "daisy",     "danielle", "demi",    "eleanor",   "eliza",     "elizabeth", "ella",
    "ellie",    "eloise",    "elsie",    "emilia",  "emily",     "emma",      "erin",      "esme",
    "eva",      "eve",       "evelyn",   "evie",    "faith",     "freya",     "georgia",   "georgina",
    "grace",    "gracie",    "hannah",   "harriet", "heidi",     "hollie",    "holly",     "imogen",
    "isabel",   "isabella",  "isabelle", "isla",    "isobel",    "jade",      "jasmine",   "jennifer",
    "jessica",  "jodie",     "julia",    "kate",    "katherine", "katie",     "kayla",     "kayleigh",
    "keira",    "lacey",     "lara",     "laura",   "lauren",    "layla",     "leah",      "lexi",
    "lexie",    "libby",     "lilly",    "lily",    "lola",      "louise",    "lucy",      "lydia",
    "maddison", "madeleine", "madison",  "maisie",  "maisy",     "maria",     "martha",    "matilda",
    "maya",     "megan",     "melissa",  "mia",     "millie",    "mollie",    "molly",     "morgan",
    "mya",      "naomi",     "natasha",  "niamh",   "nicole",    "olivia",    "paige",     "phoebe",
    "poppy",    "rachel",    "rebecca",  "rose",    "rosie",     "ruby",      "samantha",  "sara",
    "sarah",    "scarlett",  "shannon",  "sienna",  "skye",      "sofia",     "sophia",    "sophie",
    "summer",   "tegan",     "tia",      "tilly",   "victoria",  "willow",    "yasmin",    "zara",
    "zoe",
};

// The first half of a surname, joined to the suffix without a space, so an entry carries no
// separator of its own. Forms of one root, such as "mourn" and "mourning", are separate entries.
// With the 216 suffixes these 215 words make 215 * 216 = 46440 pairs.
constexpr std::array<std::string_view, 215> kSurnamePrefixes = {
    "alpen",  "amber",    "ash",      "autumn",  "axe",     "barley",    "battle", "bear",     "black",
    "blade",  "blaze",    "blood",    "blue",    "bone",    "boulder",   "bright", "bronze",   "burning",
    "cask",   "chest",    "cinder",   "clan",    "claw",    "clear",     "cliff",  "cloud",    "cold",
    "common", "coven",    "crag",     "crest",   "crow",    "crystal",   "dark",   "dawn",     "day",
    "dead",   "death",    "deep",     "dew",     "distant", "doom",      "down",   "dragon",   "dream",
    "dusk",   "dust",     "eagle",    "earth",   "elf",     "ember",     "even",   "fallen",   "far",
    "farrow", "feather",  "fern",     "fire",    "fist",    "flame",     "flat",   "flint",    "fog",
    "fore",   "forest",   "four",     "free",    "frost",   "frozen",    "full",   "fuse",     "gloom",
    "gold",   "golden",   "gore",     "grand",   "grass",   "gray",      "great",  "green",    "grizzly",
    "hallow", "hallowed", "hammer",   "hard",    "haven",   "hawk",      "haze",   "heart",    "heavy",
    "hell",   "high",     "hill",     "holy",    "honor",   "horse",     "humble", "hydra",    "ice",
    "iron",   "keen",     "laughing", "leaf",    "light",   "lightning", "lion",   "lone",     "long",
    "low",    "luna",     "marble",   "marsh",   "master",  "meadow",    "mild",   "mirth",    "mist",
    "molten", "monster",  "moon",     "morning", "moss",    "mountain",  "mourn",  "mourning", "nether",
    "nickle", "night",    "noble",    "oat",     "ocean",   "orb",       "pale",   "peace",    "phoenix",
    "pine",   "plain",    "pride",    "proud",   "pyre",    "rage",      "rain",   "rapid",    "raven",
    "red",    "regal",    "rich",     "river",   "rock",    "rose",      "rough",  "rune",     "sacred",
    "sage",   "saur",     "sea",      "serpent", "shade",   "shadow",    "sharp",  "shield",   "silent",
    "silver", "skull",    "sky",      "slate",   "smart",   "snake",     "snow",   "soft",     "solid",
    "spider", "spirit",   "spring",   "stag",    "star",    "steel",     "stern",  "still",    "stone",
    "storm",  "stout",    "strong",   "summer",  "sun",     "swift",     "tall",   "tarren",   "terra",
    "three",  "thunder",  "titan",    "tree",    "true",    "truth",     "tusk",   "twilight", "two",
    "void",   "war",      "water",    "wheat",   "whisper", "whit",      "white",  "wild",     "willow",
    "wind",   "winter",   "wise",     "wolf",    "wood",    "wooden",    "wyvern", "young",
};

// Several words are prefixes too, among them "ash", "blade" and "stone", so the lists themselves
// do not rule out a doubled surname such as "stonestone". Near twins like "thorn" and "thorne" or
// "wind" and "winds" are different strings and count as separate words.
constexpr std::array<std::string_view, 216> kSurnameSuffixes = {
    "arm",     "arrow",    "ash",     "axe",     "bane",     "bash",    "basher",   "beam",    "beard",
    "bend",    "bender",   "binder",  "blade",   "blaze",    "bleeder", "blight",   "blood",   "bloom",
    "blossom", "blower",   "bluff",   "bone",    "bough",    "bow",     "brace",    "braid",   "branch",
    "brand",   "breaker",  "breath",  "breeze",  "brew",     "bringer", "brook",    "brooke",  "brow",
    "caller",  "chaser",   "chewer",  "claw",    "cleaver",  "cloud",   "crag",     "creek",   "crest",
    "crusher", "cut",      "cutter",  "dancer",  "dane",     "dew",     "doom",     "down",    "draft",
    "dream",   "dreamer",  "drifter", "dust",    "eye",      "eyes",    "fall",     "fallow",  "fang",
    "feather", "feet",     "fire",    "fist",    "flame",    "flare",   "flaw",     "flayer",  "flow",
    "flower",  "follower", "foot",    "force",   "forest",   "forge",   "fury",     "gaze",    "gazer",
    "gem",     "glade",    "gleam",   "glide",   "gloom",    "glory",   "glow",     "grain",   "grip",
    "grove",   "guard",    "gust",    "hair",    "hall",     "hammer",  "hand",     "heart",   "hell",
    "helm",    "hide",     "horn",    "hunter",  "jumper",   "keep",    "keeper",   "killer",  "lance",
    "lash",    "leaf",     "less",    "light",   "mane",     "mantle",  "mark",     "maul",    "maw",
    "might",   "moon",     "more",    "mourn",   "oak",      "orb",     "ore",      "peak",    "pelt",
    "pike",    "punch",    "rage",    "reaper",  "reaver",   "rider",   "ridge",    "ripper",  "river",
    "roar",    "rock",     "root",    "run",     "runner",   "scar",    "scream",   "scribe",  "seeker",
    "shade",   "shadow",   "shaper",  "shard",   "shield",   "shine",   "shot",     "shout",   "singer",
    "sky",     "slayer",   "snarl",   "snout",   "snow",     "soar",    "song",     "sorrow",  "spark",
    "spear",   "spell",    "spire",   "spirit",  "splitter", "spring",  "sprinter", "stalker", "star",
    "steam",   "steel",    "stone",   "stream",  "strength", "stride",  "strider",  "strike",  "striker",
    "summer",  "sun",      "surge",   "swallow", "swift",    "sword",   "sworn",    "tail",    "taker",
    "talon",   "thorn",    "thorne",  "tide",    "track",    "trap",    "trapper",  "tree",    "vale",
    "valor",   "vigor",    "walker",  "ward",    "watcher",  "water",   "weaver",   "whirl",   "whisper",
    "willow",  "wind",     "winds",   "wing",    "winter",   "wolf",    "wood",     "woods",   "wound",
};

}  // namespace

// Defined here so that the header needs just a forward declaration and code including it does not
// see the lists. All the members are built together, even when a caller asks for one part.
struct HumanNames::Table {
    // The one human part with two lists, and the one that may use a chain: MarkovOrItem allows a
    // stored word or a made-up one, so a forename found in neither list is a normal result. The
    // male list goes first, the order the header states.
    PartDefinition forename{{{std::string(ToString(Gender::Male)), Words(kMaleForenames)},
                             {std::string(ToString(Gender::Female)), Words(kFemaleForenames)}},
                            Mode::MarkovOrItem,
                            10,
                            MarkovMode::Word,
                            2};
    // Item keeps the prefix to the stored words, so no invented piece lands in front of the
    // suffix. The longest entry, "lightning", has 9 letters and stays within the length of 10
    // given here.
    PartDefinition surnamePrefix{{{std::string(ToString(Gender::Neutral)), Words(kSurnamePrefixes)}},
                                 Mode::Item,
                                 10,
                                 MarkovMode::Word,
                                 2};
    // The 10 is given to each half separately, not to the joined surname: the longest suffixes,
    // such as "strength", have 8 letters, so a surname can reach 9 + 8 = 17.
    PartDefinition surnameSuffix{{{std::string(ToString(Gender::Neutral)), Words(kSurnameSuffixes)}},
                                 Mode::Item,
                                 10,
                                 MarkovMode::Word,
                                 2};
};

// Whichever accessor is called first pays for building all three parts. The language runs each
// static initializer below once, even if several threads arrive together, but that protects the
// building and not later use of the parts.
HumanNames::Table& HumanNames::Get() {
    // Must come before hooked, whose lambda takes the addresses of these members. The table never
    // moves, so references and pointers to its parts stay valid until the program shuts down.
    static Table table;
    // The variable exists so that its initializer runs the lambda a single time; a plain call
    // would pass the parts on again at every access. No capture is needed because table is static.
    static const bool hooked = [] {
        // Kept by hand: nothing compares this list with the members of Table, so a new part has to
        // be added in both places.
        ClearGeneratorsOnReset({&table.forename, &table.surnamePrefix, &table.surnameSuffix});
        return true;
    }();
    (void)hooked;
    return table;
}

// Gives out the table's own part, not a copy; HumanNameGenerator puts its address into a format
// entry.
PartDefinition& HumanNames::Forename() {
    return Get().forename;
}

PartDefinition& HumanNames::SurnamePrefix() {
    return Get().surnamePrefix;
}

PartDefinition& HumanNames::SurnameSuffix() {
    return Get().surnameSuffix;
}

}  // namespace game::RandomGenerator::Scripts::FantasyNameGenerators
