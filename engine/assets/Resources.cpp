/*
 * Turns an asset type and a path into a cached, shared object. Synchronous loads and queued
 * requests both go through LoadAny, which tries the cache, then FileFor, then the loader
 * registered for the type. Roots, loaders, cache and queue live in one static State without a
 * lock, so calls must not overlap across threads.
 */
#include "engine/assets/Resources.h"

#include <filesystem>
#include <map>
#include <stdexcept>

#include "engine/assets/TemplateError.h"
#include "engine/assets/TextAsset.h"
#include "engine/io/InputFile.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// Loaders are type-erased to shared_ptr<const void> so that one map holds them all. The three
// strings are the resource path, the file found for it and the file's content.
struct Loader {
    std::vector<std::string> extensions;
    std::function<std::shared_ptr<const void>(const std::string&, const std::string&, const std::string&)>
        load;
    std::uint64_t maxBytes = Resources::kMaxFileBytes;
};

std::string LastPart(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

struct State {
    std::string root = "content";
    std::string generatedRoot;
    std::map<std::type_index, Loader> loaders;
    // The type is part of the key because one .json file can be loaded both as a Template and as a
    // TextAsset.
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>> cache;
    std::vector<std::shared_ptr<ResourceRequest>> pending;

    State() {
        loaders[typeid(Template)] = {
            {".json"}, [](const std::string& p, const std::string& f, const std::string& c) {
                return std::static_pointer_cast<const void>(Template::Parse(p, f, c));
            }};
        // A text asset is given the last part of its path as its name: "Texts/Intro" becomes
        // "Intro".
        loaders[typeid(TextAsset)] = {
            {".txt", ".xml", ".json"}, [](const std::string& p, const std::string&, const std::string& c) {
                return std::static_pointer_cast<const void>(std::make_shared<TextAsset>(LastPart(p), c));
            }};
    }
};

State& S() {
    static State s;
    return s;
}

// Resource paths are relative, with '/' separators, and stay inside the root.
bool ValidPath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.back() == '/') return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // Whole parts are compared: "a//b" fails on its empty second part and "a/../b" on "..",
        // while "a..b" passes.
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    // Windows also takes a backslash as a separator, which the split on '/' does not see.
    return path.find('\\') == std::string::npos;
}

const Loader& LoaderFor(std::type_index type) {
    auto it = S().loaders.find(type);
    if (it == S().loaders.end())
        throw std::logic_error(std::string("Resources: no loader registered for ") + type.name());
    return it->second;
}

// A file that exists but cannot be read (a directory, a device, above the cap) is an error
// like a malformed template, not a missing asset.
std::string ReadFile(const std::string& file, std::uint64_t maxBytes) {
    try {
        return io::ReadFile(file, maxBytes, "a content file");
    } catch (const io::FileError& e) {
        throw TemplateError(file, "", "cannot be read: " + e.reason());
    }
}

}  // namespace

void Resources::SetRoot(const std::string& dir) {
    S().root = dir;
    // The same path may name another file under the new root. Handles held elsewhere keep their
    // assets alive.
    S().cache.clear();
}

const std::string& Resources::Root() {
    return S().root;
}

void Resources::SetGeneratedRoot(const std::string& dir) {
    S().generatedRoot = dir;
    S().cache.clear();
}

const std::string& Resources::GeneratedRoot() {
    return S().generatedRoot;
}

std::string Resources::FileFor(std::type_index type, const std::string& path) {
    if (!ValidPath(path)) return "";
    // The root is the outer loop, so any extension there wins over the generated folder: a text
    // asset takes Intro.json in the root before a generated Intro.txt.
    for (const std::string* root : {&S().root, &S().generatedRoot}) {
        if (root->empty()) continue;
        for (auto& ext : LoaderFor(type).extensions) {
            std::string file = (fs::path(*root) / (path + ext)).generic_string();
            // Whatever is not Missing counts as found, so an unreadable entry becomes an error in
            // ReadFile instead of passing for an absent asset.
            if (io::KindOf(file) != io::FileKind::Missing) return file;
        }
    }
    return "";
}

bool Resources::Exists(std::type_index type, const std::string& path) {
    // A cached asset exists even if its file has gone since.
    if (S().cache.count({type, path})) return true;
    return !FileFor(type, path).empty();
}

// A missing asset or a bad path gives null whatever `throwing` says; the flag decides only whether
// a failure while reading or parsing is rethrown or turned into `error`.
std::shared_ptr<const void> Resources::LoadAny(std::type_index type, const std::string& path, bool throwing,
                                               std::string* error) {
    auto key = std::make_pair(type, path);
    if (auto it = S().cache.find(key); it != S().cache.end()) return it->second;
    std::string file = FileFor(type, path);
    if (file.empty()) {
        // FileFor returns "" both for a bad path and for an absent file, so the path is checked
        // again to tell them apart.
        std::string why = ValidPath(path) ? "no asset at " + (fs::path(S().root) / path).generic_string()
                                          : "bad resource path '" + path + "'";
        log::Debug("Resources: {}", why);
        if (error) *error = why;
        return nullptr;
    }
    try {
        const Loader& loader = LoaderFor(type);
        auto asset = loader.load(path, file, ReadFile(file, loader.maxBytes));
        // Reached only when the loader did not throw, so a failed load is tried afresh next time.
        S().cache[key] = asset;
        return asset;
    } catch (const std::exception& e) {
        if (throwing) throw;
        if (error) *error = e.what();
        return nullptr;
    }
}

std::shared_ptr<ResourceRequest> Resources::LoadAsyncAny(std::type_index type, const std::string& path) {
    LoaderFor(type);  // an unknown kind is a programming error, reported at once
    auto req = std::make_shared<ResourceRequest>(type, path);
    // The queue shares ownership, so the request is still completed if the caller drops its
    // pointer.
    S().pending.push_back(req);
    return req;
}

void Resources::ProcessRequests() {
    // Requests made while these complete wait for the next frame.
    std::vector<std::shared_ptr<ResourceRequest>> batch;
    // After the swap, a LoadAsync made during the loop is added to the emptied queue, not to the
    // vector being walked.
    batch.swap(S().pending);
    for (auto& req : batch) {
        std::string error;
        // With `throwing` false, a malformed asset fails its own request and the rest of the batch
        // goes on.
        auto asset = LoadAny(req->type(), req->path(), false, &error);
        req->Finish(std::move(asset), std::move(error));
    }
}

size_t Resources::UnloadUnusedAssets() {
    size_t dropped = 0;
    auto& cache = S().cache;
    for (auto it = cache.begin(); it != cache.end();) {
        // A count of 1 is the cache's own pointer. An asset held by another cached asset goes in
        // this pass only if its holder was erased earlier in the walk.
        if (it->second.use_count() == 1) {
            it = cache.erase(it);
            ++dropped;
        } else {
            ++it;
        }
    }
    return dropped;
}

size_t Resources::cachedCount() {
    return S().cache.size();
}

void Resources::RegisterLoaderAny(std::type_index type, std::vector<std::string> extensions, AnyLoader load,
                                  std::uint64_t maxBytes) {
    // Registering a type again replaces its loader, but assets already cached for it stay. The
    // braces fill Loader's members in the order they are declared.
    S().loaders[type] = {std::move(extensions), std::move(load), maxBytes};
}

// Queued requests are dropped without being finished, so they never complete; the roots and the
// registered loaders stay.
void Resources::Clear() {
    S().cache.clear();
    S().pending.clear();
}

}  // namespace engine
