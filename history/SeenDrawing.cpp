/*
 * Keeps its own records of a drawing as last seen and turns what the drawing's log names into an
 * undo step, without comparing whole lists. catchUp sorts the logged ids into renamed, removed,
 * added and kept, works out the change against the old records, and only then writes the new ones
 * into the two chains. What can run out of memory comes before that writing, so a failure leaves
 * records and log as found. Ink and swapped contents take shorter ways that update the records
 * directly. A chain is a table by id whose links name their neighbours, with 0 for none.
 */
#include "history/SeenDrawing.h"

#include <algorithm>
#include <limits>
#include <unordered_set>
#include <utility>

namespace orlek {

// Puts the record just before `next`, or at the end when `next` is 0 or not in the chain. With 3,
// 5 in the chain, 7 before 5 gets previous 3 and following 5, and both neighbours are pointed at
// 7. The id must not be linked yet, or its old neighbours would go on naming it.
template <class Record>
void RecordChain<Record>::insertBefore(Record record, std::int32_t next) {
    const std::int32_t id = record.serialId;
    Link* own = links_.find(id);
    // A link made by reserve is used as it is, so nothing is allocated then. The neighbours are
    // looked up only after this line, as a new entry may move them.
    if (own == nullptr) own = &links_[id];  // may move the others
    const Link* after = next != 0 ? find(next) : nullptr;
    const std::int32_t previous = after != nullptr ? after->previous : last_;
    const std::int32_t following = after != nullptr ? next : 0;
    *own = Link{std::move(record), previous, following};
    if (previous != 0) {
        find(previous)->next = id;
    } else {
        first_ = id;
    }
    if (following != 0) {
        find(following)->previous = id;
    } else {
        last_ = id;
    }
}

// Makes an empty link that no neighbour names, so inOrder does not reach it until insertBefore or
// rename fills it. An id already in the chain keeps its link.
template <class Record>
void RecordChain<Record>::reserve(std::int32_t id) {
    if (find(id) == nullptr) links_[id];
}

// Leaves the neighbours alone, so it is right only for a link that was reserved and never filled;
// a linked record has to go through erase.
template <class Record>
void RecordChain<Record>::unreserve(std::int32_t id) {
    links_.erase(id);
}

template <class Record>
void RecordChain<Record>::erase(std::int32_t id) {
    Link* found = links_.find(id);
    if (found == nullptr) return;
    // Copied out first, as `found` points to nothing once the link is erased.
    const std::int32_t previous = found->previous;
    const std::int32_t next = found->next;
    links_.erase(id);
    if (previous != 0) {
        find(previous)->next = next;
    } else {
        first_ = next;
    }
    if (next != 0) {
        find(next)->previous = previous;
    } else {
        last_ = previous;
    }
}

// Gives a record's link another id and keeps its place: in 3, 5, 8, renaming 5 to 9 makes 3 and 8
// name 9. The record inside still carries the old id until the caller replaces it. `now` must not
// be linked already, as its link is overwritten.
template <class Record>
void RecordChain<Record>::rename(std::int32_t was, std::int32_t now) {
    Link* found = links_.find(was);
    if (found == nullptr || was == now) return;
    Link link = std::move(*found);
    links_.erase(was);
    if (link.previous != 0) {
        find(link.previous)->next = now;
    } else {
        first_ = now;
    }
    if (link.next != 0) {
        find(link.next)->previous = now;
    } else {
        last_ = now;
    }
    // Looked up after the erase; when `now` was reserved beforehand, the link is moved in without
    // allocating.
    Link* target = links_.find(now);
    if (target == nullptr) target = &links_[now];
    *target = std::move(link);
}

template <class Record>
void RecordChain<Record>::assign(const std::vector<Record>& records) {
    links_.clear();
    first_ = 0;
    last_ = 0;
    // A next of 0 appends, so the chain takes the order of the vector.
    for (const Record& record : records) insertBefore(record, 0);
}

template <class Record>
std::vector<Record> RecordChain<Record>::inOrder() const {
    std::vector<Record> records;
    records.reserve(links_.size());
    // Follows the links from the first, as the table itself keeps no drawing order.
    for (std::int32_t id = first_; id != 0;) {
        const Link& link = *links_.find(id);
        records.push_back(link.record);
        id = link.next;
    }
    return records;
}

// The members are defined in this source file, so other sources can use only the record types
// instantiated here.
template class RecordChain<LineRecord>;
template class RecordChain<ConstraintRecord>;

namespace {

// Leaves out only the selection, so a line merely selected or deselected is not reported as
// rewritten. A renumbered line differs by its id and is.
bool sameButSelection(const LineRecord& record, const Line& line) {
    return record.serialId == line.serialId() && record.p1 == line.p1() && record.p2 == line.p2() &&
           record.color == line.color() && record.width == line.width() &&
           record.label == line.label();
}

bool sameButSelection(const ConstraintRecord& record, const Constraint& constraint) {
    return record == recordOf(constraint);
}

// A binary search, so the ids must be sorted. 0, which stands for no neighbour, is never found, as
// no record has it for an id.
bool among(const std::vector<std::int32_t>& sorted, std::int32_t id) {
    return std::binary_search(sorted.begin(), sorted.end(), id);
}

// What the log says of one of the drawing's lists, against the records seen.
template <class Object, class Record>
struct Sorted {
    std::vector<std::pair<std::int32_t, std::int32_t>> renamed;  // was, now
    std::vector<std::int32_t> removed;                           // seen only; sorted
    std::vector<std::int32_t> added;                             // in the drawing only; sorted
    // On both sides: the id seen (before any renaming) and the object now.
    std::vector<std::pair<std::int32_t, const Object*>> kept;
};

// Decides by two questions, whether the id was seen and whether the drawing has it now. Seen and
// there is kept, seen and gone is removed, new and there is added; an id that is neither came and
// went between two looks and is ignored. `removed` and `added` come out sorted, which the searches
// in findChange need.
template <class Object, class Record, class Find>
Sorted<Object, Record> sortLog(const RecordChain<Record>& chain, std::vector<std::int32_t> logged,
                               const std::unordered_map<std::int32_t, std::int32_t>& renamed,
                               Find find) {
    Sorted<Object, Record> sorted;
    std::vector<std::int32_t> paired;
    for (const auto& [now, was] : renamed) {
        const Object* object = find(now);
        // A renaming counts only if the old id was seen and is gone and the new one is there and
        // was not seen. With 5 seen and now called 9, the pair is kept as one object; otherwise
        // the two ids are judged separately below.
        if (was != now && object != nullptr && find(was) == nullptr && chain.find(was) != nullptr &&
            chain.find(now) == nullptr) {
            sorted.renamed.emplace_back(was, now);
            sorted.kept.emplace_back(was, object);
            paired.push_back(was);
            paired.push_back(now);
        }
    }
    std::sort(paired.begin(), paired.end());
    std::sort(logged.begin(), logged.end());
    // An object changed several times may be logged several times; it must be listed once.
    logged.erase(std::unique(logged.begin(), logged.end()), logged.end());
    for (const std::int32_t id : logged) {
        if (among(paired, id)) continue;
        const bool seen = chain.find(id) != nullptr;
        const Object* object = find(id);
        if (seen && object != nullptr) {
            sorted.kept.emplace_back(id, object);
        } else if (seen) {
            sorted.removed.push_back(id);
        } else if (object != nullptr) {
            sorted.added.push_back(id);
        }
    }
    return sorted;
}

// The change to one list, in the order a comparison of the whole lists
// would give: objects rewritten in the drawing's order; objects gone in runs
// in the order seen, each with the first seen object after its run that
// stays; objects new in runs in the drawing's order, each with the first
// object after its run that was there.
template <class Object, class Record, class Find>
void findChange(const RecordChain<Record>& chain, const DrawingList<Object>& list,
                const Sorted<Object, Record>& sorted, Find find,
                std::vector<DrawingChange::Placed<Record>>& removed,
                std::vector<DrawingChange::Placed<Record>>& added,
                std::vector<DrawingChange::Rewritten<Record>>& rewritten) {
    const auto drawnBefore = [](const Object* a, const Object* b) {
        return a->orderKey() < b->orderKey();
    };
    auto kept = sorted.kept;
    std::sort(kept.begin(), kept.end(), [&drawnBefore](const auto& a, const auto& b) {
        return drawnBefore(a.second, b.second);
    });
    for (const auto& [id, object] : kept) {
        // The chain still holds the old records, under the old ids, so this has to run before
        // follow. `id` is the id seen, even for a renamed object.
        const Record& before = chain.find(id)->record;
        if (!sameButSelection(before, *object)) rewritten.push_back({before, recordOf(*object)});
    }
    removed.reserve(sorted.removed.size());
    if (sorted.removed.size() == chain.size()) {
        // All gone (Clear screen): one run, nothing after it.
        for (const Record& record : chain.inOrder()) removed.push_back({record, 0});
    } else {
        // Each run ends before a different object that stays: their order
        // in the drawing is the runs' order.
        std::unordered_map<std::int32_t, std::int32_t> nowOf(sorted.renamed.begin(),
                                                             sorted.renamed.end());
        std::vector<std::pair<std::uint64_t, std::vector<DrawingChange::Placed<Record>>>> runs;
        for (const std::int32_t id : sorted.removed) {
            const auto* link = chain.find(id);
            // With 1 to 5 seen and 2, 3 and 5 gone, 3 is skipped because 2 before it is gone too.
            // That leaves the run 2, 3 ending before 4, and the run 5 with nothing after it.
            if (among(sorted.removed, link->previous)) continue;  // not the first of its run
            std::vector<DrawingChange::Placed<Record>> run;
            while (link != nullptr && among(sorted.removed, link->record.serialId)) {
                run.push_back({link->record, 0});
                link = link->next != 0 ? chain.find(link->next) : nullptr;
            }
            const std::int32_t next = link != nullptr ? link->record.serialId : 0;
            // The whole run names the same object: put back one after the other, each just before
            // it, the records regain their order.
            for (auto& placed : run) placed.nextId = next;
            // The largest key sorts the run that reached the end of the list last.
            std::uint64_t key = std::numeric_limits<std::uint64_t>::max();
            if (next != 0) {
                const auto renamed = nowOf.find(next);
                // `next` is the id as seen; the drawing may know the object by a new one, so it is
                // looked up under that.
                if (const Object* stays = find(renamed != nowOf.end() ? renamed->second : next)) {
                    key = stays->orderKey();
                }
            }
            runs.emplace_back(key, std::move(run));
        }
        std::sort(runs.begin(), runs.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& [key, run] : runs) {
            for (auto& placed : run) removed.push_back(std::move(placed));
        }
    }
    added.reserve(sorted.added.size());
    if (sorted.added.size() == list.size()) {
        // All new (Clear screen taken back): one run, nothing after it.
        for (const Object* object : list) added.push_back({recordOf(*object), 0});
        return;
    }
    const auto isAdded = [&sorted](const Object* object) {
        return object != nullptr && among(sorted.added, object->serialId());
    };
    std::vector<const Object*> firsts;
    for (const std::int32_t id : sorted.added) {
        const Object* object = find(id);
        // Only the first of each run is collected, the one whose predecessor in the drawing is not
        // new, so that a run is not walked twice.
        if (!isAdded(list.previous(object))) firsts.push_back(object);
    }
    std::sort(firsts.begin(), firsts.end(), drawnBefore);
    for (const Object* object : firsts) {
        const std::size_t from = added.size();
        while (isAdded(object)) {
            added.push_back({recordOf(*object), 0});
            object = list.next(object);
        }
        const std::int32_t next = object != nullptr ? object->serialId() : 0;
        // Filled in once the run's end is known. In a drawing of 1, 6, 7, 2 with 6 and 7 new, both
        // get 2; inserting 6 and then 7 before 2 gives that order again.
        for (std::size_t i = from; i < added.size(); ++i) added[i].nextId = next;
    }
}

// What following a change writes into a chain, made ready beforehand: a
// link for every id that comes in and the new records of the objects kept,
// so that writing it allocates nothing and cannot fail half done.
template <class Record>
struct Ready {
    // Only ids that had no link before, so taking them back cannot drop a record in use.
    std::vector<std::int32_t> reserved;
    // Same order as the change's own list, so follow can pair the two by index.
    std::vector<Record> added;
    // Same order as the kept list of Sorted, paired by index too.
    std::vector<Record> kept;
};

template <class Record>
void unreserve(RecordChain<Record>& chain, const Ready<Record>& ready) noexcept {
    for (const std::int32_t id : ready.reserved) chain.unreserve(id);
}

// Does the part of follow that needs memory while the chain's order and records stay as they are.
// If anything throws, the links made so far are taken out again and the exception goes on to the
// caller.
template <class Object, class Record>
Ready<Record> prepareFollow(RecordChain<Record>& chain, const Sorted<Object, Record>& sorted,
                            const std::vector<DrawingChange::Placed<Record>>& added) {
    Ready<Record> ready;
    try {
        // Room for the ids is made before the first link, so that noting an id just reserved
        // cannot fail and leave a link nobody takes back.
        ready.reserved.reserve(sorted.renamed.size() + added.size());
        ready.added.reserve(added.size());
        ready.kept.reserve(sorted.kept.size());
        for (const auto& [was, now] : sorted.renamed) {
            if (chain.find(now) != nullptr) continue;
            chain.reserve(now);
            ready.reserved.push_back(now);
        }
        for (const auto& placed : added) {
            if (chain.find(placed.record.serialId) != nullptr) continue;
            chain.reserve(placed.record.serialId);
            ready.reserved.push_back(placed.record.serialId);
        }
        for (const auto& placed : added) ready.added.push_back(placed.record);
        for (const auto& [id, object] : sorted.kept) ready.kept.push_back(recordOf(*object));
    } catch (...) {
        unreserve(chain, ready);
        throw;
    }
    return ready;
}

// Brings the records seen up to the drawing, after findChange and
// prepareFollow.
template <class Object, class Record>
void follow(RecordChain<Record>& chain, const Sorted<Object, Record>& sorted,
            const std::vector<DrawingChange::Placed<Record>>& added,
            Ready<Record>& ready) noexcept {
    // Renaming comes first: the next ids of the added objects and the ids written at the end are
    // those the drawing uses now.
    for (const auto& [was, now] : sorted.renamed) chain.rename(was, now);
    for (const std::int32_t id : sorted.removed) chain.erase(id);
    for (std::size_t i = 0; i < added.size(); ++i) {
        // Finds the link reserved for the id, and moves the record in.
        chain.insertBefore(std::move(ready.added[i]), added[i].nextId);
    }
    for (std::size_t i = 0; i < sorted.kept.size(); ++i) {
        // Written for every kept object, not only the rewritten ones, so that the selection in the
        // records is brought up to date as well.
        chain.find(sorted.kept[i].second->serialId())->record = std::move(ready.kept[i]);
    }
}

// Every record of the chain as that of a removed object, in order.
template <class Record>
std::vector<DrawingChange::Placed<Record>> allRemoved(const RecordChain<Record>& chain) {
    std::vector<DrawingChange::Placed<Record>> removed;
    removed.reserve(chain.size());
    // Works on the copy inOrder returns, so records can be moved out and the chain stays whole. As
    // nothing stays behind them, they all get 0 for the next id.
    for (Record& record : chain.inOrder()) removed.push_back({std::move(record), 0});
    return removed;
}

// A link and its node in the chain's table.
template <class Record>
std::size_t chainBytes(const RecordChain<Record>& chain) {
    return chain.size() * (sizeof(typename RecordChain<Record>::Link) + 32);
}

}  // namespace

// Gives the contents set aside with a change as lists of removed records. Returns false and leaves
// both lists untouched when the change has none or their drawing is gone.
bool listAside(const DrawingChange& change, std::vector<DrawingChange::Placed<LineRecord>>& lines,
               std::vector<DrawingChange::Placed<ConstraintRecord>>& constraints) {
    if (!change.aside || !change.aside->drawing) return false;
    lines = allRemoved(change.aside->lines);
    constraints = allRemoved(change.aside->constraints);
    return true;
}

SeenDrawing::SeenDrawing(Drawing& drawing) : drawing_(drawing) {
    reset();
}

// Uses the drawing, so the drawing must outlive this object.
SeenDrawing::~SeenDrawing() {
    drawing_.keepLog(false);
}

void SeenDrawing::reset() {
    // Read whole before anything is replaced: out of memory, what was seen
    // stays as it was.
    const DrawingState state = drawing_.state();
    RecordChain<LineRecord> lines;
    lines.assign(state.lines);
    RecordChain<ConstraintRecord> constraints;
    constraints.assign(state.constraints);
    std::unordered_set<std::int32_t> selected;
    for (const LineRecord& line : state.lines) {
        if (line.selected) selected.insert(line.serialId);
    }
    drawing_.keepLog(true);
    lines_ = std::move(lines);
    constraints_ = std::move(constraints);
    selected_ = std::move(selected);
    serialCounter_ = state.serialCounter;
}

std::vector<std::int32_t> SeenDrawing::selectedIds() const {
    std::vector<std::int32_t> ids(selected_.begin(), selected_.end());
    // The set has no order of its own; sorted, equal selections give equal lists.
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Built from the records, not from the drawing: until catchUp or reset runs, it shows the drawing
// as it last was here.
DrawingState SeenDrawing::state() const {
    DrawingState state;
    state.lines = lines_.inOrder();
    state.constraints = constraints_.inOrder();
    state.serialCounter = serialCounter_;
    return state;
}

// Records freshly cut lines at the end of the chain and deselects the rest, without asking the
// drawing. With 1 and 2 seen, 2 selected, and 3 and 4 cut, the chain becomes 1, 2, 3, 4 and the
// change has 2 as selected before and nothing after. The ids must be new to the chain.
DrawingChange SeenDrawing::addInk(const std::vector<LineRecord>& cut) {
    DrawingChange ink;
    ink.selectedBefore = selectedIds();
    ink.linesAdded.reserve(cut.size());
    std::vector<LineRecord> records;
    records.reserve(cut.size());
    for (LineRecord line : cut) {
        line.selected = false;
        ink.linesAdded.push_back({line, 0});
        records.push_back(std::move(line));
    }
    std::size_t reserved = 0;
    try {
        // The count goes up only after a link is made, so on failure exactly the links made here
        // are taken back.
        for (; reserved < records.size(); ++reserved) lines_.reserve(records[reserved].serialId);
    } catch (...) {
        while (reserved > 0) lines_.unreserve(records[--reserved].serialId);
        throw;
    }
    // Nothing below allocates: the selection is kept for takeBackInk.
    for (const std::int32_t id : selected_) {
        if (auto* link = lines_.find(id)) link->record.selected = false;
    }
    // Holds one selection only: a second addInk replaces it, so takeBackInk can undo just the
    // latest.
    inkSelected_ = std::exchange(selected_, {});
    for (LineRecord& line : records) lines_.insertBefore(std::move(line), 0);
    return ink;
}

// Expects the change from the latest addInk. The selection goes back both as a set and as the flag
// in each record, since the two must agree.
void SeenDrawing::takeBackInk(const DrawingChange& ink) noexcept {
    for (const auto& placed : ink.linesAdded) lines_.erase(placed.record.serialId);
    selected_ = std::exchange(inkSelected_, {});
    for (const std::int32_t id : selected_) {
        if (auto* link = lines_.find(id)) link->record.selected = true;
    }
}

// Moves the drawing's contents and the records of them out together, so that they still match when
// putBack returns them. Both chains and the selection are left empty.
void SeenDrawing::setAside(SetAside& into) {
    into.drawing = drawing_.setAside();
    into.lines = std::exchange(lines_, {});
    into.constraints = std::exchange(constraints_, {});
    into.selected = std::exchange(selected_, {});
    // Taken and dropped: left in the log, the swap would make the next catchUp compare the whole
    // drawing.
    drawing_.takeLog();  // the swap, followed here
}

// What the chains held is replaced, not merged, and `from` is left empty.
void SeenDrawing::putBack(SetAside& from) {
    drawing_.putBack(std::move(from.drawing));
    lines_ = std::exchange(from.lines, {});
    constraints_ = std::exchange(from.constraints, {});
    selected_ = std::exchange(from.selected, {});
    drawing_.takeLog();
}

// Returns what changed since the last look and takes it into the records, so calling it again at
// once finds nothing more. Normally only logged ids are looked at; comparing whole states is left
// for walkEveryTime_ and for swapped contents.
DrawingChange SeenDrawing::catchUp() {
    if (walkEveryTime_) {
        // Read before reset, which replaces the records it is built from.
        const DrawingState before = state();
        reset();
        return diffStates(before, state());
    }
    DrawingChange change;
    change.selectedBefore = selectedIds();
    DrawingLog log = drawing_.takeLog();
    if (log.swapped) {
        // Contents swapped by someone else: nothing to follow but the whole.
        const DrawingState before = state();
        reset();
        return diffStates(before, state());
    }
    // Cleared: what was seen went with the contents set aside, and the log
    // names only what came after; the records seen go aside with them.
    std::shared_ptr<SetAside> aside;
    // Until the records are written, a failure (out of memory) leaves
    // everything as it was found, the drawing's log included: what was seen
    // is then still the drawing before the change, which a caller may need
    // to put it back.
    const auto giveBack = [this, &log, &aside] {
        // Undoes the moves below in full; without `aside` only the log has to go back, as the
        // records were not touched.
        if (aside) {
            log.aside = std::move(aside->drawing);
            lines_ = std::move(aside->lines);
            constraints_ = std::move(aside->constraints);
            selected_ = std::move(aside->selected);
        }
        drawing_.giveBackLog(std::move(log));
    };
    try {
        if (log.aside) {
            // Allocated before anything is moved: if it fails, the log still holds the contents
            // and giveBack returns them with it.
            aside = std::make_shared<SetAside>();
            aside->drawing = std::move(log.aside);
            // With empty chains, what was drawn after the clearing counts as new: 1, 2 and 3 seen,
            // then cleared, then 4 drawn gives 4 as added and none as removed here.
            aside->lines = std::exchange(lines_, {});
            aside->constraints = std::exchange(constraints_, {});
            aside->selected = std::exchange(selected_, {});
        }
        const auto findLine = [this](std::int32_t id) -> const Line* {
            return drawing_.findLine(id);
        };
        const auto findConstraint = [this](std::int32_t id) -> const Constraint* {
            return drawing_.findConstraint(id);
        };
        const auto lines = sortLog<Line>(lines_, log.lines, log.renamedLines, findLine);
        const auto constraints = sortLog<Constraint>(constraints_, log.constraints,
                                                     log.renamedConstraints, findConstraint);
        findChange(lines_, drawing_.lines(), lines, findLine, change.linesRemoved,
                   change.linesAdded, change.linesRewritten);
        findChange(constraints_, drawing_.constraints(), constraints, findConstraint,
                   change.constraintsRemoved, change.constraintsAdded, change.constraintsRewritten);

        // A constraint keeps its kind and lines; only a line renumbered in the
        // same change may give it another id for one of them.
        std::unordered_map<std::int32_t, std::int32_t> renamedLine(lines.renamed.begin(),
                                                                   lines.renamed.end());
        const auto sameLine = [&renamedLine](std::int32_t was, std::int32_t now) {
            const auto found = renamedLine.find(was);
            return was == now || (found != renamedLine.end() && found->second == now);
        };
        // The counts must balance: 10 seen, 2 removed and 3 added need 11 in the drawing. Renamed
        // objects count on neither side, as their number stays the same.
        bool followed =
            lines_.size() - lines.removed.size() + lines.added.size() == drawing_.lines().size() &&
            constraints_.size() - constraints.removed.size() + constraints.added.size() ==
                drawing_.constraints().size();
        for (const auto& pair : change.constraintsRewritten) {
            followed = followed && pair.before.kind == pair.after.kind &&
                       pair.before.connectionType == pair.after.connectionType &&
                       sameLine(pair.before.lineA, pair.after.lineA) &&
                       sameLine(pair.before.lineB, pair.after.lineB);
        }
        if (!followed) {
            // Never made by the drawing's own calls; kept whole rather than wrong.
            DrawingChange whole;
            whole.whole = true;
            whole.wholeBefore = state();
            if (aside) {
                // After a clearing the chains are empty, so the state before has to come from the
                // records set aside.
                whole.wholeBefore.lines = aside->lines.inOrder();
                whole.wholeBefore.constraints = aside->constraints.inOrder();
            }
            whole.selectedBefore = std::move(change.selectedBefore);
            // Comes between the two states: the one before is read from the old records, the one
            // after from the new.
            reset();
            whole.wholeAfter = state();
            whole.selectedAfter = selectedIds();
            return whole;
        }

        // The selection after, on a copy of what was seen.
        std::unordered_set<std::int32_t> selected =
            aside ? std::unordered_set<std::int32_t>{} : selected_;
        // The old id goes first; if the line is selected, the pass over the kept lines puts it
        // back under its new id. Lines the log does not name keep the selection seen.
        for (const auto& [was, now] : lines.renamed) selected.erase(was);
        for (const std::int32_t id : lines.removed) selected.erase(id);
        const auto noteSelection = [&selected](const Line& line) {
            if (line.isSelected()) {
                selected.insert(line.serialId());
            } else {
                selected.erase(line.serialId());
            }
        };
        for (const auto& [id, line] : lines.kept) noteSelection(*line);
        for (const auto& placed : change.linesAdded) {
            if (const Line* line = drawing_.findLine(placed.record.serialId)) noteSelection(*line);
        }
        change.selectedAfter.assign(selected.begin(), selected.end());
        std::sort(change.selectedAfter.begin(), change.selectedAfter.end());
        // Clearing a drawing in which nothing was seen leaves nothing to restore, so it is not
        // listed.
        if (aside && aside->lines.size() + aside->constraints.size() > 0) {
            if (log.changedBeforeClearing) {
                // The contents set aside are not what was seen: list what was
                // seen as gone instead, and let the contents go.
                change.linesRemoved = allRemoved(aside->lines);
                change.constraintsRemoved = allRemoved(aside->constraints);
            } else {
                // These counts also decide at the end whether the change takes the contents; in
                // the other branch they are not set and the contents go with `aside`.
                change.asideLines = aside->lines.size();
                change.asideConstraints = aside->constraints.size();
                change.asideBytes = aside->drawing->memoryBytes() + chainBytes(aside->lines) +
                                    chainBytes(aside->constraints);
            }
        }

        // Both chains are made ready before either is written, so that lines and constraints move
        // on together or not at all.
        auto readyLines = prepareFollow(lines_, lines, change.linesAdded);
        Ready<ConstraintRecord> readyConstraints;
        try {
            readyConstraints = prepareFollow(constraints_, constraints, change.constraintsAdded);
        } catch (...) {
            // The line links were made for nothing then; the outer handler restores the log and
            // the records but knows nothing of them.
            unreserve(lines_, readyLines);
            throw;
        }

        // Nothing below allocates.
        follow(lines_, lines, change.linesAdded, readyLines);
        follow(constraints_, constraints, change.constraintsAdded, readyConstraints);
        selected_.swap(selected);
        serialCounter_ = drawing_.serialCounter();
        // From here the change shares the contents, and undo can put them back without rebuilding
        // them.
        if (change.asideLines + change.asideConstraints > 0) change.aside = std::move(aside);
        return change;
    } catch (...) {
        giveBack();
        throw;
    }
}

}  // namespace orlek
