/*
 * Builds a modal dialog on the stack, runs it at the pointer and returns the field's content as a
 * standard string once the user accepts it.
 */
#include "app/LineTextDialog.h"

std::optional<std::string> askLineText(FX::FXApp* app, const std::string& current) {
    using namespace FX;
    // No owner window: the dialog belongs to the application.
    FXDialogBox dialog(app, "Enter line text", DECOR_TITLE | DECOR_BORDER, 0, 0, 0, 0, 10, 10, 10,
                       10, 4, 4);
    // The widgets made with new belong to their parents, so the dialog deletes them when it goes
    // out of scope.
    auto* frame = new FXVerticalFrame(&dialog, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 10, 10,
                                      10, 10, 10, 10);
    new FXLabel(frame, "Enter line text:", nullptr, JUSTIFY_LEFT | LAYOUT_FILL_X, 0, 0, 0, 0, 2, 2,
                2, 2);
    // Enter only: losing the focus (e.g. to Cancel) must not accept the text.
    auto* field = new FXTextField(frame, 30, &dialog, FXDialogBox::ID_ACCEPT,
                                  TEXTFIELD_ENTER_ONLY | FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X,
                                  0, 0, 0, 0, 2, 2, 2, 2);
    new FXHorizontalSeparator(frame, SEPARATOR_GROOVE | LAYOUT_FILL_X, 0, 0, 0, 0, 1, 1, 0, 0);
    auto* buttons = new FXHorizontalFrame(frame, LAYOUT_FILL_X | PACK_UNIFORM_WIDTH, 0, 0, 0, 0, 0,
                                          0, 0, 0, 4, 4);
    new FXButton(buttons, "&OK", nullptr, &dialog, FXDialogBox::ID_ACCEPT,
                 BUTTON_INITIAL | BUTTON_DEFAULT | FRAME_RAISED | FRAME_THICK | LAYOUT_RIGHT, 0, 0,
                 0, 0, 2, 2, 2, 2);
    new FXButton(buttons, "&Cancel", nullptr, &dialog, FXDialogBox::ID_CANCEL,
                 BUTTON_DEFAULT | FRAME_RAISED | FRAME_THICK | LAYOUT_RIGHT, 0, 0, 0, 0, 20, 20, 2,
                 2);

    // Filled in before the dialog runs, so that it opens with the current label ready to edit.
    field->setText(FXString(current.data(), static_cast<FXint>(current.size())));
    dialog.create();
    // ID_ACCEPT, from Enter or OK, ends execute with 1 and ID_CANCEL with 0. An accepted empty
    // field thus returns an empty string, not nullopt.
    if (dialog.execute(PLACEMENT_CURSOR) == 0) return std::nullopt;
    const FXString text = field->getText();
    return std::string(text.text(), static_cast<std::size_t>(text.length()));
}
