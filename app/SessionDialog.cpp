/*
 * Builds a modal list of sessions and turns the user's answer into a SessionChoice. askSession
 * fills the list through row(), which formats times with localTime(), then runs the dialog and
 * reads two things: the code that ended the modal loop and the row still current in the list. Rows
 * are added in the caller's order, so a row's position is also the session's index.
 */
#include "app/SessionDialog.h"

#include <ctime>
#include <string>

using namespace FX;

namespace {

// Recover and Cancel are the dialog box's own; Discard ends it with its own code.
class SessionDialog : public FXDialogBox {
    FXDECLARE(SessionDialog)

  public:
    // FOX ends a dialog with 0 for cancel and 1 for accept, so discard needs a value different
    // from both.
    static constexpr FXuint discardCode = 2;

    SessionDialog(FXWindow* ownerWindow, const char* caption)
        : FXDialogBox(ownerWindow, caption, DECOR_TITLE | DECOR_BORDER, 0, 0, 0, 0, 10, 10, 10, 10,
                      4, 4) {}

    // Starts where the base class's ids end, so the new id can't collide with ID_ACCEPT or
    // ID_CANCEL.
    enum { ID_DISCARD = FXDialogBox::ID_LAST, ID_LAST };

    long onCmdDiscard(FXObject*, FXSelector, void*) {
        // Makes execute() return discardCode. The dialog is only hidden here; the object lives
        // until askSession returns.
        getApp()->stopModal(this, discardCode);
        hide();
        return 1;
    }

  protected:
    // FXIMPLEMENT needs a default constructor for the toolkit's own way of making objects.
    SessionDialog() = default;
};

// clang-format off
FXDEFMAP(SessionDialog) SessionDialogMap[] = {
    FXMAPFUNC(SEL_COMMAND, SessionDialog::ID_DISCARD, SessionDialog::onCmdDiscard),
};
// clang-format on

FXIMPLEMENT(SessionDialog, FXDialogBox, SessionDialogMap, ARRAYNUMBER(SessionDialogMap))

std::string localTime(std::time_t time) {
    std::tm local{};
    localtime_r(&time, &local);
    // The pattern gives 16 characters for a four-digit year, so the text and its terminator fit.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

std::string row(const orlek::SessionInfo& session) {
    const std::string drawing = session.drawing.empty() ? "new drawing" : session.drawing;
    // With one event and no file name the row ends in ": 1 unsaved event, new drawing"; with three
    // events it says "3 unsaved events".
    return "Started " + localTime(session.started) + ", last change " +
           localTime(session.lastChange) + ": " + std::to_string(session.unsavedEvents) +
           " unsaved " + (session.unsavedEvents == 1 ? "event" : "events") + ", " + drawing;
}

}  // namespace

std::optional<SessionChoice> askSession(FXWindow* owner,
                                        const std::vector<orlek::SessionInfo>& sessions) {
    // The dialog sits on the stack and deletes the child widgets made with new below.
    SessionDialog dialog(owner, "Recover a session");
    auto* frame = new FXVerticalFrame(&dialog, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 10, 10,
                                      10, 10, 10, 10);
    new FXLabel(frame, "Sessions with unsaved work:", nullptr, JUSTIFY_LEFT | LAYOUT_FILL_X, 0, 0,
                0, 0, 2, 2, 2, 2);
    auto* listFrame = new FXVerticalFrame(
        frame, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
    auto* list = new FXList(listFrame, nullptr, 0,
                            LIST_BROWSESELECT | LAYOUT_FILL_X | LAYOUT_FILL_Y | LAYOUT_FIX_WIDTH, 0,
                            0, 560, 0);
    for (const orlek::SessionInfo& session : sessions) list->appendItem(row(session).c_str());
    // Three sessions give three visible rows; twenty give eight, and the rest scroll.
    list->setNumVisible(static_cast<FXint>(sessions.size() < 8 ? sessions.size() : 8));
    if (!sessions.empty()) {
        list->setCurrentItem(0);
        list->selectItem(0);
    }
    new FXHorizontalSeparator(frame, SEPARATOR_GROOVE | LAYOUT_FILL_X, 0, 0, 0, 0, 1, 1, 0, 0);
    auto* buttons = new FXHorizontalFrame(frame, LAYOUT_FILL_X | PACK_UNIFORM_WIDTH, 0, 0, 0, 0, 0,
                                          0, 0, 0, 4, 4);
    // Right-aligned buttons are packed from the right edge in order of creation, so Recover ends
    // up rightmost and Cancel leftmost.
    new FXButton(buttons, "&Recover", nullptr, &dialog, FXDialogBox::ID_ACCEPT,
                 BUTTON_INITIAL | BUTTON_DEFAULT | FRAME_RAISED | FRAME_THICK | LAYOUT_RIGHT, 0, 0,
                 0, 0, 20, 20, 2, 2);
    new FXButton(buttons, "&Discard", nullptr, &dialog, SessionDialog::ID_DISCARD,
                 BUTTON_DEFAULT | FRAME_RAISED | FRAME_THICK | LAYOUT_RIGHT, 0, 0, 0, 0, 20, 20, 2,
                 2);
    new FXButton(buttons, "&Cancel", nullptr, &dialog, FXDialogBox::ID_CANCEL,
                 BUTTON_DEFAULT | FRAME_RAISED | FRAME_THICK | LAYOUT_RIGHT, 0, 0, 0, 0, 20, 20, 2,
                 2);
    dialog.create();
    const FXuint code = dialog.execute(PLACEMENT_OWNER);
    const FXint current = list->getCurrentItem();
    // An empty list has no current item (-1), so even Recover then returns nothing.
    if (code == 0 || current < 0) return std::nullopt;
    return SessionChoice{code == SessionDialog::discardCode ? SessionChoice::Action::discard
                                                            : SessionChoice::Action::recover,
                         static_cast<std::size_t>(current)};
}
