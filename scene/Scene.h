#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "geometry/Constraint.h"
#include "geometry/Drawing.h"
#include "geometry/DrawingList.h"
#include "geometry/Line.h"
#include "graphics/Painter.h"
#include "scene/RelationRules.h"
#include "stroke/RecognitionSwitches.h"

namespace orlek {

// The one object that changes the drawing's shape: it recognises and enforces
// relations, and keeps joined lines together while dragging. The pair tests
// it applies (scene/Relations.h) and the moves it makes
// (scene/LineAdjustments.h) are free functions of the lines alone. The drawing
// belongs to the caller and must outlive the scene; while a scene works on
// it, it is emptied through the scene (clear), never behind its back.
//
// Ownership: the drawing owns every line and constraint; taking one out of it
// destroys it. The lines of the stroke being handed over belong to the scene
// until they are added to the drawing. The scene's working lists only point
// into the drawing and are empty between operations.
class Scene {
  public:
    explicit Scene(Drawing& drawing);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The drawing the scene works on.
    Drawing& drawing() { return drawing_; }
    const Drawing& drawing() const { return drawing_; }

    // Which kinds of relation recognition looks for, and whether a stroke's
    // lines that close on themselves are joined last to first; read at every
    // recognition. Not owned, and it must outlive the scene. Until set, all
    // kinds and the specified mode.
    void setSwitches(const RecognitionSwitches& switches) { switches_ = &switches; }

    // ---- adding lines and revision after a drag ----------------------------

    // A new line of the current stroke (ownership passes to the scene);
    // nullptr ends the stroke and runs recognition and beautification.
    void addLine(std::unique_ptr<Line> line);
    // Revises the figure around lastMoved() after an endpoint drag.
    void reviseAfterDrag();
    // The line whose endpoint was dragged last, or nullptr.
    Line* lastMoved() const { return lastMoved_; }
    // Empties the drawing (Clear screen): a drag cut short by it has nothing
    // left to revise, and no line may be remembered.
    void clear();
    // Forgets a stroke or revision cut short by an exception: the stroke's
    // lines not yet in the drawing go, the working lists are emptied and the
    // scratch marks of the drawing cleared. The drawing itself is the
    // caller's to put back, before this is called (constraints of the
    // drawing may still be listed with those lines).
    void abandon();
    // At most this many constraints may one stroke record; past it the
    // stroke's hand-over throws Refusal (support/Refusal.h), leaving the
    // drawing for the caller to put back.
    void setStrokeRelationLimit(std::size_t limit) { strokeRelationLimit_ = limit; }
    // The first line of the drawing that findConnection joins to `line`.
    Line* findConnectedLine(Line* line, double tolerance);
    // Appends the figure of `line` (everything reachable through connections),
    // depth first, each line once. Sets groupMark and visited marks.
    void collectJoined(std::vector<Line*>& list, Line* line);

    // ---- container ----------------------------------------------------------

    void dragLine(Line* line, Point delta);
    void dragEndpoint(Line* line, int endpoint, Point delta);
    // The two walks behind the drags; they leave visited marks set.
    void translateJoined(Line* line, Point delta);
    void moveJoinedEndpoint(Line* line, int endpoint, Point delta);

    // Takes the line and its constraints out of the drawing (destroying them).
    void removeLine(Line* line);
    // Numbers the constraint, adds it to the drawing and attaches it; returns it.
    Constraint* registerConstraint(std::unique_ptr<Constraint> constraint);
    // Takes the constraint out of the drawing and detaches it (destroying it).
    void unregisterConstraint(Constraint* constraint);
    // Unregisters every constraint marked invalid.
    void purgeInvalid();

    void drawConstraints(Painter& painter);
    void drawLines(Painter& painter);
    // The same for what lies in the box only, looked up in the drawing's
    // index: markers and lines whose footprint meets it, in the same order.
    void drawConstraintsIn(Painter& painter, const PixelBox& box);
    void drawLinesIn(Painter& painter, const PixelBox& box);
    // Brings the joints listed in the box to their lines' ends, as drawing
    // them would; true when one moved.
    bool followJointsIn(const PixelBox& box);

    void clearVisitedMarks();
    void clearLineMarks();

    // ---- recognition --------------------------------------------------------

    // One fresh line: compared with each existing line. Otherwise the fresh
    // lines are compared among themselves only. `existing` is a
    // std::vector<Line*> or the drawing's DrawingList<Line>.
    template <class Lines>
    void recognizeRelations(const Lines& existing, const std::vector<Line*>& fresh);

    // ---- beautification -----------------------------------------------------

    // Makes the line satisfy its constraints towards older lines.
    void beautify(Line* line);

    // ---- working lists, for invariant checks ---------------------------------

    std::size_t worklistSize() const { return worklist_.size(); }
    std::size_t groupSize() const { return group_.size(); }
    std::size_t unchangedLinesSize() const { return unchangedLines_.size(); }
    std::size_t joinedGroupSize() const { return joinedGroup_.size(); }
    // Lines of an unfinished stroke, still owned by the scene.
    std::size_t pendingLineCount() const { return newLines_.size(); }

  private:
    template <class Lines>
    void recognizeAgainst(const Lines& existing, Line* fresh);
    void recognizeAmong(const std::vector<Line*>& fresh);
    // The pair tests among the lines of one stroke.
    void relatePair(Line* earlier, Line* later);
    // Registers what each enabled pair rule finds between the two lines.
    void relate(Line* older, Line* fresh, const PairSeen& seen);
    void registerStraightness(Line* line, bool announce);
    // Refined mode: the stroke's lines go round a closed figure (the last
    // ends where the first starts); they are joined there when recognition
    // has not joined them.
    void closeFigure();
    void splitMovedGroup();
    void rerecognizeMoved();
    // The revision's purge: marks invalid and takes out every constraint of
    // the moved lines (in purgeCandidates_), then those beautify gave up on,
    // touching only those constraints rather than the whole drawing.
    void purgeMovedLinesConstraints();
    void purgeWaitingGiveUps();
    // beautify gives up on a constraint.
    void markInvalid(Constraint* constraint);
    // Takes the constraint out of the drawing and detaches it.
    void dropConstraint(Constraint* constraint);
    void markVisited(Constraint* constraint);
    // Clears the visited marks the scene's own walks have set.
    void clearWalkedMarks();

    Drawing& drawing_;
    Line* lastMoved_ = nullptr;
    std::size_t strokeRelationLimit_ = SIZE_MAX;
    // Constraints the stroke being handed over may still record; counted
    // only while one is.
    std::size_t strokeRelationsLeft_ = 0;
    bool countingRelations_ = false;
    const RecognitionSwitches* switches_;

    std::vector<Line*> worklist_;
    std::vector<Line*> group_;
    std::vector<Line*> unchangedLines_;
    std::vector<Line*> joinedGroup_;
    // The stroke's lines between addLine and their append to the drawing.
    std::vector<std::unique_ptr<Line>> newLines_;

    // One line on the path of a depth-first walk: the walks keep their own
    // stack, so a figure of any size cannot overflow the call stack.
    struct WalkFrame {
        Line* line;
        int endpoint;
        Shape::ConstraintList::const_iterator next;
    };
    // Where a walk goes next; no line, nowhere.
    struct WalkTarget {
        Line* line = nullptr;
        int endpoint = 0;
    };
    // The one depth-first walk over lines joined by constraints, from `start`
    // (at `endpoint`, for walks that follow one end). `step(line, endpoint,
    // constraint)` sees each constraint of the line on top, in list order, and
    // says where to go; `leave(line, endpoint)` runs as the walk leaves a
    // line, after every line reached from it. Marks are the callers' own.
    template <class Step, class Leave>
    void walkDepthFirst(Line* start, int endpoint, Step step, Leave leave);

    // Scratch of the walks, kept for its capacity; empty between operations.
    std::vector<WalkFrame> walkStack_;
    std::vector<Constraint*> walkedConstraints_;
    std::vector<Constraint*> purgeCandidates_;
    // beautify's passes, one list per constraint kind, in the order of the
    // kinds' numbers.
    std::vector<std::vector<Constraint*>> byKind_;
};

}  // namespace orlek
