/*
 * Parses a recording's XML into parallel lists, one set for the ball's steps and one for the
 * flicks. Read walks the root's children once, picks out the two containers by name and appends
 * what they hold; the helpers above it turn a missing attribute or an unreadable number into an
 * exception. Nothing is cleared first, so reading into a used RunRecording adds to its lists.
 */
#include "game/play/RunRecording.h"

#include <stdexcept>
#include <string>

#include "engine/device/NumberFormat.h"
#include "engine/storage/XmlDocument.h"
#include "game/core/Utils.h"

namespace game {

namespace {

using Vec3 = engine::math::Vec3;

// The index in the message counts from 0 within one container. An attribute that is present but
// empty passes here and is left to the parser.
std::string Attribute(const pugi::xml_node& element, const char* name, const char* container, size_t index) {
    const pugi::xml_attribute a = element.attribute(name);
    if (!a)
        throw std::invalid_argument(std::string(container) + " element " + std::to_string(index) +
                                    " has no \"" + name + "\"");
    return a.value();
}

// The message quotes the text but not its element, which is known only to the caller.
int Integer(const std::string& text) {
    const auto v = engine::device::ParseInt(text);
    if (!v) throw std::invalid_argument("not an integer: '" + text + "'");
    return *v;
}

float Number(const std::string& text) {
    const auto v = engine::device::ParseFloat(text);
    if (!v) throw std::invalid_argument("not a number: '" + text + "'");
    return *v;
}

}  // namespace

void RunRecording::Read(std::string_view text, RunRecording& into, bool withHeadings) {
    using Utils = Vesmaro::Utils;
    const engine::XmlDocument doc = engine::XmlDocument::FromText(text, "run recording");
    for (const pugi::xml_node& part : doc.Root().children()) {
        // Text between elements also appears as child nodes; skipping it here and in the inner
        // loops keeps it out of the lists and the index.
        if (part.type() != pugi::node_element) continue;
        const std::string name = part.name();
        if (name == "BallData") {
            size_t i = 0;
            for (const pugi::xml_node& b : part.children()) {
                if (b.type() != pugi::node_element) continue;
                // Every attribute is read before any list grows, so the lists stay of one length.
                const auto pos = Utils::StringToVector3(Attribute(b, "pos", "BallData", i));
                const auto rot = Utils::StringToQuaternion(Attribute(b, "rot", "BallData", i));
                const auto vel = Utils::StringToVector3(Attribute(b, "vel", "BallData", i));
                const auto avel = Utils::StringToVector3(Attribute(b, "avel", "BallData", i));
                // Without withHeadings the attribute may be absent and the list is left alone.
                // Entry n of headings matches step n only if every read into the same object used
                // the flag.
                const auto heading = withHeadings
                                         ? Utils::StringToVector3(Attribute(b, "heading", "BallData", i))
                                         : Vec3(0.0f);
                into.positions.push_back(pos);
                into.rotations.push_back(rot);
                into.velocities.push_back(vel);
                into.angularVelocities.push_back(avel);
                if (withHeadings) into.headings.push_back(heading);
                ++i;
            }
        } else if (name == "TouchData") {
            size_t i = 0;
            for (const pugi::xml_node& t : part.children()) {
                if (t.type() != pugi::node_element) continue;
                // The four values are read before the first push here too, so a flick with a bad
                // "dur" leaves no partial entry in the other three lists.
                const int f = Integer(Attribute(t, "f", "TouchData", i));
                const auto posS = Utils::StringToVector3(Attribute(t, "posS", "TouchData", i));
                const auto posE = Utils::StringToVector3(Attribute(t, "posE", "TouchData", i));
                const float dur = Number(Attribute(t, "dur", "TouchData", i));
                into.touchFrames.push_back(f);
                into.touchStarts.push_back(posS);
                into.touchEnds.push_back(posE);
                into.touchDurations.push_back(dur);
                ++i;
            }
        }
    }
}

}  // namespace game
