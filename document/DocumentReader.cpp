// Reading a saved drawing: nlohmann-json tokenises, and this file reads its
// events straight into the records, without a tree of the whole text. Every
// check names the member it refuses by its path from the root.
//
// The members of an object may come in any order, so a problem is not
// refused where it is met: each one found is ranked by the order in which
// the checks below are listed (the document's own order: format, version,
// members, canvas, pen, ..., lines in turn, constraints in turn), and the
// first by that order is the one reported, whatever the order of the text.
// Text that is not JSON is refused before anything the text means, and a
// repeated member or deep nesting as soon as it is met.
#include <algorithm>
#include <array>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <type_traits>
#include <unordered_map>

#include "document/DocumentFormat.h"
#include "geometry/ConnectionConstraint.h"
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
constexpr std::int64_t minCoordinate = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t maxCoordinate = std::numeric_limits<std::int32_t>::max();

// A refused document; thrown inside the reader only.
struct Refusal {
    std::string message;
};

std::string located(const std::string& path, const std::string& problem) {
    return (path.empty() ? std::string("document") : path) + ": " + problem;
}

// Where a value stands in the document, which says what it must be.
enum class Slot : std::uint8_t {
    none,  // inside something refused or unknown: only its syntax matters
    root,
    format,
    version,
    canvas,
    canvasWidth,
    canvasHeight,
    pen,
    penColor,
    penWidth,
    constraintsShown,
    serialCounter,
    lines,
    constraints,
    line,
    lineId,
    lineP1,
    lineP2,
    lineColor,
    lineWidth,
    lineLabel,
    lineSelected,
    constraint,
    constraintId,
    kind,
    lineRefs,
    connectionType,
    midpoints,
    applied,
    invalid,
    coordinate,  // an element of a point
    colorByte,   // an element of a colour
    lineRef,     // an element of a constraint's lines
    midpoint,    // an element of the midpoints
};

// The containers the format has, and any other.
enum class Form : std::uint8_t {
    other,
    root,
    canvas,
    pen,
    line,
    constraint,
    lines,
    constraints,
    point,
    color,
    lineRefs,
    midpoints
};

struct MemberName {
    std::string_view name;
    Slot slot;
};

// Each object's members, the required ones first, in the order the checks
// name a missing one.
constexpr MemberName rootMembers[] = {{"format", Slot::format},
                                      {"version", Slot::version},
                                      {"canvas", Slot::canvas},
                                      {"pen", Slot::pen},
                                      {"constraintsShown", Slot::constraintsShown},
                                      {"serialCounter", Slot::serialCounter},
                                      {"lines", Slot::lines},
                                      {"constraints", Slot::constraints}};
constexpr MemberName canvasMembers[] = {{"width", Slot::canvasWidth},
                                        {"height", Slot::canvasHeight}};
constexpr MemberName penMembers[] = {{"color", Slot::penColor}, {"width", Slot::penWidth}};
constexpr MemberName lineMembers[] = {{"id", Slot::lineId},
                                      {"p1", Slot::lineP1},
                                      {"p2", Slot::lineP2},
                                      {"color", Slot::lineColor},
                                      {"width", Slot::lineWidth},
                                      {"label", Slot::lineLabel},
                                      {"selected", Slot::lineSelected}};
constexpr MemberName constraintMembers[] = {
    {"id", Slot::constraintId},    {"kind", Slot::kind},
    {"lines", Slot::lineRefs},     {"applied", Slot::applied},
    {"invalid", Slot::invalid},    {"connectionType", Slot::connectionType},
    {"midpoints", Slot::midpoints}};
constexpr std::size_t requiredConstraintMembers = 5;
constexpr std::size_t connectionTypeMember = 5;
constexpr std::size_t midpointsMember = 6;

struct Members {
    const MemberName* names;
    std::size_t count;
    std::size_t required;
};

template <std::size_t N>
constexpr Members members(const MemberName (&names)[N], std::size_t required = N) {
    return {names, N, required};
}

Members membersOf(Form shape) {
    switch (shape) {
        case Form::root:
            return members(rootMembers);
        case Form::canvas:
            return members(canvasMembers);
        case Form::pen:
            return members(penMembers);
        case Form::line:
            return members(lineMembers);
        case Form::constraint:
            return members(constraintMembers, requiredConstraintMembers);
        default:
            return {nullptr, 0, 0};
    }
}

// Ranks of the problems outside lines and constraints, in checking order.
namespace rank {
constexpr int rootType = 0;
constexpr int formatMissing = 1;
constexpr int versionMissing = 2;
constexpr int format = 3;
constexpr int version = 4;
constexpr int rootMembers = 5;
constexpr int canvas = 6;  // then its width, its height
constexpr int pen = 9;     // then its colour, its width
constexpr int constraintsShown = 12;
constexpr int serialCounter = 13;
constexpr int lines = 14;        // then the first line refused
constexpr int constraints = 16;  // then the first constraint refused
constexpr int none = std::numeric_limits<int>::max();
}  // namespace rank

// Within a line, in checking order.
namespace lineRank {
constexpr int object = 0;
constexpr int id = 1;  // then the id's uniqueness
constexpr int p1 = 3;
constexpr int p2 = 4;
constexpr int color = 5;
constexpr int width = 6;
constexpr int label = 7;
constexpr int selected = 8;
}  // namespace lineRank

// Within a constraint, in checking order; the gaps are the checks against
// other objects, made once all lines are known.
namespace constraintRank {
constexpr int object = 0;
constexpr int id = 1;
constexpr int kind = 3;
constexpr int lines = 4;
constexpr int lineCount = 5;
constexpr int firstLine = 6;
constexpr int secondLine = 8;
constexpr int connectionTypeGiven = 11;
constexpr int connectionType = 12;
constexpr int midpointsGiven = 13;
constexpr int midpoints = 14;
constexpr int applied = 15;
constexpr int invalid = 16;
}  // namespace constraintRank

// The first problem by rank among those offered.
struct FirstProblem {
    int rank = rank::none;
    std::string message;

    bool found() const { return rank != rank::none; }
    void offer(int at, std::string text) {
        if (at < rank) {
            rank = at;
            message = std::move(text);
        }
    }
};

// One JSON value as the parser hands it over, for the checks of a slot.
struct Value {
    enum class Type : std::uint8_t { null, boolean, integer, unsignedInteger, floating, string };
    Type type;
    bool boolean = false;
    std::int64_t integer = 0;
    std::uint64_t unsignedInteger = 0;
    double floating = 0;
    const std::string* string = nullptr;
    const std::string* written = nullptr;  // a floating number as the text has it

    bool isInteger() const { return type == Type::integer || type == Type::unsignedInteger; }

    Json json() const {
        switch (type) {
            case Type::null:
                return Json(nullptr);
            case Type::boolean:
                return Json(boolean);
            case Type::integer:
                return Json(integer);
            case Type::unsignedInteger:
                return Json(unsignedInteger);
            case Type::floating:
                return Json(floating);
            case Type::string:
                return Json(*string);
        }
        return Json();
    }

    // What it is, for a message: numbers as written, others by type.
    std::string described() const {
        switch (type) {
            case Type::null:
                return "a null";
            case Type::boolean:
                return "a boolean";
            case Type::integer:
                return std::to_string(integer);
            case Type::unsignedInteger:
                return std::to_string(unsignedInteger);
            case Type::floating:
                // As written: an integer past 64 bits is a double to the
                // parser, and 3e+38 is not what the file says.
                return written != nullptr ? *written : Json(floating).dump();
            case Type::string:
                return "a string";
        }
        return "a value";
    }
};

// What the value that fills a slot must be, for a message.
const char* expectation(Slot slot) {
    switch (slot) {
        case Slot::root:
        case Slot::canvas:
        case Slot::pen:
        case Slot::line:
        case Slot::constraint:
            return "expected an object";
        case Slot::lines:
        case Slot::constraints:
        case Slot::lineP1:
        case Slot::lineP2:
        case Slot::midpoint:
        case Slot::penColor:
        case Slot::lineColor:
        case Slot::lineRefs:
        case Slot::midpoints:
            return "expected an array";
        case Slot::constraintsShown:
        case Slot::lineSelected:
        case Slot::applied:
        case Slot::invalid:
            return "expected true or false";
        case Slot::lineLabel:
        case Slot::kind:
            return "expected a string";
        default:
            return "expected an integer";
    }
}

// What a container is, for a message.
std::string describedContainer(bool isArray) {
    return isArray ? "an array" : "an object";
}

// The value as an integer in [low, high], or the problem with it.
std::optional<std::int64_t> integerIn(const Value& value, std::int64_t low, std::int64_t high,
                                      std::string& problem) {
    if (value.type == Value::Type::unsignedInteger) {
        if (value.unsignedInteger <= static_cast<std::uint64_t>(high) &&
            static_cast<std::int64_t>(value.unsignedInteger) >= low) {
            return static_cast<std::int64_t>(value.unsignedInteger);
        }
    } else if (value.type == Value::Type::integer) {
        if (value.integer >= low && value.integer <= high) return value.integer;
    } else {
        problem = "expected an integer, found " + value.described();
        return std::nullopt;
    }
    problem = (value.type == Value::Type::integer ? std::to_string(value.integer)
                                                  : std::to_string(value.unsignedInteger)) +
              " is outside " + std::to_string(low) + ".." + std::to_string(high);
    return std::nullopt;
}

// An open container and where the reader is inside it.
struct Frame {
    Form shape = Form::other;
    bool isArray = false;
    Slot filling = Slot::none;                     // the slot this container is the value of
    std::size_t index = 0;                         // arrays: elements read so far
    Slot member = Slot::none;                      // objects: the slot of the member being read
    std::string key;                               // objects: the name of the member being read
    std::uint32_t seen = 0;                        // known members met, by their place in the list
    std::set<std::string, std::less<>> otherKeys;  // the rest
    std::int64_t numbers[3] = {};                  // a point's or a colour's elements
    std::string elementProblem;                    // the first problem with an element
    std::string lineRefProblems[2];                // a constraint's lines, each
};

// A constraint read but not yet checked against the objects around it.
struct PendingConstraint {
    ConstraintRecord record;
    std::size_t lineCount = 0;
};

class DocumentReader {
  public:
    explicit DocumentReader(std::size_t textSize) {
        // About one object in every 70 bytes of a saved drawing.
        owners_.reserve(std::min<std::size_t>(textSize / 70, 1 << 20));
    }

    // ---- nlohmann's SAX interface ----------------------------------------
    bool null() { return scalar(Value{Value::Type::null}); }
    bool boolean(bool value) {
        Value v{Value::Type::boolean};
        v.boolean = value;
        return scalar(v);
    }
    bool number_integer(Json::number_integer_t value) {
        Value v{Value::Type::integer};
        v.integer = value;
        return scalar(v);
    }
    bool number_unsigned(Json::number_unsigned_t value) {
        Value v{Value::Type::unsignedInteger};
        v.unsignedInteger = value;
        return scalar(v);
    }
    bool number_float(Json::number_float_t value, const Json::string_t& text) {
        if (capture_) capture_->number_float(value, text);
        Value v{Value::Type::floating};
        v.floating = value;
        v.written = &text;
        return scalar(v, false);
    }
    bool string(Json::string_t& value) {
        if (capture_) capture_->string(value);
        Value v{Value::Type::string};
        v.string = &value;
        return scalar(v, false);
    }
    bool binary(Json::binary_t& value) {
        if (capture_) capture_->binary(value);
        return scalar(Value{Value::Type::null}, false);
    }
    bool start_object(std::size_t size) { return open(false, size); }
    bool start_array(std::size_t size) { return open(true, size); }
    bool key(Json::string_t& name) {
        if (capture_) capture_->key(name);
        Frame& top = frames_[depth_ - 1];
        top.key = name;
        const Members known = membersOf(top.shape);
        for (std::size_t i = 0; i < known.count; ++i) {
            if (known.names[i].name == name) {
                if ((top.seen & (1u << i)) != 0) refuseNow("member given twice");
                top.seen |= 1u << i;
                top.member = known.names[i].slot;
                return true;
            }
        }
        // A set, not a list: a repeat is found in log time however many members.
        if (!top.otherKeys.insert(name).second) refuseNow("member given twice");
        top.member = Slot::none;
        return true;
    }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    template <class Exception>
    bool parse_error(std::size_t, const std::string& token, const Exception& error) {
        // A number beyond a double's range is sound JSON the parser cannot
        // hold: refused where it stands, as written, since reading stops here.
        if constexpr (std::is_same_v<Exception, Json::out_of_range>) numberOutOfRange(token);
        throw error;
    }

    // ---- after the parse ------------------------------------------------
    Document finish() {
        if (rootProblem_.rank <= rank::lines) throw Refusal{rootProblem_.message};
        if (lineProblem_.found()) throw Refusal{lineProblem_.message};
        if (rootProblem_.found()) throw Refusal{rootProblem_.message};
        checkConstraints();
        if (document_.drawing.serialCounter < largestId_) {
            throw Refusal{located("serialCounter", std::to_string(document_.drawing.serialCounter) +
                                                       " is below the largest id in use (" +
                                                       std::to_string(largestId_) + ")")};
        }
        return std::move(document_);
    }

  private:
    // ---- where the reader is --------------------------------------------

    // The slot the next value fills.
    Slot slotHere() const {
        if (depth_ == 0) return Slot::root;
        const Frame& top = frames_[depth_ - 1];
        if (!top.isArray) return top.member;
        switch (top.shape) {
            case Form::lines:
                return Slot::line;
            case Form::constraints:
                return Slot::constraint;
            case Form::point:
                return Slot::coordinate;
            case Form::color:
                return Slot::colorByte;
            case Form::lineRefs:
                return Slot::lineRef;
            case Form::midpoints:
                return Slot::midpoint;
            default:
                return Slot::none;
        }
    }

    // The path of the value being read, through the first `depth` frames.
    std::string path(std::size_t depth) const {
        std::string out;
        for (std::size_t i = 0; i < depth; ++i) {
            const Frame& frame = frames_[i];
            if (frame.isArray) {
                out += '[' + std::to_string(frame.index) + ']';
            } else {
                if (!out.empty()) out += '.';
                out += frame.key;
            }
        }
        return out;
    }
    std::string pathHere() const { return path(depth_); }

    [[noreturn]] void refuseNow(const std::string& problem) const {
        throw Refusal{located(pathHere(), problem)};
    }

    [[noreturn]] void numberOutOfRange(const std::string& number) const {
        const Slot slot = capture_ ? Slot::none : slotHere();
        switch (slot) {
            case Slot::none:
                refuseNow(number + " is out of range");
            case Slot::format:
                throw Refusal{located("format", number + " is not \"" +
                                                    std::string(documentFormatName) +
                                                    "\": not an Orlek drawing")};
            case Slot::version:
                throw Refusal{located("version", number + " is not a version this program reads (" +
                                                     std::to_string(documentFormatVersion) + ")")};
            default:
                refuseNow(std::string(expectation(slot)) + ", found " + number);
        }
    }

    // ---- problems, ranked -------------------------------------------------

    // Notes a problem with the value that fills `slot`, at `where`.
    void problem(Slot slot, const std::string& where, const std::string& text) {
        std::string message = located(where, text);
        switch (slot) {
            case Slot::none:
                return;
            case Slot::root:
                return rootProblem_.offer(rank::rootType, std::move(message));
            case Slot::format:
                return rootProblem_.offer(rank::format, std::move(message));
            case Slot::version:
                return rootProblem_.offer(rank::version, std::move(message));
            case Slot::canvas:
                return rootProblem_.offer(rank::canvas, std::move(message));
            case Slot::canvasWidth:
                return rootProblem_.offer(rank::canvas + 1, std::move(message));
            case Slot::canvasHeight:
                return rootProblem_.offer(rank::canvas + 2, std::move(message));
            case Slot::pen:
                return rootProblem_.offer(rank::pen, std::move(message));
            case Slot::penColor:
                return rootProblem_.offer(rank::pen + 1, std::move(message));
            case Slot::penWidth:
                return rootProblem_.offer(rank::pen + 2, std::move(message));
            case Slot::constraintsShown:
                return rootProblem_.offer(rank::constraintsShown, std::move(message));
            case Slot::serialCounter:
                return rootProblem_.offer(rank::serialCounter, std::move(message));
            case Slot::lines:
                return rootProblem_.offer(rank::lines, std::move(message));
            case Slot::constraints:
                return rootProblem_.offer(rank::constraints, std::move(message));
            case Slot::line:
                return lineHere_.offer(lineRank::object, std::move(message));
            case Slot::lineId:
                return lineHere_.offer(lineRank::id, std::move(message));
            case Slot::lineP1:
                return lineHere_.offer(lineRank::p1, std::move(message));
            case Slot::lineP2:
                return lineHere_.offer(lineRank::p2, std::move(message));
            case Slot::lineColor:
                return lineHere_.offer(lineRank::color, std::move(message));
            case Slot::lineWidth:
                return lineHere_.offer(lineRank::width, std::move(message));
            case Slot::lineLabel:
                return lineHere_.offer(lineRank::label, std::move(message));
            case Slot::lineSelected:
                return lineHere_.offer(lineRank::selected, std::move(message));
            case Slot::constraint:
                return constraintHere_.offer(constraintRank::object, std::move(message));
            case Slot::constraintId:
                return constraintHere_.offer(constraintRank::id, std::move(message));
            case Slot::kind:
                return constraintHere_.offer(constraintRank::kind, std::move(message));
            case Slot::lineRefs:
                return constraintHere_.offer(constraintRank::lines, std::move(message));
            case Slot::connectionType:
                return constraintHere_.offer(constraintRank::connectionType, std::move(message));
            case Slot::midpoints:
                return constraintHere_.offer(constraintRank::midpoints, std::move(message));
            case Slot::applied:
                return constraintHere_.offer(constraintRank::applied, std::move(message));
            case Slot::invalid:
                return constraintHere_.offer(constraintRank::invalid, std::move(message));
            case Slot::coordinate:
            case Slot::colorByte:
            case Slot::midpoint: {
                // The array's size is checked before its elements.
                std::string& first = frames_[depth_ - 1].elementProblem;
                if (first.empty()) first = std::move(message);
                return;
            }
            case Slot::lineRef: {
                Frame& refs = frames_[depth_ - 1];
                if (refs.index < 2) refs.lineRefProblems[refs.index] = std::move(message);
                return;
            }
        }
    }

    // ---- values -------------------------------------------------------------

    bool scalar(const Value& value, bool forward = true) {
        if (capture_) {
            // Part of a format or version being kept whole for its message.
            if (forward) forwardScalar(value);
        } else {
            take(slotHere(), value);
        }
        if (depth_ > 0 && frames_[depth_ - 1].isArray) ++frames_[depth_ - 1].index;
        return true;
    }

    void forwardScalar(const Value& value) {
        switch (value.type) {
            case Value::Type::null:
                capture_->null();
                break;
            case Value::Type::boolean:
                capture_->boolean(value.boolean);
                break;
            case Value::Type::integer:
                capture_->number_integer(value.integer);
                break;
            case Value::Type::unsignedInteger:
                capture_->number_unsigned(value.unsignedInteger);
                break;
            default:
                break;
        }
    }

    void take(Slot slot, const Value& value) {
        startRecord(slot);
        std::string trouble;
        const auto integer = [&](std::int64_t low, std::int64_t high) {
            return integerIn(value, low, high, trouble);
        };
        const auto flag = [&]() -> std::optional<bool> {
            if (value.type == Value::Type::boolean) return value.boolean;
            trouble = "expected true or false, found " + value.described();
            return std::nullopt;
        };
        switch (slot) {
            case Slot::none:
                return;
            case Slot::format:
            case Slot::version:
                return checkIdentity(slot, value.json(),
                                     value.written != nullptr ? *value.written : std::string());
            case Slot::canvasWidth:
                if (const auto n = integer(1, maxCanvasSize)) document_.canvasWidth = int(*n);
                break;
            case Slot::canvasHeight:
                if (const auto n = integer(1, maxCanvasSize)) document_.canvasHeight = int(*n);
                break;
            case Slot::penWidth:
                if (const auto n = integer(minPenWidth, maxPenWidth)) document_.penWidth = int(*n);
                break;
            case Slot::constraintsShown:
                if (const auto b = flag()) document_.constraintsShown = *b;
                break;
            case Slot::serialCounter:
                if (const auto n = integer(0, maxDocumentSerialId)) {
                    document_.drawing.serialCounter = static_cast<std::int32_t>(*n);
                }
                break;
            case Slot::lineId:
                if (const auto n = integer(1, maxDocumentSerialId)) {
                    line_.serialId = static_cast<std::int32_t>(*n);
                }
                break;
            case Slot::lineWidth:
                if (const auto n = integer(minPenWidth, maxPenWidth)) {
                    line_.width = static_cast<std::uint8_t>(*n);
                }
                break;
            case Slot::lineLabel:
                if (value.type != Value::Type::string) {
                    trouble = "expected a string, found " + value.described();
                } else if (value.string->size() > orlek::Shape::maxLabelBytes) {
                    trouble = "longer than " + std::to_string(orlek::Shape::maxLabelBytes) +
                              " bytes (" + std::to_string(value.string->size()) + ")";
                } else if (!isUtf8(*value.string)) {
                    // The parser checks UTF-8 already; this keeps the promise on its own.
                    trouble = "not UTF-8";
                } else {
                    line_.label = *value.string;
                }
                break;
            case Slot::lineSelected:
                if (const auto b = flag()) line_.selected = *b;
                break;
            case Slot::constraintId:
                if (const auto n = integer(1, maxDocumentSerialId)) {
                    constraint_.record.serialId = static_cast<std::int32_t>(*n);
                }
                break;
            case Slot::kind:
                takeKind(value, trouble);
                break;
            case Slot::connectionType:
                if (const auto n = integer(1, 4)) {
                    constraint_.record.connectionType = static_cast<std::int32_t>(*n);
                }
                break;
            case Slot::applied:
                if (const auto b = flag()) constraint_.record.applied = *b ? 1 : 0;
                break;
            case Slot::invalid:
                if (const auto b = flag()) constraint_.record.invalid = *b ? 1 : 0;
                break;
            case Slot::coordinate:
            case Slot::colorByte: {
                Frame& array = frames_[depth_ - 1];
                const bool byte = slot == Slot::colorByte;
                const auto n = byte ? integer(0, 255) : integer(minCoordinate, maxCoordinate);
                if (n && array.index < 3) array.numbers[array.index] = *n;
                break;
            }
            case Slot::lineRef: {
                Frame& refs = frames_[depth_ - 1];
                if (const auto n = integer(1, maxDocumentSerialId)) {
                    if (refs.index == 0) constraint_.record.lineA = static_cast<std::int32_t>(*n);
                    if (refs.index == 1) constraint_.record.lineB = static_cast<std::int32_t>(*n);
                }
                break;
            }
            default:  // a container was expected here
                trouble = std::string(expectation(slot)) + ", found " + value.described();
                break;
        }
        if (!trouble.empty()) problem(slot, pathHere(), trouble);
        // A line or constraint that is not even an object ends here.
        if (slot == Slot::line) endLine();
        if (slot == Slot::constraint) endConstraint();
    }

    void takeKind(const Value& value, std::string& trouble) {
        if (value.type != Value::Type::string) {
            trouble = "expected a string, found " + value.described();
            return;
        }
        if (const ConstraintKindRow* row = constraintKindNamed(*value.string)) {
            constraint_.record.kind = row->kind;
            constraintKindKnown_ = true;
            return;
        }
        // "connection, parallel, ... or vertical", from the table of kinds.
        std::string expected;
        const auto kinds = constraintKinds();
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            if (i > 0) expected += i + 1 == kinds.size() ? " or " : ", ";
            expected += kinds[i].name;
        }
        trouble = value.json().dump() + " is not a kind of constraint (expected " + expected + ")";
    }

    // What the file is comes first: another version may have other members.
    // `written` is a number's text, shown rather than the value when given.
    void checkIdentity(Slot slot, const Json& value, const std::string& written = {}) {
        const std::string shown = written.empty() ? value.dump() : written;
        if (slot == Slot::format) {
            if (!value.is_string() || value.get_ref<const std::string&>() != documentFormatName) {
                problem(slot, "format",
                        shown + " is not \"" + std::string(documentFormatName) +
                            "\": not an Orlek drawing");
            }
        } else if (!value.is_number_integer() || value != documentFormatVersion) {
            problem(slot, "version",
                    shown + " is not a version this program reads (" +
                        std::to_string(documentFormatVersion) + ")");
        }
    }

    // ---- containers -----------------------------------------------------------

    bool open(bool isArray, std::size_t size) {
        if (depth_ >= static_cast<std::size_t>(maxNesting)) refuseNow("nested too deeply");
        const Slot slot = slotHere();
        Form shape = Form::other;
        if (capture_) {
            isArray ? capture_->start_array(size) : capture_->start_object(size);
        } else if (slot == Slot::format || slot == Slot::version) {
            // Kept whole: its message shows it as written.
            captured_ = Json();
            capture_.emplace(captured_, true);
            isArray ? capture_->start_array(size) : capture_->start_object(size);
            captureDepth_ = depth_ + 1;
            captureSlot_ = slot;
        } else {
            startRecord(slot);
            shape = shapeFor(slot, isArray);
            if (shape == Form::other && slot != Slot::none) {
                problem(slot, pathHere(),
                        std::string(expectation(slot)) + ", found " + describedContainer(isArray));
            }
        }
        if (frames_.size() <= depth_) frames_.emplace_back();
        Frame& frame = frames_[depth_++];
        frame.shape = shape;
        frame.isArray = isArray;
        frame.filling = slot;
        frame.index = 0;
        frame.member = Slot::none;
        frame.key.clear();
        frame.seen = 0;
        frame.otherKeys.clear();
        frame.elementProblem.clear();
        frame.lineRefProblems[0].clear();
        frame.lineRefProblems[1].clear();
        return true;
    }

    // A new line or constraint starts with its value.
    void startRecord(Slot slot) {
        if (slot == Slot::line) {
            line_ = LineRecord();
            lineHere_ = FirstProblem();
        } else if (slot == Slot::constraint) {
            constraint_ = PendingConstraint();
            constraintHere_ = FirstProblem();
            constraintKindKnown_ = false;
            hasConnectionType_ = false;
            hasMidpoints_ = false;
            lineRefProblems_[0].clear();
            lineRefProblems_[1].clear();
        }
    }

    static Form shapeFor(Slot slot, bool isArray) {
        if (!isArray) {
            switch (slot) {
                case Slot::root:
                    return Form::root;
                case Slot::canvas:
                    return Form::canvas;
                case Slot::pen:
                    return Form::pen;
                case Slot::line:
                    return Form::line;
                case Slot::constraint:
                    return Form::constraint;
                default:
                    return Form::other;
            }
        }
        switch (slot) {
            case Slot::lines:
                return Form::lines;
            case Slot::constraints:
                return Form::constraints;
            case Slot::lineP1:
            case Slot::lineP2:
            case Slot::midpoint:
                return Form::point;
            case Slot::penColor:
            case Slot::lineColor:
                return Form::color;
            case Slot::lineRefs:
                return Form::lineRefs;
            case Slot::midpoints:
                return Form::midpoints;
            default:
                return Form::other;
        }
    }

    bool close() {
        Frame& frame = frames_[depth_ - 1];
        if (capture_) {
            frame.isArray ? capture_->end_array() : capture_->end_object();
            if (depth_ == captureDepth_) {
                capture_.reset();
                checkIdentity(captureSlot_, captured_);
            }
            --depth_;
            return valueDone();
        }
        --depth_;  // from here the path is the container's own
        if (!frame.isArray) checkMembers(frame);
        switch (frame.shape) {
            case Form::point:
                endPoint(frame);
                break;
            case Form::color:
                endColor(frame);
                break;
            case Form::lineRefs:
                constraint_.lineCount = frame.index;
                lineRefProblems_[0] = frame.lineRefProblems[0];
                lineRefProblems_[1] = frame.lineRefProblems[1];
                break;
            case Form::midpoints:
                if (frame.index != 2) {
                    problem(Slot::midpoints, pathHere(), "expected [[x, y], [x, y]]");
                } else if (!frame.elementProblem.empty()) {
                    constraintHere_.offer(constraintRank::midpoints, frame.elementProblem);
                }
                break;
            case Form::constraint:
                hasConnectionType_ = (frame.seen & (1u << connectionTypeMember)) != 0;
                hasMidpoints_ = (frame.seen & (1u << midpointsMember)) != 0;
                break;
            default:
                break;
        }
        if (frame.filling == Slot::line) endLine();
        if (frame.filling == Slot::constraint) endConstraint();
        return valueDone();
    }

    bool valueDone() {
        if (depth_ > 0 && frames_[depth_ - 1].isArray) ++frames_[depth_ - 1].index;
        return true;
    }

    // Missing members in the order listed, then the first unknown one by name.
    void checkMembers(const Frame& frame) {
        const Members known = membersOf(frame.shape);
        if (known.names == nullptr) return;
        const bool root = frame.shape == Form::root;
        if (root && (frame.seen & 1u) == 0) {
            rootProblem_.offer(rank::formatMissing, located("", "missing member \"format\""));
        }
        if (root && (frame.seen & 2u) == 0) {
            rootProblem_.offer(rank::versionMissing, located("", "missing member \"version\""));
        }
        std::string trouble;
        std::string at;
        for (std::size_t i = 0; i < known.required; ++i) {
            if ((frame.seen & (1u << i)) == 0) {
                trouble = "missing member \"" + std::string(known.names[i].name) + "\"";
                at = pathHere();
                break;
            }
        }
        if (trouble.empty() && !frame.otherKeys.empty()) {
            const std::string& first = *frame.otherKeys.begin();
            at = pathHere();
            at = at.empty() ? first : at + "." + first;
            trouble = "unknown member";
        }
        if (trouble.empty()) return;
        if (root) {
            rootProblem_.offer(rank::rootMembers, located(at, trouble));
        } else {
            problem(frame.filling, at, trouble);
        }
    }

    void endPoint(const Frame& frame) {
        std::string trouble;
        if (frame.index != 2) {
            trouble = located(pathHere(), "expected [x, y]");
        } else if (!frame.elementProblem.empty()) {
            trouble = frame.elementProblem;
        }
        const Point point{static_cast<std::int32_t>(frame.numbers[0]),
                          static_cast<std::int32_t>(frame.numbers[1])};
        switch (frame.filling) {
            case Slot::lineP1:
                if (trouble.empty())
                    line_.p1 = point;
                else
                    lineHere_.offer(lineRank::p1, trouble);
                break;
            case Slot::lineP2:
                if (trouble.empty())
                    line_.p2 = point;
                else
                    lineHere_.offer(lineRank::p2, trouble);
                break;
            case Slot::midpoint: {
                // An element of the midpoints: its problem is the array's.
                Frame& midpoints = frames_[depth_ - 1];
                if (!trouble.empty()) {
                    if (midpoints.elementProblem.empty()) midpoints.elementProblem = trouble;
                } else if (midpoints.index == 0) {
                    constraint_.record.anchorA = point;
                } else if (midpoints.index == 1) {
                    constraint_.record.anchorB = point;
                }
                break;
            }
            default:
                break;
        }
    }

    void endColor(const Frame& frame) {
        std::string trouble;
        LineColor color;
        if (frame.index != 3) {
            trouble = located(pathHere(), "expected [red, green, blue]");
        } else if (!frame.elementProblem.empty()) {
            trouble = frame.elementProblem;
        } else {
            color = LineColor(static_cast<std::uint8_t>(frame.numbers[0]),
                              static_cast<std::uint8_t>(frame.numbers[1]),
                              static_cast<std::uint8_t>(frame.numbers[2]));
            if (std::find(std::begin(penPalette), std::end(penPalette), color) ==
                std::end(penPalette)) {
                trouble = located(pathHere(), "[" + std::to_string(frame.numbers[0]) + "," +
                                                  std::to_string(frame.numbers[1]) + "," +
                                                  std::to_string(frame.numbers[2]) +
                                                  "] is not one of the eight palette colours");
            }
        }
        if (frame.filling == Slot::penColor) {
            if (trouble.empty())
                document_.penColor = color;
            else
                rootProblem_.offer(rank::pen + 1, trouble);
        } else if (frame.filling == Slot::lineColor) {
            if (trouble.empty())
                line_.color = color;
            else
                lineHere_.offer(lineRank::color, trouble);
        }
    }

    // ---- lines and constraints -----------------------------------------------

    // A line read whole: checked against the lines before it, which are all
    // known, and kept.
    void endLine() {
        if (lineProblem_.found()) return;  // an earlier line was refused already
        if (lineHere_.rank <= lineRank::id) {
            lineProblem_ = std::move(lineHere_);
            return;
        }
        const std::size_t index = document_.drawing.lines.size();
        if (const std::string taken = claimId(line_.serialId, true, index); !taken.empty()) {
            lineProblem_.offer(0, located(pathHere() + ".id", taken));
            return;
        }
        if (lineHere_.found()) {
            lineProblem_ = std::move(lineHere_);
            return;
        }
        if (line_.selected) {
            if (!selectedPath_.empty()) {
                lineProblem_.offer(0, located(pathHere() + ".selected",
                                              "a second selected line (" + selectedPath_ +
                                                  " is selected already)"));
                return;
            }
            selectedPath_ = pathHere();
        }
        document_.drawing.lines.push_back(std::move(line_));
    }

    // A constraint read whole: what it holds is checked now; its id and lines
    // once every line is known.
    void endConstraint() {
        if (constraintProblemAt_) return;  // an earlier one was refused already
        if (constraintKindKnown_) {
            const ConstraintRecord& record = constraint_.record;
            const std::size_t wanted = isTwoLineKind(record.kind) ? 2 : 1;
            if (!constraintHere_.found() || constraintHere_.rank > constraintRank::lines) {
                if (constraint_.lineCount != wanted) {
                    constraintHere_.offer(
                        constraintRank::lineCount,
                        located(pathHere() + ".lines",
                                std::string("a ") + constraintKindName(record.kind) +
                                    " constraint relates " +
                                    (wanted == 2 ? "two lines" : "one line") + ", found " +
                                    std::to_string(constraint_.lineCount)));
                }
                if (!lineRefProblems_[0].empty()) {
                    constraintHere_.offer(constraintRank::firstLine, lineRefProblems_[0]);
                }
                if (wanted == 2 && !lineRefProblems_[1].empty()) {
                    constraintHere_.offer(constraintRank::secondLine, lineRefProblems_[1]);
                }
            }
            const bool joint = record.kind == ConstraintKind::connection;
            if (joint != hasConnectionType_) {
                constraintHere_.offer(
                    constraintRank::connectionTypeGiven,
                    joint ? located(pathHere(), "missing member \"connectionType\"")
                          : located(pathHere() + ".connectionType", "only joints have one"));
            }
            const bool parallel = record.kind == ConstraintKind::parallel;
            if (parallel != hasMidpoints_) {
                constraintHere_.offer(
                    constraintRank::midpointsGiven,
                    parallel ? located(pathHere(), "missing member \"midpoints\"")
                             : located(pathHere() + ".midpoints", "only parallels have them"));
            }
        }
        pending_.push_back(constraint_);
        if (constraintHere_.found()) {
            constraintProblemAt_ = pending_.size() - 1;
            constraintProblem_ = std::move(constraintHere_);
        }
    }

    // Lines and constraints share one numbering: an id names one object.
    // Empty when the id is free, else what is wrong.
    std::string claimId(std::int32_t id, bool isLine, std::size_t index) {
        const auto [where, fresh] = owners_.try_emplace(id, Owner{isLine, index});
        if (!fresh) {
            return std::to_string(id) + " is already the id of " +
                   (where->second.isLine ? "lines[" : "constraints[") +
                   std::to_string(where->second.index) + "].id";
        }
        largestId_ = std::max(largestId_, id);
        return {};
    }

    bool isLineId(std::int32_t id) const {
        const auto owner = owners_.find(id);
        return owner != owners_.end() && owner->second.isLine;
    }

    // The constraints in order, each against the lines and the constraints
    // before it, up to the first one refused.
    void checkConstraints() {
        auto& lines = document_.drawing.lines;
        auto& kept = document_.drawing.constraints;
        kept.reserve(pending_.size());
        for (std::size_t i = 0; i < pending_.size(); ++i) {
            ConstraintRecord& record = pending_[i].record;
            const bool refused = constraintProblemAt_ == i;
            const int at = refused ? constraintProblem_.rank : rank::none;
            const std::string path = "constraints[" + std::to_string(i) + "]";
            if (at <= constraintRank::id) throw Refusal{constraintProblem_.message};
            if (std::string taken = claimId(record.serialId, false, i); !taken.empty()) {
                throw Refusal{located(path + ".id", taken)};
            }
            if (at <= constraintRank::firstLine) throw Refusal{constraintProblem_.message};
            if (!isLineId(record.lineA)) {
                throw Refusal{
                    located(path + ".lines[0]", "no line has id " + std::to_string(record.lineA))};
            }
            if (isTwoLineKind(record.kind)) {
                if (at <= constraintRank::secondLine) throw Refusal{constraintProblem_.message};
                if (!isLineId(record.lineB)) {
                    throw Refusal{located(path + ".lines[1]",
                                          "no line has id " + std::to_string(record.lineB))};
                }
                if (record.lineB == record.lineA) {
                    throw Refusal{located(path + ".lines[1]", "the same line twice")};
                }
            }
            if (refused) throw Refusal{constraintProblem_.message};
            // A joint's marker is drawn at its first line's end before
            // anything can hit it, so that is where it is.
            if (record.kind == ConstraintKind::connection) {
                const LineRecord& line = lines[owners_.at(record.lineA).index];
                record.anchorA = connectionEnds(record.connectionType).a == 1 ? line.p1 : line.p2;
            }
            kept.push_back(record);
        }
    }

    struct Owner {
        bool isLine;
        std::size_t index;  // in the lines, or in the constraints
    };

    std::vector<Frame> frames_;
    std::size_t depth_ = 0;

    // A format or version that is not a plain value, kept for its message.
    std::optional<nlohmann::detail::json_sax_dom_parser<Json>> capture_;
    Json captured_;
    std::size_t captureDepth_ = 0;
    Slot captureSlot_ = Slot::none;

    Document document_;
    FirstProblem rootProblem_;
    FirstProblem lineProblem_;  // the first line refused

    LineRecord line_;  // the line being read
    FirstProblem lineHere_;
    std::string selectedPath_;

    PendingConstraint constraint_;  // the constraint being read
    FirstProblem constraintHere_;
    bool constraintKindKnown_ = false;
    bool hasConnectionType_ = false;
    bool hasMidpoints_ = false;
    std::string lineRefProblems_[2];
    std::vector<PendingConstraint> pending_;
    std::optional<std::size_t> constraintProblemAt_;
    FirstProblem constraintProblem_;

    std::unordered_map<std::int32_t, Owner> owners_;
    std::int32_t largestId_ = 0;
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

// Where a byte is, as the parser says it: "line 3, column 7", both from 1.
std::string lineAndColumn(std::string_view text, std::size_t at) {
    const std::string_view before = text.substr(0, at);
    const std::size_t lineStart = before.rfind('\n');
    const std::size_t column = lineStart == std::string_view::npos ? at + 1 : at - lineStart;
    return "line " + std::to_string(std::count(before.begin(), before.end(), '\n') + 1) +
           ", column " + std::to_string(column);
}

}  // namespace

DocumentReadResult readDocument(std::string_view text) {
    DocumentReadResult result;
    try {
        DocumentReader reader(text.size());
        Json::sax_parse(text.begin(), text.end(), &reader);
        // The parser takes a NUL byte for the end of the text; whatever
        // follows one after the document is trailing text all the same.
        if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
            throw Refusal{"not valid JSON: " + lineAndColumn(text, nul) +
                          ": a NUL byte after the document; expected end of input"};
        }
        result.document = reader.finish();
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
