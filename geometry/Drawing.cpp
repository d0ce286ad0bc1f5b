/*
 * Holds a drawing's lines and constraints with the id maps, facts and spatial index that find
 * them, and keeps a journal from which a step can be undone, redone or rolled back. Objects enter
 * through insertLine and insertConstraint and leave through removeLine and removeConstraint, which
 * keep lists, maps, index and invalid count in step. While journaling is on, before-images are
 * written down ahead of a change; readPart compares them with the live objects, and applyImages
 * plays the result either way. Swapping whole contents ends a journal part, so an edit is a run of
 * parts with boundaries between them. Constraints point at their lines, so lines go in first and
 * come out last.
 */
#include "geometry/Drawing.h"

#include <algorithm>
#include <limits>
#include <list>
#include <string>
#include <tuple>
#include <utility>
#include <variant>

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
    // A missing line is written as id 0, which addConstraint reads back as no second line.
    record.lineA = constraint.lineA() != nullptr ? constraint.lineA()->serialId() : 0;
    record.lineB = constraint.lineB() != nullptr ? constraint.lineB()->serialId() : 0;
    record.connectionType = constraint.connectionType();
    record.applied = constraint.applied;
    record.invalid = constraint.invalid;
    std::tie(record.anchorA, record.anchorB) = constraint.anchors();
    return record;
}

// The result is null for an unknown kind, a missing first line, a two-line kind without its
// second, or a joint type the row's make turns down, so a caller must test it.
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

// Whatever is not a Line is cast to Constraint unchecked, so a third kind of object needs its own
// branch here before it can be journaled.
ObjectRecord objectRecordOf(const GraphicObject& object) {
    if (const auto* line = dynamic_cast<const Line*>(&object)) return recordOf(*line);
    return recordOf(static_cast<const Constraint&>(object));
}

bool Drawing::holds(const GraphicObject& object) const {
    if (const auto* line = dynamic_cast<const Line*>(&object)) return contains(line);
    if (const auto* constraint = dynamic_cast<const Constraint*>(&object)) {
        return contains(constraint);
    }
    return false;
}

// Must be called before the change it guards. The first touch in a part stores the before-image;
// later ones find the object in the map and return, so the record stays as it was when the part
// began. An object added during the part is in the map too, without a before-image, and needs
// none.
void Drawing::touch(GraphicObject& object) {
    if (!journaling_ || journal_.at.count(&object) != 0 || !holds(object)) return;
    journal_.touched.push_back(Touched{&object, objectRecordOf(object)});
    // The list and the map must agree: if the map entry cannot be made, the record just pushed is
    // taken off again.
    try {
        journal_.at.emplace(&object, journal_.touched.size() - 1);
    } catch (...) {
        journal_.touched.pop_back();
        throw;
    }
}

// The object must have its final id by now, because createdId is copied here and readPart matches
// it against the ink.
void Drawing::journalAdded(GraphicObject& object) {
    if (!journaling_) return;
    journal_.touched.push_back(Touched{&object, std::nullopt, object.serialId()});
    try {
        journal_.at[&object] = journal_.touched.size() - 1;
    } catch (...) {
        journal_.touched.pop_back();
        throw;
    }
    ++journal_.newLive;
}

// Takes back journalAdded when an insert fails. It runs inside catch blocks, so it must not throw,
// and it does nothing if journaling is off or the object has no entry.
void Drawing::forgetAdded(GraphicObject& object) noexcept {
    if (!journaling_) return;
    const auto found = journal_.at.find(&object);
    if (found == journal_.at.end()) return;
    if (found->second + 1 == journal_.touched.size()) journal_.touched.pop_back();
    journal_.at.erase(found);
    --journal_.newLive;
}

// Walks from the object towards the end of the list and returns the id of the first follower that
// was there when the part began, or 0 if there is none. With 5, 9, 7 in the list and 9 new in this
// part, removing 5 gives 7.
template <class T>
std::int32_t Drawing::placeAmongFound(const DrawingList<T>& list, const T* object) const {
    // The objects that came in during the step are not where it goes back.
    for (const T* next = list.next(object); next != nullptr; next = list.next(next)) {
        const auto found = journal_.at.find(next);
        // No entry means the follower is untouched, so its present id is also its id at the start
        // of the part.
        if (found == journal_.at.end()) return next->serialId();
        const Touched& entry = journal_.touched[found->second];
        // A touched follower may have been renumbered since, so the id comes from its
        // before-image.
        if (entry.before) return serialIdOf(*entry.before);
    }
    return 0;
}

// Must run while the object is still in its list, since its place is read from the objects after
// it.
void Drawing::journalRemoval(GraphicObject& object) {
    if (!journaling_ || !holds(object)) return;
    // This makes sure there is an entry, so the lookup below cannot miss.
    touch(object);
    const auto found = journal_.at.find(&object);
    Touched& entry = journal_.touched[found->second];
    if (entry.before) {
        if (const auto* line = dynamic_cast<const Line*>(&object)) {
            entry.beforeNext = placeAmongFound(contents_->lines_, line);
        } else {
            entry.beforeNext =
                placeAmongFound(contents_->constraints_, static_cast<const Constraint*>(&object));
        }
    } else {
        // It came in and went within the same part, so it no longer counts among the new live
        // objects that clear compares with the total.
        --journal_.newLive;
    }
    // Numbers start at 1, which leaves 0 free in readPart for ink that never came in.
    entry.removal = ++journal_.removals;
    // The object is about to be destroyed and a later one may get the same address, so neither the
    // entry nor the map may keep the pointer.
    entry.object = nullptr;
    journal_.at.erase(found);
}

// Covers the id map, the observer and the facts; the spatial index is filled separately by the
// insert methods, after this.
void Drawing::listed(Line* line) {
    contents_->lineById_[line->serialId()] = line;
    line->setRecordObserver(&journaler_);
    contents_->facts_.add(*line);
}

void Drawing::listed(Constraint* constraint) {
    contents_->constraintById_[constraint->serialId()] = constraint;
    constraint->setRecordObserver(&journaler_);
    contents_->facts_.add(*constraint);
}

void Drawing::unlisted(Line* line) {
    // The map entry goes only if it names this very line. An insert that failed before listing it
    // may come through here, and another line under the same id must stay findable.
    if (findLine(line->serialId()) == line) contents_->lineById_.erase(line->serialId());
    line->setRecordObserver(nullptr);
    contents_->facts_.remove(*line);
}

void Drawing::unlisted(Constraint* constraint) {
    if (findConstraint(constraint->serialId()) == constraint) {
        contents_->constraintById_.erase(constraint->serialId());
    }
    constraint->setRecordObserver(nullptr);
    contents_->facts_.remove(*constraint);
}

// An object the drawing does not list just takes the number. Comparing the pointer found with the
// object tells a line from a constraint of the same id, and a listed object from an unlisted one.
void Drawing::changeId(GraphicObject& object, std::int32_t now) {
    const std::int32_t was = object.serialId_;
    // Without this return the steps below would erase the entry they had just written.
    if (was == now) return;
    // Listed under the new id first: out of memory, the object keeps the id
    // it is listed under.
    if (Line* line = findLine(was); line == &object) {
        contents_->lineById_[now] = line;
        object.serialId_ = now;
        contents_->lineById_.erase(was);
    } else if (Constraint* constraint = findConstraint(was); constraint == &object) {
        contents_->constraintById_[now] = constraint;
        object.serialId_ = now;
        contents_->constraintById_.erase(was);
    } else {
        object.serialId_ = now;
    }
}

// The counter holds the last id given out. If maxSerialId were 10, a counter of 9 would still give
// 10, and the next call would throw and leave the counter as it is.
std::int32_t Drawing::takeSerialId() {
    if (serialCounter_ >= maxSerialId) {
        throw Refusal("The drawing has used up its serial ids (" + std::to_string(maxSerialId) +
                      "): nothing more can be added to it");
    }
    return ++serialCounter_;
}

// For an object not yet in the drawing this merely hands out an id, as makeLine and addConstraint
// use it. For a held one the before-images must be taken first, or they would carry the new id.
void Drawing::renumber(GraphicObject& object) {
    if (journaling_ && holds(object)) {
        // Its constraints name it by id.
        if (const auto* line = dynamic_cast<const Line*>(&object)) {
            for (Constraint* constraint : line->constraints()) touch(*constraint);
        }
        touch(object);
    }
    changeId(object, takeSerialId());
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
        // The order test comes before isNear, so nearness is worked out only for a candidate that
        // would replace the best so far. With keys 7, 3, 5 and all of them near, 7 is taken, 3
        // replaces it and 5 is not tested.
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
    // Unlike the lines of linesIn, these are not taken to arrive in drawing order, so they are
    // sorted here.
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

// The ids come back ascending, the order selectOnly needs for its search.
std::vector<std::int32_t> Drawing::selectedIds() const {
    std::vector<std::int32_t> ids;
    for (const Line* line : contents_->facts_.selectedLines()) ids.push_back(line->serialId());
    std::sort(ids.begin(), ids.end());
    return ids;
}

// The ids must be sorted ascending, because membership is tested by binary search. With 2 and 5
// selected and ids 5 and 8 given, 2 is deselected and 8 selected while 5 stays; an id no line has
// is passed over.
void Drawing::selectOnly(const std::vector<std::int32_t>& ids) {
    // A copy: deselecting changes the index's list.
    const std::vector<Line*> selected = contents_->facts_.selectedLines();
    for (Line* line : selected) {
        if (!std::binary_search(ids.begin(), ids.end(), line->serialId())) {
            line->setSelected(false);
        }
    }
    for (const std::int32_t id : ids) {
        if (Line* line = findLine(id)) line->setSelected(true);
    }
}

std::vector<Constraint*> Drawing::joints() const {
    std::vector<Constraint*> found;
    found.reserve(contents_->facts_.jointCount());
    contents_->index_.joints(found);
    std::sort(found.begin(), found.end(), drawnBefore<Constraint>);
    return found;
}

// The id is taken from the counter here, although the line is not in the drawing yet; addLine then
// keeps it.
std::unique_ptr<Line> Drawing::makeLine(Point a, Point b) {
    auto line = std::make_unique<Line>(a, b);
    renumber(*line);
    return line;
}

// The pointer is taken by reference because insertLine, if it fails after the list took the line,
// gives the line back through it.
Line* Drawing::addLine(std::unique_ptr<Line>&& line) {
    if (!line) return nullptr;
    return insertLine(line, nullptr);
}

// Puts a recorded line back under its own id. The serial counter is not moved, so the caller must
// see to it that the counter already covers that id, as restore does by setting it first.
Line* Drawing::addLine(const LineRecord& record, const Line* before) {
    auto line = std::make_unique<Line>(record.p1, record.p2);
    line->serialId_ = record.serialId;
    // The fields are set before the line is listed, so they are part of its arrival and leave no
    // before-image.
    line->setColor(record.color);
    line->setWidth(record.width);
    line->setLabel(record.label);
    line->setSelected(record.selected);
    return insertLine(line, before);
}

void Drawing::letGo(GraphicObject& object) noexcept {
    // An add that failed part way may have listed the object without
    // watching it: the index must not keep it once it is destroyed.
    object.setPlaceObserver(&contents_->index_);
    contents_->index_.remove(object);
}

Line* Drawing::insertLine(std::unique_ptr<Line>& line, const Line* before) {
    Line& object = *line;
    // Written down first: a failure below takes the line out again.
    journalAdded(object);
    // Stays null until the list owns the line, which tells the handler below whether there is
    // anything to take out or just a journal entry to forget.
    Line* raw = nullptr;
    try {
        raw = contents_->lines_.insert(before, std::move(line));
        listed(raw);
        contents_->index_.add(*raw);
    } catch (...) {
        if (raw != nullptr) {
            letGo(*raw);
            unlisted(raw);
            line = contents_->lines_.take(raw);
        }
        forgetAdded(object);
        throw;
    }
    return raw;
}

// The constraint gets a fresh id here, before insertConstraint writes it down, so the journal
// records the final one. A null pointer adds nothing and returns null.
Constraint* Drawing::addConstraint(std::unique_ptr<Constraint> constraint) {
    if (!constraint) return nullptr;
    renumber(*constraint);
    return insertConstraint(std::move(constraint), nullptr);
}

// Both lines must already be in this drawing. Null is returned, with nothing added, when one is
// not or when the record describes no constraint that can be made.
Constraint* Drawing::addConstraint(const ConstraintRecord& record, Line* lineA, Line* lineB,
                                   const Constraint* before) {
    if (!contains(lineA) || (lineB != nullptr && !contains(lineB))) return nullptr;
    auto constraint = makeConstraint(record.kind, lineA, lineB, record.connectionType);
    if (!constraint) return nullptr;
    // The id and the invalid flag must be in place before the insert, which files the constraint
    // under that id and counts it if the flag is 1.
    constraint->serialId_ = record.serialId;
    constraint->applied = record.applied;
    constraint->invalid = record.invalid;
    constraint->setAnchors(record.anchorA, record.anchorB);
    return insertConstraint(std::move(constraint), before);
}

Constraint* Drawing::insertConstraint(std::unique_ptr<Constraint> constraint,
                                      const Constraint* before) {
    Constraint& object = *constraint;
    journalAdded(object);
    Constraint* raw = nullptr;
    try {
        raw = contents_->constraints_.insert(before, std::move(constraint));
        // A constraint that lands last in the drawing also comes last among those of its lines, so
        // a plain attach will do; elsewhere the place in each line's list has to be searched for.
        if (raw == contents_->constraints_.back()) {
            raw->attach();
        } else {
            attachInOrder(raw);
        }
        listed(raw);
        contents_->index_.add(*raw);
    } catch (...) {
        // Detached before the list destroys it, so that its lines are not left pointing at a dead
        // object.
        if (raw != nullptr) {
            letGo(*raw);
            unlisted(raw);
            raw->detach();
            contents_->constraints_.remove(raw);
        }
        forgetAdded(object);
        throw;
    }
    // Counted after the last step that can fail, so a failed add leaves the count alone. Just the
    // value 1 counts as invalid.
    if (raw->invalid == 1) ++contents_->invalidCount_;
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
            // A constraint attached to the line but not in the drawing has no place in the
            // drawing's order, so it is skipped.
            if (other == constraint || !contains(other)) continue;
            // Relies on the line's list being in order already. With keys 2, 4, 9 and a new 5, the
            // walk passes 9, stops at 4, and the new one goes in before 9.
            if (other->orderKey() < constraint->orderKey()) break;
            at = it;
        }
        line->addConstraint(constraint, at);
    }
}

Constraint* Drawing::addConstraint(const ConstraintRecord& record, const Constraint* before) {
    Line* lineA = findLine(record.lineA);
    Line* lineB = record.lineB != 0 ? findLine(record.lineB) : nullptr;
    // A second line that is named but not found refuses the record, so that it is not mistaken for
    // a constraint without one.
    if (record.lineB != 0 && lineB == nullptr) return nullptr;
    return addConstraint(record, lineA, lineB, before);
}

// The journal comes first, while the constraint still has its place in the list. The local pointer
// then owns it, so it outlives its removal from the index and the maps and is destroyed on return,
// after it has been detached.
void Drawing::removeConstraint(Constraint* constraint) {
    if (!contains(constraint)) return;
    journalRemoval(*constraint);
    auto owned = contents_->constraints_.take(constraint);
    contents_->index_.remove(*owned);
    unlisted(owned.get());
    if (owned->invalid == 1 && contents_->invalidCount_ > 0) --contents_->invalidCount_;
    owned->detach();
}

// The constraints go before the line because they point at it. The loop takes the front one until
// none is left, which depends on each pass shortening the line's list. Their removal numbers are
// therefore lower than the line's, and readPart sorts by those.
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
        journalRemoval(*line);
        contents_->index_.remove(*line);
        unlisted(line);
    }
    contents_->lines_.remove(line);
}

// The record's selection is not written; applyImages sets it separately when asked. The touch
// comes first so that the before-image holds the old id.
void Drawing::rewrite(Line& line, const LineRecord& record) {
    touch(line);
    changeId(line, record.serialId);
    line.setEndpoint(1, record.p1);
    line.setEndpoint(2, record.p2);
    line.setColor(record.color);
    line.setWidth(record.width);
    line.setLabel(record.label);
}

// Writes the id, the flags and the anchors. The kind, the lines and the connection type are left
// alone; when a line is renumbered, the constraint's record follows by itself, because recordOf
// reads the id from the line.
void Drawing::rewrite(Constraint& constraint, const ConstraintRecord& record) {
    touch(constraint);
    changeId(constraint, record.serialId);
    // The count moves only for a held constraint whose flag really changes: 0 to 1 adds one, 1 to
    // 0 takes one off, and equal values do nothing.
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

// Without a journal the contents are destroyed on the spot. With one, they are kept whole as the
// undo image, which spares recording the objects one by one.
void Drawing::clear() {
    if (journaling_) {
        const std::size_t held = contents_->lines_.size() + contents_->constraints_.size();
        if (held == 0) return;
        if (journal_.newLive == held) {
            // All of it came in during the step: nothing to keep, and its
            // entries go with it (those of objects gone before stay).
            std::erase_if(journal_.touched, [](const Touched& t) { return t.object != nullptr; });
            journal_.at.clear();
            journal_.newLive = 0;
            // The returned contents are dropped at once, which destroys the objects. The entries
            // pointing at them were removed above.
            setAside();
            return;
        }
        // The step's changes so far end a part; the contents are the
        // before-image of everything after it.
        auto fresh = std::make_unique<DrawingContents>();
        // Measured before the swap, after which contents_ is the fresh, empty one.
        const std::size_t bytes = contents_->memoryBytes();
        // Has to run before the contents change hands, since readPart reads the live objects and
        // their neighbours from contents_.
        endPart(Boundary{});
        journal_.boundaries.back().owned = {swapContents(std::move(fresh)), bytes};
        return;
    }
    // The maps, index and facts are emptied before the lists destroy what they refer to, and
    // constraints go before the lines they point at.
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
    return swapContents(std::make_unique<DrawingContents>());
}

std::unique_ptr<DrawingContents> Drawing::swapContents(std::unique_ptr<DrawingContents> fresh) {
    // Told first: should the listener fail, nothing has moved.
    FootprintListener* listener = contents_->index_.footprintListener();
    const bool drawn = !contents_->lines_.empty() || !contents_->constraints_.empty();
    if (drawn && listener != nullptr) listener->footprintTouched(everywhere);
    // The listener follows the contents on show. It is taken off the old index so that contents
    // set aside report nothing.
    fresh->index_.setFootprintListener(listener);
    contents_->index_.setFootprintListener(nullptr);
    return std::exchange(contents_, std::move(fresh));
}

// Whatever the drawing held until now is destroyed by the assignment at the end, so it must be
// written down already or no longer wanted. Empty input changes nothing.
void Drawing::putBack(std::unique_ptr<DrawingContents> contents) {
    if (!contents) return;
    FootprintListener* listener = contents_->index_.footprintListener();
    const bool drawn = !contents->lines_.empty() || !contents->constraints_.empty();
    if (drawn && listener != nullptr) listener->footprintTouched(everywhere);
    contents->index_.setFootprintListener(listener);
    contents_ = std::move(contents);
}

DrawingContents::~DrawingContents() {
    // The index lets go of the objects before they go; nobody hears of it.
    index_.setFootprintListener(nullptr);
    index_.clear();
}

// An estimate that visits no object: each constraint is counted at the size of the largest class.
// Ten lines and four constraints give the contents' own size, ten times a line plus 240, and four
// times the largest constraint plus 240. The text of long labels is not counted.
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

// The count grows just when a held constraint turns invalid, so marking twice counts once. One not
// yet in the drawing merely gets the flag, and insertConstraint counts it when it comes in.
void Drawing::markInvalid(Constraint* constraint) {
    if (constraint->invalid != 1 && contains(constraint)) {
        touch(*constraint);
        ++contents_->invalidCount_;
    }
    constraint->invalid = 1;
}

// Leaves the serial counter to the caller, because contents set aside have none of their own.
DrawingState Drawing::stateOf(const DrawingContents& contents) {
    DrawingState state;
    state.lines.reserve(contents.lines_.size());
    for (const Line* line : contents.lines_) state.lines.push_back(recordOf(*line));
    state.constraints.reserve(contents.constraints_.size());
    for (const Constraint* constraint : contents.constraints_) {
        state.constraints.push_back(recordOf(*constraint));
    }
    return state;
}

DrawingState Drawing::state() const {
    DrawingState state = stateOf(*contents_);
    state.serialCounter = serialCounter_;
    return state;
}

// Lines go in first because the constraints look theirs up by id. If one constraint cannot be
// added, the drawing is emptied and false returned, while the counter keeps the value from the
// state.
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

// ---- the journal --------------------------------------------------------------

void Drawing::keepJournal(bool keep) {
    // Switching either way throws away what was recorded and notes the present counter as the one
    // a rollback returns to.
    journaling_ = keep;
    dropJournal();
}

void Drawing::dropJournal() noexcept {
    journal_.touched.clear();
    journal_.at.clear();
    // Contents still owned by a boundary are destroyed here, so commitJournal moves them out
    // first.
    journal_.parts.clear();
    journal_.boundaries.clear();
    journal_.newLive = 0;
    journal_.removals = 0;
    journal_.serialAtOpen = serialCounter_;
}

namespace {

// The numbers must match the order of the alternatives in ObjectRecord, lines before constraints,
// since readPart and applyImages go by the variant's index.
std::size_t kindOf(const GraphicObject& object) {
    return dynamic_cast<const Line*>(&object) != nullptr ? 0 : 1;
}

ObjectImages withoutSelection(const ObjectImages& part) {
    ObjectImages images;
    images.removed = part.removed;
    images.added = part.added;
    for (const auto& pair : part.rewritten) {
        if (!sameButSelection(pair.first, pair.second)) images.rewritten.push_back(pair);
    }
    return images;
}

}  // namespace

// Sorts the open part's entries by what they have. A before-image and a live object make a rewrite
// if the two differ; a before-image alone makes a removal; a live object alone makes an addition;
// one that came and went leaves nothing. An object whose created id is in the ink counts as having
// been there before, with the ink record as its before-image.
ObjectImages Drawing::readPart(const std::vector<ObjectRecord>& ink, bool withSelection) const {
    ObjectImages images;
    // The ink, by id: there before the part, as cut, whatever became of it.
    std::unordered_map<std::int32_t, std::size_t> inkAt;
    for (std::size_t i = 0; i < ink.size(); ++i) inkAt.emplace(serialIdOf(ink[i]), i);
    // When each ink object left (0: never came in), and whether it stays.
    std::vector<std::uint32_t> inkRemoval(ink.size(), 0);
    std::vector<char> inkStays(ink.size(), 0);
    // Starts at 1 and is cleared once an entry matches. Ink still marked after the loop never came
    // in and is listed as removed with number 0.
    std::vector<char> inkGone(ink.size(), 1);

    struct Gone {
        PlacedRecord placed;
        std::uint32_t removal;
        std::size_t inkIndex;
    };
    constexpr std::size_t notInk = static_cast<std::size_t>(-1);
    std::vector<Gone> gone;
    std::vector<const GraphicObject*> fresh;
    for (const Touched& entry : journal_.touched) {
        const ObjectRecord* was = entry.before ? &*entry.before : nullptr;
        std::size_t inkIndex = notInk;
        // Matched by the id it was created with, so an object renumbered later in the part is
        // still recognised as ink.
        if (was == nullptr && !inkAt.empty()) {
            if (const auto found = inkAt.find(entry.createdId); found != inkAt.end()) {
                inkIndex = found->second;
                was = &ink[inkIndex];
            }
        }
        if (entry.object != nullptr) {
            if (inkIndex != notInk) {
                inkStays[inkIndex] = 1;
                inkGone[inkIndex] = 0;
            }
            if (was == nullptr) {
                fresh.push_back(entry.object);
                continue;
            }
            ObjectRecord now = objectRecordOf(*entry.object);
            if (withSelection ? !(*was == now) : !sameButSelection(*was, now)) {
                images.rewritten.emplace_back(*was, std::move(now));
            }
        } else if (was != nullptr) {
            if (inkIndex != notInk) {
                inkRemoval[inkIndex] = entry.removal;
                inkGone[inkIndex] = 0;
            }
            gone.push_back({{*was, entry.beforeNext}, entry.removal, inkIndex});
        }
    }
    // Ink that never came in went first.
    for (std::size_t i = 0; i < ink.size(); ++i) {
        if (inkGone[i]) gone.push_back({{ink[i], 0}, 0, i});
    }
    if (!ink.empty()) {
        // The ink stood at the end of its list, in its order: a gone object
        // of its kind that had nothing found after it stood before the ink,
        // and gone ink before the next ink still there when it went.
        const std::int32_t firstInk = serialIdOf(ink.front());
        for (Gone& g : gone) {
            if (g.inkIndex == notInk) {
                if (g.placed.nextId == 0 && g.placed.record.index() == ink.front().index()) {
                    g.placed.nextId = firstInk;
                }
                continue;
            }
            for (std::size_t j = g.inkIndex + 1; j < ink.size(); ++j) {
                // Take ink 11, 12, 13 with 13 staying. If 11 went as removal 3 and 12 as removal
                // 5, then 12 was still there and 11 goes before 12. If 12 went first, 11 goes
                // before 13.
                if (inkStays[j] || inkRemoval[j] > g.removal) {
                    g.placed.nextId = serialIdOf(ink[j]);
                    break;
                }
            }
        }
    }
    std::sort(gone.begin(), gone.end(),
              [](const Gone& a, const Gone& b) { return a.removal > b.removal; });
    // Put back in the reverse of the order they went, each before the id it
    // names, they stand as before; found here once, so that undo puts each
    // run back front to back before the first object that stayed (each line
    // then lists its constraints put back at the end, not at the front).
    constexpr std::size_t stayed = static_cast<std::size_t>(-1);
    std::list<std::pair<std::int32_t, std::size_t>> order;  // id, index in gone or stayed
    std::unordered_map<std::int32_t, decltype(order)::iterator> inOrder;
    // The end (id 0) stays last; each run stands just before what it names,
    // and runs before different objects never mix.
    inOrder.emplace(0, order.insert(order.end(), {0, stayed}));
    // Say 2, 3, 4 stood in a row, 2 went first (before 3) and then 3 (before 4). Newest first, 3
    // is placed before 4 and then 2 before 3, giving 2, 3, 4.
    for (std::size_t i = 0; i < gone.size(); ++i) {
        const std::int32_t next = gone[i].placed.nextId;
        auto found = inOrder.find(next);
        if (found == inOrder.end()) {
            found = inOrder.emplace(next, order.insert(order.begin(), {next, stayed})).first;
        }
        const auto at = found->second;
        inOrder[serialIdOf(gone[i].placed.record)] =
            order.insert(at, {serialIdOf(gone[i].placed.record), i});
    }
    std::int32_t anchor = 0;
    // Read from the back, each gone object takes the nearest staying id behind it. In the example
    // above both 3 and 2 get 4, so putting back 2 and then 3 before 4 restores the row.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        if (it->second == stayed) {
            anchor = it->first;
        } else {
            gone[it->second].placed.nextId = anchor;
        }
    }
    images.removed.reserve(gone.size());
    // Lines are written before constraints here because applyImages, going back, puts these in as
    // they stand without sorting by kind.
    for (std::size_t kind = 0; kind < std::variant_size_v<ObjectRecord>; ++kind) {
        for (const auto& [id, index] : order) {
            if (index != stayed && gone[index].placed.record.index() == kind) {
                images.removed.push_back(std::move(gone[index].placed));
            }
        }
    }

    // What came in, kind by kind in drawing order, each placed before the
    // first later object that did not (found back to front).
    const auto orderKey = [](const GraphicObject* object) {
        if (const auto* line = dynamic_cast<const Line*>(object)) return line->orderKey();
        return static_cast<const Constraint*>(object)->orderKey();
    };
    std::sort(fresh.begin(), fresh.end(), [&](const GraphicObject* a, const GraphicObject* b) {
        const std::size_t ka = kindOf(*a);
        const std::size_t kb = kindOf(*b);
        return ka != kb ? ka < kb : orderKey(a) < orderKey(b);
    });
    std::unordered_map<const GraphicObject*, std::int32_t> nextOf;
    nextOf.reserve(fresh.size());
    // Going backwards, the follower's answer is already known if it is new too. In 5, 20, 21, 8
    // with 20 and 21 new, 21 gets 8, and 20 finds 21 in the map and also gets 8.
    for (std::size_t i = fresh.size(); i-- > 0;) {
        const GraphicObject* object = fresh[i];
        const GraphicObject* next = nullptr;
        if (const auto* line = dynamic_cast<const Line*>(object)) {
            next = contents_->lines_.next(line);
        } else {
            next = contents_->constraints_.next(static_cast<const Constraint*>(object));
        }
        const auto found = nextOf.find(next);
        nextOf[object] = next == nullptr         ? 0
                         : found != nextOf.end() ? found->second
                                                 : next->serialId();
    }
    images.added.reserve(fresh.size());
    for (const GraphicObject* object : fresh) {
        images.added.push_back({objectRecordOf(*object), nextOf[object]});
    }
    return images;
}

// Closes the open part at a point where whole contents change hands; parts[i] is what happened
// just before boundaries[i]. The reading and reserving that can fail come first, so a failure
// leaves the journal as it was.
void Drawing::endPart(Boundary boundary) {
    // Read with the selection, because a rollback restores it; readJournal strips it from the
    // edit.
    ObjectImages part = readPart({}, true);
    journal_.parts.reserve(journal_.parts.size() + 1);
    journal_.boundaries.reserve(journal_.boundaries.size() + 1);
    // Nothing below allocates.
    journal_.parts.push_back(std::move(part));
    journal_.boundaries.push_back(std::move(boundary));
    journal_.touched.clear();
    journal_.at.clear();
    journal_.newLive = 0;
}

// An edit has one part more than it has asides: a single clear in the step gives two parts and one
// aside. The ink belongs to the last part. The journal itself is left as it is, and the asides
// stay empty until commitJournal fills them.
DrawingEdit Drawing::readJournal(const std::vector<ObjectRecord>& ink) const {
    DrawingEdit edit;
    edit.parts.reserve(journal_.parts.size() + 1);
    for (const ObjectImages& part : journal_.parts) edit.parts.push_back(withoutSelection(part));
    edit.parts.push_back(readPart(ink, false));
    edit.asides.resize(journal_.boundaries.size());
    return edit;
}

// Only moves are made here, so nothing can fail once the edit has been read. The edit must come
// from readJournal on the same journal, so that the asides line up with the boundaries.
void Drawing::commitJournal(DrawingEdit& edit) noexcept {
    for (std::size_t i = 0; i < edit.asides.size() && i < journal_.boundaries.size(); ++i) {
        edit.asides[i] = std::move(journal_.boundaries[i].owned);
    }
    dropJournal();
}

// Here a change of selection counts, since whole records are compared. An object changed and
// changed back does not, nor does one that came and went within the open part.
bool Drawing::journalShowsChange() const {
    if (!journal_.parts.empty()) return true;
    for (const Touched& entry : journal_.touched) {
        if (entry.object == nullptr) {
            if (entry.before) return true;
        } else if (!entry.before || !(*entry.before == objectRecordOf(*entry.object))) {
            return true;
        }
    }
    return false;
}

// A boundary either owns the contents a clear set aside or names the slot they were moved to or
// from. The move is reversed: contents sent to the slot come back, and contents taken from it
// return there, leaving the drawing empty.
void Drawing::undoBoundary(Boundary& boundary) {
    if (boundary.owned.contents) {
        putBack(std::move(boundary.owned.contents));
    } else if (boundary.slot != nullptr) {
        if (boundary.toSlot) {
            putBack(std::move(boundary.slot->contents));
        } else {
            boundary.slot->contents = setAside();
        }
    }
}

void Drawing::rollBackJournal() {
    // Read before anything is changed, because it needs the entries and the live objects as the
    // step left them.
    const ObjectImages last = readPart({}, true);
    // A change that failed part way may have left the spatial index half
    // done: it is made afresh from the objects once they are back.
    FootprintListener* listener = contents_->index_.footprintListener();
    contents_->index_.setFootprintListener(nullptr);
    contents_->index_.clear();
    // Off while the images are applied, or the rollback would write itself into the journal it is
    // reading.
    journaling_ = false;
    const auto reopen = [this, listener] {
        contents_->index_.setFootprintListener(listener);
        journaling_ = true;
        dropJournal();
    };
    try {
        applyImages(last, false, true);
        // With one boundary the order is the last part, undone above, then boundary 0, then part
        // 0. The contents must be swapped back before a part is undone, because its objects live
        // in them.
        for (std::size_t i = journal_.boundaries.size(); i-- > 0;) {
            undoBoundary(journal_.boundaries[i]);
            applyImages(journal_.parts[i], false, true);
        }
        // Undoing a boundary may have brought in other contents with an index of their own, so
        // whichever index is in place now is emptied and refilled.
        contents_->index_.clear();
        for (Line* line : contents_->lines_) contents_->index_.add(*line);
        for (Constraint* constraint : contents_->constraints_) contents_->index_.add(*constraint);
    } catch (...) {
        reopen();
        throw;
    }
    // Reached only when everything went back. The ids handed out during the step become free
    // again.
    serialCounter_ = journal_.serialAtOpen;
    reopen();
    // The listener was detached throughout, so one report of the whole area stands in for the
    // single changes.
    if (listener != nullptr) listener->footprintTouched(everywhere);
}

// Works on a scratch copy, undoing the journal there part by part, so this drawing and its journal
// stay as they are.
DrawingState Drawing::journalStartState() const {
    Drawing scratch;
    scratch.restore(state());
    const ObjectImages last = readPart({}, true);
    scratch.applyImages(last, false, true);
    for (std::size_t i = journal_.boundaries.size(); i-- > 0;) {
        const Boundary& boundary = journal_.boundaries[i];
        if (boundary.owned.contents) {
            // The contents are copied out as records, not moved, since the boundary still has to
            // own them for a rollback or a commit.
            DrawingState aside = stateOf(*boundary.owned.contents);
            aside.serialCounter = scratch.serialCounter();
            scratch.restore(aside);
        }
        scratch.applyImages(journal_.parts[i], false, true);
    }
    DrawingState start = scratch.state();
    start.serialCounter = journal_.serialAtOpen;
    return start;
}

// Exchanges the drawing's whole contents with a slot. Filling the slot leaves the drawing empty;
// an empty slot has nothing to give, so that call does nothing.
void Drawing::moveContents(SetAsideContents& slot, bool toSlot) {
    if (toSlot) {
        auto fresh = std::make_unique<DrawingContents>();
        // The boundary keeps the slot's address, so the slot must stay where it is until the
        // journal is dropped. For applyEdit this means the edit's asides must not be resized or
        // destroyed before then.
        if (journaling_) endPart(Boundary{{}, &slot, true});
        slot.contents = swapContents(std::move(fresh));
    } else {
        if (!slot.contents) return;
        if (journaling_) endPart(Boundary{{}, &slot, false});
        putBack(std::move(slot.contents));
    }
}

// With three parts and two asides, going forward runs part 0, aside 0, part 1, aside 1, part 2.
// Going back runs exactly the reverse, part 2 first and part 0 last.
void Drawing::applyEdit(DrawingEdit& edit, bool forward) {
    const std::size_t parts = edit.parts.size();
    if (forward) {
        for (std::size_t i = 0; i < parts; ++i) {
            applyImages(edit.parts[i], true, false);
            if (i < edit.asides.size()) moveContents(edit.asides[i], true);
        }
    } else {
        for (std::size_t i = parts; i-- > 0;) {
            applyImages(edit.parts[i], false, false);
            if (i > 0 && i - 1 < edit.asides.size()) moveContents(edit.asides[i - 1], false);
        }
    }
}

GraphicObject* Drawing::findByRecord(const ObjectRecord& record) const {
    if (std::holds_alternative<LineRecord>(record)) return findLine(serialIdOf(record));
    return findConstraint(serialIdOf(record));
}

// Works in three steps: objects go out, the ones that stayed are rewritten, and objects come in.
// Undo and redo leave the selection as it is, while a rollback asks for it to be restored.
void Drawing::applyImages(const ObjectImages& images, bool forward, bool withSelection) {
    const auto& gone = forward ? images.removed : images.added;
    // Later kinds first out: a constraint goes before its lines.
    for (std::size_t kind = std::variant_size_v<ObjectRecord>; kind-- > 0;) {
        for (const PlacedRecord& placed : gone) {
            if (placed.record.index() != kind) continue;
            GraphicObject* object = findByRecord(placed.record);
            // May have gone already along with something removed earlier, so a missing object is
            // passed over.
            if (object == nullptr) continue;
            if (kind == 0) {
                removeLine(static_cast<Line*>(object));
            } else {
                removeConstraint(static_cast<Constraint*>(object));
            }
        }
    }
    // Every object rewritten is found before any takes another id.
    std::vector<GraphicObject*> found;
    found.reserve(images.rewritten.size());
    for (const auto& [before, after] : images.rewritten) {
        found.push_back(findByRecord(forward ? before : after));
    }
    // Has to come before the putting in. The ids that placed records name as neighbours are those
    // of the state being reached, and the survivors carry those ids only after this loop.
    for (std::size_t i = 0; i < found.size(); ++i) {
        if (found[i] == nullptr) continue;
        const ObjectRecord& to = forward ? images.rewritten[i].second : images.rewritten[i].first;
        if (const auto* line = std::get_if<LineRecord>(&to)) {
            rewrite(*static_cast<Line*>(found[i]), *line);
            if (withSelection) found[i]->setSelected(line->selected);
        } else {
            rewrite(*static_cast<Constraint*>(found[i]), std::get<ConstraintRecord>(to));
        }
    }
    const auto put = [this](const PlacedRecord& placed) {
        if (const auto* line = std::get_if<LineRecord>(&placed.record)) {
            // A next id of 0, the end of the list, finds no line, and the null pointer then means
            // last.
            addLine(*line, findLine(placed.nextId));
        } else {
            addConstraint(std::get<ConstraintRecord>(placed.record), findConstraint(placed.nextId));
        }
    };
    if (forward) {
        // Kind by kind, lines first, so that constraints find them.
        for (std::size_t kind = 0; kind < std::variant_size_v<ObjectRecord>; ++kind) {
            for (const PlacedRecord& placed : images.added) {
                if (placed.record.index() == kind) put(placed);
            }
        }
    } else {
        // Lines first, each run front to back before the object after it.
        for (const PlacedRecord& placed : images.removed) put(placed);
    }
}

// ---- records of any kind --------------------------------------------------------

std::int32_t serialIdOf(const ObjectRecord& record) {
    return std::visit([](const auto& r) { return r.serialId; }, record);
}

// Gives the copy of b the selection of a and then compares whole records, so the other fields need
// no list here. Constraint records hold no selection and are compared as they are.
bool sameButSelection(const ObjectRecord& a, const ObjectRecord& b) {
    if (a.index() != b.index()) return false;
    if (const auto* line = std::get_if<LineRecord>(&a)) {
        LineRecord other = std::get<LineRecord>(b);
        other.selected = line->selected;
        return *line == other;
    }
    return a == b;
}

ObjectRecord unselected(ObjectRecord record) {
    if (auto* line = std::get_if<LineRecord>(&record)) line->selected = false;
    return record;
}

std::size_t heapBytes(const ObjectRecord& record) {
    if (const auto* line = std::get_if<LineRecord>(&record)) {
        // A label with a capacity of 15 or less counts as stored inside the string itself and adds
        // 0; a capacity of 30 adds 30.
        return line->label.capacity() > 15 ? line->label.capacity() : 0;
    }
    return 0;
}

std::size_t ObjectImages::memoryBytes() const {
    // Capacity is counted rather than size, since reserved room takes memory too. The sizeof does
    // not evaluate front(), so an empty vector does no harm.
    std::size_t bytes = removed.capacity() * sizeof(PlacedRecord) +
                        added.capacity() * sizeof(PlacedRecord) +
                        rewritten.capacity() * sizeof(rewritten.front());
    for (const PlacedRecord& placed : removed) bytes += heapBytes(placed.record);
    for (const PlacedRecord& placed : added) bytes += heapBytes(placed.record);
    for (const auto& [before, after] : rewritten) bytes += heapBytes(before) + heapBytes(after);
    return bytes;
}

bool DrawingEdit::empty() const {
    // The parts themselves have to be looked into, because readJournal makes at least one even
    // when nothing happened.
    for (const ObjectImages& part : parts) {
        if (!part.empty()) return false;
    }
    // A clearing always set something aside.
    return asides.empty();
}

std::size_t DrawingEdit::memoryBytes() const {
    std::size_t bytes =
        parts.capacity() * sizeof(ObjectImages) + asides.capacity() * sizeof(SetAsideContents);
    for (const ObjectImages& part : parts) bytes += part.memoryBytes();
    // Uses the size noted when the contents were set aside, without going through them again.
    for (const SetAsideContents& aside : asides) bytes += aside.bytes;
    return bytes;
}

}  // namespace orlek
