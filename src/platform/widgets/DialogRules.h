#pragma once

class QWidget;

// What every dialog of the program follows without the screen asking for
// it; installed for the whole program when the application object is made
// (through Input, which every screen uses).
// - Enter: the rule written in Input.h (the focused button, or a default the
//   screen set; never Qt's first auto-default button).
// - Caption: a dialog is at least as wide as its title needs in a title bar,
//   so the window manager does not cut it ("Cadastro… Empresa").
namespace DialogRules {

void install();

// The width a window needs for its title in a title bar: the title in bold
// and room for the frame's icon and buttons.
int captionWidth(const QWidget *window);

}
