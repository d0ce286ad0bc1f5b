// Reading a saved drawing: nlohmann-json parses, this file checks. Every
// check names the member it refuses by its path from the root.
#include <algorithm>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "document/DocumentFormat.h"
#include "geometry/Shape.h"
#include "graphics/PenPalette.h"
#include "support/TextEscaping.h"

namespace orlek {

namespace {

using Json = nlohmann::json;

// The format nests four deep (root, lines, a line, a point); anything much
// deeper is refused before it costs memory.
constexpr int maxNesting = 8;
constexpr std::int64_t maxCanvasSize = 32767;

// A refused document; thrown inside the reader only.
struct Refusal {
    std::string message;
};

[[noreturn]] void refuse(const std::string& path, const std::string& problem) {
    throw Refusal{(path.empty() ? std::string("document") : path) + ": " + problem};
}

// What a value is, for a message: numbers as written, others by type.
std::string typeName(const Json& value) {
    if (value.is_number()) return value.dump();
    return std::string(value.is_array() || value.is_object() ? "an " : "a ") + value.type_name();
}

// Builds the DOM as nlohmann's own SAX parser does, following the path of
// the member being read, and refuses repeated member names (the DOM would
// keep only the last) and deep nesting before they cost anything.
class GuardedDomParser : public nlohmann::detail::json_sax_dom_parser<Json> {
    using Base = nlohmann::detail::json_sax_dom_parser<Json>;

  public:
    explicit GuardedDomParser(Json& built) : Base(built, true) {}

    bool null() { return valueDone(Base::null()); }
    bool boolean(bool value) { return valueDone(Base::boolean(value)); }
    bool number_integer(Json::number_integer_t value) {
        return valueDone(Base::number_integer(value));
    }
    bool number_unsigned(Json::number_unsigned_t value) {
        return valueDone(Base::number_unsigned(value));
    }
    bool number_float(Json::number_float_t value, const Json::string_t& text) {
        return valueDone(Base::number_float(value, text));
    }
    bool string(Json::string_t& value) { return valueDone(Base::string(value)); }
    bool binary(Json::binary_t& value) { return valueDone(Base::binary(value)); }

    bool start_object(std::size_t size) {
        enter(false);
        return Base::start_object(size);
    }
    bool key(Json::string_t& name) {
        Frame& top = frames_.back();
        top.key = name;
        if (std::find(top.keys.begin(), top.keys.end(), name) != top.keys.end()) {
            refuse(path(), "member given twice");
        }
        top.keys.push_back(name);
        return Base::key(name);
    }
    bool end_object() {
        frames_.pop_back();
        return valueDone(Base::end_object());
    }
    bool start_array(std::size_t size) {
        enter(true);
        return Base::start_array(size);
    }
    bool end_array() {
        frames_.pop_back();
        return valueDone(Base::end_array());
    }

  private:
    struct Frame {
        bool array;
        std::size_t index;
        std::string key;
        std::vector<std::string> keys;
    };

    void enter(bool isArray) {
        if (frames_.size() >= static_cast<std::size_t>(maxNesting)) {
            refuse(path(), "nested too deeply");
        }
        frames_.push_back(Frame{isArray, 0, {}, {}});
    }

    bool valueDone(bool ok) {
        if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
        return ok;
    }

    std::string path() const {
        std::string out;
        for (const Frame& frame : frames_) {
            if (frame.array) {
                out += '[' + std::to_string(frame.index) + ']';
            } else {
                if (!out.empty()) out += '.';
                out += frame.key;
            }
        }
        return out;
    }

    std::vector<Frame> frames_;
};

std::string member(const std::string& path, std::string_view name) {
    return path.empty() ? std::string(name) : path + "." + std::string(name);
}

std::string element(const std::string& path, std::size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

// An object with exactly the given members.
const Json& object(const Json& value, const std::string& path,
                   std::initializer_list<std::string_view> required,
                   std::initializer_list<std::string_view> optional = {}) {
    if (!value.is_object()) refuse(path, "expected an object, found " + typeName(value));
    for (std::string_view name : required) {
        if (!value.contains(std::string(name)))
            refuse(path, "missing member \"" + std::string(name) + "\"");
    }
    for (const auto& item : value.items()) {
        const std::string& name = item.key();
        const auto known = [&name](std::string_view n) { return n == name; };
        if (std::none_of(required.begin(), required.end(), known) &&
            std::none_of(optional.begin(), optional.end(), known)) {
            refuse(member(path, name), "unknown member");
        }
    }
    return value;
}

const Json& array(const Json& value, const std::string& path) {
    if (!value.is_array()) refuse(path, "expected an array, found " + typeName(value));
    return value;
}

std::int64_t integer(const Json& value, const std::string& path, std::int64_t low,
                     std::int64_t high) {
    if (!value.is_number_integer()) {
        refuse(path, "expected an integer, found " + typeName(value));
    }
    const bool tooBig =
        value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(high);
    const std::int64_t number = tooBig ? high : value.get<std::int64_t>();
    if (tooBig || number < low || number > high) {
        refuse(path,
               value.dump() + " is outside " + std::to_string(low) + ".." + std::to_string(high));
    }
    return number;
}

bool boolean(const Json& value, const std::string& path) {
    if (!value.is_boolean()) refuse(path, "expected true or false, found " + typeName(value));
    return value.get<bool>();
}

Point point(const Json& value, const std::string& path) {
    array(value, path);
    if (value.size() != 2) refuse(path, "expected [x, y]");
    constexpr std::int64_t low = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t high = std::numeric_limits<std::int32_t>::max();
    return Point{static_cast<std::int32_t>(integer(value[0], element(path, 0), low, high)),
                 static_cast<std::int32_t>(integer(value[1], element(path, 1), low, high))};
}

LineColor paletteColor(const Json& value, const std::string& path) {
    array(value, path);
    if (value.size() != 3) refuse(path, "expected [red, green, blue]");
    const LineColor color(static_cast<std::uint8_t>(integer(value[0], element(path, 0), 0, 255)),
                          static_cast<std::uint8_t>(integer(value[1], element(path, 1), 0, 255)),
                          static_cast<std::uint8_t>(integer(value[2], element(path, 2), 0, 255)));
    if (std::find(std::begin(penPalette), std::end(penPalette), color) == std::end(penPalette)) {
        refuse(path, value.dump() + " is not one of the eight palette colours");
    }
    return color;
}

int width(const Json& value, const std::string& path) {
    return static_cast<int>(integer(value, path, minPenWidth, maxPenWidth));
}

std::int32_t serialId(const Json& value, const std::string& path) {
    return static_cast<std::int32_t>(integer(value, path, 1, maxDocumentSerialId));
}

ConstraintKind kindNamed(const Json& value, const std::string& path) {
    if (!value.is_string()) refuse(path, "expected a string, found " + typeName(value));
    const auto& name = value.get_ref<const std::string&>();
    for (ConstraintKind kind :
         {ConstraintKind::connection, ConstraintKind::parallel, ConstraintKind::equalLength,
          ConstraintKind::horizontal, ConstraintKind::vertical}) {
        if (name == constraintKindName(kind)) return kind;
    }
    refuse(path, value.dump() +
                     " is not a kind of constraint (expected connection, parallel, equalLength, "
                     "horizontal or vertical)");
}

class DocumentChecker {
  public:
    Document read(const Json& root) {
        // What the file is comes first: another version may have other members.
        if (!root.is_object()) refuse("", "expected an object, found " + typeName(root));
        for (const char* name : {"format", "version"}) {
            if (!root.contains(name)) refuse("", "missing member \"" + std::string(name) + "\"");
        }
        const Json& format = root["format"];
        if (!format.is_string() || format.get_ref<const std::string&>() != documentFormatName) {
            refuse("format", format.dump() + " is not \"" + std::string(documentFormatName) +
                                 "\": not an Orlek drawing");
        }
        const Json& version = root["version"];
        if (!version.is_number_integer() || version != documentFormatVersion) {
            refuse("version", version.dump() + " is not a version this program reads (" +
                                  std::to_string(documentFormatVersion) + ")");
        }
        object(root, "",
               {"format", "version", "canvas", "pen", "constraintsShown", "serialCounter", "lines",
                "constraints"});
        Document document;
        const Json& canvas = object(root["canvas"], "canvas", {"width", "height"});
        document.canvasWidth =
            static_cast<int>(integer(canvas["width"], "canvas.width", 1, maxCanvasSize));
        document.canvasHeight =
            static_cast<int>(integer(canvas["height"], "canvas.height", 1, maxCanvasSize));
        const Json& pen = object(root["pen"], "pen", {"color", "width"});
        document.penColor = paletteColor(pen["color"], "pen.color");
        document.penWidth = width(pen["width"], "pen.width");
        document.constraintsShown = boolean(root["constraintsShown"], "constraintsShown");
        document.drawing.serialCounter = static_cast<std::int32_t>(
            integer(root["serialCounter"], "serialCounter", 0, maxDocumentSerialId));

        const Json& lines = array(root["lines"], "lines");
        document.drawing.lines.reserve(lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            document.drawing.lines.push_back(readLine(lines[i], element("lines", i)));
        }
        const Json& constraints = array(root["constraints"], "constraints");
        document.drawing.constraints.reserve(constraints.size());
        for (std::size_t i = 0; i < constraints.size(); ++i) {
            document.drawing.constraints.push_back(
                readConstraint(constraints[i], element("constraints", i)));
        }
        // A joint's marker is drawn at its first line's end before anything
        // can hit it, so that is where it is.
        for (ConstraintRecord& constraint : document.drawing.constraints) {
            if (constraint.kind != ConstraintKind::connection) continue;
            const LineRecord& line = document.drawing.lines[owners_.at(constraint.lineA).index];
            constraint.anchorA = constraint.connectionType <= 2 ? line.p1 : line.p2;
        }
        if (document.drawing.serialCounter < largestId_) {
            refuse("serialCounter", std::to_string(document.drawing.serialCounter) +
                                        " is below the largest id in use (" +
                                        std::to_string(largestId_) + ")");
        }
        return document;
    }

  private:
    LineRecord readLine(const Json& value, const std::string& path) {
        object(value, path, {"id", "p1", "p2", "color", "width", "label", "selected"});
        LineRecord line;
        line.serialId = claimId(value["id"], member(path, "id"), true, lineCount_++);
        line.p1 = point(value["p1"], member(path, "p1"));
        line.p2 = point(value["p2"], member(path, "p2"));
        line.color = paletteColor(value["color"], member(path, "color"));
        line.width = static_cast<std::uint8_t>(width(value["width"], member(path, "width")));
        const Json& label = value["label"];
        if (!label.is_string()) {
            refuse(member(path, "label"), "expected a string, found " + typeName(label));
        }
        line.label = label.get<std::string>();
        if (line.label.size() > Shape::maxLabelBytes) {
            refuse(member(path, "label"), "longer than " + std::to_string(Shape::maxLabelBytes) +
                                              " bytes (" + std::to_string(line.label.size()) + ")");
        }
        // The parser checks UTF-8 already; this keeps the promise on its own.
        if (!isUtf8(line.label)) refuse(member(path, "label"), "not UTF-8");
        line.selected = boolean(value["selected"], member(path, "selected"));
        if (line.selected) {
            if (!selectedPath_.empty()) {
                refuse(member(path, "selected"),
                       "a second selected line (" + selectedPath_ + " is selected already)");
            }
            selectedPath_ = path;
        }
        return line;
    }

    ConstraintRecord readConstraint(const Json& value, const std::string& path) {
        object(value, path, {"id", "kind", "lines", "applied", "invalid"},
               {"connectionType", "midpoints"});
        ConstraintRecord constraint;
        constraint.serialId = claimId(value["id"], member(path, "id"), false, 0);
        constraint.kind = kindNamed(value["kind"], member(path, "kind"));
        const std::string linesPath = member(path, "lines");
        const Json& lines = array(value["lines"], linesPath);
        const std::size_t wanted = isTwoLineKind(constraint.kind) ? 2 : 1;
        if (lines.size() != wanted) {
            refuse(linesPath, std::string("a ") + constraintKindName(constraint.kind) +
                                  " constraint relates " +
                                  (wanted == 2 ? "two lines" : "one line") + ", found " +
                                  std::to_string(lines.size()));
        }
        constraint.lineA = lineReference(lines[0], element(linesPath, 0));
        if (wanted == 2) {
            constraint.lineB = lineReference(lines[1], element(linesPath, 1));
            if (constraint.lineB == constraint.lineA) {
                refuse(element(linesPath, 1), "the same line twice");
            }
        }
        const bool joint = constraint.kind == ConstraintKind::connection;
        if (joint != value.contains("connectionType")) {
            refuse(joint ? path : member(path, "connectionType"),
                   joint ? "missing member \"connectionType\"" : "only joints have one");
        }
        if (joint) {
            constraint.connectionType = static_cast<std::int32_t>(
                integer(value["connectionType"], member(path, "connectionType"), 1, 4));
        }
        const bool parallel = constraint.kind == ConstraintKind::parallel;
        if (parallel != value.contains("midpoints")) {
            refuse(parallel ? path : member(path, "midpoints"),
                   parallel ? "missing member \"midpoints\"" : "only parallels have them");
        }
        if (parallel) {
            const std::string midpointsPath = member(path, "midpoints");
            const Json& midpoints = array(value["midpoints"], midpointsPath);
            if (midpoints.size() != 2) refuse(midpointsPath, "expected [[x, y], [x, y]]");
            constraint.anchorA = point(midpoints[0], element(midpointsPath, 0));
            constraint.anchorB = point(midpoints[1], element(midpointsPath, 1));
        }
        constraint.applied = boolean(value["applied"], member(path, "applied")) ? 1 : 0;
        constraint.invalid = boolean(value["invalid"], member(path, "invalid")) ? 1 : 0;
        return constraint;
    }

    // Lines and constraints share one numbering: an id names one object.
    std::int32_t claimId(const Json& value, const std::string& path, bool isLine,
                         std::size_t index) {
        const std::int32_t id = serialId(value, path);
        const auto [where, fresh] = owners_.try_emplace(id, Owner{path, isLine, index});
        if (!fresh)
            refuse(path, std::to_string(id) + " is already the id of " + where->second.path);
        largestId_ = std::max(largestId_, id);
        return id;
    }

    std::int32_t lineReference(const Json& value, const std::string& path) {
        const std::int32_t id = serialId(value, path);
        const auto owner = owners_.find(id);
        if (owner == owners_.end() || !owner->second.isLine) {
            refuse(path, "no line has id " + std::to_string(id));
        }
        return id;
    }

    struct Owner {
        std::string path;  // ends in ".id"
        bool isLine;
        std::size_t index;  // of a line, in the lines
    };
    std::size_t lineCount_ = 0;
    std::unordered_map<std::int32_t, Owner> owners_;
    std::int32_t largestId_ = 0;
    std::string selectedPath_;
};

// nlohmann's message without its own prefix: "line 3, column 7: ...".
std::string syntaxProblem(const Json::parse_error& error) {
    std::string text = error.what();
    const std::string_view marker = "parse error at ";
    const std::size_t at = text.find(marker);
    if (at != std::string::npos) text.erase(0, at + marker.size());
    // The parser quotes what it read last, which may be any bytes.
    std::string shown;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            shown += c;
        } else {
            static constexpr char hex[] = "0123456789ABCDEF";
            shown += "\\x";
            shown += hex[byte >> 4];
            shown += hex[byte & 0xF];
        }
    }
    return "not valid JSON: " + shown;
}

}  // namespace

DocumentReadResult readDocument(std::string_view text) {
    DocumentReadResult result;
    try {
        Json root;
        GuardedDomParser parser(root);
        Json::sax_parse(text.begin(), text.end(), &parser);
        result.document = DocumentChecker().read(root);
    } catch (const Refusal& refusal) {
        result.error = refusal.message;
    } catch (const Json::parse_error& error) {
        result.error = syntaxProblem(error);
    } catch (const Json::exception& error) {
        result.error = std::string("not a readable document: ") + error.what();
    } catch (const std::bad_alloc&) {
        result.error = "too large to read into memory";
    }
    if (!result.error.empty()) result.document.reset();
    return result;
}

}  // namespace orlek
