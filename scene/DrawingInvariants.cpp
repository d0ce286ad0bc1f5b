/*
 * Checks a drawing and its scene for broken bookkeeping and collects one sentence per fault
 * instead of stopping at the first. The drawing check first enters lines and constraints into
 * address tables, then counts how often each constraint is listed by its own lines, and then
 * judges constraints, lines, derived look-ups and serial ids. That order matters: the later passes
 * depend on full tables and finished counts, and use them to recognise a stray pointer before
 * reading through it. The scene check needs no tables, as it looks at leftover marks, list sizes
 * and one remembered line.
 */
#include "scene/DrawingInvariants.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <sstream>
#include <utility>

#include "geometry/ConnectionConstraint.h"
#include "geometry/ConstraintKinds.h"
#include "scene/Scene.h"

namespace orlek {

namespace {

// An unknown kind has no row and gives false, so a false result alone does not mean a one-line
// kind; the caller rules out unknown kinds first.
bool isTwoLineKind(ConstraintKind kind) {
    const ConstraintKindRow* row = constraintKindRow(kind);
    return row != nullptr && row->lineCount == 2;
}

bool isKnownKind(ConstraintKind kind) {
    return constraintKindRow(kind) != nullptr;
}

// Reads the serial id through the pointer, so the line must already have been found in the
// drawing.
std::string describe(const Line* line) {
    return "line #" + std::to_string(line->serialId());
}

std::string describe(const Constraint* constraint) {
    return "constraint #" + std::to_string(constraint->serialId()) + " (kind " +
           std::to_string(static_cast<std::int32_t>(constraint->kind())) + ")";
}

// Streams the parts in the order given, so text, numbers and described objects can be mixed
// freely.
template <class... Parts>
std::string sentence(const Parts&... parts) {
    std::ostringstream text;
    (text << ... << parts);
    return text.str();
}

// What the checks know of each object they may meet, looked up by address:
// an open-addressed table built once per check, so that the checks cost one
// probe per reference however many relations a long stroke leaves. Nothing
// is dereferenced to find it, so a stray pointer is only ever compared.
template <class T, class Info>
class AddressTable {
  public:
    explicit AddressTable(std::size_t count) {
        // Doubling from 16 keeps the capacity a power of two, as the mask requires, and at least
        // twice the count, so free slots remain to end a probe. For 20 items it goes 16, 32, 64
        // and the mask is 63.
        std::size_t capacity = 16;
        while (capacity < 2 * count) capacity *= 2;
        slots_.resize(capacity);
        mask_ = capacity - 1;
    }
    // Adds the object; false when it is already there.
    bool insert(const T* item, const Info& info) {
        // The search ends at the object's own slot or at the free one where it belongs, so an
        // occupied slot here means a duplicate, whose first entry is kept.
        Slot& slot = slots_[find(item)];
        if (slot.item != nullptr) return false;
        slot = {item, info};
        return true;
    }
    // The object's entry, or nullptr when the table does not hold it.
    Info* get(const T* item) {
        // The pointer returned stays good for the table's lifetime, because the slots are sized
        // once in the constructor and do not move afterwards.
        Slot& slot = slots_[find(item)];
        return item != nullptr && slot.item != nullptr ? &slot.info : nullptr;
    }
    bool contains(const T* item) const {
        return item != nullptr && slots_[find(item)].item != nullptr;
    }

  private:
    struct Slot {
        const T* item = nullptr;
        Info info{};
    };
    // The object's slot, or the free slot where it would go.
    std::size_t find(const T* item) const {
        const auto address = reinterpret_cast<std::uintptr_t>(item);
        // Drops the low four address bits, which alignment tends to leave alike, and multiplies by
        // a large odd number to spread neighbouring objects before the mask picks a slot.
        std::size_t at = static_cast<std::size_t>((address >> 4) * 0x9e3779b97f4a7c15ULL) & mask_;
        while (slots_[at].item != nullptr && slots_[at].item != item) at = (at + 1) & mask_;
        return at;
    }
    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
};

// A live constraint: its place in the drawing and how often its line A and
// its line B list it (both count the same lists when A and B are one line).
struct ConstraintEntry {
    // Index in the drawing's constraint list; for a constraint that is there twice, the first
    // index.
    std::size_t place = 0;
    std::size_t listedByA = 0;
    std::size_t listedByB = 0;
};

// Empty payload that turns the table into a plain set for lines.
struct Nothing {};
using LineTable = AddressTable<Line, Nothing>;
using ConstraintTable = AddressTable<Constraint, ConstraintEntry>;

// One end of a constraint: it must be a live line that lists the constraint once.
void checkConstraintEnd(const Constraint* constraint, const Line* line, const char* role,
                        std::size_t listed, const LineTable& liveLines,
                        std::vector<std::string>& faults) {
    if (line == nullptr) {
        faults.push_back(sentence(describe(constraint), " has no line ", role));
        return;
    }
    // Must come before the description below, which reads the line's serial id.
    if (!liveLines.contains(line)) {
        faults.push_back(sentence(describe(constraint), " refers to a line ", role,
                                  " that is not in the drawing"));
        return;
    }
    // When both ends are the same line, that line should list the constraint once per end, and
    // each listing raises both counts, so 2 is expected for either end.
    const std::size_t expected = constraint->lineA() == constraint->lineB() ? 2 : 1;
    if (listed != expected) {
        faults.push_back(sentence(describe(constraint), " is listed ", listed, " times by its ",
                                  describe(line), " (line ", role, "), expected ", expected));
    }
}

void checkConnectionEnds(const Constraint* constraint, std::vector<std::string>& faults) {
    const std::int32_t type = constraint->connectionType();
    // The range is tested first, so the ends are looked up for codes 1 to 4 only.
    if (type < 1 || type > 4) {
        faults.push_back(sentence(describe(constraint), " has connection code ", type));
        return;
    }
    const std::int32_t endA = constraint->endpointOf(constraint->lineA());
    const std::int32_t endB = constraint->endpointOf(constraint->lineB());
    const JointEnds ends = connectionEnds(type);
    const bool sound = endA == ends.a && endB == ends.b;
    if (!sound) {
        faults.push_back(sentence(describe(constraint), " joins endpoints ", endA, " and ", endB,
                                  " against its code ", type));
    }
}

}  // namespace

std::vector<std::string> drawingViolations(const Drawing& drawing) {
    const DrawingList<Line>& lines = drawing.lines();
    const DrawingList<Constraint>& constraints = drawing.constraints();
    std::vector<std::string> faults;
    LineTable liveLines(lines.size());
    bool lineTwice = false;
    // The insertion stands left of the "or" so that it still runs after a duplicate has been seen;
    // swapped round, the remaining lines would be missing from the table.
    for (const Line* line : lines) lineTwice = !liveLines.insert(line, {}) || lineTwice;
    ConstraintTable liveConstraints(constraints.size());
    bool constraintTwice = false;
    std::size_t place = 0;
    for (const Constraint* constraint : constraints) {
        // The place advances for duplicates too, so it stays equal to the list index.
        constraintTwice = !liveConstraints.insert(constraint, {place++, 0, 0}) || constraintTwice;
    }
    if (lineTwice) faults.push_back("a line is in the drawing twice");
    if (constraintTwice) faults.push_back("a constraint is in the drawing twice");
    // How often each live constraint's own lines list it.
    for (const Line* line : lines) {
        for (const Constraint* listed : line->constraints()) {
            ConstraintEntry* entry = liveConstraints.get(listed);
            // Passed over without being read; the pass over the lines below reports it.
            if (entry == nullptr) continue;
            // Two separate tests, not an either-or, so that a constraint with one line at both
            // ends gets both counts raised.
            if (listed->lineA() == line) ++entry->listedByA;
            if (listed->lineB() == line) ++entry->listedByB;
        }
    }

    std::vector<std::int32_t> ids;
    ids.reserve(lines.size() + constraints.size());
    for (const Constraint* constraint : constraints) {
        ids.push_back(constraint->serialId());
        if (!isKnownKind(constraint->kind())) {
            faults.push_back(sentence(describe(constraint), " has an unknown kind"));
            // Without a known kind there is no telling how many lines to expect, so the end checks
            // are skipped; the serial id has already been collected.
            continue;
        }
        const ConstraintEntry& entry = *liveConstraints.get(constraint);
        checkConstraintEnd(constraint, constraint->lineA(), "A", entry.listedByA, liveLines,
                           faults);
        if (isTwoLineKind(constraint->kind())) {
            checkConstraintEnd(constraint, constraint->lineB(), "B", entry.listedByB, liveLines,
                               faults);
            // Two null ends are equal as well, but they have already been reported as missing.
            if (constraint->lineA() != nullptr && constraint->lineA() == constraint->lineB()) {
                faults.push_back(sentence(describe(constraint), " relates a line to itself"));
            }
        } else if (constraint->lineB() != nullptr) {
            faults.push_back(sentence(describe(constraint), " of one line has a line B"));
        }
        if (constraint->kind() == ConstraintKind::connection) {
            checkConnectionEnds(constraint, faults);
        }
    }

    for (const Line* line : lines) {
        ids.push_back(line->serialId());
        std::size_t previous = 0;
        bool inOrder = true;
        for (const Constraint* listed : line->constraints()) {
            const ConstraintEntry* entry = liveConstraints.get(listed);
            if (entry == nullptr) {
                faults.push_back(
                    sentence(describe(line), " lists a constraint that is not in the drawing"));
                continue;
            }
            // Places 2, 5, 3 fail at the 3. Equal places pass, since a repeated listing is caught
            // by the counts instead.
            inOrder = inOrder && entry->place >= previous;
            previous = entry->place;
            if (listed->lineA() != line && listed->lineB() != line) {
                faults.push_back(
                    sentence(describe(line), " lists ", describe(listed), " of other lines"));
            }
        }
        if (!inOrder) {
            faults.push_back(
                sentence(describe(line), " lists its constraints out of the drawing's order"));
        }
    }
    const auto marked = std::count_if(constraints.begin(), constraints.end(),
                                      [](const Constraint* c) { return c->invalid == 1; });
    if (static_cast<std::size_t>(marked) != drawing.invalidCount()) {
        faults.push_back(sentence("the drawing counts ", drawing.invalidCount(),
                                  " invalid constraints but ", marked, " are marked"));
    }
    // The drawing's own facts of its lines: the selection and each line
    // found by the length it has now.
    std::vector<Line*> selected;
    for (Line* line : lines) {
        if (line->isSelected()) selected.push_back(line);
    }
    // Compared position by position, so the drawing must report its selection in drawing order.
    if (drawing.selectedLines() != selected || drawing.hasSelectedLine() != !selected.empty()) {
        faults.push_back("the drawing's selected lines are not those marked selected");
    }
    // An unbounded range should return all lines; the comparison covers their number and order
    // too.
    const std::vector<Line*> anyLength = drawing.linesOfLength(
        -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity());
    if (!std::equal(anyLength.begin(), anyLength.end(), lines.begin(), lines.end())) {
        faults.push_back("the drawing's lengths do not list its lines once each");
    }
    // A look-up a line, for the first lines only: a fuzzer checks after every event.
    constexpr std::size_t lengthChecks = 500;
    std::size_t checked = 0;
    for (Line* line : lines) {
        if (++checked > lengthChecks) break;
        // Both bounds are the line's present length, so a line still filed under an earlier length
        // is not found.
        const std::vector<Line*> same = drawing.linesOfLength(line->length(), line->length());
        if (std::find(same.begin(), same.end(), line) == same.end()) {
            faults.push_back(sentence(describe(line), " is not found by its length"));
        }
    }
    // Lines and constraints share one series of ids. Sorting puts the smallest in front, the
    // largest at the back and equal ids side by side for the three tests below.
    std::sort(ids.begin(), ids.end());
    if (!ids.empty() && ids.front() <= 0) faults.push_back("an object has a serial id below 1");
    if (!ids.empty() && ids.back() > drawing.serialCounter()) {
        faults.push_back(sentence("serial id ", ids.back(), " is above the serial counter ",
                                  drawing.serialCounter()));
    }
    for (auto it = ids.begin(); (it = std::adjacent_find(it, ids.end())) != ids.end();) {
        faults.push_back(sentence("serial id ", *it, " is used twice"));
        // Jumps past the whole run of equal ids so that each value is reported once: 3, 5, 5, 5,
        // 7, 7 gives one sentence for 5 and one for 7.
        it = std::upper_bound(it, ids.end(), *it);
    }
    return faults;
}

std::vector<std::string> restingSceneViolations(const Scene& scene, const Drawing& drawing) {
    const DrawingList<Line>& lines = drawing.lines();
    const DrawingList<Constraint>& constraints = drawing.constraints();
    std::vector<std::string> faults;
    for (const Constraint* constraint : constraints) {
        if (constraint->visited != 0) {
            faults.push_back(sentence(describe(constraint), " keeps its visited mark"));
        }
    }
    for (const Line* line : lines) {
        if (line->walkMark != 0) {
            faults.push_back(sentence(describe(line), " keeps its walk mark"));
        }
    }
    // Each name goes into the fault sentence beside its size; a new working list needs a row here
    // to be checked.
    const std::pair<const char*, std::size_t> working[] = {
        {"worklist", scene.worklistSize()},
        {"group", scene.groupSize()},
        {"unchanged lines", scene.unchangedLinesSize()},
        {"joined group", scene.joinedGroupSize()},
        {"unfinished stroke", scene.pendingLineCount()},
    };
    for (const auto& [name, size] : working) {
        if (size != 0) faults.push_back(sentence("the scene's ", name, " holds ", size, " lines"));
    }
    const Line* lastMoved = scene.lastMoved();
    // Compares addresses without reading the remembered line, so one that is gone can be reported.
    // Null means there is none and is accepted.
    if (lastMoved != nullptr && std::find(lines.begin(), lines.end(), lastMoved) == lines.end()) {
        faults.push_back("the scene's last dragged line is not in the drawing");
    }
    return faults;
}

}  // namespace orlek
