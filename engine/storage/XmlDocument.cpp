/*
 * Parses, edits and writes a pugixml tree that each object owns alone. Both loaders end in
 * FromText, which throws StorageError or returns a document that has a root element. Saving goes
 * the other way: SaveFile takes its bytes from ToText and puts them in place through a temporary
 * file. The static number helpers touch only the node they are given and leave all number
 * formatting and parsing to NumberText.
 */
#include "engine/storage/XmlDocument.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/storage/NumberText.h"
#include "engine/storage/StorageError.h"

namespace engine {

namespace {

std::string Position(std::string_view text, std::ptrdiff_t offset) {
    size_t line = 1, column = 1;
    const size_t end = std::min(text.size(), static_cast<size_t>(offset < 0 ? 0 : offset));
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

struct StringWriter : pugi::xml_writer {
    std::string out;
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

}  // namespace

XmlDocument::XmlDocument() : doc_(std::make_unique<pugi::xml_document>()) {}
XmlDocument::~XmlDocument() = default;
// The moved-from object holds no document; assign to it or destroy it, but don't call its other
// members that use the tree.
XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&&) noexcept = default;

XmlDocument XmlDocument::FromText(std::string_view text, std::string_view sourceName) {
    XmlDocument d;
    // load_buffer copies the input, so the document doesn't depend on `text` after this call.
    pugi::xml_parse_result r = d.doc_->load_buffer(text.data(), text.size(), pugi::parse_default);
    if (!r) {
        throw StorageError(std::string(sourceName) + ": malformed XML at " + Position(text, r.offset) + ": " +
                           r.description());
    }
    if (!d.doc_->document_element()) throw StorageError(std::string(sourceName) + ": no root element");
    return d;
}

XmlDocument XmlDocument::FromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw StorageError("'" + path + "': cannot open the XML file");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw StorageError("'" + path + "': cannot read the XML file");
    return FromText(text.str(), "'" + path + "'");
}

std::string XmlDocument::ToText(XmlLayout layout) const {
    StringWriter w;
    const unsigned flags =
        layout == XmlLayout::OneLine ? pugi::format_raw | pugi::format_no_declaration : pugi::format_default;
    // The two-space indent matters only for the indented layout; format_raw ignores it.
    doc_->save(w, "  ", flags, pugi::encoding_utf8);
    return w.out;
}

void XmlDocument::SaveFile(const std::string& path, XmlLayout layout) const {
    // Staying in the same directory keeps the final rename within one file system.
    const std::string tmp = path + ".tmp";
    {
        // The inner block closes the stream before the rename below.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) throw StorageError("'" + path + "': cannot write the XML file");
        out << ToText(layout);
        // Flushing here brings buffered write errors, such as a full disk, to the check below; the
        // destructor would swallow them.
        out.flush();
        if (!out) {
            out.close();
            std::remove(tmp.c_str());
            throw StorageError("'" + path + "': cannot write the XML file");
        }
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        throw StorageError("'" + path + "': cannot replace the XML file");
    }
}

void XmlDocument::SetFloat(pugi::xml_node node, const char* attribute, float value) {
    pugi::xml_attribute a = node.attribute(attribute);
    // append_attribute doesn't look for an existing name, so without the lookup a second write
    // would add a duplicate and GetFloat would keep reading the first.
    if (!a) a = node.append_attribute(attribute);
    a.set_value(NumberText::Shortest(value).c_str());
}

void XmlDocument::SetDouble(pugi::xml_node node, const char* attribute, double value) {
    pugi::xml_attribute a = node.attribute(attribute);
    if (!a) a = node.append_attribute(attribute);
    a.set_value(NumberText::Shortest(value).c_str());
}

std::optional<float> XmlDocument::GetFloat(pugi::xml_node node, const char* attribute) {
    pugi::xml_attribute a = node.attribute(attribute);
    if (!a) return std::nullopt;
    return NumberText::ParseFloat(a.value());
}

std::optional<double> XmlDocument::GetDouble(pugi::xml_node node, const char* attribute) {
    pugi::xml_attribute a = node.attribute(attribute);
    if (!a) return std::nullopt;
    return NumberText::ParseDouble(a.value());
}

void XmlDocument::SetFloatText(pugi::xml_node node, float value) {
    node.text().set(NumberText::Shortest(value).c_str());
}

std::optional<float> XmlDocument::GetFloatText(pugi::xml_node node) {
    // A node without text hands the parser an empty string.
    return NumberText::ParseFloat(node.text().get());
}

}  // namespace engine
