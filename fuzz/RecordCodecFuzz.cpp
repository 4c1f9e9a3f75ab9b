// Saved-record texts read into the game's records and into one record with every member kind
// the codec supports. A failed read leaves the record as it was; a successful one writes a text
// that reads back to the same record.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "engine/storage/RecordCodec.h"
#include "game/core/DataGame.h"
#include "game/core/DataRandomLevel.h"

namespace {

// Every enumerator has its number written out. Everything::Type holds one, so the codec's handling
// of an enum member is exercised as well.
enum class Kind { None = 0, Coin = 1, Ads = 2 };

// The value type of Everything::Data, so the codec also meets a reflected struct inside a map.
// Reflect hands over each member with its name; a member left out there would go untested.
struct Entry {
    int Id = 0;
    bool IsUnlock = false;
    float Value = 0.0f;
    template <class V>
    void Reflect(V& v) {
        v("Id", Id);
        v("IsUnlock", IsUnlock);
        v("Value", Value);
    }
};

// Value and value near the end differ only in the case of one letter, so the record holds two int
// members that a reader ignoring case could not tell apart.
struct Everything {
    std::map<int, Entry> Data;
    std::int64_t TimeOffer = 0;
    std::uint64_t Big = 0;
    std::int8_t Small = 0;
    unsigned Count = 0;
    float Ratio = 0.0f;
    double Precise = 0.0;
    Kind Type = Kind::None;
    std::string Name;
    std::optional<game::StructMapRnd> Extra;
    std::vector<std::vector<int>> Grid;
    std::map<std::int64_t, std::string> Labels;
    int Value = 0;
    int value = 0;
    template <class V>
    void Reflect(V& v) {
        v("Data", Data);
        v("TimeOffer", TimeOffer);
        v("Big", Big);
        v("Small", Small);
        v("Count", Count);
        v("Ratio", Ratio);
        v("Precise", Precise);
        v("Type", Type);
        v("Name", Name);
        v("Extra", Extra);
        v("Grid", Grid);
        v("Labels", Labels);
        v("Value", Value);
        v("value", value);
    }
};

// Records are compared through their written text, so R needs no equality operator, only Reflect
// and a default constructor.
template <class R>
void ReadWriteRead(std::string_view text) {
    R record;
    // Must be taken before Read: it is the only trace of the untouched record to hold against a
    // failed read.
    const std::string before = engine::RecordCodec::Write(record);
    const engine::RecordReadResult r = engine::RecordCodec::Read(text, record);
    if (!r.Ok()) {
        FUZZ_CHECK(engine::RecordCodec::Write(record) == before);
        // A Null status may come without an error text; any other failure has to explain itself.
        FUZZ_CHECK(r.status == engine::RecordReadResult::Status::Null || !r.error.empty());
        return;
    }
    const std::string written = engine::RecordCodec::Write(record);
    R again;
    FUZZ_CHECK(engine::RecordCodec::Read(written, again).Ok());
    // Compares the second writing with the first, not with the input, whose layout may differ from
    // what Write produces.
    FUZZ_CHECK(engine::RecordCodec::Write(again) == written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    // Each call starts from fresh records, so one input is tried against all three shapes
    // independently.
    ReadWriteRead<game::DataGame>(text);
    ReadWriteRead<game::DataRandomLevel>(text);
    ReadWriteRead<Everything>(text);
    return 0;
}
