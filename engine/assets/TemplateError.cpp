/*
 * Turns template issues into one exception: what() gives them as text, one after another on
 * separate lines, while issues() keeps them apart.
 */
#include "engine/assets/TemplateError.h"

namespace engine {

namespace {
std::string Join(const std::vector<TemplateIssue>& issues) {
    std::string out;
    for (auto& i : issues) {
        if (!out.empty()) out += '\n';
        out += i.Text();
    }
    return out;
}
}  // namespace

std::string TemplateIssue::Text() const {
    if (pointer.empty()) return file + ": " + message;
    return file + ": " + pointer + ": " + message;
}

// The base class is initialised first, so Join reads the list before it is moved into issues_.
TemplateError::TemplateError(std::vector<TemplateIssue> issues)
    : std::runtime_error(Join(issues)), issues_(std::move(issues)) {}

TemplateError::TemplateError(std::string file, std::string pointer, std::string message)
    : TemplateError(std::vector<TemplateIssue>{{std::move(file), std::move(pointer), std::move(message)}}) {}

}  // namespace engine
