#pragma once

class QWidget;

// What every window of the program follows without the screen asking for
// it; installed for the whole program when the application object is made
// (through Input, which every screen uses).
// - Enter: the rule written in Input.h (the focused button, or a default the
//   screen set; never Qt's first auto-default button).
// - Caption: a dialog is at least as wide as its title needs in a title bar,
//   so the window manager does not cut it ("Cadastro… Empresa").
// - Starting values: a box that takes the focus holding a value the operator
//   did not type (a "0", a proposed code) has it selected however the focus
//   came (a click, back from a message box or a picker, the screen's own
//   move), so typing replaces it. A date box's rule is MaskEdit's.
// - Focus frame: a button reached by the keyboard (Enter, the screen's own
//   move) shows its focus frame as after Tab, so the button the next Enter
//   presses is seen.
// - A window gone: a click whose press took the focus out of a box whose
//   leave rule closed the window does nothing.
// - A modal window closed: the window beneath takes the keyboard back, its
//   focused box with it, even when the window it was shown over closed
//   with it (a message and its dialog).
namespace DialogRules {

void install();

// The width a window needs for its title in a title bar: the title in bold
// and room for the frame's icon and buttons.
int captionWidth(const QWidget *window);

}
