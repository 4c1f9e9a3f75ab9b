/*
 * Holds the process-wide clock source and derives local time from it. Callers take a shared_ptr
 * copy under the mutex and query the source after the lock is released, so a source stays alive
 * for a running call even if Install replaces it. Local time is the source's UTC plus its offset
 * at that instant; the way back has to search for the offset, since it depends on the UTC instant
 * being sought.
 */
#include "engine/device/LocalClock.h"

#include <mutex>

#include "engine/device/SystemClockSource.h"

namespace engine::device {

namespace {
std::mutex& SourceMutex() {
    static std::mutex m;
    return m;
}

std::shared_ptr<ClockSource>& SourceSlot() {
    static std::shared_ptr<ClockSource> slot = std::make_shared<SystemClockSource>();
    return slot;
}

Ticks OffsetTicks(int minutes) {
    return static_cast<Ticks>(minutes) * kTicksPerMinute;
}
}  // namespace

std::shared_ptr<ClockSource> LocalClock::Source() {
    std::lock_guard lock(SourceMutex());
    return SourceSlot();
}

void LocalClock::Install(std::shared_ptr<ClockSource> source) {
    // Null is replaced before it reaches the slot, so Source() can be dereferenced without a
    // check.
    if (!source) source = std::make_shared<SystemClockSource>();
    std::lock_guard lock(SourceMutex());
    SourceSlot() = std::move(source);
}

void LocalClock::UseSystemClock() {
    Install(nullptr);
}

Ticks LocalClock::UtcNow() {
    return Source()->UtcNow();
}

Ticks LocalClock::Now() {
    // One source serves both calls; fetching it twice could mix the time of one clock with the
    // offset of another.
    auto source = Source();
    Ticks utc = source->UtcNow();
    return utc + OffsetTicks(source->UtcOffsetMinutes(utc));
}

Ticks LocalClock::Today() {
    return DateOf(Now());
}

int LocalClock::UtcOffsetMinutes() {
    auto source = Source();
    return source->UtcOffsetMinutes(source->UtcNow());
}

Ticks LocalClock::UtcToLocal(Ticks utc) {
    return utc + OffsetTicks(Source()->UtcOffsetMinutes(utc));
}

Ticks LocalClock::LocalToUtc(Ticks local) {
    auto source = Source();
    // Try the offsets in force half a day before and after: the right one maps back onto `local`.
    int before =
        source->UtcOffsetMinutes(local - OffsetTicks(source->UtcOffsetMinutes(local)) - kTicksPerDay / 2);
    int after =
        source->UtcOffsetMinutes(local - OffsetTicks(source->UtcOffsetMinutes(local)) + kTicksPerDay / 2);
    // Order matters when an hour repeats. If the offset drops from 120 to 60 at 01:00 UTC, local
    // 02:30 fits both 00:30 and 01:30 UTC; trying `before` first returns 00:30.
    for (int offset : {before, after}) {
        Ticks utc = local - OffsetTicks(offset);
        if (source->UtcOffsetMinutes(utc) == offset) return utc;
    }
    // If the offset rises from 60 to 120 at 01:00 UTC, local 02:30 does not exist: 01:30 UTC has
    // offset 120 and 00:30 has 60, so neither fits. The result is 01:30 UTC, which reads 03:30
    // locally.
    return local - OffsetTicks(before);  // a skipped local time
}

std::int64_t LocalClock::ToUnixMilliseconds(Ticks local) {
    Ticks utc = LocalToUtc(local);
    // The offset is already taken off, hence 0. The device:: prefix is needed because the member
    // of the same name hides the free function.
    return device::ToUnixMilliseconds(utc, 0);
}

std::chrono::system_clock::time_point LocalClock::ToSystemTime(Ticks local) {
    return device::ToSystemTime(LocalToUtc(local), 0);
}

// previous_ must be read before Install overwrites the slot, which the initialiser list ensures.
LocalClock::Scope::Scope(std::shared_ptr<ClockSource> source) : previous_(Source()) {
    Install(std::move(source));
}

LocalClock::Scope::~Scope() {
    Install(std::move(previous_));
}

}  // namespace engine::device
