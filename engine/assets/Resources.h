#pragma once
// Resources: packaged assets loaded by path under the content root. "Prefabs/Coin" names
// <root>/Prefabs/Coin.json for a template; other kinds try their own extensions (a TextAsset
// reads .txt, .xml or .json). Loaded assets are cached, each file parsed once, until
// UnloadUnusedAssets finds that nothing outside the cache holds them.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/assets/ResourceRequest.h"
#include "engine/assets/Template.h"

namespace engine {

class Resources {
  public:
    // No content file (template, text, project settings) is read past this size.
    static constexpr std::uint64_t kMaxFileBytes = 16u << 20;

    // The content root; "content" (relative to the working directory) by default.
    static void SetRoot(const std::string& dir);
    static const std::string& Root();
    // A second folder searched after the root, whatever the root: content that the build makes
    // (the synthesised sounds) lives there rather than in the source tree. Empty for none.
    static void SetGeneratedRoot(const std::string& dir);
    static const std::string& GeneratedRoot();

    // A template: null when there is none at that path; a malformed one throws TemplateError.
    static TemplateHandle Load(const std::string& path) { return Load<Template>(path); }
    template <class T>
    static std::shared_ptr<const T> Load(const std::string& path) {
        return std::static_pointer_cast<const T>(LoadAny(typeid(T), path, true, nullptr));
    }
    // Never throws: null with `error` set when the asset is missing or malformed.
    template <class T>
    static std::shared_ptr<const T> TryLoad(const std::string& path, std::string* error) {
        return std::static_pointer_cast<const T>(LoadAny(typeid(T), path, false, error));
    }
    // Whether a file for the asset exists (without loading it).
    static bool Exists(const std::string& path) { return Exists(typeid(Template), path); }
    static bool Exists(std::type_index type, const std::string& path);

    // Completes in the next frame's service-results phase (see ResourceRequest).
    static std::shared_ptr<ResourceRequest> LoadAsync(const std::string& path) {
        return LoadAsync<Template>(path);
    }
    template <class T>
    static std::shared_ptr<ResourceRequest> LoadAsync(const std::string& path) {
        return LoadAsyncAny(typeid(T), path);
    }

    // Drops every cached asset that only the cache holds; returns how many went.
    static size_t UnloadUnusedAssets();
    static size_t cachedCount();

    // Asset kinds: the extensions tried in order, a loader from the file's content, and the
    // largest file read for the kind (kMaxFileBytes unless given: text kinds). Templates (.json)
    // and text assets (.txt, .xml, .json) are built in.
    template <class T>
    static void RegisterLoader(
        std::vector<std::string> extensions,
        std::function<std::shared_ptr<const T>(const std::string& path, const std::string& file,
                                               const std::string& content)>
            load,
        std::uint64_t maxBytes = kMaxFileBytes) {
        RegisterLoaderAny(
            typeid(T), std::move(extensions),
            [load](const std::string& p, const std::string& f, const std::string& c) {
                return std::static_pointer_cast<const void>(load(p, f, c));
            },
            maxBytes);
    }

    // The file an asset path names ("" when none exists).
    static std::string FileFor(std::type_index type, const std::string& path);

    // Engine internals: the service-results hook and the reset hook.
    static void ProcessRequests();
    static void Clear();

  private:
    using AnyLoader = std::function<std::shared_ptr<const void>(const std::string&, const std::string&,
                                                                const std::string&)>;
    static std::shared_ptr<const void> LoadAny(std::type_index type, const std::string& path, bool throwing,
                                               std::string* error);
    static std::shared_ptr<ResourceRequest> LoadAsyncAny(std::type_index type, const std::string& path);
    static void RegisterLoaderAny(std::type_index type, std::vector<std::string> extensions, AnyLoader load,
                                  std::uint64_t maxBytes);
};

}  // namespace engine
