#include "scene/DrawingInvariants.h"

#include <algorithm>
#include <functional>
#include <sstream>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "scene/Scene.h"

namespace orlek {

namespace {

bool isTwoLineKind(ConstraintKind kind) {
    return kind == ConstraintKind::Connection || kind == ConstraintKind::Parallel ||
           kind == ConstraintKind::EqualLength;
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

// How often each line lists each constraint, counted in one pass over the
// lines' lists: a long stroke can leave a line with thousands of relations.
struct AttachmentKey {
    const Line* line;
    const Constraint* constraint;
    friend bool operator==(const AttachmentKey&, const AttachmentKey&) = default;
};

struct AttachmentKeyHash {
    std::size_t operator()(const AttachmentKey& key) const {
        const std::size_t a = std::hash<const void*>{}(key.line);
        return a ^ (std::hash<const void*>{}(key.constraint) + 0x9e3779b97f4a7c15ULL + (a << 6) +
                    (a >> 2));
    }
};

using AttachmentCounts = std::unordered_map<AttachmentKey, std::size_t, AttachmentKeyHash>;

// One end of a constraint: it must be a live line that lists the constraint once.
void checkConstraintEnd(const Constraint* constraint, const Line* line, const char* role,
                        const std::unordered_set<const Line*>& liveLines,
                        const AttachmentCounts& attachments, std::vector<std::string>& faults) {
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
    const auto found = attachments.find({line, constraint});
    const std::size_t listed = found == attachments.end() ? 0 : found->second;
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
    const bool sound = endA == (type <= 2 ? 1 : 2) && endB == (type % 2 == 1 ? 1 : 2);
    if (!sound) {
        faults.push_back(sentence(describe(constraint), " joins endpoints ", endA, " and ", endB,
                                  " against its code ", type));
    }
}

}  // namespace

std::vector<std::string> drawingViolations(const DrawingList<Line>& lines,
                                           const DrawingList<Constraint>& constraints) {
    std::vector<std::string> faults;
    const std::unordered_set<const Line*> liveLines(lines.begin(), lines.end());
    const std::unordered_set<const Constraint*> liveConstraints(constraints.begin(),
                                                                constraints.end());
    if (liveLines.size() != lines.size()) faults.push_back("a line is in the drawing twice");
    if (liveConstraints.size() != constraints.size()) {
        faults.push_back("a constraint is in the drawing twice");
    }

    AttachmentCounts attachments;
    for (const Line* line : lines) {
        for (const Constraint* listed : line->constraints()) ++attachments[{line, listed}];
    }

    std::unordered_map<std::int32_t, int> ids;
    auto countId = [&](std::int32_t id, const std::string& who) {
        if (id <= 0) faults.push_back(sentence(who, " has a serial id below 1"));
        if (++ids[id] == 2) faults.push_back(sentence("serial id ", id, " is used twice"));
    };

    for (const Constraint* constraint : constraints) {
        countId(constraint->serialId(), describe(constraint));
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
        if (constraint->kind() == ConstraintKind::Connection) {
            checkConnectionEnds(constraint, faults);
        }
    }

    for (const Line* line : lines) {
        countId(line->serialId(), describe(line));
        for (const Constraint* listed : line->constraints()) {
            if (!liveConstraints.contains(listed)) {
                faults.push_back(
                    sentence(describe(line), " lists a constraint that is not in the drawing"));
            } else if (listed->lineA() != line && listed->lineB() != line) {
                faults.push_back(
                    sentence(describe(line), " lists ", describe(listed), " of other lines"));
            }
        }
    }
    return faults;
}

std::vector<std::string> restingSceneViolations(const Scene& scene, const DrawingList<Line>& lines,
                                                const DrawingList<Constraint>& constraints) {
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
