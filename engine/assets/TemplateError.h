#pragma once
// TemplateError: a template (or scene) that cannot be built. Every issue names the file and the
// JSON path inside it, e.g. "content/Level/X.json: /children/2/components/0/fields/speed:
// expected number". The builder collects all issues it finds before giving up.
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

struct TemplateIssue {
    std::string file;     // the file as opened ("content/Prefabs/Coin.json")
    std::string pointer;  // a JSON pointer into it ("" for the whole document)
    std::string message;
    std::string Text() const;
};

class TemplateError : public std::runtime_error {
  public:
    explicit TemplateError(std::vector<TemplateIssue> issues);
    TemplateError(std::string file, std::string pointer, std::string message);
    const std::vector<TemplateIssue>& issues() const { return issues_; }

  private:
    std::vector<TemplateIssue> issues_;
};

}  // namespace engine
