// The fixed layout of a saved drawing: a header of settings, then one row
// per line and per constraint, so that a change shows as a readable diff.
#include "document/DocumentFormat.h"
#include "support/TextEscaping.h"

namespace orlek {

namespace {

// Writes the numbers through std::to_string, because += with a bare integer would append it as a
// single character code.
void appendPair(std::string& out, std::int64_t a, std::int64_t b) {
    out += '[';
    out += std::to_string(a);
    out += ", ";
    out += std::to_string(b);
    out += ']';
}

void appendColor(std::string& out, LineColor c) {
    out += '[';
    out += std::to_string(c.red);
    out += ", ";
    out += std::to_string(c.green);
    out += ", ";
    out += std::to_string(c.blue);
    out += ']';
}

const char* boolText(bool value) {
    return value ? "true" : "false";
}

void appendLine(std::string& out, const LineRecord& line) {
    out += "{\"id\": ";
    out += std::to_string(line.serialId);
    out += ", \"p1\": ";
    appendPair(out, line.p1.x, line.p1.y);
    out += ", \"p2\": ";
    appendPair(out, line.p2.x, line.p2.y);
    out += ", \"color\": ";
    appendColor(out, line.color);
    out += ", \"width\": ";
    out += std::to_string(line.width);
    out += ", \"label\": ";
    // The row adds no quotes around the label, so jsonString has to return them together with the
    // escaped text.
    out += jsonString(line.label);
    out += ", \"selected\": ";
    out += boolText(line.selected);
    out += '}';
}

// The row's keys depend on the kind: values of lineB, connectionType or the anchors that the kind
// does not use are left out and so are lost on saving.
void appendConstraint(std::string& out, const ConstraintRecord& constraint) {
    out += "{\"id\": ";
    out += std::to_string(constraint.serialId);
    out += ", \"kind\": \"";
    // The name goes between the quotes unescaped, so a kind's name must hold no quote, backslash
    // or control character.
    out += constraintKindName(constraint.kind);
    out += "\", \"lines\": [";
    out += std::to_string(constraint.lineA);
    if (isTwoLineKind(constraint.kind)) {
        out += ", ";
        out += std::to_string(constraint.lineB);
    }
    out += ']';
    if (constraint.kind == ConstraintKind::connection) {
        out += ", \"connectionType\": ";
        out += std::to_string(constraint.connectionType);
    }
    if (constraint.kind == ConstraintKind::parallel) {
        // A pair of pairs: anchors (1, 2) and (3, 4) become [[1, 2], [3, 4]].
        out += ", \"midpoints\": [";
        appendPair(out, constraint.anchorA.x, constraint.anchorA.y);
        out += ", ";
        appendPair(out, constraint.anchorB.x, constraint.anchorB.y);
        out += ']';
    }
    out += ", \"applied\": ";
    // Any nonzero value is written as true, so the file keeps only whether the flag was set.
    out += boolText(constraint.applied != 0);
    out += ", \"invalid\": ";
    out += boolText(constraint.invalid != 0);
    out += '}';
}

template <class T, class Format>
void appendArray(std::string& out, const std::vector<T>& items, Format format) {
    if (items.empty()) {
        out += "[]";
        return;
    }
    out += "[\n";
    // Empty before the first item and a comma with a line break from then on, so three rows get
    // two commas and none trails, which JSON would not allow.
    const char* separator = "";
    for (const T& item : items) {
        out += separator;
        out += "    ";
        format(out, item);
        separator = ",\n";
    }
    out += "\n  ]";
}

}  // namespace

const char* constraintKindName(ConstraintKind kind) {
    const ConstraintKindRow* row = constraintKindRow(kind);
    // The rows' names are literals, so they end in a NUL.
    return row != nullptr ? row->name.data() : "unknown";
}

std::string writeDocument(const Document& document) {
    // The reservation is only an estimate: 10 lines and 5 constraints reserve 512 + 1600 + 600 =
    // 2712 bytes, and long labels simply make the string grow.
    std::string out;
    // About 140 bytes a line and 100 a constraint: one allocation.
    out.reserve(512 + 160 * document.drawing.lines.size() +
                120 * document.drawing.constraints.size());
    out += "{\n  \"format\": \"";
    out += documentFormatName;
    out += "\",\n  \"version\": ";
    out += std::to_string(documentFormatVersion);
    out += ",\n  \"canvas\": {\"width\": ";
    out += std::to_string(document.canvasWidth);
    out += ", \"height\": ";
    out += std::to_string(document.canvasHeight);
    out += "},\n  \"pen\": {\"color\": ";
    appendColor(out, document.penColor);
    out += ", \"width\": ";
    out += std::to_string(document.penWidth);
    out += "},\n  \"constraintsShown\": ";
    out += boolText(document.constraintsShown);
    out += ",\n  \"serialCounter\": ";
    out += std::to_string(document.drawing.serialCounter);
    out += ",\n  \"lines\": ";
    // Rows keep the order of the vector, so unchanged objects stay on unchanged rows and equal
    // documents give equal text, which the reader's fuzzer relies on when it compares texts.
    appendArray(out, document.drawing.lines, appendLine);
    out += ",\n  \"constraints\": ";
    appendArray(out, document.drawing.constraints, appendConstraint);
    out += "\n}\n";
    return out;
}

}  // namespace orlek
