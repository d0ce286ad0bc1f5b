#include "scene/DrawingInvariants.h"

#include <algorithm>
#include <functional>
#include <sstream>
#include <utility>

#include "geometry/ConnectionConstraint.h"
#include "scene/Scene.h"

namespace orlek {

namespace {

bool isTwoLineKind(ConstraintKind kind) {
    return kind == ConstraintKind::connection || kind == ConstraintKind::parallel ||
           kind == ConstraintKind::equalLength;
}

bool isKnownKind(ConstraintKind kind) {
    const auto code = static_cast<std::int32_t>(kind);
    return code >= 1 && code <= 5;
}

std::string describe(const Line* line) {
    return "line #" + std::to_string(line->serialId());
}

std::string describe(const Constraint* constraint) {
    return "constraint #" + std::to_string(constraint->serialId()) + " (kind " +
           std::to_string(static_cast<std::int32_t>(constraint->kind())) + ")";
}

template <class... Parts>
std::string sentence(const Parts&... parts) {
    std::ostringstream text;
    (text << ... << parts);
    return text.str();
}

// Sorted lists of what the drawing holds, built once per check: a few
// allocations however large the drawing, as the checks run after every event.
template <class T>
class PointerSet {
  public:
    template <class Range>
    explicit PointerSet(const Range& range) {
        for (const T* item : range) items_.push_back(item);
        std::sort(items_.begin(), items_.end(), std::less<const T*>{});
    }
    bool contains(const T* item) const {
        return std::binary_search(items_.begin(), items_.end(), item, std::less<const T*>{});
    }
    bool hasDuplicates() const {
        return std::adjacent_find(items_.begin(), items_.end()) != items_.end();
    }

  private:
    std::vector<const T*> items_;
};

// Every (line, constraint) entry of the lines' lists, counted in one pass:
// a long stroke can leave a line with thousands of relations.
class AttachmentCounts {
  public:
    explicit AttachmentCounts(const DrawingList<Line>& lines) {
        for (const Line* line : lines) {
            for (const Constraint* listed : line->constraints())
                entries_.emplace_back(line, listed);
        }
        std::sort(entries_.begin(), entries_.end(), less);
    }
    std::size_t count(const Line* line, const Constraint* constraint) const {
        const auto [first, last] =
            std::equal_range(entries_.begin(), entries_.end(), Entry{line, constraint}, less);
        return static_cast<std::size_t>(last - first);
    }

  private:
    using Entry = std::pair<const Line*, const Constraint*>;
    static bool less(const Entry& a, const Entry& b) {
        if (a.first != b.first) return std::less<const Line*>{}(a.first, b.first);
        return std::less<const Constraint*>{}(a.second, b.second);
    }
    std::vector<Entry> entries_;
};

// One end of a constraint: it must be a live line that lists the constraint once.
void checkConstraintEnd(const Constraint* constraint, const Line* line, const char* role,
                        const PointerSet<Line>& liveLines, const AttachmentCounts& attachments,
                        std::vector<std::string>& faults) {
    if (line == nullptr) {
        faults.push_back(sentence(describe(constraint), " has no line ", role));
        return;
    }
    if (!liveLines.contains(line)) {
        faults.push_back(sentence(describe(constraint), " refers to a line ", role,
                                  " that is not in the drawing"));
        return;
    }
    const std::size_t expected = constraint->lineA() == constraint->lineB() ? 2 : 1;
    const std::size_t listed = attachments.count(line, constraint);
    if (listed != expected) {
        faults.push_back(sentence(describe(constraint), " is listed ", listed, " times by its ",
                                  describe(line), " (line ", role, "), expected ", expected));
    }
}

void checkConnectionEnds(const Constraint* constraint, std::vector<std::string>& faults) {
    const std::int32_t type = constraint->connectionType();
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
    const PointerSet<Line> liveLines(lines);
    const PointerSet<Constraint> liveConstraints(constraints);
    if (liveLines.hasDuplicates()) faults.push_back("a line is in the drawing twice");
    if (liveConstraints.hasDuplicates()) faults.push_back("a constraint is in the drawing twice");
    const AttachmentCounts attachments(lines);

    std::vector<std::int32_t> ids;
    ids.reserve(lines.size() + constraints.size());
    for (const Constraint* constraint : constraints) {
        ids.push_back(constraint->serialId());
        if (!isKnownKind(constraint->kind())) {
            faults.push_back(sentence(describe(constraint), " has an unknown kind"));
            continue;
        }
        checkConstraintEnd(constraint, constraint->lineA(), "A", liveLines, attachments, faults);
        if (isTwoLineKind(constraint->kind())) {
            checkConstraintEnd(constraint, constraint->lineB(), "B", liveLines, attachments,
                               faults);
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

    // Each constraint's place in the drawing, sorted by address for lookup.
    std::vector<std::pair<const Constraint*, std::size_t>> order;
    order.reserve(constraints.size());
    for (const Constraint* constraint : constraints) order.emplace_back(constraint, order.size());
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        return std::less<const Constraint*>{}(a.first, b.first);
    });
    for (const Line* line : lines) {
        ids.push_back(line->serialId());
        std::size_t previous = 0;
        bool inOrder = true;
        for (const Constraint* listed : line->constraints()) {
            const auto found = std::lower_bound(
                order.begin(), order.end(), listed, [](const auto& entry, const Constraint* key) {
                    return std::less<const Constraint*>{}(entry.first, key);
                });
            if (found != order.end() && found->first == listed) {
                inOrder = inOrder && found->second >= previous;
                previous = found->second;
            }
            if (!liveConstraints.contains(listed)) {
                faults.push_back(
                    sentence(describe(line), " lists a constraint that is not in the drawing"));
            } else if (listed->lineA() != line && listed->lineB() != line) {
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
    std::sort(ids.begin(), ids.end());
    if (!ids.empty() && ids.front() <= 0) faults.push_back("an object has a serial id below 1");
    if (!ids.empty() && ids.back() > drawing.serialCounter()) {
        faults.push_back(sentence("serial id ", ids.back(), " is above the serial counter ",
                                  drawing.serialCounter()));
    }
    for (auto it = ids.begin(); (it = std::adjacent_find(it, ids.end())) != ids.end();) {
        faults.push_back(sentence("serial id ", *it, " is used twice"));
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
    if (lastMoved != nullptr && std::find(lines.begin(), lines.end(), lastMoved) == lines.end()) {
        faults.push_back("the scene's last dragged line is not in the drawing");
    }
    return faults;
}

}  // namespace orlek
