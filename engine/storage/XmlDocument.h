#pragma once
// An XML document (pugixml) with clear load errors and culture-independent numbers.
//
// pugixml's own float setters and getters go through the C library and follow the process
// locale (a "," decimal point under some locales); the number helpers here never do: they
// write the shortest round-trip form with "." ("0.1", "2.5", "1e-07") and read it back
// exactly, whatever the locale.
#include <pugixml.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// How a document is written: indented with an XML declaration, or the whole document on one
// line with nothing added (no declaration, indentation or line breaks).
enum class XmlLayout { Indented, OneLine };

class XmlDocument {
  public:
    XmlDocument();
    ~XmlDocument();
    XmlDocument(XmlDocument&&) noexcept;
    XmlDocument& operator=(XmlDocument&&) noexcept;

    // Throw StorageError with the source (`sourceName` or the path), line, column and reason.
    static XmlDocument FromText(std::string_view text, std::string_view sourceName = "XML text");
    static XmlDocument FromFile(const std::string& path);

    std::string ToText(XmlLayout layout = XmlLayout::Indented) const;
    // Writes a temporary file next to `path` and renames it over, so a failed save leaves the
    // old file whole. Throws StorageError naming the file.
    void SaveFile(const std::string& path, XmlLayout layout = XmlLayout::Indented) const;

    pugi::xml_document& Doc() { return *doc_; }
    const pugi::xml_document& Doc() const { return *doc_; }
    // The document element (empty when there is none).
    pugi::xml_node Root() const { return doc_->document_element(); }

    static void SetFloat(pugi::xml_node node, const char* attribute, float value);
    static void SetDouble(pugi::xml_node node, const char* attribute, double value);
    // No value when the attribute is absent or not a number in the invariant form.
    static std::optional<float> GetFloat(pugi::xml_node node, const char* attribute);
    static std::optional<double> GetDouble(pugi::xml_node node, const char* attribute);
    static float GetFloat(pugi::xml_node node, const char* attribute, float fallback) {
        return GetFloat(node, attribute).value_or(fallback);
    }

    // The same for a node's text content.
    static void SetFloatText(pugi::xml_node node, float value);
    static std::optional<float> GetFloatText(pugi::xml_node node);

  private:
    std::unique_ptr<pugi::xml_document> doc_;
};

}  // namespace engine
