#include "geometry/Drawing.h"

#include <algorithm>

#include "geometry/ConnectionConstraint.h"
#include "geometry/EqualLengthConstraint.h"
#include "geometry/HorizontalConstraint.h"
#include "geometry/ParallelConstraint.h"
#include "geometry/VerticalConstraint.h"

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
    if (constraint.kind() == ConstraintKind::connection) {
        record.anchorA = static_cast<const ConnectionConstraint&>(constraint).joint();
    } else if (constraint.kind() == ConstraintKind::parallel) {
        const auto& parallel = static_cast<const ParallelConstraint&>(constraint);
        record.anchorA = parallel.midA();
        record.anchorB = parallel.midB();
    }
    return record;
}

std::unique_ptr<Constraint> makeConstraint(ConstraintKind kind, Line* lineA, Line* lineB,
                                           std::int32_t connectionType) {
    if (lineA == nullptr) return nullptr;
    switch (kind) {
        case ConstraintKind::connection:
            if (lineB == nullptr || connectionType < 1 || connectionType > 4) return nullptr;
            return std::make_unique<ConnectionConstraint>(lineA, lineB, connectionType);
        case ConstraintKind::parallel:
            if (lineB == nullptr) return nullptr;
            return std::make_unique<ParallelConstraint>(lineA, lineB);
        case ConstraintKind::equalLength:
            if (lineB == nullptr) return nullptr;
            return std::make_unique<EqualLengthConstraint>(lineA, lineB);
        case ConstraintKind::horizontal:
            return std::make_unique<HorizontalConstraint>(lineA);
        case ConstraintKind::vertical:
            return std::make_unique<VerticalConstraint>(lineA);
    }
    return nullptr;
}

Drawing::Drawing() {
    // Joints and parallels move their markers when they are drawn.
    index_.setMarkerMoved([this](GraphicObject& marker) {
        auto& constraint = static_cast<Constraint&>(marker);
        noteChanged(constraint.serialId(), &constraint);
    });
}

Drawing::~Drawing() {
    clear();
}

void Drawing::noteChanged(std::int32_t id, Constraint* now) {
    if (changes_.everything) return;
    changes_.ids[id] = now;
    // Past this, walking the whole drawing costs less than the list.
    if (changes_.ids.size() > 2 * constraints_.size() + 1024) {
        changes_.everything = true;
        changes_.ids.clear();
    }
}

void Drawing::noteLineConstraints(const Line& line) {
    for (Constraint* constraint : line.constraints()) {
        if (contains(constraint)) noteChanged(constraint->serialId(), constraint);
    }
}

Drawing::ConstraintChanges Drawing::takeConstraintChanges() {
    ConstraintChanges taken = std::move(changes_);
    changes_ = {};
    return taken;
}

void Drawing::renumber(Line& line) {
    line.serialId_ = takeSerialId();
    noteLineConstraints(line);
}

void Drawing::markApplied(Constraint* constraint) {
    constraint->applied = 1;
    if (contains(constraint)) noteChanged(constraint->serialId(), constraint);
}

Line* Drawing::findLine(std::int32_t serialId) const {
    for (Line* line : lines_) {
        if (line->serialId() == serialId) return line;
    }
    return nullptr;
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
    index_.linesAt(point, nearLines_);
    return firstNear(nearLines_, point);
}

Constraint* Drawing::firstConstraintNear(Point point) const {
    index_.constraintsAt(point, nearConstraints_);
    return firstNear(nearConstraints_, point);
}

std::vector<Line*> Drawing::linesIn(const PixelBox& box) const {
    std::vector<Line*> found;
    index_.linesIn(box, found);
    std::sort(found.begin(), found.end(), drawnBefore<Line>);
    return found;
}

std::vector<Constraint*> Drawing::constraintsIn(const PixelBox& box) const {
    std::vector<Constraint*> found;
    index_.constraintsIn(box, found);
    std::sort(found.begin(), found.end(), drawnBefore<Constraint>);
    return found;
}

std::vector<Line*> Drawing::selectedLines() const {
    std::vector<Line*> found = index_.selectedLines();
    std::sort(found.begin(), found.end(), drawnBefore<Line>);
    return found;
}

std::vector<Constraint*> Drawing::joints() const {
    std::vector<Constraint*> found;
    index_.joints(found);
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
    Line* raw = lines_.append(std::move(line));
    index_.add(*raw);
    return raw;
}

Line* Drawing::addLine(const LineRecord& record, const Line* before) {
    auto line = std::make_unique<Line>(record.p1, record.p2);
    line->serialId_ = record.serialId;
    line->setColor(record.color);
    line->setWidth(record.width);
    line->setLabel(record.label);
    line->setSelected(record.selected);
    Line* raw = lines_.insert(before, std::move(line));
    index_.add(*raw);
    return raw;
}

Constraint* Drawing::addConstraint(std::unique_ptr<Constraint> constraint) {
    if (!constraint) return nullptr;
    renumber(*constraint);
    if (constraint->invalid == 1) ++invalidCount_;
    Constraint* raw = constraints_.append(std::move(constraint));
    raw->attach();
    index_.add(*raw);
    noteChanged(raw->serialId(), raw);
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
    if (record.kind == ConstraintKind::connection) {
        static_cast<ConnectionConstraint&>(*constraint).setJoint(record.anchorA);
    } else if (record.kind == ConstraintKind::parallel) {
        static_cast<ParallelConstraint&>(*constraint).setMidpoints(record.anchorA, record.anchorB);
    }
    if (constraint->invalid == 1) ++invalidCount_;
    Constraint* raw = constraints_.insert(before, std::move(constraint));
    if (raw == constraints_.back()) {
        raw->attach();
    } else {
        attachInOrder(raw);
    }
    index_.add(*raw);
    noteChanged(raw->serialId(), raw);
    return raw;
}

void Drawing::attachInOrder(Constraint* constraint) {
    // Each line lists its constraints in the drawing's order; one put back in
    // the middle goes before the first later one of the same line.
    auto it = constraints_.begin();
    while (*it != constraint) ++it;
    const auto later = ++it;
    for (Line* line : {constraint->lineA(), constraint->lineB()}) {
        if (line == nullptr) continue;
        const Constraint* next = nullptr;
        for (auto scan = later; scan != constraints_.end() && next == nullptr; ++scan) {
            if ((*scan)->lineA() == line || (*scan)->lineB() == line) next = *scan;
        }
        line->addConstraint(constraint, next);
    }
}

Constraint* Drawing::addConstraint(const ConstraintRecord& record, const Constraint* before) {
    Line* lineA = findLine(record.lineA);
    Line* lineB = record.lineB != 0 ? findLine(record.lineB) : nullptr;
    if (record.lineB != 0 && lineB == nullptr) return nullptr;
    return addConstraint(record, lineA, lineB, before);
}

void Drawing::removeConstraint(Constraint* constraint) {
    auto owned = constraints_.take(constraint);
    if (!owned) return;
    index_.remove(*owned);
    noteChanged(owned->serialId(), nullptr);
    if (owned->invalid == 1 && invalidCount_ > 0) --invalidCount_;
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
    if (contains(line)) index_.remove(*line);
    lines_.remove(line);
}

void Drawing::rewrite(Line& line, const LineRecord& record) {
    if (line.serialId_ != record.serialId) {
        line.serialId_ = record.serialId;
        noteLineConstraints(line);
    }
    line.setEndpoint(1, record.p1);
    line.setEndpoint(2, record.p2);
    line.setColor(record.color);
    line.setWidth(record.width);
    line.setLabel(record.label);
}

void Drawing::rewrite(Constraint& constraint, const ConstraintRecord& record) {
    if (contains(&constraint)) {
        if (constraint.serialId_ != record.serialId) noteChanged(constraint.serialId_, nullptr);
        noteChanged(record.serialId, &constraint);
    }
    constraint.serialId_ = record.serialId;
    if (contains(&constraint) && constraint.invalid != record.invalid) {
        if (record.invalid == 1) {
            ++invalidCount_;
        } else if (constraint.invalid == 1 && invalidCount_ > 0) {
            --invalidCount_;
        }
    }
    constraint.applied = record.applied;
    constraint.invalid = record.invalid;
    if (constraint.kind() == ConstraintKind::connection) {
        static_cast<ConnectionConstraint&>(constraint).setJoint(record.anchorA);
    } else if (constraint.kind() == ConstraintKind::parallel) {
        static_cast<ParallelConstraint&>(constraint).setMidpoints(record.anchorA, record.anchorB);
    }
}

void Drawing::clear() {
    changes_ = {true, {}};
    index_.clear();
    constraints_.clear();
    lines_.clear();
    invalidCount_ = 0;
}

void Drawing::markInvalid(Constraint* constraint) {
    if (constraint->invalid != 1 && contains(constraint)) ++invalidCount_;
    constraint->invalid = 1;
    if (contains(constraint)) noteChanged(constraint->serialId(), constraint);
}

DrawingState Drawing::state() const {
    DrawingState state;
    state.lines.reserve(lines_.size());
    for (const Line* line : lines_) state.lines.push_back(recordOf(*line));
    state.constraints.reserve(constraints_.size());
    for (const Constraint* constraint : constraints_) {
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
