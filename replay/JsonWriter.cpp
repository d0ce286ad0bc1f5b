/*
 * Builds the JSON text by hand, from the inside out: small helpers format one line or constraint
 * as an object on a single row, a shared template joins the rows into an array, and drawingJson
 * sets the arrays between the canvas fields. Only the label is free text, so it alone goes through
 * jsonString.
 */
#include "replay/JsonWriter.h"

#include "replay/TextEscaping.h"

namespace orlek {

namespace {

// Built by appending: g++ 12 at -O3 wrongly reports overlapping copies
// (-Wrestrict) for a literal prepended to a temporary string.
std::string pair(std::int64_t a, std::int64_t b) {
    std::string out = "[";
    out += std::to_string(a);
    out += ", ";
    out += std::to_string(b);
    out += ']';
    return out;
}

std::string lineJson(const Line& line) {
    const LineColor c = line.color();
    return "{\"id\": " + std::to_string(line.serialId()) +
           ", \"p1\": " + pair(line.p1().x, line.p1().y) +
           ", \"p2\": " + pair(line.p2().x, line.p2().y) + ", \"color\": [" +
           std::to_string(c.red) + ", " + std::to_string(c.green) + ", " + std::to_string(c.blue) +
           "], \"width\": " + std::to_string(line.width()) +
           ", \"label\": " + jsonString(line.label()) +
           ", \"selected\": " + (line.isSelected() ? "true" : "false") + "}";
}

std::string constraintJson(const Constraint& constraint) {
    std::string out = "{\"id\": " + std::to_string(constraint.serialId()) + ", \"kind\": \"" +
                      constraintKindName(constraint.kind()) + "\", \"lines\": [" +
                      std::to_string(constraint.lineA()->serialId());
    // The first line must exist, as it is read without a check, while the second may be null. The
    // "lines" array thus holds one or two ids.
    if (constraint.lineB() != nullptr) out += ", " + std::to_string(constraint.lineB()->serialId());
    out += "]";
    if (constraint.kind() == ConstraintKind::Connection) {
        out += ", \"connectionType\": " + std::to_string(constraint.connectionType());
    }
    out += "}";
    return out;
}

// Puts each item on its own row, indented by four spaces; the closing bracket gets two, to line up
// with the keys in drawingJson. An empty list becomes "[]".
template <class T, class Format>
void appendArray(std::string& out, const DrawingList<T>& items, Format format) {
    if (items.empty()) {
        out += "[]";
        return;
    }
    out += "[\n";
    // Empty before the first item and a comma afterwards, so no comma trails the last one, which
    // JSON forbids.
    const char* separator = "";
    for (const T* item : items) {
        out += separator;
        out += "    " + format(*item);
        separator = ",\n";
    }
    out += "\n  ]";
}

}  // namespace

const char* constraintKindName(ConstraintKind kind) {
    // There is no default case, so compilers can warn when a new kind has no name here. The return
    // after the switch handles values outside the enumeration.
    switch (kind) {
        case ConstraintKind::Connection:
            return "connection";
        case ConstraintKind::Parallel:
            return "parallel";
        case ConstraintKind::EqualLength:
            return "equalLength";
        case ConstraintKind::Horizontal:
            return "horizontal";
        case ConstraintKind::Vertical:
            return "vertical";
    }
    return "unknown";
}

std::string drawingJson(const Drawing& drawing, const DrawingView& view) {
    std::string out = "{\n  \"canvas\": {\"width\": " + std::to_string(view.canvasWidth) +
                      ", \"height\": " + std::to_string(view.canvasHeight) + "},\n";
    out += "  \"constraintsShown\": ";
    out += view.constraintsShown ? "true" : "false";
    out += ",\n  \"lines\": ";
    appendArray(out, drawing.lines(), lineJson);
    out += ",\n  \"constraints\": ";
    appendArray(out, drawing.constraints(), constraintJson);
    out += "\n}\n";
    return out;
}

}  // namespace orlek
