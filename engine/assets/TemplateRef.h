#pragma once
// TemplateRef: a field that names a template by its asset path. The template is loaded on first
// use (and then held, so the cache keeps it while the field does).
#include <string>

#include "engine/assets/Template.h"
#include "engine/core/Registry.h"

namespace engine {

class TemplateRef {
  public:
    TemplateRef() = default;
    explicit TemplateRef(std::string path) : path_(std::move(path)) {}

    const std::string& path() const { return path_; }
    bool empty() const { return path_.empty(); }
    explicit operator bool() const { return !empty(); }
    void setPath(std::string path);

    // The template; null when the path is empty or names nothing. A malformed file throws.
    TemplateHandle Load() const;

    bool operator==(const TemplateRef& o) const { return path_ == o.path_; }

  private:
    std::string path_;
    mutable TemplateHandle handle_;
};

template <>
struct FieldTraits<TemplateRef> {
    static FieldType Describe() { return MakeFieldType<TemplateRef>(FieldKind::Template); }
};

}  // namespace engine
