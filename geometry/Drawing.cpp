#include "geometry/Drawing.h"

#include <algorithm>
#include <limits>
#include <string>
#include <tuple>
#include <utility>

#include "geometry/ConstraintKinds.h"
#include "support/Refusal.h"

namespace orlek {

LineRecord recordOf(const Line& line) {
    return LineRecord{line.serialId(), line.p1(),    line.p2(),        line.color(),
                      line.width(),    line.label(), line.isSelected()};
}

ConstraintRecord recordOf(const Constraint& constraint) {
    ConstraintRecord record;
    record.serialId = constraint.serialId();
    record.kind = constraint.kind();
    record.lineA = constraint.lineA() != nullptr ? constraint.lineA()->serialId() : 0;
    record.lineB = constraint.lineB() != nullptr ? constraint.lineB()->serialId() : 0;
    record.connectionType = constraint.connectionType();
    record.applied = constraint.applied;
    record.invalid = constraint.invalid;
    std::tie(record.anchorA, record.anchorB) = constraint.anchors();
    return record;
}

std::unique_ptr<Constraint> makeConstraint(ConstraintKind kind, Line* lineA, Line* lineB,
                                           std::int32_t connectionType) {
    const ConstraintKindRow* row = constraintKindRow(kind);
    if (row == nullptr || lineA == nullptr || (row->lineCount == 2 && lineB == nullptr)) {
        return nullptr;
    }
    // A one-line kind keeps no second line, whatever it was given.
    return row->make(lineA, row->lineCount == 2 ? lineB : nullptr, connectionType);
}

Drawing::~Drawing() = default;

Line* Drawing::findLine(std::int32_t serialId) const {
    Line* const* found = contents_->lineById_.find(serialId);
    return found == nullptr ? nullptr : *found;
}

Constraint* Drawing::findConstraint(std::int32_t serialId) const {
    Constraint* const* found = contents_->constraintById_.find(serialId);
    return found == nullptr ? nullptr : *found;
}

void Drawing::Logger::recordChanged(GraphicObject& object) {
    drawing_.contents_->facts_.recordChanged(object);
    const std::int32_t id = object.serialId();
    if (drawing_.findLine(id) == &object) {
        drawing_.noteLine(id);
    } else if (drawing_.findConstraint(id) == &object) {
        drawing_.noteConstraint(id);
    }
}

void Drawing::listed(Line* line) {
    contents_->lineById_[line->serialId()] = line;
    line->setRecordObserver(&logger_);
    contents_->facts_.add(*line);
    noteLine(line->serialId());
}

void Drawing::listed(Constraint* constraint) {
    contents_->constraintById_[constraint->serialId()] = constraint;
    constraint->setRecordObserver(&logger_);
    contents_->facts_.add(*constraint);
    noteConstraint(constraint->serialId());
}

void Drawing::unlisted(Line* line) {
    if (findLine(line->serialId()) == line) contents_->lineById_.erase(line->serialId());
    line->setRecordObserver(nullptr);
    contents_->facts_.remove(*line);
    noteLine(line->serialId());
}

void Drawing::unlisted(Constraint* constraint) {
    if (findConstraint(constraint->serialId()) == constraint) {
        contents_->constraintById_.erase(constraint->serialId());
    }
    constraint->setRecordObserver(nullptr);
    contents_->facts_.remove(*constraint);
    noteConstraint(constraint->serialId());
}

namespace {

// Keeps, for an id, the one the object had when the log began.
void noteRename(std::unordered_map<std::int32_t, std::int32_t>& renamed, std::int32_t was,
                std::int32_t now) {
    std::int32_t first = was;
    if (const auto found = renamed.find(was); found != renamed.end()) {
        first = found->second;
        renamed.erase(found);
    }
    renamed[now] = first;
}

}  // namespace

void Drawing::renamed(GraphicObject& object, std::int32_t was) {
    const std::int32_t now = object.serialId();
    if (was == now) return;
    if (Line* line = findLine(was); line == &object) {
        contents_->lineById_.erase(was);
        contents_->lineById_[now] = line;
        if (logging_) {
            noteRename(log_.renamedLines, was, now);
            log_.lines.push_back(was);
            log_.lines.push_back(now);
            // Its constraints name it by id.
            for (const Constraint* constraint : line->constraints()) {
                log_.constraints.push_back(constraint->serialId());
            }
        }
    } else if (Constraint* constraint = findConstraint(was); constraint == &object) {
        contents_->constraintById_.erase(was);
        contents_->constraintById_[now] = constraint;
        if (logging_) {
            noteRename(log_.renamedConstraints, was, now);
            log_.constraints.push_back(was);
            log_.constraints.push_back(now);
        }
    }
}

std::int32_t Drawing::takeSerialId() {
    if (serialCounter_ >= maxSerialId) {
        throw Refusal("The drawing has used up its serial ids (" + std::to_string(maxSerialId) +
                      "): nothing more can be added to it");
    }
    return ++serialCounter_;
}

void Drawing::renumber(GraphicObject& object) {
    const std::int32_t was = object.serialId_;
    object.serialId_ = takeSerialId();
    renamed(object, was);
}

void Drawing::keepLog(bool keep) {
    logging_ = keep;
    log_ = {};
}

DrawingLog Drawing::takeLog() {
    DrawingLog taken = std::move(log_);
    log_ = {};
    return taken;
}

void Drawing::giveBackLog(DrawingLog log) {
    if (!logging_) return;
    // Nothing is logged while a reader works, so the log taken is the whole
    // log; should something have been, only a reading of the whole drawing
    // can tell what changed.
    const bool alone = log_.empty() && log_.renamedLines.empty() && log_.renamedConstraints.empty();
    log_ = std::move(log);
    if (!alone) log_.swapped = true;
}

namespace {

template <class T>
bool drawnBefore(const T* a, const T* b) {
    return a->orderKey() < b->orderKey();
}

// The first, in list order, of the candidates that is near the point.
template <class T>
T* firstNear(const std::vector<T*>& candidates, Point point) {
    T* first = nullptr;
    for (T* candidate : candidates) {
        if ((first == nullptr || drawnBefore(candidate, first)) && candidate->isNear(point)) {
            first = candidate;
        }
    }
    return first;
}

}  // namespace

Line* Drawing::firstLineNear(Point point) const {
    contents_->index_.linesAt(point, nearLines_);
    return firstNear(nearLines_, point);
}

Constraint* Drawing::firstConstraintNear(Point point) const {
    contents_->index_.constraintsAt(point, nearConstraints_);
    return firstNear(nearConstraints_, point);
}

std::vector<Line*> Drawing::linesIn(const PixelBox& box) const {
    std::vector<Line*> found;
    contents_->index_.linesIn(box, found);  // in drawing order
    return found;
}

std::vector<Constraint*> Drawing::constraintsIn(const PixelBox& box) const {
    std::vector<Constraint*> found;
    contents_->index_.constraintsIn(box, found);
    std::sort(found.begin(), found.end(), drawnBefore<Constraint>);
    return found;
}

std::vector<Line*> Drawing::linesOfLength(double low, double high) const {
    std::vector<Line*> found;
    contents_->facts_.linesOfLength(low, high, found);
    std::sort(found.begin(), found.end(), drawnBefore<Line>);
    return found;
}

std::vector<Constraint*> Drawing::jointsIn(const PixelBox& box) const {
    std::vector<Constraint*> found;
    contents_->index_.jointsIn(box, found);  // in drawing order
    return found;
}

std::vector<Line*> Drawing::selectedLines() const {
    std::vector<Line*> found = contents_->facts_.selectedLines();
    std::sort(found.begin(), found.end(), drawnBefore<Line>);
    return found;
}

std::vector<Constraint*> Drawing::joints() const {
    std::vector<Constraint*> found;
    found.reserve(contents_->facts_.jointCount());
    contents_->index_.joints(found);
    std::sort(found.begin(), found.end(), drawnBefore<Constraint>);
    return found;
}

std::unique_ptr<Line> Drawing::makeLine(Point a, Point b) {
    auto line = std::make_unique<Line>(a, b);
    renumber(*line);
    return line;
}

Line* Drawing::addLine(std::unique_ptr<Line> line) {
    if (!line) return nullptr;
    Line* raw = contents_->lines_.append(std::move(line));
    contents_->index_.add(*raw);
    listed(raw);
    return raw;
}

Line* Drawing::addLine(const LineRecord& record, const Line* before) {
    auto line = std::make_unique<Line>(record.p1, record.p2);
    line->serialId_ = record.serialId;
    line->setColor(record.color);
    line->setWidth(record.width);
    line->setLabel(record.label);
    line->setSelected(record.selected);
    Line* raw = contents_->lines_.insert(before, std::move(line));
    contents_->index_.add(*raw);
    listed(raw);
    return raw;
}

Constraint* Drawing::addConstraint(std::unique_ptr<Constraint> constraint) {
    if (!constraint) return nullptr;
    renumber(*constraint);
    if (constraint->invalid == 1) ++contents_->invalidCount_;
    Constraint* raw = contents_->constraints_.append(std::move(constraint));
    raw->attach();
    contents_->index_.add(*raw);
    listed(raw);
    return raw;
}

Constraint* Drawing::addConstraint(const ConstraintRecord& record, Line* lineA, Line* lineB,
                                   const Constraint* before) {
    if (!contains(lineA) || (lineB != nullptr && !contains(lineB))) return nullptr;
    auto constraint = makeConstraint(record.kind, lineA, lineB, record.connectionType);
    if (!constraint) return nullptr;
    constraint->serialId_ = record.serialId;
    constraint->applied = record.applied;
    constraint->invalid = record.invalid;
    constraint->setAnchors(record.anchorA, record.anchorB);
    if (constraint->invalid == 1) ++contents_->invalidCount_;
    Constraint* raw = contents_->constraints_.insert(before, std::move(constraint));
    if (raw == contents_->constraints_.back()) {
        raw->attach();
    } else {
        attachInOrder(raw);
    }
    contents_->index_.add(*raw);
    listed(raw);
    return raw;
}

void Drawing::attachInOrder(Constraint* constraint) {
    // Each line lists its constraints in the drawing's order; one put back in
    // the middle goes before the first later one of the same line. The walk
    // runs from the back: undo puts runs back front to back, so each one goes
    // at or near the end of its lines' lists.
    for (Line* line : {constraint->lineA(), constraint->lineB()}) {
        if (line == nullptr) continue;
        const Shape::ConstraintList& listed = line->constraints();
        auto at = listed.end();
        for (auto it = listed.end(); it != listed.begin();) {
            --it;
            const Constraint* other = *it;
            if (other == constraint || !contains(other)) continue;
            if (other->orderKey() < constraint->orderKey()) break;
            at = it;
        }
        line->addConstraint(constraint, at);
    }
}

Constraint* Drawing::addConstraint(const ConstraintRecord& record, const Constraint* before) {
    Line* lineA = findLine(record.lineA);
    Line* lineB = record.lineB != 0 ? findLine(record.lineB) : nullptr;
    if (record.lineB != 0 && lineB == nullptr) return nullptr;
    return addConstraint(record, lineA, lineB, before);
}

void Drawing::removeConstraint(Constraint* constraint) {
    auto owned = contents_->constraints_.take(constraint);
    if (!owned) return;
    contents_->index_.remove(*owned);
    unlisted(owned.get());
    if (owned->invalid == 1 && contents_->invalidCount_ > 0) --contents_->invalidCount_;
    owned->detach();
}

void Drawing::removeLine(Line* line) {
    if (line == nullptr) return;
    while (!line->constraints().empty()) {
        Constraint* constraint = line->constraints().front();
        if (contains(constraint)) {
            removeConstraint(constraint);
        } else {
            constraint->detach();  // attached without being added: never loop
        }
    }
    if (contains(line)) {
        contents_->index_.remove(*line);
        unlisted(line);
    }
    contents_->lines_.remove(line);
}

void Drawing::rewrite(Line& line, const LineRecord& record) {
    const std::int32_t was = line.serialId_;
    line.serialId_ = record.serialId;
    renamed(line, was);
    line.setEndpoint(1, record.p1);
    line.setEndpoint(2, record.p2);
    line.setColor(record.color);
    line.setWidth(record.width);
    line.setLabel(record.label);
}

void Drawing::rewrite(Constraint& constraint, const ConstraintRecord& record) {
    const std::int32_t was = constraint.serialId_;
    constraint.serialId_ = record.serialId;
    renamed(constraint, was);
    if (contains(&constraint)) noteConstraint(record.serialId);
    if (contains(&constraint) && constraint.invalid != record.invalid) {
        if (record.invalid == 1) {
            ++contents_->invalidCount_;
        } else if (constraint.invalid == 1 && contents_->invalidCount_ > 0) {
            --contents_->invalidCount_;
        }
    }
    constraint.applied = record.applied;
    constraint.invalid = record.invalid;
    constraint.setAnchors(record.anchorA, record.anchorB);
}

void Drawing::clear() {
    if (logging_) {
        // Whoever reads the log takes the contents back whole, or drops them.
        if (!log_.aside) {
            log_.changedBeforeClearing =
                !log_.lines.empty() || !log_.constraints.empty() || log_.swapped;
            log_.aside = setAside();
        } else {
            setAside();  // only what came after the last clearing: nobody saw it
        }
        log_.lines.clear();
        log_.constraints.clear();
        log_.renamedLines.clear();
        log_.renamedConstraints.clear();
        log_.swapped = false;
        return;
    }
    contents_->lineById_.clear();
    contents_->constraintById_.clear();
    contents_->index_.clear();
    contents_->facts_.clear();
    contents_->constraints_.clear();
    contents_->lines_.clear();
    contents_->invalidCount_ = 0;
}

namespace {

// Every pixel a drawn object can cover.
constexpr PixelBox everywhere{
    std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::min(),
    std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max()};

}  // namespace

std::unique_ptr<DrawingContents> Drawing::setAside() {
    auto fresh = std::make_unique<DrawingContents>();
    FootprintListener* listener = contents_->index_.footprintListener();
    fresh->index_.setFootprintListener(listener);
    contents_->index_.setFootprintListener(nullptr);
    const bool drawn = !contents_->lines_.empty() || !contents_->constraints_.empty();
    std::unique_ptr<DrawingContents> old = std::exchange(contents_, std::move(fresh));
    if (logging_) log_.swapped = true;
    if (drawn && listener != nullptr) listener->footprintTouched(everywhere);
    return old;
}

void Drawing::putBack(std::unique_ptr<DrawingContents> contents) {
    if (!contents) return;
    contents->index_.setFootprintListener(contents_->index_.footprintListener());
    contents_ = std::move(contents);
    if (logging_) log_.swapped = true;
    const bool drawn = !contents_->lines_.empty() || !contents_->constraints_.empty();
    if (FootprintListener* listener = contents_->index_.footprintListener();
        drawn && listener != nullptr) {
        listener->footprintTouched(everywhere);
    }
}

DrawingContents::~DrawingContents() {
    // The index lets go of the objects before they go; nobody hears of it.
    index_.setFootprintListener(nullptr);
    index_.clear();
}

std::size_t DrawingContents::memoryBytes() const {
    // Each object: itself, its list node, its id entry and its index entry
    // with a few cells; a constraint's place in its lines' lists.
    constexpr std::size_t perObject = 240;
    std::size_t largestConstraint = 0;
    for (const ConstraintKindRow& row : constraintKinds()) {
        largestConstraint = std::max(largestConstraint, row.objectBytes);
    }
    return sizeof(DrawingContents) + lines_.size() * (sizeof(Line) + perObject) +
           constraints_.size() * (largestConstraint + perObject);
}

void Drawing::markInvalid(Constraint* constraint) {
    if (constraint->invalid != 1 && contains(constraint)) {
        ++contents_->invalidCount_;
        noteConstraint(constraint->serialId());
    }
    constraint->invalid = 1;
}

DrawingState Drawing::state() const {
    DrawingState state;
    state.lines.reserve(contents_->lines_.size());
    for (const Line* line : contents_->lines_) state.lines.push_back(recordOf(*line));
    state.constraints.reserve(contents_->constraints_.size());
    for (const Constraint* constraint : contents_->constraints_) {
        state.constraints.push_back(recordOf(*constraint));
    }
    state.serialCounter = serialCounter_;
    return state;
}

bool Drawing::restore(const DrawingState& state) {
    clear();
    serialCounter_ = state.serialCounter;
    for (const LineRecord& record : state.lines) addLine(record);
    for (const ConstraintRecord& record : state.constraints) {
        if (addConstraint(record) == nullptr) {
            clear();
            return false;
        }
    }
    return true;
}

}  // namespace orlek
