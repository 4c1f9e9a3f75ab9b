#pragma once
// The seeded sequence of preference writes that the crash writer performs and the test
// replays to know what each reported write was. Pure integer arithmetic, so both sides agree.
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/storage/PreferenceStore.h"

namespace storage_test {

struct CrashOp {
    enum class Kind { SetString, SetInt, SetFloat, Delete };
    Kind kind = Kind::SetInt;
    std::string key;
    std::string text;
    int integer = 0;
    float real = 0.0f;

    void ApplyTo(engine::PreferenceStore& store) const {
        switch (kind) {
            case Kind::SetString:
                store.SetString(key, text);
                break;
            case Kind::SetInt:
                store.SetInt(key, integer);
                break;
            case Kind::SetFloat:
                store.SetFloat(key, real);
                break;
            case Kind::Delete:
                store.DeleteKey(key);
                break;
        }
    }
};

class CrashPlan {
  public:
    explicit CrashPlan(std::uint64_t seed) : state_(seed) {}

    CrashOp Next() {
        CrashOp op;
        op.key = "key" + std::to_string(Below(40));
        const std::uint64_t pick = Below(100);
        if (pick < 35) {
            op.kind = CrashOp::Kind::SetString;
            // Mostly short texts, some spanning several database pages.
            const std::uint64_t length = Below(10) == 0 ? 4000 + Below(20000) : Below(200);
            op.text.reserve(length);
            for (std::uint64_t i = 0; i < length; ++i) op.text += static_cast<char>('a' + Below(26));
        } else if (pick < 65) {
            op.kind = CrashOp::Kind::SetInt;
            op.integer = static_cast<int>(static_cast<std::uint32_t>(Bits()));
        } else if (pick < 92) {
            op.kind = CrashOp::Kind::SetFloat;
            std::uint32_t bits;
            do {
                bits = static_cast<std::uint32_t>(Bits());
            } while ((bits & 0x7F800000u) == 0x7F800000u);  // finite values only
            std::memcpy(&op.real, &bits, sizeof bits);
        } else {
            op.kind = CrashOp::Kind::Delete;
        }
        return op;
    }

    // A number in [0, n).
    std::uint64_t Below(std::uint64_t n) { return Bits() % n; }

  private:
    std::uint64_t state_;

    std::uint64_t Bits() {  // splitmix64
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
};

}  // namespace storage_test
