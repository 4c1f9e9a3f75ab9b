/*
 * Turns the sandbox JSON into an AdSandbox, or throws an AdSandboxError that says which member is
 * wrong. Load reads a file's text and hands it to Parse, which walks the document with nested
 * Readers, each carrying the path of its object for messages. The Read functions overlay: they
 * write into structs that already hold values and touch just the members present. Each service
 * reads its default entry before its units, because a unit starts as a copy of that entry. Unknown
 * members are logged and skipped, while a wrong type or range ends the parse.
 */
#include "engine/services/ads/AdSandbox.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"

namespace engine::services::ads {

namespace {

using Json = nlohmann::json;

// Reads one JSON object member by member, naming each by its path in messages.
class Reader {
  public:
    // Keeps references to the node and the origin, so both must outlive the reader; Parse holds
    // them for the whole walk. A null node is not an object and fails here too.
    Reader(const Json& node, std::string path, const std::string& origin)
        : node_(node), path_(std::move(path)), origin_(origin) {
        if (!node_.is_object())
            Fail(path_.empty() ? "the sandbox must be a JSON object" : "must be an object");
    }

    // Warns about members no reader asked for.
    void WarnUnknown(std::initializer_list<const char*> known) const {
        for (auto it = node_.begin(); it != node_.end(); ++it) {
            bool ok = false;
            for (const char* k : known) ok = ok || it.key() == k;
            if (!ok) log::Warn("{}: unknown sandbox member '{}' ignored", origin_, Join(it.key()));
        }
    }

    // A member written as null is found, not treated as missing, so the typed readers below reject
    // it. ReadOptionalTexture relies on the difference.
    const Json* Find(const char* name) const {
        auto it = node_.find(name);
        return it == node_.end() ? nullptr : &*it;
    }
    void Bool(const char* name, bool& out) const {
        if (const Json* v = Find(name)) {
            if (!v->is_boolean()) FailAt(name, "must be true or false");
            out = v->get<bool>();
        }
    }
    void Text(const char* name, std::string& out) const {
        if (const Json* v = Find(name)) {
            if (!v->is_string()) FailAt(name, "must be a text");
            out = v->get<std::string>();
        }
    }
    // A number with a fraction or exponent, such as 5000.0, is refused. The bounds must fit an
    // int, and max must not be negative, since it is also compared as unsigned.
    void Int(const char* name, int& out, long long min, long long max) const {
        if (const Json* v = Find(name)) {
            if (!v->is_number_integer()) FailAt(name, "must be an integer");
            // An unsigned value beyond long long would wrap: 18446744073709551615 would become -1,
            // which expandAfterMs accepts as never. Such a value is replaced by max + 1, so the
            // range check below refuses it.
            bool big = v->is_number_unsigned() &&
                       v->get<unsigned long long>() > static_cast<unsigned long long>(max);
            long long n = big ? max + 1 : v->get<long long>();
            if (n < min || n > max)
                FailAt(name, "must be from " + std::to_string(min) + " to " + std::to_string(max));
            out = static_cast<int>(n);
        }
    }
    void Number(const char* name, double& out, double min) const {
        if (const Json* v = Find(name)) {
            if (!v->is_number()) FailAt(name, "must be a number");
            double d = v->get<double>();
            // Written as a negated comparison so that a NaN fails as well; the cast prints 0
            // instead of 0.000000.
            if (!(d >= min)) FailAt(name, "must be at least " + std::to_string(static_cast<int>(min)));
            out = d;
        }
    }
    // A member that must be an object, read by `fn(Reader&)`.
    template <class F>
    void Object(const char* name, F&& fn) const {
        // When the member is missing, fn is not called and its target keeps the values it had.
        if (const Json* v = Find(name)) {
            Reader r(*v, Join(name), origin_);
            fn(r);
        }
    }

    [[noreturn]] void FailAt(const std::string& name, const std::string& what) const {
        throw AdSandboxError(origin_ + ": sandbox member '" + Join(name) + "' " + what);
    }
    [[noreturn]] void Fail(const std::string& what) const {
        throw AdSandboxError(origin_ + ": " +
                             (path_.empty() ? what : "sandbox member '" + path_ + "' " + what));
    }
    std::string Join(const std::string& name) const { return path_.empty() ? name : path_ + "." + name; }
    const Json& node() const { return node_; }
    const std::string& path() const { return path_; }
    const std::string& origin() const { return origin_; }

  private:
    const Json& node_;
    std::string path_;
    const std::string& origin_;
};

void ReadError(const Reader& r, AdError& e) {
    r.WarnUnknown({"code", "name", "message"});
    r.Int("code", e.code, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    r.Text("name", e.name);
    r.Text("message", e.message);
}

NativeTexture ReadTexture(const Reader& r, const std::string& fallbackName) {
    NativeTexture t{fallbackName, 0, 0};
    r.WarnUnknown({"name", "width", "height"});
    r.Text("name", t.name);
    if (!r.Find("width") || !r.Find("height")) r.Fail("needs a width and a height");
    r.Int("width", t.width, 1, 16384);
    r.Int("height", t.height, 1, 16384);
    return t;
}

// Missing keeps the inherited texture, null removes it, and an object replaces it.
void ReadOptionalTexture(const Reader& r, const char* name, std::optional<NativeTexture>& out) {
    const Json* v = r.Find(name);
    if (!v) return;
    if (v->is_null()) {
        out.reset();
        return;
    }
    Reader t(*v, r.Join(name), r.origin());
    // An unnamed texture keeps the name it overrides. If the default entry removed the icon with
    // null, a unit that brings it back without a name gets sandbox_native_icon.
    out = ReadTexture(t, out ? out->name : std::string("sandbox_native_") + name);
}

void ReadNative(const Reader& r, NativeAssets& n) {
    r.WarnUnknown({"headline", "body", "callToAction", "advertiser", "images", "icon", "adChoices"});
    r.Text("headline", n.headline);
    r.Text("body", n.body);
    r.Text("callToAction", n.callToAction);
    r.Text("advertiser", n.advertiser);
    if (const Json* v = r.Find("images")) {
        if (!v->is_array()) r.FailAt("images", "must be a list");
        // The list replaces the inherited pictures as a whole, so an empty one leaves none.
        n.images.clear();
        for (size_t i = 0; i < v->size(); ++i) {
            Reader t((*v)[i], r.Join("images") + "[" + std::to_string(i) + "]", r.origin());
            n.images.push_back(ReadTexture(t, "sandbox_native_image_" + std::to_string(i)));
        }
    }
    ReadOptionalTexture(r, "icon", n.icon);
    ReadOptionalTexture(r, "adChoices", n.adChoices);
}

ShowOutcome ParseOutcome(const Reader& r) {
    std::string word;
    r.Text("outcome", word);
    if (word == "completed") return ShowOutcome::Completed;
    if (word == "closed") return ShowOutcome::ClosedEarly;
    if (word == "failed") return ShowOutcome::Failed;
    r.FailAt("outcome", "must be \"completed\", \"closed\" or \"failed\"");
}

void ReadUnit(const Reader& r, UnitBehaviour& u) {
    r.WarnUnknown({"fill", "error", "ecpm", "currency", "networkName", "loadLatencyMs", "showMs", "outcome",
                   "showError", "reward", "refreshMs", "expandAfterMs", "collapseAfterMs", "native"});
    r.Bool("fill", u.fill);
    r.Object("error", [&](const Reader& e) { ReadError(e, u.loadError); });
    r.Number("ecpm", u.ecpm, 0.0);
    r.Text("currency", u.currency);
    r.Text("networkName", u.networkName);
    r.Int("loadLatencyMs", u.loadLatencyMs, 0, 600'000);
    r.Int("showMs", u.showMs, 0, 3'600'000);
    if (r.Find("outcome")) u.outcome = ParseOutcome(r);
    r.Object("showError", [&](const Reader& e) { ReadError(e, u.showError); });
    r.Object("reward", [&](const Reader& w) {
        w.WarnUnknown({"type", "amount"});
        w.Text("type", u.reward.type);
        w.Number("amount", u.reward.amount, 0.0);
    });
    r.Int("refreshMs", u.refreshMs, 0, 3'600'000);
    r.Int("expandAfterMs", u.expandAfterMs, -1, 3'600'000);
    r.Int("collapseAfterMs", u.collapseAfterMs, -1, 3'600'000);
    r.Object("native", [&](const Reader& n) { ReadNative(n, u.native); });
}

void ReadService(const Reader& r, ServiceSandbox& s, bool mediation) {
    // Only mediation knows a consent geography; under network the member gets the unknown-member
    // warning and is not read.
    if (mediation)
        r.WarnUnknown({"initializes", "initLatencyMs", "consentGeography", "default", "units"});
    else
        r.WarnUnknown({"initializes", "initLatencyMs", "default", "units"});
    r.Bool("initializes", s.initializes);
    r.Int("initLatencyMs", s.initLatencyMs, 0, 600'000);
    if (mediation && r.Find("consentGeography")) {
        std::string word;
        r.Text("consentGeography", word);
        if (word == "gdpr")
            s.consentGeography = ConsentGeography::Gdpr;
        else if (word == "other")
            s.consentGeography = ConsentGeography::Other;
        else if (word == "unknown")
            s.consentGeography = ConsentGeography::Unknown;
        else
            r.FailAt("consentGeography", "must be \"gdpr\", \"other\" or \"unknown\"");
    }
    // Must come before the units, whatever the order in the file, since each unit copies these
    // values.
    r.Object("default", [&](const Reader& d) { ReadUnit(d, s.defaults); });
    r.Object("units", [&](const Reader& units) {
        size_t index = 0;
        for (auto it = units.node().begin(); it != units.node().end(); ++it, ++index) {
            // Named by position: the id itself is account data.
            Reader u(it.value(), units.path() + " #" + std::to_string(index + 1), r.origin());
            // With a default ecpm of 2.5, a unit that only sets fill to false still has an ecpm of
            // 2.5.
            UnitBehaviour unit = s.defaults;
            ReadUnit(u, unit);
            s.units[it.key()] = std::move(unit);
        }
    });
}

}  // namespace

// Gives the same words that ParseOutcome accepts; the two must change together.
const char* OutcomeName(ShowOutcome outcome) {
    switch (outcome) {
        case ShowOutcome::Completed:
            return "completed";
        case ShowOutcome::ClosedEarly:
            return "closed";
        case ShowOutcome::Failed:
            return "failed";
    }
    return "?";
}

const char* GeographyName(ConsentGeography geography) {
    switch (geography) {
        case ConsentGeography::Unknown:
            return "unknown";
        case ConsentGeography::Gdpr:
            return "gdpr";
        case ConsentGeography::Other:
            return "other";
    }
    return "?";
}

// Returns a reference into this object, so the result must not outlive it.
const UnitBehaviour& ServiceSandbox::For(const std::string& unitId) const {
    auto it = units.find(unitId);
    return it == units.end() ? defaults : it->second;
}

AdSandbox AdSandbox::Parse(const std::string& text, const std::string& origin) {
    // With exceptions switched off, a syntax error yields a discarded value, which is turned into
    // the module's own error type.
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded()) throw AdSandboxError(origin + ": the sandbox is not valid JSON");
    Reader root(doc, "", origin);
    root.WarnUnknown({"network", "mediation"});
    // Filled locally, so a throw part-way gives the caller nothing half read. An empty object {}
    // is valid and yields the built-in values.
    AdSandbox sandbox;
    root.Object("network", [&](const Reader& r) { ReadService(r, sandbox.network, false); });
    root.Object("mediation", [&](const Reader& r) { ReadService(r, sandbox.mediation, true); });
    return sandbox;
}

AdSandbox AdSandbox::Load(const std::string& path) {
    std::error_code ec;
    // Checked first because some platforms open a folder as a stream and fail only on reading. The
    // error_code form does not throw; a missing path gives false and is reported by the open
    // below.
    if (std::filesystem::is_directory(path, ec))
        throw AdSandboxError(path + ": the sandbox file is a folder");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw AdSandboxError(path + ": cannot open the sandbox file");
    // The extra parentheses keep this from being parsed as a function declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw AdSandboxError(path + ": cannot read the sandbox file");
    return Parse(text, path);
}

}  // namespace engine::services::ads
