#pragma once

#include <string_view>

// Every fixed text the program writes to the trace, byte for byte, with what
// it says in English. Tests and scripts compare the trace exactly: a text
// here changes only with every golden that shows it. Lines that carry
// numbers are written as the pieces below with the numbers between them.
namespace orlek::traceText {

// ---- the press ----------------------------------------------------------------

// "right click": a right-button press starts a drag or a selection.
inline constexpr std::string_view rightClick = "desni klik";

// ---- segmentation -------------------------------------------------------------

// "Vertical line :)": the points share one x, so no slope can be fitted.
inline constexpr std::string_view verticalLine = "Navpicna crta :)";
// The least-squares line of a whole stroke: "y=" m "*x" "+" b.
inline constexpr std::string_view fitSlope = "y=";
inline constexpr std::string_view fitTimesX = "*x";
inline constexpr std::string_view fitPlus = "+";
// "Find complex lines called!": the stroke is cut at its corners.
inline constexpr std::string_view complexLines = "Find complex lines poklican!";
// "A fault in GETPOINTPOS": a piece with no points or a chord of length 0,
// accepted as it is.
inline constexpr std::string_view splitFault = "PRISLO JE DO NAPAKE V GETPOINTPOS";
// One piece after the split phase, "Line:" "(x,y) (x,y) ".
inline constexpr std::string_view piece = "Crta:";
// Ends the split phase's pieces; the merge phase follows.
inline constexpr std::string_view phaseSeparator = "----------------------------------------";
// "Angle " and the turn at a corner, in degrees less 180.
inline constexpr std::string_view cornerAngle = "Kot ";
// "I deleted one thing": a corner where the path goes on nearly straight.
inline constexpr std::string_view straightCornerRemoved = "Zbrisal sem ene stvar";
// "I deleted one thing, because the line was too short."
inline constexpr std::string_view shortPieceRemoved =
    "Zbrisal sem eno stvar, ker je bila crta prekratka.";

// ---- recognition --------------------------------------------------------------

// An empty line before a fresh line is compared with the drawing.
inline constexpr std::string_view freshLine = "";
// "Angle: " and the fresh line's angle in degrees.
inline constexpr std::string_view angle = "Angle: ";
inline constexpr std::string_view horizontal = "Horizontal!";
inline constexpr std::string_view vertical = "Vertical!";
inline constexpr std::string_view parallel = "Parallel!";
// "we found that lines " a " and " b " are joined at " "T" i " and T" j.
inline constexpr std::string_view jointFound = "ugotovili smo, da sta crti ";
inline constexpr std::string_view jointAnd = " in ";
inline constexpr std::string_view jointAt = " staknjeni v ";
inline constexpr std::string_view jointEndA = "T";
inline constexpr std::string_view jointEndB = " in T";
// "number of new objects: " and the stroke's line count.
inline constexpr std::string_view newObjects = "stevilo novih objektov: ";

// ---- beautification -----------------------------------------------------------

// "we straighten to horizontal!" / "to vertical!"
inline constexpr std::string_view makingHorizontal = "popravljamo na horizontalo!";
inline constexpr std::string_view makingVertical = "popravljamo na vertikalo!";
// "we fix the joint, ct :" and its connection code; then "joint with line: "
// and the older line's id.
inline constexpr std::string_view fixingJoint = "popravljamo stikanje, ct :";
inline constexpr std::string_view jointWith = "stik s crto: ";
// "we are in connect lines, we will move the points: ", then both points.
inline constexpr std::string_view connecting = "smo v connect lines, premikali bomo tocki: ";
// "ct is: " code ", how far it moves: " and the shift as a point.
inline constexpr std::string_view connectCode = "ct je: ";
inline constexpr std::string_view connectShift = ", za koliko prestavi: ";
// A point, "T: " x "," y.
inline constexpr std::string_view point = "T: ";
inline constexpr std::string_view pointComma = ",";
// "LENGTH BREAK!!!!": an equal length given up, both ends held fast.
inline constexpr std::string_view lengthGivenUp = "ZLOM LENGTHA!!!!";
// "I align in mode 0": parallel alignment around the midpoint.
inline constexpr std::string_view aligningAroundMidpoint = "delam poravnavo na nacin 0";

}  // namespace orlek::traceText
